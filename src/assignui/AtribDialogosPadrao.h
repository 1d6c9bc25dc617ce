/*
 * Declares the dialog set that offers the pickers alone; a derived class replaces the first four
 * calls and inherits the Escolhe ones.
 */
#pragma once

#include "assignui/AtribDialogos.h"

// The program's own dialogs.
class CAtribDialogosPadrao : public CAtribDialogos {
public:
    // This and the next three open no window here and return nullopt, which callers read as a
    // cancelled dialog.
    std::optional<SAtribuicoes> Atribuicoes(TabHora* tab, CLink* link, QWidget* parent) override;
    std::optional<SDiscTurma> DiscTurma(TabHora* tab, QWidget* parent) override;
    std::optional<CAtribDoc::SValores> AlterarDisc(TabHora* tab, const SDiscActual& actual,
                                                   QWidget* parent) override;
    std::optional<SCopiaAtrib> CopiaAtrib(CAtribDoc* doc, QWidget* parent) override;
    // Nullopt also stands for an accepted picker with nothing chosen, as in the two pickers that
    // follow.
    std::optional<QStringList> EscolheTurmas(CAtribDoc* doc, const std::vector<Turma*>& turmas,
                                             const std::vector<TurmaHorario*>& horarios, int modo,
                                             QWidget* parent) override;
    std::optional<std::vector<unsigned>> EscolheDocentes(TabHora* tab,
                                                         const std::vector<Professor*>& professores,
                                                         const std::vector<unsigned>& excluidos,
                                                         QWidget* parent) override;
    std::optional<std::vector<DiscAtrib*>> EscolheDiscAtribs(CAtribDoc* doc, QWidget* parent) override;
    // Here an accepted empty choice does come back, as an empty list.
    std::optional<std::vector<int>> EscolheSemanas(CADODatabase* db, int numEpoca, QWidget* parent) override;
};
