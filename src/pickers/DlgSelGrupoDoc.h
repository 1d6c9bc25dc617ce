#pragma once

#include "pickers/DlgSelec.h"

// The picker of the teacher groups: one key field ("&Código:", 1003).
class TDlgSelGrupoDoc : public TDlgSelec {
    Q_OBJECT
public:
    TDlgSelGrupoDoc(QWidget* parent, QString* codigo, QString* inicial, QString* final_, bool lista);
};
