/*
 * Turns each subject group into a header line followed by its members. The header opens a block
 * and the member lines are added to it with false, which keeps them attached to their group.
 */
#include "reports/CGrupoDiscListaView.h"

#include "model/DiscAtrib.h"
#include "model/GrupoDisc.h"
#include "model/TurmaHorario.h"
#include "store/TabHora.h"

ReportTable CGrupoDiscListaView::Constroi(TabHora* tab, const std::vector<GrupoDisc*>& grupos) {
    ReportTable t;
    t.titulo = QStringLiteral("Lista - Agrupamento de Disciplinas");
    t.SetEpoca(tab->GetEpoca(), QStringLiteral("Agrupamentos de Disciplinas"));
    t.nomeExportacao = QStringLiteral("Agrupamentos");
    t.modoPreview = 2;
    using C = ReportColuna;
    t.AddColuna(QStringLiteral("Registo"), 0, C::TipoNumero, false, true, false);
    t.AddColuna(QStringLiteral("Grupo")).cabecalhoImpresso = QStringLiteral("Sigla");
    t.AddColuna(QStringLiteral("Turma"), 0, C::TipoTexto, false);
    t.AddColuna(QStringLiteral("Disciplina"), 0, C::TipoTexto, false);
    t.AddColuna(QStringLiteral("Nº Aulas"), 0, C::TipoNumero, false);
    t.AddColuna(QStringLiteral("Duração"), 0, C::TipoNumero, false).cabecalhoImpresso =
        QStringLiteral("Duração Total");
    for (const GrupoDisc* grupo : grupos) {
        if (!grupo)
            continue;
        // Numbers groups, not lines: the blocks already present plus one, so null groups leave no
        // gap.
        t.AddLinha({QString::number(t.Blocos().size() + 1), grupo->GetNome()});
        for (const DiscAtrib* disc : grupo->GetMembros()) {
            if (!disc)
                continue;
            // The two leading blanks stand under number and name, which the header line alone
            // fills. GetNumAulas is the assignment's own number of lessons, not the count of
            // lessons in its timetable grid. A member without a class keeps its line with that
            // cell empty.
            t.AddLinha({QStringLiteral(" "), QStringLiteral(" "),
                        disc->GetTurma() ? disc->GetTurma()->GetNome() : QString(), disc->GetDescricao(),
                        QString::number(disc->GetNumAulas()),
                        ReportTable::Decimal(disc->GetHorasMax(), 0) + QStringLiteral(" H")},
                       false);
        }
    }
    return t;
}
