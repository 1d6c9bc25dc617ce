#pragma once

#include <QString>

#include <memory>
#include <vector>

// The settings every iterative run shares: which algorithm, how many runs, the neighbourhood
// procedures (by index in the table of GetNomeProcedimento), how the initial solution is made and
// the iteration limits. Built with its defaults by the command, edited by the algorithm's dialog
// or by a batch file, then copied by whoever runs it. In memory only: never stored.
class CAlgoritmoParam {
public:
    enum { ALGORITMO_NENHUM = 0, ALGORITMO_SA = 1, ALGORITMO_TS = 2, ALGORITMO_HC = 3 };
    static constexpr int NumProcedimentos = 15;

    CAlgoritmoParam();
    explicit CAlgoritmoParam(int algoritmo);
    CAlgoritmoParam(const CAlgoritmoParam&) = default;
    CAlgoritmoParam& operator=(const CAlgoritmoParam&) = default;
    virtual ~CAlgoritmoParam() = default;

    // The defaults of the shared settings; the algorithm and the procedure list stay.
    virtual void SetDefaults();

    int GetAlgoritmo() const { return m_nAlgoritmo; }

    // Procedure list, in the order added; an index may appear more than once.
    void AddProcedimento(int indice) { m_Procedimentos.push_back(indice); }
    // Entry i of the list, -1 outside it.
    int GetProcedimento(int i) const;
    int GetNumProcedimentos() const { return static_cast<int>(m_Procedimentos.size()); }
    bool ContemProcedimento(int indice) const;
    // Empty when the list is usable by a run; else the reason, for the user.
    QString ValidaProcedimentos() const;
    const std::vector<int>& GetProcedimentos() const { return m_Procedimentos; }
    void LimpaProcedimentos() { m_Procedimentos.clear(); }

    // The table index of a procedure name (exact, case-sensitive), -1 for no procedure.
    static int GetProcedimentoIndex(const QString& nome);
    // The procedure's name; "Não Existe" outside the table.
    static QString GetNomeProcedimento(int indice);

    // A copy of the same class chosen by the block's algorithm; null for an unknown algorithm.
    static std::unique_ptr<CAlgoritmoParam> CopiaPorAlgoritmo(const CAlgoritmoParam& origem);

    bool m_bCustoIntegral = false;       // compute every cost in full
    int m_nExecucoes = 0;                // below 1: one run in a window; else that many batch runs
    int m_nIterSemMelhoria = 0;          // iterations without improvement
    bool m_bHeuristicaInicial = false;   // place the unplaced modules after the initial walk
    int m_nProcedimentoInicial = 0;      // procedure of the initial walk
    bool m_bCalculaCusto = true;         // compute the cost function
    int m_nIterIniciais = 0;             // steps of the initial walk (random neighbours)
    bool m_bExtensaoVizinhanca = false;  // chain the generated moves into one
    int m_nVizinhos = 1;                 // neighbours generated per iteration
    bool m_bMesmaSolucaoInicial = false; // every batch run starts from the same term
    QString m_sNomeEpoca;                // base name of the terms a batch creates
    bool m_bReporCorrente = false;       // end on the current rather than the best solution
    int m_nTotalIteracoes = 0;           // limit on all iterations
    bool m_bContaAvaliacoes = false;     // limit on evaluations instead of iterations

protected:
    int m_nAlgoritmo = ALGORITMO_NENHUM;
    std::vector<int> m_Procedimentos;
};

// Simulated annealing.
class CSAParam : public CAlgoritmoParam {
public:
    CSAParam();
    void SetDefaults() override;

    bool m_bTemperaturaAdaptativa = true;
    bool m_bFixedLength = false;
    int m_nChainLength = 0;
    double m_dAlfaMin = 0.995;
    double m_dAlfaMax = 0.999;
    int m_nIterEstagnacao = 0;        // -1: no stagnation test
    double m_dVariacao = 0.0;         // percent
    bool m_bMinimizacaoLocal = false; // local minimisation with neighbours - 1
    int m_nProcedimentoLocal = 0;     // 10, 11 or 12; -1: none
    int m_nTotalAvaliacoes = 0;
    bool m_bEquilibrioCriterio = false;
};

// Tabu search.
class CTSParam : public CAlgoritmoParam {
public:
    CTSParam();
    void SetDefaults() override;

    int m_nCiclos = 0;
    int m_nCiclosSemMelhoria = 0;
    int m_nIterMin = 0; // tabu tenure bounds
    int m_nIterMax = 0;
    int m_nCriterioTabu = 0; // 1 to 6
};

// Hill climbing and its variants (method 6 is the neutral walk).
class CHCParam : public CAlgoritmoParam {
public:
    enum {
        METODO_ALEATORIO_DESCIDA = 1,
        METODO_DESCIDA = 2,
        METODO_ALEATORIO_NAO_ASCENDENTE = 3,
        METODO_MULTI_ARRANQUE = 4,
        METODO_ALEATORIO = 5,
        METODO_NEUTRAL_WALK = 6
    };

    CHCParam();
    // Copies carry every setting but the dialog's cost-function box, which no run reads.
    CHCParam(const CHCParam& other);
    CHCParam& operator=(const CHCParam& other);
    void SetDefaults() override;

    int m_nMetodo = METODO_ALEATORIO_DESCIDA;
    int m_nIterSemMelhoriaHC = 0; // iterations without improvement of the descents
    int m_nArranques = 0;         // restarts of the multi-start method
    bool m_bCalcularFuncaoCusto = false;
    bool m_bMelhorVizinho = true;
    double m_dPercentagemNeutralidade = 0.0;
    int m_nIterVizinhos = 100; // iterations times neighbours
};
