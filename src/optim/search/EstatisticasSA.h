#pragma once

#include <QFile>
#include <QString>

#include <array>
#include <chrono>
#include <memory>

class CHorarioModulos;
class CHorarioModulosUtil;
class CSAParam;

// The text files in which an annealing run records its course for the analysis of experiments:
// the run file "<name>_<run>.dat" (parameters, sampling, one line per chain, totals), the
// criterion file "FValues_<name>_<run>.dat" (weights, criterion values of the best candidate),
// and the per-run-less "Var.dat" and "HashValueInit.dat". All live in the database's folder and
// end their lines with CR LF. Numbers are formatted without the process locale.
//
// A file that cannot be opened is logged and skipped: statistics never stop a run.
class CEstatisticasSA {
public:
    // A file whose "\n" reach the disk as CR LF, whatever writes them (also the model's sampling
    // section).
    class CFicheiroCRLF : public QFile {
    public:
        using QFile::QFile;

    protected:
        qint64 writeData(const char* data, qint64 len) override;
    };

    CEstatisticasSA(const QString& pasta, const QString& nome, int execucao);
    ~CEstatisticasSA();

    // The name part of the files: the block's term name, else the term's sigla, made valid.
    static QString NomeFicheiros(const QString& nomeEpoca, const QString& siglaEpoca);
    QString GetCaminhoExecucao() const;
    QString GetCaminhoCriterios() const;

    // Opens (emptying) the run and criterion files and writes their opening lines.
    void Abre(const CSAParam& param, const CHorarioModulos& cand);
    // The run file, for the model's sampling section; null when it is not open.
    QIODevice* GetFicheiroExecucao();

    // Header and iteration 0 (after the start temperature).
    void EscreveInicio(double T, double mediaAmostra, int melhorCusto, double V, double alfa, int amostra,
                       const int avaliacoes[3], const CHorarioModulos& cand, int repeticoes);
    // One chain's line, and the best candidate's criterion line.
    void EscreveCadeia(int iteracoes, double T, double media, int melhorCusto, double variancia, double alfa,
                       int comprimento, int aceites, int rejeitadas, const int avaliacoes[3],
                       int vizinhosIguais, int repeticoes, double menorCusto, const CHorarioModulos& melhor);
    void EscreveAlarme(double media, int melhorCusto);
    // Closing lines of the run file; closes both files.
    void Fecha(const CSAParam& param, const int avaliacoes[3], const CHorarioModulosUtil& util,
               const CHorarioModulos& cand);

    // Var.dat and HashValueInit.dat, written once after the sampling.
    static void EscreveVar(const QString& pasta, const CHorarioModulosUtil& util, const CHorarioModulos& cand,
                           double T0, double variancia, double offset, int procedimentoInicial);

    // Seconds since the start of the run, within a day, and the same as "HH:MM:SS".
    int Segundos() const;
    QString Decorrido() const;

private:
    // Opens the file emptied, through the check of the program's working files
    // (CBasesAbertas::AbreTrabalho): a refusal is said, without waiting; a failure is logged when
    // `registaFalha`.
    static bool AbreFicheiro(CFicheiroCRLF& f, bool registaFalha = true);
    static void Escreve(QFile& f, const QString& texto);
    void EscreveCriterios(const CHorarioModulos& cand);

    QString m_sPasta;
    QString m_sNome;
    int m_nExecucao;
    CFicheiroCRLF m_Execucao;
    CFicheiroCRLF m_Criterios;
    std::chrono::steady_clock::time_point m_Inicio;
};
