#pragma once

#include "model/solucao/NumCriterios.h"
#include <array>

class CADODatabase;
class CADORecordset;
class ArmazemModelo;
class TurmaHorario;

// The optimisation limits and criterion weights of one term: the in-memory
// copy of its row of ParametrosOptimizacao. The data store owns one for the
// open term; every run, solution and report works on a copy.
//
// Weights: 0 switches a criterion off, 1 to 9 are soft weights, 10 makes the
// criterion obligatory. A limit below 1 switches its criterion off.
class ParamOptimizacao {
public:
    // Weight positions (the order of the weights sheet and of the cost functions' weight array).
    enum EPeso {
        PesoTurmaFuros = 0,
        PesoTurmaAulasSemSala,
        PesoTurmaHoras_1Esc,
        PesoTurmaHoras_2Esc,
        PesoTurmaHoras_3Esc,
        PesoTurmaMaxAulasDia,
        PesoTurmaMaxAulasSeguidas,
        PesoTurmaMinAulasSeguidas,
        PesoTurmaTemposProib,
        PesoTurmaAulasSobrepostas,
        PesoTurmaDistriUniforme,
        PesoTurmaDiscOpcao,
        PesoTurmaAlmoco,
        PesoDocFuros,
        PesoDocDiasAulas,
        PesoDocHoras_1Esc,
        PesoDocHoras_2Esc,
        PesoDocHoras_3Esc,
        PesoDocMaxAulasDia,
        PesoDocTemposProib,
        PesoDocMaxAulasSeguidas,
        PesoDocMinAulasSeguidas,
        PesoDocAulasSobrepostas,
        PesoDocDistriUniforme,
        PesoDocAlmoco,
        PesoDiscHoras_1Esc,
        PesoDiscHoras_2Esc,
        PesoDiscHoras_3Esc,
        PesoDiscTemposProib,
        PesoDiscEspacoAulas,
        PesoDiscAulasMesmaDisc,
        PesoTotal // not stored: the weight of the lesson time left unplaced
    };
    static constexpr int NumPesos = 31;                    // stored weights
    static constexpr int NumCriterios = NumCriteriosCusto; // with the total
    static constexpr int PesoObrigatorio = 10;

    // Default limits, in hours.
    static constexpr int DefTurmaMaxHorasDia = 8, DefTurmaMaxHorasSeguidas = 5, DefTurmaMinHorasSeguidas = 2;
    static constexpr int DefDocMaxHorasDia = 6, DefDocMaxHorasSeguidas = 5, DefDocMinHorasSeguidas = 2;

    // A record with the defaults; the owner gives the connection and the
    // current term to Save (it may be null when both are passed).
    explicit ParamOptimizacao(ArmazemModelo* owner = nullptr);
    ParamOptimizacao(const ParamOptimizacao&) = default;
    ParamOptimizacao& operator=(const ParamOptimizacao&) = default;

    void SetDefaults();
    // Recomputes the total weight and returns the sum before the rule that
    // turns a total of 0 into 1.
    int CalculaPesoTotal();

    // Fills the record from the current row of a recordset over
    // ParametrosOptimizacao; a recordset without a row gives the defaults.
    // A database error is shown and leaves the record as it was.
    void Load(CADORecordset& rs);
    // Loads the term's row when it has one and answers true; otherwise the
    // record keeps its values (the term built before) and the answer is false.
    bool LoadEpoca(CADODatabase* db, int numEpoca);

    // Writes the record as the term's row (-1: the owner's current term), in
    // one transaction: the first time all 38 columns, afterwards an update of
    // the 37 values. A database error is shown, the transaction rolled back
    // and the answer is false.
    bool Save(int numEpoca = -1);
    bool Save(CADODatabase* db, int numEpoca);
    // The same, for a record edited from `anterior`: a term that has its row gets only the values
    // that differ from `anterior`, and every other column keeps its stored bytes (a weight stored
    // as 11, which loads as 9, is not written back as 9). A database that cannot be written refuses
    // it before the write, in a box.
    bool Save(int numEpoca, const ParamOptimizacao& anterior);

    int GetPeso(int pos) const { return pos >= 0 && pos < NumCriterios ? m_Pesos[pos] : 0; }
    void SetPeso(int pos, int value) {
        if (pos >= 0 && pos < NumCriterios)
            m_Pesos[pos] = value;
    }
    int GetPesoTotal() const { return m_Pesos[PesoTotal]; }
    const std::array<int, NumCriterios>& GetPesos() const { return m_Pesos; }

    TurmaHorario* GetTurmaIncremental() const { return m_pTurmaIncremental; }
    void SetTurmaIncremental(TurmaHorario* turma) { m_pTurmaIncremental = turma; }
    ArmazemModelo* GetOwner() const { return m_pArmazem; }
    void SetOwner(ArmazemModelo* owner) { m_pArmazem = owner; }

    // The stored column of a weight position; null for the total.
    static const char* GetNomeColuna(int pos);
    // Whether a weight counts in the total weight.
    static bool IsContabilizado(int pos);

    bool operator==(const ParamOptimizacao& other) const;

    // Limits, in hours.
    int NumTurmaMaxHorasDia;
    int NumTurmaMaxHorasSeguidas;
    int NumTurmaMinHorasSeguidas;
    int NumDocMaxHorasDia;
    int NumDocMaxHorasSeguidas;
    int NumDocMinHorasSeguidas;

private:
    bool Grava(CADODatabase* db, int numEpoca, const ParamOptimizacao* anterior);

    std::array<int, NumCriterios> m_Pesos{};
    TurmaHorario* m_pTurmaIncremental = nullptr;
    ArmazemModelo* m_pArmazem = nullptr;
};
