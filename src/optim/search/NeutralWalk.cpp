/*
 * Walks away from a starting candidate through moves that change its cost by no more than a given
 * percentage. After the random walk m_pMelhor holds the starting candidate and stays fixed; each
 * iteration keeps the first permitted move that increases the distance to it. The last candidate,
 * not m_pMelhor, is written into the solution.
 */
#include "optim/search/NeutralWalk.h"

#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulos.h"
#include "optim/search/RegistoExecucao.h"
#include "store/TabHora.h"

#include <cmath>

CNeutralWalk::~CNeutralWalk() {
    CThinThread::Stop();
}

void CNeutralWalk::MainLoop() {
    const CHCParam& p = *m_pParametros;
    CHorarioModulos& cand = *m_pCorrente;
    InicioComum();
    m_dMedia = PasseioAleatorio();
    *m_pMelhor = cand; // the reference that distances are measured from
    int custo = cand.GetCusto();
    std::int64_t secundario = cand.GetCustoSecundario();
    SomaAvaliacoes();
    if (m_pOwner && !IsStopped())
        m_pOwner->ShowCusto();

    int ultimoModulo = -1;
    m_nDistancia = 0;
    m_nIteracao = 0;
    const int numModulos = cand.GetNumModulos();
    while (!IsStopped()) {
        ++m_nIteracao;
        cand.ClearUndo(0);
        cand.SetVizinhosIguais(0);
        m_Movimentos.clear();
        m_pUtil->GeraVizinhanca(cand, m_Vizinhanca, m_Ordem, m_Movimentos, ultimoModulo, 0);

        bool mantido = false;
        for (const CAlgorithmMove& mov : m_Movimentos) {
            // With a cost of 0 the percentage below would divide by zero, so no move is taken and
            // the walk ends after this iteration.
            if (mov.m_bIgual || custo == 0)
                continue;
            // Rises and falls count alike: at a cost of 200, a change of 3 or of -3 is 1.5
            // percent.
            const double variacao =
                100.0 * std::fabs(static_cast<double>(mov.m_DeltaCusto) / static_cast<double>(custo));
            if (variacao > p.m_dPercentagemNeutralidade)
                continue;
            const int marca = cand.GetNumUndo();
            cand.AplicaMovimento(mov);
            const int d = cand.Distancia(*m_pMelhor);
            if (d > m_nDistancia) {
                m_nDistancia = d;
                ultimoModulo = mov.GetModulo(0);
                // custo and secundario still hold the figures from before the move here; they are
                // refreshed only afterwards.
                ActualizaCusto(cand, mov, custo, secundario);
                custo = cand.GetCusto();
                secundario = cand.GetCustoSecundario();
                m_dMedia = m_dMedia - m_dMedia / m_nIteracao + static_cast<double>(custo) / m_nIteracao;
                SomaAvaliacoes();
                mantido = true;
                break;
            }
            // Zero would undo the whole stack: only this move's records go.
            if (cand.GetNumUndo() > marca)
                cand.UndoMoves(cand.GetNumUndo() - marca);
        }
        cand.ResetContadores();
        EscreveLog(QString::asprintf(
            "Iteração: %d, Custo: %.2f, Custo Médio: %.2f, Aulas Colocadas: %d, Número Vizinhos: %d\n",
            m_nIteracao, custo / 10.0, m_dMedia / 10.0, cand.GetTempoColocado(),
            static_cast<int>(m_Movimentos.size())));
        // Each kept move raises the whole-number distance by at least 1, so the number of modules
        // bounds the walk; an iteration that keeps nothing ends it earlier.
        if (!mantido || m_nDistancia >= numModulos)
            break;
    }
    AcertaCusto();
    EscreveNaSolucao(cand, m_pTabHora->GetSolucao());
}
