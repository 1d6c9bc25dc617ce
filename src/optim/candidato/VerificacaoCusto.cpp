/*
 * Recounts the cost of a candidate on private copies and compares the result with values that the
 * caller obtained from a one-module evaluation. The copies belong to the thread and are reused
 * from check to check, while the switch and the two counters are shared by all threads and
 * therefore atomic. A difference is logged and counted but does not stop the caller.
 */
#include "optim/candidato/VerificacaoCusto.h"

#include "platform/TrcLogger.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// The value is compared as text, not read as a number: an unset variable or exactly 0 leaves the
// check off, while 00 or no turns it on.
bool ActivaPeloAmbiente() {
    const char* valor = std::getenv("ORVO_VERIFICA_CUSTO");
    return valor && std::strcmp(valor, "") != 0 && std::strcmp(valor, "0") != 0;
}

// The copies the check works on, one pair per thread (a run's thread checks its own candidate).
thread_local std::unique_ptr<CHorarioModulos> t_Com;
thread_local std::unique_ptr<CHorarioModulos> t_Sem;
// The copy that counts a kept part again (its own count is checked on the two above).
thread_local std::unique_ptr<CHorarioModulos> t_Guardado;

// Only the first call in a thread allocates the object. Later calls overwrite it, so a returned
// reference shows the new state after the next call with the same slot.
CHorarioModulos& Copia(std::unique_ptr<CHorarioModulos>& alvo, const CHorarioModulos& fonte) {
    if (!alvo)
        alvo = std::make_unique<CHorarioModulos>(fonte);
    else
        *alvo = fonte;
    return *alvo;
}

void Regista(const char* texto, int m, int criterio, long long esperado, long long obtido) {
    CTrcLogger::Log(1, "CVerificacaoCusto: %s, módulo %d, critério %d: esperado %lld, obtido %lld", texto, m,
                    criterio, esperado, obtido);
}

} // namespace

// The environment is read once, during static initialisation; a later change of the variable has
// no effect, and only SetActiva can switch the check.
std::atomic<bool> CVerificacaoCusto::s_Activa{ActivaPeloAmbiente()};
std::atomic<long long> CVerificacaoCusto::s_Verificacoes{0};
std::atomic<long long> CVerificacaoCusto::s_Diferencas{0};

void CVerificacaoCusto::SetActiva(bool activa) {
    s_Activa.store(activa);
}

// The counters are reset in two separate steps, so they match only if no other thread is checking
// meanwhile.
void CVerificacaoCusto::Reinicia() {
    s_Verificacoes.store(0);
    s_Diferencas.store(0);
}

void CVerificacaoCusto::Verifica(const CHorarioModulos& c, int m, const CHorarioModulos::Valores& v) {
    ++s_Verificacoes;
    long long diferencas = 0;
    // A fresh copy counts its lessons again from the positions.
    CHorarioModulos& com = Copia(t_Com, c);
    if (!com.MesmosContadores(c)) {
        Regista("contadores", m, -1, 0, 1);
        ++diferencas;
    }
    CHorarioModulos::Valores totalCom{};
    com.CalculaCusto(totalCom, -1);
    // Taken from com, so both totals start from the same state and differ only by module m losing
    // its place and its room.
    CHorarioModulos& sem = Copia(t_Sem, com);
    sem.DesColoca(m);
    sem.ClearSala(m);
    CHorarioModulos::Valores totalSem{};
    sem.CalculaCusto(totalSem, -1);
    CHorarioModulos::Valores parteSem{};
    sem.CalculaCusto(parteSem, m);
    for (int i = 0; i < CHorarioModulos::NumCriterios; ++i) {
        const size_t k = static_cast<size_t>(i);
        // Criteria with a weight below 1 are not compared here, whereas VerificaGuardado compares
        // every criterion.
        if (c.GetPeso(i) < 1)
            continue;
        // Comparing differences cancels whatever is counted with and without the placement. Totals
        // of 40 and 30 expect 10; a part of 13 placed and 3 taken out also gives 10 and passes.
        // The cast makes the subtraction run in long long.
        const long long esperado = static_cast<long long>(totalCom[k]) - totalSem[k];
        const long long obtido = static_cast<long long>(v[k]) - parteSem[k];
        if (esperado != obtido) {
            Regista("avaliação de um módulo", m, i, esperado, obtido);
            ++diferencas;
        }
    }
    s_Diferencas += diferencas;
}

// The fresh count is the expected value and the kept one the obtained value. One call can add
// several differences: one for the cost, logged with criterion -1, and one for each criterion that
// deviates.
void CVerificacaoCusto::VerificaGuardado(const CHorarioModulos& c, int m, int custo,
                                         const CHorarioModulos::Valores& v) {
    ++s_Verificacoes;
    CHorarioModulos& copia = Copia(t_Guardado, c);
    CHorarioModulos::Valores agora{};
    const int custoAgora = copia.CalculaCusto(agora, m);
    if (custoAgora != custo)
        Diferenca("custo guardado de um módulo", m, -1, custoAgora, custo);
    for (int i = 0; i < CHorarioModulos::NumCriterios; ++i) {
        const size_t k = static_cast<size_t>(i);
        if (agora[k] != v[k])
            Diferenca("valores guardados de um módulo", m, i, agora[k], v[k]);
    }
}

void CVerificacaoCusto::Diferenca(const char* texto, int m, int criterio, long long esperado,
                                  long long obtido) {
    Regista(texto, m, criterio, esperado, obtido);
    ++s_Diferencas;
}
