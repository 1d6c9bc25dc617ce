#pragma once

#include "optim/search/AlgoritmoParam.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class COptimiza;
class TabHora;

// An unattended run from a batch file: the hill-climbing optimiser run a given number of times
// from one initial term, each result saved as a new term of the database.
//
// The batch file has exactly these thirteen lines, in this order, each a key and its value:
//   EPOCA_INICIAL:      sigla of the term each run starts from (it must exist)
//   EPOCA_SAVE_AS:      base name of the new terms (<name>_1, <name>_2, ...); NONE saves nothing
//   ALGORITMO_VEZES:    number of runs
//   ALGORITMO:          HC_<method>, the hill-climbing method (1 to 6); other text runs nothing
//   ITER_INICIAIS:      steps of the initial random walk
//   VIZINHANCA_INICIAL: neighbourhood procedure of the initial walk
//   HEURISTICA:         TRUE to place the unplaced lessons after the walk
//   ITER:               kept; no setting of the run takes it
//   VIZINHANCA:         neighbourhood procedure of the search
//   NUM_VIZINHOS:       neighbours per iteration
//   ITER_SEM_MELHORIA:  iterations without improvement that end a descent
//   ITER_GRASP:         restarts of the multi-start method
//   CALCULAR_CUSTO:     TRUE to compute every cost in full
//
// The counts must be whole numbers, at least 1 run and 1 neighbour, none negative. The save-as
// name may not hold control characters and "<name>_<runs>" must fit the Sigla column of Epocas
// (in characters). An algorithm holding "HC_" must be one of HC_1 to HC_6. Lines longer than
// 4096 bytes are refused; lines after the thirteenth are not read; texts that messages repeat
// are cut short.
//
// The names "<name>_1" to "<name>_<runs>" dated today are the batch's series: it runs only when
// no term holds any of them, and each result is saved only while no term of the series exists
// that the batch did not save itself (checked in the save's own transaction). A batch that finds
// its series taken by another stops, so that two batches racing on one name never share it.
class COrvoBatch {
public:
    // Builds the optimiser of one run (run number from 1), without a run window.
    using FabricaOptimiza = std::function<std::unique_ptr<COptimiza>(TabHora*, const CHCParam*, int)>;

    explicit COrvoBatch(TabHora* tabHora);
    COrvoBatch(const COrvoBatch&) = delete;
    COrvoBatch& operator=(const COrvoBatch&) = delete;
    virtual ~COrvoBatch();

    // What the command line names (quotes around it allowed), read before anything opens the
    // file: nothing, a batch file (first line "EPOCA_INICIAL:"), a database (an SQLite file), or
    // something else (missing, a folder, empty, binary, another text), with the reason in erro.
    enum class ETipoFicheiro { Nenhum, Lote, BaseDados, Invalido };
    static ETipoFicheiro ClassificaFicheiro(const QString& linhaComando, QString* erro = nullptr);
    static bool IsFicheiroBatch(const QString& linhaComando);
    // Runs the command line's batch file on the school database in the data folder, as the
    // program's whole work: nothing when the command line names nothing or a database file;
    // otherwise the process's exit code: 2 for a file that is neither a database nor a good batch
    // file (said in an error box, before any database is opened) or an unknown term, 1 when a run
    // or a save failed, 0 when every run was made and saved. A notice (an unknown algorithm) goes
    // to the standard error output. 'depois', when given, is called after a batch whose runs were
    // all made and saved, with the store still open; a batch that failed writes the terms it did
    // save (or that it saved none) on the standard output.
    using Depois = std::function<void(TabHora*, const COrvoBatch&)>;
    static std::optional<int> ExecutaLinhaComando(const QString& linhaComando, const QString& pastaDados,
                                                  bool multiUtilizador, const Depois& depois = nullptr);

    // Reads and checks the batch file named by the command line, without the store. False, with
    // the reason in GetErro, when it cannot be read or is not a complete, valid batch file.
    bool LeFicheiro(const QString& linhaComando);
    // LeFicheiro, and the initial term must be exactly one of the store's terms.
    bool Parse(const QString& linhaComando);
    // Runs the batch. False when a run could not be made or a result could not be saved (each
    // said in an error box); the other runs are still made, unless the series was taken by
    // another (then the batch stops). Nothing runs when a name of the series is already a term
    // dated today.
    bool Run();
    const QString& GetErro() const { return m_sErro; }
    // A notice about a file that is run all the same (an algorithm that runs nothing); empty
    // without one.
    const QString& GetAviso() const { return m_sAviso; }

    // The optimiser of each run; the hill climbing unless replaced.
    void SetFabrica(FabricaOptimiza fabrica) { m_Fabrica = std::move(fabrica); }
    // A fixed seed for every run (for repeatable runs); the clock's otherwise.
    void SetSemente(std::optional<uint32_t> semente) { m_Semente = semente; }

    const QString& GetAlgoritmo() const { return m_sAlgoritmo; }
    const QString& GetEpocaSaveAs() const { return m_sEpocaSaveAs; }
    const QString& GetEpocaInicial() const { return m_sEpocaInicial; }
    const QString& GetVizinhancaInicial() const { return m_sVizinhancaInicial; }
    const QString& GetVizinhanca() const { return m_sVizinhanca; }
    int GetVezes() const { return m_nVezes; }
    int GetIterIniciais() const { return m_nIterIniciais; }
    int GetIter() const { return m_nIter; }
    int GetNumVizinhos() const { return m_nNumVizinhos; }
    int GetIterSemMelhoria() const { return m_nIterSemMelhoria; }
    int GetIterGrasp() const { return m_nIterGrasp; }
    bool GetHeuristica() const { return m_bHeuristica; }
    bool GetCalcularCusto() const { return m_bCalcularCusto; }
    // The hill-climbing block, once Run has set it up.
    const CHCParam* GetParametros() const { return m_Parametros.get(); }
    // Numbers and siglas of the terms the batch created, in order.
    const std::vector<int>& GetEpocasCriadas() const { return m_EpocasCriadas; }
    const QStringList& GetSiglasCriadas() const { return m_SiglasCriadas; }

private:
    void SetupHillClimbing();
    bool Reset();
    bool RunOnce(int execucao);
    bool RunHillClimbing(int execucao);
    bool SaveResult(int execucao);
    void RenomeiaEstatisticas(const QString& sigla);
    int GetNumEpocaInicial() const;
    int ContaEpocasIniciais() const;
    // The sigla of a term dated today that holds a name of the series and that this batch did not
    // save; empty when there is none. A database error is raised.
    QString SiglaOcupada() const;
    // Whether the series is still the batch's own: false, said in an error box, when
    // SiglaOcupada finds a term (or the database fails); 'execucao' names the result not saved
    // (0 before the first run).
    bool SerieLivre(int execucao);

    QString m_sAlgoritmo;
    QString m_sEpocaSaveAs;
    QString m_sEpocaInicial;
    QString m_sVizinhancaInicial;
    QString m_sVizinhanca;
    int m_nVezes = 0;
    int m_nIterIniciais = 0;
    int m_nIter = 0;
    int m_nNumVizinhos = 0;
    int m_nIterSemMelhoria = 0;
    int m_nIterGrasp = 0;
    bool m_bHeuristica = false;
    bool m_bCalcularCusto = false;

    TabHora* m_pTabHora;
    std::unique_ptr<CHCParam> m_Parametros;
    FabricaOptimiza m_Fabrica;
    std::optional<uint32_t> m_Semente;
    std::vector<int> m_EpocasCriadas;
    QStringList m_SiglasCriadas;
    // Another has saved a term of the series: no further run is made.
    bool m_bSerieAlheia = false;
    QString m_sErro;
    QString m_sAviso;
};
