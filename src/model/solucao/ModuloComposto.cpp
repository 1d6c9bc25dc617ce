/*
 * Implements the composite module: several member modules placed, moved and costed as one block.
 * Placement calls are forwarded to the members, which write the lessons; the composite keeps its
 * own day, first hour and duration, which span the members. Questions are answered by combining
 * the members' answers with any, all, a sum, or a largest value per class, and some by the first
 * member alone. m_bSalaUnica decides whether rooms are sought once for the group or per member.
 * The members must be added before the first placement, since each is shifted by its offset from
 * the composite's first hour.
 */
#include "model/solucao/ModuloComposto.h"

#include "model/DiscAtrib.h"
#include "model/Disciplina.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "model/solucao/Vistos.h"
#include "platform/MessageHandler.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

ModuloComposto::ModuloComposto(int dias, int horas, bool salaUnica, GrupoDisc* grupo)
    : m_bSalaUnica(salaUnica), m_pGrupo(grupo) {
    m_Tipo = KIND_COMPOSTO;
    m_NumDias = dias;
    m_NumHoras = horas;
    // InitTabelas takes no arguments, so the day and hour counts must already be set: the
    // per-position tables are indexed through m_NumHoras.
    InitTabelas();
    // Only a reservation, not a limit: an eleventh member makes the vector grow.
    m_Membros.reserve(10);
}

ModuloComposto::ModuloComposto(const ModuloComposto& other)
    : Modulo(other), m_bSalaUnica(other.m_bSalaUnica), m_pGrupo(other.m_pGrupo) {
    // Each copied member belongs to this composite, never to the source's.
    for (const Modulo* membro : other.m_Membros) {
        // The copy is deep and builds plain Modulo objects, so members are taken to be simple
        // modules, not nested composites.
        auto* copia = new Modulo(*membro);
        copia->SetComposto(this);
        m_Membros.push_back(copia);
    }
}

ModuloComposto::~ModuloComposto() {
    for (Modulo* membro : m_Membros) {
        // The class keeps fixed and movable modules apart, so the member's own flag picks the list
        // it leaves. This must come before the delete, while the pointer is still valid. The class
        // is asked of each member because the composite answers null for mixed classes.
        if (TurmaHorario* turma = membro->GetTurmaHorario()) {
            if (membro->IsFixo())
                turma->RemoveModuloFixo(membro);
            else
                turma->RemoveModulo(membro);
        }
        delete membro;
    }
}

// An index outside the list gives null instead of failing. The composite keeps ownership of the
// returned member.
Modulo* ModuloComposto::GetMembro(int i) const {
    return (i >= 0 && i < static_cast<int>(m_Membros.size())) ? m_Membros[static_cast<size_t>(i)] : nullptr;
}

// An empty composite accepts any module; after that, day, first hour and duration must all match.
// This is stricter than CheckIncompatibilidade, which only needs the same day and widens the
// block.
bool ModuloComposto::IsCompativel(const Modulo* membro) const {
    return m_Membros.empty() ||
           (membro->GetDia() == m_Dia && membro->GetHora() == m_Hora && membro->GetDuracao() == m_Duracao);
}

// Despite the name, true means the member was accepted. From then on the composite owns it and
// deletes it in its destructor. On false the user has seen a message, the composite is unchanged
// and the caller still holds the module.
bool ModuloComposto::CheckIncompatibilidade(Modulo* membro) {
    // Day 0 means no day has been set yet, so the member that arrives first fixes the day for the
    // group.
    if (m_Dia == 0)
        m_Dia = membro->GetDia();
    if (membro->GetDia() != m_Dia) {
        const DiscAtrib* primeira = m_Membros.empty() ? nullptr : m_Membros.front()->GetDiscAtrib();
        const QString grupo =
            (primeira && primeira->GetGrupo()) ? primeira->GetGrupo()->GetNome() : QString();
        ShowErrorBox(
            QStringLiteral("Disciplina %1 incompatível com o grupo %2.")
                .arg(membro->GetDescricao() + QStringLiteral(" da turma ") + membro->GetNomeTurma(), grupo),
            QString(), QString());
        return false;
    }
    // The block becomes the union of both hour ranges. A composite at hours 3 to 4 that takes a
    // member at hours 4 to 6 gets hour 3, end 6 and duration 4. While it is still empty, hour 0
    // and duration 0 give an end of -1, so both tests fall through to the member's own range.
    const int fimComposto = m_Hora + m_Duracao - 1;
    const int hora = (m_Hora != 0 && m_Hora <= membro->GetHora()) ? m_Hora : membro->GetHora();
    const int fim = (fimComposto > 0 && fimComposto >= membro->GetFim()) ? fimComposto : membro->GetFim();
    m_Hora = hora;
    m_Duracao = std::abs(hora - fim) + 1;
    m_Membros.push_back(membro);
    // One fixed member is enough to make the whole composite fixed.
    m_bFixo = m_bFixo || membro->IsFixo();
    membro->SetComposto(this);
    return true;
}

// Compares class pointers, not names. An empty composite answers true, so callers that then read
// the first member must check for emptiness themselves.
bool ModuloComposto::IsMesmaTurma() const {
    if (m_Membros.empty())
        return true;
    const TurmaHorario* turma = m_Membros.front()->GetTurmaHorario();
    return std::all_of(m_Membros.begin(), m_Membros.end(),
                       [turma](const Modulo* m) { return m->GetTurmaHorario() == turma; });
}

// Takes out the first member of that assignment and hands its ownership to the caller; null when
// there is none. The composite's hour and duration stay as they were.
Modulo* ModuloComposto::RemoveMembroDisc(const DiscAtrib* disc) {
    for (auto it = m_Membros.begin(); it != m_Membros.end(); ++it) {
        if ((*it)->IsDaDisciplina(disc)) {
            Modulo* membro = *it;
            m_Membros.erase(it);
            membro->SetComposto(nullptr);
            return membro;
        }
    }
    return nullptr;
}

// Compares the members as a multiset, in any order. Each match is struck from a working copy so
// that it cannot serve twice: {A, A, B} against {A, B, B} fails at the second A, when only {B, B}
// is left. Two empty composites are equivalent.
bool ModuloComposto::IsEquivalenteComposto(const ModuloComposto* other) const {
    if (!other || other->m_Membros.size() != m_Membros.size())
        return false;
    std::vector<Modulo*> trabalho = other->m_Membros;
    for (const Modulo* membro : m_Membros) {
        auto it = std::find_if(trabalho.begin(), trabalho.end(),
                               [membro](const Modulo* m) { return membro->IsEquivalente(m); });
        if (it == trabalho.end())
            return false;
        trabalho.erase(it);
    }
    return trabalho.empty();
}

// Member-based answers.

DiscAtrib* ModuloComposto::GetDiscAtrib() const {
    return m_Membros.empty() ? nullptr : m_Membros.front()->GetDiscAtrib();
}

// One member for which the hour does not count is enough for false; an empty composite answers
// true.
bool ModuloComposto::IsHoraLectiva(int hora) const {
    return std::all_of(m_Membros.begin(), m_Membros.end(),
                       [hora](const Modulo* m) { return m->IsHoraLectiva(hora); });
}

double ModuloComposto::GetTemposHora() const {
    double valor = 0.0;
    for (const Modulo* membro : m_Membros) {
        valor = membro->GetTemposHora();
        if (valor > 0.0)
            return valor;
    }
    return valor;
}

// The composite records the index directly, while the members also receive the teacher it belongs
// to.
void ModuloComposto::AddIndiceProfessor(int indice, ProfessorHorario* professor) {
    AddIndice(indice);
    for (Modulo* membro : m_Membros)
        membro->AddIndiceProfessor(indice, professor);
}

// The composite stores the position of its first hour and each member its own shifted one: (2, 3)
// for the composite is (2, 4) for a member with offset 1. RemovePosicaoPossivel must apply the
// same shift to undo it.
void ModuloComposto::AddPosicaoPossivel(int dia, int hora) {
    Modulo::AddPosicaoPossivel(dia, hora);
    for (Modulo* membro : m_Membros)
        membro->AddPosicaoPossivel(dia, hora + Desvio(membro));
}

void ModuloComposto::RemovePosicaoPossivel(int dia, int hora) {
    Modulo::RemovePosicaoPossivel(dia, hora);
    for (Modulo* membro : m_Membros)
        membro->RemovePosicaoPossivel(dia, hora + Desvio(membro));
}

// Adds the members' durations rather than the block's, so two parallel members of 2 units count 4.
// A day or an hour other than 0 already makes the answer 0.
int ModuloComposto::GetTemposPorColocar() const {
    if (m_Dia != 0 || m_Hora != 0)
        return 0;
    int total = 0;
    for (const Modulo* membro : m_Membros)
        total += membro->GetDuracao();
    return total;
}

int ModuloComposto::GetNumAlunos() const {
    int total = 0;
    for (const Modulo* membro : m_Membros)
        total += membro->GetNumAlunos();
    return total;
}

// Tells whether the given module is one of this composite's members, by pointer; an equivalent
// copy does not count.
bool ModuloComposto::IsMesmoComposto(const Modulo* other) const {
    return std::find(m_Membros.begin(), m_Membros.end(), other) != m_Membros.end();
}

// With a shared room the answer is the composite itself, never a member; otherwise it is the
// member found in that room.
Modulo* ModuloComposto::FindModuloNaSala(const SalaHorario* sala) {
    if (m_bSalaUnica)
        return (m_pSala && sala && m_pSala->IsMesmaSala(sala)) ? this : nullptr;
    for (Modulo* membro : m_Membros) {
        if (Modulo* encontrado = membro->FindModuloNaSala(sala))
            return encontrado;
    }
    return nullptr;
}

// Null when the members belong to different classes as well as when there are none, so callers
// need a null check. ForEachTurma and GetTurmas reach the classes of a mixed group.
TurmaHorario* ModuloComposto::GetTurmaHorario() const {
    if (m_Membros.empty() || !IsMesmaTurma())
        return nullptr;
    return m_Membros.front()->GetTurmaHorario();
}

QString ModuloComposto::GetNomeTurma() const {
    // True for an empty composite too, hence the second check before the first member is read.
    if (IsMesmaTurma())
        return m_Membros.empty() ? QString() : m_Membros.front()->GetNomeTurma();
    QList<TurmaHorario*> turmas;
    GetTurmas(turmas);
    QStringList nomes;
    for (const TurmaHorario* turma : turmas)
        nomes << (turma ? turma->GetNome() : QString());
    return nomes.join(QStringLiteral(" / "));
}

void ModuloComposto::GetProfessores(QList<ProfessorHorario*>& lista) const {
    // The list is replaced here, whereas GetSalas, GetTurmas and GetDisciplinas leave earlier
    // entries in place.
    lista.clear();
    for (const Modulo* membro : m_Membros) {
        QList<ProfessorHorario*> doMembro;
        membro->GetProfessores(doMembro);
        for (ProfessorHorario* professor : doMembro) {
            // Duplicates are judged by IsMesmoProfessor, not by pointer, so two objects standing
            // for one teacher give one entry.
            if (std::none_of(lista.begin(), lista.end(), [professor](const ProfessorHorario* p) {
                    return p->IsMesmoProfessor(professor);
                }))
                lista.append(professor);
        }
    }
}

// The group's name is used when the first assignment has a group. Otherwise each description is
// followed by a separator and the first member's class closes the text: A and B of class T give "A
// / B / T".
QString ModuloComposto::GetDescricao() const {
    if (m_Membros.empty())
        return QString();
    const DiscAtrib* primeira = m_Membros.front()->GetDiscAtrib();
    if (primeira && primeira->GetGrupo())
        return primeira->GetGrupo()->GetNome();
    QString texto;
    for (const Modulo* membro : m_Membros) {
        if (const DiscAtrib* disc = membro->GetDiscAtrib())
            texto += disc->GetDescricao();
        texto += QStringLiteral(" / ");
    }
    return texto + m_Membros.front()->GetNomeTurma();
}

bool ModuloComposto::HasAulaFixa() const {
    return std::any_of(m_Membros.begin(), m_Membros.end(), [](const Modulo* m) { return m->HasAulaFixa(); });
}

bool ModuloComposto::IsOpcao() const {
    return std::any_of(m_Membros.begin(), m_Membros.end(), [](const Modulo* m) { return m->IsOpcao(); });
}

int ModuloComposto::CountSemSala() const {
    return static_cast<int>(std::count_if(m_Membros.begin(), m_Membros.end(),
                                          [](const Modulo* m) { return m->GetSala() == nullptr; }));
}

bool ModuloComposto::HasAulasDiscDia(int dia) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [dia](const Modulo* m) { return m->HasAulasDiscDia(dia); });
}

// Positions: members keep their offset from the composite's first hour.

void ModuloComposto::SetPosicao(int dia, int hora) {
    for (Modulo* membro : m_Membros)
        membro->SetPosicao(dia, hora + Desvio(membro));
    m_Dia = dia;
    m_Hora = hora;
}

void ModuloComposto::SetFixo(bool fixo) {
    for (Modulo* membro : m_Membros)
        membro->SetFixo(fixo);
}

void ModuloComposto::FixaAulas() {
    for (Modulo* membro : m_Membros)
        membro->FixaAulas();
}

// Each member takes the room for its own hours, not for the whole block.
void ModuloComposto::SetSala(SalaHorario* sala, int dia, int hora) {
    for (Modulo* membro : m_Membros)
        membro->SetSala(sala, dia, hora + Desvio(membro));
    m_pSala = nullptr;
}

// Only the members write lessons; the composite just records where the block starts. As in
// SetPosicao, its own hour changes after the loop because the offsets depend on it.
void ModuloComposto::Coloca(int dia, int hora) {
    for (Modulo* membro : m_Membros)
        membro->Coloca(dia, hora + Desvio(membro));
    m_Dia = dia;
    m_Hora = hora;
}

// Does nothing unless the block is placed, so a second call is harmless to the stored offsets.
void ModuloComposto::DesColoca() {
    if (!IsColocado())
        return;
    for (Modulo* membro : m_Membros) {
        // The offset is read before the member leaves the grid and is then kept as its hour on day
        // 0. With the block at hour 3 and a member at hour 5, the member is left at (0, 2) and the
        // composite at (0, 0), so a later Coloca at hour 4 puts the member at 6.
        const int desvio = Desvio(membro);
        membro->DesColoca();
        membro->SetPosicao(0, desvio);
    }
    m_Dia = 0;
    m_Hora = 0;
}

void ModuloComposto::RemoveSala() {
    for (Modulo* membro : m_Membros)
        membro->RemoveSala();
}

void ModuloComposto::TrocaSala(SalaHorario* nova, SalaHorario* antiga) {
    Modulo::TrocaSala(nova, antiga);
    for (Modulo* membro : m_Membros)
        membro->TrocaSala(nova, antiga);
}

void ModuloComposto::RegistaProfessores() {
    for (Modulo* membro : m_Membros)
        membro->RegistaProfessores();
}

void ModuloComposto::AddChaveProfessores(int indice) {
    for (Modulo* membro : m_Membros)
        membro->AddChaveProfessores(indice);
}

void ModuloComposto::AddChaveTurma(int indice) {
    for (Modulo* membro : m_Membros)
        membro->AddChaveTurma(indice);
}

// Best, previous and saved positions are three separate slots, and members and composite must fill
// the same slot together. A restore from a slot that was never filled brings back day 0 and hour
// 0.
void ModuloComposto::GuardaMelhor() {
    for (Modulo* membro : m_Membros)
        membro->GuardaMelhor();
    m_DiaMelhor = m_Dia;
    m_HoraMelhor = m_Hora;
    m_pSalaMelhor = m_pSala;
}

// The members restore their own positions and the composite then sets its fields directly, having
// no lessons of its own to write. Offsets survive because both sides come from the same snapshot.
// RepoeAnterior and RepoePosicao work the same way.
void ModuloComposto::RepoeMelhor() {
    for (Modulo* membro : m_Membros)
        membro->RepoeMelhor();
    m_Dia = m_DiaMelhor;
    m_Hora = m_HoraMelhor;
    m_pSala = m_pSalaMelhor;
}

void ModuloComposto::GuardaAnterior() {
    for (Modulo* membro : m_Membros)
        membro->GuardaAnterior();
    m_DiaAnterior = m_Dia;
    m_HoraAnterior = m_Hora;
    m_pSalaAnterior = m_pSala;
}

void ModuloComposto::RepoeAnterior() {
    for (Modulo* membro : m_Membros)
        membro->RepoeAnterior();
    m_Dia = m_DiaAnterior;
    m_Hora = m_HoraAnterior;
    m_pSala = m_pSalaAnterior;
}

// Uses the members' saved slots too, which GetDefeitoSeguidasTurmaEm overwrites while it measures.
void ModuloComposto::GuardaPosicao() {
    for (Modulo* membro : m_Membros)
        membro->GuardaPosicao();
    Modulo::GuardaPosicao();
}

void ModuloComposto::RepoePosicao() {
    for (Modulo* membro : m_Membros)
        membro->RepoePosicao();
    m_Dia = m_DiaGuardado;
    m_Hora = m_HoraGuardada;
    m_pSala = m_pSalaGuardada;
}

// Identity and lists.

bool ModuloComposto::IsDaDisciplina(const DiscAtrib* disc) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [disc](const Modulo* m) { return m->IsDaDisciplina(disc); });
}

bool ModuloComposto::IsDaTurma(const TurmaHorario* turma) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [turma](const Modulo* m) { return m->IsDaTurma(turma); });
}

bool ModuloComposto::TemProfessor(const ProfessorHorario* professor) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [professor](const Modulo* m) { return m->TemProfessor(professor); });
}

// A composite is never an exact match for one subject; in the loose case one matching member is
// enough.
bool ModuloComposto::IsMesmaDisciplina(const Modulo* other, bool exacto) const {
    if (exacto)
        return false;
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [other](const Modulo* m) { return m->IsMesmaDisciplina(other, false); });
}

// Each member must find its subject in the other module's list and uses that entry up. Members {A,
// B} against {A, B, C} pass when exacto is false and fail when it is true, because C is left over.
// The other module must not be null.
bool ModuloComposto::TemMesmasDisciplinas(const Modulo* other, bool exacto) const {
    QList<DiscAtrib*> discs;
    other->GetDisciplinas(discs);
    for (const Modulo* membro : m_Membros) {
        const DiscAtrib* disc = membro->GetDiscAtrib();
        auto it = std::find_if(discs.begin(), discs.end(),
                               [disc](const DiscAtrib* d) { return d->IsMesmaDisc(disc); });
        if (it == discs.end())
            return false;
        discs.erase(it);
    }
    return !exacto || discs.isEmpty();
}

void ModuloComposto::GetSalas(QList<SalaHorario*>& lista) const {
    for (const Modulo* membro : m_Membros)
        membro->GetSalas(lista);
}

// Appends to the caller's list, skipping classes already in it. A member without a class adds a
// null entry, which GetNomeTurma turns into an empty name.
void ModuloComposto::GetTurmas(QList<TurmaHorario*>& lista) const {
    for (const Modulo* membro : m_Membros) {
        TurmaHorario* turma = membro->GetTurmaHorario();
        if (!lista.contains(turma))
            lista.append(turma);
    }
}

// Skips an assignment whose subject is already in the list according to IsMesmaDisc, including
// entries the caller put there.
void ModuloComposto::GetDisciplinas(QList<DiscAtrib*>& lista) const {
    for (const Modulo* membro : m_Membros) {
        DiscAtrib* disc = membro->GetDiscAtrib();
        if (std::none_of(lista.begin(), lista.end(),
                         [disc](const DiscAtrib* d) { return d->IsMesmaDisc(disc); }))
            lista.append(disc);
    }
}

int ModuloComposto::GetSobreposicao(const Modulo* other) const {
    int total = 0;
    for (const Modulo* membro : m_Membros)
        total += membro->GetSobreposicao(other);
    return total;
}

double ModuloComposto::GetCustoTurma() {
    double total = 0.0;
    for (Modulo* membro : m_Membros)
        total += membro->GetCustoTurma();
    return total;
}

double ModuloComposto::GetCustoProfessores() {
    double total = 0.0;
    for (Modulo* membro : m_Membros)
        total += membro->GetCustoProfessores();
    return total;
}

// A subject shared by several members is counted once, through the first member that has it. With
// subjects A, B, A the third member is skipped and the result is the count for A plus the count
// for B.
int ModuloComposto::CountMesmaDiscDia(bool flag) const {
    int total = 0;
    Vistos<DiscAtrib> vistas;
    for (const Modulo* membro : m_Membros) {
        const DiscAtrib* disc = membro->GetDiscAtrib();
        bool repetida = false;
        // Looks only at the members before this one; reaching the member itself ends the search.
        for (const Modulo* anterior : m_Membros) {
            if (anterior == membro)
                break;
            if (anterior->GetDiscAtrib() && anterior->GetDiscAtrib()->IsMesmaDisc(disc)) {
                repetida = true;
                break;
            }
        }
        if (!repetida && vistas.Insere(disc))
            total += membro->CountMesmaDiscDia(flag);
    }
    return total;
}

// ---- Distinct entities -------------------------------------------------------------------

void ModuloComposto::ForEachTurma(VisitaRef<TurmaHorario> fn) const {
    Vistos<TurmaHorario> vistas;
    for (const Modulo* membro : m_Membros) {
        TurmaHorario* turma = membro->GetTurmaHorario();
        if (turma && vistas.Insere(turma))
            fn(turma);
    }
}

// Walks the teachers of each member's assignment. A teacher shared by two members is passed to fn
// only the first time.
void ModuloComposto::ForEachProfessor(VisitaRef<ProfessorHorario> fn) const {
    Vistos<ProfessorHorario> vistos;
    for (const Modulo* membro : m_Membros) {
        const DiscAtrib* disc = membro->GetDiscAtrib();
        if (!disc)
            continue;
        for (ProfessorHorario* professor : disc->GetProfessores()) {
            if (professor && vistos.Insere(professor))
                fn(professor);
        }
    }
}

void ModuloComposto::ForEachDisc(VisitaRef<DiscAtrib> fn) const {
    Vistos<DiscAtrib> vistas;
    for (const Modulo* membro : m_Membros) {
        DiscAtrib* disc = membro->GetDiscAtrib();
        if (disc && vistas.Insere(disc))
            fn(disc);
    }
}

// The longest member, not the block: members at hours 3 to 4 and 4 to 6 make a block of 4 units,
// but the answer is 3.
int ModuloComposto::GetDuracaoEscolha() const {
    int maior = 0;
    for (const Modulo* membro : m_Membros)
        maior = std::max(maior, membro->GetDuracao());
    return maior;
}

// ---- Rooms and choices -------------------------------------------------------------------

bool ModuloComposto::IsSalaPreferencial(const SalaHorario* sala) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [sala](const Modulo* m) { return m->IsSalaPreferencial(sala); });
}

TSala* ModuloComposto::GetTipoSala() const {
    return m_Membros.empty() ? nullptr : m_Membros.front()->GetTipoSala();
}

// A preferred room for the whole group makes sense only when the room is shared; otherwise each
// member must be asked for its own.
SalaHorario* ModuloComposto::GetSalaPreferencial() const {
    return (m_bSalaUnica && !m_Membros.empty()) ? m_Membros.front()->GetSalaPreferencial() : nullptr;
}

bool ModuloComposto::IsSalaGuardada(const SalaHorario* sala) const {
    if (m_bSalaUnica)
        return sala == m_pSala;
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [sala](const Modulo* m) { return m->IsSalaGuardada(sala); });
}

// -1.0 is a marker, not a ratio: one member returning it makes it the answer for the group. The
// exact comparison works because the value is passed on unchanged.
double ModuloComposto::GetRacioHorasLivres() const {
    double total = 0.0;
    for (const Modulo* membro : m_Membros) {
        const double r = membro->GetRacioHorasLivres();
        if (r == -1.0)
            return -1.0;
        total += r;
    }
    return total;
}

// Zero from one member acts as a veto on the position: costs 4, 0 and 5 give 0, not 9. The teacher
// and class versions below follow the same rule, and callers must not read 0 as the cheapest
// choice.
int ModuloComposto::GetCustoEscolhaDisc(int dia, int hora, int w1, int w2, int w3) const {
    int total = 0;
    for (const Modulo* membro : m_Membros) {
        const int c = membro->GetCustoEscolhaDisc(dia, hora + Desvio(membro), w1, w2, w3);
        if (c == 0)
            return 0;
        total += c;
    }
    return total;
}

int ModuloComposto::GetCustoEscolhaProfessores(int dia, int hora, int w1, int w2, int w3) const {
    int total = 0;
    for (const Modulo* membro : m_Membros) {
        const int c = membro->GetCustoEscolhaProfessores(dia, hora + Desvio(membro), w1, w2, w3);
        if (c == 0)
            return 0;
        total += c;
    }
    return total;
}

int ModuloComposto::GetCustoEscolhaTurma(int dia, int hora, int w1, int w2, int w3) const {
    int total = 0;
    for (const Modulo* membro : m_Membros) {
        const int c = membro->GetCustoEscolhaTurma(dia, hora + Desvio(membro), w1, w2, w3);
        if (c == 0)
            return 0;
        total += c;
    }
    return total;
}

// A plain sum, without the veto that the three measures above apply: a member that returns 0
// simply adds nothing.
int ModuloComposto::GetCustoEscolhaPorColocar(int dia, int hora, const int pesos[9]) const {
    int total = 0;
    for (const Modulo* membro : m_Membros)
        total += membro->GetCustoEscolhaPorColocar(dia, hora, pesos);
    return total;
}

int ModuloComposto::CountEscolhaLivreDisc(int nivel) const {
    int total = 0;
    for (const Modulo* membro : m_Membros)
        total += membro->CountEscolhaLivreDisc(nivel);
    return total;
}

bool ModuloComposto::PartilhaTurma(const Modulo* other) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [other](const Modulo* m) { return m->PartilhaTurma(other); });
}

// Members are paired by index up to the shorter list, so both composites must hold their members
// in the same order. The cast relies on IsComposto having been checked first.
void ModuloComposto::CopyPosicaoAnterior(const Modulo* other) {
    if (other && other->IsComposto()) {
        const auto& outros = static_cast<const ModuloComposto*>(other)->m_Membros;
        for (size_t i = 0; i < m_Membros.size() && i < outros.size(); ++i)
            m_Membros[i]->CopyPosicaoAnterior(outros[i]);
    }
    Modulo::CopyPosicaoAnterior(other);
}

void ModuloComposto::CopySalaAnterior(const Modulo* other) {
    if (other && other->IsComposto()) {
        const auto& outros = static_cast<const ModuloComposto*>(other)->m_Membros;
        for (size_t i = 0; i < m_Membros.size() && i < outros.size(); ++i)
            m_Membros[i]->CopySalaAnterior(outros[i]);
    }
    // The composite's own previous room matters only when the group shares one.
    if (m_bSalaUnica)
        Modulo::CopySalaAnterior(other);
}

// With separate rooms each member looks for one at its own hours. With a shared room a single
// search covers the whole block and the students of all members together: 12 and 14 students ask
// for room for 26. Without a solution the room is set to null.
void ModuloComposto::ColocaSalaLivre(CSolucaoHorario* solucao, int dia, int hora) {
    if (!m_bSalaUnica) {
        for (Modulo* membro : m_Membros)
            membro->ColocaSalaLivre(solucao, dia, hora + Desvio(membro));
        return;
    }
    // One room for the whole group: its type is the one the first member's
    // subject asks for its lesson type.
    int alunos = 0;
    for (const Modulo* membro : m_Membros) {
        if (const DiscAtrib* disc = membro->GetDiscAtrib())
            alunos += disc->GetAlunos();
    }
    const DiscAtrib* primeira = m_Membros.empty() ? nullptr : m_Membros.front()->GetDiscAtrib();
    const Disciplina* disciplina = primeira ? primeira->GetDisciplina() : nullptr;
    // A non-null subject implies a non-null first assignment, so reading the lesson type from it
    // is sound. With neither, the search gets a null room type.
    const TSala* tipo = disciplina ? disciplina->GetTipoSala(primeira->GetTipoAula().GetCode()) : nullptr;
    SalaHorario* sala = solucao ? solucao->FindMelhorSala(tipo, dia, hora, m_Duracao, alunos) : nullptr;
    SetSala(sala, dia, hora);
}

void ModuloComposto::ColocaSalaPreferencial(CSolucaoHorario* solucao, int dia, int hora) {
    // Rooms held until now are given up before any new one is chosen.
    RemoveSala();
    if (!m_bSalaUnica) {
        for (Modulo* membro : m_Membros) {
            const int horaMembro = hora + Desvio(membro);
            // With separate rooms, preferences are settled member by member, in list order; a
            // member without one takes a free room at its own hours.
            if (SalaHorario* pref = membro->GetSalaPreferencial())
                membro->ColocaSalaPreferencialBloco(solucao, pref, dia, horaMembro, membro->GetDuracao());
            else
                membro->ColocaSalaLivre(solucao, dia, horaMembro);
        }
        return;
    }
    // With a shared room the first member that has a preference decides for the whole block and
    // later preferences are not looked at. If none has one, a free room is sought instead.
    for (const Modulo* membro : m_Membros) {
        if (SalaHorario* pref = membro->GetSalaPreferencial()) {
            ColocaSalaPreferencialBloco(solucao, pref, dia, hora, m_Duracao);
            return;
        }
    }
    ColocaSalaLivre(solucao, dia, hora);
}

// ---- Block tests: any member at the same day and hour ------------------------------------

bool ModuloComposto::IsTurmaOcupada(int dia, int hora) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [=](const Modulo* m) { return m->IsTurmaOcupada(dia, hora); });
}

bool ModuloComposto::IsTurmaProibida(int dia, int hora) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [=](const Modulo* m) { return m->IsTurmaProibida(dia, hora); });
}

bool ModuloComposto::IsProfessorProibido(int dia, int hora) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [=](const Modulo* m) { return m->IsProfessorProibido(dia, hora); });
}

bool ModuloComposto::IsProfessorOcupado(int dia, int hora) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [=](const Modulo* m) { return m->IsProfessorOcupado(dia, hora); });
}

bool ModuloComposto::IsDiscProibida(int dia, int hora) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [=](const Modulo* m) { return m->IsDiscProibida(dia, hora); });
}

bool ModuloComposto::FaltaAlmocoTurmaCom(int dia, int hora) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [=](const Modulo* m) { return m->FaltaAlmocoTurmaCom(dia, hora); });
}

bool ModuloComposto::FaltaAlmocoProfessoresCom(int dia, int hora) const {
    return std::any_of(m_Membros.begin(), m_Membros.end(),
                       [=](const Modulo* m) { return m->FaltaAlmocoProfessoresCom(dia, hora); });
}

bool ModuloComposto::SemViolacaoEspacoDias(int dia, int hora) const {
    return std::all_of(m_Membros.begin(), m_Membros.end(),
                       [=](const Modulo* m) { return m->SemViolacaoEspacoDias(dia, hora); });
}

// ---- Cost measures -----------------------------------------------------------------------

int ModuloComposto::GetTemposSemSala() const {
    // The shared room is counted through the first member, so its absence weighs once and not once
    // per member.
    if (m_bSalaUnica)
        return m_Membros.empty() ? 0 : m_Membros.front()->GetTemposSemSala();
    int total = 0;
    for (const Modulo* membro : m_Membros)
        total += membro->GetTemposSemSala();
    return total;
}

int ModuloComposto::GetTemposForaDia() const {
    int total = 0;
    for (const Modulo* membro : m_Membros)
        total += membro->GetTemposForaDia();
    return total;
}

int ModuloComposto::CountProibidasDisc() const {
    if (!IsColocado())
        return 0;
    int total = 0;
    for (const Modulo* membro : m_Membros)
        total += membro->CountProibidasDisc();
    return total;
}

// Only the first member of each class is measured, so that members of one class do not count the
// same excess again. A day below 1 has no lessons to measure.
int ModuloComposto::GetExcessoHorasDiaTurmaEm(int dia, int hora, double limite) const {
    if (dia < 1)
        return 0;
    int total = 0;
    Vistos<TurmaHorario> vistas;
    for (const Modulo* membro : m_Membros) {
        if (vistas.Insere(membro->GetTurmaHorario()))
            total += membro->GetExcessoHorasDiaTurmaEm(dia, hora, limite);
    }
    return total;
}

// Members of class X with 2 and 3 and one of class Y with 1 give 3 + 1 = 4. The outer loop visits
// each class once and the inner one finds its largest value.
int ModuloComposto::GetExcessoSeguidasTurmaEm(int dia, int hora, double limite) const {
    // Per class the largest member value.
    int total = 0;
    Vistos<TurmaHorario> vistas;
    for (const Modulo* membro : m_Membros) {
        const TurmaHorario* turma = membro->GetTurmaHorario();
        if (!vistas.Insere(turma))
            continue;
        int maior = 0;
        for (const Modulo* outro : m_Membros) {
            if (outro->GetTurmaHorario() == turma)
                maior = std::max(maior, outro->GetExcessoSeguidasTurmaEm(dia, hora, limite));
        }
        total += maior;
    }
    return total;
}

// This changes the grids: an unplaced composite is first put back at its previous position, so
// GuardaAnterior must have run before. Whatever the state on entry, the composite is out of the
// grids on return, and a caller that wants it placed must put it back.
int ModuloComposto::GetDefeitoSeguidasTurmaEm(int dia, int hora, double limite) {
    if (!IsColocado())
        RepoeAnterior();
    // Each member is measured with its own lessons out; per class the largest value.
    std::vector<std::pair<const TurmaHorario*, int>> porTurma;
    for (Modulo* membro : m_Membros) {
        // The member is saved, taken out, measured and restored before the next one starts, so the
        // other members' lessons are in place for every measurement.
        membro->GuardaPosicao();
        membro->DesColoca();
        const int valor = membro->GetDefeitoSeguidasTurmaEm(dia, hora, limite);
        membro->RepoePosicao();
        const TurmaHorario* turma = membro->GetTurmaHorario();
        auto it = std::find_if(porTurma.begin(), porTurma.end(),
                               [turma](const auto& p) { return p.first == turma; });
        if (it == porTurma.end())
            porTurma.emplace_back(turma, valor);
        else
            it->second = std::max(it->second, valor);
    }
    int total = 0;
    for (const auto& p : porTurma)
        total += p.second;
    DesColoca();
    return total;
}

// Members that are not options add nothing, so a group without options gives 0.
int ModuloComposto::GetOpcaoMalColocada(int dia, int hora) const {
    int total = 0;
    for (const Modulo* membro : m_Membros) {
        if (membro->IsOpcao())
            total += membro->GetOpcaoMalColocada(dia, hora);
    }
    return total;
}

// Only option members have to lie at the edge of the half day; a group without options answers
// true.
bool ModuloComposto::IsNaBordaMeioDia(int dia, int hora) const {
    for (const Modulo* membro : m_Membros) {
        if (membro->IsOpcao() && !membro->IsNaBordaMeioDia(dia, hora))
            return false;
    }
    return true;
}

// Adds the spacing violations of the composite's own partners to the proximity distances of the
// members' assignments, so the two parts come from different levels.
int ModuloComposto::GetViolacoesEspacamentoTotal(int dia, int hora, bool flag) const {
    int total = GetViolacoesEspacamento(dia, hora, flag);
    for (const Modulo* membro : m_Membros)
        total += membro->GetDistanciaAproximacao(dia, hora, flag);
    return total;
}
