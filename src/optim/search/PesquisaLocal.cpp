/*
 * Holds what local searches over a timetable share: one current candidate, a copy kept as the
 * best, and the helper that walks and samples neighbours. Both constructors choose a parameter
 * block and then build these objects, and Run hands control to MainLoop. InicioComum sets the
 * starting costs and counters that later moves update, while AcertaCusto replaces the running cost
 * with a full recalculation.
 */
#include "optim/search/PesquisaLocal.h"

#include "model/Epoca.h"
#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosPop.h"
#include "optim/search/RegistoExecucao.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

CPesquisaLocal::CPesquisaLocal(TabHora* tabHora, CRegistoExecucao* owner)
    : COptimiza(tabHora ? &tabHora->GetParametros() : nullptr, owner), m_pTabHora(tabHora) {
    // A missing owner, or one whose block is not a CHCParam, leaves the cast null, so the object's
    // own parameters are used.
    const CAlgoritmoParam* bloco = owner ? owner->GetParametros() : nullptr;
    const auto* hc = dynamic_cast<const CHCParam*>(bloco);
    m_pParametros = hc ? hc : &m_ParametrosProprios;
    Constroi();
}

CPesquisaLocal::CPesquisaLocal(TabHora* tabHora, const CHCParam* parametros, int execucao)
    : COptimiza(tabHora ? &tabHora->GetParametros() : nullptr, nullptr), m_pTabHora(tabHora),
      m_nExecucao(execucao) {
    m_pParametros = parametros ? parametros : &m_ParametrosProprios;
    Constroi();
}

CPesquisaLocal::~CPesquisaLocal() {
    // The worker may still be inside the run: it must be gone before the candidates are.
    CThinThread::Stop();
}

// m_pParametros must be set before this call, because the neighbourhood is derived from it. The
// population holds one candidate and m_pCorrente points into it, whereas m_pMelhor is a separate
// copy.
void CPesquisaLocal::Constroi() {
    m_pPopulacao = std::make_unique<CHorarioModulosPop>(1, m_pTabHora);
    m_pCorrente = m_pPopulacao->GetCandidato(0);
    const TEpoca* epoca = m_pTabHora ? m_pTabHora->GetEpoca() : nullptr;
    const int horas = epoca ? epoca->GetNumero_Horas() : m_pCorrente->GetNumHoras();
    m_pUtil = std::make_unique<CHorarioModulosUtil>(this, m_pCorrente, m_pCorrente->GetNumDias(), horas,
                                                    &GetAleatorio());
    m_pMelhor = std::make_unique<CHorarioModulos>(*m_pCorrente);
    m_Vizinhanca = CParamVizinhanca::De(*m_pParametros);
}

void CPesquisaLocal::Run() {
    SetModo(MODO_ITERATIVO);
    if (!m_pTabHora || !m_pTabHora->GetSolucao())
        return;
    MainLoop();
}

void CPesquisaLocal::Stop(uint8_t valor) {
    COptimiza::Stop(valor);
    // The helper has its own stop flag, so the request is passed on to it as well.
    m_pUtil->SetStop(valor != 0);
}

double CPesquisaLocal::GetCustoCorrente() const {
    // Dividing by 10.0 rather than 10 keeps the decimal: a stored 1234 gives 123.4.
    return m_pCorrente->GetCusto() / 10.0;
}

void CPesquisaLocal::EscreveLog(const QString& texto) {
    if (m_pOwner && !IsStopped())
        m_pOwner->AppendLog(texto);
}

void CPesquisaLocal::InicioComum() {
    if (CRegistoExecucao* owner = GetOwner()) {
        MostraResumoInicial(m_pTabHora->GetSolucao(), true);
        if (!IsStopped())
            owner->ShowCalculaSolucaoInicial();
    }
    CHorarioModulos& cand = *m_pCorrente;
    // The order stays empty unless the parameters include the procedure that needs it.
    m_Ordem.clear();
    if (m_pParametros->ContemProcedimento(CHorarioModulosUtil::BestLocalSingleMoveId))
        cand.OrdenaModulos(m_Ordem);
    cand.SetCusto(cand.CalculaCusto(cand.GetValores(), -1));
    cand.SetCustoSecundario(cand.CalculaCustoSecundario(-1));
    // The counts of the first full costing are assigned, not added, and the candidate's counters
    // are then reset so that it is not counted twice.
    m_nAvaliacoes[AVALIACOES_COMPLETAS] = cand.GetNumAvaliacoesCompletas();
    m_nAvaliacoes[AVALIACOES_INCREMENTAIS] = cand.GetNumAvaliacoesIncrementais();
    m_nAvaliacoes[AVALIACOES_RESTRICOES] = cand.GetNumTestesColocacao();
    cand.ResetContadores();
}

double CPesquisaLocal::PasseioAleatorio() {
    double media = 0.0;
    double variancia = 0.0;
    CHorarioModulosUtil::Log log;
    if (m_pOwner)
        log = [this](const QString& texto) { EscreveLog(texto); };
    // Without an owner the log function is empty. The variance is dropped; only the mean is
    // returned.
    m_pUtil->AmostraSolucoesIniciais(*m_pCorrente, m_Ordem, media, variancia, m_Vizinhanca, log, nullptr);
    FimDoPasseio(*m_pUtil);
    m_pCorrente->ClearUndo(0);
    return media;
}

void CPesquisaLocal::SomaAvaliacoes() {
    AcumulaAvaliacoes(*m_pCorrente);
}

void CPesquisaLocal::AplicaMovimento(const CAlgorithmMove& movimento, int custo, std::int64_t secundario) {
    CHorarioModulos& cand = *m_pCorrente;
    cand.AplicaMovimento(movimento);
    ActualizaCusto(cand, movimento, custo, secundario);
}

void CPesquisaLocal::AcertaCusto() {
    CHorarioModulos& cand = *m_pCorrente;
    CHorarioModulos::Valores valores{};
    const int custo = cand.CalculaCusto(valores, -1);
    // A positive deviation means the running cost was too high: 1250 kept against 1245
    // recalculated gives 5. It must be taken before SetCusto overwrites the kept value.
    m_nDesvioCusto = cand.GetCusto() - custo;
    if (m_nDesvioCusto != 0)
        CTrcLogger::Log(3, "CPesquisaLocal::AcertaCusto(): custo guardado %d, recalculado %d",
                        cand.GetCusto(), custo);
    cand.SetCusto(custo);
    cand.GetValores() = valores;
    cand.SetCustoSecundario(cand.CalculaCustoSecundario(-1));
}
