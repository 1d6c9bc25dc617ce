#pragma once

#include "pickers/DlgSelec.h"

// The picker of the rooms: sigla, room type and, in list mode, a term.
class TDlgSelSala : public TDlgSelec {
    Q_OBJECT
public:
    TDlgSelSala(QWidget* parent, TabHora* tabHora, QString* sigla, QString* tipo, QString* inicial,
                QString* epoca, QString* final_, bool lista);
};
