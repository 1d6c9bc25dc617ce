#pragma once

#include "pickers/DlgSelec.h"

// The picker of the subject groups: one key field ("&Sigla:", 1003).
class TDlgSelGrupoDisc : public TDlgSelec {
    Q_OBJECT
public:
    TDlgSelGrupoDisc(QWidget* parent, QString* sigla, QString* inicial, QString* final_, bool lista);
};
