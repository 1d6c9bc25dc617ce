#pragma once

#include "pickers/DlgSelec.h"

// The picker of the teachers: code (the teacher's number), name, category, group and, in list
// mode, a term.
class TDlgSelDoc : public TDlgSelec {
    Q_OBJECT
public:
    TDlgSelDoc(QWidget* parent, TabHora* tabHora, QString* codigo, QString* nome, QString* categoria,
               QString* epoca, QString* grupo, QString* inicial, QString* final_, bool lista);
};
