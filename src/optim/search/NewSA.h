#pragma once

#include "optim/candidato/HorarioModulos.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "optim/search/AlgoritmoParam.h"
#include "optim/search/Optimiza.h"

#include <array>
#include <memory>
#include <vector>

class CEstatisticasSA;
class CHorarioModulosPop;
class CRegistoExecucao;
class QIODevice;
class TabHora;

// Simulated annealing over a candidate timetable built from the current solution: a sampling
// walk fixes the start temperature, then chains of Metropolis steps run until equilibrium, the
// temperature drops after each chain (adaptively between alfa_MIN and alfa_MAX), and the best (or
// the last) candidate is written back into the solution's modules. Costs and temperatures are in
// cost tenths. Every run records its course in statistics files next to the database.
//
// A run never loops forever: a chain also ends once it exceeds its maximum length with moves
// rejected, and a block without neighbourhood procedures is refused before anything changes. A
// chain that accepted no move stayed at the current cost, which is then its mean (for the stop
// rule and the statistics), so that a frozen walk ends by its rule.
class CNewSA : public COptimiza {
public:
    // A run in a window: the parameters are a copy of the run's block (defaults without one).
    CNewSA(TabHora* tabHora, CRegistoExecucao* owner);
    // A batch run: the block is shared with the series (the sample size written into it stays).
    CNewSA(TabHora* tabHora, CSAParam* param, int execucao);
    ~CNewSA() override;

    // The fixed settings of the interactive iterative placement on a default block.
    static void SetDefaultsIterativa(CSAParam& param);
    // Why the block cannot run (an empty text when it can).
    static QString ValidaParametros(const CAlgoritmoParam& param);

    void Run() override;
    void Stop(uint8_t valor) override;

    double GetCustoMedio() const override { return m_dMediaCadeia / 10.0; }
    double GetCustoCorrente() const override;
    double GetMelhorCusto() const override;
    int GetIteracao() const override { return m_nIteracoes; }
    int GetAulasColocadas() const override;
    int GetTotalAulas() const override;
    int GetDuracao() const override;

    void MainLoop();
    void CalculaTemperaturaInicial(const std::vector<int>& ordem, QIODevice* ficheiro);
    bool IsEquilibrio(int custo, double mediaAnterior, int aceites);
    bool IsEquilibrioCriterio(const CHorarioModulos& cand, int criterio, int comprimento);
    void ArrefeceTemperatura();
    bool IsFim(double media, double mediaAnterior);
    // The Metropolis test of a move of cost change delta at the present temperature; draws from
    // the run's engine only for a worsening move.
    bool IsAceite(int delta);

    // State of the walk, read by the run's reports and set by tests.
    CSAParam& GetParam() { return *m_pParam; }
    CHorarioModulos* GetCorrente() const { return m_pCorrente; }
    const CHorarioModulos* GetCandidatoInicial() const override { return m_pCorrente; }
    const CHorarioModulos& GetMelhor() const { return *m_pMelhor; }
    CHorarioModulosUtil& GetUtil() { return *m_pUtil; }
    double GetTemperatura() const { return m_dTemperatura; }
    void SetTemperatura(double t) { m_dTemperatura = t; }
    double GetAlfa() const { return m_dAlfa; }
    void SetAlfa(double a) { m_dAlfa = a; }
    double GetMediaBoltzmann() const { return m_dMediaBoltzmann; }
    void SetMediaBoltzmann(double b) { m_dMediaBoltzmann = b; }
    double GetMediaCriterio(int i) const { return m_MediasCriterio.at(static_cast<size_t>(i)); }
    void SetMediaCriterio(int i, double a) { m_MediasCriterio.at(static_cast<size_t>(i)) = a; }
    int GetComprimentoCadeia() const { return m_nComprimentoCadeia; }
    void SetComprimentoCadeia(int n) { m_nComprimentoCadeia = n; }
    int GetComprimentoAnterior() const { return m_nComprimentoAnterior; }
    void SetComprimentoAnterior(int n) { m_nComprimentoAnterior = n; }
    int GetComprimentoMinimo() const { return m_nComprimentoMinimo; }
    int GetComprimentoMaximo() const { return m_nComprimentoMaximo; }
    void SetComprimentos(int minimo, int maximo) {
        m_nComprimentoMinimo = minimo;
        m_nComprimentoMaximo = maximo;
    }
    int GetEstagnacao() const { return m_nEstagnacao; }
    void SetIteracoes(int n) { m_nIteracoes = n; }
    void SetAvaliacoes(int i, int n) { m_nAvaliacoes[i] = n; }
    int GetExecucao() const { return m_nExecucao; }
    // The statistics files' folder; the database's folder unless set.
    void SetPastaEstatisticas(const QString& pasta) { m_sPasta = pasta; }
    // Moves and draws of the last run, for the benchmark.
    long long GetMovimentosAceites() const { return m_nTotalAceites; }

private:
    void Inicializa();
    void SomaAvaliacoes();
    void EscreveDeVolta();
    QString PastaEstatisticas() const;

    TabHora* m_pTabHora;
    std::unique_ptr<CHorarioModulosPop> m_pPop;
    CHorarioModulos* m_pCorrente = nullptr;
    std::unique_ptr<CHorarioModulos> m_pMelhor;
    std::unique_ptr<CHorarioModulosUtil> m_pUtil;
    int m_nEstagnacao = 0;
    int m_nIteracoes = 0;
    int m_nComprimentoCadeia = 0;
    int m_nComprimentoAnterior = 0;
    int m_nComprimentoMaximo = 0;
    int m_nComprimentoMinimo = 0;
    int m_nAceites = 0;
    double m_dTemperatura = 0.0;
    double m_dAlfa = 0.0;
    double m_dOffset = 0.0;
    double m_dMediaCadeia = 0.0;
    double m_dMediaBoltzmann = 0.0;
    CSAParam* m_pParam;
    std::array<double, CHorarioModulos::NumCriterios> m_MediasCriterio{};
    int m_nExecucao = 0;

    CSAParam m_ParamProprio;
    double m_dMediaAmostra = 0.0;
    double m_dVariancia = 0.0;
    int m_nMelhorCusto = 0;
    long long m_nTotalAceites = 0;
    QString m_sPasta;
    std::unique_ptr<CEstatisticasSA> m_pEstatisticas;
};
