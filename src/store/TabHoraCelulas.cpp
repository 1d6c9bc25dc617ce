// Cell operations: one cell of one timetable, tested before it changes.
#include "store/TabHora.h"

#include "model/ProfessorHorario.h"
#include "model/SalaHorario.h"

#include <mutex>

namespace {

// A cell of the timetable's grid can be addressed (days outside the grid are refused, not thrown).
bool CelulaValida(const TemHorario* horario, int dia, int hora) {
    // The null test must come first, as the rest dereferences horario. Hours count from 1; no
    // upper bound is tested here.
    return horario && horario->GetGrelha()->FindDia(dia) && hora >= 1;
}

} // namespace

// Cell operations --------------------------------------------------------------------------------

bool TabHora::FixaAula(int dia, int hora, TemHorario* horario, std::vector<int>* horas) {
    // Only an occupied cell can be fixed; an empty or invalid one returns false and leaves the
    // timetable unmarked.
    if (!CelulaValida(horario, dia, hora) || !horario->IsOcupada(dia, hora))
        return false;
    // The lock is held over both the change to the grid and the changed flag, and is released on
    // return.
    std::lock_guard guard(horario->GetLock());
    horario->GetGrelha()->SetAulaFixaBloco(dia, hora, horas);
    horario->SetAlterado(true);
    return true;
}

bool TabHora::IsAulaFixa(TemHorario* horario, int dia, int hora) const {
    // CelulaValida goes first, so GetDia is reached only for a day the grid has.
    if (!CelulaValida(horario, dia, hora) || !horario->GetGrelha()->GetDia(dia).HasAulas(hora))
        return false;
    return horario->GetGrelha()->IsAulaFixa(dia, hora);
}

// Support lessons live in a grid of their own, but the day and the forbidden hours are checked on
// the teacher's timetable.
bool TabHora::InsereAulaApoio(int dia, int hora, int tipo, ProfessorHorario* professor) {
    if (!CelulaValida(professor, dia, hora) || professor->IsProibida(dia, hora))
        return false;
    professor->InsertApoio(dia, hora, tipo);
    // The result is read back from the support grid, so true means that the cell really holds a
    // lesson after the insertion.
    return professor->GetGrelhaApoio()->GetDia(dia).HasAulas(hora);
}

bool TabHora::RetiraAulaCelula(int dia, int hora, ProfessorHorario* professor) {
    if (!CelulaValida(professor, dia, hora))
        return false;
    // CelulaValida vouched for the day in the main grid only; the support grid is a separate one,
    // hence the lookup that may give null.
    const Dia* apoio = professor->GetGrelhaApoio()->FindDia(dia);
    if (!apoio || !apoio->HasAulas(hora))
        return false;
    professor->RemoveApoio(dia, hora);
    return true;
}

bool TabHora::MarcaEscolha(int dia, int hora, int nivel, TemHorario* horario, bool force) {
    // Levels run from 1 to 3. 0 is not accepted because LimpaEscolha reads it as a cell without a
    // level.
    if (!CelulaValida(horario, dia, hora) || nivel < 1 || nivel > 3)
        return false;
    // force skips just the free-cell test; an invalid cell or level is still refused.
    if (!force && !horario->IsLivre(dia, hora))
        return false;
    horario->SetEscolha(dia, hora, nivel);
    return true;
}

bool TabHora::LimpaEscolha(int dia, int hora, TemHorario* horario) {
    // Returns false when there is no level to clear, so true always means that a level was
    // removed.
    if (!CelulaValida(horario, dia, hora) || horario->GetEscolha(dia, hora) == 0)
        return false;
    horario->ClearEscolha(dia, hora);
    return true;
}

bool TabHora::MarcaProibicao(int dia, int hora, TemHorario* horario, bool force) {
    if (!CelulaValida(horario, dia, hora))
        return false;
    // As in MarcaEscolha, force lets an occupied cell be marked but does not lift the validity
    // test.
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

// IsLivre is called with the TemHorario qualifier, so the base version runs even if SalaHorario
// overrides it; the reservation is then tested separately.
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
    // RemoveReserva runs only for a valid cell, and its own result tells whether something was
    // removed.
    return CelulaValida(sala, dia, hora) && sala->RemoveReserva(dia, hora);
}
