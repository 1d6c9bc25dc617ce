#pragma once

#include "pickers/DlgSelec.h"

// The picker of the room types: one key field ("&Código:", 1003).
class TDlgSelTipoSala : public TDlgSelec {
    Q_OBJECT
public:
    TDlgSelTipoSala(QWidget* parent, QString* sigla, QString* inicial, QString* final_, bool lista);
};
