#pragma once

#include "model/solucao/NumCriterios.h"
#include "model/solucao/ParamOptimizacao.h"

// The 32 criteria of a timetable's cost. The enumerators are the positions
// in a candidate timetable's cost vector (and in the search's weight table);
// a complete solution keeps the same criteria in another order, where the
// optional-subject criterion moves up to 11 (IndiceSolucao).
//
// A candidate's cost is the integer sum of weight x count (tenths of the
// displayed cost); a solution's is the real sum of count x weight / 10.
class CriterioCusto {
public:
    enum ECriterio {
        TurmaFuros = 0,
        TurmaAulasSemSala,
        TurmaHoras_1Esc,
        TurmaHoras_2Esc,
        TurmaHoras_3Esc,
        TurmaMaxAulasDia,
        TurmaMaxAulasSeguidas,
        TurmaMinAulasSeguidas,
        TurmaTemposProib,
        TurmaAulasSobrepostas,
        TurmaDistriUniforme,
        TurmaAlmoco,
        DocFuros,
        DocDiasAulas,
        DocHoras_1Esc,
        DocHoras_2Esc,
        DocHoras_3Esc,
        DocTemposProib,
        DocAulasSobrepostas,
        DocMaxAulasDia,
        DocMaxAulasSeguidas,
        DocMinAulasSeguidas,
        DocDistriUniforme,
        DocAlmoco,
        DiscHoras_1Esc,
        DiscHoras_2Esc,
        DiscHoras_3Esc,
        DiscEspacoAulas,
        DiscTemposProib,
        DiscAulasMesmaDisc,
        TurmaDiscOpcao,
        AulasPorColocar
    };
    static constexpr int NumCriterios = NumCriteriosCusto;

    // Position of a criterion in a solution's cost vector, and back.
    static int IndiceSolucao(int criterio);
    static int IndiceCandidato(int indiceSolucao);

    // The criterion's name: its weight column without "Peso".
    static const char* GetNome(int criterio);
    // The weight position of the parameter record (ParamOptimizacao::EPeso);
    // the total weight for AulasPorColocar.
    static int GetPosicaoPeso(int criterio);
    // The record's weight of the criterion, the total weight for
    // AulasPorColocar.
    static int GetPeso(const ParamOptimizacao& param, int criterio);
    // The limit (hours) that switches a Max/Min criterion on; -1 for the
    // criteria without one.
    static int GetLimite(const ParamOptimizacao& param, int criterio);
    static bool HasLimite(int criterio);
    // The weight of the search's table: the record's weight, the total
    // weight for AulasPorColocar, 0 for a Max/Min criterion whose limit is
    // below 1.
    static int GetPesoCandidato(const ParamOptimizacao& param, int criterio);
    // The nine free-choice criteria, whose one-module entries are negated.
    static bool IsEscolha(int criterio);
    // Criteria that are never counted (always 0).
    static bool IsNulo(int criterio) {
        return criterio == TurmaDistriUniforme || criterio == DocDistriUniforme;
    }
    // A weight of 10 or more makes the criterion a hard rule.
    static bool IsObrigatorio(int peso) { return peso >= ParamOptimizacao::PesoObrigatorio; }
};
