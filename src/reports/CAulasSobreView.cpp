/*
 * Scans the grid of each active class in use and lists lessons from cells that hold at least two.
 * Both a term and a solution must exist before the scan starts; otherwise the table returns with
 * its headings alone. The solution is only tested for presence here, as the classes come from the
 * TabHora.
 */
#include "reports/CAulasSobreView.h"

#include "model/Aula.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

ReportTable CAulasSobreView::Constroi(TabHora* tab) {
    const TEpoca* epoca = tab->GetEpoca();
    ReportTable t;
    t.titulo = QStringLiteral("Aulas Sobrepostas por Turma");
    t.SetEpoca(epoca, QStringLiteral("Aulas Sobrepostas por Turma"));
    t.tituloExportacao = QStringLiteral("Lista de Aulas Sobrepostas");
    t.nomeExportacao = QStringLiteral("Aulas Sobrepostas");
    for (const char* cabecalho : {"No.", "Turma", "Disciplina", "Dia", "Hora"})
        t.AddColuna(QString::fromUtf8(cabecalho), 0, ReportColuna::TipoTexto, false);
    // Needs the columns added above; index 0 is "No.", which is left out of print.
    t.colunas[0].impressa = false;
    const CSolucaoHorario* solucao = tab->GetSolucao();
    if (!epoca || !solucao)
        return t;
    // The solution's own order of classes, then those the assignment editor holds while it is open.
    for (TurmaHorario* turma : tab->GetTurmasEmUso()) {
        if (!ReportListas::TurmaActiva(turma, epoca))
            continue;
        for (int d = 1; d <= turma->GetNumDias(); ++d) {
            for (int h = 1; h <= turma->GetNumHoras(); ++h) {
                const AulaList* aulas = turma->GetAulas(d, h);
                // Counts every lesson in the cell, including those of groups, which are skipped
                // only later.
                if (!aulas || aulas->size() < 2)
                    continue;
                for (const Aula* aula : *aulas) {
                    const DiscAtrib* disc = aula->GetDiscAtrib();
                    // A cell with one group lesson and one ordinary lesson passes the size test
                    // and gives one line; two ordinary lessons give two. A lesson without an
                    // assignment is listed with an empty subject.
                    if (disc && disc->GetGrupo())
                        continue;
                    ReportLinha& l = t.AddLinha({QString::number(t.NumLinhasExibidas() + 1), turma->GetNome(),
                                                 disc ? disc->GetNome() : QString(), QString::number(d),
                                                 QString::number(h)});
                    ReportListas::AbreTurma(l, turma);
                }
            }
        }
    }
    return t;
}
