#pragma once

#include "optim/candidato/AlgorithmMove.h"
#include "optim/candidato/FimAmostra.h"
#include "optim/candidato/GeradorAleatorio.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/TabelaZerada.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class QIODevice;

// What the neighbourhood code reads of a run's parameter block: the list of
// neighbourhood procedure ids by index and the flags and counts of the run.
// The search layer fills it from its own parameter block.
struct CParamVizinhanca {
    std::vector<int> procedimentos; // ids 0..14; an unknown name is stored as -1
    bool bIntegral = false;         // whole-cost evaluation of every move
    bool bCalculaCusto = true;      // compute the cost of random moves
    bool bExtensao = false;         // passes build one compound move
    int nVizinhos = 1;              // neighbours searched per step
    int procedimentoInicial = 0;    // procedure of the sampling walk
    int iteracoesIniciais = 0;      // steps of the sampling walk
    bool bHeuristica = false;       // greedy placement after the sampling walk

    // From a run's parameter block (the search layer's CAlgoritmoParam).
    template <class P> static CParamVizinhanca De(const P& p) {
        CParamVizinhanca r;
        r.procedimentos = p.GetProcedimentos();
        r.bIntegral = p.m_bCustoIntegral;
        r.bCalculaCusto = p.m_bCalculaCusto;
        r.bExtensao = p.m_bExtensaoVizinhanca;
        r.nVizinhos = p.m_nVizinhos;
        r.procedimentoInicial = p.m_nProcedimentoInicial;
        r.iteracoesIniciais = p.m_nIterIniciais;
        r.bHeuristica = p.m_bHeuristicaInicial;
        return r;
    }

    // Entry k of the procedure list; -1 outside it.
    int GetProcedimento(int k) const {
        return k >= 0 && k < static_cast<int>(procedimentos.size()) ? procedimentos[static_cast<size_t>(k)]
                                                                    : -1;
    }
};

// A visited neighbour's secondary value (x) and how often it was met again (y).
struct CLongPoint {
    std::int64_t x = 0;
    int y = 0;
};

// The move generator of one search run over one candidate timetable: the
// move primitives and their evaluation, the fifteen neighbourhood
// procedures, greedy placement, the sampling walk, the run's stop flag and
// its statistics. Every draw uses the run's random engine.
//
// Every procedure that returns a move leaves its change applied to the
// candidate with its undo records and adds the change to the candidate's
// stored cost, secondary value and criterion values; GeraVizinhanca then
// takes every change back. Only modules of the movable list (indices below
// the candidate's module count) are ever moved.
class CHorarioModulosUtil {
public:
    using Valores = CHorarioModulos::Valores;
    using ListaMovimentos = std::vector<CAlgorithmMove>;
    // Text for the run's log (the sampling walk's progress dots).
    using Log = std::function<void(const QString&)>;

    // Procedure ids of the parameter block's list.
    enum EProcedimento {
        GeraSolucaoAleatoriaId = 0,
        GeraSolucaoAleatoria1Id,
        GeraMinimoLocalId,
        GeraMinimoLocal1Id,
        GeraVizinhoTurmaId,
        GeraVizinhoTurma1Id,
        GeraVizinhoTurma2Id,
        GeraVizinhoTurma3Id,
        GeraVizinhoDocenteId,
        GeraVizinhoDocente1Id,
        BestLocalSingleMoveId,
        GeraMelhorVizinhoTodasTurmasId,
        GeraMelhorVizinhoTodasTurmas1Id,
        GeraVizinhoSimplesId,
        GeraVizinhoSimples1Id,
        NumProcedimentos
    };

    // Redraws of a procedure (and passes of the extension loop) that find
    // nothing new before it gives up with the empty, unchanged move.
    static constexpr int MaxTentativas = 200;

    // owner is the run that uses the object (not used here); rnd the run's
    // engine (an own engine with seed 1 when null), kept by pointer.
    CHorarioModulosUtil(const void* owner, CHorarioModulos* cand, int dias, int horas,
                        CGeradorAleatorio* rnd = nullptr);
    CHorarioModulosUtil(const CHorarioModulosUtil&) = delete;
    CHorarioModulosUtil& operator=(const CHorarioModulosUtil&) = delete;
    virtual ~CHorarioModulosUtil();

    // Safe from any thread; every loop tests the flag at each step.
    void SetStop(bool value);
    bool IsStop() const { return m_Stop.load(std::memory_order_relaxed); }
    CGeradorAleatorio& GetGerador() { return *m_pRnd; }

    // ---- Neighbourhoods: the moves a search step chooses from.
    void GeraVizinhanca(CHorarioModulos& cand, const CParamVizinhanca& param, const std::vector<int>& modulos,
                        ListaMovimentos& movimentos, int excluido, int k);
    void GeraSolucaoAleatoria(CHorarioModulos& cand, bool integral, bool calcula, CAlgorithmMove& out);
    void GeraSolucaoAleatoria_1(CHorarioModulos& cand, bool integral, bool calcula, CAlgorithmMove& out);
    void GeraMinimoLocal(CHorarioModulos& cand, bool integral, CAlgorithmMove& out);
    void GeraMinimoLocal_1(CHorarioModulos& cand, bool integral, CAlgorithmMove& out);
    // porDia: the day exchange (TrocaDias), else the slot exchange (TrocaModulos).
    void GeraVizinhoTurma(CHorarioModulos& cand, bool porDia, bool integral, bool calcula,
                          CAlgorithmMove& out);
    void GeraVizinhoTurma_2(CHorarioModulos& cand, bool porDia, bool integral, CAlgorithmMove& out);
    void GeraVizinhoDocente(CHorarioModulos& cand, bool porDia, bool integral, CAlgorithmMove& out);
    void GeraVizinhoSimples(CHorarioModulos& cand, const ListaMovimentos& movimentos,
                            const std::vector<int>* subconjunto, CAlgorithmMove& out);
    void GeraVizinhoSimples_1(CHorarioModulos& cand, const ListaMovimentos& movimentos, CAlgorithmMove& out);
    // modo 0: one neighbour per module and allowed day; 1: one per module.
    void BestLocalSingleMove(CHorarioModulos& cand, const std::vector<int>& modulos,
                             ListaMovimentos& movimentos, int excluido, int maximo, int id, int modo,
                             bool integral);
    void GeraMelhorVizinhoTodasTurmas(CHorarioModulos& cand, ListaMovimentos& movimentos, int maximo, int id,
                                      bool porDia, bool integral);
    void GeraMelhorVizinhoTurma(CHorarioModulos& cand, int turma, ListaMovimentos& movimentos, int maximo,
                                int id, bool porDia, bool integral);

    // Inserts a copy in cost-change order (equal changes keep their arrival
    // order); false when an equal move is already listed.
    static bool InsereVizinho(const CAlgorithmMove& mov, ListaMovimentos& lista, int maximo);
    // Whether a move of this cost change would leave the list as it is: the list is full and every
    // entry is cheaper, so no entry equals it and InsereVizinho would take nothing and answer true.
    // Such a move need not be made.
    static bool PassaAoLado(const ListaMovimentos& lista, int maximo, int custo);
    // The move of the undo records from mark on: each module at its current position.
    static void CriaMovimento(const CHorarioModulos& cand, const Valores* v, int custo,
                              std::int64_t secundario, bool igual, int marca, CAlgorithmMove& out);
    // An index drawn with weight total - counts[i]: rarely counted entries come more often.
    int EscolheInverso(int* counts, int n, int& total, bool conta);
    // A module listed in the cell, drawn at random; a random movable module
    // when the cell is empty or outside the grid; -1 without modules.
    int ModuloNaCelula(const CHorarioModulos& cand, int dia, int hora);

    // A placed module's part of the cost at its place, kept by a procedure that moves the module
    // from one state several times (each move undone before the next): the first count fills it,
    // the next ones read it.
    struct CCustoModulo {
        bool valido = false;
        int custo = 0;
        Valores valores{};
    };

    // ---- Move primitives. Each pushes an undo record for every module it
    // changes and returns the change of the moved modules' cost (tenths) with
    // the change of their criterion values in v; with integral set, the whole
    // candidate's cost after the change and its values.
    double AvaliaMovimento(CHorarioModulos& cand, int m, int dia, int hora, Valores& v, bool integral);
    // antes, when given, holds (or receives) m's part at its place; likewise antes1 for m1.
    double AvaliaMovimentoDia(CHorarioModulos& cand, int m, int diaAlvo, int dia, int hora, Valores& v,
                              bool integral, CCustoModulo* antes = nullptr);
    double MovePrimeiraPosicao(CHorarioModulos& cand, int m, int diaExcluido, int horaExcluida, Valores& v,
                               bool integral, bool calcula);
    double TrocaModulos(CHorarioModulos& cand, int m1, int m2, Valores& v, bool integral, bool calcula,
                        CCustoModulo* antes1 = nullptr);
    double TrocaDias(CHorarioModulos& cand, int m1, int m2, Valores& v, bool integral,
                     CCustoModulo* antes1 = nullptr);
    // The first module of an exchange with its undo record pushed and taken out: its place, and the
    // change of its part with the change of its values. An exchange that starts from it goes on
    // with TrocaModulosFora or TrocaDiasFora; a procedure that tries several partners for one
    // module keeps it out between them (each exchange undone to the mark after it).
    struct CPrimeiroFora {
        int m = -1;
        int dia = 0;
        int hora = 0;
        double parte = 0;
        Valores valores{};
    };
    void RetiraPrimeiro(CHorarioModulos& cand, int m1, bool integral, CCustoModulo* antes,
                        CPrimeiroFora& out);
    double TrocaModulosFora(CHorarioModulos& cand, const CPrimeiroFora& primeiro, int m2, Valores& v,
                            bool integral, bool calcula);
    double TrocaDiasFora(CHorarioModulos& cand, const CPrimeiroFora& primeiro, int m2, Valores& v,
                         bool integral);
    // The change of the whole cost against the stored cost when integral is set.
    double MovimentoAleatorio(CHorarioModulos& cand, int m, int& diaOut, int& horaOut, Valores& v,
                              bool integral, bool calcula);

    // Inline: the evaluations add and take off criterion vectors several times each.
    static void SomaCriterios(Valores& alvo, const Valores& fonte, int factor) {
        for (size_t i = 0; i < alvo.size(); ++i)
            alvo[i] += factor * fonte[i];
    }
    static void CopyCriterios(Valores& alvo, const Valores& fonte) { alvo = fonte; }
    static void LimpaCriterios(Valores& v) { v.fill(0); }

    // ---- Greedy placement and sampling.
    // Places every unplaced movable module at its cheapest feasible position;
    // returns how many are left unplaced.
    int ColocaModulosPorColocar(CHorarioModulos& cand);
    // Places m, pushing modules of one of its classes (porTurma) or teachers
    // on when that lowers the cost; the cost change, 0 without a gain.
    int ColocaModulo(CHorarioModulos& cand, int m, bool porTurma, ListaMovimentos& movimentos, int a, int b,
                     int troca);
    // The sampling walk before a search; the best counted cost.
    int AmostraSolucoesIniciais(CHorarioModulos& cand, const std::vector<int>& modulos, double& media,
                                double& variancia, const CParamVizinhanca& param, const Log& log,
                                QIODevice* ficheiro);
    // How the last sampling walk ended: the candidate it left and what it cost.
    const SFimAmostra& GetFimAmostra() const { return m_FimAmostra; }
    // The candidate the last sampling walk started from (a restart's: the timetable the search
    // had reached).
    const CHorarioModulos& GetPartidaAmostra() const { return m_AmostraPartida; }

    // ---- Statistics.
    void ContaMovimento(int m);
    void RegistaPosicao(const CHorarioModulos& cand, int m, int dia, int hora);
    void AddVizinho(int custo, std::int64_t hash);
    int GetFreqCount(int dia, int hora) const;
    int GetMoveCount(int m) const;
    int GetTotalMoves() const { return m_TotalMoves; }
    int GetRepeticoes() const {
        JuntaVizinhos();
        return m_Repeticoes;
    }
    int GetNumVizinhos() const {
        JuntaVizinhos();
        return m_NumCustosVizinhos;
    }
    // The neighbour table's distinct costs in ascending order, and per cost its (secondary value,
    // repetitions) entries in ascending order of the value.
    const std::vector<int>& GetCustosVizinhos() const;
    const std::vector<CLongPoint>& GetEntradasVizinho(int i) const;
    const std::vector<int>& GetFreqDias(int m) const { return m_FreqDias[static_cast<size_t>(m)]; }
    void WriteEstatisticasModulos(QIODevice* ficheiro, const CHorarioModulos& cand) const;
    void WriteEstatisticasVizinhanca(int id, QIODevice* ficheiro) const;

private:
    // Runs one procedure of GeraVizinhanca; false when it was one of the
    // list-filling procedures (10 to 12).
    bool CorreProcedimento(CHorarioModulos& cand, const CParamVizinhanca& param,
                           const std::vector<int>& modulos, ListaMovimentos& movimentos, int excluido, int id,
                           int n, CAlgorithmMove& out);
    // The empty move, with the unchanged counter raised above kept.
    void MovimentoVazio(CHorarioModulos& cand, int kept, int marca, CAlgorithmMove& out);

    // A random move drawn by a procedure: the module, where it landed, its
    // cost change with the criterion changes and its secondary value before.
    struct CSorteio {
        int m = 0;
        int d = 0;
        int h = 0;
        int delta = 0;
        std::int64_t s0 = 0;
        Valores v{};
    };
    // A module of the list drawn at random; -1 (and no draw) when it is empty.
    int Sorteia(const std::vector<int>& lista);
    // Whether a collected move already places m on that day.
    static bool DiaUsado(const ListaMovimentos& movimentos, int m, int dia);
    // The end of every procedure: the change joins the candidate's stored
    // cost, secondary value and criterion values and becomes the move out.
    static void AplicaMovimento(CHorarioModulos& cand, const Valores& v, int delta, std::int64_t sc,
                                bool igual, int marca, CAlgorithmMove& out);
    // Random moves of freshly drawn modules until one does more than take
    // its module out; false, with the empty move in out, when none does.
    bool MovimentoAleatorioSemRetirada(CHorarioModulos& cand, int kept, int marca, bool integral,
                                       bool calcula, CSorteio& s, CAlgorithmMove& out);
    // After a kick: the best relocation of a module of the cell the kicked
    // module landed in, added to the draw's change and to sc.
    void RelocalizaNaCelula(CHorarioModulos& cand, CSorteio& s, std::int64_t& sc);
    // The exchange of m with partner p (-1: m alone) by day or by slot, applied.
    void AplicaTroca(CHorarioModulos& cand, int m, int p, bool porDia, bool integral, bool calcula, int kept,
                     int marca, CAlgorithmMove& out);
    // Moves m to its best place on day d, applied; without a place there m is
    // out and a placed module of one of its classes makes room as well.
    void AplicaMovimentoDia(CHorarioModulos& cand, int m, int d, int kept, int marca, CAlgorithmMove& out);
    // Takes a module out and clears its rooms.
    static void Retira(CHorarioModulos& cand, int m);
    // Restores / drops the undo records above mark.
    static void DesfazAte(CHorarioModulos& cand, int marca);
    static void LimpaAte(CHorarioModulos& cand, int marca);
    // Keeps only movable module indices, without m.
    void FiltraMoveis(const CHorarioModulos& cand, std::vector<int>& lista, int m) const;
    double AvaliaMelhor(CHorarioModulos& cand, int m, int diaAlvo, int dia, int hora, Valores& v,
                        bool integral, CCustoModulo* antes = nullptr);
    // m's part at its place (read from antes when it holds it), then m taken out as Retira does.
    static int RetiraComCusto(CHorarioModulos& cand, int m, Valores& l, CCustoModulo* antes);
    // The cost of m, now out, at (x, y) with a free room as MoveModuloSalasLivres would give it,
    // the candidate left as it was. With algum set a cost not below melhor is only known not to be.
    // l receives the values of that cost.
    static int CustoNoPonto(CHorarioModulos& cand, int m, int x, int y, int melhor, bool algum, Valores& l);
    // m's part now that it was placed where the search priced it at custo with valores: the same
    // with its rooms as they came now (the only term that reads them); l receives the values.
    static int CustoColocado(CHorarioModulos& cand, int m, int custo, const Valores& valores, Valores& l);
    double TrocaPosicao(CHorarioModulos& cand, int m, int dia, int hora, Valores& v, bool integral,
                        bool calcula);
    double Retirada(CHorarioModulos& cand, int m, Valores& v, bool integral, CCustoModulo* antes = nullptr);
    // With integral set a primitive answers the whole cost: turn it into a change.
    static int EmMudanca(const CHorarioModulos& cand, bool integral, double r, Valores& v, int c0,
                         const Valores& l0);

    std::atomic<bool> m_Stop{false};
    std::mutex m_Lock;
    CGeradorAleatorio m_Proprio;
    CGeradorAleatorio* m_pRnd;
    int m_NumModulos = 0;
    int m_Dias = 0;
    int m_Horas = 0;
    std::vector<std::vector<int>> m_FreqDias;
    // Per movable module and day 1..m_Dias (m_Dias + 1 entries a module): the day's index among the
    // module's possible days (Modulo::FindDia), -1 for a day it cannot take.
    std::vector<std::int16_t> m_IndiceDia;
    std::vector<std::vector<int>> m_FreqCelulas;
    std::vector<int> m_MoveCount;
    int m_TotalMoves = 0;
    mutable int m_Repeticoes = 0;
    // The visited neighbours: open-addressing tables of the (cost, secondary value) pairs with
    // their repetitions and of the distinct costs with their visits. They grow when half full (the
    // neighbours' table fourfold), so that a long search allocates a few times in all; the sorted
    // views are made when read. A neighbour waits in a short list and enters the tables with the
    // others of the list, in the order they came, before anything reads them: the slots of the
    // next ones are fetched from memory while one enters (a large table's slot is rarely cached).
    struct CEntradaVizinho {
        std::int64_t hash = 0;
        int custo = 0;
        int vezes = 0; // the repetitions + 1; 0: a free slot
    };
    struct CCustoVizinho {
        int custo = 0;
        int visitas = 0; // 0: a free slot
    };
    struct CVizinhoPendente {
        std::int64_t hash;
        int custo;
    };
    static constexpr size_t MaxVizinhosPendentes = 512;
    void CresceTabelas() const;
    void EntraVizinho(int custo, std::int64_t hash) const;
    void JuntaVizinhos() const;
    void OrdenaVizinhos() const;
    mutable CTabelaZerada<CEntradaVizinho> m_TabelaVizinhos;
    mutable std::vector<CCustoVizinho> m_TabelaCustos;
    mutable std::vector<CVizinhoPendente> m_VizinhosPendentes;
    mutable size_t m_NumEntradasVizinhos = 0;
    mutable int m_NumCustosVizinhos = 0;
    mutable bool m_VistaValida = true;
    mutable std::vector<int> m_CustosVizinhos;
    mutable std::vector<std::vector<CLongPoint>> m_EntradasVizinhos;
    // Scratch kept between calls so that a warmed-up search does not allocate.
    CAlgorithmMove m_Mov;
    CAlgorithmMove m_MovTmp;
    std::vector<int> m_Lista;
    std::vector<int> m_Lista2;
    CHorarioModulos m_AmostraMelhor;
    CHorarioModulos m_AmostraPartida;
    ListaMovimentos m_AmostraLista;
    SFimAmostra m_FimAmostra;
    std::vector<int> m_Pesos;
};
