// Queries and rule counters of every timetable. They take no lock and allocate nothing: the
// optimiser's cost terms call them on every move.
#include "model/TemHorario.h"

#include <algorithm>
#include <cmath>

// The conversion cuts off the fraction: a limit of 2.5 with GetTemposHora at 3 gives 7, not 8.
int TemHorario::LimiteTempos(double limite) const {
    return static_cast<int>(limite * GetTemposHora());
}

// ---- Cells and blocks ---------------------------------------------------------------------

int TemHorario::GetEscolha(int dia, int hora) const {
    return m_pGrelha->GetEscolha(dia, hora);
}

bool TemHorario::IsProibida(int dia, int hora) const {
    return m_pGrelha->IsProibida(dia, hora);
}

int TemHorario::IsLivre(int dia, int hora) const {
    // Tests lessons and prohibitions only; it does not ask whether the hour is a teaching hour, so
    // callers that care must check IsHoraLectiva themselves.
    return !IsOcupada(dia, hora) && !IsProibida(dia, hora);
}

bool TemHorario::HasProibicao(int dia, int first, int n) const {
    return m_pGrelha->HasProibicao(dia, first, n);
}

bool TemHorario::IsOcupada(int dia, int hora) const {
    // Positions outside the grid count as unoccupied, as does a day with no object. Loops that run
    // past the last hour rely on this.
    if (dia < 1 || dia > m_nDias || hora < 1 || hora > m_nHoras)
        return false;
    const Dia* d = m_pGrelha->FindDia(dia);
    return d && d->HasAulas(hora);
}

bool TemHorario::IsOcupado(int dia, int first, int n) const {
    for (int h = first; h < first + n; ++h) {
        if (IsOcupada(dia, h))
            return true;
    }
    return false;
}

bool TemHorario::IsHoraLectiva(int hora) const {
    // Day 1 speaks for the whole week, so break hours are taken to be the same on every day. If
    // day 1 has no object, every hour counts as a teaching hour.
    const Dia* d = m_pGrelha->FindDia(1);
    return !d || d->IsHoraLectiva(hora);
}

int TemHorario::GetNumHorasLectivas() const {
    int n = m_nHoras;
    for (int h = 1; h <= m_nHoras; ++h)
        n -= IsHoraLectiva(h) ? 0 : 1;
    return n;
}

const AulaList* TemHorario::GetAulas(int dia, int hora) const {
    return m_pGrelha->GetDia(dia).GetAulas(hora);
}

std::unique_ptr<AulaList> TemHorario::GetAulasDisc(const DiscAtrib* disc, int dia, int hora) const {
    return m_pGrelha->GetDia(dia).GetAulasDisc(disc, hora);
}

bool TemHorario::HasAulas() const {
    return m_pGrelha->GetNumAulasColocadas() > 0;
}

bool TemHorario::HasAulasDia(int dia) const {
    return m_pGrelha->GetDia(dia).HasAulasDia();
}

int TemHorario::GetPrimeiraHoraAlmocoLivre(int dia) const {
    const Dia& d = m_pGrelha->GetDia(dia);
    for (int h = 1; h <= m_nHoras; ++h) {
        if (d.IsHoraAlmoco(h) && !IsOcupada(dia, h))
            return h;
    }
    // One past the last hour means that no lunch hour is free, so compare the result with m_nHoras
    // before using it as an index.
    return m_nHoras + 1;
}

int TemHorario::GetHoraAlmoco(int dia) const {
    return m_pGrelha->GetDia(dia).GetHoraAlmoco();
}

// ---- Counts -------------------------------------------------------------------------------

int TemHorario::CountHorasEscolha(int nivel) const {
    return m_pGrelha->CountHorasEscolha(nivel);
}

int TemHorario::GetNumHorasProibidas() const {
    return m_pGrelha->GetNumHorasProibidas();
}

int TemHorario::GetNumHorasLivres() const {
    return m_pGrelha->GetNumHorasLivres();
}

int TemHorario::CountEscolhaLivre(int nivel) const {
    int n = 0;
    for (int d = 1; d <= m_nDias; ++d) {
        const Dia* dia = m_pGrelha->FindDia(d);
        int cells = 0;
        if (dia) {
            for (const Hora* h : dia->GetCells()) {
                // Cells outside the current hour range are left out of both counts; counting them
                // would make the number of missing cells below too small.
                if (h->GetHora() < 1 || h->GetHora() > m_nHoras)
                    continue;
                ++cells;
                if (h->GetEscolha() == nivel && h->GetCount() == 0 && !h->IsProibida())
                    ++n;
            }
        }
        // Hours without a cell have choice level 0 and are free.
        if (nivel == 0)
            n += m_nHoras - cells;
    }
    return n;
}

int TemHorario::GetNumAulasDia(int dia) const {
    return m_pGrelha->GetDia(dia).GetNumAulas();
}

int TemHorario::GetNumAulas() const {
    int n = 0;
    for (int d = 1; d <= m_nDias; ++d)
        n += GetNumAulasDia(d);
    return n;
}

int TemHorario::GetHorasOcupadasDia(int dia) const {
    if (dia < 1 || dia > m_nDias)
        return 0;
    int n = 0;
    // An hour counts once however many lessons share it, unlike GetNumAulas, which adds up the
    // lesson counts of the days.
    for (int h = 1; h <= m_nHoras; ++h)
        n += IsOcupada(dia, h) ? 1 : 0;
    return n;
}

int TemHorario::GetHorasOcupadasDiaCom(int dia, int hora, int n) const {
    if (dia < 1 || dia > m_nDias)
        return 0;
    int count = 0;
    for (int h = 1; h <= m_nHoras; ++h) {
        // Counts the day as if a block of n hours stood at hora, with overlaps counted once. If
        // hours 2 and 3 are occupied, a block of 2 at hour 3 gives 3. With n at 0 only the hours
        // already occupied count.
        if ((h >= hora && h < hora + n) || IsOcupada(dia, h))
            ++count;
    }
    return count;
}

double TemHorario::GetRacioHorasLivres() const {
    const int f = GetNumHorasLivres();
    const int p = GetTemposPorColocar();
    // A ratio comes back only when it is at most 1: 20 free hours for 25 still to place give 0.8.
    // The value -1.0 covers three cases: nothing free while some remain to place, nothing left to
    // place while hours are free, and more free than needed. Zero means that both counts are zero.
    if (f == 0)
        return p == 0 ? 0.0 : -1.0;
    if (p == 0)
        return -1.0;
    const double r = static_cast<double>(f) / static_cast<double>(p);
    return r > 1.0 ? -1.0 : r;
}

// ---- Runs of consecutive hours ------------------------------------------------------------

int TemHorario::CountBlocoSeguido(int dia, int& hora) const {
    // On return hora stands on the free teaching hour that ended the run, or at m_nHoras + 1. If
    // hours 1 and 3 are occupied, 2 is a break and 4 is free, a call from hour 1 returns 2 and
    // leaves hora at 4.
    int count = 0;
    // Break hours neither end a run nor add to it; a free teaching hour ends it.
    for (; hora <= m_nHoras; ++hora) {
        if (IsHoraLectiva(hora)) {
            if (!IsOcupada(dia, hora))
                break;
            ++count;
        }
    }
    return count;
}

int TemHorario::CountHorasSeguidas(int dia, int hora, int n) const {
    // A block that does not fit in the day gives 0 instead of being clipped.
    if (dia <= 0 || dia > m_nDias || hora <= 0 || hora + n - 1 > m_nHoras)
        return 0;
    int count = 0;
    // The block's own teaching hours count whether or not they are occupied, so the result is the
    // run that would exist once the block is placed. A block on hours 4 and 5 with lessons at 3
    // and 6, and hours 2 and 7 free, gives 4.
    for (int h = hora; h < hora + n; ++h)
        count += IsHoraLectiva(h) ? 1 : 0;
    for (int h = hora - 1; h >= 1; --h) {
        if (!IsHoraLectiva(h))
            continue;
        if (!IsOcupada(dia, h))
            break;
        ++count;
    }
    for (int h = hora + n; h <= m_nHoras; ++h) {
        if (!IsHoraLectiva(h))
            continue;
        if (!IsOcupada(dia, h))
            break;
        ++count;
    }
    return count;
}

int TemHorario::GetExcessoSeguidasDia(double maximo, int dia) const {
    if (maximo <= 0 || m_nHoras < 1)
        return 0;
    const int limite = LimiteTempos(maximo);
    int excesso = 0;
    int h = 1;
    do {
        const int r = CountBlocoSeguido(dia, h);
        // Each run is charged on its own: with a limit of 2, runs of 4 and 3 hours add 2 and 1.
        excesso += std::max(0, r - limite);
        // Steps over the free hour that ended the run. Without it the next call would stop at the
        // same hour and the loop would not end.
        ++h;
    } while (h <= m_nHoras);
    return excesso;
}

int TemHorario::GetExcessoSeguidas(double maximo) const {
    if (maximo <= 0)
        return 0;
    int n = 0;
    for (int d = 1; d <= m_nDias; ++d)
        n += GetExcessoSeguidasDia(maximo, d);
    return n;
}

int TemHorario::GetDefeitoSeguidasDia(double minimo, int dia) const {
    if (minimo <= 0 || m_nHoras < 1)
        return 0;
    const int limite = LimiteTempos(minimo);
    int defeito = 0;
    int h = 1;
    do {
        const int r = CountBlocoSeguido(dia, h);
        // Two free hours in a row yield a run of length 0, which must not be charged as a run that
        // is too short. With a minimum of 2, runs of 1 and 3 hours give a shortfall of 1.
        if (r >= 1)
            defeito += std::max(0, limite - r);
        ++h;
    } while (h <= m_nHoras);
    return defeito;
}

int TemHorario::GetDefeitoSeguidas(double minimo) const {
    if (minimo <= 0)
        return 0;
    int n = 0;
    for (int d = 1; d <= m_nDias; ++d)
        n += GetDefeitoSeguidasDia(minimo, d);
    return n;
}

int TemHorario::GetExcessoHorasDia(double maximo) const {
    // A maximum of zero or less does not switch this check off as it does in GetExcessoSeguidas;
    // the number of hours in the day takes its place.
    if (maximo <= 0)
        maximo = m_nHoras;
    const int limite = LimiteTempos(maximo);
    int n = 0;
    // The arguments 0, 0 describe an empty block, so only hours that are already occupied are
    // compared with the limit.
    for (int d = 1; d <= m_nDias; ++d)
        n += std::max(0, GetHorasOcupadasDiaCom(d, 0, 0) - limite);
    return n;
}

// ---- Lunch --------------------------------------------------------------------------------

int TemHorario::GetFaltaAlmocoDia(int dia) const {
    const int s = GetInicioAlmoco();
    const int e = GetFimAlmoco();
    const int duracao = GetDuracaoAlmoco();
    int run = 0, best = 0;
    // Looks for the longest stretch of free teaching hours in the lunch window and stops once it
    // is long enough. With window 5 to 8 and a length of 2, lessons at 6 and 8 leave stretches of
    // 1, so one hour is missing. A break hour ends a stretch here, whereas it does not end a run
    // of lessons.
    for (int h = s; h <= e && run < duracao; ++h) {
        if (!IsOcupada(dia, h) && IsHoraLectiva(h)) {
            ++run;
        } else {
            best = std::max(best, run);
            run = 0;
        }
    }
    // Takes in the stretch that was still open when the loop ended, including one that reached the
    // full length.
    best = std::max(best, run);
    return std::max(0, duracao - best);
}

int TemHorario::GetFaltaAlmoco() const {
    int n = 0;
    for (int d = 1; d <= m_nDias; ++d)
        n += GetFaltaAlmocoDia(d);
    return n;
}

int TemHorario::GetFaltaAlmocoCom(int dia, int hora, int n) const {
    const int s = GetInicioAlmoco();
    const int e = GetFimAlmoco();
    const int duracao = GetDuracaoAlmoco();
    // Starting from the full length means that a block outside the lunch window, or a day of 0 or
    // less, reports no shortage, even if the day is already short of lunch.
    int provided = duracao;
    if (dia > 0 && hora <= e && hora + n - 1 >= s) {
        int best = 0, run = 0;
        for (int h = s; h <= e; ++h) {
            // Hours of the proposed block count as taken. With window 5 to 7, a length of 2 and a
            // one-hour block at 6, only single hours remain and the result is 1.
            if (IsHoraLectiva(h) && !IsOcupada(dia, h) && (h < hora || h >= hora + n)) {
                ++run;
            } else {
                best = std::max(best, run);
                run = 0;
            }
        }
        provided = std::max(best, run);
    }
    return provided < duracao ? duracao - provided : 0;
}

bool TemHorario::FaltaAlmocoCom(int dia, int hora, int n) const {
    return GetFaltaAlmocoCom(dia, hora, n) > 0;
}

// ---- Gaps and spread ----------------------------------------------------------------------

bool TemHorario::IsFuro(int dia, int hora) const {
    return m_pGrelha->GetDia(dia).IsFuro(hora);
}

bool TemHorario::HasFuro(int dia, int first, int n) const {
    for (int h = first; h < first + n; ++h) {
        if (IsFuro(dia, h))
            return true;
    }
    return false;
}

void TemHorario::GetFuros(std::vector<int>& dias, std::vector<int>& horas, std::vector<int>& duracoes) const {
    // The last gap hour of the entry this call extends; an entry handed in by the caller ends
    // at its first hour plus its length minus one.
    int ultimaHora = -1;
    // Entries are appended to the three parallel vectors, which are not cleared first. Gaps
    // separated only by break hours become one entry: gap hours 3 and 5 around a break at 4 give
    // hour 3 with length 2.
    for (int j = 1; j <= m_nDias; ++j) {
        for (int i = 1; i <= m_nHoras; ++i) {
            if (!IsFuro(j, i))
                continue;
            bool continua = false;
            // Only an entry of the same day can be extended, so a gap at the end of one day does
            // not join one at the start of the next.
            if (!dias.empty() && dias.back() == j) {
                const int from = ultimaHora >= 0 ? ultimaHora + 1 : horas.back() + duracoes.back();
                continua = true;
                // One teaching hour between the two gaps is enough to start a new entry. For
                // directly adjacent gaps the loop does not run and the entry is extended.
                for (int h = from; h < i; ++h) {
                    if (IsHoraLectiva(h)) {
                        continua = false;
                        break;
                    }
                }
            }
            if (continua) {
                ++duracoes.back();
            } else {
                dias.push_back(j);
                horas.push_back(i);
                duracoes.push_back(1);
            }
            // Start plus length is not enough to find the end of an entry, since the length leaves
            // out the breaks it spans; hence the last gap hour is kept separately.
            ultimaHora = i;
        }
    }
}

double TemHorario::GetDesvioAulasDia() const {
    int total = 0, diasComAulas = 0;
    for (int d = 1; d <= m_nDias; ++d) {
        const int c = m_pGrelha->GetDia(d).GetNumAulas();
        if (c >= 1) {
            total += c;
            ++diasComAulas;
        }
    }
    // Also prevents a division by zero when there are no lessons.
    if (diasComAulas == 0)
        return 0.0;
    const double media = static_cast<double>(total) / diasComAulas;
    double desvio = 0.0;
    for (int d = 1; d <= m_nDias; ++d) {
        const int c = m_pGrelha->GetDia(d).GetNumAulas();
        // Days without lessons affect neither the mean nor the sum. Counts of 4, 6, 0 and 5 have a
        // mean of 5 and a result of 1 + 1 + 0 = 2, a plain sum that is not divided by the number
        // of days.
        if (c >= 1)
            desvio += std::fabs(media - c);
    }
    return desvio;
}

int TemHorario::GetCustoEscolha(int dia, int hora, int n, int w1, int w2, int w3) const {
    if (hora < 0 || hora + n - 1 > m_nHoras)
        return 0;
    int custo = 0;
    for (int g = hora; g < hora + n; ++g) {
        // One occupied or forbidden hour discards what has been added so far, so the block costs 0
        // as a whole. A choice level outside 0 to 3 does the same.
        if (IsOcupada(dia, g) || IsProibida(dia, g))
            return 0;
        switch (GetEscolha(dia, g)) {
        case 0:
            // Level 0 has a fixed cost of 1, while levels 1 to 3 take their weight from the
            // caller. Two hours with levels 0 and 2 and w2 at 4 cost 5.
            custo += 1;
            break;
        case 1:
            custo += w1;
            break;
        case 2:
            custo += w2;
            break;
        case 3:
            custo += w3;
            break;
        default:
            return 0;
        }
    }
    return custo;
}
