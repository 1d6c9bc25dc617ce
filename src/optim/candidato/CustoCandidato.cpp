#include "optim/candidato/CustoCandidato.h"

#include "model/DiscAtrib.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ParamOptimizacao.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosPop.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace {

using EPeso = ParamOptimizacao::EPeso;

// The hours set in a day's mask. A build for any x86-64 processor may not use the popcount
// instruction, and there std::popcount is a library call on every count: the count stays inline.
inline int ContaBits(std::uint64_t x) {
#if defined(__POPCNT__) || !(defined(__x86_64__) || defined(__i386__))
    return std::popcount(x);
#else
    x -= (x >> 1) & 0x5555555555555555ULL;
    x = (x & 0x3333333333333333ULL) + ((x >> 2) & 0x3333333333333333ULL);
    x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
    return static_cast<int>((x * 0x0101010101010101ULL) >> 56);
#endif
}

// ---- Entities and their lesson counts.

const TurmaHorario* TurmaDoIndice(const CHorarioModulos& c, int t) {
    const auto* turmas = c.GetTurmas();
    if (!turmas || t < 0 || t >= static_cast<int>(turmas->size()))
        return nullptr;
    return (*turmas)[static_cast<size_t>(t)];
}

const ProfessorHorario* DocenteDe(const CHorarioModulos& c, int p) {
    const auto* profs = c.GetProfessores();
    if (!profs || p < 0 || p >= static_cast<int>(profs->size()))
        return nullptr;
    return (*profs)[static_cast<size_t>(p)];
}

bool NaSemana(const CHorarioModulos& c, int dia, int hora) {
    return dia >= 1 && dia <= c.GetNumDias() && hora >= 1 && hora <= c.GetNumHoras();
}

bool Marcada(const CHorarioModulos& c, int hora) {
    if (hora < 1 || hora > c.GetNumHoras())
        return false;
    return c.TemMascaras() ? ((c.GetHorasMarcadas() >> hora) & 1) != 0 : c.IsHoraMarcada(hora);
}

// A class (kTurma) or a teacher: the same counting over either table.
enum class Tipo { Turma, Docente };

int NumAulas(const CHorarioModulos& c, Tipo tipo, int dia, int hora, int e) {
    return tipo == Tipo::Turma ? NumAulasTurma(c, dia, hora, e) : NumAulasDocente(c, dia, hora, e);
}

int NumEntidades(const CHorarioModulos& c, Tipo tipo) {
    return tipo == Tipo::Turma ? c.GetNumTurmas() : c.GetNumProfessores();
}

// The entity's lessons on the day, bit h for hour h; the entity exists and the candidate keeps masks.
std::uint64_t AulasDia(const CHorarioModulos& c, Tipo tipo, int dia, int e) {
    return tipo == Tipo::Turma ? c.GetAulasTurmaDia(e, dia) : c.GetAulasProfessorDia(e, dia);
}

bool TemAula(const CHorarioModulos& c, Tipo tipo, int dia, int hora, int e) {
    if (c.TemMascaras() && NaSemana(c, dia, hora) && e >= 0 && e < NumEntidades(c, tipo))
        return ((AulasDia(c, tipo, dia, e) >> hora) & 1) != 0;
    return NumAulas(c, tipo, dia, hora, e) > 0;
}

// The entity's lessons of one day read once (bit h: hour h) for the counts that walk the day; a
// candidate without masks is asked hour by hour.
struct AulasDoDia {
    const CHorarioModulos& c;
    Tipo tipo;
    int dia;
    int e;
    bool rapido;
    std::uint64_t bits;
    bool Tem(int h) const {
        if (rapido)
            return h >= 1 && h <= c.GetNumHoras() && ((bits >> h) & 1) != 0;
        return TemAula(c, tipo, dia, h, e);
    }
};

AulasDoDia LeAulas(const CHorarioModulos& c, Tipo tipo, int dia, int e) {
    const bool rapido =
        c.TemMascaras() && dia >= 1 && dia <= c.GetNumDias() && e >= 0 && e < NumEntidades(c, tipo);
    return AulasDoDia{c, tipo, dia, e, rapido, rapido ? AulasDia(c, tipo, dia, e) : 0};
}

// The problem's week grids when the candidate shares its term's shape, else null.
const CHorarioModulosPop* Grelhas(const CHorarioModulos& c) {
    const CHorarioModulosPop* pop = c.GetPopulacao();
    return pop && pop->TemGrelhas() ? pop : nullptr;
}

bool Proibida(const CHorarioModulos& c, Tipo tipo, int dia, int hora, int e) {
    if (const CHorarioModulosPop* g = Grelhas(c);
        g && NaSemana(c, dia, hora) && e >= 0 && e < NumEntidades(c, tipo)) {
        const int s = c.GetSlot(dia, hora);
        return tipo == Tipo::Turma ? g->IsProibidaTurma(e, s) : g->IsProibidaProfessor(e, s);
    }
    return tipo == Tipo::Turma ? IsProibidaTurma(c, dia, hora, e) : IsProibidaDocente(c, dia, hora, e);
}

// The choice level of the entity's cell, and whether its own timetable prohibits the cell; the
// entity exists and the cell lies in the week.
int EscolhaCelula(const CHorarioModulosPop& g, Tipo tipo, int e, int s) {
    return tipo == Tipo::Turma ? g.GetEscolhaTurma(e, s) : g.GetEscolhaProfessor(e, s);
}

bool ProibidaCelula(const CHorarioModulosPop& g, Tipo tipo, int e, int s) {
    return tipo == Tipo::Turma ? g.IsProibidaTurma(e, s) : g.IsProibidaProfessor(e, s);
}

const TemHorario* Horario(const CHorarioModulos& c, Tipo tipo, int e) {
    return tipo == Tipo::Turma ? static_cast<const TemHorario*>(TurmaDoIndice(c, e))
                               : static_cast<const TemHorario*>(DocenteDe(c, e));
}

int NumEntidadesPosicao(const CPosicaoModulo& p, Tipo tipo) {
    return tipo == Tipo::Turma ? p.GetNumIdsTurma() : p.GetNumIndicesProfessor();
}

int EntidadePosicao(const CPosicaoModulo& p, Tipo tipo, int j) {
    return tipo == Tipo::Turma ? p.GetIdTurma(j) : p.GetIndiceProfessor(j);
}

// Limit in time units: the integer part of hours x units per hour.
int LimiteTempos(const CHorarioModulos& c, int limite) {
    return static_cast<int>(limite * c.GetTemposHora());
}

struct Regra {
    int peso;
    int limite;
};

// The rules read from the parameters (none without them).
Regra RegraMaxDia(const ParamOptimizacao* p, Tipo tipo) {
    if (!p)
        return {0, 0};
    return tipo == Tipo::Turma ? Regra{p->GetPeso(EPeso::PesoTurmaMaxAulasDia), p->NumTurmaMaxHorasDia}
                               : Regra{p->GetPeso(EPeso::PesoDocMaxAulasDia), p->NumDocMaxHorasDia};
}

Regra RegraMaxSeguidas(const ParamOptimizacao* p, Tipo tipo) {
    if (!p)
        return {0, 0};
    return tipo == Tipo::Turma
               ? Regra{p->GetPeso(EPeso::PesoTurmaMaxAulasSeguidas), p->NumTurmaMaxHorasSeguidas}
               : Regra{p->GetPeso(EPeso::PesoDocMaxAulasSeguidas), p->NumDocMaxHorasSeguidas};
}

Regra RegraMinSeguidas(const ParamOptimizacao* p, Tipo tipo) {
    if (!p)
        return {0, 0};
    return tipo == Tipo::Turma
               ? Regra{p->GetPeso(EPeso::PesoTurmaMinAulasSeguidas), p->NumTurmaMinHorasSeguidas}
               : Regra{p->GetPeso(EPeso::PesoDocMinAulasSeguidas), p->NumDocMinHorasSeguidas};
}

Regra RegraMaxDia(const CHorarioModulos& c, Tipo tipo) {
    return RegraMaxDia(c.GetParam(), tipo);
}
Regra RegraMaxSeguidas(const CHorarioModulos& c, Tipo tipo) {
    return RegraMaxSeguidas(c.GetParam(), tipo);
}
Regra RegraMinSeguidas(const CHorarioModulos& c, Tipo tipo) {
    return RegraMinSeguidas(c.GetParam(), tipo);
}

// The hours [hora, hora + n - 1] inside the day, bit h for hour h.
std::uint64_t BlocoDia(const CHorarioModulos& c, int hora, int n) {
    const int de = std::max(hora, 1);
    const int ate = std::min(hora + n - 1, c.GetNumHoras());
    return de <= ate && ate < 64 ? ((std::uint64_t{2} << ate) - 1) & ~((std::uint64_t{1} << de) - 1) : 0;
}

// ---- Per entity and day.

int CountBloco(const CHorarioModulos& c, Tipo tipo, int dia, int& hora, int e) {
    const AulasDoDia a = LeAulas(c, tipo, dia, e);
    const int horas = c.GetNumHoras();
    int h = std::max(hora, 1);
    while (h <= horas && !(Marcada(c, h) && a.Tem(h)))
        ++h;
    int n = 0;
    for (; h <= horas; ++h) {
        if (!Marcada(c, h))
            continue; // a break neither counts nor ends the run
        if (!a.Tem(h))
            break;
        ++n;
    }
    hora = h - 1;
    return n;
}

// f(n) for each run of lessons in a day's bits (bit h: hour h), n >= 1, in hour order; a break hour
// joins the lessons on either side: the runs of lessons and breaks together, each counting its
// lessons at marked hours.
template <class F> void CorridasBits(const CHorarioModulos& c, std::uint64_t bits, F&& f) {
    const int horas = c.GetNumHoras();
    const std::uint64_t todas = ((std::uint64_t{2} << (horas - 1)) - 1) << 1;
    const std::uint64_t marcadas = c.GetHorasMarcadas() & todas;
    const std::uint64_t aulas = bits & marcadas;
    std::uint64_t resto = aulas | (todas & ~marcadas);
    while (resto != 0) {
        const int inicio = std::countr_zero(resto);
        const int comprimento = std::countr_one(resto >> inicio);
        const std::uint64_t corrida = ((std::uint64_t{2} << (comprimento - 1)) - 1) << inicio;
        if (const int n = ContaBits(corrida & aulas); n > 0)
            f(n);
        resto &= ~corrida;
    }
}

// f(n) for each run of the day's lessons, n >= 1, in hour order: the runs that CountBloco finds
// walking the day from its first hour, read in one pass over the marked hours.
template <class F> void Corridas(const CHorarioModulos& c, Tipo tipo, int dia, int e, F&& f) {
    const AulasDoDia a = LeAulas(c, tipo, dia, e);
    if (a.rapido) {
        CorridasBits(c, a.bits, f);
        return;
    }
    int run = 0;
    for (int h = 1; h <= c.GetNumHoras(); ++h) {
        if (!Marcada(c, h))
            continue;
        if (a.Tem(h)) {
            ++run;
        } else if (run > 0) {
            f(run);
            run = 0;
        }
    }
    if (run > 0)
        f(run);
}

// The last marked hour before hora, 0 when none.
int UltimaMarcadaAntes(const CHorarioModulos& c, int hora) {
    for (int h = std::min(hora - 1, c.GetNumHoras()); h >= 1; --h) {
        if (Marcada(c, h))
            return h;
    }
    return 0;
}

int IndiceTipo(Tipo tipo) {
    return tipo == Tipo::Turma ? 0 : 1;
}

// The population's day table when it was counted for the candidate's day shape, else null.
const STabelaDias* TabelaDe(const CHorarioModulos& c) {
    const CHorarioModulosPop* pop = c.GetPopulacao();
    const STabelaDias* t = pop ? pop->GetTabelaDias() : nullptr;
    if (!t || !c.TemMascaras() || t->horas != c.GetNumHoras() || t->marcadas != c.GetHorasMarcadas() ||
        t->inicioAlmoco != c.GetInicioAlmoco() || t->fimAlmoco != c.GetFimAlmoco() ||
        t->duracaoAlmoco != c.GetDuracaoAlmoco())
        return nullptr;
    return t;
}

// Cuts the day into a morning [1, fimManha] and an afternoon [inicioTarde, H]
// at the lunch break; an empty part has its end before its start.
void PartesDia(const CHorarioModulos& c, const AulasDoDia& a, int& fimManha, int& inicioTarde) {
    const int horas = c.GetNumHoras();
    const int inicio = c.GetInicioAlmoco();
    const int fim = c.GetFimAlmoco();
    fimManha = horas;
    inicioTarde = horas + 1;
    int f0 = 0;
    for (int h = std::max(inicio, 1); h <= std::min(fim, horas); ++h) {
        f0 = h;
        break;
    }
    if (f0 == 0)
        return;
    for (int h = f0; h <= std::min(fim, horas); ++h) {
        if (Marcada(c, h) && !a.Tem(h)) {
            inicioTarde = h;
            fimManha = UltimaMarcadaAntes(c, h);
            return;
        }
    }
    if (fim >= horas)
        return; // the window reaches the end of the day
    for (int h = fim + 1; h <= horas; ++h) {
        if (Marcada(c, h)) {
            inicioTarde = h;
            fimManha = UltimaMarcadaAntes(c, h);
            return;
        }
    }
    inicioTarde = horas;
    fimManha = UltimaMarcadaAntes(c, horas + 1);
}

// The part's gaps before the entity's prohibited hours are left out: bit h for each marked hour
// without a lesson between the part's first and last lesson.
std::uint64_t LacunasParte(const CHorarioModulos& c, const AulasDoDia& a, int de, int ate) {
    int primeira = 0;
    int ultima = 0;
    if (a.rapido) {
        // The first and last lesson of the part read from the day's bits.
        const int desde = std::max(de, 0);
        const int ate63 = std::min(ate, 63);
        std::uint64_t bits = 0;
        if (desde <= ate63) {
            const std::uint64_t ateMasc = ate63 == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << ate63) - 1;
            bits = a.bits & ateMasc & ~((std::uint64_t{1} << desde) - 1);
        }
        if (bits != 0) {
            primeira = std::countr_zero(bits);
            ultima = 63 - std::countl_zero(bits);
        }
    } else {
        for (int h = de; h <= ate; ++h) {
            if (a.Tem(h)) {
                if (!primeira)
                    primeira = h;
                ultima = h;
            }
        }
    }
    std::uint64_t lacunas = 0;
    for (int h = primeira + 1; primeira && h < ultima; ++h) {
        if (!a.Tem(h) && Marcada(c, h))
            lacunas |= std::uint64_t{1} << h;
    }
    return lacunas;
}

// The gaps that the entity's own timetable does not prohibit.
int FurosLacunas(const CHorarioModulos& c, Tipo tipo, int dia, int e, std::uint64_t lacunas) {
    int furos = 0;
    for (; lacunas != 0; lacunas &= lacunas - 1) {
        if (!Proibida(c, tipo, dia, std::countr_zero(lacunas), e))
            ++furos;
    }
    return furos;
}

int FurosParte(const CHorarioModulos& c, const AulasDoDia& a, int de, int ate) {
    return FurosLacunas(c, a.tipo, a.dia, a.e, LacunasParte(c, a, de, ate));
}

int FurosDia(const CHorarioModulos& c, Tipo tipo, int e, int dia, bool manha) {
    const AulasDoDia a = LeAulas(c, tipo, dia, e);
    int fimManha = 0;
    int inicioTarde = 0;
    PartesDia(c, a, fimManha, inicioTarde);
    return manha ? FurosParte(c, a, 1, fimManha) : FurosParte(c, a, inicioTarde, c.GetNumHoras());
}

// The morning's and the afternoon's gaps of the day, its lessons read once.
int FurosDiaTodo(const CHorarioModulos& c, Tipo tipo, int e, int dia) {
    const AulasDoDia a = LeAulas(c, tipo, dia, e);
    if (const STabelaDias* t = a.rapido ? TabelaDe(c) : nullptr) {
        const STabelaDias::SEntrada& x = t->entradas[static_cast<size_t>(a.bits >> 1)];
        return FurosLacunas(c, tipo, dia, e, x.lacunasManha) + FurosLacunas(c, tipo, dia, e, x.lacunasTarde);
    }
    int fimManha = 0;
    int inicioTarde = 0;
    PartesDia(c, a, fimManha, inicioTarde);
    return FurosParte(c, a, 1, fimManha) + FurosParte(c, a, inicioTarde, c.GetNumHoras());
}

int FaltaAlmocoAulas(const CHorarioModulos& c, const AulasDoDia& a, int bh, int bl) {
    const int duracao = c.GetDuracaoAlmoco();
    const int inicio = c.GetInicioAlmoco();
    // Without a lunch window nothing is missing.
    if (duracao <= 0 || inicio < 1)
        return 0;
    int corrida = 0;
    int maior = 0;
    for (int h = inicio; h <= c.GetFimAlmoco() && maior < duracao; ++h) {
        const bool livre =
            h <= c.GetNumHoras() && Marcada(c, h) && !a.Tem(h) && !(h >= bh && h <= bh + bl - 1);
        corrida = livre ? corrida + 1 : 0;
        maior = std::max(maior, corrida);
    }
    return std::max(0, duracao - maior);
}

int FaltaAlmocoDia(const CHorarioModulos& c, Tipo tipo, int e, int dia, int bh, int bl) {
    return FaltaAlmocoAulas(c, LeAulas(c, tipo, dia, e), bh, bl);
}

// A rule's limit in time units; 0 when the rule has no weight or no positive limit (it counts nothing).
int LimiteActivo(const CHorarioModulos& c, Regra regra) {
    return regra.peso > 0 ? std::max(0, LimiteTempos(c, regra.limite)) : 0;
}

int ExcessoHorasDiaLimite(const CHorarioModulos& c, Tipo tipo, int dia, int e, int lt) {
    if (lt <= 0)
        return 0;
    int n = 0;
    if (c.TemMascaras() && dia >= 1 && dia <= c.GetNumDias() && e >= 0 && e < NumEntidades(c, tipo)) {
        n = ContaBits(AulasDia(c, tipo, dia, e));
    } else {
        for (int h = 1; h <= c.GetNumHoras(); ++h)
            n += TemAula(c, tipo, dia, h, e) ? 1 : 0;
    }
    return std::max(0, n - lt);
}

int ExcessoHorasDia(const CHorarioModulos& c, Tipo tipo, int dia, int e) {
    return ExcessoHorasDiaLimite(c, tipo, dia, e, LimiteActivo(c, RegraMaxDia(c, tipo)));
}

// One run's part of SeguidasLimites.
inline void SomaCorrida(int run, int ltMax, int ltMin, int& excesso, int& defeito) {
    if (ltMax > 0 && run >= ltMax)
        excesso += run - ltMax;
    if (ltMin > 0 && run < ltMin)
        defeito += ltMin - run;
}

// The time units beyond ltMax in the day's runs of at least ltMax lessons, and short of ltMin in its
// shorter runs, the runs read once; a limit 0 counts nothing.
void SeguidasLimites(const CHorarioModulos& c, Tipo tipo, int dia, int e, int ltMax, int ltMin, int& excesso,
                     int& defeito) {
    excesso = 0;
    defeito = 0;
    if ((ltMax <= 0 && ltMin <= 0) || dia < 1 || dia > c.GetNumDias())
        return;
    Corridas(c, tipo, dia, e, [&](int run) { SomaCorrida(run, ltMax, ltMin, excesso, defeito); });
}

int ExcessoSeguidas(const CHorarioModulos& c, Tipo tipo, int dia, int e) {
    int excesso = 0, defeito = 0;
    SeguidasLimites(c, tipo, dia, e, LimiteActivo(c, RegraMaxSeguidas(c, tipo)), 0, excesso, defeito);
    return excesso;
}

int DefeitoSeguidas(const CHorarioModulos& c, Tipo tipo, int dia, int e) {
    int excesso = 0, defeito = 0;
    SeguidasLimites(c, tipo, dia, e, 0, LimiteActivo(c, RegraMinSeguidas(c, tipo)), excesso, defeito);
    return defeito;
}

int EscolhaLivre(const CHorarioModulos& c, Tipo tipo, int nivel, int e) {
    if (const CHorarioModulosPop* g = Grelhas(c); g && e >= 0 && e < NumEntidades(c, tipo)) {
        int n = 0;
        for (int d = 1; d <= c.GetNumDias(); ++d) {
            for (int h = 1; h <= c.GetNumHoras(); ++h) {
                const int s = c.GetSlot(d, h);
                if (EscolhaCelula(*g, tipo, e, s) == nivel && !TemAula(c, tipo, d, h, e) &&
                    !ProibidaCelula(*g, tipo, e, s))
                    ++n;
            }
        }
        return n;
    }
    const TemHorario* horario = Horario(c, tipo, e);
    if (!horario)
        return 0;
    int n = 0;
    for (int d = 1; d <= c.GetNumDias(); ++d) {
        for (int h = 1; h <= c.GetNumHoras(); ++h) {
            if (horario->GetEscolha(d, h) == nivel && !TemAula(c, tipo, d, h, e) &&
                !horario->IsProibida(d, h))
                ++n;
        }
    }
    return n;
}

int ProibidasEntidade(const CHorarioModulos& c, Tipo tipo, int e) {
    int n = 0;
    for (int d = 1; d <= c.GetNumDias(); ++d) {
        for (int h = 1; h <= c.GetNumHoras(); ++h) {
            if (TemAula(c, tipo, d, h, e) && Proibida(c, tipo, d, h, e))
                ++n;
        }
    }
    return n;
}

int Sobrepostas(const CHorarioModulos& c, Tipo tipo, int e) {
    int n = 0;
    for (int d = 1; d <= c.GetNumDias(); ++d) {
        for (int h = 1; h <= c.GetNumHoras(); ++h)
            n += std::max(0, NumAulas(c, tipo, d, h, e) - 1);
    }
    return n;
}

bool TemAssignments(const CHorarioModulos& c, int p) {
    const ProfessorHorario* docente = DocenteDe(c, p);
    return docente && docente->GetNumDiscs() > 0;
}

// ---- The one-module protocol.

// The module taken out of the candidate for the length of a count, and put
// back at the same day and hour; its room and members stay as they were.
class Retirado {
public:
    // Without turmasEDocentes the module leaves the subject counters and the cells only.
    Retirado(CHorarioModulos& c, int m, bool turmasEDocentes = true)
        : m_c(c), m_m(m), m_TurmasEDocentes(turmasEDocentes) {
        const CPosicaoModulo* p = c.GetPosicao(m);
        m_Dia = p->GetDia();
        m_Hora = p->GetHora();
        m_Retirado = c.RetiraParaContar(m, turmasEDocentes);
    }
    ~Retirado() { m_c.RepoeAposContar(m_Dia, m_Hora, m_m, m_Retirado, m_TurmasEDocentes); }
    Retirado(const Retirado&) = delete;
    Retirado& operator=(const Retirado&) = delete;

private:
    CHorarioModulos& m_c;
    int m_m;
    bool m_TurmasEDocentes;
    int m_Dia;
    int m_Hora;
    bool m_Retirado;
};

bool IsIndiceModulo(const CHorarioModulos& c, int m) {
    return m >= 0 && m < c.GetNumPosicoes();
}

// Σ over the module's classes (teachers) of conta(entity, day), with the
// module in place minus without it.
template <class F> int ComMenosSem(CHorarioModulos& c, int m, Tipo tipo, F conta) {
    const CPosicaoModulo* p = c.GetPosicao(m);
    if (!p->IsColocado())
        return 0;
    const int dia = p->GetDia();
    const int n = NumEntidadesPosicao(*p, tipo);
    int com = 0;
    for (int j = 0; j < n; ++j)
        com += conta(EntidadePosicao(*p, tipo, j), dia);
    int sem = 0;
    {
        Retirado fora(c, m);
        for (int j = 0; j < n; ++j)
            sem += conta(EntidadePosicao(*p, tipo, j), dia);
    }
    return com - sem;
}

// The excess terms: only entities above the limit with the module are
// counted again without it.
template <class F> int ComMenosSemSeExcede(CHorarioModulos& c, int m, Tipo tipo, F conta) {
    const CPosicaoModulo* p = c.GetPosicao(m);
    if (!p->IsColocado())
        return 0;
    const int dia = p->GetDia();
    const int n = NumEntidadesPosicao(*p, tipo);
    int com = 0;
    bool algum = false;
    for (int j = 0; j < n; ++j) {
        const int v = conta(EntidadePosicao(*p, tipo, j), dia);
        com += v;
        algum = algum || v > 0;
    }
    if (!algum)
        return 0;
    int sem = 0;
    {
        Retirado fora(c, m);
        for (int j = 0; j < n; ++j)
            sem += conta(EntidadePosicao(*p, tipo, j), dia);
    }
    return com - sem;
}

template <class F> int Todos(const CHorarioModulos& c, Tipo tipo, bool soComAtribuicoes, F conta) {
    int total = 0;
    for (int e = 0; e < NumEntidades(c, tipo); ++e) {
        if (soComAtribuicoes && tipo == Tipo::Docente && !TemAssignments(c, e))
            continue;
        for (int d = 1; d <= c.GetNumDias(); ++d)
            total += conta(e, d);
    }
    return total;
}

int CustoFuros(CHorarioModulos& c, int m, Tipo tipo) {
    const auto conta = [&c, tipo](int e, int d) { return FurosDiaTodo(c, tipo, e, d); };
    if (!IsIndiceModulo(c, m))
        return Todos(c, tipo, false, conta);
    return ComMenosSem(c, m, tipo, conta);
}

int CustoAlmoco(CHorarioModulos& c, int m, Tipo tipo) {
    const auto conta = [&c, tipo](int e, int d) { return FaltaAlmocoDia(c, tipo, e, d, 0, 0); };
    if (!IsIndiceModulo(c, m))
        return Todos(c, tipo, true, conta);
    return ComMenosSem(c, m, tipo, conta);
}

int CustoMaxDia(CHorarioModulos& c, int m, Tipo tipo) {
    const auto conta = [&c, tipo](int e, int d) { return ExcessoHorasDia(c, tipo, d, e); };
    if (!IsIndiceModulo(c, m))
        return Todos(c, tipo, false, conta);
    return ComMenosSemSeExcede(c, m, tipo, conta);
}

int CustoMaxSeguidas(CHorarioModulos& c, int m, Tipo tipo) {
    const auto conta = [&c, tipo](int e, int d) { return ExcessoSeguidas(c, tipo, d, e); };
    if (!IsIndiceModulo(c, m))
        return Todos(c, tipo, false, conta);
    return ComMenosSemSeExcede(c, m, tipo, conta);
}

int CustoMinSeguidas(CHorarioModulos& c, int m, Tipo tipo) {
    const auto conta = [&c, tipo](int e, int d) { return DefeitoSeguidas(c, tipo, d, e); };
    if (!IsIndiceModulo(c, m))
        return Todos(c, tipo, false, conta);
    return ComMenosSem(c, m, tipo, conta);
}

// Whether bit h of an entity's hours left without a lesson (see ForaDoBloco) is set.
inline bool Sai(const std::uint64_t* fora, int j, int h) {
    return fora && h >= 0 && h < 64 && ((fora[j] >> h) & 1) != 0;
}

// Prohibited cells of the module's block that hold a lesson of its entities; with fora, as the
// candidate is without the module (see ForaDoBloco).
int ProibidasBloco(const CHorarioModulos& c, const CPosicaoModulo& p, Tipo tipo, int dia, int hora,
                   const std::uint64_t* fora = nullptr) {
    int n = 0;
    for (int j = 0; j < NumEntidadesPosicao(p, tipo); ++j) {
        const int e = EntidadePosicao(p, tipo, j);
        for (int k = 0; k < p.GetDuracao(); ++k) {
            if (!Sai(fora, j, hora + k) && TemAula(c, tipo, dia, hora + k, e) &&
                Proibida(c, tipo, dia, hora + k, e))
                ++n;
        }
    }
    return n;
}

int CustoProibidas(CHorarioModulos& c, int m, Tipo tipo) {
    if (!IsIndiceModulo(c, m)) {
        int total = 0;
        for (int e = 0; e < NumEntidades(c, tipo); ++e)
            total += ProibidasEntidade(c, tipo, e);
        return total;
    }
    const CPosicaoModulo* p = c.GetPosicao(m);
    if (!p->IsColocado())
        return 0;
    const int dia = p->GetDia();
    const int hora = p->GetHora();
    const int com = ProibidasBloco(c, *p, tipo, dia, hora);
    Retirado fora(c, m);
    return com - ProibidasBloco(c, *p, tipo, dia, hora);
}

// The block's lessons of the entity beyond one per cell, its own lessons in the block (proprias per
// cell) left out.
int SobrepostasBloco(const CHorarioModulos& c, Tipo tipo, int e, int dia, int hora, int duracao,
                     int proprias = 0) {
    int n = 0;
    for (int k = 0; k < duracao; ++k)
        n += std::max(0, NumAulas(c, tipo, dia, hora + k, e) - proprias - 1);
    return n;
}

int CustoSobrepostas(CHorarioModulos& c, int m, Tipo tipo) {
    if (!IsIndiceModulo(c, m)) {
        int total = 0;
        for (int e = 0; e < NumEntidades(c, tipo); ++e)
            total += Sobrepostas(c, tipo, e);
        return total;
    }
    const CPosicaoModulo* p = c.GetPosicao(m);
    if (!p->IsColocado())
        return 0;
    const int dia = p->GetDia();
    const int hora = p->GetHora();
    const int duracao = p->GetDuracao();
    int total = 0;
    for (int j = 0; j < NumEntidadesPosicao(*p, tipo); ++j) {
        const int e = EntidadePosicao(*p, tipo, j);
        const int com = SobrepostasBloco(c, tipo, e, dia, hora, duracao);
        if (com <= 0)
            continue;
        Retirado fora(c, m);
        total += com - SobrepostasBloco(c, tipo, e, dia, hora, duracao);
    }
    return total;
}

int EscolhaBloco(const CHorarioModulos& c, const CPosicaoModulo& pos, Tipo tipo, int nivel, int dia,
                 int hora);

int CustoEscolha(CHorarioModulos& c, int nivel, int m, Tipo tipo) {
    if (!IsIndiceModulo(c, m)) {
        int total = 0;
        for (int e = 0; e < NumEntidades(c, tipo); ++e)
            total += EscolhaLivre(c, tipo, nivel, e);
        return total;
    }
    const CPosicaoModulo* p = c.GetPosicao(m);
    if (!p->IsColocado())
        return 0;
    Retirado fora(c, m);
    return EscolhaBloco(c, *p, tipo, nivel, p->GetDia(), p->GetHora());
}

// The free cells of each choice level (1..3) in the block that the position's entities would cover,
// all levels in one pass; entry 0 is unused.
using NiveisEscolha = std::array<int, 4>;

void EscolhaBlocoNiveis(const CHorarioModulos& c, const CPosicaoModulo& pos, Tipo tipo, int dia, int hora,
                        NiveisEscolha& n, const std::uint64_t* fora = nullptr) {
    n.fill(0);
    const auto conta = [&n](int nivel) {
        if (nivel >= 1 && nivel <= 3)
            ++n[static_cast<size_t>(nivel)];
    };
    const CPosicaoModulo* p = &pos;
    const CHorarioModulosPop* g = Grelhas(c);
    for (int j = 0; j < NumEntidadesPosicao(*p, tipo); ++j) {
        const int e = EntidadePosicao(*p, tipo, j);
        if (g && e >= 0 && e < NumEntidades(c, tipo)) {
            for (int k = 0; k < p->GetDuracao(); ++k) {
                const int h = hora + k;
                if (!NaSemana(c, dia, h))
                    continue;
                const int s = c.GetSlot(dia, h);
                const int nivel = EscolhaCelula(*g, tipo, e, s);
                if (nivel >= 1 && nivel <= 3 && (Sai(fora, j, h) || !TemAula(c, tipo, dia, h, e)) &&
                    !ProibidaCelula(*g, tipo, e, s))
                    conta(nivel);
            }
            continue;
        }
        const TemHorario* horario = Horario(c, tipo, e);
        if (!horario)
            continue;
        for (int k = 0; k < p->GetDuracao(); ++k) {
            const int h = hora + k;
            if (!NaSemana(c, dia, h))
                continue;
            const int nivel = horario->GetEscolha(dia, h);
            if (nivel >= 1 && nivel <= 3 && (Sai(fora, j, h) || !TemAula(c, tipo, dia, h, e)) &&
                !horario->IsProibida(dia, h))
                conta(nivel);
        }
    }
}

int EscolhaBloco(const CHorarioModulos& c, const CPosicaoModulo& pos, Tipo tipo, int nivel, int dia,
                 int hora) {
    NiveisEscolha n;
    EscolhaBlocoNiveis(c, pos, tipo, dia, hora, n);
    return nivel >= 1 && nivel <= 3 ? n[static_cast<size_t>(nivel)] : 0;
}

// ---- Assignments of a position (a composite's members, each once).

template <class F> void ParaCadaDisc(const CPosicaoModulo& p, F fn) {
    if (p.IsSimples()) {
        if (DiscAtrib* disc = p.GetModulo()->GetDiscAtrib())
            fn(disc);
        return;
    }
    for (int k = 0; k < p.GetNumMembros(); ++k) {
        DiscAtrib* disc = p.GetMembro(k)->GetModulo()->GetDiscAtrib();
        bool repetida = false;
        for (int j = 0; j < k && !repetida; ++j)
            repetida = p.GetMembro(j)->GetModulo()->GetDiscAtrib() == disc;
        if (disc && !repetida)
            fn(disc);
    }
}

int ProibidasDiscBloco(const CHorarioModulos& c, int m, const CPosicaoModulo& p, int dia, int hora) {
    int n = 0;
    if (const CHorarioModulosPop* g = Grelhas(c)) {
        for (int d : g->GetDiscsModulo(m)) {
            const DiscAtrib* disc = g->GetDisc(d);
            for (int k = 0; k < p.GetDuracao(); ++k) {
                const int h = hora + k;
                // The grid first: most cells are not prohibited.
                if ((NaSemana(c, dia, h) ? g->IsDiscProibidaBloco(d, c.GetSlot(dia, h))
                                         : disc->IsProibidoBloco(dia, h, 1)) &&
                    c.HasDisciplinaNaHora(dia, h, disc))
                    ++n;
            }
        }
        return n;
    }
    ParaCadaDisc(p, [&](const DiscAtrib* disc) {
        for (int k = 0; k < p.GetDuracao(); ++k) {
            if (c.HasDisciplinaNaHora(dia, hora + k, disc) && disc->IsProibidoBloco(dia, hora + k, 1))
                ++n;
        }
    });
    return n;
}

// The free cells of each choice level (1..3) of the module's assignments in its block, all levels
// in one pass; entry 0 is unused.
void EscolhaLivreDiscNiveis(const CHorarioModulos& c, int m, const CPosicaoModulo& p, int dia, int hora,
                            NiveisEscolha& n) {
    n.fill(0);
    const auto conta = [&n](int nivel) {
        if (nivel >= 1 && nivel <= 3)
            ++n[static_cast<size_t>(nivel)];
    };
    if (const CHorarioModulosPop* g = Grelhas(c)) {
        for (int d : g->GetDiscsModulo(m)) {
            const DiscAtrib* disc = g->GetDisc(d);
            for (int k = 0; k < p.GetDuracao(); ++k) {
                const int h = hora + k;
                if (!NaSemana(c, dia, h))
                    continue;
                const int s = c.GetSlot(dia, h);
                const int nivel = g->GetEscolhaDisc(d, s);
                if (nivel >= 1 && nivel <= 3 && !c.HasDisciplinaNaHora(dia, h, disc) &&
                    !g->IsDiscProibida(d, s))
                    conta(nivel);
            }
        }
        return;
    }
    ParaCadaDisc(p, [&](const DiscAtrib* disc) {
        for (int k = 0; k < p.GetDuracao(); ++k) {
            const int h = hora + k;
            if (!NaSemana(c, dia, h))
                continue;
            const int nivel = disc->GetEscolha(dia, h);
            if (nivel >= 1 && nivel <= 3 && !c.HasDisciplinaNaHora(dia, h, disc) && !disc->IsProibida(dia, h))
                conta(nivel);
        }
    });
}

int EscolhaLivreDiscBloco(const CHorarioModulos& c, int m, const CPosicaoModulo& p, int nivel, int dia,
                          int hora) {
    NiveisEscolha n;
    EscolhaLivreDiscNiveis(c, m, p, dia, hora, n);
    return nivel >= 1 && nivel <= 3 ? n[static_cast<size_t>(nivel)] : 0;
}

// Other positions of the module's day whose optional-subject distance the
// module can change; kept between calls so that a search does not allocate.
thread_local std::vector<int> t_Vizinhos;

} // namespace

std::unique_ptr<STabelaDias> CriaTabelaDias(const CHorarioModulos& c) {
    const int horas = c.GetNumHoras();
    if (!c.TemMascaras() || horas < 1 || horas > STabelaDias::MaxHoras)
        return nullptr;
    auto t = std::make_unique<STabelaDias>();
    t->horas = horas;
    t->marcadas = c.GetHorasMarcadas();
    t->inicioAlmoco = c.GetInicioAlmoco();
    t->fimAlmoco = c.GetFimAlmoco();
    t->duracaoAlmoco = c.GetDuracaoAlmoco();
    for (Tipo tipo : {Tipo::Turma, Tipo::Docente}) {
        const int k = IndiceTipo(tipo);
        t->limiteMax[k] = LimiteActivo(c, RegraMaxSeguidas(c, tipo));
        t->limiteMin[k] = LimiteActivo(c, RegraMinSeguidas(c, tipo));
    }
    // A count too large for an entry leaves the candidate to count as before.
    const auto cabe = [](int v) { return v >= 0 && v <= INT16_MAX; };
    t->entradas.resize(size_t{1} << horas);
    for (size_t x = 0; x < t->entradas.size(); ++x) {
        const std::uint64_t bits = std::uint64_t{x} << 1;
        const AulasDoDia a{c, Tipo::Turma, 1, 0, true, bits};
        STabelaDias::SEntrada& y = t->entradas[x];
        int fimManha = 0;
        int inicioTarde = 0;
        PartesDia(c, a, fimManha, inicioTarde);
        y.lacunasManha = static_cast<std::uint32_t>(LacunasParte(c, a, 1, fimManha));
        y.lacunasTarde = static_cast<std::uint32_t>(LacunasParte(c, a, inicioTarde, horas));
        y.furos = static_cast<std::uint8_t>(ContaBits(y.lacunasManha) + ContaBits(y.lacunasTarde));
        y.aulas = static_cast<std::uint8_t>(ContaBits(bits));
        const int almoco = FaltaAlmocoAulas(c, a, 0, 0);
        if (!cabe(almoco))
            return nullptr;
        y.almoco = static_cast<std::int16_t>(almoco);
        for (int k = 0; k < 2; ++k) {
            int excesso = 0;
            int defeito = 0;
            CorridasBits(c, bits, [&](int run) {
                SomaCorrida(run, t->limiteMax[k], t->limiteMin[k], excesso, defeito);
            });
            if (!cabe(excesso) || !cabe(defeito))
                return nullptr;
            y.excesso[k] = static_cast<std::int16_t>(excesso);
            y.defeito[k] = static_cast<std::int16_t>(defeito);
        }
    }
    return t;
}

// ---- Cell functions.

int NumAulasTurma(const CHorarioModulos& c, int dia, int hora, int turma) {
    if (turma < 0 || turma >= c.GetNumTurmas())
        throw std::invalid_argument("NumAulasTurma");
    if (!NaSemana(c, dia, hora))
        return 0;
    return c.GetContadorTurma(turma, c.GetSlot(dia, hora));
}

int NumAulasDocente(const CHorarioModulos& c, int dia, int hora, int docente) {
    if (docente < 0 || docente >= c.GetNumProfessores())
        throw std::invalid_argument("NumAulasDocente");
    if (!NaSemana(c, dia, hora))
        return 0;
    return c.GetContadorProfessor(docente, c.GetSlot(dia, hora));
}

bool TemAulaTurma(const CHorarioModulos& c, int dia, int hora, int n, int turma) {
    if (turma < 0 || turma >= c.GetNumTurmas())
        throw std::invalid_argument("TemAulaTurma");
    if (n < 1 || !NaSemana(c, dia, hora))
        return false;
    const int s = c.GetSlot(dia, hora);
    for (int k = 0; k < n && s + k < c.GetNumCelulas(); ++k) {
        if (c.GetContadorTurma(turma, s + k) > 0)
            return true;
    }
    return false;
}

bool TemAulaDocente(const CHorarioModulos& c, int dia, int hora, int docente) {
    return NumAulasDocente(c, dia, hora, docente) > 0;
}

bool IsProibidaTurma(const CHorarioModulos& c, int dia, int hora, int turma) {
    const TurmaHorario* t = TurmaDoIndice(c, turma);
    return t && t->IsProibida(dia, hora);
}

bool IsProibidaDocente(const CHorarioModulos& c, int dia, int hora, int docente) {
    const ProfessorHorario* p = DocenteDe(c, docente);
    if (!p)
        throw std::invalid_argument("IsProibidaDocente");
    return p->IsProibida(dia, hora);
}

int CountBlocoTurma(const CHorarioModulos& c, int dia, int& hora, int turma) {
    return CountBloco(c, Tipo::Turma, dia, hora, turma);
}

int CountBlocoDocente(const CHorarioModulos& c, int dia, int& hora, int docente) {
    return CountBloco(c, Tipo::Docente, dia, hora, docente);
}

// ---- Per entity and day.

int CountFurosTurmaDia(const CHorarioModulos& c, int turma, int dia, bool manha) {
    return FurosDia(c, Tipo::Turma, turma, dia, manha);
}

int CountFurosDocenteDia(const CHorarioModulos& c, int docente, int dia, bool manha) {
    return FurosDia(c, Tipo::Docente, docente, dia, manha);
}

int FaltaAlmocoTurmaDia(const CHorarioModulos& c, int turma, int dia, int bh, int bl) {
    return FaltaAlmocoDia(c, Tipo::Turma, turma, dia, bh, bl);
}

int FaltaAlmocoDocenteDia(const CHorarioModulos& c, int docente, int dia, int bh, int bl) {
    return FaltaAlmocoDia(c, Tipo::Docente, docente, dia, bh, bl);
}

int ExcessoHorasDiaTurma(const CHorarioModulos& c, int dia, int turma) {
    return ExcessoHorasDia(c, Tipo::Turma, dia, turma);
}

int ExcessoHorasDiaDocente(const CHorarioModulos& c, int dia, int docente) {
    return ExcessoHorasDia(c, Tipo::Docente, dia, docente);
}

int ExcessoSeguidasTurma(const CHorarioModulos& c, int dia, int turma) {
    return ExcessoSeguidas(c, Tipo::Turma, dia, turma);
}

int ExcessoSeguidasDocente(const CHorarioModulos& c, int dia, int docente) {
    return ExcessoSeguidas(c, Tipo::Docente, dia, docente);
}

int DefeitoSeguidasTurma(const CHorarioModulos& c, int dia, int turma) {
    return DefeitoSeguidas(c, Tipo::Turma, dia, turma);
}

int DefeitoSeguidasDocente(const CHorarioModulos& c, int dia, int docente) {
    return DefeitoSeguidas(c, Tipo::Docente, dia, docente);
}

int EscolhaLivreTurma(const CHorarioModulos& c, int nivel, int turma) {
    return EscolhaLivre(c, Tipo::Turma, nivel, turma);
}

int EscolhaLivreDocente(const CHorarioModulos& c, int nivel, int docente) {
    return EscolhaLivre(c, Tipo::Docente, nivel, docente);
}

int EscolhaLivreDisc(const CHorarioModulos& c, int nivel, int turma) {
    const TurmaHorario* t = TurmaDoIndice(c, turma);
    if (!t)
        return 0;
    int n = 0;
    if (const CHorarioModulosPop* g = Grelhas(c)) {
        for (int d : g->GetDiscsTurma(turma)) {
            const DiscAtrib* disc = g->GetDisc(d);
            for (int dia = 1; dia <= c.GetNumDias(); ++dia) {
                for (int h = 1; h <= c.GetNumHoras(); ++h) {
                    const int s = c.GetSlot(dia, h);
                    if (g->GetEscolhaDisc(d, s) == nivel && !c.HasDisciplinaNaHora(dia, h, disc) &&
                        !g->IsDiscProibida(d, s))
                        ++n;
                }
            }
        }
        return n;
    }
    for (const DiscAtrib* disc : t->GetDiscAtribs()) {
        if (!disc)
            continue;
        for (int d = 1; d <= c.GetNumDias(); ++d) {
            for (int h = 1; h <= c.GetNumHoras(); ++h) {
                if (disc->GetEscolha(d, h) == nivel && !c.HasDisciplinaNaHora(d, h, disc) &&
                    !disc->IsProibida(d, h))
                    ++n;
            }
        }
    }
    return n;
}

int ProibidasTurma(const CHorarioModulos& c, int turma) {
    return ProibidasEntidade(c, Tipo::Turma, turma);
}

int ProibidasDocente(const CHorarioModulos& c, int docente) {
    return ProibidasEntidade(c, Tipo::Docente, docente);
}

int ProibidasDisc(const CHorarioModulos& c, int turma) {
    const TurmaHorario* t = TurmaDoIndice(c, turma);
    if (!t)
        return 0;
    int n = 0;
    if (const CHorarioModulosPop* g = Grelhas(c)) {
        for (int d : g->GetDiscsTurma(turma)) {
            const DiscAtrib* disc = g->GetDisc(d);
            for (int dia = 1; dia <= c.GetNumDias(); ++dia) {
                for (int h = 1; h <= c.GetNumHoras(); ++h) {
                    if (g->IsDiscProibidaBloco(d, c.GetSlot(dia, h)) && c.HasDisciplinaNaHora(dia, h, disc))
                        ++n;
                }
            }
        }
        return n;
    }
    for (const DiscAtrib* disc : t->GetDiscAtribs()) {
        if (!disc)
            continue;
        for (int d = 1; d <= c.GetNumDias(); ++d) {
            for (int h = 1; h <= c.GetNumHoras(); ++h) {
                if (c.HasDisciplinaNaHora(d, h, disc) && disc->IsProibidoBloco(d, h, 1))
                    ++n;
            }
        }
    }
    return n;
}

int CountSobrepostasTurma(const CHorarioModulos& c, int turma) {
    return Sobrepostas(c, Tipo::Turma, turma);
}

int CountSobrepostasDocente(const CHorarioModulos& c, int docente) {
    return Sobrepostas(c, Tipo::Docente, docente);
}

int TemAulasDocenteDia(const CHorarioModulos& c, int docente, int dia) {
    if (c.TemMascaras() && dia >= 1 && dia <= c.GetNumDias() && docente >= 0 &&
        docente < c.GetNumProfessores())
        return c.GetAulasProfessorDia(docente, dia) != 0 ? 1 : 0;
    for (int h = 1; h <= c.GetNumHoras(); ++h) {
        if (TemAulaDocente(c, dia, h, docente))
            return 1;
    }
    return 0;
}

int MesmaDiscDiaPosicao(const CHorarioModulos& c, int p, bool total) {
    const CPosicaoModulo* posicao = c.GetPosicao(p);
    if (!posicao->IsColocado())
        return 0;
    // Up to three distinct modules tell every case apart.
    const int b = c.CountMesmaDisciplinaDia(posicao->GetDia(), p, 3);
    if (total)
        return b > 1 ? 1 : 0;
    return b == 2 ? 2 : (b > 2 ? 1 : 0);
}

// The measure of one optional lesson of a class whose block is (dia, h, n), counted as the
// solution counts it: the class's teaching hours on the shorter side of the block within its
// half-day (split at the class's first free lunch hour), each side counted from the class's
// lesson farthest from the block.
int DistanciaOpcaoTurma(const CHorarioModulos& c, const TurmaHorario* turma, int dia, int h, int n) {
    const int fim = h + n - 1;
    if (std::uint64_t aulas = 0; c.TemMascaras() && c.HorasTurmaDia(turma, dia, aulas)) {
        // The same walks over the day's masks: from the first lesson met, the marked hours to the end.
        const int almoco = c.PrimeiraHoraAlmocoLivre(turma, dia, &aulas);
        const std::uint64_t marcadas = c.GetHorasMarcadas();
        const auto horas = [&c](int de, int ate) { return BlocoDia(c, de, ate - de + 1); };
        const auto subindo = [&](int de, int ate) {
            const std::uint64_t r = horas(de, ate);
            const std::uint64_t primeira = aulas & r;
            return primeira ? ContaBits(marcadas & r & ~((primeira & -primeira) - 1)) : 0;
        };
        const auto descendo = [&](int de, int ate) {
            const std::uint64_t r = horas(ate, de);
            const std::uint64_t primeira = aulas & r;
            return primeira ? ContaBits(marcadas & r &
                                        ((std::uint64_t{2} << (63 - std::countl_zero(primeira))) - 1))
                            : 0;
        };
        if (fim <= almoco - 1)
            return std::min(subindo(1, h - 1), descendo(almoco - 1, fim + 1));
        return std::min(subindo(almoco, h - 1), descendo(c.GetNumHoras(), fim + 1));
    }
    const int almoco = c.PrimeiraHoraAlmocoLivre(turma, dia);
    const auto conta = [&](int de, int ate, int passo) {
        int total = 0;
        bool aContar = false;
        for (int x = de; passo > 0 ? x <= ate : x >= ate; x += passo) {
            if (!aContar && c.HasTurmaNoBloco(dia, x, 1, turma))
                aContar = true;
            if (aContar && Marcada(c, x))
                ++total;
        }
        return total;
    };
    if (fim <= almoco - 1)
        return std::min(conta(1, h - 1, 1), conta(almoco - 1, fim + 1, -1));
    return std::min(conta(almoco, h - 1, 1), conta(c.GetNumHoras(), fim + 1, -1));
}

// An optional module's measure; a composite's is the sum of its optional members' measures, each
// with its own class and duration at the composite's day and hour, as the solution counts it.
int DistanciaOpcao(const CHorarioModulos& c, int m) {
    if (!IsIndiceModulo(c, m) || !c.IsOpcao(m))
        return 0;
    const CPosicaoModulo* p = c.GetPosicao(m);
    if (!p->IsColocado())
        return 0;
    const int dia = p->GetDia();
    const int h = p->GetHora();
    if (p->IsSimples()) {
        const TurmaHorario* turma = p->GetModulo()->GetTurmaHorario();
        return turma ? DistanciaOpcaoTurma(c, turma, dia, h, p->GetDuracao()) : 0;
    }
    int total = 0;
    for (int k = 0; k < p->GetNumMembros(); ++k) {
        const CPosicaoModulo* membro = p->GetMembro(k);
        const TurmaHorario* turma = membro->GetModulo()->GetTurmaHorario();
        if (membro->IsOpcao() && turma)
            total += DistanciaOpcaoTurma(c, turma, dia, h, membro->GetDuracao());
    }
    return total;
}

// Whether two positions have a class in common.
bool PartilhamTurma(const CPosicaoModulo* a, const CPosicaoModulo* b) {
    for (int i = 0; i < a->GetNumIdsTurma(); ++i) {
        for (int j = 0; j < b->GetNumIdsTurma(); ++j) {
            if (a->GetIdTurma(i) == b->GetIdTurma(j))
                return true;
        }
    }
    return false;
}

// Every optional module of placed m's day that shares a class with m (any member's class of a
// composite): m's lessons bound its half-day and decide its classes' lunch hour.
void VizinhosOpcao(const CHorarioModulos& c, int m, std::vector<int>& vizinhos) {
    vizinhos.clear();
    const CPosicaoModulo* pm = c.GetPosicao(m);
    const int s = c.GetSlot(pm->GetDia(), 1);
    // The optional modules of m's classes whose blocks enter the day's cells, as the scan below
    // finds them.
    const CHorarioModulosPop* pop = c.GetPopulacao();
    bool naLista = pop != nullptr;
    for (int i = 0; i < pm->GetNumIdsTurma() && naLista; ++i)
        naLista = pm->GetIdTurma(i) >= 0 && pm->GetIdTurma(i) < c.GetNumTurmas();
    if (naLista) {
        const int fimDia = s >= 0 ? std::min(s + c.GetNumHoras(), c.GetNumCelulas()) - 1 : -1;
        for (int i = 0; i < pm->GetNumIdsTurma(); ++i) {
            for (int j : pop->GetOpcoesTurma(pm->GetIdTurma(i))) {
                if (j == m || !c.IsColocado(j) ||
                    std::find(vizinhos.begin(), vizinhos.end(), j) != vizinhos.end())
                    continue;
                const CPosicaoModulo* pj = c.GetPosicao(j);
                const int sj = c.GetSlot(pj->GetDia(), pj->GetHora());
                const int fimj = std::min(sj + pj->GetDuracao(), c.GetNumCelulas()) - 1;
                if (sj >= 0 && sj <= fimDia && fimj >= s)
                    vizinhos.push_back(j);
            }
        }
        return;
    }
    for (int k = 0; s >= 0 && k < c.GetNumHoras() && s + k < c.GetNumCelulas(); ++k) {
        for (std::int16_t j : c.GetCelula(s + k).GetModulos()) {
            if (j == m || !c.IsOpcao(j) || std::find(vizinhos.begin(), vizinhos.end(), j) != vizinhos.end())
                continue;
            if (PartilhamTurma(pm, c.GetPosicao(j)))
                vizinhos.push_back(j);
        }
    }
}

// ---- Terms of the shape of a day.

int CustoTurmaFuros(CHorarioModulos& c, int m) {
    return CustoFuros(c, m, Tipo::Turma);
}

int CustoDocFuros(CHorarioModulos& c, int m) {
    return CustoFuros(c, m, Tipo::Docente);
}

int CustoTurmaAlmoco(CHorarioModulos& c, int m) {
    return CustoAlmoco(c, m, Tipo::Turma);
}

int CustoDocAlmoco(CHorarioModulos& c, int m) {
    return CustoAlmoco(c, m, Tipo::Docente);
}

int CustoTurmaMaxAulasDia(CHorarioModulos& c, int m) {
    return CustoMaxDia(c, m, Tipo::Turma);
}

int CustoDocMaxAulasDia(CHorarioModulos& c, int m) {
    return CustoMaxDia(c, m, Tipo::Docente);
}

int CustoTurmaMaxAulasSeguidas(CHorarioModulos& c, int m) {
    return CustoMaxSeguidas(c, m, Tipo::Turma);
}

int CustoDocMaxAulasSeguidas(CHorarioModulos& c, int m) {
    return CustoMaxSeguidas(c, m, Tipo::Docente);
}

int CustoTurmaMinAulasSeguidas(CHorarioModulos& c, int m) {
    return CustoMinSeguidas(c, m, Tipo::Turma);
}

int CustoDocMinAulasSeguidas(CHorarioModulos& c, int m) {
    return CustoMinSeguidas(c, m, Tipo::Docente);
}

// ---- Further terms.

int CustoTurmaTemposProib(CHorarioModulos& c, int m) {
    return CustoProibidas(c, m, Tipo::Turma);
}

int CustoDocTemposProib(CHorarioModulos& c, int m) {
    return CustoProibidas(c, m, Tipo::Docente);
}

int CustoDiscTemposProib(CHorarioModulos& c, int m) {
    if (!IsIndiceModulo(c, m)) {
        int total = 0;
        for (int t = 0; t < c.GetNumTurmas(); ++t)
            total += ProibidasDisc(c, t);
        return total;
    }
    const CPosicaoModulo* p = c.GetPosicao(m);
    if (!p->IsColocado())
        return 0;
    const int dia = p->GetDia();
    const int hora = p->GetHora();
    const int com = ProibidasDiscBloco(c, m, *p, dia, hora);
    Retirado fora(c, m);
    return com - ProibidasDiscBloco(c, m, *p, dia, hora);
}

int CustoTurmaAulasSobrepostas(CHorarioModulos& c, int m) {
    return CustoSobrepostas(c, m, Tipo::Turma);
}

int CustoDocAulasSobrepostas(CHorarioModulos& c, int m) {
    return CustoSobrepostas(c, m, Tipo::Docente);
}

int CustoTurmaHorasEscolha(CHorarioModulos& c, int nivel, int m) {
    return CustoEscolha(c, nivel, m, Tipo::Turma);
}

int CustoDocHorasEscolha(CHorarioModulos& c, int nivel, int m) {
    return CustoEscolha(c, nivel, m, Tipo::Docente);
}

int CustoDiscHorasEscolha(CHorarioModulos& c, int nivel, int m) {
    if (!IsIndiceModulo(c, m)) {
        int total = 0;
        for (int t = 0; t < c.GetNumTurmas(); ++t)
            total += EscolhaLivreDisc(c, nivel, t);
        return total;
    }
    const CPosicaoModulo* p = c.GetPosicao(m);
    if (!p->IsColocado())
        return 0;
    const int dia = p->GetDia();
    const int hora = p->GetHora();
    Retirado fora(c, m);
    return EscolhaLivreDiscBloco(c, m, *p, nivel, dia, hora);
}

int CustoDocDiasAulas(CHorarioModulos& c, int m) {
    const auto conta = [&c](int e, int d) { return TemAulasDocenteDia(c, e, d); };
    if (!IsIndiceModulo(c, m))
        return Todos(c, Tipo::Docente, true, conta);
    return ComMenosSem(c, m, Tipo::Docente, conta);
}

int CustoDiscAulasMesmaDisc(CHorarioModulos& c, int m) {
    if (IsIndiceModulo(c, m))
        return MesmaDiscDiaPosicao(c, m, false);
    int total = 0;
    for (int p = 0; p < c.GetNumPosicoes(); ++p)
        total += MesmaDiscDiaPosicao(c, p, true);
    return total;
}

int CustoTurmaDiscOpcao(CHorarioModulos& c, int m) {
    if (!IsIndiceModulo(c, m)) {
        int total = 0;
        for (int p = 0; p < c.GetNumPosicoes(); ++p)
            total += DistanciaOpcao(c, p);
        return total;
    }
    const CPosicaoModulo* pm = c.GetPosicao(m);
    if (!pm->IsColocado())
        return 0;
    std::vector<int>& vizinhos = t_Vizinhos;
    VizinhosOpcao(c, m, vizinhos);
    int total = DistanciaOpcao(c, m);
    int com = 0;
    for (int j : vizinhos)
        com += DistanciaOpcao(c, j);
    int sem = 0;
    {
        Retirado fora(c, m);
        for (int j : vizinhos)
            sem += DistanciaOpcao(c, j);
    }
    return total + com - sem;
}

int CustoTurmaAulasSemSala(CHorarioModulos& c, int m) {
    if (IsIndiceModulo(c, m))
        return c.GetPosicao(m)->GetTemposSemSala();
    int total = 0;
    for (int p = 0; p < c.GetNumPosicoes(); ++p)
        total += c.GetPosicao(p)->GetTemposSemSala();
    return total;
}

int CustoAulasPorColocar(CHorarioModulos& c, int m) {
    if (IsIndiceModulo(c, m))
        return c.GetPosicao(m)->GetTemposPorColocar();
    int total = 0;
    for (int p = 0; p < c.GetNumModulos(); ++p)
        total += c.GetPosicao(p)->GetTemposPorColocar();
    return total;
}

int CustoDiscEspacoAulas(CHorarioModulos& c, int m) {
    CHorarioModulosPop* pop = c.GetPopulacao();
    if (!pop)
        return 0;
    if (!IsIndiceModulo(c, m))
        return pop->GetViolacoesEspacamento(c, -1, 0, 0) + pop->GetAproximacao(c, -1);
    const CPosicaoModulo* p = c.GetPosicao(m);
    return pop->GetViolacoesEspacamento(c, m, p->GetDia(), p->GetHora()) + pop->GetAproximacao(c, m);
}

// ---- The one-module evaluation of every criterion at once.

namespace {

// The criteria of one entity kind's terms, in the candidate's order (-1: none).
struct CriteriosTipo {
    int furos, almoco, maxDia, maxSeg, minSeg, proib, sobrep, dias;
    int escolha[3];
};
constexpr CriteriosTipo CriteriosTurma{0, 11, 5, 6, 7, 8, 9, -1, {2, 3, 4}};
constexpr CriteriosTipo CriteriosDocente{12, 23, 19, 20, 21, 17, 18, 13, {14, 15, 16}};
constexpr int CriterioSemSala = 1;
constexpr int CriterioEscolhaDisc[3] = {24, 25, 26};
constexpr int CriterioEspacoAulas = 27;
constexpr int CriterioDiscProib = 28;
constexpr int CriterioMesmaDisc = 29;
constexpr int CriterioOpcao = 30;

// One entity kind's counts over the module's entities on its day, in one state of the candidate.
struct PartesTipo {
    int furos = 0, almoco = 0, maxDia = 0, maxSeg = 0, minSeg = 0, proib = 0, dias = 0;
    bool excedeDia = false, excedeSeg = false;
};

// Per entity of the module, the overlaps of its block with the module in place.
thread_local std::vector<int> t_Sobrepostas;

bool Activo(const CHorarioModulos& c, int criterio) {
    return criterio >= 0 && c.GetPeso(criterio) >= 1;
}

// What the one-module evaluation reads of the candidate's problem once: the rule parameters, the
// time units per hour, the day table and the grids with their per-day prohibitions.
struct ContextoCandidato {
    const ParamOptimizacao* param;
    double temposHora;
    const STabelaDias* t;
    const CHorarioModulosPop* g;
    explicit ContextoCandidato(const CHorarioModulos& c)
        : param(c.GetParam()), temposHora(c.GetTemposHora()), t(TabelaDe(c)), g(Grelhas(c)) {
        if (g && !g->TemProibidasDia())
            g = nullptr;
    }
    // As LimiteActivo.
    int Limite(Regra regra) const {
        return regra.peso > 0 ? std::max(0, static_cast<int>(regra.limite * temposHora)) : 0;
    }
};

// What ContaTipo counts for one entity kind, read once per one-module evaluation: which terms
// count, the rules' limits and the day table when it answers these limits, and the grids' day
// prohibitions (null without them).
struct ContextoTipo {
    Tipo tipo;
    const CriteriosTipo& k;
    bool furos, almoco, maxDia, maxSeg, minSeg, dias, proib;
    int ltDia = 0, ltMaxSeg = 0, ltMinSeg = 0;
    const STabelaDias* t;
    const CHorarioModulosPop* g;
    ContextoTipo(const CHorarioModulos& c, const ContextoCandidato& x, Tipo tipo_, const CriteriosTipo& k_)
        : tipo(tipo_), k(k_), furos(Activo(c, k.furos)), almoco(Activo(c, k.almoco)),
          maxDia(Activo(c, k.maxDia)), maxSeg(Activo(c, k.maxSeg)), minSeg(Activo(c, k.minSeg)),
          dias(Activo(c, k.dias)), proib(Activo(c, k.proib)), t(x.t), g(x.g) {
        if (maxDia)
            ltDia = x.Limite(RegraMaxDia(x.param, tipo));
        if (maxSeg)
            ltMaxSeg = x.Limite(RegraMaxSeguidas(x.param, tipo));
        if (minSeg)
            ltMinSeg = x.Limite(RegraMinSeguidas(x.param, tipo));
        const int kt = IndiceTipo(tipo);
        if (t && ((maxSeg && ltMaxSeg != t->limiteMax[kt]) || (minSeg && ltMinSeg != t->limiteMin[kt])))
            t = nullptr;
    }
    // The entity's prohibited hours of the day (bit h); g is set, the entity and day exist.
    std::uint64_t Proibidas(int e, int dia) const {
        return tipo == Tipo::Turma ? g->GetProibidasTurmaDia(e, dia) : g->GetProibidasProfessorDia(e, dia);
    }
};

// Adds one entity's day, read from the day table (set, answering the context's limits), to r and
// its prohibited lessons of the block to proib.
void SomaDiaTabela(const CHorarioModulos& c, const ContextoTipo& x0, int dia, int e, std::uint64_t bits,
                   std::uint64_t proibidas, std::uint64_t bloco, PartesTipo& r, int& proib) {
    const STabelaDias::SEntrada& x = x0.t->entradas[static_cast<size_t>(bits >> 1)];
    const int kt = IndiceTipo(x0.tipo);
    // A gap at a prohibited hour is no gap; the entry counts them all.
    if (x0.furos)
        r.furos += !x0.g ? FurosLacunas(c, x0.tipo, dia, e, x.lacunasManha) +
                               FurosLacunas(c, x0.tipo, dia, e, x.lacunasTarde)
                   : ((x.lacunasManha | x.lacunasTarde) & proibidas) == 0
                       ? x.furos
                       : ContaBits(x.lacunasManha & ~proibidas) + ContaBits(x.lacunasTarde & ~proibidas);
    if (const std::uint64_t proibidasBloco = bits & bloco & proibidas; proibidasBloco != 0)
        proib += ContaBits(proibidasBloco);
    if (x0.almoco)
        r.almoco += x.almoco;
    if (x0.maxDia && x0.ltDia > 0) {
        const int v = std::max(0, x.aulas - x0.ltDia);
        r.maxDia += v;
        r.excedeDia = r.excedeDia || v > 0;
    }
    if (x0.maxSeg) {
        r.maxSeg += x.excesso[kt];
        r.excedeSeg = r.excedeSeg || x.excesso[kt] > 0;
    }
    if (x0.minSeg)
        r.minSeg += x.defeito[kt];
    if (x0.dias)
        r.dias += bits != 0 ? 1 : 0;
}

// The module's day and hour are given: without it, its position holds none. With fora the candidate
// is counted as it is without the module (see ForaDoBloco), which needs the day table.
void ContaTipo(const CHorarioModulos& c, const CPosicaoModulo& p, const ContextoTipo& x0, int dia, int hora,
               PartesTipo& r, const std::uint64_t* fora = nullptr) {
    const Tipo tipo = x0.tipo;
    const bool furos = x0.furos, almoco = x0.almoco, maxDia = x0.maxDia, maxSeg = x0.maxSeg,
               minSeg = x0.minSeg, dias = x0.dias;
    const int ltDia = x0.ltDia, ltMaxSeg = x0.ltMaxSeg, ltMinSeg = x0.ltMinSeg;
    const STabelaDias* t = x0.t;
    // With the grids' day prohibitions the prohibited lessons of the block are counted with the
    // day's terms, from the block's hours inside the day (bit h: hour h).
    const std::uint64_t bloco = BlocoDia(c, hora, p.GetDuracao());
    bool proibLidas = x0.proib && x0.g;
    int proib = 0;
    for (int j = 0; j < NumEntidadesPosicao(p, tipo); ++j) {
        const int e = EntidadePosicao(p, tipo, j);
        AulasDoDia a = LeAulas(c, tipo, dia, e);
        if (fora)
            a.bits &= ~fora[j];
        if (t && a.rapido) {
            SomaDiaTabela(c, x0, dia, e, a.bits, x0.g ? x0.Proibidas(e, dia) : 0, bloco, r, proib);
            continue;
        }
        if (furos)
            r.furos += FurosDiaTodo(c, tipo, e, dia);
        if (almoco)
            r.almoco += FaltaAlmocoDia(c, tipo, e, dia, 0, 0);
        if (maxDia) {
            const int v = ExcessoHorasDiaLimite(c, tipo, dia, e, ltDia);
            r.maxDia += v;
            r.excedeDia = r.excedeDia || v > 0;
        }
        if (maxSeg || minSeg) {
            int excesso = 0, defeito = 0;
            SeguidasLimites(c, tipo, dia, e, ltMaxSeg, ltMinSeg, excesso, defeito);
            r.maxSeg += excesso;
            r.excedeSeg = r.excedeSeg || excesso > 0;
            r.minSeg += defeito;
        }
        if (dias)
            r.dias += TemAulasDocenteDia(c, e, dia);
        proibLidas = false;
    }
    if (x0.proib)
        r.proib = proibLidas ? proib : ProibidasBloco(c, p, tipo, dia, hora, fora);
}

// ContaTipo with the module in place (com) and without it (sem: the hours fora[j] out of each
// entity's day, see ForaDoBloco) in one pass over the entities' days. False, with com and sem
// empty, where a day is not read from the day table.
bool ContaTipoComSem(const CHorarioModulos& c, const CPosicaoModulo& p, const ContextoTipo& x0, int dia,
                     int hora, const std::uint64_t* fora, PartesTipo& com, PartesTipo& sem) {
    if (!x0.t)
        return false;
    const std::uint64_t bloco = BlocoDia(c, hora, p.GetDuracao());
    com = PartesTipo{};
    sem = PartesTipo{};
    int proibCom = 0, proibSem = 0;
    for (int j = 0; j < NumEntidadesPosicao(p, x0.tipo); ++j) {
        const int e = EntidadePosicao(p, x0.tipo, j);
        const AulasDoDia a = LeAulas(c, x0.tipo, dia, e);
        if (!a.rapido) {
            com = PartesTipo{};
            sem = PartesTipo{};
            return false;
        }
        const std::uint64_t proibidas = x0.g ? x0.Proibidas(e, dia) : 0;
        SomaDiaTabela(c, x0, dia, e, a.bits, proibidas, bloco, com, proibCom);
        SomaDiaTabela(c, x0, dia, e, a.bits & ~fora[j], proibidas, bloco, sem, proibSem);
    }
    if (x0.proib) {
        com.proib = x0.g ? proibCom : ProibidasBloco(c, p, x0.tipo, dia, hora);
        sem.proib = x0.g ? proibSem : ProibidasBloco(c, p, x0.tipo, dia, hora, fora);
    }
    return true;
}

// The module's own lessons per cell of its block for each of its entities of a kind (the times the
// entity is listed), and the block's hours where the entity keeps no lesson once the module is
// out (bit h: its counter holds no more than the module's own lessons), read from the counters
// with the module in place. The block lies inside its day and the entities exist (see
// SemPelosContadores).
void ForaDoBloco(const CHorarioModulos& c, const CPosicaoModulo& p, Tipo tipo, int dia, int hora,
                 std::uint64_t* fora, int* proprias) {
    const int n = NumEntidadesPosicao(p, tipo);
    const int slot = c.GetSlot(dia, hora);
    for (int j = 0; j < n; ++j) {
        const int e = EntidadePosicao(p, tipo, j);
        int vezes = 0;
        for (int i = 0; i < n; ++i)
            vezes += EntidadePosicao(p, tipo, i) == e ? 1 : 0;
        std::uint64_t bits = 0;
        for (int k = 0; k < p.GetDuracao(); ++k) {
            const int aulas =
                tipo == Tipo::Turma ? c.GetContadorTurma(e, slot + k) : c.GetContadorProfessor(e, slot + k);
            if (aulas <= vezes)
                bits |= std::uint64_t{1} << (hora + k);
        }
        fora[j] = bits;
        proprias[j] = vezes;
    }
}

// Whether the counts without the module can be read from the counters with it in place: a simple
// position (its entities count in every cell of its block) whose block lies inside its day, with
// known entities and the day table for both kinds.
bool SemPelosContadores(const CHorarioModulos& c, const CPosicaoModulo& p, int dia, int hora,
                        const ContextoTipo& turma, const ContextoTipo& docente) {
    if (!p.IsSimples() || !turma.t || !docente.t || p.GetDuracao() < 1 || dia < 1 || dia > c.GetNumDias() ||
        hora < 1 || hora + p.GetDuracao() - 1 > c.GetNumHoras() || c.GetSlot(dia, hora) < 0)
        return false;
    for (const Tipo tipo : {Tipo::Turma, Tipo::Docente}) {
        for (int j = 0; j < NumEntidadesPosicao(p, tipo); ++j) {
            const int e = EntidadePosicao(p, tipo, j);
            if (e < 0 || e >= NumEntidades(c, tipo))
                return false;
        }
    }
    return true;
}

thread_local std::vector<std::uint64_t> t_Fora;
thread_local std::vector<int> t_Proprias;

// The overlaps of each entity's block with the module in place, appended to com; whether any has one.
bool SobrepostasCom(const CHorarioModulos& c, const CPosicaoModulo& p, Tipo tipo, std::vector<int>& com) {
    bool alguma = false;
    for (int j = 0; j < NumEntidadesPosicao(p, tipo); ++j) {
        com.push_back(
            SobrepostasBloco(c, tipo, EntidadePosicao(p, tipo, j), p.GetDia(), p.GetHora(), p.GetDuracao()));
        alguma = alguma || com.back() > 0;
    }
    return alguma;
}

int SobrepostasMenosSem(const CHorarioModulos& c, const CPosicaoModulo& p, Tipo tipo, int dia, int hora,
                        const std::vector<int>& com, size_t inicio, const int* proprias) {
    int total = 0;
    for (int j = 0; j < NumEntidadesPosicao(p, tipo); ++j) {
        const int v = com[inicio + static_cast<size_t>(j)];
        if (v > 0)
            total += v - SobrepostasBloco(c, tipo, EntidadePosicao(p, tipo, j), dia, hora, p.GetDuracao(),
                                          proprias ? proprias[j] : 0);
    }
    return total;
}

// Whether a term counts the state without the module whatever it found with it.
bool PrecisaSem(const CHorarioModulos& c, const CriteriosTipo& k) {
    if (Activo(c, k.furos) || Activo(c, k.almoco) || Activo(c, k.minSeg) || Activo(c, k.proib) ||
        Activo(c, k.dias))
        return true;
    for (int criterio : k.escolha) {
        if (Activo(c, criterio))
            return true;
    }
    return false;
}

// The day terms' changes of the kind, for the criteria its context counts.
void Diferencas(const ContextoTipo& x, const PartesTipo& com, const PartesTipo& sem,
                CHorarioModulos::Valores& v) {
    const auto poe = [&](bool activo, int criterio, int valor) {
        if (activo)
            v[static_cast<size_t>(criterio)] = valor;
    };
    const CriteriosTipo& k = x.k;
    poe(x.furos, k.furos, com.furos - sem.furos);
    poe(x.almoco, k.almoco, com.almoco - sem.almoco);
    poe(x.maxDia, k.maxDia, com.excedeDia ? com.maxDia - sem.maxDia : 0);
    poe(x.maxSeg, k.maxSeg, com.excedeSeg ? com.maxSeg - sem.maxSeg : 0);
    poe(x.minSeg, k.minSeg, com.minSeg - sem.minSeg);
    poe(x.proib, k.proib, com.proib - sem.proib);
    poe(x.dias, k.dias, com.dias - sem.dias);
}

} // namespace

void CustosModulo(CHorarioModulos& c, int m, CHorarioModulos::Valores& v) {
    v.fill(0);
    const CPosicaoModulo* p = c.GetPosicao(m);
    if (Activo(c, CriterioSemSala))
        v[CriterioSemSala] = p->GetTemposSemSala();
    if (Activo(c, CriterioEspacoAulas))
        v[CriterioEspacoAulas] = CustoDiscEspacoAulas(c, m);
    if (Activo(c, CriterioMesmaDisc))
        v[CriterioMesmaDisc] = MesmaDiscDiaPosicao(c, m, false);
    if (!p->IsColocado())
        return;
    const int dia = p->GetDia();
    const int hora = p->GetHora();

    // With the module in place, and for a simple module whose block lies in its day, without it in
    // the same pass when a term will need it: counted out from the counters with it in place.
    const ContextoCandidato contexto(c);
    const ContextoTipo contextoTurma(c, contexto, Tipo::Turma, CriteriosTurma);
    const ContextoTipo contextoDocente(c, contexto, Tipo::Docente, CriteriosDocente);
    const bool discProib = Activo(c, CriterioDiscProib);
    bool escolhaDisc = false;
    for (int criterio : CriterioEscolhaDisc)
        escolhaDisc = escolhaDisc || Activo(c, criterio);
    const bool opcao = Activo(c, CriterioOpcao);
    const bool precisaSem = PrecisaSem(c, CriteriosTurma) || PrecisaSem(c, CriteriosDocente);
    // The class and teacher terms without it read the counters with it in place; the subject terms
    // read the subject counters and cells, which keep the module: it leaves those for them.
    const bool pelosContadores = SemPelosContadores(c, *p, dia, hora, contextoTurma, contextoDocente);
    const bool disciplinas = discProib || escolhaDisc || opcao;
    const int turmas = NumEntidadesPosicao(*p, Tipo::Turma);
    std::uint64_t* fora = nullptr;
    int* proprias = nullptr;
    if (pelosContadores) {
        const size_t total = static_cast<size_t>(turmas + NumEntidadesPosicao(*p, Tipo::Docente));
        if (t_Fora.size() < total) {
            t_Fora.resize(total);
            t_Proprias.resize(total);
        }
        fora = t_Fora.data();
        proprias = t_Proprias.data();
        ForaDoBloco(c, *p, Tipo::Turma, dia, hora, fora, proprias);
        ForaDoBloco(c, *p, Tipo::Docente, dia, hora, fora + turmas, proprias + turmas);
    }
    PartesTipo turmaCom, docenteCom, turmaSem, docenteSem;
    const bool turmaSemLida = pelosContadores && precisaSem &&
                              ContaTipoComSem(c, *p, contextoTurma, dia, hora, fora, turmaCom, turmaSem);
    const bool docenteSemLida =
        pelosContadores && precisaSem &&
        ContaTipoComSem(c, *p, contextoDocente, dia, hora, fora + turmas, docenteCom, docenteSem);
    if (!turmaSemLida)
        ContaTipo(c, *p, contextoTurma, dia, hora, turmaCom);
    if (!docenteSemLida)
        ContaTipo(c, *p, contextoDocente, dia, hora, docenteCom);
    std::vector<int>& sobrepostas = t_Sobrepostas;
    sobrepostas.clear();
    bool sobrepostasTurma = false, sobrepostasDocente = false;
    if (Activo(c, CriteriosTurma.sobrep))
        sobrepostasTurma = SobrepostasCom(c, *p, Tipo::Turma, sobrepostas);
    const size_t inicioDocente = sobrepostas.size();
    if (Activo(c, CriteriosDocente.sobrep))
        sobrepostasDocente = SobrepostasCom(c, *p, Tipo::Docente, sobrepostas);
    const int discProibCom = discProib ? ProibidasDiscBloco(c, m, *p, dia, hora) : 0;
    std::vector<int>& vizinhos = t_Vizinhos;
    int opcaoCom = 0;
    if (opcao) {
        VizinhosOpcao(c, m, vizinhos);
        opcaoCom = DistanciaOpcao(c, m);
        for (int j : vizinhos)
            opcaoCom += DistanciaOpcao(c, j);
    }
    const bool sem = precisaSem || discProib || escolhaDisc || opcao || turmaCom.excedeDia ||
                     turmaCom.excedeSeg || docenteCom.excedeDia || docenteCom.excedeSeg || sobrepostasTurma ||
                     sobrepostasDocente;
    if (!sem) {
        Diferencas(contextoTurma, turmaCom, PartesTipo{}, v);
        Diferencas(contextoDocente, docenteCom, PartesTipo{}, v);
        return;
    }

    // Without it: for a simple module whose block lies in its day the class and teacher terms are
    // counted out from the counters with it in place, and it leaves the subject counters and cells
    // for the subject terms; any other is taken out once for every term and put back at the same
    // day and hour. Either way it ends last in its cells' lists, as each term's own count leaves it.
    const auto algumNivel = [&c](const CriteriosTipo& k) {
        return Activo(c, k.escolha[0]) || Activo(c, k.escolha[1]) || Activo(c, k.escolha[2]);
    };
    const auto poeNiveis = [&](const int(&criterios)[3], const NiveisEscolha& niveis) {
        // Covering a free choice cell lowers the whole count.
        for (int nivel = 1; nivel <= 3; ++nivel) {
            if (Activo(c, criterios[nivel - 1]))
                v[static_cast<size_t>(criterios[nivel - 1])] = -niveis[static_cast<size_t>(nivel)];
        }
    };
    const auto contaSemTipos = [&](const std::uint64_t* foraTurma, const std::uint64_t* foraDocente,
                                   const int* propriasTurma, const int* propriasDocente) {
        if (!turmaSemLida)
            ContaTipo(c, *p, contextoTurma, dia, hora, turmaSem, foraTurma);
        if (!docenteSemLida)
            ContaTipo(c, *p, contextoDocente, dia, hora, docenteSem, foraDocente);
        Diferencas(contextoTurma, turmaCom, turmaSem, v);
        Diferencas(contextoDocente, docenteCom, docenteSem, v);
        if (sobrepostasTurma)
            v[static_cast<size_t>(CriteriosTurma.sobrep)] =
                SobrepostasMenosSem(c, *p, Tipo::Turma, dia, hora, sobrepostas, 0, propriasTurma);
        if (sobrepostasDocente)
            v[static_cast<size_t>(CriteriosDocente.sobrep)] = SobrepostasMenosSem(
                c, *p, Tipo::Docente, dia, hora, sobrepostas, inicioDocente, propriasDocente);
        // Each entity kind's choice levels read in one pass when one of them counts.
        if (algumNivel(CriteriosTurma)) {
            NiveisEscolha niveis{};
            EscolhaBlocoNiveis(c, *p, Tipo::Turma, dia, hora, niveis, foraTurma);
            poeNiveis(CriteriosTurma.escolha, niveis);
        }
        if (algumNivel(CriteriosDocente)) {
            NiveisEscolha niveis{};
            EscolhaBlocoNiveis(c, *p, Tipo::Docente, dia, hora, niveis, foraDocente);
            poeNiveis(CriteriosDocente.escolha, niveis);
        }
    };
    const auto contaSemDisciplinas = [&]() {
        if (escolhaDisc) {
            NiveisEscolha niveis{};
            EscolhaLivreDiscNiveis(c, m, *p, dia, hora, niveis);
            poeNiveis(CriterioEscolhaDisc, niveis);
        }
        if (discProib)
            v[CriterioDiscProib] = discProibCom - ProibidasDiscBloco(c, m, *p, dia, hora);
        if (opcao) {
            int opcaoSem = 0;
            for (int j : vizinhos)
                opcaoSem += DistanciaOpcao(c, j);
            v[CriterioOpcao] = opcaoCom - opcaoSem;
        }
    };
    if (pelosContadores) {
        contaSemTipos(fora, fora + turmas, proprias, proprias + turmas);
        if (!disciplinas) {
            c.PoeUltimoNasCelulas(m);
            return;
        }
        Retirado retirado(c, m, false);
        contaSemDisciplinas();
        return;
    }
    Retirado retirado(c, m);
    contaSemTipos(nullptr, nullptr, nullptr, nullptr);
    contaSemDisciplinas();
}

// ---- Placement tests.

namespace {

int ExcessoHorasDiaEm(const CHorarioModulos& c, Tipo tipo, int d, int h, int m) {
    const Regra regra = RegraMaxDia(c, tipo);
    const int lt = LimiteTempos(c, regra.limite);
    if (regra.peso <= 0 || lt <= 0 || !NaSemana(c, d, h))
        return 0;
    const CPosicaoModulo* p = c.GetPosicao(m);
    const int fim = h + p->GetDuracao() - 1;
    int total = 0;
    // The block's hours of the day, bit x for hour x.
    std::uint64_t bloco = 0;
    for (int x = h; x <= std::min(fim, c.GetNumHoras()) && c.TemMascaras(); ++x)
        bloco |= std::uint64_t{1} << x;
    for (int j = 0; j < NumEntidadesPosicao(*p, tipo); ++j) {
        const int e = EntidadePosicao(*p, tipo, j);
        const AulasDoDia a = LeAulas(c, tipo, d, e);
        int n = 0;
        if (a.rapido) {
            n = ContaBits(a.bits | bloco);
        } else {
            for (int x = 1; x <= c.GetNumHoras(); ++x)
                n += (a.Tem(x) || (x >= h && x <= fim)) ? 1 : 0;
        }
        total += std::max(0, n - lt);
    }
    return total;
}

// The marked hours of the run that a block [h, h + duracao - 1] joins, with seguem the hours that do
// not end a run (unmarked hours and the entity's lessons; bit 0 never set).
int MarcadasNaSequencia(std::uint64_t seguem, std::uint64_t marcadas, int h, int duracao) {
    const std::uint64_t ateBloco = (std::uint64_t{1} << h) - 1;
    const std::uint64_t aposBloco = ~((std::uint64_t{1} << (h + duracao)) - 1);
    const std::uint64_t bloco = ~ateBloco & ~aposBloco;
    const std::uint64_t paraTras = ~seguem & ateBloco;
    const std::uint64_t antes = ateBloco & ~((std::uint64_t{2} << (63 - std::countl_zero(paraTras))) - 1);
    const std::uint64_t paraDiante = ~seguem & aposBloco;
    const std::uint64_t depois =
        paraDiante != 0
            ? ((std::uint64_t{1} << std::countr_zero(paraDiante)) - (std::uint64_t{1} << (h + duracao)))
            : aposBloco;
    return ContaBits(marcadas & (antes | bloco | depois));
}

// The day's hours 1..horas, bit h for hour h (the candidate has at least one hour).
std::uint64_t HorasDoDia(const CHorarioModulos& c) {
    return ((std::uint64_t{2} << (c.GetNumHoras() - 1)) - 1) << 1;
}

// The day's marked hours, bit h for hour h.
std::uint64_t MarcadasDoDia(const CHorarioModulos& c) {
    return c.GetHorasMarcadas() & HorasDoDia(c);
}

int ExcessoSeguidasEm(const CHorarioModulos& c, Tipo tipo, int d, int h, int m,
                      const SEntidadesDia* dia = nullptr) {
    const Regra regra = RegraMaxSeguidas(c, tipo);
    const int lt = LimiteTempos(c, regra.limite);
    if (regra.peso <= 0 || lt <= 0 || !NaSemana(c, d, h))
        return 0;
    const CPosicaoModulo* p = c.GetPosicao(m);
    const int duracao = p->GetDuracao();
    const int horas = c.GetNumHoras();
    int total = 0;
    // With masks: the hours that do not end the run (breaks and lessons) reached from the block on
    // either side, and the marked hours of the run with the block counted.
    const bool bitsCabem = c.TemMascaras() && h + duracao <= 63;
    const std::uint64_t marcadas = MarcadasDoDia(c);
    if (dia && dia->seguidasLidas && bitsCabem) {
        // No run can pass the limit when each entity's marked lessons and the block stay within it.
        if (dia->maxAulas + duracao <= lt)
            return 0;
        for (int j = 0; j < dia->numEntidades; ++j)
            total += std::max(0, MarcadasNaSequencia(dia->seguem[j], marcadas, h, duracao) - lt);
        return total;
    }
    const std::uint64_t todas = HorasDoDia(c);
    for (int j = 0; j < NumEntidadesPosicao(*p, tipo); ++j) {
        const int e = EntidadePosicao(*p, tipo, j);
        const AulasDoDia a = LeAulas(c, tipo, d, e);
        if (a.rapido && bitsCabem) {
            total +=
                std::max(0, MarcadasNaSequencia((~marcadas | a.bits) & todas, marcadas, h, duracao) - lt);
            continue;
        }
        int conta = 0;
        for (int x = h; x < h + duracao; ++x)
            conta += Marcada(c, x) ? 1 : 0;
        for (int x = h - 1; x >= 1; --x) {
            if (Marcada(c, x) && !a.Tem(x))
                break;
            conta += Marcada(c, x) ? 1 : 0;
        }
        for (int x = h + duracao; x <= horas; ++x) {
            if (Marcada(c, x) && !a.Tem(x))
                break;
            conta += Marcada(c, x) ? 1 : 0;
        }
        total += std::max(0, conta - lt);
    }
    return total;
}

bool ProibidaEm(const CHorarioModulos& c, Tipo tipo, int d, int h, int m) {
    if (!IsIndiceModulo(c, m))
        return false;
    const CPosicaoModulo* p = c.GetPosicao(m);
    const CHorarioModulosPop* g = Grelhas(c);
    const bool diaProibidas = g && g->TemProibidasDia();
    const std::uint64_t bloco = BlocoDia(c, h, p->GetDuracao());
    for (int j = 0; j < NumEntidadesPosicao(*p, tipo); ++j) {
        const int e = EntidadePosicao(*p, tipo, j);
        if (g && e >= 0 && e < NumEntidades(c, tipo) && NaSemana(c, d, h) &&
            NaSemana(c, d, h + p->GetDuracao() - 1)) {
            if (diaProibidas) {
                if ((bloco & (tipo == Tipo::Turma ? g->GetProibidasTurmaDia(e, d)
                                                  : g->GetProibidasProfessorDia(e, d))) != 0)
                    return true;
                continue;
            }
            for (int k = 0; k < p->GetDuracao(); ++k) {
                if (ProibidaCelula(*g, tipo, e, c.GetSlot(d, h + k)))
                    return true;
            }
            continue;
        }
        const TemHorario* horario = Horario(c, tipo, e);
        if (!horario)
            continue;
        // Every cell of the block: no move may put a lesson on a prohibited cell.
        for (int k = 0; k < p->GetDuracao(); ++k) {
            if (horario->IsProibida(d, h + k))
                return true;
        }
    }
    return false;
}

// Module m's entities of the kind when the day reads can take them: the day and every entity exist.
const CPosicaoModulo* EntidadesNoDia(const CHorarioModulos& c, Tipo tipo, int d, int m) {
    if (!IsIndiceModulo(c, m) || d < 1 || d > c.GetNumDias() || c.GetNumHoras() < 1)
        return nullptr;
    const CPosicaoModulo* p = c.GetPosicao(m);
    for (int j = 0; j < NumEntidadesPosicao(*p, tipo); ++j) {
        if (const int e = EntidadePosicao(*p, tipo, j); e < 0 || e >= NumEntidades(c, tipo))
            return nullptr;
    }
    return p;
}

// The union of the prohibited hours of module m's entities of the kind on day d.
void LeProibidasDia(const CHorarioModulos& c, Tipo tipo, int d, int m, SEntidadesDia& dia) {
    dia.proibidasTentadas = true;
    const CPosicaoModulo* p = EntidadesNoDia(c, tipo, d, m);
    const CHorarioModulosPop* g = Grelhas(c);
    if (!p || !g || !g->TemProibidasDia())
        return;
    dia.proibidasLidas = true;
    dia.proibidas = 0;
    for (int j = 0; j < NumEntidadesPosicao(*p, tipo); ++j) {
        const int e = EntidadePosicao(*p, tipo, j);
        dia.proibidas |=
            tipo == Tipo::Turma ? g->GetProibidasTurmaDia(e, d) : g->GetProibidasProfessorDia(e, d);
    }
}

// Per entity of module m of the kind, the hours of day d that do not end a run, as the candidate is now.
void LeSeguidasDia(const CHorarioModulos& c, Tipo tipo, int d, int m, SEntidadesDia& dia) {
    dia.seguidasTentadas = true;
    const CPosicaoModulo* p = EntidadesNoDia(c, tipo, d, m);
    if (!p || !c.TemMascaras() || NumEntidadesPosicao(*p, tipo) > SEntidadesDia::MaxEntidades)
        return;
    const int n = NumEntidadesPosicao(*p, tipo);
    const std::uint64_t marcadas = MarcadasDoDia(c);
    const std::uint64_t todas = HorasDoDia(c);
    const Regra regra = RegraMaxSeguidas(c, tipo);
    dia.seguidasLidas = true;
    dia.numEntidades = n;
    dia.limiteSeguidas = regra.peso > 0 ? std::max(0, LimiteTempos(c, regra.limite)) : 0;
    dia.maxAulas = 0;
    for (int j = 0; j < n; ++j) {
        const std::uint64_t aulas = AulasDia(c, tipo, d, EntidadePosicao(*p, tipo, j));
        dia.seguem[j] = (~marcadas | aulas) & todas;
        dia.maxAulas = std::max(dia.maxAulas, ContaBits(marcadas & aulas));
    }
}

bool ProibidaNoDia(const CHorarioModulos& c, Tipo tipo, int d, int h, int m, SEntidadesDia& dia) {
    if (!IsIndiceModulo(c, m))
        return false;
    if (!dia.proibidasTentadas)
        LeProibidasDia(c, tipo, d, m, dia);
    const int duracao = c.GetPosicao(m)->GetDuracao();
    if (dia.proibidasLidas && NaSemana(c, d, h) && NaSemana(c, d, h + duracao - 1))
        return (BlocoDia(c, h, duracao) & dia.proibidas) != 0;
    return ProibidaEm(c, tipo, d, h, m);
}

int ExcessoSeguidasNoDia(const CHorarioModulos& c, Tipo tipo, int d, int h, int m, SEntidadesDia& dia) {
    if (!dia.seguidasTentadas)
        LeSeguidasDia(c, tipo, d, m, dia);
    return ExcessoSeguidasEm(c, tipo, d, h, m, &dia);
}

int FaltaAlmocoEm(const CHorarioModulos& c, Tipo tipo, int d, int h, int m) {
    if (!IsIndiceModulo(c, m))
        return 0;
    const CPosicaoModulo* p = c.GetPosicao(m);
    const int duracao = p->GetDuracao();
    if (h + duracao - 1 < c.GetInicioAlmoco() || h > c.GetFimAlmoco())
        return 0;
    int total = 0;
    for (int j = 0; j < NumEntidadesPosicao(*p, tipo); ++j)
        total += FaltaAlmocoDia(c, tipo, EntidadePosicao(*p, tipo, j), d, h, duracao);
    return total;
}

} // namespace

int ExcessoHorasDiaTurmaEm(const CHorarioModulos& c, int d, int h, int m) {
    return ExcessoHorasDiaEm(c, Tipo::Turma, d, h, m);
}

int ExcessoHorasDiaDocenteEm(const CHorarioModulos& c, int d, int h, int m) {
    return ExcessoHorasDiaEm(c, Tipo::Docente, d, h, m);
}

int ExcessoSeguidasTurmaEm(const CHorarioModulos& c, int d, int h, int m) {
    return ExcessoSeguidasEm(c, Tipo::Turma, d, h, m);
}

int ExcessoSeguidasDocenteEm(const CHorarioModulos& c, int d, int h, int m) {
    return ExcessoSeguidasEm(c, Tipo::Docente, d, h, m);
}

bool SobrepostaTurmaEm(const CHorarioModulos& c, int d, int h, int n, int m) {
    if (d < 1 || d > c.GetNumDias() || h < 1 || h + n - 1 > c.GetNumHoras())
        return false;
    const CPosicaoModulo* p = c.GetPosicao(m);
    // The block lies inside the day: with masks, its hours are read from the day's lessons.
    const std::uint64_t bloco = c.TemMascaras() && n >= 1 ? BlocoDia(c, h, n) : 0;
    for (int j = 0; j < p->GetNumIdsTurma(); ++j) {
        const int t = p->GetIdTurma(j);
        if (t < 0 || t >= c.GetNumTurmas())
            continue;
        if (bloco != 0 ? (c.GetAulasTurmaDia(t, d) & bloco) != 0 : TemAulaTurma(c, d, h, n, t))
            return true;
    }
    return false;
}

bool SobrepostaDocenteEm(const CHorarioModulos& c, int d, int h, int m) {
    const CPosicaoModulo* p = c.GetPosicao(m);
    // With masks, the block's hours inside the week are read from the day's lessons.
    const bool mascaras = c.TemMascaras() && d >= 1 && d <= c.GetNumDias();
    const std::uint64_t bloco = mascaras ? BlocoDia(c, h, p->GetDuracao()) : 0;
    for (int j = 0; j < p->GetNumIndicesProfessor(); ++j) {
        const int t = p->GetIndiceProfessor(j);
        if (t < 0 || t >= c.GetNumProfessores())
            continue;
        if (mascaras) {
            if ((c.GetAulasProfessorDia(t, d) & bloco) != 0)
                return true;
            continue;
        }
        for (int i = 0; i < p->GetDuracao(); ++i) {
            if (TemAulaDocente(c, d, h + i, t))
                return true;
        }
    }
    return false;
}

bool ProibidaTurmaEm(const CHorarioModulos& c, int d, int h, int m) {
    return ProibidaEm(c, Tipo::Turma, d, h, m);
}

bool ProibidaDocenteEm(const CHorarioModulos& c, int d, int h, int m) {
    return ProibidaEm(c, Tipo::Docente, d, h, m);
}

bool ProibidaTurmaEm(const CHorarioModulos& c, int d, int h, int m, SEntidadesDia& dia) {
    return ProibidaNoDia(c, Tipo::Turma, d, h, m, dia);
}

bool ProibidaDocenteEm(const CHorarioModulos& c, int d, int h, int m, SEntidadesDia& dia) {
    return ProibidaNoDia(c, Tipo::Docente, d, h, m, dia);
}

int ExcessoSeguidasTurmaEm(const CHorarioModulos& c, int d, int h, int m, SEntidadesDia& dia) {
    return ExcessoSeguidasNoDia(c, Tipo::Turma, d, h, m, dia);
}

int ExcessoSeguidasDocenteEm(const CHorarioModulos& c, int d, int h, int m, SEntidadesDia& dia) {
    return ExcessoSeguidasNoDia(c, Tipo::Docente, d, h, m, dia);
}

int FaltaAlmocoTurmaEm(const CHorarioModulos& c, int d, int h, int m) {
    return FaltaAlmocoEm(c, Tipo::Turma, d, h, m);
}

int FaltaAlmocoDocenteEm(const CHorarioModulos& c, int d, int h, int m) {
    return FaltaAlmocoEm(c, Tipo::Docente, d, h, m);
}

int EspacamentoEm(const CHorarioModulos& c, int m, int d, int h) {
    CHorarioModulosPop* pop = c.GetPopulacao();
    return pop ? pop->GetViolacoesEspacamento(c, m, d, h) : 0;
}

int AproximacaoEm(const CHorarioModulos& c, int m, int d, int h) {
    CHorarioModulosPop* pop = c.GetPopulacao();
    return pop ? pop->GetAproximacaoPosicao(c, m, d, h) : 0;
}
