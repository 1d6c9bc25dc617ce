/*
 * Runs one or more descents over neighbourhoods of a timetable candidate and writes the result
 * into the stored solution. Each start takes a random walk, then repeats: generate moves around
 * m_pCorrente, apply one if the method allows it, add up the evaluations, log, and let FimDescida
 * decide whether to end. m_pMelhor holds a copy of the best candidate, and m_nIteracao counts
 * across all starts. An interruption leaves the loops but still goes through the final cost check
 * and the writing.
 */
#include "optim/search/HillClimbing.h"

#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/search/RegistoExecucao.h"
#include "platform/TrcLogger.h"
#include "store/TabHora.h"

#include <cmath>

// The stop belongs in this destructor: in a base one the object would no longer be a
// CHillClimbing, and its MainLoop override would be gone.
CHillClimbing::~CHillClimbing() {
    CThinThread::Stop();
}

void CHillClimbing::MainLoop() {
    const CHCParam& p = *m_pParametros;
    const int metodo = p.m_nMetodo;
    if (metodo < CHCParam::METODO_ALEATORIO_DESCIDA || metodo > CHCParam::METODO_ALEATORIO) {
        // No end rule exists for such a method: it would only stop on an interruption.
        CTrcLogger::Log(3, "CHillClimbing::MainLoop(): método %d desconhecido", metodo);
        EscreveLog(QStringLiteral("Método de Hill Climbing desconhecido: %1\n").arg(metodo));
        return;
    }
    CHorarioModulos& cand = *m_pCorrente;
    InicioComum();
    *m_pMelhor = cand;
    m_dMedia = 0.0;
    m_nIteracao = 0;
    int semMelhoria = 0;

    // The bound is inclusive: m_nArranques of 0 gives one descent, 3 gives up to four.
    for (int d = 0; d <= p.m_nArranques && !IsStopped(); ++d) {
        m_dMedia = PasseioAleatorio();
        // A single descent starts from the timetable it was given when the walk cost more.
        if (p.m_nArranques <= 0 && m_pMelhor->GetCusto() < cand.GetCusto()) {
            cand = *m_pMelhor;
            m_FimAmostra.origem = SFimAmostra::Partida;
            m_FimAmostra.custo = cand.GetCusto();
        }
        SomaAvaliacoes();
        if (m_pOwner && !IsStopped())
            m_pOwner->ShowCusto();

        int rotacao = 0;
        int indiceLista = 0;
        int ultimoModulo = -1;
        while (!IsStopped()) {
            ++m_nIteracao;
            const int g = cand.GetCusto();
            int avaliacoesAntes[3] = {m_nAvaliacoes[0], m_nAvaliacoes[1], m_nAvaliacoes[2]};
            cand.ClearUndo(0);
            cand.SetVizinhosIguais(0);
            m_Movimentos.clear();

            RodaProcedimento(rotacao, indiceLista, p.m_nIterSemMelhoria, p.GetNumProcedimentos());
            m_pUtil->GeraVizinhanca(cand, m_Vizinhanca, m_Ordem, m_Movimentos, ultimoModulo, indiceLista);

            const bool aleatorio = metodo == CHCParam::METODO_ALEATORIO;
            // The descents look only at the front move and take it when it does not raise the
            // cost; the random walk takes a move whatever its change.
            if (!m_Movimentos.empty() && (aleatorio || m_Movimentos.front().m_DeltaCusto <= 0)) {
                size_t escolhido = 0;
                if (aleatorio && !p.m_bMelhorVizinho)
                    escolhido = static_cast<size_t>(GetAleatorio().Rand()) % m_Movimentos.size();
                const CAlgorithmMove& mov = m_Movimentos[escolhido];
                rotacao = mov.m_DeltaCusto < 0 ? 0 : rotacao + 1;
                ultimoModulo = mov.GetModulo(0);
                AplicaMovimento(mov, g, cand.GetCustoSecundario());
                // The random walk can climb away from its best candidate, so it has to save it
                // inside the loop; the other methods take no move that raises the cost and are
                // saved after it.
                if (aleatorio && cand.GetCusto() < m_pMelhor->GetCusto())
                    *m_pMelhor = cand;
            }
            // Running mean without a stored sum. At iteration 1 the walk's mean cancels out and
            // the cost itself remains; costs of 100 and then 80 give 100 - 50 + 40 = 90.
            m_dMedia = m_dMedia - m_dMedia / m_nIteracao + static_cast<double>(cand.GetCusto()) / m_nIteracao;
            // Must come before FimDescida, which compares the new totals with avaliacoesAntes.
            SomaAvaliacoes();
            EscreveIteracao();
            if (FimDescida(g, semMelhoria, avaliacoesAntes))
                break;
        }
        if (cand.GetCusto() <= m_pMelhor->GetCusto())
            *m_pMelhor = cand;
    }

    AcertaCusto();
    if (!p.m_bReporCorrente) {
        // The best copy was taken from the current candidate, whose stored cost is now checked.
        CHorarioModulos::Valores valores{};
        m_pMelhor->SetCusto(m_pMelhor->CalculaCusto(valores, -1));
        m_pMelhor->GetValores() = valores;
    }
    CHorarioModulos* resultado = p.m_bReporCorrente ? &cand : m_pMelhor.get();
    EscreveNaSolucao(*resultado, m_pTabHora->GetSolucao());
}

bool CHillClimbing::FimDescida(int g, int& semMelhoria, int avaliacoesAntes[3]) {
    const CHCParam& p = *m_pParametros;
    const int custo = m_pCorrente->GetCusto();
    switch (p.m_nMetodo) {
    case CHCParam::METODO_ALEATORIO_DESCIDA:
    case CHCParam::METODO_DESCIDA:
        return custo >= g;
    case CHCParam::METODO_ALEATORIO_NAO_ASCENDENTE:
    case CHCParam::METODO_MULTI_ARRANQUE:
        semMelhoria = custo < g ? 0 : semMelhoria + 1;
        // With a limit of 10 the descent ends at the eleventh iteration in a row without
        // improvement.
        if (semMelhoria > p.m_nIterSemMelhoriaHC)
            return true;
        // The total counts only when it is at least the other limit: a total of 50 with a limit of
        // 100 is ignored.
        return p.m_nTotalIteracoes >= p.m_nIterSemMelhoriaHC && m_nIteracao >= p.m_nTotalIteracoes;
    case CHCParam::METODO_ALEATORIO: {
        if (!p.m_bContaAvaliacoes)
            return m_nIteracao >= p.m_nIterSemMelhoriaHC;
        const int x = p.m_bCustoIntegral ? AVALIACOES_COMPLETAS : AVALIACOES_INCREMENTAIS;
        const double r = m_nAvaliacoes[AVALIACOES_RESTRICOES];
        const double xv = m_nAvaliacoes[x];
        // Harmonic mean of the two counts, rounded down: 300 and 100 give 60000 / 400 = 150. The
        // test avoids dividing by zero when both are still 0.
        const double e = r + xv > 0 ? std::floor(2.0 * r * xv / (r + xv)) : 0.0;
        if (e >= p.m_nIterSemMelhoriaHC)
            return true;
        // The measure is at least the smaller count: while both grow every iteration it reaches
        // the bound; once one stops growing it may never do so.
        return m_nAvaliacoes[AVALIACOES_RESTRICOES] == avaliacoesAntes[AVALIACOES_RESTRICOES] ||
               m_nAvaliacoes[x] == avaliacoesAntes[x];
    }
    default:
        return true;
    }
}

void CHillClimbing::EscreveIteracao() {
    if (!m_pOwner || IsStopped())
        return;
    const CHorarioModulos& cand = *m_pCorrente;
    const bool arranques = m_pParametros->m_nArranques > 0;
    // The third figure is the best cost when there are restarts and the running mean otherwise;
    // both formats take the same argument types.
    m_pOwner->AppendLog(QString::asprintf(
        arranques
            ? "Iteração: %d, Custo: %.2f, Custo Óptimo: %.2f, Aulas Colocadas: %d, Número Vizinhos: %d\n"
            : "Iteração: %d, Custo: %.2f, Custo Médio: %.2f, Aulas Colocadas: %d, Número Vizinhos: %d\n",
        m_nIteracao, cand.GetCusto() / 10.0, arranques ? m_pMelhor->GetCusto() / 10.0 : m_dMedia / 10.0,
        cand.GetTempoColocado(), static_cast<int>(m_Movimentos.size())));
}
