#pragma once

#include "pickers/DlgSelec.h"

// The picker of the teacher categories: one key field ("&Sigla:", 1003).
class TDlgSelCateg : public TDlgSelec {
    Q_OBJECT
public:
    TDlgSelCateg(QWidget* parent, QString* sigla, QString* inicial, QString* final_, bool lista);
};
