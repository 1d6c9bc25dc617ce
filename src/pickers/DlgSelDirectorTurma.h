#pragma once

#include "pickers/DlgSelec.h"

// The picker of the class directors: one key field ("&Turma:", 1003).
class CDlgSelDirectorTurma : public TDlgSelec {
    Q_OBJECT
public:
    CDlgSelDirectorTurma(QWidget* parent, QString* turma, QString* inicial, QString* final_, bool lista);
};
