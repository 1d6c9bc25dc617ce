/*
 * Answers the questions of a candidate position for a module made of several members by asking one
 * simple position per member. A move shifts the members by the same amount, so their offsets
 * inside the block stay fixed, and a query about an hour goes to the members unchanged. Room and
 * student questions depend on IsSalaUnica, which decides whether the composite answers as one
 * block or through its members one by one. Copies are deep: two composite positions never share a
 * member position, so changing a candidate's copy leaves the source as it was.
 */
#include "optim/candidato/PosicaoModuloComposto.h"

#include "model/solucao/ModuloComposto.h"

CPosicaoModuloComposto::CPosicaoModuloComposto(ModuloComposto* modulo) : CPosicaoModulo(modulo) {
    for (Modulo* membro : modulo->GetMembros())
        m_Membros.push_back(std::make_unique<CPosicaoModulo>(membro));
    // Read once here and passed on by copies: class ids that the module gains later do not show in
    // GetNumTurmas.
    m_NumTurmas = modulo->GetNumIdsTurma();
}

CPosicaoModuloComposto::CPosicaoModuloComposto(const CPosicaoModuloComposto& other)
    : CPosicaoModulo(other), m_NumTurmas(other.m_NumTurmas) {
    m_Membros.reserve(other.m_Membros.size());
    for (const auto& membro : other.m_Membros)
        m_Membros.push_back(std::make_unique<CPosicaoModulo>(*membro));
}

CPosicaoModuloComposto::~CPosicaoModuloComposto() = default;

// The IsSimples test is what makes the cast valid. A simple source gives its base fields only and
// leaves the members and the class count untouched.
void CPosicaoModuloComposto::CopiaDe(const CPosicaoModulo& other) {
    CPosicaoModulo::CopiaDe(other);
    if (other.IsSimples())
        return;
    const auto& fonte = static_cast<const CPosicaoModuloComposto&>(other);
    m_NumTurmas = fonte.m_NumTurmas;
    // Member positions are reused when the shapes agree, which is always the
    // case for copies of one module: restoring an undo record then costs no
    // allocation.
    if (m_Membros.size() == fonte.m_Membros.size()) {
        // Assigning into the existing objects also keeps pointers handed out by GetMembro valid,
        // which the rebuild below does not.
        for (size_t k = 0; k < m_Membros.size(); ++k)
            *m_Membros[k] = *fonte.m_Membros[k];
        return;
    }
    m_Membros.clear();
    for (const auto& membro : fonte.m_Membros)
        m_Membros.push_back(std::make_unique<CPosicaoModulo>(*membro));
}

CPosicaoModulo* CPosicaoModuloComposto::GetMembro(int i) const {
    // The range test comes before the cast, since a negative index would turn into a huge size_t.
    return (i >= 0 && i < GetNumMembros()) ? m_Membros[static_cast<size_t>(i)].get() : nullptr;
}

void CPosicaoModuloComposto::SetPosicao(int dia, int hora) {
    // The shift must be taken before the base call changes m_Hora. With members at offsets 0 and
    // 2, placing at hour 3 shifts by 3 and gives hours 3 and 5; moving on to 6 gives 6 and 8;
    // going back to hour 0 shifts by -6 and restores the offsets 0 and 2.
    const int desvio = hora - m_Hora;
    for (auto& membro : m_Membros)
        membro->SetPosicao(dia, membro->GetHora() + desvio);
    CPosicaoModulo::SetPosicao(dia, hora);
}

// The hour is passed on unshifted because placed members hold real hours, not offsets. Each member
// tests its own block, so a class that has only the second part of the composite is not found in
// the first part.
bool CPosicaoModuloComposto::IsDaTurmaNaHora(const TurmaHorario* turma, int hora) const {
    for (const auto& membro : m_Membros) {
        if (membro->IsDaTurmaNaHora(turma, hora))
            return true;
    }
    return false;
}

// Each member is compared with the whole of other, and the first one that shares a class at that
// hour settles the answer.
bool CPosicaoModuloComposto::PartilhaTurmaNaHora(const CPosicaoModulo* other, int hora) const {
    for (const auto& membro : m_Membros) {
        if (membro->PartilhaTurmaNaHora(other, hora))
            return true;
    }
    return false;
}

bool CPosicaoModuloComposto::TemProfessorNaHora(const ProfessorHorario* professor, int hora) const {
    for (const auto& membro : m_Membros) {
        if (membro->TemProfessorNaHora(professor, hora))
            return true;
    }
    return false;
}

bool CPosicaoModuloComposto::PartilhaProfessorNaHora(const CPosicaoModulo* other, int hora) const {
    for (const auto& membro : m_Membros) {
        if (membro->PartilhaProfessorNaHora(other, hora))
            return true;
    }
    return false;
}

// A total is given only when one room takes all members: two members with 12 and 15 students give
// 27 there, and 0 when the members have separate rooms.
int CPosicaoModuloComposto::GetNumAlunos() const {
    if (!IsSalaUnica())
        return 0;
    int total = 0;
    for (const auto& membro : m_Membros)
        total += membro->GetNumAlunos();
    return total;
}

bool CPosicaoModuloComposto::IsDaDisciplinaNaHora(const DiscAtrib* disc, int hora) const {
    for (const auto& membro : m_Membros) {
        if (membro->IsDaDisciplinaNaHora(disc, hora))
            return true;
    }
    return false;
}

bool CPosicaoModuloComposto::IsMesmaDisciplinaNaHora(const Modulo* m, int hora) const {
    for (const auto& membro : m_Membros) {
        if (membro->IsMesmaDisciplinaNaHora(m, hora))
            return true;
    }
    return false;
}

bool CPosicaoModuloComposto::IsMesmaDisciplinaModulo(const Modulo* m) const {
    for (const auto& membro : m_Membros) {
        if (membro->IsMesmaDisciplinaModulo(m))
            return true;
    }
    return false;
}

// Sums the members' durations, not the composite's own, so parallel members count separately: two
// members of 2 units at the same offset give 4.
int CPosicaoModuloComposto::GetTemposPorColocar() const {
    if (m_Dia != 0 || m_Hora != 0)
        return 0;
    int total = 0;
    for (const auto& membro : m_Membros)
        total += membro->GetDuracao();
    return total;
}

void CPosicaoModuloComposto::ClearSala() {
    CPosicaoModulo::ClearSala();
    for (auto& membro : m_Membros)
        membro->ClearSala();
}

// With one shared room the first member answers for all, so parallel members do not count the same
// missing room several times. Without members the answer is 0.
int CPosicaoModuloComposto::GetTemposSemSala() const {
    if (IsSalaUnica())
        return m_Membros.empty() ? 0 : m_Membros.front()->GetTemposSemSala();
    int total = 0;
    for (const auto& membro : m_Membros)
        total += membro->GetTemposSemSala();
    return total;
}

void CPosicaoModuloComposto::CopySalaParaModulo() {
    for (auto& membro : m_Membros)
        membro->CopySalaParaModulo();
}

// The composite's own room is replaced only when it stands for the whole block; the members get
// the exchange in either case.
void CPosicaoModuloComposto::TrocaSala(SalaHorario* nova, SalaHorario* antiga) {
    if (IsSalaUnica() && m_pSala == antiga)
        m_pSala = nova;
    for (auto& membro : m_Membros)
        membro->TrocaSala(nova, antiga);
}

// A composite with one room answers as itself before its members are asked, so the caller gets the
// whole block. With separate rooms the caller gets the single member that sits in the room, or
// null when there is none.
CPosicaoModulo* CPosicaoModuloComposto::FindPosicaoNaSala(const SalaHorario* sala, int hora) {
    if (IsSalaUnica() && m_pSala == sala && IsNoBloco(hora))
        return this;
    for (auto& membro : m_Membros) {
        if (CPosicaoModulo* p = membro->FindPosicaoNaSala(sala, hora))
            return p;
    }
    return nullptr;
}

// Separate rooms have no common type, hence null; with one room the first member's type stands for
// all.
TSala* CPosicaoModuloComposto::GetTipoSala() const {
    if (!IsSalaUnica() || m_Membros.empty())
        return nullptr;
    return m_Membros.front()->GetTipoSala();
}

bool CPosicaoModuloComposto::IsDiscProibida(int dia, int hora) const {
    // Unplaced, a member's hour holds its offset; placed, its hour less ours.
    const bool colocado = IsColocado();
    for (const auto& membro : m_Membros) {
        // Lets a target be tested without moving anything. For a composite at hour 3 with a member
        // at 5 the offset is 2, so testing hour 6 checks that member from hour 8.
        const int desvio = colocado ? membro->GetHora() - m_Hora : membro->GetHora();
        if (membro->IsDiscProibida(dia, hora + desvio))
            return true;
    }
    return false;
}
