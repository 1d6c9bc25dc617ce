/*
 * Keeps a grid copy for the marks beside a list of lesson places, and rebuilds both in the
 * assignment given to Repoe. Rooms are held as plain pointers, so they must still exist by then.
 */
#include "assign/AulasDisc.h"

#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/GrelhaSemanal.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"

CAulasDisc::CAulasDisc(const DiscAtrib& disc)
    : m_pMarcas(std::make_unique<GrelhaSemanal>(*disc.GetGrelha())) {
    // The copies of the lessons point at the assignment: only their places are kept.
    m_pMarcas->RemoveAllAulas();
    disc.GetGrelha()->ForEachHoraOcupada([this](int dia, int hora, const Hora* celula) {
        // The first lesson of an occupied cell stands for the cell; one that is not an AulaTurma
        // is left out.
        const auto* aula = dynamic_cast<const AulaTurma*>(celula->GetAulas().front());
        if (aula)
            m_Aulas.push_back({dia, hora, aula->GetSala(), aula->IsFixa()});
    });
}

CAulasDisc::CAulasDisc(const CAulasDisc& other)
    : m_pMarcas(std::make_unique<GrelhaSemanal>(*other.m_pMarcas)), m_Aulas(other.m_Aulas) {}

CAulasDisc::~CAulasDisc() = default;

void CAulasDisc::Repoe(DiscAtrib* disc) const {
    if (!disc)
        return;
    // Marks go in before the lessons, from a grid already emptied of them.
    disc->CopyHorario(*m_pMarcas);
    TurmaHorario* turma = disc->GetTurma();
    for (const SAula& a : m_Aulas) {
        if (a.sala)
            a.sala->InsertAula(turma, disc, a.dia, a.hora);
        if (turma)
            turma->InsertAula(disc, a.dia, a.hora, a.sala, a.fixa);
        disc->InsertAula(turma, a.dia, a.hora, a.sala, a.fixa);
    }
}
