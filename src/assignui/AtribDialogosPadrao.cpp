/*
 * Runs the four pickers on local lists and turns their outcome into an optional result. The four
 * dialogs of the assignment windows answer as if cancelled, so a command run with this set alone
 * changes nothing until a derived set overrides them.
 */
#include "assignui/AtribDialogosPadrao.h"

#include "pickers/DlgDiscAtribMultiTree.h"
#include "pickers/DlgDocenteMultTree.h"
#include "pickers/DlgTurmaMultTree.h"
#include "termsetup/DlgEpoca.h"

std::optional<CAtribDialogos::SAtribuicoes> CAtribDialogosPadrao::Atribuicoes(TabHora*, CLink*, QWidget*) {
    return std::nullopt;
}

std::optional<CAtribDialogos::SDiscTurma> CAtribDialogosPadrao::DiscTurma(TabHora*, QWidget*) {
    return std::nullopt;
}

std::optional<CAtribDoc::SValores> CAtribDialogosPadrao::AlterarDisc(TabHora*, const SDiscActual&, QWidget*) {
    return std::nullopt;
}

std::optional<CAtribDialogos::SCopiaAtrib> CAtribDialogosPadrao::CopiaAtrib(CAtribDoc*, QWidget*) {
    return std::nullopt;
}

std::optional<QStringList> CAtribDialogosPadrao::EscolheTurmas(CAtribDoc* doc,
                                                               const std::vector<Turma*>& turmas,
                                                               const std::vector<TurmaHorario*>& horarios,
                                                               int modo, QWidget* parent) {
    // The picker writes the chosen siglas here; accepting with none chosen counts as cancelling,
    // so a caller never gets an empty list.
    QStringList nomes;
    CDlgTurmaMultTree dlg(parent, doc ? doc->GetArmazem() : nullptr, horarios, turmas, &nomes, modo, false);
    if (dlg.exec() != CDlgMultiTree::IDOK || nomes.isEmpty())
        return std::nullopt;
    return nomes;
}

std::optional<std::vector<unsigned>>
CAtribDialogosPadrao::EscolheDocentes(TabHora* tab, const std::vector<Professor*>& professores,
                                      const std::vector<unsigned>& excluidos, QWidget* parent) {
    // One list serves both directions: it goes in holding the excluded numbers and is handed back
    // as the choice. Copying first leaves the caller's list untouched.
    std::vector<unsigned> numeros = excluidos;
    QStringList nomes;
    CDlgDocenteMultTree dlg(parent, tab, professores, &numeros, &nomes, false);
    if (dlg.exec() != CDlgMultiTree::IDOK || numeros.empty())
        return std::nullopt;
    return numeros;
}

std::optional<std::vector<DiscAtrib*>> CAtribDialogosPadrao::EscolheDiscAtribs(CAtribDoc* doc,
                                                                               QWidget* parent) {
    CDlgDiscAtribMultiTree dlg(parent, doc, false);
    if (dlg.exec() != CDlgMultiTree::IDOK || dlg.GetEscolhidas().empty())
        return std::nullopt;
    return dlg.GetEscolhidas();
}

std::optional<std::vector<int>> CAtribDialogosPadrao::EscolheSemanas(CADODatabase* db, int numEpoca,
                                                                     QWidget* parent) {
    // Unlike the pickers above, an accepted dialog without any week gives an empty list instead of
    // nullopt, so a caller must expect both.
    std::vector<int> semanas;
    CDlgEpoca dlg(db, &semanas, true, parent, numEpoca, false);
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return semanas;
}
