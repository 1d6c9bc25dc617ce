/*
 * Holds the classes of one meeting in a vector sorted by class name, each with its room text.
 * Lookups by class go through Procura, whose -1 for an absent class is then turned away by the
 * range checks of the versions that take a position. AddTurma is the one way in, so the entries
 * hold neither null nor duplicate classes.
 */
#include "meetings/ReuniaoGrupo.h"

#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"

#include <algorithm>

CReuniaoGrupo::CReuniaoGrupo(TurmaHorario* turma) {
    AddTurma(turma);
}

int CReuniaoGrupo::Procura(const TurmaHorario* turma) const {
    for (size_t i = 0; i < m_Entradas.size(); ++i) {
        if (m_Entradas[i].turma == turma)
            return static_cast<int>(i);
    }
    return -1;
}

void CReuniaoGrupo::AddTurma(TurmaHorario* turma) {
    if (!turma || Contem(turma))
        return;
    const QString nome = turma->GetNome();
    // Classes with equal names keep their order of arrival, since only a greater name stops the
    // search.
    const auto depois = std::find_if(m_Entradas.begin(), m_Entradas.end(),
                                     [&](const Entrada& e) { return e.turma->GetNome() > nome; });
    const SalaHorario* sala = turma->GetSalaReuniao();
    // The room name is copied here; a later change of the class's room does not reach the group.
    m_Entradas.insert(depois, Entrada{turma, sala ? sala->GetNome() : QString()});
}

void CReuniaoGrupo::RemoveTurma(const TurmaHorario* turma) {
    const int i = Procura(turma);
    if (i >= 0)
        m_Entradas.erase(m_Entradas.begin() + i);
}

bool CReuniaoGrupo::Conflitua(const TurmaHorario* turma) const {
    // An empty group conflicts with nothing.
    return std::any_of(m_Entradas.begin(), m_Entradas.end(),
                       [&](const Entrada& e) { return e.turma->ConflituaCom(turma); });
}

void CReuniaoGrupo::SetSala(const TurmaHorario* turma, const QString& sala) {
    SetSala(Procura(turma), sala);
}

void CReuniaoGrupo::SetSala(int posicao, const QString& sala) {
    if (posicao >= 0 && posicao < GetNumTurmas())
        m_Entradas[static_cast<size_t>(posicao)].sala = sala;
}

QString CReuniaoGrupo::GetSala(const TurmaHorario* turma) const {
    return GetSala(Procura(turma));
}

QString CReuniaoGrupo::GetSala(int posicao) const {
    if (posicao < 0 || posicao >= GetNumTurmas())
        return QString();
    return m_Entradas[static_cast<size_t>(posicao)].sala;
}

TurmaHorario* CReuniaoGrupo::GetTurma(int posicao) const {
    // An empty group asked for its last class passes -1 and gets null.
    if (posicao < 0 || posicao >= GetNumTurmas())
        return nullptr;
    return m_Entradas[static_cast<size_t>(posicao)].turma;
}
