/*
 * Filters the given classes into a local vector, sorts that copy and turns each entry into one
 * table row, so the order of the caller's vector is left alone.
 */
#include "reports/CDirectorTurmaListView.h"

#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "store/TabHora.h"

#include <algorithm>

namespace {
// Takes the common base of teachers and rooms, so one helper serves both; a post or room that is
// not set gives an empty cell.
QString Nome(const TemHorario* horario) {
    return horario ? horario->GetNome() : QString();
}
} // namespace

ReportTable CDirectorTurmaListView::Constroi(TabHora* tab, const std::vector<TurmaHorario*>& turmas) {
    ReportTable t;
    t.titulo = QStringLiteral("Lista - Diretores de Turma");
    t.SetEpoca(tab->GetEpoca(), QStringLiteral("Directores de turma"));
    t.tituloExportacao = QStringLiteral("Lista de Diretores de Turma");
    t.nomeExportacao = QStringLiteral("Diretores Turma");
    t.modoPreview = 2;
    t.AddColuna(QStringLiteral("Registo"), 0, ReportColuna::TipoNumero, false, true, false);
    t.AddColuna(QStringLiteral("Turma"));
    t.AddColuna(QStringLiteral("Diretor de Turma")).cabecalhoImpresso = QStringLiteral("Director de Turma");
    t.AddColuna(QStringLiteral("1º Secretário"));
    t.AddColuna(QStringLiteral("2º Secretário"));
    t.AddColuna(QStringLiteral("Sala de Reunião"));
    std::vector<TurmaHorario*> lista;
    for (TurmaHorario* turma : turmas) {
        // Null entries go out here, before the sort, because the comparator dereferences both
        // sides.
        if (turma && turma->GetTurma() && !turma->GetDiscAtribs().empty())
            lista.push_back(turma);
    }
    // Stable, so classes that compare equal keep the order in which the caller gave them.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const TurmaHorario* a, const TurmaHorario* b) { return a->IsLess(b); });
    // The number is read before its row is added, hence the + 1.
    for (const TurmaHorario* turma : lista)
        t.AddLinha({QString::number(t.NumLinhasExibidas() + 1), turma->GetNome(), Nome(turma->GetDirector()),
                    Nome(turma->GetSecretario1()), Nome(turma->GetSecretario2()),
                    Nome(turma->GetSalaReuniao())});
    return t;
}
