/*
 * Exercises series of optimisation runs driven by COptimizaUtil, and the routines of
 * COptimizaExecucao that start one optimiser. The series tests pass a factory whose run adds a
 * lesson at the hour equal to its run number, so the lessons stored in a term show which run, from
 * which starting solution, produced it. A test opens the store, calls Init with a parameter block,
 * then either StartSerie followed by WaitFim or RunSerie, and compares the resulting terms by SQL.
 * One atomic counter in the fixture is shared by all the runs of a test and tells how many of them
 * began.
 */
#include "optim/search/OptimizaUtil.h"

#include "LogObserver.h"

#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "optim/search/NewSA.h"
#include "optim/search/Optimiza.h"
#include "optim/search/OptimizaExecucao.h"
#include "optim/search/TabuSearch.h"
#include "platform/TrcLogger.h"
#include "store/StoreFixture.h"

#include <QTemporaryDir>

#include <atomic>
#include <fstream>
#include <sstream>

namespace {

// Run i places one more POR lesson of 7A at day 5, hour i: the saved terms show where each run
// started from. With 'espera' set the run holds until it is stopped.
class AulaPorExecucao : public COptimiza {
public:
    AulaPorExecucao(TabHora* tab, int execucao, std::atomic<int>* inicios, bool espera)
        : COptimiza(&tab->GetParametros(), nullptr), m_pTab(tab), m_nExecucao(execucao), m_pInicios(inicios),
          m_bEspera(espera) {}
    // The thread is stopped here, while the members that Run reads still exist; once this
    // destructor has finished they are gone.
    ~AulaPorExecucao() override { CThinThread::Stop(); }
    void Run() override {
        // Counted before the wait, so a test can see that the run is under way while it is still
        // held.
        ++*m_pInicios;
        // A stopped run leaves the loop and still places its lesson, so an interrupted run does
        // change the solution and the series has something to discard.
        while (m_bEspera && !IsStopped())
            std::this_thread::yield();
        TurmaHorario* turma = m_pTab->GetSolucao()->FindTurmaHorario(QStringLiteral("7A"));
        // One lesson goes in for each POR entry of the class, so the expected "+ 1" per run rests
        // on 7A having exactly one.
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            if (disc->GetSiglaDisciplina() == QLatin1String("POR"))
                turma->InsertAula(disc, 5, m_nExecucao, nullptr, false);
        }
    }

private:
    TabHora* m_pTab;
    int m_nExecucao;
    std::atomic<int>* m_pInicios;
    bool m_bEspera;
};

class OptimizaUtilTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        // Renamed before the store is opened, because the saved terms take their names from it:
        // Base_001, Base_002.
        Exec("UPDATE Epocas SET Sigla = 'Base' WHERE NumEpoca = 1");
    }
    // A series of two runs on a worker: the terms it saves and where the store ends.
    void SerieDeDuas(bool mesmaSolucao);

    // The runs get the address of the fixture's counter, so they must not outlive the test object.
    COptimizaUtil::FabricaOptimiza Fabrica(bool espera = false) {
        return [this, espera](TabHora* tab, CAlgoritmoParam*, int execucao) {
            return std::make_unique<AulaPorExecucao>(tab, execucao, &m_nInicios, espera);
        };
    }
    // The condition in 'onde' is pasted into the SQL text, not bound, so pass only literals. An
    // unknown sigla is reported as a failure, but the count still goes ahead.
    long long AulasEm(const QString& sigla, const char* onde = "1 = 1") {
        const QVariant num = Scalar(QStringLiteral("SELECT NumEpoca FROM Epocas WHERE Sigla = ?"), {sigla});
        EXPECT_TRUE(num.isValid()) << sigla.toStdString();
        return Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca = ? AND %1").arg(QLatin1String(onde)),
                     {num});
    }
    static CHCParam Bloco(bool mesmaSolucao) {
        CHCParam p;
        p.m_nExecucoes = 2;
        p.m_bMesmaSolucaoInicial = mesmaSolucao;
        return p;
    }

    // Atomic because a run increments it on the series' thread while the interruption test polls
    // it from its own.
    std::atomic<int> m_nInicios{0};
};

} // namespace

void OptimizaUtilTest::SerieDeDuas(bool mesmaSolucao) {
    // With the same starting solution the store returns to the base term at the end; chained, it
    // stays on the last term saved.
    const QString final = mesmaSolucao ? QStringLiteral("Base") : QStringLiteral("Base_002");
    const long long base = Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca = 1"));
    auto tab = Abre();
    const CHCParam bloco = Bloco(mesmaSolucao);
    COptimizaUtil util;
    util.Init(tab.get(), &bloco);
    // The series runs on its own worker; the caller only waits for it.
    ASSERT_TRUE(util.StartSerie(Fabrica()));
    EXPECT_TRUE(util.WaitFim());

    ASSERT_EQ(util.GetEpocasCriadas().size(), 2u);
    // With N lessons in the base term, a chained series stores N+1 and then N+2, the second term
    // holding the lessons at hours 1 and 2. From the same solution both terms store N+1, and the
    // second has only the one at hour 2.
    EXPECT_EQ(AulasEm(QStringLiteral("Base_001")), base + 1);
    EXPECT_EQ(AulasEm(QStringLiteral("Base_001"), "Dia = 5 AND Hora = 1"), 1);
    // Chained, run 2 starts from run 1's result; otherwise from the base term again.
    EXPECT_EQ(AulasEm(QStringLiteral("Base_002")), base + (mesmaSolucao ? 1 : 2));
    EXPECT_EQ(AulasEm(QStringLiteral("Base_002"), "Dia = 5 AND Hora = 2"), 1);
    EXPECT_EQ(AulasEm(QStringLiteral("Base_002"), "Dia = 5 AND Hora = 1"), mesmaSolucao ? 0 : 1);
    EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca = 1")), base);
    EXPECT_EQ(tab->GetEpoca()->GetSigla(), final);
    // The store's solution holds the final term's stored lessons.
    CSolucaoHorario guardada(*tab->GetSolucao());
    ASSERT_TRUE(tab->CarregaAulasSolucao(&guardada, tab->GetEpoca()->GetNumEpoca()));
    // The copy is refilled from the database, so a distance of 0 means that memory and the stored
    // term agree lesson by lesson.
    EXPECT_EQ(tab->GetSolucao()->DistanciaHamming(&guardada), 0);
    EXPECT_TRUE(recorder->errors.isEmpty());
}

TEST_F(OptimizaUtilTest, ChainedSeriesEndsOnItsLastTerm) {
    SerieDeDuas(false);
}

TEST_F(OptimizaUtilTest, SeriesFromTheSameSolutionEndsOnTheBaseTerm) {
    SerieDeDuas(true);
}

// A result whose write fails is not a saved term: the series says it failed, counts no term for
// it and leaves none behind; the run after it is still made and saved.
TEST_F(OptimizaUtilTest, AFailedWriteIsNotCountedAsASavedTerm) {
    // Run 1 places its lesson at hour 1; writing that lesson into a new term fails.
    Exec("CREATE TRIGGER falha BEFORE INSERT ON Aulas WHEN NEW.NumEpoca > 1 AND NEW.Hora = 1 "
         "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    auto tab = Abre();
    // Both runs must start from the base: chained, run 2 would inherit the lesson at hour 1 and
    // the trigger would reject its term as well.
    const CHCParam bloco = Bloco(true);
    COptimizaUtil util;
    util.Init(tab.get(), &bloco);
    EXPECT_FALSE(util.RunSerie(Fabrica()));
    ASSERT_EQ(util.GetEpocasCriadas().size(), 1u);
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla = 'Base_001'")), 0);
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla = 'Base_002'")), 1);
    // The list holds term numbers and skips the failed run, so index 0 is run 2 here; an index in
    // it is not a run number.
    EXPECT_EQ(tab->GetEpoca(util.GetEpocasCriadas()[0])->GetSigla(), QStringLiteral("Base_002"));
    EXPECT_GE(Mensagens(QStringLiteral("disco cheio")), 1);
}

TEST_F(OptimizaUtilTest, EachRunsSeedIsLoggedAndTheySeedDifferently) {
    QTemporaryDir pasta;
    // The logger's settings are static and outlast this test, while the folder is deleted with
    // 'pasta'; hence the directory is changed again at the end.
    CTrcLogger::SetLogDir(pasta.path().toStdString());
    CTrcLogger::SetNamePostfix("SERIE");
    CTrcLogger::SetTraceLevel(2);
    CTrcLogger::SetLogActive(true);
    auto tab = Abre();
    const CHCParam bloco = Bloco(false);
    // The first pass leaves the choice of seed to the series, the second fixes it at 77. Only run
    // 1 uses the given value itself; run 2 must get a different one.
    for (const std::optional<uint32_t> semente : {std::optional<uint32_t>(), std::optional<uint32_t>(77)}) {
        COptimizaUtil util;
        util.Init(tab.get(), &bloco);
        util.SetSemente(semente);
        ASSERT_TRUE(util.RunSerie(Fabrica()));
        ASSERT_EQ(util.GetSementes().size(), 2u);
        EXPECT_NE(util.GetSementes()[0], util.GetSementes()[1]);
        if (semente) {
            EXPECT_EQ(util.GetSementes()[0], 77u);
        }
        // Flushed first, since the file is read back while the logger is still active.
        CTrcLogger::Flush();
        std::ifstream in(CTrcLogger::GetLogPath());
        std::stringstream texto;
        texto << in.rdbuf();
        for (int i = 0; i < 2; ++i) {
            // In the second pass the first line looked for is "execução 1, semente 77".
            const std::string linha = "execução " + std::to_string(i + 1) + ", semente " +
                                      std::to_string(util.GetSementes()[static_cast<size_t>(i)]);
            EXPECT_NE(texto.str().find(linha), std::string::npos) << linha;
        }
    }
    CTrcLogger::SetLogDir("");
}

TEST_F(OptimizaUtilTest, InterruptionStopsTheRunInProgressAndTheSeries) {
    auto tab = Abre();
    CHCParam bloco = Bloco(false);
    bloco.m_nExecucoes = 5;
    COptimizaUtil util;
    util.Init(tab.get(), &bloco);
    ASSERT_TRUE(util.StartSerie(Fabrica(true)));
    // Interrupting before the first run has begun could leave the counter at 0 and test something
    // else, so the interruption waits for it.
    while (m_nInicios.load() == 0)
        std::this_thread::yield();
    util.Interrompe();
    EXPECT_FALSE(util.WaitFim());
    EXPECT_TRUE(util.IsInterrompida());
    // The interrupted run is not kept, no later run starts, and the store is back on the base.
    EXPECT_EQ(m_nInicios.load(), 1);
    EXPECT_TRUE(util.GetEpocasCriadas().empty());
    // In LIKE the underscore matches any one character, so the pattern needs at least five
    // characters and does not count "Base" itself.
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla LIKE 'Base_%'")), 0);
    EXPECT_EQ(tab->GetEpoca()->GetSigla(), QStringLiteral("Base"));
    EXPECT_EQ(tab->GetSolucao()->FindTurmaHorario(QStringLiteral("7A")) != nullptr, true);
}

TEST_F(OptimizaUtilTest, BlockWithoutRunsOrTermStartsNothing) {
    auto tab = Abre();
    COptimizaUtil semBloco;
    // Each of the two preconditions is left out in turn: first the parameter block, then the
    // store. The counter shows that no run began in either case.
    semBloco.Init(tab.get(), nullptr);
    EXPECT_FALSE(semBloco.StartSerie(Fabrica()));
    EXPECT_FALSE(semBloco.RunHillClimbingBatch());
    COptimizaUtil semStore;
    const CHCParam bloco = Bloco(false);
    semStore.Init(nullptr, &bloco);
    EXPECT_FALSE(semStore.RunSerie(Fabrica()));
    EXPECT_EQ(m_nInicios.load(), 0);
}

TEST_F(OptimizaUtilTest, AnnealingAndTabuStartRoutinesBuildTheirOptimiserWithTheirHeader) {
    CSAParam sa;
    sa.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurma1Id);
    sa.m_nTotalIteracoes = 3;
    CTSParam ts;
    ts.AddProcedimento(CHorarioModulosUtil::GeraVizinhoTurma1Id);
    ts.m_nTotalIteracoes = 3;
    ts.m_nCriterioTabu = 1;
    // Each row pairs a block with the start routine that takes it, held as a member pointer, the
    // header its log must open with and the optimiser type expected.
    const struct {
        const CAlgoritmoParam* bloco;
        bool (COptimizaExecucao::*start)();
        const char* cabecalho;
        bool tabu;
    } casos[] = {
        {&sa, &COptimizaExecucao::StartNewSA, "-------------------- Colocação Iterativa --------------------",
         false},
        {&ts, &COptimizaExecucao::StartTabuSearch, "-------------------- Tabu Search --------------------",
         true},
    };
    auto tab = Abre();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.cabecalho);
        // Declared before the execution that writes to it, so it is destroyed after it.
        LogObserver log;
        COptimizaExecucao execucao(&log);
        execucao.Init(tab.get(), caso.bloco, COptimizaExecucao::EOrigem::AulasGravadas);
        execucao.SetSemente(3);
        ASSERT_TRUE((execucao.*caso.start)());
        // The two casts are checked in opposite senses, so exactly one of them may succeed for
        // each row.
        EXPECT_EQ(dynamic_cast<CTabuSearch*>(execucao.GetOptimizador()) != nullptr, caso.tabu);
        EXPECT_EQ(dynamic_cast<CNewSA*>(execucao.GetOptimizador()) != nullptr, !caso.tabu);
        // The log is read only once the run has ended; until then it may still be growing.
        execucao.WaitFim();
        const QString texto = log.Log();
        EXPECT_TRUE(
            texto.startsWith(QString::fromUtf8(caso.cabecalho) +
                             QStringLiteral("\r\nValores Criticos (tempos das aulas > 90% tempos livres)")))
            << texto.left(200).toStdString();
    }
}
