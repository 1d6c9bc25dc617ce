#pragma once

#include <functional>

class CAlgoritmoParam;
class ProfessorHorario;
class QString;
class TurmaHorario;

// What an optimiser tells the run it belongs to: the lines of the run's log and its end. The run
// document (COptimizaExecucao) implements it; the optimisers know only this, so that the run can
// create them through the factory without the two depending on each other.
//
// Every call comes from the optimiser's worker thread.
class CRegistoExecucao {
public:
    virtual ~CRegistoExecucao() = default;

    // The run's parameter block (null for the placements).
    virtual const CAlgoritmoParam* GetParametros() const = 0;

    virtual void ShowCalculaSolucaoInicial() = 0;
    virtual void MarcaTempo() = 0;
    virtual void ShowFase1() = 0;
    virtual void ShowFase2() = 0;
    virtual void ShowCusto() = 0;
    virtual void ShowIteracao() = 0;
    // Critical values of one class or teacher; of every class or teacher (totals) with null.
    virtual void ShowResumoTurma(const TurmaHorario* turma) = 0;
    virtual void ShowTemposLivres(const ProfessorHorario* professor) = 0;
    virtual void ShowResumoTurmas() = 0;
    virtual void ShowAulasNaoColocadasTurma(const TurmaHorario* turma) = 0;
    virtual void ShowProgresso(int percentagem) = 0;
    virtual void ShowAulasImpossiveis() = 0;
    virtual void AppendLog(const QString& texto) = 0;
    // Ends of the run. FalhaColocacao: the run ended on an error instead, which motivo says.
    virtual void FimColocacao() = 0;
    virtual void BreakExecucao() = 0;
    virtual void FalhaColocacao(const QString& motivo) = 0;
    // A write of the run into the current solution (its result, a phase's placement): made where
    // the run's owner makes it, and returned from once it has been made. Here, by default.
    virtual void EscreveNaSolucao(const std::function<void()>& escrita) { escrita(); }
};
