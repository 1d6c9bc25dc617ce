/*
 * Lists the subject assignments that still have time units to place, walking the classes and,
 * within each, its assignments. Every row gets a key for its assignment and a link to its class;
 * the recalculation callback later uses the key to read the units again.
 */
#include "reports/PAtribView.h"

#include "model/DiscAtrib.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

ReportTable PAtribView::Constroi(TabHora* tab) {
    ReportTable t;
    t.titulo = QStringLiteral("Aulas por Atribuir");
    t.SetEpoca(tab->GetEpoca(), QStringLiteral("Aulas por Atribuir"));
    t.tituloExportacao = QStringLiteral("Aulas por Atribuir");
    t.nomeExportacao = QStringLiteral("Aulas Por Atribuir");
    t.AddColuna(QStringLiteral("No."), 0, ReportColuna::TipoNumero, false, false, false);
    t.AddColuna(QStringLiteral("Turma"), 120);
    t.AddColuna(QStringLiteral("Disciplina"), 120);
    t.AddColuna(QStringLiteral("Tempos em Falta"), 0, ReportColuna::TipoNumero);
    for (TurmaHorario* turma : ReportListas::TurmasOrdenadas(tab)) {
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            // Empty slots are skipped, and so are assignments with exactly or more than their
            // units placed.
            if (!disc || disc->GetTemposPorColocar() <= 0)
                continue;
            // Numbering runs on across classes instead of starting again at 1 for each.
            ReportLinha& l = t.AddLinha({QString::number(t.NumLinhasExibidas() + 1), turma->GetNome(),
                                         disc->GetDescricao(), QString::number(disc->GetTemposPorColocar())});
            ReportListas::AbreTurma(l, turma);
            ReportListas::ChaveDisciplina(l, turma, disc);
        }
    }
    t.recalculo = [](const TabHora* tab, ReportLinha& linha) {
        const DiscAtrib* disc = ReportListas::DisciplinaDaChave(tab, linha);
        if (!disc)
            return false;
        // The number comes from the row and the class text from its key, so only the description
        // and the units are read afresh.
        linha.textos = QStringList{linha.Texto(0), linha.chave[0], disc->GetDescricao(),
                                   QString::number(disc->GetTemposPorColocar())};
        return true;
    };
    t.recalculaImpressao = true;
    return t;
}
