/*
 * Fills a ReportTable from the term and classes of a TabHora: title and columns first, then one
 * pass over the day and hour grid of each class that passes the filters. Because the headings are
 * set before the term is checked, a null term still yields a table with columns and no lines.
 */
#include "reports/AulasSSalaView.h"

#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

ReportTable AulasSSalaView::Constroi(TabHora* tab) {
    const TEpoca* epoca = tab->GetEpoca();
    ReportTable t;
    t.titulo = QStringLiteral("Aulas sem Sala");
    t.SetEpoca(epoca, QStringLiteral("Aulas Sem Sala"));
    t.tituloExportacao = QStringLiteral("Aulas sem Sala");
    t.nomeExportacao = QStringLiteral("Aulas Sem Sala");
    t.AddColuna(QStringLiteral("No."), 0, ReportColuna::TipoTexto, false, true, false);
    t.AddColuna(QStringLiteral("Turma"), 120);
    t.AddColuna(QStringLiteral("Disciplina"), 120);
    t.AddColuna(QStringLiteral("Dia"), 90);
    t.AddColuna(QStringLiteral("Hora"), 90);
    if (!epoca)
        return t;
    for (TurmaHorario* turma : ReportListas::TurmasOrdenadas(tab)) {
        // Classes without subject assignments are dropped here too, before their grid is read.
        if (!ReportListas::TurmaActiva(turma, epoca) || turma->GetDiscAtribs().empty())
            continue;
        for (int d = 1; d <= turma->GetNumDias(); ++d) {
            for (int h = 1; h <= turma->GetNumHoras(); ++h) {
                const AulaList* aulas = turma->GetAulas(d, h);
                if (!aulas)
                    continue;
                for (const Aula* aula : *aulas) {
                    // The type test must stay first: the cast to AulaTurma is valid only for
                    // TIPO_TURMA lessons, and || stops before it for the others.
                    if (aula->GetTipo() != Aula::TIPO_TURMA || static_cast<const AulaTurma*>(aula)->GetSala())
                        continue;
                    const DiscAtrib* disc = aula->GetDiscAtrib();
                    // The number is worked out before the line is added, so with two lines shown
                    // the new one gets 3. A lesson without an assignment keeps its line, with an
                    // empty subject.
                    ReportLinha& l = t.AddLinha({QString::number(t.NumLinhasExibidas() + 1), turma->GetNome(),
                                                 disc ? disc->GetDescricao() : QString(),
                                                 epoca->GetNomeDia(d), epoca->GetNomeHora(h)});
                    ReportListas::AbreTurma(l, turma);
                }
            }
        }
    }
    return t;
}
