#pragma once

#include "model/solucao/NumCriterios.h"
#include "optim/candidato/CustoCandidato.h"
#include "optim/candidato/HoraModulo.h"
#include "optim/candidato/PosicaoModulo.h"

#include <QPoint>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CAlgorithmMove;
class CGeradorAleatorio;
class CHorarioModulosPop;
class CSolucaoHorario;
class DiscAtrib;
class ParamOptimizacao;
class ProfessorHorario;
class SalaHorario;
class TemHorario;
class TSala;
class TurmaHorario;

// A candidate timetable of the search: one position per module of the
// solution (the movable modules first, then the fixed ones), a days x hours
// grid of cells listing the positions that cover each cell, per-class and
// per-teacher lesson counts per cell, the last evaluation, and an undo stack
// of position copies. The search moves positions here and writes the chosen
// candidate back into the solution's modules at the end of a run.
//
// Class and teacher indices are positions in the solution's class and
// teacher lists. The counters are flat arrays (entity x cell) kept in step by
// Coloca and DesColoca; nothing recounts them from the positions. A
// candidate is used by one thread at a time and takes no lock.
class CHorarioModulos {
public:
    static constexpr int NumCriterios = NumCriteriosCusto;
    // The criterion that counts the time units of placed positions without a room.
    static constexpr int CriterioSemSala = 1;
    using Valores = std::array<int, NumCriterios>;

    CHorarioModulos();
    CHorarioModulos(CHorarioModulosPop* pop, int indice);
    CHorarioModulos(const CHorarioModulos& other);
    CHorarioModulos& operator=(const CHorarioModulos& other);
    virtual ~CHorarioModulos();

    // ---- Cells.
    // hours x (day - 1) + hour - 1 when inside the grid, else -1; the hour is
    // not compared with the hours of a day.
    int GetSlot(int dia, int hora) const {
        const int s = m_Horas * (dia - 1) + hora - 1;
        return (s >= 0 && s < m_NumCelulas) ? s : -1;
    }
    // These three throw std::invalid_argument for a cell that does not exist.
    bool IsHoraMarcada(int hora) const;
    bool IsSlotMarcado(int slot) const;
    bool IsHoraAlmoco(int hora) const;
    const CHoraModulo& GetCelula(int slot) const { return m_Celulas[static_cast<size_t>(slot)]; }
    int GetNumCelulas() const { return m_NumCelulas; }
    int GetNumDias() const { return m_Dias; }
    int GetNumHoras() const { return m_Horas; }

    // ---- Positions (std::invalid_argument outside the array unless said).
    // Read on every count: inline, with the failure out of line (std::invalid_argument).
    CPosicaoModulo* GetPosicao(int i) const {
        if (i < 0 || i >= GetNumPosicoes()) [[unlikely]]
            FalhaPosicao();
        return m_Posicoes[static_cast<size_t>(i)].get();
    }
    int GetNumPosicoes() const { return static_cast<int>(m_Posicoes.size()); }
    // Asks the memory for what a move of movable module i reads first (its position and its
    // module's object), so that the fetches run while the caller does other work. No effect on
    // the candidate.
    void PreparaLeitura(int i) const;
    // Position i's day and first hour as one number (Lugar), kept beside the positions so that a
    // scan over many modules' places reads one small array. No check of i.
    std::uint32_t GetLugar(int i) const { return m_Lugares[static_cast<size_t>(i)]; }
    static std::uint32_t Lugar(int dia, int hora) {
        return static_cast<std::uint32_t>(static_cast<std::uint16_t>(dia)) << 16 | static_cast<std::uint16_t>(hora);
    }
    int GetNumModulos() const { return m_NumModulos; }
    int GetNumFixos() const { return GetNumPosicoes() - m_NumModulos; }
    int GetDia(int i) const { return GetPosicao(i)->GetDia(); }
    int GetPrimeiraHora(int i) const { return GetPosicao(i)->GetHora(); }
    int GetDuracao(int i) const { return GetPosicao(i)->GetDuracao(); }
    bool IsColocado(int i) const { return GetPosicao(i)->IsColocado(); }
    // Entry i of the unplaced list taken when built or copied; -1 outside.
    int GetValorModulo(int i) const;
    int GetNumValoresModulo() const { return static_cast<int>(m_PorColocar.size()); }
    int GetMoveCount(int i) const;
    void IncMoveCount(int i);
    int GetTotalMoves() const { return m_TotalMoves; }

    // ---- Placement.
    // No feasibility test: the block must lie inside the grid.
    void Coloca(int dia, int hora, int i);
    void DesColoca(int i);
    // Position i out of the cells and lesson counters for a count of the candidate without it (its
    // day and hour read 0 meanwhile), and back at (dia, hora) afterwards, last in its cells' lists,
    // as DesColoca and Coloca leave it. The room counters stay as they are: the position keeps its
    // rooms while it is out and no count without it asks about rooms. RetiraParaContar tells
    // whether it took the block out (else RepoeAposContar places it as Coloca does). Without
    // turmasEDocentes only the subject counters and the cells let it go (a count whose class and
    // teacher terms read the counters with it in place); a position left out after the count
    // (m_FicaForaAposContar) leaves the class and teacher counters then.
    bool RetiraParaContar(int i, bool turmasEDocentes = true);
    void RepoeAposContar(int dia, int hora, int i, bool retirado, bool turmasEDocentes = true);
    // What RetiraParaContar and RepoeAposContar leave behind for a position whose block is in the
    // cells: the position last in its cells' lists, for a count that reads the counters without it.
    void PoeUltimoNasCelulas(int i);
    // Rooms of a placed position change through the candidate, which counts them per cell.
    void ClearSala(int i);
    void TrocaSala(int i, SalaHorario* nova, SalaHorario* antiga);

    // ---- Undo stack.
    void PushUndo(int i);
    // n in 1..count undoes the last n records, 0 undoes all, more than count none.
    void UndoMoves(int n);
    void ClearUndo(int n);
    // The same over lists the caller owns (a move's position copies and
    // module indices); the restored records are removed from those lists.
    void UndoMovesTabu(std::vector<CPosicaoModulo*>& posicoes, std::vector<int>& indices, int n);
    // What UndoMovesTabu does with all of a move's entries (each module put where the entry says,
    // from the last entry to the first), leaving the move its copies to be reused.
    void RepoeMovimento(const CAlgorithmMove& movimento);
    int GetNumUndo() const { return static_cast<int>(m_UndoIndices.size()); }
    int GetUndoModulo(int k) const;
    QPoint GetUndoPosicao(int k) const;

    // ---- Moves, order and write-back.
    void AplicaMovimento(const CAlgorithmMove& movimento);
    void OrdenaModulos(std::vector<int>& lista) const;
    void GetModulosPorColocar(std::vector<int>& lista) const;
    void CopyToModulos(const std::vector<Modulo*>& modulos);

    // ---- Source solution and term.
    CHorarioModulosPop* GetPopulacao() const { return m_pPop; }
    void SetPopulacao(CHorarioModulosPop* pop, int indice) {
        m_pPop = pop;
        m_Indice = indice;
        LigaPopulacao();
    }
    int GetIndice() const { return m_Indice; }
    CSolucaoHorario* GetSolucao() const { return m_pSolucao; }
    const ParamOptimizacao* GetParam() const;
    const std::vector<TurmaHorario*>* GetTurmas() const;
    const std::vector<ProfessorHorario*>* GetProfessores() const;
    const std::vector<SalaHorario*>* GetSalas() const;
    int GetNumTurmas() const { return m_NumTurmas; }
    int GetNumProfessores() const { return m_NumProfessores; }
    int GetTurmaIndex(const TurmaHorario* turma) const;
    const std::vector<int>* GetModulosTurma(int i) const;
    int GetInicioAlmoco() const { return m_InicioAlmoco; }
    int GetFimAlmoco() const { return m_FimAlmoco; }
    int GetDuracaoAlmoco() const { return m_DuracaoAlmoco; }
    double GetTemposHora() const;
    int GetTamanho() const;

    // ---- Lesson counters (flat: entity x cell).
    int GetContadorTurma(int turma, int slot) const {
        return m_ContTurma[static_cast<size_t>(turma) * static_cast<size_t>(m_NumCelulas) +
                           static_cast<size_t>(slot)];
    }
    int GetContadorProfessor(int professor, int slot) const {
        return m_ContProf[static_cast<size_t>(professor) * static_cast<size_t>(m_NumCelulas) +
                          static_cast<size_t>(slot)];
    }

    // Per class (teacher) and day: bit h set when it has a lesson at hour h (its counter is
    // above 0). Kept only when a day's hours fit in a mask (TemMascaras).
    bool TemMascaras() const { return m_Mascaras; }
    std::uint64_t GetAulasTurmaDia(int turma, int dia) const {
        return m_MascTurma[static_cast<size_t>(turma) * static_cast<size_t>(m_Dias) +
                           static_cast<size_t>(dia - 1)];
    }
    std::uint64_t GetAulasProfessorDia(int professor, int dia) const {
        return m_MascProf[static_cast<size_t>(professor) * static_cast<size_t>(m_Dias) +
                          static_cast<size_t>(dia - 1)];
    }
    // Bit h set when hour h is a teaching hour of the term.
    std::uint64_t GetHorasMarcadas() const { return m_HorasMarcadas; }

    // ---- Queries over the cells (read only).
    bool HasTurmaNoBloco(int dia, int hora, int n, const TurmaHorario* turma) const;
    // The day's hours (bit h) where HasTurmaNoBloco finds the class, read at once from the counters
    // of the class's cells; false (horas untouched) where they do not answer.
    bool HorasTurmaDia(const TurmaHorario* turma, int dia, std::uint64_t& horas) const;
    bool PartilhaTurmaNoBloco(int dia, int hora, int n, int i) const;
    bool TemAulaProfessor(int dia, int hora, const ProfessorHorario* professor) const;
    int CountProfessorNaHora(int dia, int hora, const ProfessorHorario* professor) const;
    int CountTurmaNaHora(int dia, int hora, const TurmaHorario* turma) const;
    bool HasDisciplinaNaHora(int dia, int hora, const DiscAtrib* disc) const;
    bool HasMesmaDisciplinaDia(int dia, int i) const;
    // The positions with a lesson on the day that share a subject with position i, i itself
    // counted when it has one there; at most maximo.
    int CountMesmaDisciplinaDia(int dia, int i, int maximo) const;
    // A random entry number of the cell's list; -1 when empty or no cell.
    int GetIndiceAleatorio(int dia, int hora, CGeradorAleatorio& rnd) const;
    bool IsDiscProibida(int dia, int hora, int i) const;
    bool IsProibidoBloco(const TemHorario* horario, int dia, int hora, int n) const;
    bool IsProibida(int dia, int hora, const TemHorario* horario) const;
    int GetSequenciaTurma(int dia, int& hora, const TurmaHorario* turma) const;
    int GetSequenciaProfessor(int dia, int& hora, const ProfessorHorario* professor) const;
    // aulas, when given, holds the class's hours of the day as HorasTurmaDia reads them.
    int PrimeiraHoraAlmocoLivre(const TurmaHorario* turma, int dia, const std::uint64_t* aulas = nullptr) const;
    int HoraAlmocoModulo(int i) const;
    bool IsOpcao(int i) const {
        // The problem data read it once per module; a candidate without one asks the module.
        if (i >= 0 && i < m_NumOpcoes)
            return m_pOpcoes[i] != 0;
        return IsOpcaoModulo(i);
    }
    const std::vector<int>* GetModulosTurmaAleatoria(int i, CGeradorAleatorio& rnd) const;
    const std::vector<int>* GetModulosProfessorAleatorio(int i, CGeradorAleatorio& rnd) const;
    void GetModulosTurmaRelacionados(int i, std::vector<int>& lista, CGeradorAleatorio& rnd) const;
    void GetModulosProfessorRelacionados(int i, std::vector<int>& lista, CGeradorAleatorio& rnd) const;
    void GetModulosTurmaColocados(int i, std::vector<int>& lista, CGeradorAleatorio& rnd) const;
    void GetModulosPartilhaTurma(int dia, int hora, int i, std::vector<int>& lista) const;
    void GetModulosPartilhaTurmaDia(int i, std::vector<int>& lista) const;
    void GetPosicoesMesmaDisciplinaDia(std::vector<CPosicaoModulo*>& lista, int dia,
                                       const CPosicaoModulo* p) const;

    // ---- Evaluation.
    // The weighted cost (tenths); valores receives the 32 criterion values.
    // A negative index evaluates the whole candidate, else one module.
    int CalculaCusto(Valores& valores, int indice);
    int CalculaCusto(std::vector<int>& valores, int indice);
    // The one-module count of position i, now out of the grid and without rooms, placed at
    // (dia, hora): Coloca, CalculaCusto and DesColoca, the count's own taking out of the position
    // being the last.
    int CalculaCustoEm(Valores& valores, int dia, int hora, int i);
    // The one-module count of placed position i, then DesColoca: the count's own taking out of
    // the position is the last.
    int CalculaCustoRetira(Valores& valores, int i);
    // CalculaCusto for movable position i while it is out of the grid, where only its unplaced
    // time units count (any other position is counted by CalculaCusto).
    int CalculaCustoFora(Valores& valores, int i);
    // The weighted sum of the criteria's values, in tenths.
    int Pondera(const Valores& valores) const;
    // The criterion's weight from the population; -1 without one.
    int GetPeso(int criterio) const {
        return m_pPesos && criterio >= 0 && criterio < NumCriterios ? m_pPesos[criterio] : -1;
    }
    // What IsColocavel reads of one module on one day that is the same for every block of the day
    // while nothing moves, kept by a caller that tries the module's blocks of one day (the best-point
    // search) and read once: the day's excess of lessons per day of the module's classes and of its
    // teachers with a free block in (-1: not read yet), whether a lesson of the day shares a subject
    // with it, and what the tests read of its classes and teachers.
    struct LeituraDia {
        int excessoTurmas = -1;
        int excessoDocentes = -1;
        signed char mesmaDisciplina = -1;
        SEntidadesDia turmas;
        SEntidadesDia docentes;

        // Another day: nothing read yet.
        void Esquece() {
            excessoTurmas = excessoDocentes = -1;
            mesmaDisciplina = -1;
            turmas.Esquece();
            docentes.Esquece();
        }
    };
    // Calls f(dia, hora) for each allowed point of position i's module, in the module's order, on
    // day dia only when dia is above 0 (every day for 0, none below): the hours of each day from
    // the population's copy when it read them day by day, else the module's own list.
    template <class F> void ParaCadaPonto(int i, int dia, F&& f) const {
        if (dia < 0)
            return;
        const std::uint8_t* hora = nullptr;
        const std::uint8_t* fim = nullptr;
        int d = dia > 0 ? dia : 1;
        if (HorasPontosDia(i, d, hora, fim)) {
            const int ultimo = dia > 0 ? dia : m_Dias;
            for (;;) {
                for (; hora != fim; ++hora)
                    f(d, static_cast<int>(*hora));
                if (++d > ultimo || !HorasPontosDia(i, d, hora, fim))
                    return;
            }
        }
        for (const QPoint& p : PontosDoModulo(i)) {
            if (dia == 0 || p.x() == dia)
                f(p.x(), p.y());
        }
    }
    // Whether the module's block at (dia, hora) breaks no hard criterion. With livre the caller
    // read the block free of the module's classes and teachers (GetHorasTurmasOcupadas and
    // GetHorasDocentesOcupados, on a candidate with masks): the overlap tests are not run. The day's
    // reads are kept in leitura when it is given (the excesses for free blocks only).
    bool IsColocavel(int dia, int hora, int i, bool livre = false, LeituraDia* leitura = nullptr);
    // The hours (bit h) of the day where one of position i's classes has a lesson, when the overlap
    // of a class's lessons is a hard criterion: a block inside the day covering one of them is
    // refused by IsColocavel. 0 when that criterion is soft or the candidate keeps no masks.
    std::uint64_t GetHorasTurmasOcupadas(int i, int dia) const;
    // The same for position i's teachers, when the overlap of a teacher's lessons is a hard criterion.
    std::uint64_t GetHorasDocentesOcupados(int i, int dia) const;
    // IsColocavel for a block known to be refused: the test is counted, not run.
    void ContaTesteRecusado() { ++m_NumTestesColocacao; }
    // Tie-break value: sum over movable modules of trunc(group x (slot + 1)^2).
    std::int64_t CalculaCustoSecundario(int i) const;
    int GetTempoColocado() const;
    int GetTempoColocadoPonderado() const;
    int GetTemposPorColocar(int i) const { return GetPosicao(i)->GetTemposPorColocar(); }
    int Distancia(const CHorarioModulos& other) const;
    int GetDistancia(int i, int j) const;
    int GetDistanciaBloco(int i, int dia, int hora, int n) const;

    // ---- Rooms and feasible moves.
    bool IsSalaOcupada(int dia, int hora, int n, const SalaHorario* sala) const;
    bool IsSalaLivre(int dia, int hora, int n, const SalaHorario* sala) const;
    SalaHorario* FindSalaLivre(const TSala* tipo, int dia, int hora, int n, int alunos) const;
    // Whether FindSalaLivre finds a room (it stops at the first one).
    bool HaSalaLivre(const TSala* tipo, int dia, int hora, int n, int alunos) const;
    void GetOcupantesSala(int dia, int hora, int n, const SalaHorario* sala,
                          std::vector<CPosicaoModulo*>& lista) const;
    // p is position i or one of its members. Position i's own undo record is
    // the caller's; every lesson moved out of the preferred room gets one here.
    void AtribuiSala(int dia, int hora, int i, CPosicaoModulo* p);
    void AtribuiSalas(int dia, int hora, int i);
    void AtribuiSalasLivres(int dia, int hora, int i);
    // livre and leitura as for IsColocavel.
    int MoveModulo(int dia, int hora, int i, bool livre = false, LeituraDia* leitura = nullptr);
    int MoveModuloSalasLivres(int dia, int hora, int i);
    // MoveModulo for a block that passed IsColocavel in the present state (the test is counted).
    void MoveModuloColocavel(int dia, int hora, int i);

    // ---- Stored evaluation and run statistics.
    int GetCusto() const { return m_Custo; }
    void SetCusto(int custo) { m_Custo = custo; }
    std::int64_t GetCustoSecundario() const { return m_CustoSecundario; }
    void SetCustoSecundario(std::int64_t valor) { m_CustoSecundario = valor; }
    Valores& GetValores() { return m_Valores; }
    const Valores& GetValores() const { return m_Valores; }
    int GetNumAvaliacoesCompletas() const { return m_NumAvaliacoesCompletas; }
    int GetNumAvaliacoesIncrementais() const { return m_NumAvaliacoesIncrementais; }
    // One-module evaluations answered without counting again (from a count of the same state).
    void ContaAvaliacoesIncrementais(int n) { m_NumAvaliacoesIncrementais += n; }
    int GetNumTestesColocacao() const { return m_NumTestesColocacao; }
    void ResetContadores() {
        m_NumAvaliacoesCompletas = m_NumAvaliacoesIncrementais = m_NumTestesColocacao = 0;
    }
    int GetVizinhosIguais() const { return m_VizinhosIguais; }
    void SetVizinhosIguais(int n) { m_VizinhosIguais = n; }
    void IncVizinhosIguais() { ++m_VizinhosIguais; }
    int GetTotalAulas() const { return m_TotalAulas; }
    // Whether the lesson counters and the cells' lengths equal other's (the debug check compares
    // a candidate with a fresh copy, which counts again from the positions).
    bool MesmosContadores(const CHorarioModulos& other) const;

private:
    // For ParaCadaPonto: a day's hours from the population's copy (false without one), and the
    // module's own list.
    bool HorasPontosDia(int i, int dia, const std::uint8_t*& inicio, const std::uint8_t*& fim) const;
    const std::vector<QPoint>& PontosDoModulo(int i) const;
    // The subject (class) key of position i (p) when it is simple and its assignment (class) has
    // one, else -1: from the population's list when it is linked.
    int ChaveDisciplinaSimples(int i, const CPosicaoModulo& p) const;
    int ChaveTurmaSimples(int i, const CPosicaoModulo& p) const;
    // Sets position i's day and first hour, and its Lugar.
    void PoePosicao(int i, int dia, int hora) {
        m_Posicoes[static_cast<size_t>(i)]->SetPosicao(dia, hora);
        m_Lugares[static_cast<size_t>(i)] = Lugar(dia, hora);
    }
    // The hours of the day where one of position i's classes (teachers) is busy, when their overlap is
    // a hard criterion.
    std::uint64_t HorasOcupadas(int i, int dia, bool docentes) const;
    [[noreturn]] static void FalhaPosicao();
    bool IsOpcaoModulo(int i) const;
    // Points the weights and optional-subject flags at the population's.
    void LigaPopulacao();
    void Liberta();
    void CriaCelulas();
    void CriaContadores();
    int CapacidadeCelula() const;
    void AdicionaPosicao(CPosicaoModulo* posicao);
    // Enters position i into the cells and counters, or the unplaced list.
    void RegistaPosicao(int i);
    bool MesmaForma(const CHorarioModulos& other) const;
    // The problem, the grid's shape, the lunch hours, the costs and the module count.
    void CopiaEscalares(const CHorarioModulos& other);
    void CopiaMesmaForma(const CHorarioModulos& other);
    // Takes other's lesson, subject and room counters and masks (other counts the same positions).
    void CopiaContadores(const CHorarioModulos& other);
    // Lists position i in the cells of its block as Coloca does, or in the unplaced list as
    // RegistaPosicao does; the counters are left as they are.
    void RegistaNasCelulas(int i);
    // Lists position i in the cells of its block from slot on.
    void ListaNasCelulas(int i, int slot);
    void CopiaValores(const CHorarioModulos& other);
    // Adds (+1) or removes (-1) position i's block in the counters.
    void Conta(int i, int slot, int sinal);
    // One entity's block inside a day: the counters of cells [slot, fim) of its row, and with a day
    // mask the bits from primeiraHora on in step with the cells.
    static void ContaBlocoDia(std::uint16_t* linha, std::uint64_t* mascara, int slot, int fim, int primeiraHora,
                              int sinal) {
        std::uint64_t bit = std::uint64_t{1} << primeiraHora;
        for (int celula = slot; celula < fim; ++celula, bit <<= 1) {
            std::uint16_t& contador = linha[celula];
            if (sinal > 0)
                ++contador;
            else if (contador > 0)
                --contador;
            if (mascara)
                *mascara = contador > 0 ? (*mascara | bit) : (*mascara & ~bit);
        }
    }
    // The day (0-based) of the block of simple position p counted from slot when the block starts at
    // the position's own hour and ends inside that day (the counters' short path), else -1.
    int DiaDoBloco(const CPosicaoModulo& p, int slot) const {
        if (m_Horas <= 0 || slot < 0 || !p.IsSimples())
            return -1;
        const int duracao = p.GetDuracao();
        const int dia = slot / m_Horas;
        const int hora = slot - dia * m_Horas + 1;
        if (duracao <= 0 || hora != p.GetHora() || hora + duracao - 1 > m_Horas ||
            slot + duracao > m_NumCelulas)
            return -1;
        return dia;
    }
    // Whether position i is listed in a cell of the day.
    bool EntraNoDia(int i, int dia) const;
    // Adds (+1) or removes (-1) the rooms position i uses in the cells of its block from slot on:
    // in each cell, every room for which the position answers FindPosicaoNaSala at the cell's hour.
    void ContaSalas(int i, int slot, int sinal);
    // CalculaCusto of position i, which the count may leave out of the cells and lesson counters
    // at its end (m_FicouFora says so; the caller takes it out of the rest).
    int ContaDeixandoFora(Valores& valores, int i);
    // Removes position i from the cells of its block from slot on.
    void RetiraDasCelulas(int i, int slot);
    // The slot from which position i's block is in the cells and counters (as DesColoca finds it),
    // -1 when it is not there.
    int SlotContado(int i) const;
    // Runs muda (which changes rooms of position i) with the room counters kept in step.
    template <class F> void MudaSalas(int i, F muda) {
        const int s = SlotContado(i);
        if (s >= 0)
            ContaSalas(i, s, -1);
        muda();
        if (s >= 0)
            ContaSalas(i, s, +1);
    }
    // The room's index in the counters, -1 when the candidate does not count it.
    int SalaContada(const SalaHorario* sala) const;
    // The hours (bit h) of the walk of n marked cells from (dia, hora) when it ends inside the day;
    // false when the walk leaves the day or the candidate keeps no masks.
    bool MascaraBloco(int dia, int hora, int n, std::uint64_t& mascara) const;
    std::uint64_t GetSalaDia(int sala, int dia) const {
        return m_MascSala[static_cast<size_t>(sala) * static_cast<size_t>(m_Dias) +
                          static_cast<size_t>(dia - 1)];
    }
    // The positions (and their indices) that GetOcupantesSala lists.
    struct SOcupante {
        int indice;
        CPosicaoModulo* posicao;
    };
    void ListaOcupantes(int dia, int hora, int n, const SalaHorario* sala,
                        std::vector<SOcupante>& lista) const;
    // Counts one lesson in or out of a counter and keeps the day's mask bit in step.
    void ContaCelula(std::uint16_t& contador, std::vector<std::uint64_t>& mascaras, int entidade, int celula,
                     int sinal);
    void ContaDisciplinas(int i, int slot, int sinal);
    int ContaDisciplinaDia(int chave, int dia) const {
        return m_ContDisc[static_cast<size_t>(chave) * static_cast<size_t>(m_Dias) +
                          static_cast<size_t>(dia - 1)];
    }
    void RestauraRegisto(int i, const CPosicaoModulo& copia);
    CPosicaoModulo* NovaCopiaUndo(int i);
    void DevolveCopiaUndo(int i, CPosicaoModulo* copia);
    void InsereOrdenado(std::vector<int>& lista, int i) const;
    std::uint16_t& ContTurma(int turma, int slot) {
        return m_ContTurma[static_cast<size_t>(turma) * static_cast<size_t>(m_NumCelulas) +
                           static_cast<size_t>(slot)];
    }
    std::uint16_t& ContProf(int professor, int slot) {
        return m_ContProf[static_cast<size_t>(professor) * static_cast<size_t>(m_NumCelulas) +
                          static_cast<size_t>(slot)];
    }

    CHorarioModulosPop* m_pPop = nullptr;
    int m_Indice = -1;
    int m_Dias = 0;
    int m_Horas = 0;
    int m_InicioAlmoco = 0;
    int m_FimAlmoco = 0;
    int m_DuracaoAlmoco = 0;
    int m_NumModulos = 0;
    int m_NumCelulas = 0;
    int m_NumTurmas = 0;
    int m_NumProfessores = 0;
    std::vector<CHoraModulo> m_Celulas;
    std::vector<std::unique_ptr<CPosicaoModulo>> m_Posicoes;
    // Per position its Lugar: every change of a position's day or hour goes through PoePosicao.
    std::vector<std::uint32_t> m_Lugares;
    CSolucaoHorario* m_pSolucao = nullptr;
    // Undo stack: position copies and the index each belongs to.
    std::vector<std::unique_ptr<CPosicaoModulo>> m_UndoPosicoes;
    std::vector<int> m_UndoIndices;
    // Spare undo copies per position index, reused so that a warmed-up search
    // does not allocate per move.
    std::vector<std::vector<std::unique_ptr<CPosicaoModulo>>> m_UndoLivres;
    std::vector<int> m_PorColocar;
    std::vector<std::uint16_t> m_ContTurma;
    std::vector<std::uint16_t> m_ContProf;
    bool m_Mascaras = false;
    std::uint64_t m_HorasMarcadas = 0;
    std::vector<std::uint64_t> m_MascTurma;
    std::vector<std::uint64_t> m_MascProf;
    // Subject key x day: the positions with a lesson of the subject that day (kept by Coloca and
    // DesColoca like the cells); empty without the problem data's keys.
    // The problem data's optional-subject flags (none without a population).
    const std::uint8_t* m_pOpcoes = nullptr;
    const std::int16_t* m_pPesos = nullptr;
    // The population when its per-index lists of the positions' points, classes, teachers and keys
    // (TemListasModulos) were read from this candidate's solution; null: each position's module is
    // read.
    const CHorarioModulosPop* m_pListas = nullptr;
    int m_NumOpcoes = 0;
    int m_NumChavesDisc = 0;
    std::vector<std::uint16_t> m_ContDisc;
    // Subject key x cell: the lessons of the subject in the cell (a composite's members at their own
    // hours), kept with m_ContDisc.
    std::vector<std::uint16_t> m_ContDiscCelula;
    // Class key x cell: the lessons of the class in the cell as IsDaTurmaNaHora finds them (a
    // composite's members at their own hours); empty without the problem data's class keys.
    int m_NumChavesTurma = 0;
    std::vector<std::uint16_t> m_ContTurmaCelula;
    // Room x cell: the positions listed in the cell that use the room at the cell's hour, and per
    // room and day the mask of hours with any; kept when the problem data has the room list (see
    // CHorarioModulosPop::GetNumSalas), else empty and the room questions ask the positions.
    int m_NumSalas = 0;
    std::vector<std::uint16_t> m_ContSala;
    std::vector<std::uint64_t> m_MascSala;
    int m_Custo = 0;
    std::int64_t m_CustoSecundario = 0;
    Valores m_Valores{};
    int m_NumAvaliacoesCompletas = 0;
    int m_NumAvaliacoesIncrementais = 0;
    int m_NumTestesColocacao = 0;
    std::vector<int> m_MoveCount;
    int m_TotalMoves = 0;
    int m_VizinhosIguais = 0;
    int m_TotalAulas = 0;
    // CalculaCustoEm, CalculaCustoRetira: the position the count leaves out of the cells, and
    // whether it did.
    int m_FicaForaAposContar = -1;
    bool m_FicouFora = false;
};
