#pragma once

#include "pickers/DlgEscolhaLista.h"

// Picks subjects of the current term (those active in it), by sigla.
class TDlgDisciplina : public CDlgEscolhaLista {
    Q_OBJECT
public:
    TDlgDisciplina(QWidget* parent, TabHora* tabHora, QStringList* resultado, bool single);
};
