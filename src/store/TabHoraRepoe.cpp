// Window reverts: "No" to a window's question puts its timetable back as the window's copy, in
// memory only, without the interactive deletes (their questions, records and writes).
#include "store/TabHora.h"

#include "model/AulaSala.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

// f(day, hour, saved cell or null) for every changed cell of a changed day of the grid.
template <class F>
void ForEachCelulaAlterada(const GrelhaSemanal* grelha, const GrelhaSemanal& copia, F&& f) {
    for (int d = 1; d <= grelha->GetNumDias(); ++d) {
        const Dia& dia = grelha->GetDia(d);
        if (!dia.IsAlterado())
            continue;
        std::vector<int> horas;
        for (const Hora* celula : dia.GetCells()) {
            if (celula->IsAlterada())
                horas.push_back(celula->GetHora());
        }
        const Dia* diaCopia = copia.FindDia(d);
        for (int h : horas)
            f(d, h, diaCopia ? diaCopia->GetHora(h) : nullptr);
    }
}

// The marks as the copy has them; a prohibited cell keeps no preference level (as stored).
void RepoeMarcas(TemHorario* horario, int dia, int hora, const Hora* guardada) {
    const bool proibida = guardada && guardada->IsProibida();
    const int nivel = guardada && !proibida ? guardada->GetEscolha() : 0;
    if (proibida && !horario->IsProibida(dia, hora))
        horario->SetProibicao(dia, hora);
    else if (!proibida && horario->IsProibida(dia, hora))
        horario->ClearProibicao(dia, hora);
    if (horario->GetEscolha(dia, hora) == nivel)
        return;
    if (nivel > 0)
        horario->SetEscolha(dia, hora, nivel);
    else
        horario->ClearEscolha(dia, hora);
}

void RepoeMarcasAlteradas(TemHorario* horario, const GrelhaSemanal& copia) {
    ForEachCelulaAlterada(horario->GetGrelha(), copia, [horario](int d, int h, const Hora* guardada) {
        RepoeMarcas(horario, d, h, guardada);
    });
}

AulaTurma* AulaDeTurma(Aula* aula) {
    return aula->GetTipo() == Aula::TIPO_TURMA && aula->GetDiscAtrib() ? static_cast<AulaTurma*>(aula)
                                                                       : nullptr;
}

// One assignment, or two of one subject group: lessons taught together, which share teachers and
// rooms on purpose.
bool JuntasNaHora(const DiscAtrib* a, const DiscAtrib* b) {
    return a == b || (a && b && a->GetGrupo() && a->GetGrupo() == b->GetGrupo());
}

// A lesson of a subject group spread over several classes comes and goes with the whole group:
// this class alone cannot take it back or out without splitting the group.
bool IsGrupoDeVariasTurmas(const DiscAtrib* disc) {
    const GrupoDisc* grupo = disc->GetGrupo();
    return grupo && grupo->GetNumMembros() > 1 && !grupo->IsMesmaTurma();
}

bool ProfessorOcupado(const DiscAtrib* disc, int dia, int hora) {
    for (const ProfessorHorario* professor : disc->GetProfessores()) {
        const Dia* d = professor ? professor->GetGrelha()->FindDia(dia) : nullptr;
        const AulaList* aulas = d ? d->GetAulas(hora) : nullptr;
        if (!aulas)
            continue;
        for (const Aula* aula : *aulas) {
            if (aula->GetDiscAtrib() && !JuntasNaHora(aula->GetDiscAtrib(), disc))
                return true;
        }
    }
    return false;
}

bool SalaLivrePara(const SalaHorario* sala, const DiscAtrib* disc, int dia, int hora) {
    const Dia* d = sala->GetGrelha()->FindDia(dia);
    if (!d || d->IsReservada(hora))
        return false;
    if (const AulaList* aulas = d->GetAulas(hora)) {
        for (const Aula* aula : *aulas) {
            if (!JuntasNaHora(aula->GetDiscAtrib(), disc))
                return false;
        }
    }
    return true;
}

// A class lesson of the copy to be put back.
struct SAulaGuardada {
    DiscAtrib* disc;
    SalaHorario* sala;
    bool fixa;
    // It stands in the cell now in another room: its teachers are its own.
    bool presente = false;
};

void MarcaFixa(TurmaHorario* turma, AulaTurma* aula, int dia, int hora, bool fixa) {
    std::lock_guard guard(turma->GetLock());
    aula->SetFixa(fixa);
    turma->GetGrelha()->GetDia(dia).SetAlterado(hora);
    turma->GetGrelha()->SetAlterado();
    turma->SetAlterado(true);
}

void ColocaAula(TurmaHorario* turma, const SAulaGuardada& aula, SalaHorario* sala, int dia, int hora) {
    turma->InsertAula(aula.disc, dia, hora, sala, aula.fixa);
    aula.disc->InsertAula(turma, dia, hora, sala, false);
    if (sala)
        sala->InsertAula(turma, aula.disc, dia, hora);
}

QString TextoReserva(const Hora& celula) {
    for (const Aula* aula : celula.GetAulas()) {
        const auto* reserva = dynamic_cast<const AulaSala*>(aula);
        if (reserva && reserva->IsReserva())
            return reserva->GetTextoReserva();
    }
    return QString();
}

bool TemAulaDeTurma(const SalaHorario* sala, int dia, int hora) {
    const AulaList* aulas = sala->GetGrelha()->GetDia(dia).GetAulas(hora);
    return aulas &&
           std::any_of(aulas->begin(), aulas->end(), [](const Aula* a) { return a->GetDiscAtrib(); });
}

} // namespace

bool TabHora::RepoeHorario(TemHorario* horario, const GrelhaSemanal& copia, const GrelhaSemanal* copiaApoio) {
    if (auto* turma = dynamic_cast<TurmaHorario*>(horario))
        return RepoeHorarioTurma(turma, copia);
    if (auto* sala = dynamic_cast<SalaHorario*>(horario))
        return RepoeHorarioSala(sala, copia);
    if (!horario)
        return false;
    // A teacher's and a subject's windows edit marks (and a teacher's support lessons); their
    // lessons are the classes', and stay as the class windows left them.
    RepoeMarcasAlteradas(horario, copia);
    auto* professor = dynamic_cast<ProfessorHorario*>(horario);
    if (professor && copiaApoio && professor->GetGrelhaApoio()) {
        std::lock_guard guard(professor->GetLock());
        *professor->GetGrelhaApoio() = *copiaApoio;
    }
    return false;
}

bool TabHora::RepoeHorarioTurma(TurmaHorario* turma, const GrelhaSemanal& copia) {
    if (!turma)
        return false;
    bool incompleto = false;
    ForEachCelulaAlterada(turma->GetGrelha(), copia, [&](int d, int h, const Hora* guardada) {
        std::vector<SAulaGuardada> repor;
        if (guardada) {
            for (Aula* aula : guardada->GetAulas()) {
                if (const AulaTurma* a = AulaDeTurma(aula))
                    repor.push_back({a->GetDiscAtrib(), a->GetSala(), a->IsFixa()});
            }
        }
        // A lesson the copy holds in the same room stays, with the copy's fixed mark; every other
        // lesson of this class leaves the cell (and its assignment, teachers and room).
        const AulaList* celula = turma->GetGrelha()->GetDia(d).GetAulas(h);
        const AulaList actuais = celula ? *celula : AulaList();
        for (Aula* aula : actuais) {
            AulaTurma* a = AulaDeTurma(aula);
            if (!a)
                continue;
            auto igual = std::find_if(repor.begin(), repor.end(), [a](const SAulaGuardada& g) {
                return !g.presente && g.disc == a->GetDiscAtrib() && g.sala == a->GetSala();
            });
            if (igual != repor.end()) {
                if (a->IsFixa() != igual->fixa)
                    MarcaFixa(turma, a, d, h, igual->fixa);
                repor.erase(igual);
                continue;
            }
            auto mesma = std::find_if(repor.begin(), repor.end(), [a](const SAulaGuardada& g) {
                return !g.presente && g.disc == a->GetDiscAtrib();
            });
            if (mesma != repor.end()) {
                mesma->presente = true;
            } else if (IsGrupoDeVariasTurmas(a->GetDiscAtrib())) {
                incompleto = true;
                continue;
            }
            RetiraAulaSelecao(aula, d, h, turma);
        }
        for (const SAulaGuardada& aula : repor) {
            if (!aula.presente && (IsGrupoDeVariasTurmas(aula.disc) || ProfessorOcupado(aula.disc, d, h))) {
                incompleto = true;
                continue;
            }
            SalaHorario* sala = aula.sala;
            if (sala && !SalaLivrePara(sala, aula.disc, d, h)) {
                sala = nullptr;
                incompleto = true;
            }
            ColocaAula(turma, aula, sala, d, h);
        }
        RepoeMarcas(turma, d, h, guardada);
    });
    return incompleto;
}

bool TabHora::RepoeHorarioSala(SalaHorario* sala, const GrelhaSemanal& copia) {
    if (!sala)
        return false;
    bool incompleto = false;
    std::lock_guard guard(sala->GetLock());
    ForEachCelulaAlterada(sala->GetGrelha(), copia, [&](int d, int h, const Hora* guardada) {
        RepoeMarcas(sala, d, h, guardada);
        const bool reservada = guardada && guardada->IsReservada();
        const QString texto = reservada ? TextoReserva(*guardada) : QString();
        const bool reservadaAgora = sala->GetGrelha()->GetDia(d).IsReservada(h);
        if (reservadaAgora && (!reservada || sala->GetTextoReserva(d, h) != texto))
            sala->RemoveReserva(d, h);
        if (!reservada || sala->GetGrelha()->GetDia(d).IsReservada(h))
            return;
        // A class lesson took the hour meanwhile: the room is not reserved over it.
        if (TemAulaDeTurma(sala, d, h))
            incompleto = true;
        else
            sala->RepoeMarca(d, h, 1, texto);
    });
    return incompleto;
}
