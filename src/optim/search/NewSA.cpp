/*
 * Walks a candidate timetable through chains of accepted and rejected moves, cooling after each
 * chain, and writes the best or the last state back. Run checks the block and enters MainLoop,
 * which calls CalculaTemperaturaInicial once, judges each step with IsAceite, closes a chain by
 * the equilibrium tests or a length limit, and then calls ArrefeceTemperatura and IsFim. These
 * methods share the temperature, chain lengths and running averages as members, so their order
 * matters. The current candidate is changed in place, while the best one is a separate copy
 * renewed at each lower cost.
 */
#include "optim/search/NewSA.h"

#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "optim/search/EstatisticasSA.h"
#include "optim/search/RegistoExecucao.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// exp() of anything above this overflows a double; the equilibrium tests only need "very large".
constexpr double ExpoenteMaximo = 700.0;

// Only the upper end is capped: a large negative x simply gives a value near 0.
double ExpLimitado(double x) {
    return std::exp(std::min(x, ExpoenteMaximo));
}

// Relative change between an old and a new running average.
double Variacao(double antes, double depois) {
    // The change is measured against the new average: from 2.0 to 2.5 it is 0.5 / 2.5 = 0.2.
    // Starting from 0, any positive average counts as a full change of 1.
    if (depois != 0.0)
        return std::fabs(antes - depois) / depois;
    // With a new average of 0 the old one becomes the divisor, which avoids a division by zero and
    // gives 1 for a positive old value.
    if (antes != 0.0)
        return std::fabs(antes - depois) / antes;
    return 0.0;
}

// Gives null without an owner and also when the owner's block is of another type; the constructor
// then keeps its own default block.
const CSAParam* BlocoSA(const CRegistoExecucao* owner) {
    return owner ? dynamic_cast<const CSAParam*>(owner->GetParametros()) : nullptr;
}

} // namespace

// m_pParam is declared before m_ParamProprio, so only its address may be taken in the initialiser
// list; the values are copied in the body, once the member exists. Changes made to the block
// during the run therefore stay in this object.
CNewSA::CNewSA(TabHora* tabHora, CRegistoExecucao* owner)
    : COptimiza(tabHora ? &tabHora->GetParametros() : nullptr, owner), m_pTabHora(tabHora),
      m_pParam(&m_ParamProprio) {
    if (const CSAParam* bloco = BlocoSA(owner))
        m_ParamProprio = *bloco;
    Inicializa();
}

// There is no owner here, so every report guarded by m_pOwner is skipped. A caller's block is used
// directly and has to outlive the run; a null one falls back to the object's own defaults.
CNewSA::CNewSA(TabHora* tabHora, CSAParam* param, int execucao)
    : COptimiza(tabHora ? &tabHora->GetParametros() : nullptr, nullptr), m_pTabHora(tabHora),
      m_pParam(param ? param : &m_ParamProprio), m_nExecucao(execucao) {
    Inicializa();
}

void CNewSA::Inicializa() {
    m_pPop = std::make_unique<CHorarioModulosPop>(1, m_pTabHora);
    m_pCorrente = m_pPop->GetCandidato(0);
    // The rest of the class uses m_pCorrente mostly without a test, so an object without a
    // candidate must not come into being.
    if (!m_pCorrente)
        throw std::invalid_argument("CNewSA: sem solução para optimizar");
    // The best starts as a full copy, so later moves on the current candidate do not reach it.
    m_pMelhor = std::make_unique<CHorarioModulos>(*m_pCorrente);
    m_pUtil = std::make_unique<CHorarioModulosUtil>(this, m_pCorrente, m_pCorrente->GetNumDias(),
                                                    m_pCorrente->GetNumHoras(), &GetAleatorio());
    m_dAlfa = m_pParam->m_dAlfaMin;
}

CNewSA::~CNewSA() {
    // The worker must not run a unit on a half-destroyed object.
    CThinThread::Stop();
}

void CNewSA::SetDefaultsIterativa(CSAParam& param) {
    param.SetDefaults();
    param.m_bHeuristicaInicial = true; // TSSA
    // A negative total switches off the iteration limit in IsFim, which leaves the stagnation rule
    // to keep the run going.
    param.m_nTotalIteracoes = -1;
    param.m_nIterEstagnacao = 50;
    // A percentage used twice: by the equilibrium tests within a chain and by IsFim between
    // chains. With the 50 above, 50 chains in a row must each change the mean by at most 0.25 %.
    param.m_dVariacao = 0.25;
    // The default procedures are removed first, so that the one added next is the only one in the
    // list.
    param.LimpaProcedimentos();
    param.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurma1Id);
    param.m_nProcedimentoInicial = CHorarioModulosUtil::GeraSolucaoAleatoria1Id;
}

QString CNewSA::ValidaParametros(const CAlgoritmoParam& param) {
    return param.ValidaProcedimentos();
}

// The flag goes to the helper as well as to the base class, because both hold their own. A value
// of 0 clears both.
void CNewSA::Stop(uint8_t valor) {
    if (m_pUtil)
        m_pUtil->SetStop(valor != 0);
    COptimiza::Stop(valor);
}

double CNewSA::GetCustoCorrente() const {
    return m_pCorrente ? m_pCorrente->GetCusto() / 10.0 : 0.0;
}

double CNewSA::GetMelhorCusto() const {
    return m_pMelhor ? m_pMelhor->GetCusto() / 10.0 : 0.0;
}

int CNewSA::GetAulasColocadas() const {
    return m_pCorrente ? m_pCorrente->GetTempoColocado() : 0;
}

int CNewSA::GetTotalAulas() const {
    return m_pCorrente ? m_pCorrente->GetTotalAulas() : 0;
}

int CNewSA::GetDuracao() const {
    return m_pCorrente ? m_pCorrente->GetTempoColocadoPonderado() : 0;
}

// The mode is set before the check because DoWork reports the end to the owner only when a mode is
// set; a refused block is then still followed by that report.
void CNewSA::Run() {
    SetModo(MODO_ITERATIVO);
    const QString erro = ValidaParametros(*m_pParam);
    if (!erro.isEmpty()) {
        RecusaParametros("CNewSA", erro);
        return;
    }
    MainLoop();
}

void CNewSA::SomaAvaliacoes() {
    AcumulaAvaliacoes(*m_pCorrente);
}

QString CNewSA::PastaEstatisticas() const {
    if (!m_sPasta.isEmpty())
        return m_sPasta;
    return m_pTabHora ? m_pTabHora->GetPastaBD() : QString();
}

// Both candidates remain valid after an interruption, so this can follow the loop however it
// ended.
void CNewSA::EscreveDeVolta() {
    CHorarioModulos& escolhido = m_pParam->m_bReporCorrente ? *m_pCorrente : *m_pMelhor;
    EscreveNaSolucao(escolhido, m_pTabHora ? m_pTabHora->GetSolucao() : nullptr);
}

void CNewSA::MainLoop() {
    CHorarioModulos& c = *m_pCorrente;
    CSAParam& p = *m_pParam;
    CRegistoExecucao* owner = m_pOwner;

    // Critical values of the starting timetables.
    if (owner && !IsStopped()) {
        MostraResumoInicial(m_pTabHora->GetSolucao(), false);
        owner->ShowAulasImpossiveis();
        owner->ShowCalculaSolucaoInicial();
    }

    // Statistics files.
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    m_pEstatisticas = std::make_unique<CEstatisticasSA>(
        PastaEstatisticas(),
        CEstatisticasSA::NomeFicheiros(p.m_sNomeEpoca, epoca ? epoca->GetSigla() : QString()), m_nExecucao);
    CEstatisticasSA& est = *m_pEstatisticas;
    est.Abre(p, c);

    // Module order for the procedures that walk the modules in cost order.
    std::vector<int> ordem;
    // The order is worked out only when one of the three settings names the procedure that needs
    // it; otherwise the list stays empty.
    if (p.ContemProcedimento(CHorarioModulosUtil::BestLocalSingleMoveId) ||
        p.m_nProcedimentoInicial == CHorarioModulosUtil::BestLocalSingleMoveId ||
        p.m_nProcedimentoLocal == CHorarioModulosUtil::BestLocalSingleMoveId)
        c.OrdenaModulos(ordem);

    // Start temperature, sampled from random moves.
    CalculaTemperaturaInicial(ordem, est.GetFicheiroExecucao());
    SomaAvaliacoes();
    // Emptying the undo list makes the sampled timetable the point to which UndoMoves(0) goes back
    // in the loop, rather than some state before it.
    c.ClearUndo(0);
    *m_pMelhor = c;
    m_nMelhorCusto = c.GetCusto();
    // Kept before the temperature may be lowered below: it is the square of the sampled deviation,
    // used for the cooler start and for the statistics.
    const double V = m_dTemperatura * m_dTemperatura;

    // Two-stage start: a sampled solution much better than the mean starts cooler.
    if (p.m_bHeuristicaInicial &&
        c.GetCusto() < static_cast<int>(m_dMediaAmostra - (m_dOffset + 3.0) * m_dTemperatura)) {
        // Since m_dOffset * m_dTemperatura is the mean minus R from the sampling, d is R minus the
        // current cost. With mean 1000, R 900 and deviation 100 the offset is 1 and the threshold
        // 600; a cost of 500 gives d = 400 and a start temperature of 10000 / 400 = 25 instead of
        // 100.
        const double d = m_dMediaAmostra - c.GetCusto() - m_dOffset * m_dTemperatura;
        const double t = d > 0.0 ? V / d : m_dTemperatura;
        if (std::isfinite(t))
            m_dTemperatura = t;
    }

    // Start line of the statistics.
    est.EscreveInicio(m_dTemperatura, m_dMediaAmostra, m_nMelhorCusto, V, m_dAlfa, m_nComprimentoAnterior,
                      m_nAvaliacoes, c, m_pUtil->GetRepeticoes());

    // Chain counters and the neighbourhood in use.
    m_nAceites = 0;
    // Until here this held the sample size, which the start line above records. From now on it
    // stands for the chain before the first one, so that ArrefeceTemperatura has a length to
    // compare with.
    m_nComprimentoAnterior = m_nComprimentoMinimo;
    m_nComprimentoCadeia = 0;
    m_dMediaCadeia = 0.0;
    m_dMediaBoltzmann = 0.0;
    // A running copy of the criterion values, kept in step with the accepted moves and put back
    // into the candidate after trial moves have disturbed it.
    CHorarioModulos::Valores criterios = c.GetValores();
    m_nIteracoes = 0;
    c.SetVizinhosIguais(0);
    int rotacao = 0;
    int indiceLista = 0;
    int ultimoModulo = -1;
    const CParamVizinhanca vizinhanca = CParamVizinhanca::De(p);
    CHorarioModulosUtil::ListaMovimentos movimentos;
    movimentos.reserve(static_cast<size_t>(std::max(p.m_nVizinhos, 1)) + 1);
    // A chain of rejected moves ends here at the latest (the accepted ones end through the
    // equilibrium test, whose maximum this is too). With a fixed length the user's length is the
    // whole rule: the chain ends when it reaches it, after an accepted or a rejected move. A fixed
    // length of 0 ends each chain at its first accepted move instead; one that accepts none ends at
    // the cap, so that a frozen walk still reaches its stop rule.
    const int limiteCadeia = std::max(m_nComprimentoMaximo, m_nComprimentoMinimo);
    const bool ateAceite = p.m_bFixedLength && p.m_nChainLength == 0;
    const auto cadeiaCompleta = [&] {
        // A fixed length of 100 ends the chain at step 100, whereas the cap below is passed only
        // at one step more than its value.
        if (p.m_bFixedLength && !ateAceite)
            return m_nComprimentoCadeia >= std::max(p.m_nChainLength, 1);
        // The larger bound matters for small timetables: with 5 modules the maximum is 5 and the
        // minimum 10, so the cap is 10 and the chain ends at step 11.
        return m_nComprimentoCadeia > limiteCadeia;
    };

    if (owner && !IsStopped())
        owner->ShowCusto();

    // Allows for limits that are already met, in which case no chain runs. A mean of 0 against a
    // positive best cost is a change of 100 %, so with a smaller tolerance the stagnation count
    // starts at 0.
    bool fim = IsFim(0.0, m_nMelhorCusto);
    while (!fim && !IsStopped()) {
        // The previous chain's mean is the reference for both IsEquilibrio and IsFim; it must be
        // saved before the running mean is cleared. For the first chain it is 0.
        const double mediaAnterior = m_dMediaCadeia;
        m_dMediaCadeia = 0.0;
        double mediaQuadrados = 0.0;
        double menorCusto = 0.0;
        m_dMediaBoltzmann = 0.0;
        int rejeitadas = 0;
        bool equilibrio = false;
        while (!equilibrio && !IsStopped()) {
            ++m_nIteracoes;
            ++m_nComprimentoCadeia;
            // Both costs are saved before any neighbour is generated, because trying moves may
            // change the candidate's figures; the move's change is later added to this value.
            const int custo0 = c.GetCusto();
            const std::int64_t secundario0 = c.GetCustoSecundario();
            movimentos.clear();

            // rotacao counts accepted moves since the last new best, so rejected steps do not
            // bring the next procedure closer.
            RodaProcedimento(rotacao, indiceLista, p.m_nIterSemMelhoria, p.GetNumProcedimentos());

            m_pUtil->GeraVizinhanca(c, vizinhanca, ordem, movimentos, ultimoModulo, indiceLista);

            if (p.m_bExtensaoVizinhanca && p.m_bMinimizacaoLocal) {
                // One pass fewer than the number of neighbours, so with a single neighbour the
                // local search does not run at all.
                for (int k = 0; k < p.m_nVizinhos - 1 && !IsStopped(); ++k) {
                    switch (p.m_nProcedimentoLocal) {
                    case CHorarioModulosUtil::GeraMelhorVizinhoTodasTurmasId:
                    case CHorarioModulosUtil::GeraMelhorVizinhoTodasTurmas1Id:
                        m_pUtil->GeraMelhorVizinhoTodasTurmas(
                            c, movimentos, std::max(p.m_nVizinhos, 1), p.m_nProcedimentoLocal,
                            p.m_nProcedimentoLocal == CHorarioModulosUtil::GeraMelhorVizinhoTodasTurmas1Id,
                            p.m_bCustoIntegral);
                        break;
                    default:
                        m_pUtil->BestLocalSingleMove(
                            c, ordem, movimentos, ultimoModulo, std::max(p.m_nVizinhos, 1),
                            CHorarioModulosUtil::BestLocalSingleMoveId, 0, p.m_bCustoIntegral);
                        break;
                    }
                }
                // The list-filling procedures leave their best change applied: the move is
                // applied again from the start below.
                c.UndoMoves(0);
                // The figures are restored along with the positions; otherwise the cost of the
                // trial moves would be carried into the acceptance step.
                c.SetCusto(custo0);
                c.SetCustoSecundario(secundario0);
                c.GetValores() = criterios;
            }

            const int J = movimentos.empty() ? 0 : movimentos.front().m_DeltaCusto;
            // Counted before the decision, so that rejected moves also use up the evaluation limit
            // tested by IsFim.
            SomaAvaliacoes();

            // The empty list is tested first: without a move there is no random draw, and the step
            // counts as rejected. Otherwise only the first move in the list is judged.
            if (movimentos.empty() || !IsAceite(J)) {
                c.SetCusto(custo0);
                c.SetCustoSecundario(secundario0);
                ++rejeitadas;
                // The length has to be tested here too, because the continue below skips the tests
                // made after an accepted move.
                if (cadeiaCompleta())
                    equilibrio = true;
                continue;
            }

            const CAlgorithmMove& mov = movimentos.front();
            ultimoModulo = mov.GetModulo(0);
            c.AplicaMovimento(mov);
            // The criteria advance by the move's own changes, without a new evaluation of the
            // whole timetable, and replace what the candidate holds.
            CHorarioModulosUtil::SomaCriterios(criterios, mov.m_DeltaCriterios, 1);
            c.GetValores() = criterios;
            const int custo = custo0 + J;
            c.SetCusto(custo);
            ++m_nAceites;
            ++m_nTotalAceites;
            const double M = m_nAceites;
            // A running mean over accepted moves only. Costs 100 and 110 give first 100, then 100
            // - 50 + 55 = 105; the mean of squares goes from 10000 to 11050, so the spread is
            // 11050 - 11025 = 25.
            m_dMediaCadeia = m_dMediaCadeia - m_dMediaCadeia / M + custo / M;
            mediaQuadrados = mediaQuadrados - mediaQuadrados / M + static_cast<double>(custo) * custo / M;

            if (ateAceite) {
                equilibrio = true;
            } else if (p.m_bFixedLength) {
                equilibrio = cadeiaCompleta();
            } else {
                // Called at each accepted move of a chain without fixed length, even one too short
                // to end, because the call also updates the Boltzmann average.
                equilibrio = IsEquilibrio(custo, mediaAnterior, m_nAceites);
                if (p.m_bEquilibrioCriterio) {
                    // The criteria are looked at only when the total cost is in equilibrium, and
                    // the first that is not ends the loop, leaving the averages after it untouched
                    // at this step.
                    for (int i = 0; i < CHorarioModulos::NumCriterios && equilibrio; ++i)
                        equilibrio = IsEquilibrioCriterio(c, i, m_nComprimentoCadeia);
                }
            }
            menorCusto = m_nAceites == 1 ? custo : std::min<double>(menorCusto, custo);
            // Only a strictly lower cost replaces the best, so among equal costs the earliest
            // timetable is kept.
            if (custo < m_nMelhorCusto) {
                *m_pMelhor = c;
                m_nMelhorCusto = custo;
                rotacao = 0;
            } else {
                ++rotacao;
            }
            // No accepted cost is below the best, so apart from rounding their mean cannot be
            // either; a lower mean points to costs that do not add up.
            if (m_dMediaCadeia < m_nMelhorCusto)
                est.EscreveAlarme(m_dMediaCadeia, m_nMelhorCusto);
            // Makes the accepted move final: a later UndoMoves(0) takes back only the trial moves
            // made after it.
            c.ClearUndo(0);
            if (!equilibrio && cadeiaCompleta())
                equilibrio = true;
        }
        // A chain that accepted no move (every move rejected up to the fixed length or the cap)
        // stayed at the current cost throughout: that is its mean, with no spread, for the stop
        // rule and the statistics alike. A mean of 0 would reset the stop rule's count at every
        // such chain, and a frozen walk would then run on until chance ends it.
        if (m_nAceites == 0) {
            const double custo = c.GetCusto();
            m_dMediaCadeia = custo;
            mediaQuadrados = custo * custo;
            menorCusto = custo;
        }

        // End of the chain: its statistics, the cooling, the stop rule.
        if (owner && !IsStopped())
            owner->ShowIteracao();
        // Written before the cooling, so that the line shows the temperature and alpha with which
        // the chain ran.
        est.EscreveCadeia(m_nIteracoes, m_dTemperatura, m_dMediaCadeia, m_nMelhorCusto,
                          mediaQuadrados - m_dMediaCadeia * m_dMediaCadeia, m_dAlfa, m_nComprimentoCadeia,
                          m_nAceites, rejeitadas, m_nAvaliacoes, c.GetVizinhosIguais(),
                          m_pUtil->GetRepeticoes(), menorCusto, *m_pMelhor);
        // Must come before the lengths are moved on below, since the adaptive rule compares this
        // chain's length with the previous one's.
        ArrefeceTemperatura();
        m_nAceites = 0;
        m_nComprimentoAnterior = m_nComprimentoCadeia;
        m_nComprimentoCadeia = 0;
        c.SetVizinhosIguais(0);
        fim = IsFim(m_dMediaCadeia, mediaAnterior);
    }

    // Write-back, also after an interruption.
    EscreveDeVolta();
    est.Fecha(p, m_nAvaliacoes, *m_pUtil, c);
}

bool CNewSA::IsAceite(int delta) {
    if (delta <= 0)
        return true;
    // With cost change 20 at temperature 50 the chance is exp(-0.4), about 0.67, so draws up to
    // 21964 accept. At temperature 0 the chance is 0 and no worsening move passes, though a number
    // is still drawn.
    const double prob = m_dTemperatura > 0.0 ? std::exp(-delta / m_dTemperatura) : 0.0;
    const int r = GetAleatorio().Rand();
    return prob > r / 32767.0;
}

void CNewSA::CalculaTemperaturaInicial(const std::vector<int>& ordem, QIODevice* ficheiro) {
    CHorarioModulos& c = *m_pCorrente;
    CSAParam& p = *m_pParam;
    const int n = c.GetNumModulos();
    m_nComprimentoMinimo = 2 * n;
    // The product is formed in 64 bits because n * (n - 1) exceeds an int from about 46000 modules
    // on. With 200 modules the bounds are 400 and 9950 steps.
    m_nComprimentoMaximo = static_cast<int>(static_cast<long long>(n) * (n - 1) / 4);

    // The computed size is stored in the block, so a later run on the same block finds it set and
    // does not compute it again. Without an epoch it stays 0.
    if (p.m_nIterIniciais < 1) {
        const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
        const long long amostra =
            epoca ? static_cast<long long>(epoca->GetNumHorasMarcadas()) * epoca->GetNumero_Dias() * n : 0;
        p.m_nIterIniciais = static_cast<int>(std::min<long long>(amostra, 0x7fffffff));
    }
    if (m_pOwner && !IsStopped())
        m_pOwner->MarcaTempo();

    CParamVizinhanca vizinhanca = CParamVizinhanca::De(p);
    CHorarioModulosUtil::Log log;
    if (m_pOwner) {
        log = [this](const QString& texto) {
            if (!IsStopped())
                m_pOwner->AppendLog(texto);
        };
    }
    const int R =
        m_pUtil->AmostraSolucoesIniciais(c, ordem, m_dMediaAmostra, m_dVariancia, vizinhanca, log, ficheiro);
    FimDoPasseio(*m_pUtil);
    if (m_pOwner && !IsStopped())
        m_pOwner->AppendLog(QStringLiteral("\n"));

    // The deviation of the sampled costs is the temperature. A result that is not finite becomes
    // 0, which leaves a walk that accepts only moves that do not worsen the cost.
    const double T0 = std::sqrt(std::fabs(m_dVariancia));
    m_dTemperatura = std::isfinite(T0) ? T0 : 0.0;
    // How many deviations R lies below the sampled mean: mean 1000, R 900 and deviation 100 give
    // 1. The test avoids dividing by a zero temperature.
    m_dOffset = m_dTemperatura != 0.0 ? (m_dMediaAmostra - R) / m_dTemperatura : 0.0;
    m_nComprimentoAnterior = p.m_nIterIniciais;
    // Assigned and not added, so the run's counts begin with the sampling walk; the reset that
    // follows keeps SomaAvaliacoes from counting those evaluations twice.
    m_nAvaliacoes[AVALIACOES_COMPLETAS] = c.GetNumAvaliacoesCompletas();
    m_nAvaliacoes[AVALIACOES_INCREMENTAIS] = c.GetNumAvaliacoesIncrementais();
    m_nAvaliacoes[AVALIACOES_RESTRICOES] = c.GetNumTestesColocacao();
    c.ResetContadores();

    CEstatisticasSA::EscreveVar(PastaEstatisticas(), *m_pUtil, c, m_dTemperatura, m_dVariancia, m_dOffset,
                                p.m_nProcedimentoInicial);
}

bool CNewSA::IsEquilibrio(int custo, double mediaAnterior, int aceites) {
    double d = 0.0;
    if (m_dTemperatura > 0.00001) {
        const double x = (mediaAnterior - custo) / m_dTemperatura;
        // For such exponents the average is left as it was and only the maximum length can end the
        // chain.
        if (x > 11000.0 || x < -11000.0)
            return m_nComprimentoCadeia > m_nComprimentoMaximo;
        const double M = aceites > 0 ? aceites : 1;
        const double B = m_dMediaBoltzmann;
        // A running mean of exp(x) over the accepted moves. From B = 2 with M = 4 and x = 0 it
        // becomes 0.25 + 1.5 = 1.75, a change of about 14 %, far above a tolerance of 0.25 %.
        const double B1 = ExpLimitado(x) / M + (B - B / M);
        m_dMediaBoltzmann = B1;
        d = Variacao(B, B1);
    }
    if (m_nComprimentoCadeia <= m_nComprimentoMinimo)
        return false;
    if (m_nComprimentoCadeia > m_nComprimentoMaximo)
        return true;
    // At a temperature too low for the average d is still 0, so the chain ends as soon as it
    // exceeds the minimum length, given a tolerance of 0 or more.
    return m_pParam->m_dVariacao >= 100.0 * d;
}

bool CNewSA::IsEquilibrioCriterio(const CHorarioModulos& cand, int criterio, int comprimento) {
    if (criterio < 0 || criterio >= CHorarioModulos::NumCriterios)
        throw std::invalid_argument("CNewSA::IsEquilibrioCriterio: critério fora da tabela");
    double d = 0.0;
    if (m_dTemperatura > 0.00001) {
        const double v = cand.GetValores()[static_cast<size_t>(criterio)];
        const double L = comprimento > 0 ? comprimento : 1;
        double& A = m_MediasCriterio[static_cast<size_t>(criterio)];
        const double antes = A;
        // The same running mean, but over the steps of the chain. The averages are not cleared
        // between chains; at length 1 the old value drops out of the formula.
        A = ExpLimitado(-v / m_dTemperatura) / L + (antes - antes / L);
        d = Variacao(antes, A);
    }
    if (comprimento <= m_nComprimentoMinimo)
        return false;
    if (comprimento > m_nComprimentoMaximo)
        return true;
    return m_pParam->m_dVariacao >= 100.0 * d;
}

void CNewSA::ArrefeceTemperatura() {
    if (m_dTemperatura <= 0.0)
        return;
    const CSAParam& p = *m_pParam;
    if (p.m_bTemperaturaAdaptativa) {
        const int L = m_nComprimentoCadeia;
        const int P = m_nComprimentoAnterior;
        // A shorter chain pulls alpha towards its minimum, so cooling speeds up: with P = 100 and
        // L = 51 the share is 49 / 98, and an alpha of 0.9 with minimum 0.8 becomes 0.85.
        if (L < P) {
            // With P <= 2 the step has no scale: alpha stays.
            if (P > 2)
                m_dAlfa = m_dAlfa - (m_dAlfa - p.m_dAlfaMin) * (P - L) / (P - 2);
        } else if (L > 0) {
            // A longer chain moves alpha towards its maximum, so cooling slows down: with P = 50
            // and L = 100 half the distance to the maximum remains. Equal lengths leave alpha
            // unchanged.
            m_dAlfa = p.m_dAlfaMax - (p.m_dAlfaMax - m_dAlfa) * P / L;
        }
    } else {
        m_dAlfa = p.m_dAlfaMin;
    }
    m_dTemperatura *= m_dAlfa;
}

// The run ends only when all active limits are reached, as each one still open clears the result;
// with none active it ends at once. The call also advances the stagnation count, so it belongs
// once after each chain.
bool CNewSA::IsFim(double media, double mediaAnterior) {
    const CSAParam& p = *m_pParam;
    bool fim = true;
    if (p.m_nTotalIteracoes >= 0 && m_nIteracoes < p.m_nTotalIteracoes)
        fim = false;
    if (p.m_nTotalAvaliacoes > 0 && m_nAvaliacoes[AVALIACOES_INCREMENTAIS] < p.m_nTotalAvaliacoes)
        fim = false;
    if (p.m_nIterEstagnacao >= 0) {
        // Means of 1000 and then 1002 give 2 / 1002, about 0.2 %, which counts as stagnation at a
        // tolerance of 0.25 %. One larger change sets the count back to 0.
        const double d = media != 0.0           ? std::fabs(media - mediaAnterior) / media
                         : mediaAnterior != 0.0 ? std::fabs(media - mediaAnterior) / mediaAnterior
                                                : 0.0;
        if (p.m_dVariacao >= 100.0 * std::fabs(d))
            ++m_nEstagnacao;
        else
            m_nEstagnacao = 0;
        if (m_nEstagnacao < p.m_nIterEstagnacao)
            fim = false;
    }
    return fim;
}
