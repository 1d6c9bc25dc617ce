// Placement checks, room choice and cost measures of a simple module; the
// composite's versions are in ModuloComposto.cpp.

#include "model/DiscAtrib.h"
#include "model/GrelhaSemanal.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/CriterioCusto.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/ParamOptimizacao.h"
#include "model/solucao/SolucaoHorario.h"

#include <algorithm>
#include <climits>

// Evaluates fn as if the module weren't in the timetable, then puts it back. The position is saved
// first because DesColoca gives it up; inside fn, use m_DiaGuardado and m_HoraGuardada instead of
// m_Dia and m_Hora. Don't nest calls on the same module, since the inner one would overwrite the
// saved position, and don't let fn throw, since the module would stay out.
template <class F> auto Modulo::SemModulo(F fn) -> decltype(fn()) {
    GuardaPosicao();
    DesColoca();
    auto resultado = fn();
    RepoePosicao();
    return resultado;
}

// Turns a limit in hours into grid units, rounding down: 1.5 hours at 3 units per hour give 4. A
// limit of 0 or less is replaced by m_NumHoras, so that "no limit" becomes a large one and not a
// limit of zero.
int Modulo::LimiteTemposEm(double limite) const {
    if (limite <= 0)
        limite = m_NumHoras;
    return static_cast<int>(GetTemposHora() * limite);
}

// Counts the hours of the block that have the given preference level and hold no lesson. The block
// is cut to the grid: 3 hours from hour 9 in a 10 hour day examine hours 9 and 10. A module still
// in place hides its own hours, so callers lift it out first.
int Modulo::CountEscolhaLivreBloco(const TemHorario* horario, int dia, int hora, int n, int nivel) {
    int total = 0;
    const int fim = std::min(hora + n - 1, horario->GetNumHoras());
    for (int h = std::max(hora, 1); h <= fim; ++h) {
        if (horario->GetEscolha(dia, h) == nivel && !horario->IsOcupada(dia, h))
            ++total;
    }
    return total;
}

namespace {

// Cut to the grid in the same way, but occupied hours count too: a block of 3 starting at hour -1
// examines hour 1 only.
int CountProibidasBloco(const TemHorario* horario, int dia, int hora, int n) {
    int total = 0;
    const int fim = std::min(hora + n - 1, horario->GetNumHoras());
    for (int h = std::max(hora, 1); h <= fim; ++h) {
        if (horario->IsProibida(dia, h))
            ++total;
    }
    return total;
}

} // namespace

// ---- Distinct entities -------------------------------------------------------------------

void Modulo::ForEachTurma(VisitaRef<TurmaHorario> fn) const {
    // A simple module makes at most one visit here. The composite overrides the three visitors,
    // which is how the sums below come to cover all its members.
    if (TurmaHorario* turma = GetTurmaHorario())
        fn(turma);
}

void Modulo::ForEachProfessor(VisitaRef<ProfessorHorario> fn) const {
    if (!m_pDisc)
        return;
    for (ProfessorHorario* professor : m_pDisc->GetProfessores()) {
        if (professor)
            fn(professor);
    }
}

void Modulo::ForEachDisc(VisitaRef<DiscAtrib> fn) const {
    if (m_pDisc)
        fn(m_pDisc);
}

// ---- Block tests -------------------------------------------------------------------------

bool Modulo::IsTurmaOcupada(int dia, int hora) const {
    // Tests a candidate position, which needn't be the module's current one. A module without a
    // class has nothing in its way.
    const TurmaHorario* turma = GetTurmaHorario();
    return turma && turma->IsOcupado(dia, hora, m_Duracao);
}

bool Modulo::IsTurmaProibida(int dia, int hora) const {
    const TurmaHorario* turma = GetTurmaHorario();
    // One forbidden hour anywhere in the block is enough.
    return turma && CountProibidasBloco(turma, dia, hora, m_Duracao) > 0;
}

bool Modulo::IsProfessorProibido(int dia, int hora) const {
    if (!m_pDisc)
        return false;
    for (const ProfessorHorario* professor : m_pDisc->GetProfessores()) {
        if (professor && CountProibidasBloco(professor, dia, hora, m_Duracao) > 0)
            return true;
    }
    return false;
}

bool Modulo::IsProfessorOcupado(int dia, int hora) const {
    if (!m_pDisc)
        return false;
    for (const ProfessorHorario* professor : m_pDisc->GetProfessores()) {
        // The qualified name calls the TemHorario test directly, whatever ProfessorHorario
        // declares under the same name.
        if (professor && professor->TemHorario::IsOcupado(dia, hora, m_Duracao))
            return true;
    }
    return false;
}

bool Modulo::IsDiscProibida(int dia, int hora) const {
    return m_pDisc && m_pDisc->IsProibidoBloco(dia, hora, m_Duracao);
}

bool Modulo::FaltaAlmocoTurmaCom(int dia, int hora) const {
    const TurmaHorario* turma = GetTurmaHorario();
    return turma && turma->FaltaAlmocoCom(dia, hora, m_Duracao);
}

bool Modulo::FaltaAlmocoProfessoresCom(int dia, int hora) const {
    if (!m_pDisc)
        return false;
    for (const ProfessorHorario* professor : m_pDisc->GetProfessores()) {
        if (professor && professor->FaltaAlmocoCom(dia, hora, m_Duracao))
            return true;
    }
    return false;
}

bool Modulo::SemViolacaoEspacoDias(int dia, int hora) const {
    // True means no violation, so a module without a discipline passes.
    return !m_pDisc || m_pDisc->GetViolacoesEspacoDiscDias(dia, hora, m_Duracao) == 0;
}

// Returns the code of the first mandatory rule that the candidate position breaks, or 0 when none
// is broken. Rules whose weight isn't mandatory are ignored here. The order of the tests decides
// which code the caller sees when several rules fail, so moving a test changes results.
int Modulo::GetViolacao(int dia, int hora, const ParamOptimizacao& p) {
    using P = ParamOptimizacao;
    auto duro = [&p](int peso) { return CriterioCusto::IsObrigatorio(p.GetPeso(peso)); };
    // Checked whatever the weights are: a block that touches a non-teaching hour is refused
    // outright.
    if (NumHorasNaoLectivas(hora) > 0)
        return 1;
    // The test for a positive limit matters: 0 means no limit set, and LimiteTemposEm would
    // otherwise turn it into the length of the day.
    if (duro(P::PesoTurmaMaxAulasDia) && p.NumTurmaMaxHorasDia > 0 &&
        GetExcessoHorasDiaTurmaEm(dia, hora, p.NumTurmaMaxHorasDia) > 0)
        return 1;
    if (duro(P::PesoTurmaAulasSobrepostas) && IsTurmaOcupada(dia, hora))
        return 2;
    if (duro(P::PesoTurmaTemposProib) && IsTurmaProibida(dia, hora))
        return 3;
    if (duro(P::PesoTurmaMaxAulasSeguidas) && p.NumTurmaMaxHorasSeguidas > 0 &&
        GetExcessoSeguidasTurmaEm(dia, hora, p.NumTurmaMaxHorasSeguidas) > 0)
        return 10;
    if (duro(P::PesoTurmaAlmoco) && FaltaAlmocoTurmaCom(dia, hora))
        return 11;
    if (duro(P::PesoDocMaxAulasDia) && p.NumDocMaxHorasDia > 0 &&
        GetExcessoHorasDiaProfessoresEm(dia, hora, p.NumDocMaxHorasDia) > 0)
        return 6;
    if (duro(P::PesoDocTemposProib) && IsProfessorProibido(dia, hora))
        return 7;
    // Shares code 2 with the class overlap above, as 10 and 11 are also shared by classes and
    // teachers; the code names the rule, not who breaks it.
    if (duro(P::PesoDocAulasSobrepostas) && IsProfessorOcupado(dia, hora))
        return 2;
    if (duro(P::PesoDocMaxAulasSeguidas) && p.NumDocMaxHorasSeguidas > 0 &&
        GetExcessoSeguidasProfessoresEm(dia, hora, p.NumDocMaxHorasSeguidas) > 0)
        return 10;
    if (duro(P::PesoDocAlmoco) && FaltaAlmocoProfessoresCom(dia, hora))
        return 11;
    if (duro(P::PesoDiscTemposProib) && IsDiscProibida(dia, hora))
        return 9;
    // Looks at the whole day, so the hour makes no difference to this rule.
    if (duro(P::PesoDiscAulasMesmaDisc) && HasAulasDiscDia(dia))
        return 5;
    // Passing false also counts the violations seen from the other module's side when this one is
    // already placed.
    if (duro(P::PesoDiscEspacoAulas) &&
        (GetViolacoesEspacamento(dia, hora, false) > 0 || !SemViolacaoEspacoDias(dia, hora)))
        return 4;
    return 0;
}

// ---- Rooms -------------------------------------------------------------------------------

void Modulo::MarcaSalaAulas(SalaHorario* sala) {
    // Writes the room into the lessons that the class and the discipline already hold at the
    // module's current place. Without a placement there are no such lessons, so nothing is done.
    TurmaHorario* turma = GetTurmaHorario();
    if (!sala || !m_pDisc || !IsColocado())
        return;
    if (turma)
        turma->ChangeSala(m_pDisc, nullptr, sala, m_Dia, m_Hora, m_Duracao);
    m_pDisc->ChangeSala(nullptr, sala, m_Dia, m_Hora, m_Duracao);
}

// Books the first suitable room found for the block, which may be a position the module hasn't
// taken yet. An earlier room must have been released before the call, because m_pSala is simply
// overwritten. With no room found the module stays roomless, and GetTemposSemSala counts it once
// it's placed.
void Modulo::ColocaSalaLivre(CSolucaoHorario* solucao, int dia, int hora) {
    SalaHorario* sala =
        (solucao && m_pDisc) ? solucao->FindSalaLivre(m_pDisc, dia, hora, m_Duracao) : nullptr;
    if (sala) {
        sala->InsertAulas(GetTurmaHorario(), m_pDisc, dia, hora, m_Duracao);
        m_pSala = sala;
        // MarcaSalaAulas works on m_Dia and m_Hora, so it may run only when the booking is for
        // that same position.
        if (dia == m_Dia && hora == m_Hora)
            MarcaSalaAulas(sala);
    } else {
        m_pSala = nullptr;
    }
}

void Modulo::ColocaSalaPreferencial(CSolucaoHorario* solucao, int dia, int hora) {
    // The module gives up its present room first, so that its own booking can't make the preferred
    // room look full.
    RemoveSala();
    SalaHorario* pref = GetSalaPreferencial();
    if (!pref) {
        ColocaSalaLivre(solucao, dia, hora);
        return;
    }
    ColocaSalaPreferencialBloco(solucao, pref, dia, hora, m_Duracao);
}

void Modulo::ColocaSalaPreferencialBloco(CSolucaoHorario* solucao, SalaHorario* pref, int dia, int hora,
                                         int duracao) {
    // Tries three steps in turn: take the preferred room if it has capacity, move its present
    // users elsewhere, or settle for any free room. Nothing is changed until a new room for the
    // users is known.
    if (pref->GetCapacidadeLivre(dia, hora, duracao) != 0) {
        SetSala(pref, dia, hora);
        return;
    }
    // Only movable modules at exactly this block can give the room up; the
    // list comes back empty when a fixed module holds it.
    std::vector<Modulo*> ocupantes;
    pref->CheckAulasTurma(ocupantes, dia, hora, duracao);
    if (ocupantes.empty()) {
        ColocaSalaLivre(solucao, dia, hora);
        return;
    }
    // The users all move to one room, so their student numbers are added: groups of 20 and 15 ask
    // for 35 places.
    int alunos = 0;
    for (const Modulo* ocupante : ocupantes) {
        alunos += ocupante->GetNumAlunos();
        // A user that prefers this room as well keeps it; otherwise two modules could go on
        // pushing each other out.
        if (ocupante->IsSalaPreferencial(pref)) {
            ColocaSalaLivre(solucao, dia, hora);
            return;
        }
    }
    // The room type is taken from the first user and applied to all of them.
    SalaHorario* nova =
        solucao ? solucao->FindMelhorSala(ocupantes.front()->GetTipoSala(), dia, hora, duracao, alunos)
                : nullptr;
    // Getting the same room back would free nothing. At this point the users still have their
    // bookings, so giving up is harmless.
    if (!nova || nova->IsMesmaSala(pref)) {
        ColocaSalaLivre(solucao, dia, hora);
        return;
    }
    // Each user leaves the preferred room before it books the new one, and only when all are out
    // does this module move in.
    for (Modulo* ocupante : ocupantes) {
        ocupante->RemoveSala();
        ocupante->SetSala(nova, dia, hora);
    }
    SetSala(pref, dia, hora);
}

// ---- Cost measures -----------------------------------------------------------------------

int Modulo::CountFurosTurma() const {
    // The gaps of the entire class timetable, not the share this module causes. To judge a move,
    // compare the value before and after it; the measures that use SemModulo do that subtraction
    // themselves.
    int total = 0;
    ForEachTurma([&](TurmaHorario* turma) { total += turma->CountFuros(); });
    return total;
}

int Modulo::CountFurosProfessores() const {
    int total = 0;
    ForEachProfessor([&](ProfessorHorario* professor) { total += professor->GetGrelha()->CountFuros(); });
    return total;
}

int Modulo::CountDiasProfessores() const {
    int total = 0;
    ForEachProfessor([&](ProfessorHorario* professor) { total += professor->CountDiasComAulas(); });
    return total;
}

// The module is lifted out first, since its own lessons occupy the hours to be examined. What
// remains is the number of hours in its block at the given level that no other lesson covers.
int Modulo::NumHorasEscolhaTurma(int nivel) {
    if (!IsColocado())
        return 0;
    return SemModulo([&] {
        int total = 0;
        ForEachTurma([&](TurmaHorario* turma) {
            // Read inside SemModulo, so the saved position is used. The length comes from the
            // virtual GetDuracaoEscolha, which a composite overrides.
            total += CountEscolhaLivreBloco(turma, m_DiaGuardado, m_HoraGuardada, GetDuracaoEscolha(), nivel);
        });
        return total;
    });
}

int Modulo::NumHorasEscolhaDisc(int nivel) {
    if (!IsColocado())
        return 0;
    return SemModulo([&] {
        int total = 0;
        ForEachDisc([&](DiscAtrib* disc) {
            total += CountEscolhaLivreBloco(disc, m_DiaGuardado, m_HoraGuardada, GetDuracaoEscolha(), nivel);
        });
        return total;
    });
}

int Modulo::NumHorasEscolhaProfessores(int nivel) {
    if (!IsColocado())
        return 0;
    return SemModulo([&] {
        int total = 0;
        ForEachProfessor([&](ProfessorHorario* professor) {
            total +=
                CountEscolhaLivreBloco(professor, m_DiaGuardado, m_HoraGuardada, GetDuracaoEscolha(), nivel);
        });
        return total;
    });
}

int Modulo::GetTemposSemSala() const {
    return (IsColocado() && !m_pSala) ? m_Duracao : 0;
}

int Modulo::GetTemposForaDia() const {
    // The discipline's grid size has priority over the module's own. A module outside the grid, or
    // unplaced, counts its whole duration. Inside, only the overrun counts: hour 9 with duration 3
    // in a 10 hour day gives 9 + 3 - 1 - 10 = 1.
    const int dias = m_pDisc ? m_pDisc->GetNumDias() : m_NumDias;
    const int horas = m_pDisc ? m_pDisc->GetNumHoras() : m_NumHoras;
    if (m_Dia < 1 || m_Dia > dias || m_Hora < 1 || m_Hora > horas)
        return m_Duracao;
    return std::max(0, m_Hora + m_Duracao - 1 - horas);
}

int Modulo::CountProibidasTurma() const {
    if (!IsColocado())
        return 0;
    int total = 0;
    // Measures the current place, unlike IsTurmaProibida, which takes a candidate one.
    ForEachTurma([&](TurmaHorario* turma) { total += CountProibidasBloco(turma, m_Dia, m_Hora, m_Duracao); });
    return total;
}

int Modulo::CountProibidasDisc() const {
    return (IsColocado() && m_pDisc) ? CountProibidasBloco(m_pDisc, m_Dia, m_Hora, m_Duracao) : 0;
}

int Modulo::CountProibidasProfessores() const {
    if (!IsColocado())
        return 0;
    int total = 0;
    ForEachProfessor([&](ProfessorHorario* professor) {
        total += CountProibidasBloco(professor, m_Dia, m_Hora, m_Duracao);
    });
    return total;
}

// The day's load including the block, less the limit in units: 7 occupied hours against 3 hours at
// 2 units each give an excess of 1.
int Modulo::GetExcessoHorasDiaTurmaEm(int dia, int hora, double limite) const {
    const TurmaHorario* turma = GetTurmaHorario();
    if (!turma)
        return 0;
    return std::max(0, turma->GetHorasOcupadasDiaCom(dia, hora, m_Duracao) - LimiteTemposEm(limite));
}

// Charges the module only with the excess it causes itself: an excess of 4 with it and 1 without
// it gives 3.
int Modulo::GetExcessoHorasDiaTurma(double limite) {
    if (!IsColocado() || limite <= 0)
        return 0;
    const int r = GetExcessoHorasDiaTurmaEm(m_Dia, m_Hora, limite);
    // No excess with the module in place means nothing to share out, which saves lifting it out.
    if (r < 1)
        return r;
    // A block that ends before hour 1 adds no hours: the day's own count.
    const int semBloco = 1 - m_Duracao;
    // For a duration of 3 the dummy block starts at hour -2 and ends at hour 0, outside the grid.
    return r -
           std::max(0, SemModulo([&] { return GetExcessoHorasDiaTurmaEm(m_DiaGuardado, semBloco, limite); }));
}

int Modulo::GetExcessoSeguidasTurma(double limite) {
    if (!IsColocado() || limite <= 0)
        return 0;
    int total = 0;
    ForEachTurma([&](TurmaHorario* turma) {
        // The first value must be taken while the module is in place. The module is then lifted
        // out and put back once for each class that shows an excess.
        int r = turma->GetExcessoSeguidasDia(limite, m_Dia);
        if (r > 0)
            r -= SemModulo([&] { return turma->GetExcessoSeguidasDia(limite, m_DiaGuardado); });
        total += r;
    });
    return total;
}

int Modulo::GetExcessoSeguidasTurmaEm(int dia, int hora, double limite) const {
    const TurmaHorario* turma = GetTurmaHorario();
    if (!turma)
        return 0;
    // CountHorasSeguidas gives the run of lessons that the block would belong to; only the part
    // above the limit counts.
    return std::max(0, turma->CountHorasSeguidas(dia, hora, m_Duracao) - LimiteTemposEm(limite));
}

int Modulo::GetDefeitoSeguidasTurmaEm(int dia, int hora, double limite) {
    const TurmaHorario* turma = GetTurmaHorario();
    if (!turma || dia < 1 || dia > m_NumDias || limite <= 0)
        return 0;
    // LimiteTemposEm isn't used, as it would turn a missing minimum into a whole day; such limits
    // have already returned 0. A minimum of 2 hours at 2 units is 4, so a run of 3 is short by 1.
    const int minimo = static_cast<int>(GetTemposHora() * limite);
    return std::max(0, minimo - turma->CountHorasSeguidas(dia, hora, m_Duracao));
}

int Modulo::GetDefeitoSeguidasTurma(double limite) {
    if (!IsColocado() || limite <= 0)
        return 0;
    int total = 0;
    ForEachTurma([&](TurmaHorario* turma) {
        const int com = turma->GetDefeitoSeguidasDia(limite, m_Dia);
        // The difference isn't held at zero. A negative value means the module lengthens a run
        // that would be too short without it.
        total += com - SemModulo([&] { return turma->GetDefeitoSeguidasDia(limite, m_DiaGuardado); });
    });
    return total;
}

int Modulo::GetExcessoHorasDiaProfessoresEm(int dia, int hora, double limite) const {
    if (dia < 1)
        return 0;
    // Hour 0 stands for "no block": the length becomes 0 and the result is the day's load as it
    // is. GetExcessoHorasDiaProfessores relies on this for its count without the module.
    const int n = hora != 0 ? m_Duracao : 0;
    const int maximo = LimiteTemposEm(limite);
    int total = 0;
    ForEachProfessor([&](ProfessorHorario* professor) {
        total += std::max(0, professor->GetHorasOcupadasDiaCom(dia, hora, n) - maximo);
    });
    return total;
}

// The teachers' version of the same subtraction. A limit of 0 or less isn't turned away here;
// LimiteTemposEm replaces it by the day's length.
int Modulo::GetExcessoHorasDiaProfessores(double limite) {
    if (m_Dia <= 0)
        return 0;
    const int b = GetExcessoHorasDiaProfessoresEm(m_Dia, m_Hora, limite);
    if (b <= 0)
        return 0;
    return b -
           std::max(0, SemModulo([&] { return GetExcessoHorasDiaProfessoresEm(m_DiaGuardado, 0, limite); }));
}

int Modulo::GetExcessoSeguidasProfessores(double limite) {
    if (m_Dia <= 0 || limite <= 0)
        return 0;
    // The day is a parameter because the sum is taken twice: on m_Dia while the module is placed,
    // and on m_DiaGuardado once it has been lifted out.
    auto soma = [&](int dia) {
        int total = 0;
        ForEachProfessor([&](ProfessorHorario* professor) {
            total += std::max(0, professor->GetExcessoSeguidasDia(limite, dia));
        });
        return total;
    };
    const int r = soma(m_Dia);
    if (r < 1)
        return r;
    return r - SemModulo([&] { return soma(m_DiaGuardado); });
}

int Modulo::GetExcessoSeguidasProfessoresEm(int dia, int hora, double limite) const {
    if (dia < 1)
        return 0;
    const int n = hora != 0 ? m_Duracao : 0;
    const int maximo = LimiteTemposEm(limite);
    int total = 0;
    ForEachProfessor([&](ProfessorHorario* professor) {
        total += std::max(0, professor->CountHorasSeguidas(dia, hora, n) - maximo);
    });
    return total;
}

int Modulo::GetDefeitoSeguidasProfessores(double limite) {
    if (m_Dia <= 0 || limite <= 0)
        return 0;
    int total = 0;
    ForEachProfessor([&](ProfessorHorario* professor) {
        const int com = professor->GetDefeitoSeguidasDia(limite, m_Dia);
        // As with classes, the result can be negative when the module repairs a short run.
        total += com - SemModulo([&] { return professor->GetDefeitoSeguidasDia(limite, m_DiaGuardado); });
    });
    return total;
}

int Modulo::GetDefeitoSeguidasProfessoresEm(int dia, int hora, double limite) const {
    if (dia <= 0 || limite <= 0)
        return 0;
    const int minimo = static_cast<int>(GetTemposHora() * limite);
    // A simple module skips a teacher whose run is 0. A composite counts such a teacher with the
    // full minimum.
    const bool todos = IsComposto();
    int total = 0;
    ForEachProfessor([&](ProfessorHorario* professor) {
        const int r = professor->CountHorasSeguidas(dia, hora, m_Duracao);
        if (r > 0 || todos)
            total += std::max(0, minimo - r);
    });
    return total;
}

// Measures how deep an optional lesson sits inside its half of the day: the teaching hours between
// it and the outermost lesson on either side, of which the smaller number is returned. Zero means
// that one side is free, so the lesson is at an edge. Modules that aren't optional score 0.
int Modulo::GetOpcaoMalColocada(int dia, int hora) const {
    const TurmaHorario* turma = GetTurmaHorario();
    if (dia < 1 || hora < 1 || !turma || !IsOpcao())
        return 0;
    const int almoco = turma->GetPrimeiraHoraAlmocoLivre(dia);
    const int fim = hora + m_Duracao - 1;
    // Counting starts at the first lesson met coming from the far end and
    // takes every teaching hour from there up to the block.
    auto conta = [&](int de, int ate, int passo) {
        int total = 0;
        bool aContar = false;
        for (int h = de; passo > 0 ? h <= ate : h >= ate; h += passo) {
            if (!aContar && turma->IsOcupada(dia, h))
                aContar = true;
            if (aContar && IsHoraLectiva(h))
                ++total;
        }
        return total;
    };
    int antes = 0;
    int depois = 0;
    // In a morning of hours 1 to 5 with lessons at 1, 2 and 4, a block at hour 3 has 2 hours
    // before it. Coming down from 5, counting starts at 4 and gives 1 after it, so the result is
    // 1.
    if (fim <= almoco - 1) {
        antes = conta(1, hora - 1, 1);
        depois = conta(almoco - 1, fim + 1, -1);
    } else {
        // The afternoon, and blocks that reach into it. A block starting at or before almoco has
        // an empty range before it, so antes is 0 and so is the result.
        antes = conta(almoco, hora - 1, 1);
        depois = conta(m_NumHoras, fim + 1, -1);
    }
    return std::min(antes, depois);
}

// Placing a lesson can also push the class's other optional lessons away from the edge. The whole
// day is therefore summed with and without this module, and the difference is what it costs.
int Modulo::GetOpcaoMalColocadaDelta() {
    if (!IsColocado())
        return 0;
    const bool composto = IsComposto();
    // The other modules of the module's classes on that day, at their own
    // positions; a simple module leaves itself and its composite out.
    auto somaDia = [&](int dia) {
        int total = 0;
        ForEachTurma([&](TurmaHorario* turma) {
            // Movable and fixed modules are kept in separate lists, and both can hold optional
            // lessons.
            for (const auto* lista : {&turma->GetModulos(), &turma->GetModulosFixos()}) {
                for (const Modulo* outro : *lista) {
                    if (!outro || outro->GetDia() != dia)
                        continue;
                    if (!composto &&
                        (outro == this || outro->IsMesmoComposto(this) || IsMesmoComposto(outro)))
                        continue;
                    total += outro->GetOpcaoMalColocada(outro->GetDia(), outro->GetHora());
                }
            }
        });
        return total;
    };
    // Must be computed before SemModulo takes the module out, as it needs the current position and
    // the lessons around it.
    const int com = GetOpcaoMalColocada(m_Dia, m_Hora) + somaDia(m_Dia);
    return com - SemModulo([&] { return somaDia(m_DiaGuardado); });
}

int Modulo::GetFaltaAlmocoTurma() {
    if (!IsColocado())
        return 0;
    int total = 0;
    ForEachTurma([&](TurmaHorario* turma) {
        const int com = turma->GetFaltaAlmocoDia(m_Dia);
        // Only a shortage of lunch time that goes away with the module is charged to it; one that
        // the day has anyway cancels out.
        total += com - SemModulo([&] { return turma->GetFaltaAlmocoDia(m_DiaGuardado); });
    });
    return total;
}

int Modulo::GetFaltaAlmocoProfessores() {
    if (!IsColocado())
        return 0;
    int total = 0;
    ForEachProfessor([&](ProfessorHorario* professor) {
        const int com = professor->GetFaltaAlmocoDia(m_Dia);
        total += com - SemModulo([&] { return professor->GetFaltaAlmocoDia(m_DiaGuardado); });
    });
    return total;
}

double Modulo::GetDesvioTurma() const {
    double total = 0.0;
    // Like the gaps, this describes the class's whole timetable, so it says something about a
    // position only when compared with another.
    ForEachTurma([&](TurmaHorario* turma) { total += turma->GetDesvioAulasDia(); });
    return total;
}

double Modulo::GetDesvioProfessores() const {
    double total = 0.0;
    ForEachProfessor([&](ProfessorHorario* professor) { total += professor->GetDesvioAulasDia(); });
    return total;
}

// True when the hours on at least one side of the block, within its half of the day, hold no
// lesson of the class.
bool Modulo::IsNaBordaMeioDia(int dia, int hora) const {
    const TurmaHorario* turma = GetTurmaHorario();
    if (!turma)
        return false;
    const int almoco = turma->GetPrimeiraHoraAlmocoLivre(dia);
    // An empty range counts as free, so a block at hour 1, which asks for hours 1 to 0, is at the
    // edge.
    auto livre = [&](int de, int ate) {
        for (int h = de; h <= ate; ++h) {
            if (turma->IsOcupada(dia, h))
                return false;
        }
        return true;
    };
    // The starting hour alone picks the half of the day here, while GetOpcaoMalColocada goes by
    // the block's last hour.
    if (hora <= almoco - 1)
        return livre(1, hora - 1) || livre(hora + m_Duracao, almoco - 1);
    // Only hours from almoco on get this far, so the first test holds just for a block starting
    // exactly there, with nothing before it in the afternoon.
    return almoco >= hora || livre(almoco, hora - 1) || livre(hora + m_Duracao, m_NumHoras);
}

// ---- Spacing rules -----------------------------------------------------------------------

int Modulo::GetSobreposicaoEspacamento(const Modulo* outro, int dias, int horas, int dia, int hora) const {
    // Counts the hours of outro that fall within the forbidden window around this module at the
    // given position: dias days to either side and horas teaching hours before and after the
    // block. A 0 in either position means unplaced and gives no overlap.
    if (!outro || dia == 0 || hora == 0 || outro->GetDia() == 0 || outro->GetHora() == 0)
        return 0;
    // The window grows past break hours so that it spans teaching hours.
    int lo = std::max(hora - horas, 1);
    // With hora 6 and horas 2 the window starts at 4. If hour 5 is a break it moves to 3, so that
    // two teaching hours, 4 and 3, still lie before the block.
    for (int h = hora - 1; h >= lo && h > 0; --h) {
        if (!IsHoraLectiva(h))
            --lo;
    }
    // Each break lowers the bound, possibly past the start of the day.
    lo = std::max(lo, 1);
    // A block at hours 6 and 7 with horas 2 gives 6 + 2 + 2 - 1 = 9, which adds hours 8 and 9.
    int hi = std::min(m_NumHoras, hora + m_Duracao + horas - 1);
    for (int h = hora + m_Duracao; h <= hi && h <= m_NumHoras; ++h) {
        if (!IsHoraLectiva(h))
            ++hi;
    }
    hi = std::min(hi, m_NumHoras);
    const int oDia = outro->GetDia();
    const int oHora = outro->GetHora();
    const int oFim = outro->GetFim();
    if (oDia < dia - dias || oDia > dia + dias || oFim < lo || oHora > hi)
        return 0;
    // Drops the part before the window: a module at hour 3 with duration 3 against a window from 4
    // counts 3 + 3 - 4 = 2.
    if (oHora <= lo)
        return oHora + outro->GetDuracao() - lo;
    // Drops the part after the window: a module on hours 8 to 10 against an end of 9 counts 9 - 8
    // + 1 = 2.
    return oFim >= hi ? hi - oHora + 1 : outro->GetDuracao();
}

// Gives the distance in days and, apart from that, in teaching hours by the clock, whichever days
// the two are on. Both outputs are 0 when either module is unplaced.
void Modulo::GetIntervalo(const Modulo* outro, int dia, int hora, int& difDias, int& difHoras) const {
    difDias = 0;
    difHoras = 0;
    if (!outro || dia == 0 || hora == 0 || outro->GetDia() == 0 || outro->GetHora() == 0)
        return;
    difDias = std::abs(dia - outro->GetDia());
    const int fim = hora + m_Duracao - 1;
    // Adjacent blocks have a distance of 1, not 0: outro ending at 2 and this block starting at 3
    // counts hour 3. The loop below does the same for a later module, and overlapping blocks run
    // neither loop.
    for (int h = outro->GetFim() + 1; h <= hora; ++h)
        difHoras += IsHoraLectiva(h) ? 1 : 0;
    for (int h = fim; h < outro->GetHora(); ++h)
        difHoras += IsHoraLectiva(h) ? 1 : 0;
}

int Modulo::GetDistanciaParceiro(const DiscAtrib* disc, int dia, int hora) const {
    // INT_MAX marks that no partner was found, which is returned as distance 0.
    int melhor = INT_MAX;
    for (size_t i = 0; i < m_Relacoes.size(); ++i) {
        const Modulo* outro = m_Relacoes[i];
        const QPoint& valores = m_ValoresRelacoes.size() > i ? m_ValoresRelacoes[i] : QPoint(0, 0);
        // An x of -1 marks a relation that asks for closeness. GetViolacoesEspacamento skips
        // negative values, so a pair is judged by one of the two rules and not by both.
        if (i >= m_ValoresRelacoes.size() || !outro || !outro->IsColocado() || valores.x() != -1 ||
            !outro->IsDaDisciplina(disc))
            continue;
        int difDias = 0;
        int difHoras = 0;
        GetIntervalo(outro, dia, hora, difDias, difHoras);
        // The y value is the number of hours allowed free of charge: 1 day and 3 hours apart with
        // y 2 gives 1 + 1 = 2. The nearest partner decides.
        melhor = std::min(melhor, difDias + std::max(0, difHoras - valores.y()));
    }
    return melhor == INT_MAX ? 0 : melhor;
}

int Modulo::GetDistanciaAproximacao(int dia, int hora, bool flag) const {
    int total = 0;
    const DiscAtrib* ultima = nullptr;
    const DiscAtrib* propria = GetDiscAtrib();
    for (const Modulo* outro : m_Relacoes) {
        if (!outro)
            continue;
        // Seen from the partner's own position: how far it is from the nearest module of this
        // module's discipline.
        const int g = outro->GetDistanciaParceiro(propria, outro->GetDia(), outro->GetHora());
        // Keeps a discipline from being added twice, but remembers only the last one, so it works
        // for relations of the same discipline that stand next to each other in the list.
        if (g > 0 && outro->IsColocado() && outro->GetDiscAtrib() != ultima) {
            ultima = outro->GetDiscAtrib();
            total += GetDistanciaParceiro(ultima, dia, hora);
        }
        // With flag true only this module's own distances count, without those seen from its
        // partners.
        if (!flag)
            total += g;
    }
    return total;
}

int Modulo::GetViolacoesEspacamento(int dia, int hora, bool flag) const {
    int total = 0;
    // Values beyond the list (a copied module has none) count nothing.
    const size_t n = std::min(m_Relacoes.size(), m_ValoresRelacoes.size());
    for (size_t i = 0; i < n; ++i) {
        const Modulo* outro = m_Relacoes[i];
        const int dias = m_ValoresRelacoes[i].x();
        const int horas = m_ValoresRelacoes[i].y();
        // A negative day value isn't a spacing rule; GetDistanciaParceiro deals with -1.
        if (!outro || dias < 0)
            continue;
        total += GetSobreposicaoEspacamento(outro, dias, horas, dia, hora);
        // Adds the view from the other side: the hours of this module within the other one's
        // window. That call reads this module's current position and not dia and hora, hence the
        // test that it's placed.
        if (IsColocado() && !flag)
            total += outro->GetSobreposicaoEspacamento(this, dias, horas, outro->GetDia(), outro->GetHora());
    }
    return total;
}

int Modulo::GetViolacoesEspacamentoTotal(int dia, int hora, bool flag) const {
    // Too far apart and too close together are added into one cost; flag has the same meaning in
    // both parts.
    return GetDistanciaAproximacao(dia, hora, flag) + GetViolacoesEspacamento(dia, hora, flag);
}
