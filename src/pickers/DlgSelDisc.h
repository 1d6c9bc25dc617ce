#pragma once

#include "pickers/DlgSelec.h"

// The picker of the subjects: sigla, name and, in list mode, a term.
class TDlgSelDisc : public TDlgSelec {
    Q_OBJECT
public:
    TDlgSelDisc(QWidget* parent, TabHora* tabHora, QString* sigla, QString* nome, QString* inicial,
                QString* epoca, QString* final_, bool lista);
};
