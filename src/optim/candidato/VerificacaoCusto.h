#pragma once

#include "optim/candidato/HorarioModulos.h"

#include <atomic>

// The debug check of the incremental evaluation. When on, every one-module evaluation of a placed
// module is checked against whole recomputations: per criterion, the module's part placed minus
// its part taken out must equal the whole count placed minus the whole count without it, and the
// candidate's lesson counters must equal those a fresh copy counts from the positions. The check
// works on a copy, so the candidate and every draw of the run stay as they were; it only costs
// time. Off by default; the environment variable ORVO_VERIFICA_CUSTO=1 turns it on for a run,
// SetActiva for a test. A difference is written to the trace log and counted.
class CVerificacaoCusto {
public:
    static bool IsActiva() { return s_Activa.load(std::memory_order_relaxed); }
    static void SetActiva(bool activa);
    static long long GetNumVerificacoes() { return s_Verificacoes.load(); }
    static long long GetNumDiferencas() { return s_Diferencas.load(); }
    static void Reinicia();

    // Checks the values v of the one-module evaluation of placed module m of c.
    static void Verifica(const CHorarioModulos& c, int m, const CHorarioModulos::Valores& v);
    // Checks a one-module count of placed module m kept from an earlier count of the same state.
    static void VerificaGuardado(const CHorarioModulos& c, int m, int custo,
                                 const CHorarioModulos::Valores& v);
    // Logs and counts a difference found by a caller's own check.
    static void Diferenca(const char* texto, int m, int criterio, long long esperado, long long obtido);

private:
    static std::atomic<bool> s_Activa;
    static std::atomic<long long> s_Verificacoes;
    static std::atomic<long long> s_Diferencas;
};
