/*
 * Counts the figures of the open term for assignments, classes, teachers and rooms. Conta resets
 * the object, copies the current solution, loads the saved lessons into the copy and then adds up
 * one group after another. When it cannot count, it returns false with the reason in semFiguras,
 * and Nota turns that reason, or the lessons left out, into text. The room totals are built in two
 * separate loops and joined at the end.
 */
#include "reports/EstatisticasEpoca.h"

#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "reports/ReportListas.h"
#include "store/TabHora.h"

#include <memory>

namespace {

// The cells free of prohibitions and the choice cells of a grid, offered and holding a lesson.
void Preferencias(SEstatisticasGrupo& g, const TemHorario* horario, int celulas) {
    // Adds to the group's totals, so it is called once for each timetable counted. Choice levels 1
    // to 3 go to indexes 0 to 2, and the occupied ones are found by subtraction: 5 cells of a
    // level with 3 still free add 2.
    g.livres += celulas - horario->GetNumHorasProibidas();
    for (int k = 1; k <= 3; ++k) {
        g.escolha[k - 1] += horario->CountHorasEscolha(k);
        g.escolhaOcupada[k - 1] += horario->CountHorasEscolha(k) - horario->CountEscolhaLivre(k);
    }
}

} // namespace

bool EstatisticasEpoca::Conta(TabHora* tab) {
    *this = EstatisticasEpoca();
    const TEpoca* epoca = tab ? tab->GetEpoca() : nullptr;
    const CSolucaoHorario* corrente = tab ? tab->GetSolucao() : nullptr;
    if (!epoca || !corrente) {
        semFiguras = QStringLiteral("Não há época aberta: não há figuras a contar.");
        return false;
    }
    // The figures come from a copy of the solution, which the classes and teachers the assignment
    // editor holds out of it are not in: counted without them, they would be wrong.
    if (!tab->GetJanelasDetentoras().GetTurmasForaDaSolucao().empty() ||
        !tab->GetJanelasDetentoras().GetProfessoresForaDaSolucao().empty()) {
        semFiguras = QStringLiteral("A atribuição está aberta: feche-a para contar as figuras da época.");
        return false;
    }
    // Loading the lessons fills this private copy and not the solution in use; it is released when
    // the method ends.
    auto solucao = std::make_unique<CSolucaoHorario>(*corrente);
    SAulasIgnoradas ignoradas;
    if (!tab->CarregaAulasSolucao(solucao.get(), epoca->GetNumEpoca(), ignoradas)) {
        semFiguras = QStringLiteral(
            "Não foi possível ler as aulas guardadas da época: as figuras não foram contadas.");
        return false;
    }
    // Lessons that could not be used do not stop the count; their number and reasons are kept for
    // Nota.
    aulasIgnoradas = ignoradas.linhas;
    motivosIgnoradas = ignoradas.motivos;
    // Size of one full grid, for example 5 days of 10 hours make 50 cells.
    const int celulas = epoca->GetNumero_Dias() * epoca->GetNumero_Horas();

    for (const TurmaHorario* turma : solucao->GetTurmas()) {
        if (!turma || !turma->GetTurma())
            continue;
        // Assignments are counted before the module test below, so a class without modules still
        // adds to the subject figures.
        if (!turma->GetDiscAtribs().empty()) {
            disciplinas.registos += turma->GetNumDiscs();
            for (const DiscAtrib* disc : turma->GetDiscAtribs()) {
                if (!disc)
                    continue;
                Preferencias(disciplinas, disc, celulas);
                // The grid's lessons, not the assignment's number of lessons.
                disciplinas.ocupados += disc->TemHorario::GetNumAulas();
            }
        }
        const int modulos = static_cast<int>(turma->GetModulos().size() + turma->GetModulosFixos().size());
        // A class with neither movable nor fixed modules is left out of the class figures
        // altogether, so it does not raise the number of classes.
        if (modulos == 0)
            continue;
        ++turmas.registos;
        turmas.aulas += modulos;
        turmas.colocadas += turma->CountModulosColocados();
        Preferencias(turmas, turma, celulas);
        turmas.ocupados += turma->GetNumAulas();
        turmas.furos += turma->CountFuros();
    }

    // Goes through placed and fixed modules alike and adds the time of those still lacking a room.
    for (const auto* lista : {&solucao->GetModulosColocados(), &solucao->GetModulosFixos()}) {
        for (const Modulo* modulo : *lista) {
            if (modulo && modulo->CountSemSala() > 0)
                salas.porColocar += modulo->GetTemposSemSala();
        }
    }

    for (const ProfessorHorario* professor : solucao->GetProfessores()) {
        if (!professor || !professor->GetProfessor())
            continue;
        // An active teacher needs at least one module; composite modules are enough by themselves,
        // even for a teacher not active in the term.
        const bool conta =
            (ReportListas::ProfessorActivo(professor, epoca) && professor->GetNumModulos() != 0) ||
            professor->GetNumModulosCompostos() != 0;
        if (!conta)
            continue;
        ++docentes.registos;
        docentes.aulas += professor->GetNumModulos() + professor->GetNumModulosCompostos();
        docentes.colocadas += professor->CountModulosColocados();
        Preferencias(docentes, professor, celulas);
        docentes.ocupados += professor->GetNumAulas();
        docentes.furos += professor->GetGrelha()->CountFuros();
        docentes.dias += professor->CountDiasComAulas();
    }

    for (const SalaHorario* sala : solucao->GetSalas()) {
        if (!sala || !sala->GetSala() || !sala->GetSala()->IsActiveInEpoca(epoca))
            continue;
        ++salas.registos;
        salas.livres += celulas - sala->GetNumHorasProibidas();
        // What is neither free nor prohibited is occupied: 50 cells with 30 free and 5 prohibited
        // give 15.
        salas.ocupados += celulas - sala->GetNumHorasLivres() - sala->GetNumHorasProibidas();
    }
    // Has to follow both loops, as it joins the occupied room time with the time still waiting for
    // a room.
    salas.duracao = salas.ocupados + salas.porColocar;
    return true;
}

// A reason for having no figures takes precedence over ignored lessons; an empty text means there
// is nothing to report. Otherwise a heading in singular or plural is followed by one reason per
// line.
QString EstatisticasEpoca::Nota() const {
    if (!semFiguras.isEmpty())
        return semFiguras;
    if (aulasIgnoradas == 0)
        return QString();
    const QString cabeca = aulasIgnoradas == 1
                               ? QStringLiteral("1 aula guardada não foi contada:")
                               : QStringLiteral("%1 aulas guardadas não foram contadas:").arg(aulasIgnoradas);
    return cabeca + QLatin1Char('\n') + motivosIgnoradas.join(QLatin1Char('\n'));
}
