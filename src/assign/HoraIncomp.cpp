/*
 * Compares an assignment's weekly grid with the teacher's timetable and returns one text line per
 * clashing hour. Days and hours count from 1.
 */
#include "assign/HoraIncomp.h"

#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/GrelhaSemanal.h"
#include "model/TemHorario.h"

#include <algorithm>

std::vector<CHoraIncomp::SLinha> CHoraIncomp::Linhas(const TEpoca* epoca, const TemHorario* professor,
                                                     const DiscAtrib* disc) {
    std::vector<SLinha> linhas;
    if (!professor || !disc || !disc->GetGrelha())
        return linhas;
    const GrelhaSemanal* grelha = disc->GetGrelha();
    // Days that one of the two grids does not have are left out.
    const int dias = std::min(grelha->GetNumDias(), professor->GetNumDias());
    for (int d = 1; d <= dias; ++d) {
        const Dia& dia = grelha->GetDia(d);
        const int inicio = dia.GetProximaHoraDisc(disc, 1);
        if (inicio < 1)
            continue;
        // The end is exclusive. With 10 teacher hours, a run from 3 lasting 2 gives 5 (hours 3 and
        // 4); one from 10 lasting 2 is cut to 11 (hour 10).
        const int fim =
            std::min(inicio + dia.GetDuracaoBlocoDisc(disc, inicio), professor->GetNumHoras() + 1);
        for (int h = inicio; h < fim; ++h) {
            QString texto;
            // Busy is tested first, so an hour that is also prohibited shows its lessons.
            if (professor->IsOcupada(d, h))
                professor->GetGrelha()->GetTextoTurmas(d, h, texto);
            else if (professor->IsProibida(d, h))
                texto = QStringLiteral("Proibição");
            else
                continue;
            linhas.push_back(
                {epoca ? epoca->GetNomeDia(d) : QString(), epoca ? epoca->GetNomeHora(h) : QString(), texto});
        }
    }
    return linhas;
}
