#pragma once

#include "pickers/DlgEscolhaLista.h"

// Picks rooms of the current term (those active in it) that no other user is editing, by sigla.
class TDlgSala : public CDlgEscolhaLista {
    Q_OBJECT
public:
    TDlgSala(QWidget* parent, TabHora* tabHora, QStringList* resultado, UtilizadoresSessao utilizadores,
             bool single);
};
