/*
 * Lists the assignments of one class by adding four fixed columns itself and leaving the settings
 * columns and their cells to ReportListas. Headings and rows come from two separate helpers, which
 * both get the same tab and doc.
 */
#include "reports/CDiscTurListView.h"

#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/TurmaHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

ReportTable CDiscTurListView::Constroi(TabHora* tab, const TurmaHorario* turma, const CAtribDados* doc) {
    const QString sigla = turma ? turma->GetNome() : QString();
    ReportTable t;
    t.titulo = QStringLiteral("Lista - Disciplinas Atribuidas à Turma - %1").arg(sigla);
    t.SetEpoca(tab->GetEpoca(), QStringLiteral("Disciplinas Atribuidas à Turma %1").arg(sigla));
    t.nomeExportacao = QStringLiteral("Disciplinas Turma ") + sigla;
    t.modoPreview = -1;
    using C = ReportColuna;
    t.AddColuna(QStringLiteral("Registo"), 0, C::TipoNumero, false, true, false);
    t.AddColuna(QStringLiteral("Sigla"));
    t.AddColuna(QStringLiteral("Código"), 0, C::TipoNumero);
    t.AddColuna(QStringLiteral("Nome"));
    ReportListas::ColunasDefinicoes(t, tab, doc);
    // Leaves after the columns are set, so a null class gives an empty table with complete
    // headings.
    if (!turma)
        return t;
    for (const DiscAtrib* disc : turma->GetDiscAtribs()) {
        if (!disc)
            continue;
        // The subject record may be absent; code and name then stay empty while the assignment's
        // own label is still shown.
        const Disciplina* d = disc->GetDisciplina();
        // The four cells passed here match the four columns added above, in that order; the helper
        // appends to them.
        ReportListas::LinhaDefinicoes(t,
                                      {QString::number(t.NumLinhasExibidas() + 1), disc->GetDescricao(),
                                       d ? d->GetCodigo() : QString(), d ? d->GetNome() : QString()},
                                      disc, tab, doc, true);
    }
    return t;
}
