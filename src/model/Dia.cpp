/*
 * Keeps one day of the grid as a sorted vector of heap cells that the day owns and creates on
 * demand. Queries find a cell through GetHora or IndexOf and fall back to a default when there is
 * none. Setters and AddAula go through GetOrCreate, which keeps the ascending order that the
 * scans, block walks and gap counts rely on. Removing lessons or marks leaves the cell in place;
 * RemoveHora is what takes a cell out. Most changes raise m_bAlterado, and many also the cell's
 * own flag, until ClearAlterado lowers both. The gap methods share GetMetades, which splits the
 * day around the lunch window.
 */
#include "model/Dia.h"

#include "model/Aula.h"
#include "model/Links.h"

#include <algorithm>

Dia::Dia(int horasDia) : m_nHorasDia(horasDia) {}

// Copies each cell into a new one, because both days delete their own cells when they go. The
// changed flag is carried over as it stands.
Dia::Dia(const Dia& other) : m_bAlterado(other.m_bAlterado), m_nHorasDia(other.m_nHorasDia) {
    m_cells.reserve(other.m_cells.size());
    for (const Hora* h : other.m_cells)
        m_cells.push_back(new Hora(*h));
}

Dia::~Dia() {
    for (Hora* h : m_cells)
        delete h;
}

// ---- Lookup -------------------------------------------------------------------------------

Hora* Dia::GetHora(int hora) const {
    // The order of the cells lets the scan stop at the first hour not below the wanted one. With
    // cells 1, 3 and 5, asking for 4 stops at 5 and gives null.
    for (Hora* h : m_cells) {
        if (h->GetHora() >= hora)
            return h->GetHora() == hora ? h : nullptr;
    }
    return nullptr;
}

// Same scan as GetHora, but gives the position, for callers that walk to the neighbours or erase
// the cell. An index goes stale once a cell is inserted before it or erased.
int Dia::IndexOf(int hora) const {
    const int n = static_cast<int>(m_cells.size());
    for (int i = 0; i < n; ++i) {
        if (m_cells[i]->GetHora() >= hora)
            return m_cells[i]->GetHora() == hora ? i : -1;
    }
    return -1;
}

Hora* Dia::GetOrCreate(int hora) {
    // Stops at the first later hour, which is where the new cell belongs: with cells 1, 2 and 5,
    // hour 3 goes in before 5. Past the last cell, the insert appends.
    auto it = m_cells.begin();
    for (; it != m_cells.end(); ++it) {
        if ((*it)->GetHora() == hora)
            return *it;
        if ((*it)->GetHora() > hora)
            break;
    }
    return *m_cells.insert(it, new Hora(hora));
}

// Null means there is no cell, while a cell without lessons gives an empty list. HasAulas treats
// both alike.
const AulaList* Dia::GetAulas(int hora) const {
    const Hora* h = GetHora(hora);
    return h ? &h->GetAulas() : nullptr;
}

bool Dia::HasAulas(int hora) const {
    const Hora* h = GetHora(hora);
    return h && h->GetCount() > 0;
}

bool Dia::IsProibida(int hora) const {
    const Hora* h = GetHora(hora);
    return h && h->IsProibida();
}

int Dia::GetEscolha(int hora) const {
    const Hora* h = GetHora(hora);
    return h ? h->GetEscolha() : 0;
}

bool Dia::IsReservada(int hora) const {
    const Hora* h = GetHora(hora);
    return h && h->IsReservada();
}

bool Dia::IsHoraAlmoco(int hora) const {
    const Hora* h = GetHora(hora);
    return h && h->IsHoraAlmoco();
}

bool Dia::IsHoraLectiva(int hora) const {
    const Hora* h = GetHora(hora);
    return !h || !h->IsIntervalo();
}

bool Dia::IsAulaFixa(int hora) const {
    const Hora* h = GetHora(hora);
    return h && h->IsAulaFixa();
}

Aula* Dia::GetAulaDisc(const DiscAtrib* disc, int hora) const {
    const Hora* h = GetHora(hora);
    if (!h)
        return nullptr;
    for (Aula* a : h->GetAulas()) {
        if (links::IsMesmaDisc(a->GetDiscAtrib(), disc))
            return a;
    }
    return nullptr;
}

// The list is made on the first match, so a non-null result holds at least one lesson.
std::unique_ptr<AulaList> Dia::GetAulasDisc(const DiscAtrib* disc, int hora) const {
    const Hora* h = GetHora(hora);
    if (!h)
        return nullptr;
    std::unique_ptr<AulaList> list;
    for (Aula* a : h->GetAulas()) {
        if (links::IsMesmaDisc(a->GetDiscAtrib(), disc)) {
            if (!list)
                list = std::make_unique<AulaList>();
            list->push_back(a);
        }
    }
    return list;
}

// Gives an hour number and not an index. Using 0 for none relies on lesson hours starting at 1.
int Dia::GetProximaHoraDisc(const DiscAtrib* disc, int from) const {
    for (const Hora* h : m_cells) {
        if (h->GetHora() < from)
            continue;
        for (const Aula* a : h->GetAulas()) {
            if (links::IsMesmaDisc(a->GetDiscAtrib(), disc))
                return h->GetHora();
        }
    }
    return 0;
}

namespace {

bool HoldsDisc(const Hora* h, const DiscAtrib* disc) {
    for (const Aula* a : h->GetAulas()) {
        if (links::IsMesmaDisc(a->GetDiscAtrib(), disc))
            return true;
    }
    return false;
}

} // namespace

// Counts forward from the given hour only: for a block over hours 3 to 5, asking at 4 gives 2.
// Break marks are not looked at here, unlike in GetDuracaoBlocoSala.
int Dia::GetDuracaoBlocoDisc(const DiscAtrib* disc, int hora) const {
    int i = IndexOf(hora);
    if (i < 0 || !HoldsDisc(m_cells[i], disc))
        return 0;
    int n = 1;
    const int count = static_cast<int>(m_cells.size());
    // hora + n is the next hour the block needs, so an hour without a cell ends it even when the
    // next cell holds the same assignment.
    for (++i; i < count && m_cells[i]->GetHora() == hora + n && HoldsDisc(m_cells[i], disc); ++i)
        ++n;
    return n;
}

// Stricter than GetDuracaoBlocoDisc: each hour must hold the assignment in this very room, and a
// break hour ends the block or gives 0 at its start.
int Dia::GetDuracaoBlocoSala(const DiscAtrib* disc, const SalaHorario* sala, int hora) const {
    int i = IndexOf(hora);
    if (i < 0 || m_cells[i]->IsIntervalo() || !m_cells[i]->HasAulaDiscSala(disc, sala))
        return 0;
    int n = 1;
    const int count = static_cast<int>(m_cells.size());
    for (++i; i < count; ++i) {
        const Hora* h = m_cells[i];
        if (h->GetHora() != hora + n || h->IsIntervalo() || !h->HasAulaDiscSala(disc, sala))
            break;
        ++n;
    }
    return n;
}

// ---- Day counts ---------------------------------------------------------------------------

int Dia::GetNumAulas() const {
    // Counts occupied hours, not lessons: two lessons sharing an hour add 1.
    int n = 0;
    for (const Hora* h : m_cells)
        n += h->GetCount() > 0 ? 1 : 0;
    return n;
}

bool Dia::HasAulasDia() const {
    for (const Hora* h : m_cells) {
        if (h->GetCount() > 0)
            return true;
    }
    return false;
}

int Dia::GetNumHorasLivres() const {
    // Starts from the full day, so hours without a cell count as free. A cell both prohibited and
    // occupied is taken off once: 8 hours with one prohibited and two others occupied leave 5.
    int n = m_nHorasDia;
    for (const Hora* h : m_cells) {
        if (h->IsProibida() || h->GetCount() > 0)
            --n;
    }
    return n;
}

// Looks at existing cells only, so level 0 does not count the hours that have no cell.
int Dia::CountHorasEscolha(int nivel) const {
    int n = 0;
    for (const Hora* h : m_cells)
        n += h->GetEscolha() == nivel ? 1 : 0;
    return n;
}

int Dia::GetNumHorasProibidas() const {
    int n = 0;
    for (const Hora* h : m_cells)
        n += h->IsProibida() ? 1 : 0;
    return n;
}

// ---- Marks --------------------------------------------------------------------------------

void Dia::SetProibicao(int hora) {
    Hora* h = GetOrCreate(hora);
    h->SetProibida(true);
    h->SetAlterada(true);
    m_bAlterado = true;
}

// Looks the cell up without creating one, and returns before touching the flags when there is
// nothing to clear. The other clearing methods for choice, lunch and reservation follow the same
// pattern.
void Dia::ClearProibicao(int hora) {
    Hora* h = GetHora(hora);
    if (!h || !h->IsProibida())
        return;
    h->SetProibida(false);
    h->SetAlterada(true);
    m_bAlterado = true;
}

void Dia::SetEscolha(int hora, int nivel) {
    Hora* h = GetOrCreate(hora);
    h->SetEscolha(nivel);
    h->SetAlterada(true);
    m_bAlterado = true;
}

void Dia::ClearEscolha(int hora) {
    Hora* h = GetHora(hora);
    if (!h || h->GetEscolha() == 0)
        return;
    h->SetEscolha(0);
    h->SetAlterada(true);
    m_bAlterado = true;
}

void Dia::SetHoraAlmoco(int hora) {
    Hora* h = GetOrCreate(hora);
    h->SetHoraAlmoco(true);
    h->SetAlterada(true);
    m_bAlterado = true;
}

void Dia::ClearHoraAlmoco(int hora) {
    Hora* h = GetHora(hora);
    if (!h || !h->IsHoraAlmoco())
        return;
    h->SetHoraAlmoco(false);
    h->SetAlterada(true);
    m_bAlterado = true;
}

void Dia::ClearAlmoco() {
    for (Hora* h : m_cells) {
        if (h->IsHoraAlmoco()) {
            h->SetHoraAlmoco(false);
            h->SetAlterada(true);
            m_bAlterado = true;
        }
    }
}

// Setting or clearing a break raises neither changed flag, unlike the prohibition, choice and
// lunch marks.
void Dia::SetIntervalo(int hora) {
    GetOrCreate(hora)->SetIntervalo(true);
}

void Dia::ClearIntervalo(int hora) {
    if (Hora* h = GetHora(hora))
        h->SetIntervalo(false);
}

// A reservation flags the day but not the cell.
void Dia::SetReserva(int hora) {
    GetOrCreate(hora)->SetReservada(true);
    m_bAlterado = true;
}

void Dia::ClearReserva(int hora) {
    Hora* h = GetHora(hora);
    if (!h || !h->IsReservada())
        return;
    h->SetReservada(false);
    m_bAlterado = true;
}

// An hour without a cell flags nothing, not even the day.
void Dia::SetAlterado(int hora) {
    if (Hora* h = GetHora(hora)) {
        h->SetAlterada(true);
        m_bAlterado = true;
    }
}

bool Dia::SetAulaFixa(int hora, bool force) {
    Hora* h = GetHora(hora);
    if (!h || h->GetCount() <= 0)
        return false;
    // With force the mark ends up set whatever it was; without it, the mark flips.
    h->SetAulaFixa(force ? true : !h->IsAulaFixa());
    h->SetAlterada(true);
    m_bAlterado = true;
    return true;
}

bool Dia::SetAulaFixaBloco(int hora, std::vector<int>* horas) {
    const int i = IndexOf(hora);
    if (i < 0 || m_cells[static_cast<size_t>(i)]->GetCount() <= 0)
        return false;
    Hora* celula = m_cells[static_cast<size_t>(i)];
    // The new value is read once from the start cell and then set, not flipped, on the neighbours,
    // so a block with mixed marks ends up uniform.
    const bool fixa = !celula->IsAulaFixa();
    std::vector<int> mudadas{hora};
    const auto marca = [&](Hora* h, const DiscAtrib* disc, const SalaHorario* sala) {
        for (Aula* a : h->GetAulas()) {
            // The type test must come before the static_cast below, which does no check of its
            // own. Other lessons sharing the neighbour hour keep their mark.
            if (a->GetTipo() != Aula::TIPO_TURMA || !links::IsMesmaDisc(a->GetDiscAtrib(), disc))
                continue;
            auto* aula = static_cast<AulaTurma*>(a);
            if (aula->GetSala() == sala)
                aula->SetFixa(fixa);
        }
        h->SetAlterada(true);
        // Two lessons of the start cell can both extend into the same neighbour hour, so an hour
        // already listed is not added again.
        if (std::find(mudadas.begin(), mudadas.end(), h->GetHora()) == mudadas.end())
            mudadas.push_back(h->GetHora());
    };
    // Whether cell k continues the block of (disc, sala) from its neighbour at hour k's hour - passo.
    const auto continua = [&](int k, int passo, const DiscAtrib* disc, const SalaHorario* sala) {
        const Hora* h = m_cells[static_cast<size_t>(k)];
        // With passo -1 the neighbour is the cell at k + 1: hour 3 continues hour 4 because 3 == 4
        // - 1. A missing hour breaks the equality and ends the walk.
        const Hora* vizinha = m_cells[static_cast<size_t>(k - passo)];
        return h->GetHora() == vizinha->GetHora() + passo && !h->IsIntervalo() &&
               h->HasAulaDiscSala(disc, sala);
    };
    const int count = static_cast<int>(m_cells.size());
    // A start cell that is itself a break has no block around it, so only its own mark changes.
    if (!celula->IsIntervalo()) {
        for (const Aula* a : celula->GetAulas()) {
            if (a->GetTipo() != Aula::TIPO_TURMA)
                continue;
            const DiscAtrib* disc = a->GetDiscAtrib();
            const SalaHorario* sala = static_cast<const AulaTurma*>(a)->GetSala();
            for (int k = i - 1; k >= 0 && continua(k, -1, disc, sala); --k)
                marca(m_cells[static_cast<size_t>(k)], disc, sala);
            for (int k = i + 1; k < count && continua(k, 1, disc, sala); ++k)
                marca(m_cells[static_cast<size_t>(k)], disc, sala);
        }
    }
    celula->SetAulaFixa(fixa);
    celula->SetAlterada(true);
    m_bAlterado = true;
    if (horas) {
        // The hours were gathered outward from the start, such as 4, 3, 5, and are handed over in
        // ascending order.
        std::sort(mudadas.begin(), mudadas.end());
        *horas = std::move(mudadas);
    }
    return true;
}

bool Dia::ClearPreferencias() {
    bool cleared = false;
    for (Hora* h : m_cells) {
        if (h->IsProibida()) {
            h->SetProibida(false);
        } else if (h->GetEscolha() != 0) {
            h->SetEscolha(0);
        } else {
            // Cells with neither mark are skipped, so they are not flagged as changed.
            continue;
        }
        h->SetAlterada(true);
        cleared = true;
    }
    if (cleared)
        m_bAlterado = true;
    return cleared;
}

// Adds the other day's marks on top of this one's: hours it leaves unmarked keep what they have
// here. When a cell has both marks, the choice is the one copied.
void Dia::CopyPreferencias(const Dia& other) {
    // Only marked cells carry a preference: a cell that merely holds lessons or a lunch or
    // break mark must not become prohibited here.
    for (const Hora* h : other.m_cells) {
        if (h->GetEscolha() != 0)
            SetEscolha(h->GetHora(), h->GetEscolha());
        else if (h->IsProibida())
            SetProibicao(h->GetHora());
    }
}

// ---- Lessons ------------------------------------------------------------------------------

void Dia::AddAula(Aula* aula, int hora) {
    GetOrCreate(hora)->AddAula(aula);
    m_bAlterado = true;
}

// The day is flagged as soon as the cell exists, even if the lesson was not in it. The result is
// the count the cell reports, and the cell stays with its marks.
int Dia::RemoveAulaHora(Aula* aula, int hora) {
    Hora* h = GetHora(hora);
    if (!h)
        return 0;
    m_bAlterado = true;
    return h->RemoveAula(aula);
}

int Dia::RemoveAulaDiscHora(const DiscAtrib* disc, int hora) {
    Hora* h = GetHora(hora);
    if (!h)
        return 0;
    m_bAlterado = true;
    return h->RemoveAulaDisc(disc);
}

int Dia::RemoveAllAulasDisc(const DiscAtrib* disc) {
    int n = 0;
    for (Hora* h : m_cells)
        n += h->RemoveAulaDisc(disc);
    // Unlike the single-hour removals, this flags the day only when a lesson really went.
    if (n)
        m_bAlterado = true;
    return n;
}

int Dia::RemoveAulasHora(int hora) {
    Hora* h = GetHora(hora);
    if (!h)
        return 0;
    m_bAlterado = true;
    return h->RemoveAllAulas();
}

int Dia::RemoveAllAulas() {
    int n = 0;
    for (Hora* h : m_cells)
        n += h->RemoveAllAulas();
    m_bAlterado = true;
    return n;
}

int Dia::Limpar() {
    int n = 0;
    for (Hora* h : m_cells)
        n += h->Limpar();
    m_bAlterado = true;
    return n;
}

int Dia::RemoveHora(int hora) {
    const int i = IndexOf(hora);
    if (i < 0)
        return 0;
    Hora* h = m_cells[static_cast<size_t>(i)];
    // The count must be read before the cell is deleted. Afterwards the hour reads as one without
    // a cell.
    const int n = h->GetCount();
    m_cells.erase(m_cells.begin() + i);
    delete h;
    m_bAlterado = true;
    return n;
}

void Dia::ClearAlterado() {
    for (Hora* h : m_cells)
        h->SetAlterada(false);
    m_bAlterado = false;
}

// ---- Gaps and lunch -----------------------------------------------------------------------

void Dia::GetMetades(int& manhaFim, int& tardeInicio) const {
    const int n = static_cast<int>(m_cells.size());
    manhaFim = n - 1;
    tardeInicio = -1;
    int first = 0;
    while (first < n && !m_cells[first]->IsHoraAlmoco())
        ++first;
    if (first == n)
        return; // no lunch window: all morning

    int j = first;
    for (; j < n && m_cells[j]->IsHoraAlmoco(); ++j) {
        if (m_cells[j]->GetCount() == 0 && !m_cells[j]->IsIntervalo()) {
            // A free lunch cell: the lunch break.
            tardeInicio = j;
            // Breaks just before the lunch hour are passed over, so the morning ends on a cell
            // that is not a break, or on index 0 when there is none.
            int k = j - 1;
            while (k >= 0 && m_cells[k]->IsIntervalo())
                --k;
            manhaFim = k >= 0 ? k : 0;
            return;
        }
    }
    if (j == n)
        return; // lunch cells run to the end of the day: all morning

    // No free lunch cell: the first teaching hour after the window plays the lunch break.
    while (j < n - 1 && m_cells[j]->IsIntervalo())
        ++j;
    tardeInicio = j;
    int k = j - 1;
    while (k >= 0 && m_cells[k]->IsIntervalo())
        --k;
    manhaFim = k >= 0 ? k : 0;
}

int Dia::CountFuros(bool manha) const {
    const int n = static_cast<int>(m_cells.size());
    if (n == 0)
        return 0;
    int manhaFim, tardeInicio;
    GetMetades(manhaFim, tardeInicio);
    int lo, hi;
    if (manha) {
        lo = 0;
        hi = manhaFim;
    } else {
        if (tardeInicio < 0)
            return 0;
        lo = tardeInicio;
        hi = n - 1;
    }
    int firstLesson = -1, lastLesson = -1;
    for (int i = lo; i <= hi; ++i) {
        if (m_cells[i]->GetCount() != 0) {
            if (firstLesson < 0)
                firstLesson = i;
            lastLesson = i;
        }
    }
    // With fewer than two occupied cells there is nothing for a gap to lie between.
    if (firstLesson < 0 || firstLesson == lastLesson)
        return 0;
    // Walk the hours between the first and the last lesson of the half; hours without a cell
    // are free teaching hours.
    int furos = 0;
    int i = firstLesson + 1;
    // Walks hours rather than cells so that missing cells are seen. With lessons at 1 and 4, hour
    // 2 prohibited and no cell for 3, the result is 1.
    for (int hora = m_cells[firstLesson]->GetHora() + 1; hora < m_cells[lastLesson]->GetHora(); ++hora) {
        // i trails the hour and stops at lastLesson, so the index stays in range.
        while (i < lastLesson && m_cells[i]->GetHora() < hora)
            ++i;
        const Hora* h = m_cells[i]->GetHora() == hora ? m_cells[i] : nullptr;
        if (!h || (!h->IsIntervalo() && !h->IsProibida() && h->GetCount() == 0))
            ++furos;
    }
    return furos;
}

bool Dia::IsFuro(int hora) const {
    const Hora* cell = GetHora(hora);
    if (cell && (cell->GetCount() > 0 || cell->IsProibida() || cell->IsIntervalo()))
        return false;
    const int n = static_cast<int>(m_cells.size());
    if (n == 0)
        return false;
    int manhaFim, tardeInicio;
    GetMetades(manhaFim, tardeInicio);
    const int last = m_cells[n - 1]->GetHora();
    // Without an afternoon both bounds are the last hour, so hours before it are tested against
    // the whole day.
    int b = last, a = last;
    if (tardeInicio >= 0) {
        b = m_cells[manhaFim]->GetHora();
        a = m_cells[tardeInicio]->GetHora();
    }
    // An empty range, such as 1 to 0 for the first hour, finds nothing, so an hour at the edge of
    // a half is no gap.
    auto anyLesson = [this](int from, int to) {
        for (const Hora* h : m_cells) {
            if (h->GetHora() > to)
                break;
            if (h->GetHora() >= from && h->GetCount() > 0)
                return true;
        }
        return false;
    };
    // From b up to a the afternoon range a to hora - 1 is empty, so the lunch hours between the
    // halves are not gaps.
    if (hora < b)
        return anyLesson(1, hora - 1) && anyLesson(hora + 1, b);
    return anyLesson(a, hora - 1) && anyLesson(hora + 1, last);
}

// Gives the first lunch hour without lessons, else the first cell after the lunch run, else one
// past the last cell, which is also the answer without any lunch mark. With lunch at 5 and 6 and a
// lesson at 5 it gives 6, and GetHoraAlmoco gives 5. A day without cells gives 0.
int Dia::GetInicioIntervaloAlmoco() const {
    const int n = static_cast<int>(m_cells.size());
    if (n == 0)
        return 0;
    int i = 0;
    while (i < n && !m_cells[i]->IsHoraAlmoco())
        ++i;
    for (; i < n; ++i) {
        if (!m_cells[i]->IsHoraAlmoco())
            return m_cells[i]->GetHora();
        if (m_cells[i]->GetCount() == 0)
            return m_cells[i]->GetHora();
    }
    return m_cells[n - 1]->GetHora() + 1;
}
