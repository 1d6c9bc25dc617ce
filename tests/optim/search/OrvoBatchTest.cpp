#include "optim/search/OrvoBatch.h"

#include "model/DiscAtrib.h"
#include "model/Epoca.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "optim/search/Optimiza.h"
#include "platform/DateTime.h"
#include "store/StoreFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>

namespace {

// A run that places one more lesson of POR for 7A, at day 5 hour 6: enough to tell the run's
// result from the initial term in a saved term.
class UmaAulaOptimiza : public COptimiza {
public:
    UmaAulaOptimiza(TabHora* tab, int* execucoes)
        : COptimiza(&tab->GetParametros(), nullptr), m_pTab(tab), m_pExecucoes(execucoes) {}
    ~UmaAulaOptimiza() override { CThinThread::Stop(); }
    void Run() override {
        ++*m_pExecucoes;
        TurmaHorario* turma = m_pTab->GetSolucao()->FindTurmaHorario(QStringLiteral("7A"));
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            if (disc->GetSiglaDisciplina() == QLatin1String("POR"))
                turma->InsertAula(disc, 5, 6, nullptr, false);
        }
    }

private:
    TabHora* m_pTab;
    int* m_pExecucoes;
};

struct Linhas {
    QString inicial = QStringLiteral("EPOCA_INICIAL: T1");
    QString saveAs = QStringLiteral("EPOCA_SAVE_AS: R");
    QString vezes = QStringLiteral("ALGORITMO_VEZES: 3");
    QString algoritmo = QStringLiteral("ALGORITMO: HC_2");
    QString iterIniciais = QStringLiteral("ITER_INICIAIS: 100");
    QString vizInicial = QStringLiteral("VIZINHANCA_INICIAL: GeraSolucaoAleatoria_1");
    QString heuristica = QStringLiteral("HEURISTICA: TRUE  ");
    QString iter = QStringLiteral("ITER: 500");
    QString vizinhanca = QStringLiteral("VIZINHANCA: GeraVizinhoTurma_1");
    QString numVizinhos = QStringLiteral("NUM_VIZINHOS: 20");
    QString semMelhoria = QStringLiteral("ITER_SEM_MELHORIA: 50");
    QString grasp = QStringLiteral("ITER_GRASP: 4x");
    QString custo = QStringLiteral("CALCULAR_CUSTO: true");

    QStringList Todas() const {
        return {inicial, saveAs,     vezes,       algoritmo,   iterIniciais, vizInicial, heuristica,
                iter,    vizinhanca, numVizinhos, semMelhoria, grasp,        custo};
    }
};

class OrvoBatchTest : public StoreFixture {
protected:
    QString Escreve(const QStringList& linhas) {
        const QString caminho = m_Pasta.filePath(QStringLiteral("lote.txt"));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(linhas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        return caminho;
    }
    // A batch over the store with the one-lesson run, counting its runs.
    std::unique_ptr<COrvoBatch> Batch(TabHora* tab) {
        auto batch = std::make_unique<COrvoBatch>(tab);
        batch->SetFabrica([this](TabHora* t, const CHCParam*, int) {
            return std::make_unique<UmaAulaOptimiza>(t, &m_nExecucoes);
        });
        return batch;
    }
    double Hoje() const { return std::floor(CDateTime::GetCurrentTime().GetOleDate()); }

    QTemporaryDir m_Pasta;
    int m_nExecucoes = 0;
};

} // namespace

TEST_F(OrvoBatchTest, ReadsTheThirteenKeys) {
    auto tab = Abre();
    auto batch = Batch(tab.get());
    const QString caminho = Escreve(Linhas().Todas());
    ASSERT_TRUE(COrvoBatch::IsFicheiroBatch(QLatin1Char('"') + caminho + QLatin1Char('"')));
    ASSERT_TRUE(batch->Parse(QLatin1Char('"') + caminho + QLatin1Char('"')))
        << batch->GetErro().toStdString();
    EXPECT_EQ(batch->GetEpocaInicial(), QStringLiteral("T1"));
    EXPECT_EQ(batch->GetEpocaSaveAs(), QStringLiteral("R"));
    EXPECT_EQ(batch->GetVezes(), 3);
    EXPECT_EQ(batch->GetAlgoritmo(), QStringLiteral("HC_2"));
    EXPECT_EQ(batch->GetIterIniciais(), 100);
    EXPECT_EQ(batch->GetIter(), 500);
    EXPECT_EQ(batch->GetNumVizinhos(), 20);
    EXPECT_EQ(batch->GetIterSemMelhoria(), 50);
    EXPECT_EQ(batch->GetIterGrasp(), 4);     // leading digits
    EXPECT_TRUE(batch->GetHeuristica());     // "TRUE  "
    EXPECT_FALSE(batch->GetCalcularCusto()); // "true"
}

TEST_F(OrvoBatchTest, HillClimbingBlockFromTheKeys) {
    auto tab = Abre();
    auto batch = Batch(tab.get());
    Linhas l;
    l.saveAs = QStringLiteral("EPOCA_SAVE_AS: NONE");
    l.vezes = QStringLiteral("ALGORITMO_VEZES: 1");
    ASSERT_TRUE(batch->Parse(Escreve(l.Todas())));
    ASSERT_TRUE(batch->Run());
    const CHCParam* p = batch->GetParametros();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nMetodo, 2);
    EXPECT_EQ(p->m_nIterIniciais, 100);
    EXPECT_EQ(p->GetProcedimentos(), std::vector<int>{5});
    EXPECT_EQ(p->m_nProcedimentoInicial, 1);
    EXPECT_TRUE(p->m_bHeuristicaInicial);
    EXPECT_EQ(p->m_nVizinhos, 20);
    EXPECT_EQ(p->m_nIterSemMelhoriaHC, 50);
    EXPECT_EQ(p->m_nArranques, 4);
    EXPECT_FALSE(p->m_bCustoIntegral);
    EXPECT_EQ(m_nExecucoes, 1);
}

TEST_F(OrvoBatchTest, BadFilesStartNothingAndSayWhy) {
    auto com = [](auto muda) {
        Linhas l;
        muda(l);
        return l.Todas();
    };
    QStringList semIter = Linhas().Todas();
    semIter.removeAt(7);
    const struct {
        const char* nome;
        QStringList texto;
        const char* razao;
    } casos[] = {
        {"missing key", semIter, "ITER:"},
        {"short file", Linhas().Todas().mid(0, 12), "CALCULAR_CUSTO:"},
        {"unknown term", com([](Linhas& l) { l.inicial = QStringLiteral("EPOCA_INICIAL: T9"); }), "T9"},
        {"empty save-as", com([](Linhas& l) { l.saveAs = QStringLiteral("EPOCA_SAVE_AS:   "); }),
         "EPOCA_SAVE_AS:"},
        {"method", com([](Linhas& l) { l.algoritmo = QStringLiteral("ALGORITMO: HC_9"); }), "HC_9"},
        {"procedure", com([](Linhas& l) { l.vizinhanca = QStringLiteral("VIZINHANCA: geravizinhoturma"); }),
         "geravizinhoturma"},
    };
    auto tab = Abre();
    for (const auto& caso : casos) {
        auto batch = Batch(tab.get());
        EXPECT_FALSE(batch->Parse(Escreve(caso.texto))) << caso.nome;
        EXPECT_TRUE(batch->GetErro().contains(QLatin1String(caso.razao)))
            << caso.nome << ": " << batch->GetErro().toStdString();
    }
    EXPECT_EQ(m_nExecucoes, 0);
    EXPECT_FALSE(Batch(tab.get())->Parse(m_Pasta.filePath(QStringLiteral("nao-existe.txt"))));
    // A database is not a batch file.
    EXPECT_FALSE(COrvoBatch::IsFicheiroBatch(school.path));
    QStringList semInicial = Linhas().Todas();
    semInicial[0] = QStringLiteral("EPOCA: T1");
    EXPECT_FALSE(COrvoBatch::IsFicheiroBatch(Escreve(semInicial)));
}

TEST_F(OrvoBatchTest, ThreeRunsAreSavedAsNewTermsDatedToday) {
    Aula("7A", "MAT", 1, 1);
    Aula("7A", "MAT", 1, 2);
    const long long aulasBase = Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca = 1"));
    auto tab = Abre();
    auto batch = Batch(tab.get());
    ASSERT_TRUE(batch->Parse(Escreve(Linhas().Todas())));
    EXPECT_TRUE(batch->Run());
    EXPECT_EQ(m_nExecucoes, 3);
    ASSERT_EQ(batch->GetEpocasCriadas().size(), 3u);
    for (int i = 1; i <= 3; ++i) {
        const QString sigla = QStringLiteral("R_%1").arg(i);
        const QVariant num = Scalar(QStringLiteral("SELECT NumEpoca FROM Epocas WHERE Sigla = ?"), {sigla});
        ASSERT_TRUE(num.isValid()) << sigla.toStdString();
        EXPECT_EQ(
            Scalar(QStringLiteral("SELECT Data_Inicio FROM Epocas WHERE Sigla = ?"), {sigla}).toDouble(),
            Hoje());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT IDPai FROM Epocas WHERE Sigla = ?"), {sigla}).toInt(), 0);
        // Everything of the initial term, and the run's extra lesson.
        EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca = ?"), {num}), 2);
        EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca = ?"), {num}), aulasBase + 1);
        EXPECT_EQ(
            Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca = ? AND Dia = 5 AND Hora = 6"), {num}),
            1);
    }
    // Every run started from the initial term, which the runs left as it was.
    EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca = 1")), aulasBase);
    EXPECT_EQ(tab->GetEpoca()->GetSigla(), QStringLiteral("T1"));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(OrvoBatchTest, NoneSavesNothing) {
    auto tab = Abre();
    auto batch = Batch(tab.get());
    Linhas l;
    l.saveAs = QStringLiteral("EPOCA_SAVE_AS: NONE");
    ASSERT_TRUE(batch->Parse(Escreve(l.Todas())));
    EXPECT_TRUE(batch->Run());
    EXPECT_EQ(m_nExecucoes, 3);
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 1);
}

TEST_F(OrvoBatchTest, AResultThatCannotBeSavedIsReportedAndTheOthersAreSaved) {
    auto tab = Abre();
    // The first result's term cannot be written (a full disk, say).
    Exec("CREATE TRIGGER cheio BEFORE INSERT ON Epocas WHEN NEW.Sigla = 'R_1' "
         "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    auto batch = Batch(tab.get());
    ASSERT_TRUE(batch->Parse(Escreve(Linhas().Todas())));
    EXPECT_FALSE(batch->Run());
    EXPECT_EQ(m_nExecucoes, 3);
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla = 'R_1'")), 0);
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla IN ('R_2', 'R_3')")), 2);
    EXPECT_EQ(batch->GetEpocasCriadas().size(), 2u);
    EXPECT_EQ(Mensagens(QStringLiteral("disco cheio")), 1);
    EXPECT_EQ(Mensagens(QStringLiteral("execução 1 não foi gravado")), 1);
}

// A name the batch would save, already a term of today, is found before any run is made.
TEST_F(OrvoBatchTest, ANameAlreadyTakenTodayStopsTheBatchBeforeItRuns) {
    auto tab = Abre();
    Linha("Epocas", "NumEpoca Sigla Data_Inicio IDPai", {7, "R_2", Hoje(), 0});
    Linha("Epocas", "NumEpoca Sigla Data_Inicio IDPai", {8, "R_1", Hoje() - 1, 0}); // another day: free
    auto batch = Batch(tab.get());
    ASSERT_TRUE(batch->Parse(Escreve(Linhas().Todas())));
    EXPECT_FALSE(batch->Run());
    EXPECT_EQ(m_nExecucoes, 0);
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 3);
    EXPECT_EQ(Mensagens(QStringLiteral("A época \"R_2\" já existe com a data de hoje")), 1);
}

TEST_F(OrvoBatchTest, StatisticsFileIsRenamedWhenPresentAndSkippedWhenMissing) {
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_Pasta.path()));
    auto tab = Abre();
    Linhas l;
    l.vezes = QStringLiteral("ALGORITMO_VEZES: 2");
    {
        QFile dat(m_Pasta.filePath(QStringLiteral("Orvo.dat")));
        ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
    }
    auto batch = Batch(tab.get());
    ASSERT_TRUE(batch->Parse(Escreve(l.Todas())));
    const bool ok = batch->Run(); // the second run finds no "Orvo.dat"
    QDir::setCurrent(anterior);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(QFile::exists(m_Pasta.filePath(QStringLiteral("OrvoR_1.dat"))));
    EXPECT_FALSE(QFile::exists(m_Pasta.filePath(QStringLiteral("Orvo.dat"))));
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla = 'R_2'")), 1);
}

TEST_F(OrvoBatchTest, CommandLineExitCodes) {
    const QString pasta = QFileInfo(school.path).absolutePath(); // the school is the data folder's "Orvo.mdb"
    // Not a batch file: the program starts normally.
    EXPECT_FALSE(COrvoBatch::ExecutaLinhaComando(school.path, pasta, false).has_value());
    EXPECT_FALSE(COrvoBatch::ExecutaLinhaComando(QString(), pasta, false).has_value());

    Linhas mau;
    mau.inicial = QStringLiteral("EPOCA_INICIAL: T9");
    EXPECT_EQ(COrvoBatch::ExecutaLinhaComando(Escreve(mau.Todas()), pasta, false), std::optional<int>(2));
    EXPECT_EQ(Mensagens(QStringLiteral("T9")), 1);
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 1);

    // Without an optimiser each result is a copy of the initial term.
    Linhas copia;
    copia.algoritmo = QStringLiteral("ALGORITMO: COPIA");
    copia.vezes = QStringLiteral("ALGORITMO_VEZES: 2");
    EXPECT_EQ(COrvoBatch::ExecutaLinhaComando(Escreve(copia.Todas()), pasta, false), std::optional<int>(0));
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla IN ('R_1', 'R_2')")), 2);
}
