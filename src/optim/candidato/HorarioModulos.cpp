/*
 * Builds and maintains one candidate timetable: positions laid over day/hour cells, with counters
 * and bit masks derived from them. Coloca and DesColoca change a position's place, the cell lists
 * and the counters together, and the other placing, undo and move methods build on that pair.
 * Counters are kept per class, teacher, room and subject so that questions about a day need no
 * scan; where subject or class keys are unknown, the cells are scanned instead. An undo stack
 * records a position before a change and restores in reverse order. Population data is linked by
 * pointer, and copying between candidates of one shape reuses existing storage.
 */
#include "optim/candidato/HorarioModulos.h"

#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/AlgorithmMove.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "optim/candidato/VerificacaoCusto.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Days and hours count from 1, so a position taken out by DesColoca, which is left at day 0 and
// hour 0, falls outside the grid and is treated as unplaced.
bool DentroDaGrelha(const CPosicaoModulo& p, int dias, int horas) {
    return p.GetDia() >= 1 && p.GetDia() <= dias && p.GetHora() >= 1 && p.GetHora() <= horas;
}

const DiscAtrib* DiscDe(const CPosicaoModulo& p) {
    return p.GetModulo() ? p.GetModulo()->GetDiscAtrib() : nullptr;
}

// Calls fn with each distinct subject key of the position (a composite: of its members, each key
// once); assignments without a key give none.
template <class F> void ParaCadaChaveDisciplina(const CPosicaoModulo& p, F fn) {
    if (p.IsSimples()) {
        if (const DiscAtrib* disc = DiscDe(p); disc && disc->GetChaveIdentidade() >= 0)
            fn(disc->GetChaveIdentidade());
        return;
    }
    // Members are compared with the ones before them, so a key is passed on at its first
    // appearance. With member keys 4, 7, 4 the callback gets 4 and 7, and a day's counter rises by
    // one for the composite, not by two.
    for (int k = 0; k < p.GetNumMembros(); ++k) {
        const DiscAtrib* disc = DiscDe(*p.GetMembro(k));
        const int chave = disc ? disc->GetChaveIdentidade() : -1;
        bool repetida = chave < 0;
        for (int j = 0; j < k && !repetida; ++j) {
            const DiscAtrib* anterior = DiscDe(*p.GetMembro(j));
            repetida = anterior && anterior->GetChaveIdentidade() == chave;
        }
        if (!repetida)
            fn(chave);
    }
}

// One lesson counted in (sinal > 0) or out of a cell's counter; with the entity's day masks
// (mascaras, one per day), the bit of the cell's hour follows whether the counter is above 0.
inline void MudaContador(std::uint16_t& contador, std::uint64_t* mascaras, int horas, int celula, int sinal) {
    // The counters are unsigned: the test before the decrement keeps a count of 0 from wrapping
    // round to 65535 and leaving the mask bit set.
    if (sinal > 0)
        ++contador;
    else if (contador > 0)
        --contador;
    if (!mascaras)
        return;
    // The bit number is the 1-based hour, so bit 0 stays unused. With 10 hours a day, cell 23 is
    // in the mask of day index 2 (23 / 10) at bit 4 (23 % 10 + 1).
    const std::uint64_t bit = std::uint64_t{1} << (celula % horas + 1);
    std::uint64_t& mascara = mascaras[celula / horas];
    mascara = contador > 0 ? (mascara | bit) : (mascara & ~bit);
}

const TurmaHorario* TurmaDe(const CPosicaoModulo& p) {
    return p.GetModulo() ? p.GetModulo()->GetTurmaHorario() : nullptr;
}

// Whether every class (with DiscDe: assignment) of the position, of its members for a composite,
// has a key below n or there is none.
template <class F> bool ChavesConhecidas(const CPosicaoModulo& p, int n, F de) {
    // A key is used as a row number in the counter arrays, so a negative key is as unusable as one
    // past the end. A missing object passes, since nothing is counted for it.
    const auto conhecida = [n](const auto* x) {
        return !x || (x->GetChaveIdentidade() >= 0 && x->GetChaveIdentidade() < n);
    };
    if (p.IsSimples())
        return conhecida(de(p));
    for (int k = 0; k < p.GetNumMembros(); ++k) {
        if (!conhecida(de(*p.GetMembro(k))))
            return false;
    }
    return true;
}

} // namespace

CHorarioModulos::CHorarioModulos() = default;

// The order of the steps matters: the cells come first because CriaContadores takes its sizes and
// the marked hours from them, and the counters must exist before a position is added, since adding
// one counts it. The population is linked at the end because its lists are accepted only for the
// full number of positions. Without a solution the candidate stays empty.
CHorarioModulos::CHorarioModulos(CHorarioModulosPop* pop, int indice) : m_pPop(pop), m_Indice(indice) {
    m_pSolucao = pop ? pop->GetSolucao() : nullptr;
    if (!m_pSolucao)
        return;
    if (const TEpoca* epoca = m_pSolucao->GetEpoca()) {
        m_Dias = epoca->GetNumero_Dias();
        m_Horas = epoca->GetNumero_Horas();
        m_InicioAlmoco = epoca->GetInicio_Almoco();
        m_FimAlmoco = epoca->GetFim_Almoco();
        m_DuracaoAlmoco = epoca->GetDuracao_Almoco();
    }
    CriaCelulas();
    CriaContadores();
    // Positions get their index in the order they are added: those of GetModulos take 0 to
    // m_NumModulos - 1 in list order, the fixed ones follow. CopyToModulos and PreparaLeitura pair
    // positions and modules by this index, so the two loops cannot be swapped.
    for (Modulo* modulo : m_pSolucao->GetModulos())
        AdicionaPosicao(CPosicaoModulo::Cria(modulo));
    m_NumModulos = GetNumPosicoes();
    for (Modulo* modulo : m_pSolucao->GetModulosFixos())
        AdicionaPosicao(CPosicaoModulo::Cria(modulo));
    m_MoveCount.assign(static_cast<size_t>(m_NumModulos), 0);
    m_UndoLivres.resize(m_Posicoes.size());
    // Spare undo copies made here, so that a search allocates nothing when it first moves a
    // module (a move may record one module twice).
    for (int i = 0; i < m_NumModulos; ++i) {
        auto& livres = m_UndoLivres[static_cast<size_t>(i)];
        livres.reserve(4);
        for (int k = 0; k < 2; ++k)
            livres.emplace_back(CPosicaoModulo::Copia(*m_Posicoes[static_cast<size_t>(i)]));
    }
    m_UndoPosicoes.reserve(100);
    m_UndoIndices.reserve(100);
    for (const auto& p : m_Posicoes)
        m_TotalAulas += p->GetNumTurmas();
    LigaPopulacao();
}

// Refreshes the raw pointers into the population's data, which this candidate does not own. It
// runs at the end of construction and of assignment, when the number of positions is settled; the
// option count is cut to that number.
void CHorarioModulos::LigaPopulacao() {
    const std::vector<std::uint8_t>* opcoes = m_pPop ? &m_pPop->GetOpcoes() : nullptr;
    m_pOpcoes = opcoes ? opcoes->data() : nullptr;
    m_NumOpcoes = opcoes ? std::min(static_cast<int>(opcoes->size()), GetNumPosicoes()) : 0;
    m_pPesos = m_pPop ? m_pPop->GetPesos() : nullptr;
    // The per-position lists are used only when they describe this very solution and this number
    // of positions. Otherwise the pointer stays null and Conta and the key lookups read the
    // modules themselves.
    const bool listas = m_pPop && m_pSolucao && m_pPop->GetSolucao() == m_pSolucao &&
                        m_pPop->TemListasModulos(GetNumPosicoes());
    m_pListas = listas ? m_pPop : nullptr;
}

CHorarioModulos::CHorarioModulos(const CHorarioModulos& other) {
    *this = other;
}

// Tells whether the other's contents can be copied into the objects held here. The spare lists
// must match the positions too, because CopiaMesmaForma indexes m_UndoLivres by position, and a
// simple position is not assigned over a composite or the reverse.
bool CHorarioModulos::MesmaForma(const CHorarioModulos& other) const {
    if (m_Posicoes.size() != other.m_Posicoes.size() || m_Celulas.size() != other.m_Celulas.size() ||
        m_UndoLivres.size() != m_Posicoes.size())
        return false;
    for (size_t i = 0; i < m_Posicoes.size(); ++i) {
        const CPosicaoModulo& a = *m_Posicoes[i];
        const CPosicaoModulo& b = *other.m_Posicoes[i];
        if (a.IsSimples() != b.IsSimples() || a.GetNumMembros() != b.GetNumMembros())
            return false;
    }
    return true;
}

CHorarioModulos& CHorarioModulos::operator=(const CHorarioModulos& other) {
    if (this == &other)
        return *this;
    // A search keeps copies of its candidate (the best met so far): between candidates of one
    // problem the copy reuses what this one holds, so that it allocates nothing once warm.
    if (MesmaForma(other)) {
        CopiaMesmaForma(other);
        LigaPopulacao();
        return *this;
    }
    // From here everything is rebuilt: cells before counters, which read the cells' flags, and
    // counters before positions, which are counted as they are added. The spare undo lists start
    // empty after this path, so the first PushUndo of a module allocates its copy.
    Liberta();
    CopiaEscalares(other);

    m_UndoPosicoes.reserve(std::max<size_t>(100, other.m_UndoPosicoes.size()));
    for (const auto& copia : other.m_UndoPosicoes)
        m_UndoPosicoes.emplace_back(CPosicaoModulo::Copia(*copia));
    m_UndoIndices = other.m_UndoIndices;
    m_MoveCount = other.m_MoveCount;

    // The cells take the other's flags, so a candidate without a solution
    // copies just as well.
    m_NumCelulas = other.m_NumCelulas;
    m_Celulas.clear();
    m_Celulas.reserve(other.m_Celulas.size());
    for (const CHoraModulo& celula : other.m_Celulas) {
        m_Celulas.emplace_back(celula.GetHora(), celula.IsMarcada(), celula.IsAlmoco());
        m_Celulas.back().Reserva(std::max(celula.GetNumModulos(), CapacidadeCelula()));
    }
    CriaContadores();
    m_PorColocar.clear();
    for (const auto& p : other.m_Posicoes)
        AdicionaPosicao(CPosicaoModulo::Copia(*p));
    m_UndoLivres.resize(m_Posicoes.size());
    CopiaValores(other);
    LigaPopulacao();
    return *this;
}

void CHorarioModulos::CopiaEscalares(const CHorarioModulos& other) {
    // The positions copied next are counted from their modules until LigaPopulacao links the
    // population's lists again.
    m_pListas = nullptr;
    m_pPop = other.m_pPop;
    m_Indice = other.m_Indice;
    m_Custo = other.m_Custo;
    m_Dias = other.m_Dias;
    m_Horas = other.m_Horas;
    m_InicioAlmoco = other.m_InicioAlmoco;
    m_FimAlmoco = other.m_FimAlmoco;
    m_DuracaoAlmoco = other.m_DuracaoAlmoco;
    m_CustoSecundario = other.m_CustoSecundario;
    m_pSolucao = other.m_pSolucao;
    m_NumModulos = other.m_NumModulos;
}

// Requires MesmaForma to hold. Storage is reused throughout: positions are assigned in place,
// cells are reset with their capacity kept, and undo copies come from the spares.
void CHorarioModulos::CopiaMesmaForma(const CHorarioModulos& other) {
    CopiaEscalares(other);

    // The undo copies go back to the spares of their positions, the other's come from there.
    for (size_t k = m_UndoPosicoes.size(); k-- > 0;)
        DevolveCopiaUndo(m_UndoIndices[k], m_UndoPosicoes[k].release());
    m_UndoPosicoes.clear();
    for (size_t k = 0; k < other.m_UndoPosicoes.size(); ++k) {
        const int i = other.m_UndoIndices[k];
        auto& livres = m_UndoLivres[static_cast<size_t>(i)];
        CPosicaoModulo* copia = nullptr;
        // A spare is taken only when it is of the same kind, simple or composite, as the record to
        // copy; otherwise a new copy is made and the spare stays for later.
        if (!livres.empty() && livres.back()->IsSimples() == other.m_UndoPosicoes[k]->IsSimples()) {
            copia = livres.back().release();
            livres.pop_back();
            *copia = *other.m_UndoPosicoes[k];
        } else {
            copia = CPosicaoModulo::Copia(*other.m_UndoPosicoes[k]);
        }
        m_UndoPosicoes.emplace_back(copia);
    }
    // Replaced only at this point: the first loop above needed the old indices to hand each old
    // undo copy back to the position it belonged to.
    m_UndoIndices = other.m_UndoIndices;
    m_MoveCount = other.m_MoveCount;

    // The cells are filled again in position order, as a fresh copy fills them.
    m_NumCelulas = other.m_NumCelulas;
    for (size_t k = 0; k < m_Celulas.size(); ++k) {
        const CHoraModulo& celula = other.m_Celulas[k];
        m_Celulas[k].Reinicia(celula.GetHora(), celula.IsMarcada(), celula.IsAlmoco());
    }
    // Both branches below append the unplaced positions again, so the old list must be emptied
    // first or its entries would be doubled.
    m_PorColocar.clear();
    if (CVerificacaoCusto::IsActiva()) {
        // The debug check compares a candidate's counters with a copy's: the copy counts again.
        CriaContadores();
        for (size_t i = 0; i < m_Posicoes.size(); ++i) {
            *m_Posicoes[i] = *other.m_Posicoes[i];
            RegistaPosicao(static_cast<int>(i));
        }
    } else {
        // The counters do not depend on the order of the positions: they are taken as they are.
        CopiaContadores(other);
        for (size_t i = 0; i < m_Posicoes.size(); ++i) {
            *m_Posicoes[i] = *other.m_Posicoes[i];
            // Fills the cell lists alone. Using RegistaPosicao here would count each block a
            // second time on top of the copied counters.
            RegistaNasCelulas(static_cast<int>(i));
        }
    }
    // RegistaNasCelulas does not touch m_Lugares, so the places are taken over whole, in step with
    // the positions just assigned.
    m_Lugares = other.m_Lugares;
    CopiaValores(other);
}

// The sizes travel with their arrays. The other candidate may have dropped its subject or class
// counters, leaving a key count of 0 and empty arrays; this one then has to scan the cells as
// well, so the pair must never be copied in part.
void CHorarioModulos::CopiaContadores(const CHorarioModulos& other) {
    m_NumTurmas = other.m_NumTurmas;
    m_NumProfessores = other.m_NumProfessores;
    m_ContTurma = other.m_ContTurma;
    m_ContProf = other.m_ContProf;
    m_Mascaras = other.m_Mascaras;
    m_HorasMarcadas = other.m_HorasMarcadas;
    m_MascTurma = other.m_MascTurma;
    m_MascProf = other.m_MascProf;
    m_NumChavesDisc = other.m_NumChavesDisc;
    m_ContDisc = other.m_ContDisc;
    m_ContDiscCelula = other.m_ContDiscCelula;
    m_NumChavesTurma = other.m_NumChavesTurma;
    m_ContTurmaCelula = other.m_ContTurmaCelula;
    m_NumSalas = other.m_NumSalas;
    m_ContSala = other.m_ContSala;
    m_MascSala = other.m_MascSala;
}

// The counterpart of RegistaPosicao for a candidate whose counters are already right: a placed
// position is listed in its cells, one outside the grid goes to the unplaced list, and no counter
// changes.
void CHorarioModulos::RegistaNasCelulas(int i) {
    const CPosicaoModulo& p = *m_Posicoes[static_cast<size_t>(i)];
    if (!DentroDaGrelha(p, m_Dias, m_Horas)) {
        m_PorColocar.push_back(i);
        return;
    }
    if (const int s = GetSlot(p.GetDia(), p.GetHora()); s >= 0)
        ListaNasCelulas(i, s);
}

void CHorarioModulos::ListaNasCelulas(int i, int slot) {
    const int duracao = m_Posicoes[static_cast<size_t>(i)]->GetDuracao();
    // The cells run on from day to day, so only the end of the grid cuts a block. With 5 days of
    // 10 hours, a block of 3 at slot 48 enters cells 48 and 49, while one at slot 8 enters 8, 9
    // and also 10, the first hour of the next day.
    for (int k = 0; k < duracao && slot + k < m_NumCelulas; ++k)
        m_Celulas[static_cast<size_t>(slot + k)].AddModulo(i);
}

void CHorarioModulos::CopiaValores(const CHorarioModulos& other) {
    m_Valores = other.m_Valores;
    m_NumAvaliacoesCompletas = other.m_NumAvaliacoesCompletas;
    m_NumAvaliacoesIncrementais = other.m_NumAvaliacoesIncrementais;
    m_NumTestesColocacao = other.m_NumTestesColocacao;
    m_TotalMoves = other.m_TotalMoves;
    m_VizinhosIguais = other.m_VizinhosIguais;
    m_TotalAulas = other.m_TotalAulas;
}

CHorarioModulos::~CHorarioModulos() = default;

// Drops the owned positions and undo copies along with the cells. The subject, class key and day
// mask arrays are not cleared here; the assignment calls CriaContadores afterwards, which sizes
// and zeroes them anew.
void CHorarioModulos::Liberta() {
    m_Celulas.clear();
    m_Posicoes.clear();
    m_Lugares.clear();
    m_UndoPosicoes.clear();
    m_UndoIndices.clear();
    m_UndoLivres.clear();
    m_PorColocar.clear();
    m_ContTurma.clear();
    m_ContProf.clear();
    m_ContSala.clear();
    m_MascSala.clear();
}

void CHorarioModulos::CriaCelulas() {
    const TEpoca* epoca = m_pSolucao ? m_pSolucao->GetEpoca() : nullptr;
    m_NumCelulas = std::max(0, m_Dias * m_Horas);
    m_Celulas.clear();
    m_Celulas.reserve(static_cast<size_t>(m_NumCelulas));
    // Day by day, hour by hour: day d and hour h become cell (d - 1) * m_Horas + (h - 1). The slot
    // arithmetic in the rest of the class depends on this layout. The flags depend on the hour
    // alone, so they repeat on every day, and the lunch interval includes both its ends.
    for (int d = 1; d <= m_Dias; ++d) {
        for (int h = 1; h <= m_Horas; ++h) {
            const bool marcada = epoca && epoca->IsHoraMarcada(h);
            const bool almoco = m_InicioAlmoco <= h && h <= m_FimAlmoco;
            m_Celulas.emplace_back(h, marcada, almoco);
            m_Celulas.back().Reserva(CapacidadeCelula());
        }
    }
}

int CHorarioModulos::CapacidadeCelula() const {
    // A class has one lesson in a cell when nothing overlaps; room for all of them and a few
    // more keeps a search from growing the lists.
    return 8 + (m_pSolucao ? static_cast<int>(m_pSolucao->GetTurmas().size()) : 0);
}

// Sizes all counters to zero for the current cells. The counter arrays hold one row per entity
// with a column per cell, except m_ContDisc, whose columns are days like those of the masks. With
// 50 cells, class 2 at cell 7 is entry 107.
void CHorarioModulos::CriaContadores() {
    m_NumTurmas = m_pSolucao ? static_cast<int>(m_pSolucao->GetTurmas().size()) : 0;
    m_NumProfessores = m_pSolucao ? static_cast<int>(m_pSolucao->GetProfessores().size()) : 0;
    m_ContTurma.assign(static_cast<size_t>(m_NumTurmas) * static_cast<size_t>(m_NumCelulas), 0);
    m_ContProf.assign(static_cast<size_t>(m_NumProfessores) * static_cast<size_t>(m_NumCelulas), 0);
    // A day must fit in 64 bits with hour h at bit h, so 63 hours is the longest day that has
    // masks. For longer or empty days the mask arrays have no entries and the counting code passes
    // a null mask pointer.
    m_Mascaras = m_Horas >= 1 && m_Horas < 64 && m_Dias >= 1;
    m_HorasMarcadas = 0;
    for (int h = 1; m_Mascaras && h <= m_Horas; ++h) {
        // The first row of cells, day 1, speaks for all days, since the teaching flag depends on
        // the hour alone.
        if (m_Celulas[static_cast<size_t>(h - 1)].IsMarcada())
            m_HorasMarcadas |= std::uint64_t{1} << h;
    }
    const size_t dias = m_Mascaras ? static_cast<size_t>(m_Dias) : 0;
    m_MascTurma.assign(static_cast<size_t>(m_NumTurmas) * dias, 0);
    m_MascProf.assign(static_cast<size_t>(m_NumProfessores) * dias, 0);
    // Without hours the keys are not used: ContaDisciplinas divides by m_Horas whenever a key
    // count is above 0.
    m_NumChavesDisc = m_pPop && m_Horas > 0 ? m_pPop->GetNumChavesDisciplina() : 0;
    m_ContDisc.assign(static_cast<size_t>(m_NumChavesDisc) * static_cast<size_t>(std::max(m_Dias, 0)), 0);
    m_ContDiscCelula.assign(static_cast<size_t>(m_NumChavesDisc) * static_cast<size_t>(m_NumCelulas), 0);
    m_NumChavesTurma = m_pPop && m_Horas > 0 ? m_pPop->GetNumChavesTurma() : 0;
    m_ContTurmaCelula.assign(static_cast<size_t>(m_NumChavesTurma) * static_cast<size_t>(m_NumCelulas), 0);
    const int salas = m_pPop ? m_pPop->GetNumSalas() : 0;
    // Rooms are counted only when the masks exist and the population's number of rooms agrees with
    // the solution's; otherwise the count is 0 and both room arrays are empty.
    m_NumSalas =
        m_Mascaras && m_pSolucao && salas == static_cast<int>(m_pSolucao->GetSalas().size()) ? salas : 0;
    m_ContSala.assign(static_cast<size_t>(m_NumSalas) * static_cast<size_t>(m_NumCelulas), 0);
    m_MascSala.assign(static_cast<size_t>(m_NumSalas) * static_cast<size_t>(m_Dias), 0);
}

// Takes ownership of the position. It must be in m_Posicoes before RegistaPosicao runs, which
// reads it back by its index.
void CHorarioModulos::AdicionaPosicao(CPosicaoModulo* posicao) {
    m_Posicoes.emplace_back(posicao);
    m_Lugares.push_back(Lugar(posicao->GetDia(), posicao->GetHora()));
    RegistaPosicao(GetNumPosicoes() - 1);
}

void CHorarioModulos::RegistaPosicao(int i) {
    const CPosicaoModulo* posicao = m_Posicoes[static_cast<size_t>(i)].get();
    // An assignment the problem data gave no key (a solution changed since): the subject
    // questions scan the cells instead of reading the counters.
    if (m_NumChavesDisc > 0 && !ChavesConhecidas(*posicao, m_NumChavesDisc, DiscDe)) {
        // One unknown key drops the subject counters for the whole candidate, including what
        // earlier positions had counted, so a partial count is never read. They come back when
        // CriaContadores runs or another candidate's counters are copied.
        m_NumChavesDisc = 0;
        m_ContDisc.clear();
        m_ContDiscCelula.clear();
    }
    if (m_NumChavesTurma > 0 && !ChavesConhecidas(*posicao, m_NumChavesTurma, TurmaDe)) {
        m_NumChavesTurma = 0;
        m_ContTurmaCelula.clear();
    }
    if (DentroDaGrelha(*posicao, m_Dias, m_Horas))
        Coloca(posicao->GetDia(), posicao->GetHora(), i);
    else
        m_PorColocar.push_back(i);
}

// Compares counters, masks and the number of positions listed in each cell. The order inside a
// cell is left out, because two candidates with the same placements may have reached them by
// different moves.
bool CHorarioModulos::MesmosContadores(const CHorarioModulos& other) const {
    if (m_ContTurmaCelula != other.m_ContTurmaCelula || m_ContTurma != other.m_ContTurma ||
        m_ContProf != other.m_ContProf || m_MascTurma != other.m_MascTurma ||
        m_MascProf != other.m_MascProf || m_ContDisc != other.m_ContDisc ||
        m_ContDiscCelula != other.m_ContDiscCelula || m_ContSala != other.m_ContSala ||
        m_MascSala != other.m_MascSala || m_Celulas.size() != other.m_Celulas.size())
        return false;
    for (size_t k = 0; k < m_Celulas.size(); ++k) {
        if (m_Celulas[k].GetNumModulos() != other.m_Celulas[k].GetNumModulos())
            return false;
    }
    return true;
}

// ---- Cells and positions.

bool CHorarioModulos::IsHoraMarcada(int hora) const {
    // Day 1 is enough, as the flags are the same on every day. An hour outside the grid throws
    // instead of reading as unmarked.
    const int s = GetSlot(1, hora);
    if (s < 0)
        throw std::invalid_argument("CHorarioModulos::IsHoraMarcada");
    return m_Celulas[static_cast<size_t>(s)].IsMarcada();
}

bool CHorarioModulos::IsSlotMarcado(int slot) const {
    if (slot < 0 || slot >= m_NumCelulas)
        throw std::invalid_argument("CHorarioModulos::IsSlotMarcado");
    return m_Celulas[static_cast<size_t>(slot)].IsMarcada();
}

bool CHorarioModulos::IsHoraAlmoco(int hora) const {
    const int s = GetSlot(1, hora);
    if (s < 0)
        throw std::invalid_argument("CHorarioModulos::IsHoraAlmoco");
    return m_Celulas[static_cast<size_t>(s)].IsAlmoco();
}

void CHorarioModulos::FalhaPosicao() {
    throw std::invalid_argument("CHorarioModulos::GetPosicao");
}

int CHorarioModulos::GetValorModulo(int i) const {
    return (i >= 0 && i < static_cast<int>(m_PorColocar.size())) ? m_PorColocar[static_cast<size_t>(i)] : -1;
}

int CHorarioModulos::GetMoveCount(int i) const {
    return (i >= 0 && i < static_cast<int>(m_MoveCount.size())) ? m_MoveCount[static_cast<size_t>(i)] : 0;
}

void CHorarioModulos::IncMoveCount(int i) {
    // m_MoveCount covers the first m_NumModulos positions, so a fixed position changes neither its
    // own count nor the total.
    if (i >= 0 && i < static_cast<int>(m_MoveCount.size())) {
        ++m_MoveCount[static_cast<size_t>(i)];
        ++m_TotalMoves;
    }
}

// ---- Placement.

void CHorarioModulos::Conta(int i, int slot, int sinal) {
    const CPosicaoModulo& p = *m_Posicoes[static_cast<size_t>(i)];
    // The block is cut at the end of the grid; when nothing of it is left, as with a duration of
    // 0, there is nothing to count.
    const int fim = std::min(slot + p.GetDuracao(), m_NumCelulas);
    if (fim <= slot)
        return;
    // Entity by entity over the block's cells (each counter and mask bit changes alone, so the
    // order of the changes does not matter).
    const auto conta = [&](std::uint16_t* linha, std::uint64_t* mascaras, int celula) {
        MudaContador(linha[celula], mascaras, m_Horas, celula, sinal);
    };
    const size_t celulas = static_cast<size_t>(m_NumCelulas);
    const size_t dias = static_cast<size_t>(m_Dias);
    // DiaDoBloco gives a day index of 0 or more for a simple block that stays inside one day.
    // Blocks that cross a day, composites and candidates without masks take the general loops
    // further down, which work out the mask day cell by cell.
    if (const int dia = DiaDoBloco(p, slot); dia >= 0 && m_Mascaras) {
        // A simple block inside its day: one day mask per entity, the hour bits in step with the cells.
        const int primeiraHora = slot - dia * m_Horas + 1;
        const auto contaBloco = [&](std::uint16_t* linha, std::uint64_t& mascara) {
            ContaBlocoDia(linha, &mascara, slot, fim, primeiraHora, sinal);
        };
        const auto contaTurma = [&](int t) {
            if (t >= 0 && t < m_NumTurmas)
                contaBloco(m_ContTurma.data() + static_cast<size_t>(t) * celulas,
                           m_MascTurma[static_cast<size_t>(t) * dias + static_cast<size_t>(dia)]);
        };
        const auto contaProfessor = [&](int t) {
            if (t >= 0 && t < m_NumProfessores)
                contaBloco(m_ContProf.data() + static_cast<size_t>(t) * celulas,
                           m_MascProf[static_cast<size_t>(t) * dias + static_cast<size_t>(dia)]);
        };
        // The population's lists give the class and teacher indices by position and spare the
        // visit to the module. Either source must yield the same indices, or a block counted in
        // through one and out through the other would leave counters behind.
        if (m_pListas) {
            for (const int t : m_pListas->GetTurmasModulo(i))
                contaTurma(t);
            for (const int t : m_pListas->GetProfessoresModulo(i))
                contaProfessor(t);
            return;
        }
        const Modulo& modulo = *p.GetModulo();
        for (int j = 0, n = modulo.GetNumIdsTurma(); j < n; ++j)
            contaTurma(modulo.GetIdTurma(j));
        for (int j = 0, n = modulo.GetNumIndicesProfessor(); j < n; ++j)
            contaProfessor(modulo.GetIndiceProfessor(j));
        return;
    }
    // General form. A class index counts in every cell of the block, for a composite too, while
    // teachers are filtered by hour in the loop after this one.
    for (int j = 0, n = p.GetNumIdsTurma(); j < n; ++j) {
        const int t = p.GetIdTurma(j);
        if (t < 0 || t >= m_NumTurmas)
            continue;
        std::uint16_t* linha = m_ContTurma.data() + static_cast<size_t>(t) * celulas;
        std::uint64_t* mascaras = m_Mascaras ? m_MascTurma.data() + static_cast<size_t>(t) * dias : nullptr;
        for (int celula = slot; celula < fim; ++celula)
            conta(linha, mascaras, celula);
    }
    const int numProfs = p.GetNumIndicesProfessor();
    if (numProfs == 0)
        return;
    const bool simples = p.IsSimples();
    // This is null without a solution, but m_NumProfessores is then 0 and the range test below
    // skips every index before the list is read.
    const std::vector<ProfessorHorario*>* profs = m_pSolucao ? &m_pSolucao->GetProfessores() : nullptr;
    for (int j = 0; j < numProfs; ++j) {
        const int t = p.GetIndiceProfessor(j);
        if (t < 0 || t >= m_NumProfessores)
            continue;
        std::uint16_t* linha = m_ContProf.data() + static_cast<size_t>(t) * celulas;
        std::uint64_t* mascaras = m_Mascaras ? m_MascProf.data() + static_cast<size_t>(t) * dias : nullptr;
        // The cell is turned back into an hour through the position's own start: a block starting
        // at hour 3 in slot 22 has hour 5 in cell 24. The position must therefore still hold its
        // day and hour when it is counted, in or out.
        for (int celula = slot; celula < fim; ++celula) {
            // A composite's teacher counts only in the cells its own member covers.
            if (!simples &&
                !p.TemProfessorNaHora((*profs)[static_cast<size_t>(t)], p.GetHora() + celula - slot))
                continue;
            conta(linha, mascaras, celula);
        }
    }
}

void CHorarioModulos::ContaCelula(std::uint16_t& contador, std::vector<std::uint64_t>& mascaras, int entidade,
                                  int celula, int sinal) {
    MudaContador(contador,
                 m_Mascaras ? mascaras.data() + static_cast<size_t>(entidade) * static_cast<size_t>(m_Dias)
                            : nullptr,
                 m_Horas, celula, sinal);
}

// Keeps two kinds of count: per subject and day, the positions that enter the day, and per subject
// or class and cell, the lessons there. The rules follow what a scan of the cells would find,
// since the callers use either.
void CHorarioModulos::ContaDisciplinas(int i, int slot, int sinal) {
    if (m_NumChavesDisc <= 0 && m_NumChavesTurma <= 0)
        return;
    const CPosicaoModulo& p = *m_Posicoes[static_cast<size_t>(i)];
    const int duracao = p.GetDuracao();
    const auto muda = [sinal](std::uint16_t& c) {
        if (sinal > 0)
            ++c;
        else if (c > 0)
            --c;
    };
    const bool simples = p.IsSimples();
    if (const int dia = DiaDoBloco(p, slot); dia >= 0) {
        // A simple block inside its day, starting at its own hour: the day's counter and the block's
        // cells of its subject, and the block's cells of its class.
        const size_t celulas = static_cast<size_t>(m_NumCelulas);
        const auto contaCelulas = [&](std::vector<std::uint16_t>& contadores, int chave) {
            std::uint16_t* linha = contadores.data() + static_cast<size_t>(chave) * celulas + slot;
            for (int k = 0; k < duracao; ++k)
                muda(linha[k]);
        };
        // A key of -1 means that there is no assignment or class to count. The key count is tested
        // as well, because the subject counters may have been dropped while the class counters are
        // still in use, or the reverse.
        if (const int chave = ChaveDisciplinaSimples(i, p); m_NumChavesDisc > 0 && chave >= 0) {
            muda(m_ContDisc[static_cast<size_t>(chave) * static_cast<size_t>(m_Dias) +
                            static_cast<size_t>(dia)]);
            contaCelulas(m_ContDiscCelula, chave);
        }
        if (const int chave = ChaveTurmaSimples(i, p); m_NumChavesTurma > 0 && chave >= 0)
            contaCelulas(m_ContTurmaCelula, chave);
        return;
    }
    // Once for every day whose cells the block enters, as a scan of that day's cells finds it.
    if (m_NumChavesDisc > 0 && duracao > 0 && slot < m_NumCelulas) {
        // The first and last day the block touches, counted from 0. With 10 hours a day, a block
        // of 4 at slot 18 covers cells 18 to 21 and counts once in day 1 and once in day 2.
        const int primeiro = slot / m_Horas;
        const int ultimo = (std::min(slot + duracao, m_NumCelulas) - 1) / m_Horas;
        const size_t dias = static_cast<size_t>(m_Dias);
        if (simples) {
            const DiscAtrib* disc = DiscDe(p);
            if (const int chave = disc ? disc->GetChaveIdentidade() : -1; chave >= 0) {
                for (int d = primeiro; d <= ultimo; ++d)
                    muda(m_ContDisc[static_cast<size_t>(chave) * dias + static_cast<size_t>(d)]);
            }
        } else {
            for (int d = primeiro; d <= ultimo; ++d) {
                ParaCadaChaveDisciplina(p, [&](int chave) {
                    muda(m_ContDisc[static_cast<size_t>(chave) * dias + static_cast<size_t>(d)]);
                });
            }
        }
    }
    // Per cell: the hours of the block inside its day where the subject's (class's) lesson is, as a
    // scan of the cells that asks each listed position about the hour finds it.
    const int hora = slot % m_Horas + 1;
    // The per-cell counts stop at the end of the starting day, unlike the day counts above. For
    // the block of 4 at slot 18 the hour is 9, the day starts at cell 10 and fim is 10, so hours 9
    // and 10 are counted and the two cells of the next day are not.
    const int inicioDia = slot - (hora - 1);
    const int fim = std::min(hora + duracao - 1, m_Horas);
    const auto conta = [&](std::vector<std::uint16_t>& contadores, int chave, int de, int ate) {
        std::uint16_t* linha =
            contadores.data() + static_cast<size_t>(chave) * static_cast<size_t>(m_NumCelulas) + inicioDia;
        // Counts the overlap of the member's hours with the block's. In a composite over hours 3
        // to 5, a member at hours 4 and 5 adds to those two cells and leaves hour 3 alone.
        for (int h = std::max(de, hora), ultima = std::min(ate, fim); h <= ultima; ++h)
            muda(linha[h - 1]);
    };
    const auto contaMembro = [&](const CPosicaoModulo& q) {
        const int de = q.GetHora();
        const int ate = q.GetHora() + q.GetDuracao() - 1;
        if (const DiscAtrib* disc = DiscDe(q); m_NumChavesDisc > 0 && disc && disc->GetChaveIdentidade() >= 0)
            conta(m_ContDiscCelula, disc->GetChaveIdentidade(), de, ate);
        if (const TurmaHorario* turma = TurmaDe(q);
            m_NumChavesTurma > 0 && turma && turma->GetChaveIdentidade() >= 0)
            conta(m_ContTurmaCelula, turma->GetChaveIdentidade(), de, ate);
    };
    if (simples) {
        contaMembro(p);
        return;
    }
    for (int k = 0; k < p.GetNumMembros(); ++k)
        contaMembro(*p.GetMembro(k));
}

// Asks the processor to load a position and its module ahead of use. It is only a hint: no value
// changes, and an index without a matching module in GetModulos is ignored.
void CHorarioModulos::PreparaLeitura(int i) const {
    if (i < 0 || i >= m_NumModulos || !m_pSolucao)
        return;
    __builtin_prefetch(m_Posicoes[static_cast<size_t>(i)].get());
    const std::vector<Modulo*>& modulos = m_pSolucao->GetModulos();
    if (static_cast<size_t>(i) >= modulos.size())
        return;
    const char* base = reinterpret_cast<const char*>(modulos[static_cast<size_t>(i)]);
    // One request for every 64 bytes of the object, so that a module larger than one cache line is
    // brought in whole.
    for (size_t k = 0; k < sizeof(Modulo); k += 64)
        __builtin_prefetch(base + k);
}

// Reads the key from the population's list when it is linked, else from the position itself, where
// a composite or a position without an assignment gives -1 and sends the caller to its general
// path.
int CHorarioModulos::ChaveDisciplinaSimples(int i, const CPosicaoModulo& p) const {
    if (m_pListas)
        return m_pListas->GetChavesDisciplinaSimples()[static_cast<size_t>(i)];
    const DiscAtrib* disc = p.IsSimples() ? DiscDe(p) : nullptr;
    return disc ? disc->GetChaveIdentidade() : -1;
}

int CHorarioModulos::ChaveTurmaSimples(int i, const CPosicaoModulo& p) const {
    if (m_pListas)
        return m_pListas->GetChavesTurmaSimples()[static_cast<size_t>(i)];
    const TurmaHorario* turma = p.IsSimples() ? TurmaDe(p) : nullptr;
    return turma ? turma->GetChaveIdentidade() : -1;
}

// Puts the position at the given day and hour and enters it in the cells and counters. It does not
// take the position out of an earlier place: one that is already entered must go through DesColoca
// first, or its block is listed and counted twice.
void CHorarioModulos::Coloca(int dia, int hora, int i) {
    GetPosicao(i); // throws outside the array
    PoePosicao(i, dia, hora);
    const int s = GetSlot(dia, hora);
    // Outside the grid the position keeps the given day and hour but enters no cell and no
    // counter.
    if (s < 0)
        return;
    ListaNasCelulas(i, s);
    Conta(i, s, +1);
    ContaDisciplinas(i, s, +1);
    ContaSalas(i, s, +1);
}

bool CHorarioModulos::HasMesmaDisciplinaDia(int dia, int i) const {
    const int s = GetSlot(dia, 1);
    if (s < 0 || m_Horas <= 0)
        return false;
    const CPosicaoModulo* p = GetPosicao(i);
    // The counters include position i itself when it is entered on that day, so the answer
    // concerns other positions only while i is taken out. The scan further down is for candidates
    // without subject counters.
    if (m_NumChavesDisc > 0) {
        bool tem = false;
        ParaCadaChaveDisciplina(*p, [&](int chave) { tem = tem || ContaDisciplinaDia(chave, dia) > 0; });
        return tem;
    }
    const Modulo* modulo = p->GetModulo();
    for (int k = 0; k < m_Horas && s + k < m_NumCelulas; ++k) {
        for (std::int16_t j : m_Celulas[static_cast<size_t>(s + k)].GetModulos()) {
            if (m_Posicoes[static_cast<size_t>(j)]->IsMesmaDisciplinaModulo(modulo))
                return true;
        }
    }
    return false;
}

// Counts the positions of the same subject on the day, stopping at maximo so that a caller asking
// for "at least two" need not pay for the full count. Three ways lead to the result: the counter
// for a simple position, the sum of counters for a composite in the clear cases, and the scan of
// the day's cells for the rest.
int CHorarioModulos::CountMesmaDisciplinaDia(int dia, int i, int maximo) const {
    const int s = GetSlot(dia, 1);
    if (s < 0 || m_Horas <= 0 || maximo <= 0)
        return 0;
    const CPosicaoModulo* p = GetPosicao(i);
    // A simple position of a keyed assignment is counted among its subject's positions that day.
    if (const int chave = ChaveDisciplinaSimples(i, *p); m_NumChavesDisc > 0 && chave >= 0)
        return std::min<int>(ContaDisciplinaDia(chave, dia), maximo);
    if (m_NumChavesDisc > 0 && !p->IsSimples()) {
        // A composite: when the day's counters of its subjects hold no more than its own lessons,
        // no other position shares a subject with it that day.
        int soma = 0;
        int chaves = 0;
        ParaCadaChaveDisciplina(*p, [&](int chave) {
            soma += ContaDisciplinaDia(chave, dia);
            ++chaves;
        });
        // With two subjects whose counters are 1 and 1, the sum 2 equals the number of keys; if
        // the composite is on that day, both lessons are its own and the count is 1. With 2 and 1
        // the sum says too little, since another composite sharing both subjects would appear in
        // each counter, so the cells are scanned.
        if (soma == 0)
            return 0;
        if (soma == chaves && EntraNoDia(i, dia))
            return std::min(1, maximo);
    }
    const Modulo* modulo = p->GetModulo();
    int n = 0;
    for (int k = 0; k < m_Horas && s + k < m_NumCelulas; ++k) {
        const auto& celula = m_Celulas[static_cast<size_t>(s + k)].GetModulos();
        for (std::int16_t j : celula) {
            // A block is listed in each of its cells: it counts in the first one of the day.
            if (k > 0) {
                // Looking one cell back is enough, because a block occupies consecutive cells. In
                // the day's first cell everything counts, including a block that began the day
                // before.
                const auto& anterior = m_Celulas[static_cast<size_t>(s + k - 1)].GetModulos();
                if (std::find(anterior.begin(), anterior.end(), j) != anterior.end())
                    continue;
            }
            // Position i counts without asking, so it is included whenever it lies in the day.
            if (j != i && !m_Posicoes[static_cast<size_t>(j)]->IsMesmaDisciplinaModulo(modulo))
                continue;
            if (++n >= maximo)
                return maximo;
        }
    }
    return n;
}

// A day is entered if any cell of the block lies in it, which includes a block running over from
// the day before. With 10 hours a day, a block of 4 at slot 18 enters days 2 and 3.
bool CHorarioModulos::EntraNoDia(int i, int dia) const {
    const CPosicaoModulo* p = GetPosicao(i);
    const int s = p->IsColocado() ? GetSlot(p->GetDia(), p->GetHora()) : -1;
    if (s < 0)
        return false;
    for (int k = 0; k < p->GetDuracao() && s + k < m_NumCelulas; ++k) {
        if ((s + k) / m_Horas == dia - 1)
            return true;
    }
    return false;
}

void CHorarioModulos::DesColoca(int i) {
    GetPosicao(i); // throws outside the array
    // Only a block that Coloca entered is in the cells and counters.
    if (const int s = SlotContado(i); s >= 0) {
        // The counters are taken out while the position still has its day and hour; Conta reads
        // the hour for the teachers of a composite, so resetting the place first would take out
        // the wrong cells.
        Conta(i, s, -1);
        ContaDisciplinas(i, s, -1);
        ContaSalas(i, s, -1);
        RetiraDasCelulas(i, s);
    }
    PoePosicao(i, 0, 0);
}

void CHorarioModulos::RetiraDasCelulas(int i, int slot) {
    const int duracao = m_Posicoes[static_cast<size_t>(i)]->GetDuracao();
    for (int k = 0; k < duracao && slot + k < m_NumCelulas; ++k)
        m_Celulas[static_cast<size_t>(slot + k)].RemoveModulo(i);
}

// Takes a position out just long enough to evaluate the cost without it. The room counters are
// left alone, and with turmasEDocentes false the class and teacher counters as well. It has to be
// paired with RepoeAposContar, called with the same flag and the value returned here, which tells
// whether the block was in the cells.
bool CHorarioModulos::RetiraParaContar(int i, bool turmasEDocentes) {
    GetPosicao(i); // throws outside the array
    const int s = SlotContado(i);
    if (s >= 0) {
        if (turmasEDocentes)
            Conta(i, s, -1);
        ContaDisciplinas(i, s, -1);
        RetiraDasCelulas(i, s);
    }
    PoePosicao(i, 0, 0);
    return s >= 0;
}

// The day and hour must be those the position had before RetiraParaContar: the counters that
// stayed in, such as the rooms', still describe that place. When nothing had been taken out, a
// full Coloca is done instead.
void CHorarioModulos::RepoeAposContar(int dia, int hora, int i, bool retirado, bool turmasEDocentes) {
    if (!retirado) {
        Coloca(dia, hora, i);
        return;
    }
    GetPosicao(i); // throws outside the array
    PoePosicao(i, dia, hora);
    const int s = GetSlot(dia, hora);
    if (i == m_FicaForaAposContar) {
        // CalculaCustoEm takes it out at the end anyway: it stays out of the cells and counters,
        // and reads placed until then.
        m_FicaForaAposContar = -1;
        m_FicouFora = true;
        // RetiraParaContar left these counters in, so they come out here. If they were already
        // taken out, nothing remains to be done; the subject counters are out in both cases.
        if (!turmasEDocentes)
            Conta(i, s, -1);
        return;
    }
    ListaNasCelulas(i, s);
    if (turmasEDocentes)
        Conta(i, s, +1);
    ContaDisciplinas(i, s, +1);
}

// Leaves the cell lists in the order that taking the block out and putting it back would give,
// without touching the counters. A position that is not entered in the cells is ignored.
void CHorarioModulos::PoeUltimoNasCelulas(int i) {
    const int s = SlotContado(i);
    if (s < 0)
        return;
    const int duracao = m_Posicoes[static_cast<size_t>(i)]->GetDuracao();
    for (int k = 0; k < duracao && s + k < m_NumCelulas; ++k)
        m_Celulas[static_cast<size_t>(s + k)].PoeUltimo(i);
}

// ---- Undo stack.

CPosicaoModulo* CHorarioModulos::NovaCopiaUndo(int i) {
    const CPosicaoModulo& p = *m_Posicoes[static_cast<size_t>(i)];
    auto& livres = m_UndoLivres[static_cast<size_t>(i)];
    // Spares are kept per position, so the one taken has the shape of the position and can simply
    // be assigned. The caller becomes the owner of the copy.
    if (!livres.empty()) {
        CPosicaoModulo* copia = livres.back().release();
        livres.pop_back();
        *copia = p;
        return copia;
    }
    return CPosicaoModulo::Copia(p);
}

// Takes ownership of the copy: it becomes a spare of position i, or is deleted when the index has
// no spare list.
void CHorarioModulos::DevolveCopiaUndo(int i, CPosicaoModulo* copia) {
    if (i >= 0 && i < static_cast<int>(m_UndoLivres.size()))
        m_UndoLivres[static_cast<size_t>(i)].emplace_back(copia);
    else
        delete copia;
}

// Saves the position as it is now, so it has to run before the change it should undo. An index out
// of range records nothing.
void CHorarioModulos::PushUndo(int i) {
    if (i < 0 || i >= GetNumPosicoes())
        return;
    m_UndoPosicoes.emplace_back(NovaCopiaUndo(i));
    m_UndoIndices.push_back(i);
}

// Brings one position back to a recorded state. It is taken out first, while its present place is
// still known, then assigned from the record and entered again. If the record was unplaced, the
// position ends up out of the timetable with its room cleared.
void CHorarioModulos::RestauraRegisto(int i, const CPosicaoModulo& copia) {
    CPosicaoModulo* p = GetPosicao(i);
    if (p->IsColocado()) {
        DesColoca(i);
        p->ClearSala();
    }
    if (copia.IsColocado()) {
        *p = copia;
        Coloca(copia.GetDia(), copia.GetHora(), i);
    }
}

namespace {

// The first record to keep: n in 1..count keeps count - n, otherwise n
// (0 undoes everything, more than count nothing).
int MarcaUndo(int count, int n) {
    // With 5 records, n = 2 gives 3, so records 4 and 3 are treated; n = 0 gives 0 and takes them
    // all; n = 7 stays 7, which no record index reaches.
    return (n >= 1 && n <= count) ? count - n : n;
}

} // namespace

void CHorarioModulos::UndoMoves(int n) {
    const int count = GetNumUndo();
    const int marca = MarcaUndo(count, n);
    // Newest first: when a module was recorded twice, its older record is restored last and
    // decides where it ends.
    for (int k = count - 1; k >= marca && k >= 0; --k) {
        const int i = m_UndoIndices[static_cast<size_t>(k)];
        RestauraRegisto(i, *m_UndoPosicoes[static_cast<size_t>(k)]);
        DevolveCopiaUndo(i, m_UndoPosicoes[static_cast<size_t>(k)].release());
        m_UndoPosicoes.pop_back();
        m_UndoIndices.pop_back();
    }
}

// Forgets the newest records without restoring them, so the moves they covered become final. The
// copies return to the spares; n is read as in UndoMoves.
void CHorarioModulos::ClearUndo(int n) {
    const int count = GetNumUndo();
    const int marca = MarcaUndo(count, n);
    for (int k = count - 1; k >= marca && k >= 0; --k) {
        DevolveCopiaUndo(m_UndoIndices[static_cast<size_t>(k)],
                         m_UndoPosicoes[static_cast<size_t>(k)].release());
        m_UndoPosicoes.pop_back();
        m_UndoIndices.pop_back();
    }
}

// The same undo over a caller's own lists. It owns the raw copies passed in: each one treated is
// deleted and removed from both lists, also when its index is missing and nothing could be
// restored.
void CHorarioModulos::UndoMovesTabu(std::vector<CPosicaoModulo*>& posicoes, std::vector<int>& indices,
                                    int n) {
    const int count = static_cast<int>(posicoes.size());
    const int marca = MarcaUndo(count, n);
    for (int k = count - 1; k >= marca && k >= 0; --k) {
        CPosicaoModulo* copia = posicoes[static_cast<size_t>(k)];
        if (k < static_cast<int>(indices.size()) && copia)
            RestauraRegisto(indices[static_cast<size_t>(k)], *copia);
        delete copia;
        posicoes.erase(posicoes.begin() + k);
        if (k < static_cast<int>(indices.size()))
            indices.erase(indices.begin() + k);
    }
}

// Puts back the states held by the move itself, last entry first, and leaves the undo stack and
// the move as they were.
void CHorarioModulos::RepoeMovimento(const CAlgorithmMove& movimento) {
    for (int k = movimento.GetNumEntradas() - 1; k >= 0; --k) {
        const CPosicaoModulo* copia = movimento.GetPosicao(k);
        if (copia)
            RestauraRegisto(movimento.GetModulo(k), *copia);
    }
}

int CHorarioModulos::GetUndoModulo(int k) const {
    return (k >= 0 && k < GetNumUndo()) ? m_UndoIndices[static_cast<size_t>(k)] : -1;
}

QPoint CHorarioModulos::GetUndoPosicao(int k) const {
    // Day 0 and hour 0 are also what an unplaced record gives, so the point alone does not tell a
    // bad index from an unplaced module; GetUndoModulo returns -1 for the bad index.
    if (k < 0 || k >= GetNumUndo())
        return QPoint(0, 0);
    const CPosicaoModulo& p = *m_UndoPosicoes[static_cast<size_t>(k)];
    return QPoint(p.GetDia(), p.GetHora());
}

// ---- Moves.

void CHorarioModulos::AplicaMovimento(const CAlgorithmMove& movimento) {
    const int n = movimento.GetNumEntradas();
    for (int k = 0; k < n; ++k) {
        const CPosicaoModulo* destino = movimento.GetPosicao(k);
        const int i = movimento.GetModulo(k);
        // A skipped entry leaves no undo record, so the number of records a move adds can be
        // smaller than its number of entries. Callers that undo by count should compare GetNumUndo
        // before and after.
        if (!destino || i < 0 || i >= GetNumPosicoes())
            continue;
        PushUndo(i);
        CPosicaoModulo* p = m_Posicoes[static_cast<size_t>(i)].get();
        // The old block leaves the cells and counters before the destination is assigned over it.
        // A destination that is unplaced ends here, with the module out and its room cleared.
        if (p->IsColocado()) {
            DesColoca(i);
            p->ClearSala();
        }
        // The move carries its rooms: no feasibility test and no room search.
        if (destino->IsColocado()) {
            *p = *destino;
            Coloca(destino->GetDia(), destino->GetHora(), i);
        }
    }
}

// ---- Order and write-back.

void CHorarioModulos::InsereOrdenado(std::vector<int>& lista, int i) const {
    // The list must already be in order. The index goes before the first entry it precedes, or to
    // the end when it precedes none.
    const CPosicaoModulo* p = m_Posicoes[static_cast<size_t>(i)].get();
    for (size_t k = 0; k < lista.size(); ++k) {
        if (p->Precede(m_Posicoes[static_cast<size_t>(lista[k])].get())) {
            lista.insert(lista.begin() + static_cast<std::ptrdiff_t>(k), i);
            return;
        }
    }
    lista.push_back(i);
}

void CHorarioModulos::OrdenaModulos(std::vector<int>& lista) const {
    // Inserts into the list as received; unlike GetModulosPorColocar, this does not empty it
    // first.
    for (int i = 0; i < m_NumModulos; ++i)
        InsereOrdenado(lista, i);
}

void CHorarioModulos::GetModulosPorColocar(std::vector<int>& lista) const {
    lista.clear();
    for (int i = 0; i < m_NumModulos; ++i) {
        if (!m_Posicoes[static_cast<size_t>(i)]->IsColocado())
            InsereOrdenado(lista, i);
    }
}

void CHorarioModulos::CopyToModulos(const std::vector<Modulo*>& modulos) {
    // All modules are unplaced before any gets its new place, so the new timetable is never mixed
    // with places of the old one. Modules beyond the candidate's first m_NumModulos positions stay
    // unplaced.
    for (Modulo* modulo : modulos)
        modulo->DesColoca();
    const int n = std::min(m_NumModulos, static_cast<int>(modulos.size()));
    for (int j = 0; j < n; ++j) {
        // Pairing is by index, so the list must be in the order of the modules this candidate was
        // built from. Day, hour and rooms are written before GuardaPosicao and RepoePosicao are
        // called.
        Modulo* modulo = modulos[static_cast<size_t>(j)];
        CPosicaoModulo* p = m_Posicoes[static_cast<size_t>(j)].get();
        modulo->SetPosicao(p->GetDia(), p->GetHora());
        p->CopySalaParaModulo();
        modulo->GuardaPosicao();
        modulo->RepoePosicao();
    }
}

// ---- Source solution and term.

const ParamOptimizacao* CHorarioModulos::GetParam() const {
    return m_pSolucao ? &m_pSolucao->GetParametros() : nullptr;
}

const std::vector<TurmaHorario*>* CHorarioModulos::GetTurmas() const {
    return m_pSolucao ? &m_pSolucao->GetTurmas() : nullptr;
}

const std::vector<ProfessorHorario*>* CHorarioModulos::GetProfessores() const {
    return m_pSolucao ? &m_pSolucao->GetProfessores() : nullptr;
}

const std::vector<SalaHorario*>* CHorarioModulos::GetSalas() const {
    return m_pSolucao ? &m_pSolucao->GetSalas() : nullptr;
}

int CHorarioModulos::GetTurmaIndex(const TurmaHorario* turma) const {
    if (!m_pSolucao)
        return -1;
    const auto& turmas = m_pSolucao->GetTurmas();
    // A linear search by address, giving the first match or -1; it is a cost to keep in mind
    // inside a search loop.
    for (size_t k = 0; k < turmas.size(); ++k) {
        if (turmas[k] == turma)
            return static_cast<int>(k);
    }
    return -1;
}

// Points into the solution's own list, so it is valid only as long as that class exists; null for
// an index out of range or without a solution.
const std::vector<int>* CHorarioModulos::GetModulosTurma(int i) const {
    if (!m_pSolucao || i < 0 || i >= static_cast<int>(m_pSolucao->GetTurmas().size()))
        return nullptr;
    return &m_pSolucao->GetTurmas()[static_cast<size_t>(i)]->GetChavesB();
}

double CHorarioModulos::GetTemposHora() const {
    const TEpoca* epoca = m_pSolucao ? m_pSolucao->GetEpoca() : nullptr;
    // Without a term the result is 0.0, which a caller must rule out before dividing by it.
    return epoca ? epoca->GetTempos_Hora() : 0.0;
}

// A size estimate from fixed amounts per element, not a measurement: masks, room counters and
// subject counters are not part of the sum. An empty candidate gives 60 + 4 = 64. The sum is kept
// in 64 bits and narrowed at the end.
int CHorarioModulos::GetTamanho() const {
    long long tamanho = 60;
    for (const CHoraModulo& celula : m_Celulas)
        tamanho += 4 + 2LL * celula.GetNumModulos();
    tamanho += 32LL * static_cast<long long>(m_UndoPosicoes.size() + m_Posicoes.size());
    tamanho += 4LL * static_cast<long long>(m_UndoIndices.size()) + 4;
    tamanho += 2LL * static_cast<long long>(m_ContTurma.size() + m_ContProf.size());
    tamanho += 4LL * static_cast<long long>(m_Valores.size() + m_MoveCount.size());
    return static_cast<int>(tamanho);
}
