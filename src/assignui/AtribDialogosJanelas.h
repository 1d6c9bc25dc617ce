#pragma once

#include "assignui/AtribDialogosPadrao.h"

// The program's dialogs of the assignment windows: "Atribuição de Turmas e Docentes:",
// "Atribuir Disciplina", "Alterar Disciplina" and "Copiar Atribuições da Turma ...", over the
// pickers of the default set. The main window installs it when it starts.
class CAtribDialogosJanelas : public CAtribDialogosPadrao {
public:
    std::optional<SAtribuicoes> Atribuicoes(TabHora* tab, CLink* link, QWidget* parent) override;
    std::optional<SDiscTurma> DiscTurma(TabHora* tab, QWidget* parent) override;
    std::optional<CAtribDoc::SValores> AlterarDisc(TabHora* tab, const SDiscActual& actual,
                                                   QWidget* parent) override;
    std::optional<SCopiaAtrib> CopiaAtrib(CAtribDoc* doc, QWidget* parent) override;
};
