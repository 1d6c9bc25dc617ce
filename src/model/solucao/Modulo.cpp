/*
 * Keeps one block of consecutive lessons of a subject in step with the timetables that show it: a
 * day, a start hour, a length and perhaps a room, with day or hour 0 meaning not placed. Coloca
 * and DesColoca write and erase the block's lessons in the class and the subject, while SetSala
 * and RemoveSala do the same for the room. Because Coloca passes on the room held in m_pSala, the
 * restore methods set the room first and place afterwards. Three separate sets of fields remember
 * a position and room to return to. The per-position tables score and rank the cells of the days
 * by hours grid, and the choice costs add up what the class, the teachers and the subject report.
 */
#include "model/solucao/Modulo.h"

#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "model/Sala.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/ModuloComposto.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

Modulo::Modulo() = default;

// Records the position and room as given without inserting lessons anywhere; Coloca and SetSala do
// that. Without a subject the grid keeps its default size.
Modulo::Modulo(DiscAtrib* disc, int dia, int hora, int duracao, SalaHorario* sala)
    : m_Dia(dia), m_Hora(hora), m_Duracao(duracao), m_pDisc(disc), m_pSala(sala) {
    if (disc) {
        m_NumDias = disc->GetNumDias();
        m_NumHoras = disc->GetNumHoras();
    }
    // Must follow the reading of the grid size, since the tables get one cell for each day and
    // hour.
    InitTabelas();
    if (disc)
        disc->AddModulo(this);
}

// The copy registers with the same subject as a module of its own, so the destructor's
// RemoveModulo has something to match. It takes over the position and the remembered positions,
// but inserts no lessons. Its list of possible points starts empty.
Modulo::Modulo(const Modulo& other)
    : m_Dia(other.m_Dia), m_Hora(other.m_Hora), m_Duracao(other.m_Duracao), m_pDisc(other.m_pDisc),
      m_pSala(other.m_pSala), m_Tipo(other.m_Tipo), m_pComposto(other.m_pComposto),
      m_NumDias(other.m_NumDias), m_NumHoras(other.m_NumHoras), m_Id(other.m_Id),
      m_DiaAnterior(other.m_DiaAnterior), m_HoraAnterior(other.m_HoraAnterior),
      m_pSalaAnterior(other.m_pSalaAnterior), m_DiaMelhor(other.m_DiaMelhor),
      m_HoraMelhor(other.m_HoraMelhor), m_pSalaMelhor(other.m_pSalaMelhor),
      m_DiaGuardado(other.m_DiaGuardado), m_HoraGuardada(other.m_HoraGuardada),
      m_pSalaGuardada(other.m_pSalaGuardada), m_bFixo(other.m_bFixo), m_MarcasFixas(other.m_MarcasFixas),
      m_Pontuacao(other.m_Pontuacao), m_Contador1(other.m_Contador1), m_Contador2(other.m_Contador2),
      m_PontuacaoBase(other.m_PontuacaoBase), m_Ordem1(other.m_Ordem1), m_Ordem2(other.m_Ordem2),
      m_Contador3(other.m_Contador3), m_Relacoes(other.m_Relacoes) {
    m_Pontos.reserve(150);
    if (m_pDisc)
        m_pDisc->AddModulo(this);
}

Modulo::~Modulo() {
    if (m_pDisc)
        m_pDisc->RemoveModulo(this);
}

// Gives each table one cell per position and lists the cells in plain index order, as all counters
// are equal at 0. A negative product counts as an empty grid.
void Modulo::InitTabelas() {
    const size_t n = static_cast<size_t>(std::max(0, m_NumDias * m_NumHoras));
    m_Pontuacao.assign(n, 0);
    m_PontuacaoBase.assign(n, 0);
    m_Contador1.assign(n, 0);
    m_Contador2.assign(n, 0);
    m_Contador3.assign(n, 0);
    m_Ordem1.resize(n);
    std::iota(m_Ordem1.begin(), m_Ordem1.end(), 0u);
    m_Ordem2 = m_Ordem1;
}

// Non-virtual operations.

bool Modulo::IsEquivalente(const Modulo* other) const {
    if (!other)
        return false;
    // Two simple blocks match by subject and length, whatever their positions or rooms. A simple
    // block and a composite are never equivalent.
    if (!IsComposto() && !other->IsComposto())
        return m_pDisc && m_pDisc->IsMesmaDisc(other->m_pDisc) && m_Duracao == other->m_Duracao;
    if (IsComposto() && other->IsComposto())
        return static_cast<const ModuloComposto*>(this)->IsEquivalenteComposto(
            static_cast<const ModuloComposto*>(other));
    return false;
}

// Needs a non-null other. Two unplaced blocks at 0, 0 count as being in the same position.
bool Modulo::IsMesmaPosicao(const Modulo* other) const {
    return m_Dia == other->m_Dia && m_Hora == other->m_Hora;
}

// Both ends are inclusive: hours 3 to 4 overlap 4 to 5, but not 5 to 6. Placement is not tested
// here, while GetSobreposicao does test it.
bool Modulo::Sobrepoe(const Modulo* other) const {
    return other && other != this && other->m_Dia == m_Dia && m_Hora <= other->GetFim() &&
           other->m_Hora <= GetFim();
}

bool Modulo::AddRelacao(Modulo* parceiro, int dias, int horas) {
    if (std::find(m_Relacoes.begin(), m_Relacoes.end(), parceiro) != m_Relacoes.end())
        return false;
    // A block may be related to itself only as its first relation.
    if (!m_Relacoes.empty() && parceiro == this)
        return false;
    // The partner and its offsets are pushed together, so that index i means the same relation in
    // GetRelacionado and GetRelacao.
    m_Relacoes.push_back(parceiro);
    m_ValoresRelacoes.emplace_back(dias, horas);
    return true;
}

// The offsets are stored as a point, days in x and hours in y. An index out of range sets both to
// 0 and returns false, which tells it apart from a stored pair of zeros.
bool Modulo::GetRelacao(int i, int& dias, int& horas) const {
    if (i < 0 || i >= static_cast<int>(m_ValoresRelacoes.size())) {
        dias = 0;
        horas = 0;
        return false;
    }
    dias = m_ValoresRelacoes[static_cast<size_t>(i)].x();
    horas = m_ValoresRelacoes[static_cast<size_t>(i)].y();
    return true;
}

Modulo* Modulo::GetRelacionado(int i) const {
    return (i >= 0 && i < static_cast<int>(m_Relacoes.size())) ? m_Relacoes[static_cast<size_t>(i)] : nullptr;
}

void Modulo::AddId(int indiceTurma) {
    if (std::find(m_IdsTurma.begin(), m_IdsTurma.end(), indiceTurma) == m_IdsTurma.end())
        m_IdsTurma.push_back(indiceTurma);
}

// Returns the place of the index in the list, whether it was there already or has just been added,
// so repeated calls give the same answer.
int Modulo::AddIndice(int indiceProfessor) {
    auto it = std::find(m_IndicesProfessor.begin(), m_IndicesProfessor.end(), indiceProfessor);
    if (it != m_IndicesProfessor.end())
        return static_cast<int>(it - m_IndicesProfessor.begin());
    m_IndicesProfessor.push_back(indiceProfessor);
    return static_cast<int>(m_IndicesProfessor.size()) - 1;
}

// Takes a place in the list of possible days, not a day. Days count from 1, so 0 means there is no
// such entry.
int Modulo::GetDia(int i) const {
    return (i >= 0 && i < static_cast<int>(m_DiasPossiveis.size())) ? m_DiasPossiveis[static_cast<size_t>(i)]
                                                                    : 0;
}

int Modulo::FindDia(int dia) const {
    auto it = std::find(m_DiasPossiveis.begin(), m_DiasPossiveis.end(), dia);
    return it == m_DiasPossiveis.end() ? -1 : static_cast<int>(it - m_DiasPossiveis.begin());
}

// Virtual operations of a simple module.

bool Modulo::IsHoraLectiva(int hora) const {
    // The range test comes first, so the subject is not asked about hour 0 or an hour past the end
    // of the grid.
    return m_pDisc && hora >= 1 && hora <= m_NumHoras && m_pDisc->IsHoraLectiva(hora);
}

double Modulo::GetTemposHora() const {
    return m_pDisc ? m_pDisc->GetTemposHora() : 0.0;
}

void Modulo::AddIndiceProfessor(int indice, ProfessorHorario* professor) {
    if (m_pDisc && m_pDisc->HasProfessor(professor))
        AddIndice(indice);
}

// The days stay sorted and without repeats thanks to the binary search, which relies on that
// order. The points keep the order in which they were added.
void Modulo::AddPosicaoPossivel(int dia, int hora) {
    auto it = std::lower_bound(m_DiasPossiveis.begin(), m_DiasPossiveis.end(), dia);
    if (it == m_DiasPossiveis.end() || *it != dia)
        m_DiasPossiveis.insert(it, dia);
    const QPoint ponto(dia, hora);
    if (std::find(m_Pontos.begin(), m_Pontos.end(), ponto) == m_Pontos.end())
        m_Pontos.push_back(ponto);
}

// Takes out the point alone; the day stays in m_DiasPossiveis.
void Modulo::RemovePosicaoPossivel(int dia, int hora) {
    auto it = std::find(m_Pontos.begin(), m_Pontos.end(), QPoint(dia, hora));
    if (it != m_Pontos.end())
        m_Pontos.erase(it);
}

// A block is placed whole or not at all, so the answer is either its full length or 0.
int Modulo::GetTemposPorColocar() const {
    return (m_Dia == 0 || m_Hora == 0) ? m_Duracao : 0;
}

int Modulo::GetNumAlunos() const {
    return m_pDisc ? m_pDisc->GetAlunos() : 0;
}

// True when other is the composite this block belongs to, or another part of it. A composite asked
// about its own part may answer differently, which is why callers here ask in both directions.
bool Modulo::IsMesmoComposto(const Modulo* other) const {
    return m_pComposto && other && (other == m_pComposto || other->GetComposto() == m_pComposto);
}

Modulo* Modulo::FindModuloNaSala(const SalaHorario* sala) {
    return (m_pSala && sala && m_pSala->IsMesmaSala(sala)) ? this : nullptr;
}

TurmaHorario* Modulo::GetTurmaHorario() const {
    return m_pDisc ? m_pDisc->GetTurma() : nullptr;
}

QString Modulo::GetNomeTurma() const {
    const TurmaHorario* turma = GetTurmaHorario();
    return turma ? turma->GetNome() : QString();
}

void Modulo::GetProfessores(QList<ProfessorHorario*>& lista) const {
    if (!m_pDisc)
        return;
    for (ProfessorHorario* professor : m_pDisc->GetProfessores())
        lista.append(professor);
}

QString Modulo::GetDescricao() const {
    if (!m_pDisc)
        return QString();
    return m_pDisc->GetDescricao() + QStringLiteral(" / ") + GetNomeTurma();
}

bool Modulo::HasAulaFixa() const {
    const TurmaHorario* turma = GetTurmaHorario();
    return IsColocado() && turma && turma->HasAulaFixa(m_Dia, m_Hora, m_Duracao);
}

bool Modulo::IsOpcao() const {
    return m_pDisc && m_pDisc->IsOpcao();
}

bool Modulo::HasAulasDiscDia(int dia) const {
    return m_pDisc && dia >= 1 && dia <= m_pDisc->GetNumDias() && m_pDisc->HasAulasDia(dia);
}

void Modulo::SetPosicao(int dia, int hora) {
    m_Dia = dia;
    m_Hora = hora;
}

void Modulo::SetFixo(bool fixo) {
    m_bFixo = fixo;
}

void Modulo::FixaAulas() {
    TurmaHorario* turma = GetTurmaHorario();
    if (!turma || !IsColocado())
        return;
    for (int h = m_Hora; h <= GetFim(); ++h)
        turma->IsOcupadaDisc(m_pDisc, m_Dia, h);
}

// Gives the block a room at the stated position, which may differ from the current one: the
// restore methods call this while the block is still unplaced. A null room just releases the old
// one.
void Modulo::SetSala(SalaHorario* sala, int dia, int hora) {
    // The old room has to go before m_pSala changes, because RemoveSala finds the lessons to erase
    // through that pointer.
    if (m_pSala)
        RemoveSala();
    m_pSala = sala;
    if (sala) {
        sala->InsertAulas(GetTurmaHorario(), m_pDisc, dia, hora, m_Duracao);
        // A placed block's class lessons must name the room too, or saving
        // would lose it.
        if (dia == m_Dia && hora == m_Hora)
            MarcaSalaAulas(sala);
    }
}

// Inserts the lessons with the room already in m_pSala, so a room has to be set beforehand. It
// does not erase lessons at an earlier position; DesColoca does that.
void Modulo::Coloca(int dia, int hora) {
    TurmaHorario* turma = GetTurmaHorario();
    // When the class refuses the lessons, nothing has been written to the subject and the block
    // keeps its old position.
    if (turma && !turma->InsertAulaDebug(m_pDisc, dia, hora, m_Duracao, m_pSala, false))
        return;
    m_pDisc->InsertAulas(turma, dia, hora, m_Duracao, m_pSala);
    SetPosicao(dia, hora);
}

// Undoes a placement in the room, the subject and the class, and forgets the room as well. Calling
// it on an unplaced block changes nothing, not even the room.
void Modulo::DesColoca() {
    if (!IsColocado())
        return;
    // The room goes first, while the position is still known; RemoveSala skips the lessons of a
    // block that is not placed.
    RemoveSala();
    m_pDisc->RemoveAulas(m_Dia, m_Hora, m_Duracao);
    TurmaHorario* turma = GetTurmaHorario();
    for (int h = m_Hora; h <= GetFim(); ++h) {
        if (turma)
            turma->RemoveAulasDisc(m_Dia, h, m_pDisc);
        m_pDisc->AddColocadas(-1);
    }
    // Cleared last, because the steps above and GetFim still need the old day and hour.
    m_Dia = 0;
    m_Hora = 0;
}

// For a placed block the room is wiped from three places: its own timetable, the class lessons and
// the subject lessons. An unplaced block has no lessons to clean and just loses the pointer.
void Modulo::RemoveSala() {
    if (m_pSala && IsColocado() && m_pDisc) {
        m_pSala->RemoveAulasDisc(m_Dia, m_Hora, m_Duracao, m_pDisc);
        TurmaHorario* turma = GetTurmaHorario();
        for (int h = m_Hora; h <= GetFim(); ++h) {
            if (turma)
                turma->ClearSala(m_pDisc, m_Dia, h, m_pSala);
            m_pDisc->ClearSala(m_Dia, h, m_pSala);
        }
    }
    m_pSala = nullptr;
}

// Swaps the pointer and nothing else; no lessons move between the two rooms here. A block in some
// other room is left alone.
void Modulo::TrocaSala(SalaHorario* nova, SalaHorario* antiga) {
    if (m_pSala == antiga)
        m_pSala = nova;
}

void Modulo::RegistaProfessores() {
    if (!m_pDisc)
        return;
    for (ProfessorHorario* professor : m_pDisc->GetProfessores())
        professor->AddModuloUnico(this, m_bFixo);
}

// Fixed blocks and free ones go to separate key lists of each teacher, so m_bFixo must have its
// final value before this call. AddChaveTurma splits them in the same way.
void Modulo::AddChaveProfessores(int indice) {
    if (!m_pDisc)
        return;
    for (ProfessorHorario* professor : m_pDisc->GetProfessores()) {
        if (m_bFixo)
            professor->AddChaveA(indice);
        else
            professor->AddChaveB(indice);
    }
}

void Modulo::AddChaveTurma(int indice) {
    TurmaHorario* turma = GetTurmaHorario();
    if (!turma)
        return;
    if (m_bFixo)
        turma->AddChaveA(indice);
    else
        turma->AddChaveB(indice);
}

// Stores one flag per hour of the block, 1 where the class lesson is fixed. An hour with no class
// lesson gives 0, as the cast of a null pointer is null. An unplaced block ends with an empty
// list.
void Modulo::GuardaMarcas() {
    m_MarcasFixas.clear();
    const TurmaHorario* turma = GetTurmaHorario();
    if (!turma || !IsColocado())
        return;
    const Dia& dia = turma->GetGrelha()->GetDia(m_Dia);
    for (int h = m_Hora; h <= GetFim(); ++h) {
        const auto* aula = dynamic_cast<const AulaTurma*>(dia.GetAulaDisc(m_pDisc, h));
        m_MarcasFixas.push_back(aula && aula->IsFixa() ? 1u : 0u);
    }
}

// An unplaced block is remembered as day 0 and hour 0, which RepoeMelhor then takes as an order to
// leave it unplaced.
void Modulo::GuardaMelhor() {
    m_DiaMelhor = m_Dia;
    m_HoraMelhor = m_Hora;
    m_pSalaMelhor = m_pSala;
    if (m_bFixo)
        GuardaMarcas();
}

void Modulo::RepoeMelhor() {
    // DesColoca also clears the room, so it has to run before SetSala. SetSala in turn comes
    // before Coloca, which writes the lessons with the room it finds in m_pSala.
    DesColoca();
    if (m_DiaMelhor >= 1 && m_HoraMelhor >= 1) {
        SetSala(m_pSalaMelhor, m_DiaMelhor, m_HoraMelhor);
        Coloca(m_DiaMelhor, m_HoraMelhor);
        // Has to wait for Coloca, since FixaAulas returns at once for an unplaced block.
        if (m_bFixo)
            FixaAulas();
    }
}

void Modulo::GuardaAnterior() {
    m_DiaAnterior = m_Dia;
    m_HoraAnterior = m_Hora;
    m_pSalaAnterior = m_pSala;
    if (m_bFixo)
        GuardaMarcas();
}

// Works like RepoeMelhor on its own set of fields, so going back one step does not disturb the
// best position.
void Modulo::RepoeAnterior() {
    DesColoca();
    if (m_DiaAnterior >= 1 && m_HoraAnterior >= 1) {
        SetSala(m_pSalaAnterior, m_DiaAnterior, m_HoraAnterior);
        Coloca(m_DiaAnterior, m_HoraAnterior);
        if (m_bFixo)
            FixaAulas();
    }
}

// A third memory, independent of the other two. It does not renew the fixed marks.
void Modulo::GuardaPosicao() {
    m_DiaGuardado = m_Dia;
    m_HoraGuardada = m_Hora;
    m_pSalaGuardada = m_pSala;
}

// Unlike the other two restores, this does not call DesColoca, so the block should be unplaced
// beforehand. With no stored position it returns without touching the current one.
void Modulo::RepoePosicao() {
    if (m_DiaGuardado < 1 || m_HoraGuardada < 1)
        return;
    SetSala(m_pSalaGuardada, m_DiaGuardado, m_HoraGuardada);
    Coloca(m_DiaGuardado, m_HoraGuardada);
    if (m_bFixo)
        FixaAulas();
}

bool Modulo::IsDaDisciplina(const DiscAtrib* disc) const {
    return m_pDisc && m_pDisc->IsMesmaDisc(disc);
}

bool Modulo::IsDaTurma(const TurmaHorario* turma) const {
    const TurmaHorario* propria = GetTurmaHorario();
    return propria && propria->IsMesmaTurma(turma);
}

bool Modulo::TemProfessor(const ProfessorHorario* professor) const {
    return m_pDisc && m_pDisc->HasProfessor(professor);
}

// Against a simple block the subjects are compared directly and exacto plays no part. A composite
// matches only when exacto is false, and then it is enough that it contains this subject.
bool Modulo::IsMesmaDisciplina(const Modulo* other, bool exacto) const {
    if (!other)
        return false;
    if (!other->IsComposto())
        return m_pDisc && m_pDisc->IsMesmaDisc(other->GetDiscAtrib());
    return !exacto && other->IsDaDisciplina(m_pDisc);
}

bool Modulo::TemMesmasDisciplinas(const Modulo* other, bool exacto) const {
    return !exacto && other && other->IsDaDisciplina(m_pDisc);
}

void Modulo::GetSalas(QList<SalaHorario*>& lista) const {
    if (m_pSala)
        lista.append(m_pSala);
}

// Appends the class even when it is null, unlike GetSalas, so a reader of the list must allow for
// null entries.
void Modulo::GetTurmas(QList<TurmaHorario*>& lista) const {
    lista.append(GetTurmaHorario());
}

void Modulo::GetDisciplinas(QList<DiscAtrib*>& lista) const {
    lista.append(m_pDisc);
}

// Counts over the block's length as if it began at hora. Hours beyond the grid count as
// non-teaching: a block of 2 starting at the last hour, itself a teaching hour, gives 1.
int Modulo::NumHorasNaoLectivas(int hora) const {
    int total = 0;
    for (int h = hora; h < hora + m_Duracao; ++h) {
        if (!IsHoraLectiva(h))
            ++total;
    }
    return total;
}

int Modulo::GetSobreposicao(const Modulo* other) const {
    if (!IsColocado() || !other || other == this || other->GetDia() != m_Dia || other->GetHora() < 1)
        return 0;
    // Parts of one composite are not counted as clashing with each other. The second test covers
    // the case where this module is the composite.
    if (IsMesmoComposto(other) || other->IsMesmoComposto(this))
        return 0;
    const int inicio = std::max(m_Hora, other->GetHora());
    const int fim = std::min(GetFim(), other->GetFim());
    // Hours 2 to 4 against 4 to 5 give a start of 4 and an end of 4, so 1 hour. Hours 2 to 3
    // against 5 to 6 give 3 - 5 + 1 = -1, raised to 0.
    return std::max(0, fim - inicio + 1);
}

int Modulo::GetSobreposicaoLista(const std::vector<Modulo*>& lista) const {
    int total = 0;
    for (const Modulo* modulo : lista) {
        if (modulo)
            total += modulo->GetSobreposicao(this);
    }
    return total;
}

double Modulo::GetCustoTurma() {
    const TurmaHorario* turma = GetTurmaHorario();
    return turma ? turma->GetCustoModulos(this) : 0.0;
}

double Modulo::GetCustoProfessores() {
    double total = 0.0;
    if (m_pDisc) {
        for (const ProfessorHorario* professor : m_pDisc->GetProfessores())
            total += professor->GetCustoModulos(this);
    }
    return total;
}

// Returns a code rather than a count. With flag it is 1 when the class has another block of the
// subject that day, else 0. An unplaced block or one without a class gives 0.
int Modulo::CountMesmaDiscDia(bool flag) const {
    if (!IsColocado())
        return 0;
    const TurmaHorario* turma = GetTurmaHorario();
    if (!turma)
        return 0;
    // The class's other modules that day, its own composite left out.
    int n = 0;
    // Free and fixed blocks are held in separate lists of the class, and both can share the day.
    for (const auto* lista : {&turma->GetModulos(), &turma->GetModulosFixos()}) {
        for (const Modulo* outro : *lista) {
            if (!outro || outro == this || outro->GetDia() != m_Dia)
                continue;
            if (outro->IsMesmoComposto(this) || IsMesmoComposto(outro))
                continue;
            if (outro->IsMesmaDisciplina(this, false))
                ++n;
        }
    }
    if (flag)
        return n >= 1 ? 1 : 0;
    // No other block gives 0, exactly one gives 2, and two or more give 1.
    return n == 0 ? 0 : (n == 1 ? 2 : 1);
}

// Gives this position minus the other's, with hours measured in teaching hours. From hour 5 to the
// other's hour 2, with hour 4 not a teaching hour, hours 3 and 2 count and the result is 2; the
// other way round it is -2. Hour 0 always counts as a step. At most one of the two loops runs, and
// other must not be null.
int Modulo::GetDiferencaPosicao(const Modulo* other, int& difDias, int& difHoras) const {
    difDias = m_Dia - other->m_Dia;
    difHoras = 0;
    for (int h = m_Hora - 1; h >= other->m_Hora; --h) {
        if (h == 0 || IsHoraLectiva(h))
            ++difHoras;
    }
    for (int h = m_Hora + 1; h <= other->m_Hora; ++h) {
        if (h == 0 || IsHoraLectiva(h))
            --difHoras;
    }
    return difDias;
}

// ---- Per-position tables -----------------------------------------------------------------

void Modulo::AddPontuacao(int dia, int hora, int valor) {
    const size_t i = Indice(dia, hora);
    m_Pontuacao[i] += static_cast<unsigned>(valor) - m_PontuacaoBase[i];
}

// Raises one cell's counter and moves its index within m_Ordem1, least used first. With three
// cells at 0 in order 0, 1, 2, raising cell 0 gives 1, 2, 0. Raising cell 1 next gives 2, 1, 0:
// among equals the latest goes in front.
void Modulo::IncContador1(int dia, int hora) {
    const unsigned i = static_cast<unsigned>(Indice(dia, hora));
    const unsigned valor = ++m_Contador1[i];
    auto it = std::find(m_Ordem1.begin(), m_Ordem1.end(), i);
    // Taken out before the search, so the cell is not compared with itself and does not appear
    // twice.
    if (it != m_Ordem1.end())
        m_Ordem1.erase(it);
    // Ascending order: after the last entry whose counter is smaller.
    for (size_t j = m_Ordem1.size(); j-- > 0;) {
        if (m_Contador1[m_Ordem1[j]] < valor) {
            m_Ordem1.insert(m_Ordem1.begin() + static_cast<std::ptrdiff_t>(j) + 1, i);
            return;
        }
    }
}

// The mirror of IncContador1, most used first. From 0, 1, 2 with all counters at 0, raising cell 2
// gives 2, 0, 1. Among equals the latest goes behind the earlier ones.
void Modulo::IncContador2(int dia, int hora) {
    const unsigned i = static_cast<unsigned>(Indice(dia, hora));
    const unsigned valor = ++m_Contador2[i];
    auto it = std::find(m_Ordem2.begin(), m_Ordem2.end(), i);
    if (it != m_Ordem2.end())
        m_Ordem2.erase(it);
    // Descending order: before the first entry whose counter is smaller.
    for (size_t j = 0; j < m_Ordem2.size(); ++j) {
        if (m_Contador2[m_Ordem2[j]] < valor) {
            m_Ordem2.insert(m_Ordem2.begin() + static_cast<std::ptrdiff_t>(j), i);
            return;
        }
    }
}

void Modulo::ClearPontuacao() {
    m_Pontuacao.clear();
    m_PontuacaoBase.clear();
}

// Leaves the counters and orders empty, not zeroed; InitContadores must run before they are used
// again. m_Contador3 is not touched by either.
void Modulo::ClearContadores() {
    m_Contador1.clear();
    m_Contador2.clear();
    m_Ordem1.clear();
    m_Ordem2.clear();
}

void Modulo::InitPontuacao() {
    ClearPontuacao();
    const size_t n = static_cast<size_t>(std::max(0, m_NumDias * m_NumHoras));
    m_Pontuacao.assign(n, 0);
    m_PontuacaoBase.assign(n, 0);
}

void Modulo::InitContadores() {
    ClearContadores();
    const size_t n = static_cast<size_t>(std::max(0, m_NumDias * m_NumHoras));
    m_Contador1.assign(n, 0);
    m_Contador2.assign(n, 0);
    m_Ordem1.resize(n);
    std::iota(m_Ordem1.begin(), m_Ordem1.end(), 0u);
    m_Ordem2 = m_Ordem1;
}

// Takes a rank in the order, not a cell. Cells run hour by hour within each day, so with 10 hours
// a day cell 23 is day 23 / 10 + 1 = 3 and hour 23 % 10 + 1 = 4. A rank out of range throws
// through at().
int Modulo::HoraContador1(int i) const {
    return static_cast<int>(m_Ordem1.at(static_cast<size_t>(i)) % static_cast<unsigned>(m_NumHoras)) + 1;
}

int Modulo::DiaContador1(int i) const {
    return static_cast<int>(m_Ordem1.at(static_cast<size_t>(i)) / static_cast<unsigned>(m_NumHoras)) + 1;
}

int Modulo::HoraContador2(int i) const {
    return static_cast<int>(m_Ordem2.at(static_cast<size_t>(i)) % static_cast<unsigned>(m_NumHoras)) + 1;
}

int Modulo::DiaContador2(int i) const {
    return static_cast<int>(m_Ordem2.at(static_cast<size_t>(i)) / static_cast<unsigned>(m_NumHoras)) + 1;
}

// Collects positions from the least used by the first counter, skipping those among the first n of
// the second order. The limit max applies to the whole list, including what it held on entry: with
// max 5 and 3 entries present, at most 2 are added.
void Modulo::GetPosicoesContador1(std::vector<PosicaoContador>& lista, int max, int n) const {
    const size_t primeiros = std::min(m_Ordem2.size(), static_cast<size_t>(std::max(0, n)));
    for (size_t i = 0; i < m_Ordem1.size(); ++i) {
        if (static_cast<int>(lista.size()) >= max)
            return;
        const unsigned indice = m_Ordem1[i];
        if (std::find(m_Ordem2.begin(), m_Ordem2.begin() + static_cast<std::ptrdiff_t>(primeiros), indice) !=
            m_Ordem2.begin() + static_cast<std::ptrdiff_t>(primeiros))
            continue;
        lista.push_back({DiaContador1(static_cast<int>(i)), HoraContador1(static_cast<int>(i)), 0});
    }
}

// ---- Remembered positions and rooms ------------------------------------------------------

void Modulo::CopyPosicaoAnterior(const Modulo* other) {
    m_DiaAnterior = other->m_DiaAnterior;
    m_HoraAnterior = other->m_HoraAnterior;
}

void Modulo::CopySalaAnterior(const Modulo* other) {
    m_pSalaAnterior = other->m_pSalaAnterior;
}

bool Modulo::IsSalaPreferencial(const SalaHorario* sala) const {
    const SalaHorario* pref = m_pDisc ? m_pDisc->GetSalaPreferencial() : nullptr;
    return pref && sala && pref->IsMesmaSala(sala);
}

TSala* Modulo::GetTipoSala() const {
    return (m_pSala && m_pSala->GetSala()) ? m_pSala->GetSala()->GetTipo() : nullptr;
}

SalaHorario* Modulo::GetSalaPreferencial() const {
    return m_pDisc ? m_pDisc->GetSalaPreferencial() : nullptr;
}

// Compares pointers, not rooms by IsMesmaSala, so null matches when no room was stored.
bool Modulo::IsSalaGuardada(const SalaHorario* sala) const {
    return sala == m_pSalaGuardada;
}

// ---- Choice costs ------------------------------------------------------------------------

double Modulo::GetRacioHorasLivres() const {
    const TurmaHorario* turma = GetTurmaHorario();
    if (!m_pDisc || !turma)
        return -1.0;
    double total = turma->GetRacioHorasLivres();
    if (total == -1.0)
        return -1.0;
    for (const ProfessorHorario* professor : m_pDisc->GetProfessores()) {
        const double r = professor->GetRacioHorasLivres();
        if (r == -1.0)
            return -1.0;
        total += r;
    }
    const double r = m_pDisc->GetRacioHorasLivres();
    return r == -1.0 ? -1.0 : total + r;
}

int Modulo::GetCustoEscolhaDisc(int dia, int hora, int w1, int w2, int w3) const {
    return m_pDisc ? m_pDisc->GetCustoEscolha(dia, hora, m_Duracao, w1, w2, w3) : 0;
}

int Modulo::GetCustoEscolhaProfessores(int dia, int hora, int w1, int w2, int w3) const {
    if (!m_pDisc)
        return 0;
    int total = 0;
    for (const ProfessorHorario* professor : m_pDisc->GetProfessores()) {
        const int c = professor->GetCustoEscolha(dia, hora, m_Duracao, w1, w2, w3);
        // A zero from one teacher decides for all of them: costs of 5, 0 and 7 give 0, not 12.
        if (c == 0)
            return 0;
        total += c;
    }
    return total;
}

int Modulo::GetCustoEscolhaTurma(int dia, int hora, int w1, int w2, int w3) const {
    const TurmaHorario* turma = GetTurmaHorario();
    return turma ? turma->GetCustoEscolha(dia, hora, m_Duracao, w1, w2, w3) : 0;
}

// Adds what the position would cost the class's other unplaced blocks. Blocks equivalent to this
// one are skipped, and fixed blocks are not looked at. The nine weights go in threes: 0 to 2 for
// the class, 3 to 5 for the subject and 6 to 8 for the teachers.
int Modulo::GetCustoEscolhaPorColocar(int dia, int hora, const int pesos[9]) const {
    const TurmaHorario* turma = GetTurmaHorario();
    if (!turma)
        return 0;
    int total = 0;
    for (const Modulo* outro : turma->GetModulos()) {
        if (!outro || outro->IsColocado() || IsEquivalente(outro))
            continue;
        total += outro->GetCustoEscolhaTurma(dia, hora, pesos[0], pesos[1], pesos[2]) +
                 outro->GetCustoEscolhaDisc(dia, hora, pesos[3], pesos[4], pesos[5]) +
                 outro->GetCustoEscolhaProfessores(dia, hora, pesos[6], pesos[7], pesos[8]);
    }
    return total;
}

int Modulo::CountEscolhaLivreDisc(int nivel) const {
    return m_pDisc ? m_pDisc->CountEscolhaLivre(nivel) : 0;
}

bool Modulo::PartilhaTurma(const Modulo* other) const {
    const TurmaHorario* turma = GetTurmaHorario();
    return other && turma && other->IsDaTurma(turma);
}

bool Modulo::PartilhaProfessor(const Modulo* other) const {
    if (!other)
        return false;
    bool partilha = false;
    // Once a shared teacher is found, the || keeps later calls from asking other again.
    ForEachProfessor(
        [&](ProfessorHorario* professor) { partilha = partilha || other->TemProfessor(professor); });
    return partilha;
}
