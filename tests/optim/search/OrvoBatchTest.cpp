/*
 * Exercises COrvoBatch, which reads a file of thirteen "KEY: value" lines, runs an optimiser the
 * stated number of times and saves each result as a new term. Linhas holds a good file whose lines
 * the tests replace one at a time before Escreve writes it, and Batch attaches a factory whose run
 * adds one lesson and counts itself. Tests either call Parse and then Run, or go through
 * ExecutaLinhaComando, which gives no value when the program should start normally, 0 on success,
 * 1 when the batch fails and 2 for a bad file. The statistics file is found through the current
 * directory, so the tests about it move into a temporary folder and back.
 */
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
    // As the run reads this class's members, its thread has to be stopped before they are
    // destroyed.
    ~UmaAulaOptimiza() override { CThinThread::Stop(); }
    void Run() override {
        // A plain int is enough because the tests read it only after the batch's Run has returned.
        ++*m_pExecucoes;
        TurmaHorario* turma = m_pTab->GetSolucao()->FindTurmaHorario(QStringLiteral("7A"));
        // Each POR entry of the class gets a lesson, so the tests' "one more lesson" assumes a
        // single entry for 7A.
        for (DiscAtrib* disc : turma->GetDiscAtribs()) {
            if (disc->GetSiglaDisciplina() == QLatin1String("POR"))
                turma->InsertAula(disc, 5, 6, nullptr, false);
        }
    }

private:
    TabHora* m_pTab;
    int* m_pExecucoes;
};

// A complete, valid batch file, one field per line. The stray blanks in some values are
// deliberate, as is the lower-case "true": they show what the reader trims and that only "TRUE" in
// capitals counts as true.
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
    QString grasp = QStringLiteral("ITER_GRASP:  4 ");
    QString custo = QStringLiteral("CALCULAR_CUSTO: true");

    QStringList Todas() const {
        return {inicial, saveAs,     vezes,       algoritmo,   iterIniciais, vizInicial, heuristica,
                iter,    vizinhanca, numVizinhos, semMelhoria, grasp,        custo};
    }
};

class OrvoBatchTest : public StoreFixture {
protected:
    // Writes the lines with CRLF ends, the last one included. Every call overwrites the same
    // lote.txt, so a file must be parsed before the next one is written.
    QString Escreve(const QStringList& linhas) {
        const QString caminho = m_Pasta.filePath(QStringLiteral("lote.txt"));
        // Being local, the file is closed, and its contents flushed, before the caller gets the
        // path.
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(linhas.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
        return caminho;
    }
    // A batch over the store with the one-lesson run, counting its runs.
    std::unique_ptr<COrvoBatch> Batch(TabHora* tab) {
        auto batch = std::make_unique<COrvoBatch>(tab);
        // The factory keeps a pointer to the fixture for its counter, so the batch must not
        // outlive the test.
        batch->SetFabrica([this](TabHora* t, const CHCParam*, int) {
            return std::make_unique<UmaAulaOptimiza>(t, &m_nExecucoes);
        });
        return batch;
    }
    // The whole part of an OLE date is the day and the fraction the time, so 45000.75 becomes
    // 45000, the form in which a term's start date is stored.
    double Hoje() const { return std::floor(CDateTime::GetCurrentTime().GetOleDate()); }

    QTemporaryDir m_Pasta;
    int m_nExecucoes = 0;
};

} // namespace

TEST_F(OrvoBatchTest, ReadsTheThirteenKeys) {
    auto tab = Abre();
    auto batch = Batch(tab.get());
    const QString caminho = Escreve(Linhas().Todas());
    // The path is passed in double quotes, as a command line may carry it; both the check and
    // Parse have to strip them.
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
    EXPECT_EQ(batch->GetIterGrasp(), 4);     // blanks around the number
    EXPECT_TRUE(batch->GetHeuristica());     // "TRUE  "
    EXPECT_FALSE(batch->GetCalcularCusto()); // "true"
}

TEST_F(OrvoBatchTest, HillClimbingBlockFromTheKeys) {
    auto tab = Abre();
    auto batch = Batch(tab.get());
    Linhas l;
    l.saveAs = QStringLiteral("EPOCA_SAVE_AS: NONE");
    // One run and nothing saved: only the parameter block that the keys produce matters here.
    l.vezes = QStringLiteral("ALGORITMO_VEZES: 1");
    ASSERT_TRUE(batch->Parse(Escreve(l.Todas())));
    ASSERT_TRUE(batch->Run());
    const CHCParam* p = batch->GetParametros();
    ASSERT_NE(p, nullptr);
    // The digit of "HC_2" becomes the method number.
    EXPECT_EQ(p->m_nMetodo, 2);
    EXPECT_EQ(p->m_nIterIniciais, 100);
    // Procedure names are turned into identifiers: GeraVizinhoTurma_1 gives 5, and
    // GeraSolucaoAleatoria_1 gives 1 as the initial procedure.
    EXPECT_EQ(p->GetProcedimentos(), std::vector<int>{5});
    EXPECT_EQ(p->m_nProcedimentoInicial, 1);
    EXPECT_TRUE(p->m_bHeuristicaInicial);
    EXPECT_EQ(p->m_nVizinhos, 20);
    EXPECT_EQ(p->m_nIterSemMelhoriaHC, 50);
    // The value of ITER_GRASP, 4, is what ends up as the number of starts.
    EXPECT_EQ(p->m_nArranques, 4);
    EXPECT_FALSE(p->m_bCustoIntegral);
    EXPECT_EQ(m_nExecucoes, 1);
}

TEST_F(OrvoBatchTest, BadFilesStartNothingAndSayWhy) {
    // Applies one change to an otherwise good file, so each case below can fail for one reason
    // only.
    auto com = [](auto muda) {
        Linhas l;
        muda(l);
        return l.Todas();
    };
    QStringList semIter = Linhas().Todas();
    // Index 7 is the ITER line. The lines after it move up by one, so the reader meets another key
    // where it expects "ITER:" and must name the key that is absent.
    semIter.removeAt(7);
    // The last column is a fragment the error must contain: the key when a line is absent or its
    // value is empty, the value itself when it is not recognised.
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
        // A fresh batch for each case, so no error text or parsed value is carried over from the
        // one before.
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
    // The first key alone decides: with EPOCA in place of EPOCA_INICIAL the twelve good lines that
    // follow do not make it a batch file.
    semInicial[0] = QStringLiteral("EPOCA: T1");
    EXPECT_FALSE(COrvoBatch::IsFicheiroBatch(Escreve(semInicial)));
}

TEST_F(OrvoBatchTest, ThreeRunsAreSavedAsNewTermsDatedToday) {
    // Two lessons in the initial term, so that copying it into each result can be told apart from
    // saving the run's lesson alone.
    Aula("7A", "MAT", 1, 1);
    Aula("7A", "MAT", 1, 2);
    const long long aulasBase = Count(QStringLiteral("Aulas"), QStringLiteral("NumEpoca = 1"));
    auto tab = Abre();
    auto batch = Batch(tab.get());
    ASSERT_TRUE(batch->Parse(Escreve(Linhas().Todas())));
    EXPECT_TRUE(batch->Run());
    EXPECT_EQ(m_nExecucoes, 3);
    ASSERT_EQ(batch->GetEpocasCriadas().size(), 3u);
    // Saved names are numbered from 1 after the save-as name: R_1, R_2, R_3.
    for (int i = 1; i <= 3; ++i) {
        const QString sigla = QStringLiteral("R_%1").arg(i);
        const QVariant num = Scalar(QStringLiteral("SELECT NumEpoca FROM Epocas WHERE Sigla = ?"), {sigla});
        ASSERT_TRUE(num.isValid()) << sigla.toStdString();
        // The stored start date must equal today's whole number, with no time of day in it.
        EXPECT_EQ(
            Scalar(QStringLiteral("SELECT Data_Inicio FROM Epocas WHERE Sigla = ?"), {sigla}).toDouble(),
            Hoje());
        EXPECT_EQ(Scalar(QStringLiteral("SELECT IDPai FROM Epocas WHERE Sigla = ?"), {sigla}).toInt(), 0);
        // Everything of the initial term, and the run's extra lesson.
        EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("NumEpoca = ?"), {num}), 2);
        // Exactly one extra lesson even in R_3: had the runs been chained, the third term would
        // not be a plain copy of the initial one plus a single run's work.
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
    // The one row is the initial term T1; the three runs were made but left nothing behind.
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 1);
}

TEST_F(OrvoBatchTest, AResultThatCannotBeSavedIsReportedAndTheOthersAreSaved) {
    auto tab = Abre();
    // The first result's term cannot be written (a full disk, say).
    Exec("CREATE TRIGGER cheio BEFORE INSERT ON Epocas WHEN NEW.Sigla = 'R_1' "
         "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    auto batch = Batch(tab.get());
    ASSERT_TRUE(batch->Parse(Escreve(Linhas().Todas())));
    // One failed save makes the whole batch report failure, yet the runs after it go on: R_2 and
    // R_3 keep their own numbers and R_1 stays a gap.
    EXPECT_FALSE(batch->Run());
    EXPECT_EQ(m_nExecucoes, 3);
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla = 'R_1'")), 0);
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla IN ('R_2', 'R_3')")), 2);
    EXPECT_EQ(batch->GetEpocasCriadas().size(), 2u);
    // The database's error and the batch's own message naming run 1 are each reported exactly
    // once.
    EXPECT_EQ(Mensagens(QStringLiteral("disco cheio")), 1);
    EXPECT_EQ(Mensagens(QStringLiteral("execução 1 não foi gravado")), 1);
}

// A name the batch would save, already a term of today, is found before any run is made.
TEST_F(OrvoBatchTest, ANameAlreadyTakenTodayStopsTheBatchBeforeItRuns) {
    auto tab = Abre();
    // Only the second of the three names is taken, so without a check of all names up front run 1
    // would be made and saved before the clash showed.
    Linha("Epocas", "NumEpoca Sigla Data_Inicio IDPai", {7, "R_2", Hoje(), 0});
    Linha("Epocas", "NumEpoca Sigla Data_Inicio IDPai", {8, "R_1", Hoje() - 1, 0}); // another day: free
    auto batch = Batch(tab.get());
    ASSERT_TRUE(batch->Parse(Escreve(Linhas().Todas())));
    EXPECT_FALSE(batch->Run());
    EXPECT_EQ(m_nExecucoes, 0);
    // T1 and the two rows inserted above, nothing more.
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 3);
    EXPECT_EQ(Mensagens(QStringLiteral("A época \"R_2\" já existe com a data de hoje")), 1);
}

TEST_F(OrvoBatchTest, StatisticsFileIsRenamedWhenPresentAndSkippedWhenMissing) {
    // The current directory belongs to the whole process, so it is remembered here and put back
    // once Run has returned.
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(m_Pasta.path()));
    auto tab = Abre();
    Linhas l;
    l.vezes = QStringLiteral("ALGORITMO_VEZES: 2");
    {
        // The inner block closes the file before the batch has to rename it; an open file cannot
        // be renamed on every platform.
        QFile dat(m_Pasta.filePath(QStringLiteral("Orvo.dat")));
        ASSERT_TRUE(dat.open(QIODevice::WriteOnly));
    }
    auto batch = Batch(tab.get());
    ASSERT_TRUE(batch->Parse(Escreve(l.Todas())));
    const bool ok = batch->Run(); // the second run finds no "Orvo.dat"
    QDir::setCurrent(anterior);
    EXPECT_TRUE(ok);
    // The new name is "Orvo", the saved term's sigla and ".dat".
    EXPECT_TRUE(QFile::exists(m_Pasta.filePath(QStringLiteral("OrvoR_1.dat"))));
    EXPECT_FALSE(QFile::exists(m_Pasta.filePath(QStringLiteral("Orvo.dat"))));
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla = 'R_2'")), 1);
}

// The statistics' rename is one between the program's own working files: an "Orvo.dat" that is
// another school's database keeps its name (its log beside it names it), and a name that holds
// another school's database is not written over; each is left whole, and the run's term is saved.
TEST_F(OrvoBatchTest, StatisticsAreNeverRenamedFromNorOverAnotherSchoolsDatabase) {
    // The length 16 is given explicitly so that the header string keeps its final zero byte, which
    // is part of the SQLite signature. The 84 bytes of filler bring it to 100, the size of a full
    // SQLite database header.
    const QByteArray base = QByteArray("SQLite format 3\0", 16) + QByteArray(84, 'x');
    const QByteArray estatisticas("Iteração; Temperatura\r\n");
    struct SCaso {
        const char* nome;
        const char* epoca; // the run saves "<epoca>_1", its statistics "Orvo<epoca>_1.dat"
        QByteArray dat;
        QByteArray alvo; // the statistics' new name beforehand; empty: none
    };
    const SCaso casos[] = {
        {"Orvo.dat e uma base", "R", base, QByteArray()},
        {"o nome novo e uma base", "S", estatisticas, base},
    };
    const QString anterior = QDir::currentPath();
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir corrente;
        ASSERT_TRUE(QDir::setCurrent(corrente.path()));
        const auto escreve = [](const QString& nome, const QByteArray& dados) {
            QFile f(nome);
            return f.open(QIODevice::WriteOnly) && f.write(dados) == dados.size();
        };
        // A file that does not exist reads as an empty array, the same value as an empty 'alvo',
        // so one comparison covers both "unchanged" and "still not there".
        const auto le = [](const QString& nome) {
            QFile f(nome);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QString novo = QStringLiteral("Orvo%1_1.dat").arg(QLatin1String(caso.epoca));
        // Outcomes are collected in flags and asserted only after the directory is restored: a
        // fatal assertion in between would leave the process in a folder that is about to be
        // deleted.
        bool preparado = escreve(QStringLiteral("Orvo.dat"), caso.dat);
        if (!caso.alvo.isEmpty())
            preparado = preparado && escreve(novo, caso.alvo);
        Linhas l;
        l.vezes = QStringLiteral("ALGORITMO_VEZES: 1");
        // The cases use different names because the terms stay in the database: a second R_1 dated
        // today would stop the batch before it ran.
        l.saveAs = QStringLiteral("EPOCA_SAVE_AS: ") + QLatin1String(caso.epoca);
        bool corrida = false;
        {
            auto tab = Abre();
            auto batch = Batch(tab.get());
            if (preparado && batch->Parse(Escreve(l.Todas())))
                corrida = batch->Run();
        }
        const QByteArray dat = le(QStringLiteral("Orvo.dat"));
        const QByteArray alvo = le(novo);
        QDir::setCurrent(anterior);
        ASSERT_TRUE(preparado);
        EXPECT_TRUE(corrida);
        // In the first case Orvo.dat is the database and no OrvoR_1.dat may appear. In the second
        // the statistics stay in Orvo.dat, because the database already sits under OrvoS_1.dat.
        EXPECT_EQ(dat, caso.dat);
        EXPECT_EQ(alvo, caso.alvo);
    }
    // A rename that is not made does not count against the batch: Run succeeded and both terms
    // were saved.
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla IN ('R_1', 'S_1')")), 2);
}

TEST_F(OrvoBatchTest, CommandLineExitCodes) {
    const QString pasta = QFileInfo(school.path).absolutePath(); // the school is the data folder's "Orvo.mdb"
    // Not a batch file: the program starts normally. The program reads it before any database
    // is open (a file of an open database is never opened but by SQLite).
    school.db->Close();
    EXPECT_FALSE(COrvoBatch::ExecutaLinhaComando(school.path, pasta, false).has_value());
    EXPECT_FALSE(COrvoBatch::ExecutaLinhaComando(QString(), pasta, false).has_value());
    school.db->Open(school.path);

    Linhas mau;
    mau.inicial = QStringLiteral("EPOCA_INICIAL: T9");
    // An unknown initial term is found while reading, so it counts as a bad file (2) and not as a
    // failed batch (1).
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

// Counts that are no number, runs or neighbours below 1 and negative counts are refused with the
// line named; 0 steps of the walk and 0 iterations without improvement are meaningful.
TEST_F(OrvoBatchTest, CountsMustBeNumbersInTheirRange) {
    // The member pointer names the line of the good file that each row replaces. Numbers must fill
    // the whole value: "20x" and "1e3" are refused even though they begin with digits.
    const struct {
        const char* nome;
        QString Linhas::*campo;
        const char* valor;
        const char* linha; // the line the message names; null when the file is good
    } casos[] = {
        {"no runs", &Linhas::vezes, "ALGORITMO_VEZES: 0", "linha 3"},
        {"negative runs", &Linhas::vezes, "ALGORITMO_VEZES: -2", "linha 3"},
        {"runs not a number", &Linhas::vezes, "ALGORITMO_VEZES: tres", "linha 3"},
        {"no neighbours", &Linhas::numVizinhos, "NUM_VIZINHOS: 0", "linha 10"},
        {"neighbours with text", &Linhas::numVizinhos, "NUM_VIZINHOS: 20x", "linha 10"},
        {"negative walk", &Linhas::iterIniciais, "ITER_INICIAIS: -1", "linha 5"},
        {"walk not a number", &Linhas::iterIniciais, "ITER_INICIAIS:", "linha 5"},
        {"negative patience", &Linhas::semMelhoria, "ITER_SEM_MELHORIA: -5", "linha 11"},
        {"patience not a number", &Linhas::semMelhoria, "ITER_SEM_MELHORIA: 1e3", "linha 11"},
        {"negative restarts", &Linhas::grasp, "ITER_GRASP: -1", "linha 12"},
        {"no walk", &Linhas::iterIniciais, "ITER_INICIAIS: 0", nullptr},
        {"no patience", &Linhas::semMelhoria, "ITER_SEM_MELHORIA: 0", nullptr},
    };
    auto tab = Abre();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Linhas l;
        l.*caso.campo = QString::fromUtf8(caso.valor);
        auto batch = Batch(tab.get());
        const bool lido = batch->Parse(Escreve(l.Todas()));
        // A null 'linha' marks a good file, so the expected result of Parse comes from the same
        // column as the expected message.
        EXPECT_EQ(lido, caso.linha == nullptr) << batch->GetErro().toStdString();
        if (caso.linha) {
            EXPECT_TRUE(batch->GetErro().contains(QLatin1String(caso.linha)))
                << batch->GetErro().toStdString();
        }
    }
    // Through the command line a bad count is a bad file: exit code 2, nothing run.
    Linhas l;
    l.vezes = QStringLiteral("ALGORITMO_VEZES: 0");
    const QString pasta = QFileInfo(school.path).absolutePath();
    EXPECT_EQ(COrvoBatch::ExecutaLinhaComando(Escreve(l.Todas()), pasta, false), std::optional<int>(2));
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 1);
}

TEST_F(OrvoBatchTest, ASiglaSharedByTwoTermsIsAmbiguous) {
    // A second term with the sigla T1 and another date: the file gives only the sigla, so nothing
    // in it can say which one is meant, and Parse refuses it.
    Epoca(2, QStringLiteral("T1"), QDate(2025, 1, 6), 0, 5, 6);
    auto tab = Abre();
    auto batch = Batch(tab.get());
    EXPECT_FALSE(batch->Parse(Escreve(Linhas().Todas())));
    EXPECT_TRUE(batch->GetErro().contains(QStringLiteral("ambígua"))) << batch->GetErro().toStdString();
    EXPECT_EQ(m_nExecucoes, 0);
}

TEST_F(OrvoBatchTest, AnUnknownAlgorithmSavesCopiesAndSaysSo) {
    Linhas l;
    // A name outside the HC_ family is not an error, unlike HC_9: the batch saves plain copies,
    // returns 0 and says on the error output that nothing was optimised.
    l.algoritmo = QStringLiteral("ALGORITMO: SA_1");
    l.vezes = QStringLiteral("ALGORITMO_VEZES: 1");
    const QString pasta = QFileInfo(school.path).absolutePath();
    // Only the call itself is captured, so the text examined below is what the command line
    // printed.
    testing::internal::CaptureStderr();
    const auto codigo = COrvoBatch::ExecutaLinhaComando(Escreve(l.Todas()), pasta, false);
    const std::string erro = testing::internal::GetCapturedStderr();
    EXPECT_EQ(codigo, std::optional<int>(0));
    EXPECT_NE(erro.find("SA_1"), std::string::npos) << erro;
    EXPECT_NE(erro.find("nenhuma optimização"), std::string::npos) << erro;
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("Sigla = 'R_1'")), 1);
}

// What the command line names is sorted out before any database is opened: a missing file, a
// folder, or a file that is neither a batch file nor a database is a bad file (exit code 2),
// and nothing is created or changed.
TEST_F(OrvoBatchTest, ACommandLineThatNamesNoBatchFileNorDatabaseIsABadFile) {
    // The data folder holds a working school, so a refusal here can only come from the named path.
    const QString pasta = QFileInfo(school.path).absolutePath();
    QTemporaryDir outra;
    // Creates a file in a folder apart from the school's and returns its path; the file is closed
    // on return, before the check reads it.
    auto ficheiro = [&](const char* nome, const QByteArray& conteudo) {
        const QString caminho = outra.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return caminho;
    };
    // The text of a good batch file, copied two bytes per character in the machine's own byte
    // order; with the FF FE mark of little-endian UTF-16 put in front, it shows that right
    // contents in the wrong encoding are still refused.
    QByteArray utf16;
    for (QChar c : Linhas().Todas().join(QStringLiteral("\n")))
        utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2);
    // The reasons differ by kind: a path that does not exist, one that is no file, and a file
    // whose contents are not commands.
    const struct {
        const char* nome;
        QString caminho;
        const char* razao;
    } casos[] = {
        {"mistyped name", outra.filePath(QStringLiteral("lote-que-nao-existe.txt")), "não existe"},
        {"folder", outra.path(), "não é um ficheiro"},
        {"empty", ficheiro("vazio.txt", QByteArray()), "não é um ficheiro de comandos"},
        {"binary", ficheiro("binario.bin", QByteArray("\x00\x01\x02\xFF\xFE", 5)),
         "não é um ficheiro de comandos"},
        {"UTF-16", ficheiro("utf16.txt", QByteArray("\xFF\xFE") + utf16), "não é um ficheiro de comandos"},
        {"other text", ficheiro("notas.txt", "Reunião às 10h\n"), "não é um ficheiro de comandos"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QFileInfo antes(caso.caminho);
        // -1 stands for "does not exist", so the comparison after the call catches a file that was
        // created as well as one that changed size.
        const qint64 tamanho = antes.exists() ? antes.size() : -1;
        // Messages add up in the recorder; without clearing them, a reason shared by several rows
        // would be counted more than once.
        recorder->errors.clear();
        EXPECT_EQ(COrvoBatch::ExecutaLinhaComando(caso.caminho, pasta, false), std::optional<int>(2));
        EXPECT_EQ(Mensagens(QString::fromUtf8(caso.razao)), 1)
            << recorder->errors.join(QLatin1Char('|')).toStdString();
        const QFileInfo depois(caso.caminho);
        EXPECT_EQ(depois.exists() ? depois.size() : -1, tamanho);
    }
    EXPECT_FALSE(QFile::exists(outra.filePath(QStringLiteral("lote-que-nao-existe.txt"))));
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 1);
}

// The save-as name becomes term siglas and a file name: control characters and names too long
// for the Sigla column are refused, and the statistics file is renamed inside the current
// directory, only after a save that worked.
TEST_F(OrvoBatchTest, TheSaveAsNameIsCheckedAndNeverLeavesTheCurrentDirectory) {
    const QString pasta = QFileInfo(school.path).absolutePath();
    // 49 characters and a suffix such as "_3" make 51, one more than the 50 that fit in the
    // column. The other value holds an escape character.
    const struct {
        const char* nome;
        QString valor;
    } recusados[] = {
        {"control character", QStringLiteral("EPOCA_SAVE_AS: R\x1b[2J")},
        {"too long for the sigla", QStringLiteral("EPOCA_SAVE_AS: ") + QString(49, QLatin1Char('R'))},
    };
    for (const auto& caso : recusados) {
        SCOPED_TRACE(caso.nome);
        Linhas l;
        l.saveAs = caso.valor;
        recorder->errors.clear();
        EXPECT_EQ(COrvoBatch::ExecutaLinhaComando(Escreve(l.Todas()), pasta, false), std::optional<int>(2));
        ASSERT_EQ(recorder->errors.size(), 1);
        EXPECT_TRUE(recorder->errors.last().contains(QStringLiteral("EPOCA_SAVE_AS:")));
        // The message names the key but must not repeat the escape character, which a terminal
        // would act on.
        EXPECT_FALSE(recorder->errors.last().contains(QChar(0x1b)));
    }
    // 48 characters and "_3" fill the column exactly.
    {
        Linhas l;
        l.saveAs = QStringLiteral("EPOCA_SAVE_AS: ") + QString(48, QLatin1Char('R'));
        auto tab = Abre();
        // Only Parse is called: the length is judged with the suffix of the last run already
        // added, before any term exists.
        EXPECT_TRUE(Batch(tab.get())->Parse(Escreve(l.Todas())));
    }
    EXPECT_EQ(Count(QStringLiteral("Epocas")), 1);

    const QString anterior = QDir::currentPath();
    QTemporaryDir corrente;
    // "Orvoa/../../escaped_1.dat" from x, which holds a folder Orvoa, would be corrente/escaped_1.dat.
    ASSERT_TRUE(QDir(corrente.path()).mkpath(QStringLiteral("x/Orvoa")));
    ASSERT_TRUE(QDir::setCurrent(corrente.filePath(QStringLiteral("x"))));
    // Creates an empty Orvo.dat in whatever directory is current at the time of the call, so it
    // must run after the change of directory.
    auto dat = [] {
        QFile f(QStringLiteral("Orvo.dat"));
        return f.open(QIODevice::WriteOnly);
    };
    Linhas l;
    l.saveAs = QStringLiteral("EPOCA_SAVE_AS: a/../../escaped");
    l.vezes = QStringLiteral("ALGORITMO_VEZES: 1");
    bool corrida = false;
    {
        auto tab = Abre();
        auto batch = Batch(tab.get());
        if (dat() && batch->Parse(Escreve(l.Todas())))
            corrida = batch->Run();
    }
    // Listed while x is still the current directory, before going back.
    const QStringList aqui = QDir::current().entryList({QStringLiteral("*.dat")}, QDir::Files);
    QDir::setCurrent(anterior);
    EXPECT_TRUE(corrida);
    // Each slash of the name has become an underscore, so "a/../../escaped" stays a single file
    // name and the dots no longer lead anywhere.
    EXPECT_EQ(aqui, QStringList{QStringLiteral("Orvoa_.._.._escaped_1.dat")});
    EXPECT_FALSE(QFile::exists(corrente.filePath(QStringLiteral("escaped_1.dat"))));

    // A result that is not saved keeps its statistics where they are.
    ASSERT_TRUE(QDir::setCurrent(corrente.path()));
    // R_1 already exists with today's date, so this batch fails before its first run.
    Linha("Epocas", "NumEpoca Sigla Data_Inicio IDPai", {7, "R_1", Hoje(), 0});
    bool falhou = false;
    {
        l.saveAs = QStringLiteral("EPOCA_SAVE_AS: R");
        auto tab = Abre();
        auto batch = Batch(tab.get());
        // The same Linhas is reused, with only the name changed to R, so there is still a single
        // run.
        if (dat() && batch->Parse(Escreve(l.Todas())))
            falhou = !batch->Run();
    }
    // The path is relative, so the check has to be made before the directory is put back.
    const bool ficou = QFile::exists(QStringLiteral("Orvo.dat"));
    QDir::setCurrent(anterior);
    EXPECT_TRUE(falhou);
    EXPECT_TRUE(ficou);
}

TEST_F(OrvoBatchTest, AnOverlongLineIsRefusedWithoutBeingRepeated) {
    Linhas l;
    // Far above the 4096 bytes allowed for a line.
    l.inicial = QStringLiteral("EPOCA_INICIAL: ") + QString(100000, QLatin1Char('T'));
    const QString pasta = QFileInfo(school.path).absolutePath();
    EXPECT_EQ(COrvoBatch::ExecutaLinhaComando(Escreve(l.Todas()), pasta, false), std::optional<int>(2));
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors[0].contains(QStringLiteral("linha 1"))) << recorder->errors[0].toStdString();
    // A bound of 300 characters shows that the message names the line without quoting its 100000
    // letters.
    EXPECT_LT(recorder->errors[0].size(), 300);
}

// What the README says of the file, case by case: a method is HC_1 to HC_6 and nothing more,
// the name's limit counts characters, lines are at most 4096 bytes (the last one too), and lines
// after the thirteenth are not read.
TEST_F(OrvoBatchTest, TheReaderTakesWhatTheReadmeSays) {
    // Four bytes in UTF-8 and two UTF-16 units, so the three ways of measuring a name give
    // different lengths.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80"); // one character, two UTF-16 units
    // These 47 letters and the emoji make 48 characters, and "_3" brings them to 50, which just
    // fits; counted in UTF-16 units it would be 51 and be refused. One more letter gives 51
    // characters.
    const QString nome = QStringLiteral("EPOCA_SAVE_AS: ") + QString(47, QLatin1Char('R'));
    // The long last line has a 16-byte key and 4081 letters, 4097 bytes in all. The notes row puts
    // a fourteenth line that is overlong and mentions HC_9, yet the file is good because reading
    // ends at the thirteenth.
    const struct {
        const char* nome;
        QString Linhas::*campo;
        QString valor;
        const char* erro; // null when the file is good
    } casos[] = {
        {"method with text after it", &Linhas::algoritmo, QStringLiteral("ALGORITMO: HC_3x"), "HC_3x"},
        {"method of two digits", &Linhas::algoritmo, QStringLiteral("ALGORITMO: HC_33"), "HC_33"},
        {"method after text", &Linhas::algoritmo, QStringLiteral("ALGORITMO: XHC_3"), "XHC_3"},
        {"method with blanks", &Linhas::algoritmo, QStringLiteral("ALGORITMO:  HC_3 \t"), nullptr},
        {"name of 50 characters, one outside the basic plane", &Linhas::saveAs, nome + emoji, nullptr},
        {"name of 51 characters", &Linhas::saveAs, nome + QLatin1Char('R') + emoji, "EPOCA_SAVE_AS:"},
        {"last line of 4097 bytes without a line feed", &Linhas::custo,
         QStringLiteral("CALCULAR_CUSTO: ") + QString(4097 - 16, QLatin1Char('x')), "linha 13"},
        {"notes after the thirteenth line", &Linhas::custo,
         QStringLiteral("CALCULAR_CUSTO: TRUE\nnotas: HC_9 ") + QString(5000, QLatin1Char('x')), nullptr},
    };
    auto tab = Abre();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Linhas l;
        l.*caso.campo = caso.valor;
        // Written without a line feed after the last line.
        const QString caminho = m_Pasta.filePath(QStringLiteral("lote.txt"));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Escreve always ends the file with a line break, so it cannot be used for the case of an
        // unfinished last line.
        f.write(l.Todas().join(QLatin1Char('\n')).toUtf8());
        // Closed by hand because the object is still in scope when Parse opens the same path;
        // unflushed data would not be seen.
        f.close();
        auto batch = Batch(tab.get());
        EXPECT_EQ(batch->Parse(caminho), caso.erro == nullptr) << batch->GetErro().toStdString();
        if (caso.erro) {
            EXPECT_TRUE(batch->GetErro().contains(QString::fromUtf8(caso.erro)))
                << batch->GetErro().toStdString();
        }
    }
}

// Two batches racing on one series name: when another has saved a term of the series while this
// one ran, this one saves nothing more and stops, so that the series is never split between them.
TEST_F(OrvoBatchTest, ABatchWhoseSeriesIsTakenMeanwhileStopsAndNeverSharesIt) {
    // Each row takes its own series name, since the terms of the earlier row remain in the
    // database with today's date.
    const struct {
        const char* nome;     // the series
        int intrusao;         // the run during which another saves "<name>_<run>" (other case)
        QStringList gravadas; // what this batch saves
        int execucoes;
    } casos[] = {
        {"A", 1, {}, 1},
        {"B", 2, {QStringLiteral("B_1")}, 2},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        recorder->errors.clear();
        // The counter belongs to the fixture, so it is set back to 0 to count this row's runs
        // alone.
        m_nExecucoes = 0;
        const QString nome = QString::fromLatin1(caso.nome);
        auto tab = Abre();
        auto batch = std::make_unique<COrvoBatch>(tab.get());
        // The factory is called once for each run, after Run has checked the names, which makes it
        // the place to slip in another batch's term.
        batch->SetFabrica([&](TabHora* t, const CHCParam*, int execucao) {
            // The rival's sigla is in lower case, "b_2" against "B_2", so the clash must be found
            // whatever the case. Its number is the highest in use plus one.
            if (execucao == caso.intrusao)
                Linha("Epocas", "NumEpoca Sigla Data_Inicio IDPai",
                      {Scalar(QStringLiteral("SELECT MAX(NumEpoca) + 1 FROM Epocas")),
                       QStringLiteral("%1_%2").arg(nome.toLower()).arg(execucao), Hoje(), 0});
            return std::make_unique<UmaAulaOptimiza>(t, &m_nExecucoes);
        });
        Linhas l;
        l.saveAs = QStringLiteral("EPOCA_SAVE_AS: ") + nome;
        ASSERT_TRUE(batch->Parse(Escreve(l.Todas())));
        EXPECT_FALSE(batch->Run());
        // For B, run 1 is saved as B_1; "b_2" then appears during run 2, whose result is dropped,
        // and run 3 is not started. That makes 2 runs and 1 saved term.
        EXPECT_EQ(m_nExecucoes, caso.execucoes);
        EXPECT_EQ(batch->GetSiglasCriadas(), caso.gravadas);
        // SQLite's LIKE ignores case for ASCII letters, so the rival's term is counted too; hence
        // the "+ 1".
        EXPECT_EQ(
            Count(QStringLiteral("Epocas"), QStringLiteral("Sigla LIKE ?"), {nome + QStringLiteral("_%")}),
            caso.gravadas.size() + 1);
        EXPECT_EQ(Mensagens(QStringLiteral("gravada por outro")), 1)
            << recorder->errors.join(QLatin1Char('|')).toStdString();
    }
}

// A batch that fails after saving some results says which terms it saved.
TEST_F(OrvoBatchTest, AFailedBatchReportsTheTermsItSaved) {
    const QString pasta = QFileInfo(school.path).absolutePath();
    // Only the second of the three default runs fails to be saved.
    Exec("CREATE TRIGGER cheio BEFORE INSERT ON Epocas WHEN NEW.Sigla = 'R_2' "
         "BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    Linhas l;
    l.algoritmo = QStringLiteral("ALGORITMO: COPIA");
    testing::internal::CaptureStdout();
    const auto codigo = COrvoBatch::ExecutaLinhaComando(Escreve(l.Todas()), pasta, false);
    const std::string saida = testing::internal::GetCapturedStdout();
    // The file was good and the batch ran, so a failed save gives 1 and not 2.
    EXPECT_EQ(codigo, std::optional<int>(1));
    // R_3 in the list shows that the batch went on after losing R_2, whose number is not reused.
    EXPECT_NE(saida.find("2 épocas gravadas: R_1, R_3"), std::string::npos) << saida;

    // None saved: said too.
    Exec("DROP TRIGGER cheio");
    // Without a condition the trigger rejects every new term, so all the results are lost.
    Exec("CREATE TRIGGER cheio BEFORE INSERT ON Epocas BEGIN SELECT RAISE(ABORT, 'disco cheio'); END");
    // R_1 and R_3 now exist with today's date; keeping the name R would stop the batch before its
    // runs and test the name check instead.
    l.saveAs = QStringLiteral("EPOCA_SAVE_AS: S");
    testing::internal::CaptureStdout();
    EXPECT_EQ(COrvoBatch::ExecutaLinhaComando(Escreve(l.Todas()), pasta, false), std::optional<int>(1));
    const std::string nada = testing::internal::GetCapturedStdout();
    EXPECT_NE(nada.find("nenhuma época foi gravada"), std::string::npos) << nada;
}
