/*
 * Runs a tabu search on a single candidate timetable. Both constructors end in Inicializa, which
 * builds the candidate, the copy of the best one, the neighbourhood generator and the stamp
 * tables. In MainLoop a neighbourhood pass generates a list of moves, EscolheMovimento filters it
 * with IsTabu and records its choice with MarcaTabu, and the loop then makes the move and updates
 * the costs; random walks restart the search between cycles. Stamps are iteration numbers, with 0
 * for never, so iterations count from 1. A move must be recorded before it is made, because the
 * memory reads the position being left.
 */
#include "optim/search/TabuSearch.h"

#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/Modulo.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/AlgorithmMove.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "optim/candidato/PosicaoModulo.h"
#include "optim/search/RegistoExecucao.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

#include <stdexcept>

namespace {

// The cast gives null when the run's block is missing or of another type, and the caller then
// keeps its default parameters.
const CTSParam* BlocoTS(const CRegistoExecucao* owner) {
    return owner ? dynamic_cast<const CTSParam*>(owner->GetParametros()) : nullptr;
}

} // namespace

// The run's block is copied into m_ParamProprio, so later changes to the owner's block do not
// reach this search.
CTabuSearch::CTabuSearch(TabHora* tabHora, CRegistoExecucao* owner)
    : COptimiza(tabHora ? &tabHora->GetParametros() : nullptr, owner), m_pTabHora(tabHora),
      m_pParam(&m_ParamProprio) {
    if (const CTSParam* bloco = BlocoTS(owner))
        m_ParamProprio = *bloco;
    Inicializa();
}

// Here a given block is used in place, not copied: it must outlive the search, and changes made
// through GetParam reach the caller's block. Without an owner, MainLoop skips its reports.
CTabuSearch::CTabuSearch(TabHora* tabHora, CTSParam* param, int execucao)
    : COptimiza(tabHora ? &tabHora->GetParametros() : nullptr, nullptr), m_pTabHora(tabHora),
      m_pParam(param ? param : &m_ParamProprio), m_nExecucao(execucao) {
    Inicializa();
}

void CTabuSearch::Inicializa() {
    m_pPop = std::make_unique<CHorarioModulosPop>(1, m_pTabHora);
    m_pCorrente = m_pPop->GetCandidato(0);
    // Everything below reads the candidate's dimensions, so construction ends here when there is
    // none.
    if (!m_pCorrente)
        throw std::invalid_argument("CTabuSearch: sem solução para optimizar");
    m_pMelhor = std::make_unique<CHorarioModulos>();
    m_pUtil = std::make_unique<CHorarioModulosUtil>(this, m_pCorrente, m_pCorrente->GetNumDias(),
                                                    m_pCorrente->GetNumHoras(), &GetAleatorio());
    const size_t n = static_cast<size_t>(m_pCorrente->GetNumModulos());
    m_nNumCelulas = m_pCorrente->GetNumCelulas();
    m_CarimboAnterior.assign(n, 0);
    m_CarimboPosterior.assign(n, 0);
    m_CarimboModulo.assign(n, 0);
    // One row per key and one column per cell, in a flat vector: with 40 cells, key 2 and slot 5
    // fall at 2 * 40 + 5 = 85.
    m_CarimboSlots.assign(n * static_cast<size_t>(m_nNumCelulas), 0);
}

CTabuSearch::~CTabuSearch() {
    // The base's Stop without arguments needs its full name, since the Stop(uint8_t) of this class
    // hides it. It runs while the members still exist.
    CThinThread::Stop();
}

// The procedures are checked first, so their message wins when the tabu criterion is wrong as
// well. The criterion must be 1 to 6, the rules that IsTabu and MarcaTabu know.
QString CTabuSearch::ValidaParametros(const CAlgoritmoParam& param) {
    if (QString erro = param.ValidaProcedimentos(); !erro.isEmpty())
        return erro;
    const auto* ts = dynamic_cast<const CTSParam*>(&param);
    if (!ts || ts->m_nCriterioTabu < 1 || ts->m_nCriterioTabu > 6)
        return QStringLiteral("Não foi escolhido nenhum critério tabu.");
    return QString();
}

void CTabuSearch::Stop(uint8_t valor) {
    COptimiza::Stop(valor);
    // The generator has its own flag, which is set or cleared along with the search's.
    if (m_pUtil)
        m_pUtil->SetStop(valor != 0);
}

void CTabuSearch::Run() {
    SetModo(MODO_ITERATIVO);
    const QString erro = ValidaParametros(*m_pParam);
    if (!erro.isEmpty()) {
        RecusaParametros("CTabuSearch", erro);
        return;
    }
    MainLoop();
}

void CTabuSearch::SomaAvaliacoes() {
    AcumulaAvaliacoes(*m_pCorrente);
}

int CTabuSearch::ChaveDisciplina(int modulo) const {
    if (modulo < 0 || modulo >= m_pCorrente->GetNumPosicoes())
        return -1;
    const Modulo* m = m_pCorrente->GetPosicao(modulo)->GetModulo();
    const int chave = m ? m->GetId() : -1;
    // The key becomes a row of m_CarimboSlots, which has one row per module, so a key outside that
    // range is turned into -1 and the callers skip it.
    return chave >= 0 && chave < m_pCorrente->GetNumModulos() ? chave : -1;
}

bool CTabuSearch::Recente(int carimbo, int iteracao) const {
    // A stamp forbids for m_nIterMax iterations after its own: with 5, a stamp of 7 still counts
    // at iteration 12 (7 >= 12 - 5) and has expired at 13.
    return carimbo != 0 && carimbo >= iteracao - m_pParam->m_nIterMax;
}

int& CTabuSearch::CarimboSlot(int chave, int slot) {
    return m_CarimboSlots[static_cast<size_t>(chave) * static_cast<size_t>(m_nNumCelulas) +
                          static_cast<size_t>(slot)];
}

int CTabuSearch::CarimboSlot(int chave, int slot) const {
    return m_CarimboSlots[static_cast<size_t>(chave) * static_cast<size_t>(m_nNumCelulas) +
                          static_cast<size_t>(slot)];
}

bool CTabuSearch::IsTabu(const CAlgorithmMove& mov, int regra, int i) const {
    const int n = mov.GetNumEntradas();
    const int numModulos = static_cast<int>(m_CarimboModulo.size());
    auto modulo = [&](int k) {
        const int m = mov.GetModulo(k);
        return m >= 0 && m < numModulos ? m : -1;
    };
    // A module going to the same or a later slot is checked against its last move to an earlier
    // one, and the other way round, so what is forbidden is going back, not going on in the same
    // direction.
    auto direccao = [&](int k) {
        const int m = modulo(k);
        if (m < 0)
            return false;
        const int carimbo = mov.GetDeslocamento(k) >= 0 ? m_CarimboAnterior[static_cast<size_t>(m)]
                                                        : m_CarimboPosterior[static_cast<size_t>(m)];
        return Recente(carimbo, i);
    };
    auto moduloRecente = [&](int k) {
        const int m = modulo(k);
        return m >= 0 && Recente(m_CarimboModulo[static_cast<size_t>(m)], i);
    };
    // Asks whether the key has recently left the slot that this entry names. Under rule 6 the key
    // is shared by subject, so a slot left by one module is also barred to the others with the
    // same key.
    auto slotRecente = [&](int k, bool porDisciplina) {
        int chave = modulo(k);
        if (porDisciplina)
            chave = ChaveDisciplina(mov.GetModulo(k));
        const CPosicaoModulo* p = mov.GetPosicao(k);
        if (chave < 0 || !p)
            return false;
        const int slot = m_pCorrente->GetSlot(p->GetDia(), p->GetHora());
        if (slot < 0)
            return false;
        const int carimbo = CarimboSlot(chave, slot);
        return carimbo != 0 && carimbo >= i - m_pParam->m_nIterMax;
    };
    switch (regra) {
    case 1:
    case 3:
        // Rules 1 and 3 forbid a move when all its entries are recent. A swap with one recent
        // module and one old one passes here, while rules 2 and 4 would refuse it.
        for (int k = 0; k < n; ++k) {
            if (!(regra == 1 ? direccao(k) : moduloRecente(k)))
                return false;
        }
        return true; // also a move without entries
    case 2:
    case 4:
    case 5:
    case 6:
        // In these rules one recent entry is enough to forbid the move, and a move without entries
        // is allowed.
        for (int k = 0; k < n; ++k) {
            const bool r = regra == 2   ? direccao(k)
                           : regra == 4 ? moduloRecente(k)
                                        : slotRecente(k, regra == 6);
            if (r)
                return true;
        }
        return false;
    default:
        return false;
    }
}

// Records the move for later calls of IsTabu under the same rule. It has to run before the move is
// made, because rules 5 and 6 take the slot from the candidate's present position.
void CTabuSearch::MarcaTabu(const CAlgorithmMove& mov, int regra, int i) {
    const int numModulos = static_cast<int>(m_CarimboModulo.size());
    for (int k = 0; k < mov.GetNumEntradas(); ++k) {
        const int m = mov.GetModulo(k);
        if (m < 0 || m >= numModulos)
            continue;
        switch (regra) {
        // The stamp goes to the direction taken; IsTabu looks at the opposite one.
        case 1:
        case 2:
            (mov.GetDeslocamento(k) >= 0 ? m_CarimboPosterior : m_CarimboAnterior)[static_cast<size_t>(m)] =
                i;
            break;
        case 3:
        case 4:
            m_CarimboModulo[static_cast<size_t>(m)] = i;
            break;
        case 5:
        case 6: {
            const int chave = regra == 5 ? m : ChaveDisciplina(m);
            const int slot = m_pCorrente->GetSlot(m_pCorrente->GetDia(m), m_pCorrente->GetPrimeiraHora(m));
            if (chave >= 0 && slot >= 0)
                CarimboSlot(chave, slot) = i;
            break;
        }
        default:
            break;
        }
    }
}

// Takes the first acceptable move, which is the best one because the list comes sorted by cost
// change. With a current cost of 120 and a best of 100, a change of -25 gives 95 and is taken even
// if forbidden; a change of -10 gives 110 and must pass the memory.
int CTabuSearch::EscolheMovimento(CHorarioModulosUtil::ListaMovimentos& movimentos, int custo,
                                  int melhorCusto, int regra, int i) {
    for (size_t k = 0; k < movimentos.size(); ++k) {
        if (IsStopped())
            break;
        const CAlgorithmMove& mov = movimentos[k];
        const bool tabu = IsTabu(mov, regra, i);
        if (custo + mov.m_DeltaCusto < melhorCusto) {
            // Aspiration: a move to a new best is taken even when forbidden, and then not
            // recorded again.
            if (!tabu)
                MarcaTabu(mov, regra, i);
            return static_cast<int>(k);
        }
        // The test for a new best comes first, so m_bIgual rules out just those moves that do not
        // beat the best cost.
        if (tabu || mov.m_bIgual)
            continue;
        MarcaTabu(mov, regra, i);
        return static_cast<int>(k);
    }
    // Also reached after a stop. The caller then leaves the candidate as it is and counts a pass
    // without improvement.
    return -1;
}

// Two counters of passes without a new best steer the loop: k decides when a cycle ends and starts
// again with each cycle, while e runs on across cycles and is handed to the procedure rotation.
void CTabuSearch::MainLoop() {
    CHorarioModulos& c = *m_pCorrente;
    CTSParam& p = *m_pParam;
    CRegistoExecucao* owner = m_pOwner;

    if (owner && !IsStopped()) {
        MostraResumoInicial(m_pTabHora->GetSolucao(), false);
        owner->ShowAulasImpossiveis();
        owner->ShowCalculaSolucaoInicial();
    }

    std::vector<int> ordem;
    if (p.ContemProcedimento(CHorarioModulosUtil::BestLocalSingleMoveId)) {
        c.OrdenaModulos(ordem);
    } else {
        for (int m = 0; m < c.GetNumModulos(); ++m)
            ordem.push_back(c.GetValorModulo(m));
    }

    m_nAvaliacoes[0] = m_nAvaliacoes[1] = m_nAvaliacoes[2] = 0;
    // Both costs are computed in full once, because the passes below update them from each move's
    // changes.
    c.SetCusto(c.CalculaCusto(c.GetValores(), -1));
    c.SetCustoSecundario(c.CalculaCustoSecundario(-1));
    *m_pMelhor = c;
    m_nCiclo = 1;
    m_nIteracao = 0;
    int k = 0;
    int e = 0;
    int indiceLista = 0;
    bool melhorou = false;
    int ultimoModulo = -1;
    const int regra = p.m_nCriterioTabu;
    const CParamVizinhanca vizinhanca = CParamVizinhanca::De(p);
    CHorarioModulosUtil::ListaMovimentos movimentos;
    movimentos.reserve(static_cast<size_t>(std::max(p.m_nVizinhos, 1)) + 1);

    for (;;) {
        // k is also 0 just after a new best, and melhorou then keeps the walk from throwing that
        // candidate away. The walk therefore runs at the start and after each cycle that ended
        // without improvement.
        if (k == 0 && !melhorou && !IsStopped()) {
            // Restart pass: a random walk from the current candidate.
            m_dMedia = 0.0;
            double variancia = 0.0;
            m_pUtil->AmostraSolucoesIniciais(c, ordem, m_dMedia, variancia, vizinhanca, nullptr, nullptr);
            FimDoPasseio(*m_pUtil);
            c.ClearUndo(0);
            ultimoModulo = -1;
            // The walk may itself meet a new best. It is kept, but melhorou stays false, so it
            // does not count as an improving pass.
            if (c.GetCusto() < m_pMelhor->GetCusto())
                *m_pMelhor = c;
            if (owner && !IsStopped())
                owner->ShowCusto();
            SomaAvaliacoes();
            ++k;
        } else {
            // Incremented before use, so that no move is ever stamped with 0, which means never.
            ++m_nIteracao;
            const int i = m_nIteracao;
            melhorou = false;
            movimentos.clear();
            RodaProcedimento(e, indiceLista, p.m_nIterSemMelhoria, p.GetNumProcedimentos());
            m_pUtil->GeraVizinhanca(c, vizinhanca, ordem, movimentos, ultimoModulo, indiceLista);
            int custo = c.GetCusto();
            const int escolhido = EscolheMovimento(movimentos, custo, m_pMelhor->GetCusto(), regra, i);
            if (escolhido >= 0) {
                CAlgorithmMove& mov = movimentos[static_cast<size_t>(escolhido)];
                ultimoModulo = mov.GetModulo(0);
                // The evaluation left the candidate as it was: the move is made here (and keeps
                // its copies, so that the next lists take them again).
                c.RepoeMovimento(mov);
                c.ClearUndo(0);
                // The costs passed are those from before the move, to which its changes apply.
                ActualizaCusto(c, mov, custo, c.GetCustoSecundario());
                custo = c.GetCusto();
                ++m_nTomados;
                if (custo < m_pMelhor->GetCusto()) {
                    melhorou = true;
                    *m_pMelhor = c;
                }
            }
            // Running mean, moved by 1/i towards the new cost: a mean of 100 at i = 4 with a cost
            // of 120 becomes 100 - 25 + 30 = 105.
            m_dMedia = m_dMedia - m_dMedia / i + static_cast<double>(c.GetCusto()) / i;
            SomaAvaliacoes();
            if (owner && !IsStopped()) {
                // Costs are held in tenths of the units shown: 1234 is logged as 123.40.
                owner->AppendLog(
                    QString::asprintf("Iteração: %d, Melhor Custo: %.2f, Custo: %.2f, Custo Médio: %.2f, "
                                      "Aulas Colocadas: %d, Nº Vizinhos Diferentes: %d\n",
                                      i, m_pMelhor->GetCusto() / 10.0, c.GetCusto() / 10.0, m_dMedia / 10.0,
                                      c.GetTempoColocado(), static_cast<int>(movimentos.size())));
            }
            k = melhorou ? 0 : k + 1;
        }
        e = melhorou ? 0 : e + 1;
        // The walk leaves k at 1, so with a limit of 3 a cycle ends after three failed passes (k =
        // 4). After a new best k is 0 and it takes four.
        if (k > p.m_nCiclosSemMelhoria && !IsStopped()) {
            k = 0;
            ++m_nCiclo;
        }
        // A negative total sets no limit on iterations. Cycles count from 1, so m_nCiclos = 2 lets
        // two cycles run.
        if ((p.m_nTotalIteracoes >= 0 && m_nIteracao > p.m_nTotalIteracoes) || m_nCiclo > p.m_nCiclos ||
            IsStopped())
            break;
    }

    // A stopped run comes through here too. The block chooses between the last candidate and the
    // best one.
    EscreveNaSolucao(p.m_bReporCorrente ? c : *m_pMelhor, m_pTabHora ? m_pTabHora->GetSolucao() : nullptr);
}
