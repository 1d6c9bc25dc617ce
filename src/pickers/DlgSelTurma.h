#pragma once

#include "pickers/DlgSelec.h"

// The picker of the classes: sigla, course (the store's courses in alphabetical order, each with
// its code as item data; the sigla is returned) and, in list mode, a term.
class TDlgSelTurma : public TDlgSelec {
    Q_OBJECT
public:
    TDlgSelTurma(QWidget* parent, TabHora* tabHora, QString* sigla, QString* inicial, QString* curso,
                 QString* epoca, QString* final_, bool lista);
};
