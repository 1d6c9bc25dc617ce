/*
 * Lists the classes of a jointly taught subject by looking up, in each class, the assignment that
 * belongs to it. The settings columns and their cells come from ReportListas, called with the same
 * tab and doc for both.
 */
#include "reports/CTurDiscListView.h"

#include "model/DiscAtrib.h"
#include "model/DiscTurmas.h"
#include "model/TurmaHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

ReportTable CTurDiscListView::Constroi(TabHora* tab, const DiscTurmas* junta, const CAtribDados* doc) {
    const QString nome = junta ? junta->GetNome() : QString();
    ReportTable t;
    t.titulo = QStringLiteral("Turmas Atribuidas à Disciplina - %1").arg(nome);
    t.SetEpoca(tab->GetEpoca(), QStringLiteral("Turmas Atribuidas à Disciplina %1").arg(nome));
    t.nomeExportacao = QStringLiteral("Turmas Disciplina ") + nome;
    t.modoPreview = 2;
    using C = ReportColuna;
    t.AddColuna(QStringLiteral("Registo"), 0, C::TipoNumero, false, true, false);
    t.AddColuna(QStringLiteral("Turma"));
    ReportListas::ColunasDefinicoes(t, tab, doc);
    if (!junta)
        return t;
    for (const TurmaHorario* turma : junta->GetTurmas()) {
        // The assignment is identified by subject sigla, lesson type and division number together.
        // Null classes and classes without such an assignment are both skipped, and since numbers
        // come from the rows shown, they leave no gap.
        const DiscAtrib* disc = turma ? turma->FindDiscNum(junta->GetSiglaDisciplina(), junta->GetTipoAula(),
                                                           junta->GetNumDivisao())
                                      : nullptr;
        if (!disc)
            continue;
        ReportListas::LinhaDefinicoes(t, {QString::number(t.NumLinhasExibidas() + 1), turma->GetNome()}, disc,
                                      tab, doc, false);
    }
    return t;
}
