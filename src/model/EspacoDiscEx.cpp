/*
 * Scores a block of n hours at a given day and hour against the lessons of the members that Conta
 * selects. The sign of m_Dias decides which score applies: GetViolacoesHoras counts occupied cells
 * in the window from JanelaHoras when it is 0 or more, GetViolacoesDias measures distances when it
 * is negative, and the other one returns 0. The constructor and Set both bring members in through
 * AddDiscAtrib, which keeps the list sorted and registers the rule with the assignment. The
 * destructor takes that registration back, so members must still exist then.
 */
#include "model/EspacoDiscEx.h"

#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/LessonType.h"
#include "model/TurmaHorario.h"

#include <algorithm>

EspacoDiscEx::EspacoDiscEx(const std::vector<DiscAtrib*>& membros, int dias, int horas, int numero,
                           bool almoco, bool soTurma, bool mesmaDisciplina)
    : m_Numero(numero), m_Dias(dias), m_Horas(horas), m_bAlmoco(almoco), m_bSoTurma(soTurma),
      m_bMesmaDisciplina(mesmaDisciplina) {
    // Members go in before the hours are worked out, because that step reads the first member in
    // sorted order, which need not be the first of membros.
    for (DiscAtrib* disc : membros)
        AddDiscAtrib(disc);
    // A day spacing alone keeps the whole teaching day clear around a block.
    if (!m_Membros.empty() && m_Dias > 0 && m_Horas == 0)
        m_Horas = m_Membros.front()->GetNumHorasLectivas() - 1;
}

EspacoDiscEx::~EspacoDiscEx() {
    for (DiscAtrib* disc : m_Membros)
        disc->RemoveEspacoDiscEx(this);
}

void EspacoDiscEx::Set(const std::vector<DiscAtrib*>& membros, int dias, int horas, bool soTurma, bool almoco,
                       bool mesmaDisciplina) {
    m_Dias = dias;
    m_Horas = horas;
    // The old members are told before the list is cleared, since afterwards nothing here knows
    // them. The argument must not be this rule's own GetMembros() list, which would be empty by
    // the time it is read.
    for (DiscAtrib* disc : m_Membros)
        disc->RemoveEspacoDiscEx(this);
    m_Membros.clear();
    for (DiscAtrib* disc : membros)
        AddDiscAtrib(disc);
    if (!m_Membros.empty() && m_Dias > 0 && m_Horas == 0)
        m_Horas = m_Membros.front()->GetNumHoras() - 1;
    m_bSoTurma = soTurma;
    m_bAlmoco = almoco;
    m_bMesmaDisciplina = mesmaDisciplina;
}

// An assignment without a class gets an empty name and so sorts ahead of the named classes.
static QString NomeTurma(const DiscAtrib* disc) {
    return disc->GetTurma() ? disc->GetTurma()->GetNome() : QString();
}

// Two assignments that both lack a class count as the same class; one with and one without never
// do.
static bool MesmaTurma(const DiscAtrib* a, const DiscAtrib* b) {
    if (!a->GetTurma() || !b->GetTurma())
        return a->GetTurma() == b->GetTurma();
    return a->GetTurma()->IsMesmaTurma(b->GetTurma());
}

void EspacoDiscEx::AddDiscAtrib(DiscAtrib* disc) {
    // Ordered by class name and, within a class, by subject sigla.
    const QString turma = NomeTurma(disc);
    const QString sigla = disc->GetSiglaDisciplina();
    // Stays -1 while no later member is found, which means append. A member of the same class with
    // a greater sigla fixes the place and ends the search; a greater class name only notes the
    // first such place, as a same-class member may still follow. Adding class B, FIS to A/MAT,
    // B/HIS, C/MAT stops at index 1, while B, MAT takes index 2. An equal sigla does not stop the
    // search, so the newcomer goes behind it.
    int posicao = -1;
    for (int i = 0; i < static_cast<int>(m_Membros.size()); ++i) {
        DiscAtrib* membro = m_Membros[i];
        if (MesmaTurma(membro, disc)) {
            if (membro->GetSiglaDisciplina() > sigla) {
                posicao = i;
                break;
            }
        } else if (posicao < 0 && NomeTurma(membro) > turma) {
            posicao = i;
        }
    }
    if (posicao < 0)
        m_Membros.push_back(disc);
    else
        m_Membros.insert(m_Membros.begin() + posicao, disc);
    disc->AddEspacoDiscEx(this);
}

void EspacoDiscEx::RemoveDiscAtrib(DiscAtrib* disc) {
    // Walks backwards so that an erase leaves the indexes still to be visited unchanged.
    for (int i = static_cast<int>(m_Membros.size()) - 1; i >= 0; --i) {
        if (m_Membros[i] == disc) {
            disc->RemoveEspacoDiscEx(this);
            m_Membros.erase(m_Membros.begin() + i);
        }
    }
}

// Walks outwards from the block on each side until h teaching hours are found or the day ends, and
// widens the window by the breaks met. With 8 hours, a break at 5 and a one-hour block at 6, h = 2
// passes 5, 4 and 3 on the way back, so inicio = 6 - 2 - 1 = 3; forwards it takes 7 and 8, so fim
// = 8.
void EspacoDiscEx::JanelaHoras(DiscAtrib* disc, int hora, int n, int h, int& inicio, int& fim) {
    const int horas = disc->GetNumHoras();
    int saltadas = 0;
    int lectivas = 0;
    for (int g = hora - 1; g > 0 && lectivas < h; --g) {
        if (disc->IsHoraLectiva(g))
            ++lectivas;
        else
            ++saltadas;
    }
    inicio = std::max(1, hora - h - saltadas);
    saltadas = 0;
    lectivas = 0;
    for (int g = hora + n; g <= horas && lectivas < h; ++g) {
        if (disc->IsHoraLectiva(g))
            ++lectivas;
        else
            ++saltadas;
    }
    fim = std::min(horas, hora + n - 1 + h + saltadas);
}

bool EspacoDiscEx::Conta(const DiscAtrib* membro, const DiscAtrib* disc, bool paraHoras) const {
    // With both flags set, only the assignment's own lessons count, and only for the hour score;
    // the distance score then finds no member. With m_bSoTurma alone, other assignments of the
    // same class count. Without it every other assignment counts, whatever m_bMesmaDisciplina
    // says.
    if (m_bSoTurma && m_bMesmaDisciplina)
        return paraHoras && membro->IsMesmaDisc(disc);
    if (m_bSoTurma)
        return !membro->IsMesmaDisc(disc) && MesmaTurma(membro, disc);
    return !membro->IsMesmaDisc(disc);
}

int EspacoDiscEx::GetViolacoesHoras(DiscAtrib* disc, int dia, int hora, int n) const {
    if (m_Dias < 0)
        return 0;
    int inicio = 0;
    int fim = 0;
    JanelaHoras(disc, hora, n, m_Horas, inicio, fim);
    // The same hour window is tested on each day in reach, cut to the week: day 1 with m_Dias = 1
    // looks at days 1 and 2, and m_Dias = 0 at the block's own day alone.
    const int primeiro = std::max(1, dia - m_Dias);
    const int ultimo = std::min(disc->GetNumDias(), dia + m_Dias);
    int total = 0;
    for (DiscAtrib* membro : m_Membros) {
        if (!Conta(membro, disc, true))
            continue;
        for (int d = primeiro; d <= ultimo; ++d) {
            for (int g = inicio; g <= fim; ++g) {
                if (membro->IsOcupada(d, g))
                    ++total;
            }
        }
    }
    return total;
}

static bool IsHoraMarcada(const TEpoca* epoca, int hora) {
    // Without a term no hour is marked, so each distance built on this stays 0.
    return epoca && epoca->IsHoraMarcada(hora);
}

int EspacoDiscEx::GetViolacoesDias(DiscAtrib* disc, int dia, int hora, int n) const {
    if (m_Dias >= 0)
        return 0;
    const TEpoca* epoca = disc->GetEpoca();
    const int hpd = disc->GetNumHoras();
    // Day and hour become one running number so that blocks on different days compare directly:
    // with 10 hours a day, day 2 hour 3 is 23, and a block of 2 hours ends at 24.
    const int p0 = dia * hpd + hora;
    const int p1 = p0 + n - 1;
    const int ultimaHora = hora + n - 1;
    int soma = 0;
    for (DiscAtrib* membro : m_Membros) {
        if (!Conta(membro, disc, false))
            continue;
        const int hpdMembro = membro->GetNumHoras();
        // A member without lessons in its grid leaves this at 0 and adds nothing to the sum.
        int melhor = 0;
        bool temCandidato = false;
        for (int j = 1; j <= membro->GetNumDias(); ++j) {
            const Dia& diaMembro = membro->GetGrelha()->GetDia(j);
            int cursorBlocos = 0;
            while (cursorBlocos <= hpdMembro) {
                const int s = diaMembro.GetProximaHoraDisc(membro, cursorBlocos);
                if (s == 0)
                    break;
                const int w = diaMembro.GetDuracaoBlocoDisc(membro, s);
                // Moves at least one hour on even when the duration is 0, otherwise the loop would
                // find the same hour forever.
                cursorBlocos = s + std::max(w, 1);
                const int q0 = j * hpdMembro + s;
                const int q1 = q0 + w - 1;
                int distancia = 0;
                if (q1 <= p0) {
                    // The block lies before: teaching hours from its end up to the new block.
                    for (int k = j; k <= dia; ++k) {
                        int cursor = (k == j) ? s + w - 1 : 0;
                        if (cursor == hpd)
                            cursor = 0;
                        for (int g = cursor; g <= hpd - 1; ++g) {
                            // Stops short of the new block on its own day. A block in hours 1 and
                            // 2 and a new one at 5 on the same day visit hours 2, 3 and 4:
                            // distance 3 if all are marked, so touching blocks are 1 apart, not 0.
                            if (k == dia && g >= hora)
                                break;
                            if (IsHoraMarcada(epoca, g))
                                ++distancia;
                        }
                    }
                } else if (q0 < p1) {
                    distancia = 0;
                } else {
                    // The block lies after: teaching hours from its start back to the new block.
                    for (int k = j; k >= dia; --k) {
                        const int cursor = (k == j) ? s : hpd;
                        for (int g = cursor; g >= 1; --g) {
                            if (k == dia && g <= ultimaHora)
                                break;
                            if (IsHoraMarcada(epoca, g))
                                ++distancia;
                        }
                    }
                }
                int candidato = distancia;
                // No marked hour in between is a true 0 only on the same day; on another day it is
                // charged as a full day, so that it does not pass for an overlap.
                if (distancia == 0)
                    candidato = (j == dia) ? 0 : hpd;
                if (!temCandidato || candidato < melhor) {
                    melhor = candidato;
                    temCandidato = true;
                }
            }
        }
        soma += melhor;
    }
    // The allowance is taken once from the sum over all members, not per member: nearest distances
    // 3 and 5 with m_Horas = 4 give 8 - 4 = 4.
    return std::max(0, soma - m_Horas);
}

// For sigla MAT and a suffix P, division 2 reads 'MAT - 2P' and division 0 reads 'MATP'.
QString EspacoDiscEx::TextoDisciplinaInexistente(const QString& sigla, const LessonType& tipo, int turno) {
    // The division is named only when there is one, so that rows of two divisions read apart.
    const QString disciplina = turno != 0
                                   ? QStringLiteral("%1 - %2%3").arg(sigla).arg(turno).arg(tipo.GetSufixo())
                                   : sigla + tipo.GetSufixo();
    return QStringLiteral("Disciplina inexistente: '%1'  em espaçamento de disciplinas").arg(disciplina);
}
