// Cell operations (one cell of one timetable, tested before it changes) and the window reverts.
#include "store/TabHora.h"

#include "model/AulaApoio.h"
#include "model/AulaSala.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/GrupoDisc.h"
#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"

#include <mutex>

namespace {

// A cell of the timetable's grid can be addressed (days outside the grid are refused, not thrown).
bool CelulaValida(const TemHorario* horario, int dia, int hora) {
    return horario && horario->GetGrelha()->FindDia(dia) && hora >= 1;
}

} // namespace

// Cell operations --------------------------------------------------------------------------------

bool TabHora::FixaAula(int dia, int hora, TemHorario* horario) {
    if (!CelulaValida(horario, dia, hora) || !horario->IsOcupada(dia, hora))
        return false;
    std::lock_guard guard(horario->GetLock());
    horario->GetGrelha()->SetAulaFixa(dia, hora, false);
    horario->SetAlterado(true);
    return true;
}

bool TabHora::IsAulaFixa(TemHorario* horario, int dia, int hora) const {
    if (!CelulaValida(horario, dia, hora) || !horario->GetGrelha()->GetDia(dia).HasAulas(hora))
        return false;
    return horario->GetGrelha()->IsAulaFixa(dia, hora);
}

bool TabHora::InsereAulaApoio(int dia, int hora, int tipo, ProfessorHorario* professor) {
    if (!CelulaValida(professor, dia, hora) || professor->IsProibida(dia, hora))
        return false;
    professor->InsertApoio(dia, hora, tipo);
    return professor->GetGrelhaApoio()->GetDia(dia).HasAulas(hora);
}

bool TabHora::RetiraAulaCelula(int dia, int hora, ProfessorHorario* professor) {
    if (!CelulaValida(professor, dia, hora))
        return false;
    const Dia* apoio = professor->GetGrelhaApoio()->FindDia(dia);
    if (!apoio || !apoio->HasAulas(hora))
        return false;
    professor->RemoveApoio(dia, hora);
    return true;
}

bool TabHora::MarcaEscolha(int dia, int hora, int nivel, TemHorario* horario, bool force) {
    if (!CelulaValida(horario, dia, hora) || nivel < 1 || nivel > 3)
        return false;
    if (!force && !horario->IsLivre(dia, hora))
        return false;
    horario->SetEscolha(dia, hora, nivel);
    return true;
}

bool TabHora::LimpaEscolha(int dia, int hora, TemHorario* horario) {
    if (!CelulaValida(horario, dia, hora) || horario->GetEscolha(dia, hora) == 0)
        return false;
    horario->ClearEscolha(dia, hora);
    return true;
}

bool TabHora::MarcaProibicao(int dia, int hora, TemHorario* horario, bool force) {
    if (!CelulaValida(horario, dia, hora))
        return false;
    if (!force && !horario->IsLivre(dia, hora))
        return false;
    horario->SetProibicao(dia, hora);
    return true;
}

bool TabHora::LimpaProibicao(int dia, int hora, TemHorario* horario) {
    if (!CelulaValida(horario, dia, hora) || !horario->IsProibida(dia, hora))
        return false;
    horario->ClearProibicao(dia, hora);
    return true;
}

bool TabHora::ObservacaoHora(int dia, int hora, const QString& texto, SalaHorario* sala) {
    if (!CelulaValida(sala, dia, hora))
        return false;
    // A reservation goes only on a free cell without a preference level.
    if (!sala->TemHorario::IsLivre(dia, hora) || sala->GetGrelha()->GetDia(dia).IsReservada(hora) ||
        sala->GetEscolha(dia, hora) != 0)
        return false;
    sala->InsertReserva(dia, hora, texto);
    return true;
}

bool TabHora::ApagaAulaCelula(int dia, int hora, SalaHorario* sala) {
    if (!CelulaValida(sala, dia, hora))
        return false;
    GrelhaSemanal* grelha = sala->GetGrelha();
    if (!grelha->GetDia(dia).IsReservada(hora))
        return false;
    if (grelha->GetDia(dia).HasAulas(hora)) {
        sala->RemoveAulaTurma(dia, hora);
    } else {
        std::lock_guard guard(sala->GetLock());
        grelha->ClearReserva(dia, hora);
        sala->SetAlterado(true);
    }
    return true;
}

// Window reverts ---------------------------------------------------------------------------------

namespace {

void RepoeMarcas(TemHorario* horario, int dia, int hora, const Hora& guardada) {
    if (guardada.IsProibida())
        horario->SetProibicao(dia, hora);
    else if (horario->IsProibida(dia, hora))
        horario->ClearProibicao(dia, hora);
    const int nivel = guardada.IsProibida() ? 0 : guardada.GetEscolha();
    if (nivel > 0)
        horario->SetEscolha(dia, hora, nivel);
    else if (horario->GetEscolha(dia, hora) != 0)
        horario->ClearEscolha(dia, hora);
}

// The lesson's group spreads over other classes: putting it back here alone would split it.
bool IsGrupoDeVariasTurmas(const DiscAtrib* disc) {
    const GrupoDisc* grupo = disc->GetGrupo();
    return grupo && grupo->GetNumMembros() > 1 && !grupo->IsMesmaTurma();
}

bool ProfessorOcupado(const DiscAtrib* disc, int dia, int hora) {
    for (const ProfessorHorario* professor : disc->GetProfessores()) {
        bool temAulas = false, umaAula = true;
        if (professor) {
            professor->CheckBloco(dia, hora, 1, nullptr, temAulas, umaAula);
            if (temAulas)
                return true;
        }
    }
    return false;
}

} // namespace

bool TabHora::RepoeHorarioTurma(CDocumentoHorario* doc, TurmaHorario* turma, const GrelhaSemanal& copia) {
    if (!turma)
        return false;
    bool incompleto = false;
    GrelhaSemanal* grelha = turma->GetGrelha();
    for (int d = 1; d <= grelha->GetNumDias(); ++d) {
        if (!grelha->GetDia(d).IsAlterado())
            continue;
        std::vector<int> horas;
        for (const Hora* celula : grelha->GetDia(d).GetCells()) {
            if (celula->IsAlterada())
                horas.push_back(celula->GetHora());
        }
        const Dia* diaCopia = copia.FindDia(d);
        for (int h : horas) {
            const Hora* guardada = diaCopia ? diaCopia->GetHora(h) : nullptr;
            if (!ApagaAulas(doc, turma, d, h, 1, true, true)) {
                // What stands in the cell could not go: nothing is put on top of it.
                incompleto = true;
                continue;
            }
            if (!guardada)
                continue;
            RepoeMarcas(turma, d, h, *guardada);
            for (const Aula* aula : guardada->GetAulas()) {
                if (aula->GetTipo() != Aula::TIPO_TURMA || !aula->GetDiscAtrib())
                    continue;
                const auto* aulaTurma = static_cast<const AulaTurma*>(aula);
                DiscAtrib* disc = aulaTurma->GetDiscAtrib();
                if (IsGrupoDeVariasTurmas(disc)) {
                    incompleto = true;
                    break;
                }
                if (ProfessorOcupado(disc, d, h)) {
                    incompleto = true;
                    continue;
                }
                SalaHorario* sala = aulaTurma->GetSala();
                if (sala && !sala->IsLivre(d, h))
                    sala = nullptr;
                turma->InsertAula(disc, d, h, sala, aulaTurma->IsFixa());
                disc->InsertAula(turma, d, h, sala, false);
                if (sala)
                    sala->InsertAula(turma, disc, d, h);
            }
        }
    }
    return incompleto;
}

bool TabHora::RepoeHorarioSala(SalaHorario* sala, const GrelhaSemanal& copia) {
    if (!sala)
        return false;
    bool incompleto = false;
    std::lock_guard guard(sala->GetLock());
    GrelhaSemanal* grelha = sala->GetGrelha();
    for (int d = 1; d <= grelha->GetNumDias(); ++d) {
        Dia& dia = grelha->GetDia(d);
        if (!dia.IsAlterado())
            continue;
        const Dia* diaCopia = copia.FindDia(d);
        for (size_t i = 0; i < dia.GetCells().size();) {
            Hora* celula = dia.GetCells()[i];
            if (!celula->IsAlterada()) {
                ++i;
                continue;
            }
            bool temAulaTurma = false;
            for (const Aula* aula : celula->GetAulas()) {
                if (aula->GetTipo() == Aula::TIPO_SALA && !static_cast<const AulaSala*>(aula)->IsReserva())
                    temAulaTurma = true;
            }
            if (temAulaTurma && !celula->IsReservada()) {
                incompleto = true;
                ++i;
                continue;
            }
            const Hora* guardada = diaCopia ? diaCopia->GetHora(celula->GetHora()) : nullptr;
            const int antes = celula->GetCount();
            if (guardada) {
                *celula = *guardada;
                grelha->AddAulasColocadas(celula->GetCount() - antes);
                ++i;
            } else {
                // The cell takes the place of the next one: that one is looked at next.
                grelha->AddAulasColocadas(-dia.RemoveHora(celula->GetHora()));
            }
            grelha->SetAlterado();
        }
    }
    sala->SetAlterado(true);
    return incompleto;
}
