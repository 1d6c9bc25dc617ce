/*
 * Keeps a week as a list of Dia objects that the grid owns and deletes, and passes marks and
 * lessons on to the day concerned. m_nDias is the number of days in use; after a shrink m_dias can
 * be longer, with emptied days at its end. The counting queries stop at m_nDias, while the
 * clearing methods walk the whole list. m_nAulas is a running total, corrected with the numbers
 * that the days return when lessons go, so a lesson added or removed directly on a Dia would leave
 * it out of step.
 */
#include "model/GrelhaSemanal.h"

#include "model/Aula.h"
#include "model/AulaPrf.h"
#include "model/AulaSala.h"
#include "model/AulaTurma.h"
#include "model/DiscAtrib.h"
#include "model/Links.h"
#include "model/SalaHorario.h"
#include "model/TurmaHorario.h"

#include <algorithm>
#include <stdexcept>

GrelhaSemanal::GrelhaSemanal(int dias, int horasDia) : m_nDias(dias), m_nHorasDia(horasDia) {
    // A negative count would turn into a huge size_t in reserve and throw, so it is cut to 0; the
    // loop below then adds no day.
    m_dias.reserve(dias > 0 ? dias : 0);
    for (int d = 0; d < dias; ++d)
        m_dias.push_back(new Dia(horasDia));
}

GrelhaSemanal::GrelhaSemanal(const GrelhaSemanal& other)
    : m_bAlterado(other.m_bAlterado), m_nAulas(other.m_nAulas), m_nDias(other.m_nDias),
      m_nHorasDia(other.m_nHorasDia) {
    // Copies each Dia, emptied days at the end included, because each grid deletes its own; shared
    // pointers would be deleted twice.
    m_dias.reserve(other.m_dias.size());
    for (const Dia* d : other.m_dias)
        m_dias.push_back(new Dia(*d));
}

GrelhaSemanal& GrelhaSemanal::operator=(const GrelhaSemanal& other) {
    // Without this check a self-assignment would delete the very days it is about to copy.
    if (this == &other)
        return *this;
    DestroyDias();
    for (const Dia* d : other.m_dias)
        m_dias.push_back(new Dia(*d));
    m_bAlterado = other.m_bAlterado;
    m_nAulas = other.m_nAulas;
    return *this;
}

GrelhaSemanal::~GrelhaSemanal() {
    DestroyDias();
}

void GrelhaSemanal::DestroyDias() {
    for (Dia* d : m_dias)
        delete d;
    m_dias.clear();
}

Dia& GrelhaSemanal::GetDia(int dia) const {
    // Days count from 1, so day 1 is index 0. The limit is the length of the list, not m_nDias, so
    // a day left over from a shrink is still reachable. The methods below that change a day come
    // through here first, so a bad day throws before the flag or the total changes.
    if (dia < 1 || dia > static_cast<int>(m_dias.size()))
        throw std::invalid_argument("GrelhaSemanal: dia fora da grelha");
    return *m_dias[dia - 1];
}

// ---- Shape --------------------------------------------------------------------------------

void GrelhaSemanal::SetDimensao(int dias) {
    // Going from 6 days to 5 empties day 6, takes its lessons off m_nAulas and leaves six Dia
    // objects in the list; going back to 6 finds that object again and creates none. A negative
    // count is treated as 0.
    if (dias < 0)
        dias = 0;
    while (static_cast<int>(m_dias.size()) < dias)
        m_dias.push_back(new Dia(m_nHorasDia));
    // Days beyond the new count are emptied and kept for reuse.
    for (int d = dias; d < static_cast<int>(m_dias.size()); ++d)
        m_nAulas -= m_dias[d]->Limpar();
    m_nDias = dias;
}

void GrelhaSemanal::Limpar() {
    for (Dia* d : m_dias)
        d->Limpar();
    m_bAlterado = true;
    // The total is set to 0 outright, since the whole list has been emptied, not just the days in
    // use.
    m_nAulas = 0;
}

void GrelhaSemanal::LimparDia(int dia) {
    m_nAulas -= GetDia(dia).Limpar();
    m_bAlterado = true;
}

void GrelhaSemanal::RemoveAllAulas() {
    for (Dia* d : m_dias)
        d->RemoveAllAulas();
    m_bAlterado = true;
    m_nAulas = 0;
}

void GrelhaSemanal::ClearAlterado() {
    // The days carry a changed flag of their own, so both levels are reset together.
    for (Dia* d : m_dias)
        d->ClearAlterado();
    m_bAlterado = false;
}

// ---- Counts -------------------------------------------------------------------------------

int GrelhaSemanal::GetNumHorasLivres() const {
    // Stops at m_nDias because the emptied days kept after a shrink would otherwise add their free
    // hours to the result.
    int n = 0;
    for (int d = 0; d < m_nDias; ++d)
        n += m_dias[d]->GetNumHorasLivres();
    return n;
}

int GrelhaSemanal::CountHorasEscolha(int nivel) const {
    int n = 0;
    for (int d = 0; d < m_nDias; ++d)
        n += m_dias[d]->CountHorasEscolha(nivel);
    return n;
}

int GrelhaSemanal::GetNumHorasProibidas() const {
    int n = 0;
    for (int d = 0; d < m_nDias; ++d)
        n += m_dias[d]->GetNumHorasProibidas();
    return n;
}

bool GrelhaSemanal::HasAulasHora(int hora) const {
    for (int d = 0; d < m_nDias; ++d) {
        if (m_dias[d]->HasAulas(hora))
            return true;
    }
    return false;
}

bool GrelhaSemanal::HasProibicao(int dia, int first, int n) const {
    const Dia& d = GetDia(dia);
    // Tests the half-open range from first to first + n: first = 3 and n = 2 look at hours 3 and
    // 4. With n at 0 or below the answer is false, though an invalid day still throws.
    for (int h = first; h < first + n; ++h) {
        if (d.IsProibida(h))
            return true;
    }
    return false;
}

int GrelhaSemanal::CountFuros() const {
    int n = 0;
    for (int d = 0; d < m_nDias; ++d)
        n += m_dias[d]->CountFuros(true) + m_dias[d]->CountFuros(false);
    return n;
}

// ---- Marks --------------------------------------------------------------------------------

void GrelhaSemanal::SetProibicao(int dia, int hora) {
    GetDia(dia).SetProibicao(hora);
    m_bAlterado = true;
}

void GrelhaSemanal::ClearProibicao(int dia, int hora) {
    GetDia(dia).ClearProibicao(hora);
    m_bAlterado = true;
}

void GrelhaSemanal::SetEscolha(int dia, int hora, int nivel) {
    GetDia(dia).SetEscolha(hora, nivel);
    m_bAlterado = true;
}

void GrelhaSemanal::ClearEscolha(int dia, int hora) {
    GetDia(dia).ClearEscolha(hora);
    m_bAlterado = true;
}

void GrelhaSemanal::SetHoraAlmoco(int dia, int hora) {
    GetDia(dia).SetHoraAlmoco(hora);
    m_bAlterado = true;
}

void GrelhaSemanal::ClearHoraAlmoco(int dia, int hora) {
    GetDia(dia).ClearHoraAlmoco(hora);
    m_bAlterado = true;
}

void GrelhaSemanal::ClearAlmocoDia(int dia) {
    GetDia(dia).ClearAlmoco();
    m_bAlterado = true;
}

void GrelhaSemanal::SetIntervalo(int dia, int hora) {
    GetDia(dia).SetIntervalo(hora);
    m_bAlterado = true;
}

void GrelhaSemanal::ClearIntervalo(int dia, int hora) {
    GetDia(dia).ClearIntervalo(hora);
}

void GrelhaSemanal::ClearReserva(int dia, int hora) {
    GetDia(dia).ClearReserva(hora);
    m_bAlterado = true;
}

bool GrelhaSemanal::SetAulaFixa(int dia, int hora, bool force) {
    // The day may refuse; then the result is false and the grid's changed flag stays as it was.
    if (!GetDia(dia).SetAulaFixa(hora, force))
        return false;
    m_bAlterado = true;
    return true;
}

bool GrelhaSemanal::SetAulaFixaBloco(int dia, int hora, std::vector<int>* horas) {
    // As with SetAulaFixa, a refusal by the day returns false and leaves the changed flag alone.
    if (!GetDia(dia).SetAulaFixaBloco(hora, horas))
        return false;
    m_bAlterado = true;
    return true;
}

void GrelhaSemanal::ClearPreferencias() {
    bool cleared = false;
    // The call stands left of the || on purpose: the other way round, the first day that cleared
    // something would short-circuit the rest and leave their preferences in place.
    for (Dia* d : m_dias)
        cleared = d->ClearPreferencias() || cleared;
    if (cleared)
        m_bAlterado = true;
}

void GrelhaSemanal::CopyPreferencias(const GrelhaSemanal& other) {
    // Only days that both lists hold are copied; further days of this grid keep their own
    // preferences.
    const size_t n = std::min(m_dias.size(), other.m_dias.size());
    for (size_t d = 0; d < n; ++d)
        m_dias[d]->CopyPreferencias(*other.m_dias[d]);
}

// ---- Lessons ------------------------------------------------------------------------------

void GrelhaSemanal::AddReserva(Aula* aula, int dia, int hora) {
    // Each call books a single hour and adds 1 to m_nAulas, so a two-hour block entered with two
    // calls counts 2.
    Dia& d = GetDia(dia);
    d.SetReserva(hora);
    d.AddAula(aula, hora);
    m_bAlterado = true;
    ++m_nAulas;
}

int GrelhaSemanal::RemoveAulaDiscHora(const DiscAtrib* disc, int dia, int hora) {
    const int n = GetDia(dia).RemoveAulaDiscHora(disc, hora);
    m_nAulas -= n;
    m_bAlterado = true;
    return n;
}

int GrelhaSemanal::RemoveAllAulasDisc(const DiscAtrib* disc) {
    int n = 0;
    for (Dia* d : m_dias)
        n += d->RemoveAllAulasDisc(disc);
    // The changed flag is raised only when something went, unlike in RemoveAulaDiscHora, which
    // raises it even for 0. The whole list is walked, so the result covers days beyond m_nDias
    // too.
    if (n) {
        m_nAulas -= n;
        m_bAlterado = true;
    }
    return n;
}

void GrelhaSemanal::RemoveAulasHoras(int dia, int first, int n) {
    Dia& d = GetDia(dia);
    // Covers hours first to first + n - 1 and lowers the total hour by hour by what each one held.
    for (int h = first; h < first + n; ++h)
        m_nAulas -= d.RemoveAulasHora(h);
    m_bAlterado = true;
}

// ---- Texts --------------------------------------------------------------------------------

bool GrelhaSemanal::GetTextoHora(int dia, int hora, QString& text, bool marcas) const {
    // Cleared first, so a false result leaves no old text behind. False means either that the day
    // has no such hour or that there is nothing to write for it.
    text.clear();
    const Hora* h = GetDia(dia).GetHora(hora);
    if (!h)
        return false;
    if (marcas) {
        // A prohibition hides a choice level on the same hour. Level 2 gives "2ª Escolha" and a
        // tab; levels outside 1 to 3 give no text.
        if (h->IsProibida())
            text = QStringLiteral("Proibição\t");
        else if (h->GetEscolha() >= 1 && h->GetEscolha() <= 3)
            text = QString::number(h->GetEscolha()) + QStringLiteral("ª Escolha\t");
    } else {
        QString part;
        for (const Aula* a : h->GetAulas()) {
            a->GetTexto(part);
            text += part;
        }
    }
    return !text.isEmpty();
}

bool GrelhaSemanal::GetTextoTurmas(int dia, int hora, QString& text) const {
    text.clear();
    const Hora* h = GetDia(dia).GetHora(hora);
    if (!h)
        return false;
    // Holds back the separator before the first entry, so two lessons read "MAT(7A) / FIS(7B)".
    bool first = true;
    for (const Aula* a : h->GetAulas()) {
        if (!first)
            text += QStringLiteral(" / ");
        first = false;
        const DiscAtrib* disc = a->GetDiscAtrib();
        text += links::GetNomeDisc(disc) + QLatin1Char('(') + links::GetNomeTurma(links::GetTurmaDisc(disc)) +
                QLatin1Char(')');
    }
    return !text.isEmpty();
}

// ---- Other queries ------------------------------------------------------------------------

bool GrelhaSemanal::IsCompativelDisc(const GrelhaSemanal& other, const DiscAtrib* disc) const {
    // Days that only one of the grids has in use cannot clash and are not compared.
    const int dias = std::min(m_nDias, other.m_nDias);
    for (int d = 0; d < dias; ++d) {
        const Dia& mine = *m_dias[d];
        const Dia& theirs = *other.m_dias[d];
        for (const Hora* h : mine.GetCells()) {
            // The test runs one way: hours that are prohibited or taken here are checked against
            // the blocks of disc in the other grid. Prohibitions and other lessons over there play
            // no part.
            if ((h->IsProibida() || h->GetCount() > 0) && theirs.GetDuracaoBlocoDisc(disc, h->GetHora()) != 0)
                return false;
        }
    }
    return true;
}

int GrelhaSemanal::GetBlocosDisc(const DiscAtrib* disc, std::vector<unsigned>& duracoes) const {
    // The blocks are measured in place: each block starts at the next lesson of the assignment
    // after the previous block and runs while the room (taken from the class's lesson at its
    // first hour) stays the same, so the grids need not be touched.
    const GrelhaSemanal* turma = links::GetGrelhaTurma(links::GetTurmaDisc(disc));
    // Lengths are appended to duracoes, which is not cleared, so the caller's earlier entries stay
    // in front. Lessons in hours 1 and 2 in one room and hour 3 in another append 2 and 1 and
    // return 2.
    int blocos = 0;
    for (int d = 1; d <= m_nDias; ++d) {
        const Dia& dia = *m_dias[d - 1];
        int hora = dia.GetProximaHoraDisc(disc, 0);
        while (hora != 0) {
            const SalaHorario* sala = nullptr;
            // The class's grid may hold fewer days than this one. Without a class, a day or a
            // matching lesson there, the room stays null and the block is measured with that.
            if (turma && d <= static_cast<int>(turma->m_dias.size())) {
                const Aula* a = turma->m_dias[d - 1]->GetAulaDisc(disc, hora);
                // The type is checked before the static_cast, since GetAulaDisc only promises an
                // Aula and a cast to the wrong class would be undefined behaviour.
                if (a && a->GetTipo() == Aula::TIPO_TURMA)
                    sala = static_cast<const AulaTurma*>(a)->GetSala();
            }
            const int n = dia.GetDuracaoBlocoSala(disc, sala, hora);
            if (n > 0) {
                duracoes.push_back(static_cast<unsigned>(n));
                ++blocos;
            }
            // A lesson lying in a break hour forms no block; step past it.
            hora = dia.GetProximaHoraDisc(disc, hora + (n > 0 ? n : 1));
        }
    }
    return blocos;
}

bool GrelhaSemanal::Referencia(const TemHorario* horario) const {
    bool nomeia = false;
    // A null argument has to leave early: unused places in outros are null too, so it would match
    // nearly any lesson.
    if (!horario)
        return false;
    ForEachAula([&](int, int, const Aula* aula) {
        // Up to two timetables that the lesson names besides its assignment. Which ones depends on
        // the kind: a class lesson names the room, a room lesson the class, and an AulaPrf both.
        const TemHorario* outros[2] = {};
        if (const auto* t = dynamic_cast<const AulaTurma*>(aula))
            outros[0] = t->GetSala();
        else if (const auto* s = dynamic_cast<const AulaSala*>(aula))
            outros[0] = s->GetTurma();
        else if (const auto* p = dynamic_cast<const AulaPrf*>(aula)) {
            outros[0] = p->GetTurma();
            outros[1] = p->GetSala();
        }
        // Compares by address, so an equal copy of a timetable does not count. The assignment is
        // itself a TemHorario and may be the one asked for. Once true, nomeia stays true for the
        // remaining lessons.
        nomeia = nomeia || aula->GetDiscAtrib() == horario || outros[0] == horario || outros[1] == horario;
    });
    return nomeia;
}
