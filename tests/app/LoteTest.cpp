// The program itself, run as a user runs it: a batch file on the default database of a data
// folder of its own.
#include "DemoSchool.h"
#include "db/DatabaseSchema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#ifndef ORVO_PROGRAMA
#error "ORVO_PROGRAMA names the orvo program"
#endif

namespace {

// One batch run, saving its result as "K_1", on the small or normal demo school written without
// lessons: the placement and the hill climbing change every class timetable, so the save copies
// the term and then every class, teacher and room saver writes.
class Programa {
public:
    explicit Programa(CDemoSchool::ESize tamanho, int vezes = 1, const char* sqlExtra = nullptr) {
        EXPECT_TRUE(m_Casa.isValid());
        m_Dados = m_Casa.filePath(QStringLiteral("dados/Zelt/ORVO"));
        QDir().mkpath(m_Dados);
        m_Base = QDir(m_Dados).filePath(QStringLiteral("Orvo.mdb"));
        m_Original = m_Casa.filePath(QStringLiteral("original.mdb"));
        QString erro;
        EXPECT_TRUE(CDemoSchool(tamanho).CreateDatabase(m_Original, false, &erro)) << erro.toStdString();
        // The program opens a single user's database in WAL mode; the file is left in it
        // beforehand, so that the first write of the batch is its save.
        sqlite3* db = nullptr;
        sqlite3_open(m_Original.toUtf8().constData(), &db);
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        if (sqlExtra) {
            EXPECT_EQ(sqlite3_exec(db, sqlExtra, nullptr, nullptr, nullptr), SQLITE_OK) << sqlExtra;
        }
        sqlite3_close(db);

        m_Lote = m_Casa.filePath(QStringLiteral("lote.txt"));
        QFile f(m_Lote);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("EPOCA_INICIAL: 1P\nEPOCA_SAVE_AS: K\nALGORITMO_VEZES: " + QByteArray::number(vezes) +
                "\nALGORITMO: HC_3\n"
                "ITER_INICIAIS: 0\nVIZINHANCA_INICIAL: GeraSolucaoAleatoria\nHEURISTICA: TRUE\nITER: 0\n"
                "VIZINHANCA: GeraVizinhoTurma\nNUM_VIZINHOS: 1\nITER_SEM_MELHORIA: 1\nITER_GRASP: 0\n"
                "CALCULAR_CUSTO: FALSE\n");
    }

    // Several users on the database (the coordination server's set-up, which a batch only reads
    // from the settings): the file is shared, with no hold.
    void MultiUtilizador() {
        const QString pasta = m_Casa.filePath(QStringLiteral("config/Zelt/ORVO"));
        QDir().mkpath(pasta);
        QFile f(QDir(pasta).filePath(QStringLiteral("18.ini")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[General]\nMultiUser=true\n");
    }

    // A fresh copy of the school as the default database.
    void Repoe() {
        for (const char* sufixo : {"", "-wal", "-shm", "-journal"})
            QFile::remove(m_Base + QLatin1String(sufixo));
        ASSERT_TRUE(QFile::copy(m_Original, m_Base));
    }

    void Inicia(QProcess& p) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_Casa.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_Casa.filePath(QStringLiteral("dados")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_Casa.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_CONFIG_DIRS"), m_Casa.filePath(QStringLiteral("sistema")));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(m_Casa.path());
        p.start(QStringLiteral(ORVO_PROGRAMA), {m_Lote});
        ASSERT_TRUE(p.waitForStarted());
    }

    // The row count of every per-term table in the term named sigla; empty when there is no such
    // term, and a key "Epocas" of 2 or more when there are several.
    std::map<QString, long long> Contagens(const QString& sigla) const {
        std::map<QString, long long> contagens;
        sqlite3* db = nullptr;
        sqlite3_open_v2(m_Base.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        sqlite3_busy_timeout(db, 5000);
        const auto escalar = [db](const QString& sql, const QByteArray& valor) -> long long {
            sqlite3_stmt* st = nullptr;
            long long n = -1;
            if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK) {
                if (!valor.isNull())
                    sqlite3_bind_text(st, 1, valor.constData(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(st) == SQLITE_ROW)
                    n = sqlite3_column_int64(st, 0);
            }
            sqlite3_finalize(st);
            return n;
        };
        const QByteArray s = sigla.toUtf8();
        const long long termos = escalar(QStringLiteral("SELECT COUNT(*) FROM Epocas WHERE Sigla = ?"), s);
        if (termos != 0) {
            const QByteArray num = QByteArray::number(
                escalar(QStringLiteral("SELECT MAX(NumEpoca) FROM Epocas WHERE Sigla = ?"), s));
            for (const STableDef& t : CDatabaseSchema::PermanentTables()) {
                if (t.hasNumEpoca())
                    contagens[t.name] = escalar(
                        QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE NumEpoca = ?").arg(t.name), num);
            }
            contagens[QStringLiteral("Epocas")] = termos;
        }
        sqlite3_close(db);
        return contagens;
    }

    const QString& Base() const { return m_Base; }

private:
    QTemporaryDir m_Casa;
    QString m_Dados;
    QString m_Base;
    QString m_Original;
    QString m_Lote;
};

// Asks, without waiting, for the database's write lock: true when another connection holds it.
class Sonda {
public:
    explicit Sonda(const QString& caminho) {
        sqlite3_open_v2(caminho.toUtf8().constData(), &m_Db, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~Sonda() { sqlite3_close(m_Db); }
    Sonda(const Sonda&) = delete;
    Sonda& operator=(const Sonda&) = delete;
    bool Ocupada() {
        if (sqlite3_exec(m_Db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return true;
        sqlite3_exec(m_Db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }

private:
    sqlite3* m_Db = nullptr;
};

// The tables whose counts differ, as "table: found / expected"; support lessons (AulasApoio) are
// left out: the placement may displace them, so their count varies from run to run.
std::string Diferencas(const std::map<QString, long long>& encontrada,
                       const std::map<QString, long long>& completa) {
    std::string texto;
    for (const auto& [tabela, n] : completa) {
        if (tabela == QLatin1String("AulasApoio"))
            continue;
        const auto it = encontrada.find(tabela);
        const long long achado = it == encontrada.end() ? -1 : it->second;
        if (achado != n)
            texto += tabela.toStdString() + ": " + std::to_string(achado) + " / " + std::to_string(n) + "; ";
    }
    return texto;
}

// Microseconds since the clock started.
long long Micro(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1000;
}

} // namespace

// A batch killed at any moment of its save leaves either no new term or a complete one. The
// moments are drawn over the save (from the taking of the write lock to its release, measured on
// an uninterrupted run) and half as long again, so that kills land in the term's copy, in the
// class, teacher and room savers and after the commit.
TEST(LoteInterrompido, MortoDuranteAGravacaoNaoDeixaEpocaAMeio) {
    Programa programa(CDemoSchool::ESize::Normal);

    // Uninterrupted runs: the complete term, and how long the save holds the write lock (the
    // longest of three, the machine's load varying).
    long long duracao = 0;
    std::map<QString, long long> completa;
    for (int calibracao = 0; calibracao < 3; ++calibracao) {
        programa.Repoe();
        long long inicioGravacao = -1;
        long long fimGravacao = -1;
        Sonda sonda(programa.Base());
        QProcess p;
        QElapsedTimer relogio;
        relogio.start();
        programa.Inicia(p);
        while (p.state() != QProcess::NotRunning) {
            const bool ocupada = sonda.Ocupada();
            if (ocupada && inicioGravacao < 0)
                inicioGravacao = Micro(relogio);
            else if (!ocupada && inicioGravacao >= 0 && fimGravacao < 0)
                fimGravacao = Micro(relogio);
            p.waitForFinished(0);
            QThread::usleep(200);
        }
        ASSERT_EQ(p.exitStatus(), QProcess::NormalExit);
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        ASSERT_GE(inicioGravacao, 0);
        ASSERT_GT(fimGravacao, inicioGravacao);
        duracao = std::max(duracao, fimGravacao - inicioGravacao);
        completa = programa.Contagens(QStringLiteral("K_1"));
        ASSERT_EQ(completa.at(QStringLiteral("Epocas")), 1);
        ASSERT_GT(completa.at(QStringLiteral("Aulas")), 0);
    }

    std::mt19937 gerador(20261214u);
    std::uniform_int_distribution<long long> momento(0, duracao + duracao / 2);
    constexpr int Tentativas = 28;
    int semEpoca = 0;
    int completas = 0;
    for (int i = 0; i < Tentativas; ++i) {
        programa.Repoe();
        const long long atraso = momento(gerador);
        {
            Sonda sonda(programa.Base());
            QProcess p;
            programa.Inicia(p);
            while (p.state() != QProcess::NotRunning && !sonda.Ocupada())
                p.waitForFinished(0);
            QElapsedTimer relogio;
            relogio.start();
            while (p.state() != QProcess::NotRunning && Micro(relogio) < atraso)
                p.waitForFinished(0);
            p.kill();
            p.waitForFinished();
        }
        const std::map<QString, long long> encontrada = programa.Contagens(QStringLiteral("K_1"));
        if (encontrada.empty()) {
            ++semEpoca;
            continue;
        }
        EXPECT_EQ(Diferencas(encontrada, completa), "")
            << "tentativa " << i << ", morto " << atraso << " us depois";
        ++completas;
    }
    std::printf("Gravação: %lld us; %d tentativas: %d sem época, %d com a época completa\n", duracao,
                Tentativas, semEpoca, completas);
    // Some kills must land inside the save, or the test showed nothing; how many depends on how
    // busy the machine is, so only that one did is asked.
    EXPECT_GE(semEpoca, 1);
    EXPECT_EQ(semEpoca + completas, Tentativas);
}

// A problem of the stored data is printed once, although a batch of three runs loads its term
// again for every run and its report reads the three new terms, which hold the same rows.
TEST(LoteMensagens, CadaProblemaDosDadosEDitoUmaVez) {
    Programa programa(
        CDemoSchool::ESize::Small, 3,
        "INSERT INTO Aulas (NumEpoca, Turma, Disciplina, TipoAula, NumTurno, Dia, Hora, Sala, Fixa) "
        "SELECT NumEpoca, Turma, Disciplina, TipoAula, NumDivisao, 1, 2.5, '', 0 FROM AtribuicaoDisciplinas "
        "LIMIT 1");
    programa.Repoe();
    QProcess p;
    programa.Inicia(p);
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << erros.toStdString();
    EXPECT_EQ(erros.count(QStringLiteral("Aula com dia ou hora não inteiros")), 1) << erros.toStdString();
    EXPECT_EQ(erros.count(QLatin1Char('\n')), 1) << erros.toStdString();
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(programa.Contagens(QStringLiteral("K_%1").arg(i)).at(QStringLiteral("Epocas")), 1) << i;
}

// Four batches started together on one database, all saving "K_1" today. With several users the
// file is shared: the name check and the insert share one write transaction, so exactly one of
// them makes the term and the others say that the name is taken. With one user per database the
// first holds the file: the others refuse to run while it does, or find the name taken after it.
class LoteConcorrente : public ::testing::TestWithParam<bool> {};

TEST_P(LoteConcorrente, QuatroLotesFazemUmaSoEpoca) {
    Programa programa(CDemoSchool::ESize::Small);
    if (GetParam())
        programa.MultiUtilizador();
    for (int ronda = 0; ronda < 5; ++ronda) {
        programa.Repoe();
        std::vector<std::unique_ptr<QProcess>> lotes;
        for (int i = 0; i < 4; ++i) {
            lotes.push_back(std::make_unique<QProcess>());
            programa.Inicia(*lotes.back());
        }
        int gravados = 0;
        for (auto& p : lotes) {
            ASSERT_TRUE(p->waitForFinished(120000));
            gravados += p->exitCode() == 0 ? 1 : 0;
        }
        EXPECT_EQ(programa.Contagens(QStringLiteral("K_1")).at(QStringLiteral("Epocas")), 1)
            << "ronda " << ronda;
        EXPECT_EQ(gravados, 1) << "ronda " << ronda;
    }
}

INSTANTIATE_TEST_SUITE_P(Configuracoes, LoteConcorrente, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "varios_utilizadores" : "um_utilizador");
                         });
