#pragma once

#include "pickers/DlgSelec.h"

// The picker of the courses: one key field ("&Sigla do curso:", 1003).
class TDlgSelCurso : public TDlgSelec {
    Q_OBJECT
public:
    TDlgSelCurso(QWidget* parent, QString* sigla, QString* inicial, QString* final_, bool lista);
};
