#pragma once

#include "pickers/DlgSelec.h"

// The picker of the terms: sigla and start date.
class TDlgSelEpoca : public TDlgSelec {
    Q_OBJECT
public:
    TDlgSelEpoca(QWidget* parent, QString* sigla, QString* data, QString* inicial, QString* final_,
                 bool lista);
};
