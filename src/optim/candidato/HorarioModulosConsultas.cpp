// Read-only questions over a candidate: who has a lesson where, runs of
// lessons, lunch hours and related modules.
#include "optim/candidato/HorarioModulos.h"

#include "model/DiscAtrib.h"
#include "model/TemHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulosPop.h"

#include <algorithm>

namespace {

// Keeps the list in the order of first finding and free of repeats; the linear search runs over
// the whole list on each call.
void AddUnico(std::vector<int>& lista, int k) {
    if (std::find(lista.begin(), lista.end(), k) == lista.end())
        lista.push_back(k);
}

} // namespace

// Answers from the per-class cell counters when they cover the question, and otherwise asks the
// modules standing in the block's cells. A null class has no key, so it takes the second way. An
// invalid slot, or n of 0, gives false.
bool CHorarioModulos::HasTurmaNoBloco(int dia, int hora, int n, const TurmaHorario* turma) const {
    const int s = GetSlot(dia, hora);
    if (s < 0)
        return false;
    const int chave = turma ? turma->GetChaveIdentidade() : -1;
    // The block must end within the day for the counters to be read. With m_Horas at 6, hora 5 and
    // n 2 end at hour 6 and pass; n 3 would end at 7 and goes to the scan below.
    if (m_NumChavesTurma > 0 && chave >= 0 && chave < m_NumChavesTurma && dia >= 1 && hora >= 1 &&
        hora + n - 1 <= m_Horas) {
        // One row of m_NumCelulas counters per class key, so the slot number indexes the row
        // directly.
        const std::uint16_t* linha =
            m_ContTurmaCelula.data() + static_cast<size_t>(chave) * static_cast<size_t>(m_NumCelulas);
        for (int k = 0; k < n; ++k) {
            if (linha[s + k] > 0)
                return true;
        }
        return false;
    }
    // This path has not checked the block's end, so the bound on m_NumCelulas is what keeps the
    // index inside the grid.
    for (int k = 0; k < n && s + k < m_NumCelulas; ++k) {
        for (std::int16_t j : m_Celulas[static_cast<size_t>(s + k)].GetModulos()) {
            if (m_Posicoes[static_cast<size_t>(j)]->IsDaTurmaNaHora(turma, hora + k))
                return true;
        }
    }
    return false;
}

// Packs a class's day into one word, bit h standing for hour h and bit 0 unused: lessons at hours
// 1 and 3 give binary 1010. False means the counters cannot answer; horas is then left untouched
// and must not be read.
bool CHorarioModulos::HorasTurmaDia(const TurmaHorario* turma, int dia, std::uint64_t& horas) const {
    const int chave = turma ? turma->GetChaveIdentidade() : -1;
    const int s = GetSlot(dia, 1);
    // The limit of 62 hours keeps every shift below the 64 bits of the word.
    if (m_NumChavesTurma <= 0 || chave < 0 || chave >= m_NumChavesTurma || s < 0 || dia < 1 || m_Horas < 1 ||
        m_Horas > 62 || s + m_Horas > m_NumCelulas)
        return false;
    const std::uint16_t* linha =
        m_ContTurmaCelula.data() + static_cast<size_t>(chave) * static_cast<size_t>(m_NumCelulas) + s;
    horas = 0;
    for (int h = 1; h <= m_Horas; ++h)
        horas |= linha[h - 1] > 0 ? std::uint64_t{1} << h : 0;
    return true;
}

// Module i is not skipped here, unlike in GetModulosPartilhaTurma: if it stands in one of these
// cells it is compared with itself.
bool CHorarioModulos::PartilhaTurmaNoBloco(int dia, int hora, int n, int i) const {
    const int s = GetSlot(dia, hora);
    if (s < 0)
        return false;
    const CPosicaoModulo* p = GetPosicao(i);
    for (int k = 0; k < n && s + k < m_NumCelulas; ++k) {
        for (std::int16_t j : m_Celulas[static_cast<size_t>(s + k)].GetModulos()) {
            if (m_Posicoes[static_cast<size_t>(j)]->PartilhaTurmaNaHora(p, hora + k))
                return true;
        }
    }
    return false;
}

bool CHorarioModulos::TemAulaProfessor(int dia, int hora, const ProfessorHorario* professor) const {
    const int s = GetSlot(dia, hora);
    if (s < 0)
        return false;
    for (std::int16_t j : m_Celulas[static_cast<size_t>(s)].GetModulos()) {
        if (m_Posicoes[static_cast<size_t>(j)]->TemProfessorNaHora(professor, hora))
            return true;
    }
    return false;
}

// Counts modules, not hours, so a result above 1 means the teacher is held by several modules at
// once.
int CHorarioModulos::CountProfessorNaHora(int dia, int hora, const ProfessorHorario* professor) const {
    const int s = GetSlot(dia, hora);
    if (s < 0)
        return 0;
    int n = 0;
    for (std::int16_t j : m_Celulas[static_cast<size_t>(s)].GetModulos())
        n += m_Posicoes[static_cast<size_t>(j)]->TemProfessorNaHora(professor, hora) ? 1 : 0;
    return n;
}

int CHorarioModulos::CountTurmaNaHora(int dia, int hora, const TurmaHorario* turma) const {
    const int s = GetSlot(dia, hora);
    if (s < 0)
        return 0;
    int n = 0;
    for (std::int16_t j : m_Celulas[static_cast<size_t>(s)].GetModulos())
        n += m_Posicoes[static_cast<size_t>(j)]->IsDaTurmaNaHora(turma, hora) ? 1 : 0;
    return n;
}

// Same two ways as HasTurmaNoBloco, for a single hour: the counter of the subject's key, or the
// cell's modules when the key is missing or out of range.
bool CHorarioModulos::HasDisciplinaNaHora(int dia, int hora, const DiscAtrib* disc) const {
    const int s = GetSlot(dia, hora);
    if (s < 0)
        return false;
    const int chave = disc ? disc->GetChaveIdentidade() : -1;
    if (m_NumChavesDisc > 0 && chave >= 0 && chave < m_NumChavesDisc && dia >= 1 && hora >= 1 &&
        hora <= m_Horas)
        return m_ContDiscCelula[static_cast<size_t>(chave) * static_cast<size_t>(m_NumCelulas) +
                                static_cast<size_t>(s)] > 0;
    for (std::int16_t j : m_Celulas[static_cast<size_t>(s)].GetModulos()) {
        if (m_Posicoes[static_cast<size_t>(j)]->IsDaDisciplinaNaHora(disc, hora))
            return true;
    }
    return false;
}

bool CHorarioModulos::IsDiscProibida(int dia, int hora, int i) const {
    return GetPosicao(i)->IsDiscProibida(dia, hora);
}

// A null timetable forbids nothing, here and in IsProibida.
bool CHorarioModulos::IsProibidoBloco(const TemHorario* horario, int dia, int hora, int n) const {
    return horario && horario->IsProibidoBloco(dia, hora, n);
}

bool CHorarioModulos::IsProibida(int dia, int hora, const TemHorario* horario) const {
    return horario && horario->IsProibida(dia, hora);
}

// Finds the first run of lessons from hora on and returns its length in marked hours. Unmarked
// hours neither count nor break the run. With hour 3 unmarked and lessons at 2 and 4 only, a start
// at 1 returns 2 and sets hora to 4.
int CHorarioModulos::GetSequenciaTurma(int dia, int& hora, const TurmaHorario* turma) const {
    int h = std::max(hora, 1);
    const auto temAula = [&](int x) { return HasTurmaNoBloco(dia, x, 1, turma); };
    while (h <= m_Horas && (!IsHoraMarcada(h) || !temAula(h)))
        ++h;
    int n = 0;
    for (; h <= m_Horas; ++h) {
        if (!IsHoraMarcada(h))
            continue;
        if (!temAula(h))
            break;
        ++n;
    }
    // The hour before the one that stopped the walk, so a caller can look for the next run from
    // hora + 1. When no lesson is found from a start within the day, hora ends at m_Horas and the
    // result is 0.
    hora = h - 1;
    return n;
}

// The same walk and the same use of hora as in GetSequenciaTurma, with the lesson test made by
// TemAulaProfessor.
int CHorarioModulos::GetSequenciaProfessor(int dia, int& hora, const ProfessorHorario* professor) const {
    int h = std::max(hora, 1);
    const auto temAula = [&](int x) { return TemAulaProfessor(dia, x, professor); };
    while (h <= m_Horas && (!IsHoraMarcada(h) || !temAula(h)))
        ++h;
    int n = 0;
    for (; h <= m_Horas; ++h) {
        if (!IsHoraMarcada(h))
            continue;
        if (!temAula(h))
            break;
        ++n;
    }
    hora = h - 1;
    return n;
}

// Returns the first marked lunch hour without a lesson, or m_Horas + 1 when the search falls
// outside the day. If a lunch from 5 to 7 is all taken in a day of 10 hours, the result is 8, the
// hour after it.
int CHorarioModulos::PrimeiraHoraAlmocoLivre(const TurmaHorario* turma, int dia, const std::uint64_t* aulas) const {
    int h = m_InicioAlmoco;
    for (; h <= m_FimAlmoco; ++h) {
        if (h <= 0)
            return m_Horas + 1;
        // The day's last hour is returned as it is, without a look at its lessons.
        if (h >= m_Horas)
            return h == m_Horas ? h : m_Horas + 1;
        // A given mask uses the layout of HorasTurmaDia, bit h for hour h, and spares the cell
        // lookup.
        if (IsHoraMarcada(h) && !(aulas ? ((*aulas >> h) & 1) != 0 : HasTurmaNoBloco(dia, h, 1, turma)))
            return h;
    }
    return (h <= 0 || h > m_Horas) ? m_Horas + 1 : h;
}

// The latest of its classes' first free lunch hours: classes free at 5 and at 7 give 7. A bad
// index or an unplaced module gives 0.
int CHorarioModulos::HoraAlmocoModulo(int i) const {
    if (i < 0 || i >= GetNumPosicoes())
        return 0;
    const CPosicaoModulo* p = m_Posicoes[static_cast<size_t>(i)].get();
    if (!p->IsColocado())
        return 0;
    // The class indices of the module stand for its classes: no list is built.
    int maior = 0;
    const auto* turmas = GetTurmas();
    for (int j = 0; j < p->GetNumIdsTurma(); ++j) {
        const int t = p->GetIdTurma(j);
        if (turmas && t >= 0 && t < static_cast<int>(turmas->size()))
            maior = std::max(maior, PrimeiraHoraAlmocoLivre((*turmas)[static_cast<size_t>(t)], p->GetDia()));
    }
    return maior;
}

bool CHorarioModulos::IsOpcaoModulo(int i) const {
    if (i < 0 || i >= GetNumPosicoes())
        return false;
    return m_Posicoes[static_cast<size_t>(i)]->IsOpcao();
}

// Adds to the list without clearing it, so that GetModulosPartilhaTurmaDia can gather several
// hours in one list.
void CHorarioModulos::GetModulosPartilhaTurma(int dia, int hora, int i, std::vector<int>& lista) const {
    const int s = GetSlot(dia, hora);
    if (s < 0)
        return;
    const CPosicaoModulo* p = GetPosicao(i);
    for (std::int16_t k : m_Celulas[static_cast<size_t>(s)].GetModulos()) {
        if (k == i)
            continue;
        const CPosicaoModulo* q = m_Posicoes[static_cast<size_t>(k)].get();
        // Modules of the same subject as i are left out even when they share a class with it.
        if (q->PartilhaTurmaNaHora(p, hora) && !p->IsMesmaDisciplina(q))
            AddUnico(lista, k);
    }
}

// Covers every marked hour of the module's day, not just the hours it occupies. An unplaced module
// leaves the list as it was.
void CHorarioModulos::GetModulosPartilhaTurmaDia(int i, std::vector<int>& lista) const {
    const CPosicaoModulo* p = GetPosicao(i);
    if (!p->IsColocado())
        return;
    for (int h = 1; h <= m_Horas; ++h) {
        if (IsHoraMarcada(h))
            GetModulosPartilhaTurma(p->GetDia(), h, i, lista);
    }
}

// Starts from an empty list, also for an invalid day. The position p itself is not excluded, and
// the pointers remain owned by m_Posicoes.
void CHorarioModulos::GetPosicoesMesmaDisciplinaDia(std::vector<CPosicaoModulo*>& lista, int dia,
                                                    const CPosicaoModulo* p) const {
    lista.clear();
    const int s = GetSlot(dia, 1);
    if (s < 0)
        return;
    const Modulo* modulo = p->GetModulo();
    for (int k = 0; k < m_Horas && s + k < m_NumCelulas; ++k) {
        for (std::int16_t j : m_Celulas[static_cast<size_t>(s + k)].GetModulos()) {
            CPosicaoModulo* q = m_Posicoes[static_cast<size_t>(j)].get();
            // A module standing in several cells is met once per cell, hence the search before
            // adding.
            if (q->IsMesmaDisciplinaModulo(modulo) && std::find(lista.begin(), lista.end(), q) == lista.end())
                lista.push_back(q);
        }
    }
}
