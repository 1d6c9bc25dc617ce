// A file read only (a school opened read only, another school attached by "Ler Base Dados") while
// another connection commits in a loop: every read gives one committed state, never the pages of
// one commit beside those of another. The file is in WAL mode; the reader opens it before the
// writer (nobody has it open: no "-wal", no "-shm") or while the writer has it open. Each commit
// writes the same number into two tables, and the writer checkpoints it into the file at once.
#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/BaseAnexa.h"

#include "support/NomeCaso.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <memory>

namespace {

struct SLeitorComprometido {
    const char* nome;
    // Attached to another connection, as "Ler Base Dados" reads, rather than opened read only.
    bool anexa;
    // Opened before the writer opens the file.
    bool antesDoEscritor;
};

void PrintTo(const SLeitorComprometido& caso, std::ostream* os) {
    *os << caso.nome;
}

// Two tables of one number each, "A" on the first pages and "B" after a table of padding, so that a
// read of A alone leaves B's page unread.
QString FicheiroDuasTabelas(const QTemporaryDir& pasta) {
    const QString caminho = pasta.filePath(QStringLiteral("escola.db"));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(QFile::encodeName(caminho).constData(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE A(k); INSERT INTO A VALUES(0); "
                           "CREATE TABLE Enchimento(x); INSERT INTO Enchimento VALUES(zeroblob(20000)); "
                           "CREATE TABLE B(k); INSERT INTO B VALUES(0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    return caminho;
}

// The reader, as the program reads a file it must not write.
class CLeitorComprometido {
public:
    CLeitorComprometido(const QString& caminho, bool anexa) {
        if (!anexa) {
            m_Db.SetReadOnly(true);
            m_Db.Open(caminho);
            return;
        }
        m_Db.Open(QStringLiteral(":memory:"));
        m_Anexa = std::make_unique<CBaseAnexa>(&m_Db, QStringLiteral("outra"), caminho, true);
        m_sPrefixo = QStringLiteral("outra.");
    }
    long long A() { return Inteiro(QStringLiteral("SELECT k FROM %1A").arg(m_sPrefixo)); }
    // Both numbers in one statement, "a b".
    QString AB() {
        CADORecordset rs(&m_Db);
        rs.Open(QStringLiteral("SELECT (SELECT k FROM %1A) || ' ' || (SELECT k FROM %1B)").arg(m_sPrefixo),
                QVariantList());
        QVariant v;
        rs.GetFieldValueByIndex(0, v);
        return v.toString();
    }

private:
    long long Inteiro(const QString& sql) {
        CADORecordset rs(&m_Db);
        rs.Open(sql, QVariantList());
        QVariant v;
        rs.GetFieldValueByIndex(0, v);
        return v.toLongLong();
    }
    CADODatabase m_Db;
    std::unique_ptr<CBaseAnexa> m_Anexa;
    QString m_sPrefixo;
};

class LeituraComprometida : public ::testing::TestWithParam<SLeitorComprometido> {};

} // namespace

TEST_P(LeituraComprometida, EveryReadIsACommittedState) {
    const SLeitorComprometido& caso = GetParam();
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString caminho = FicheiroDuasTabelas(pasta);
    ASSERT_FALSE(QFileInfo::exists(caminho + QStringLiteral("-wal")));

    std::unique_ptr<CLeitorComprometido> leitor;
    if (caso.antesDoEscritor)
        leitor = std::make_unique<CLeitorComprometido>(caminho, caso.anexa);
    sqlite3* escritor = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(caminho).constData(), &escritor), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(escritor, "SELECT count(*) FROM A", nullptr, nullptr, nullptr), SQLITE_OK);
    if (!leitor)
        leitor = std::make_unique<CLeitorComprometido>(caminho, caso.anexa);
    // What the reader sees at first is its state from then on (a copy of the file) or the latest
    // commit (the others' log).
    const long long inicial = leitor->A();
    ASSERT_EQ(inicial, 0);

    constexpr int Commits = 20;
    for (int i = 1; i <= Commits; ++i) {
        const QByteArray sql = "BEGIN; UPDATE A SET k=" + QByteArray::number(i) +
                               "; UPDATE B SET k=" + QByteArray::number(i) +
                               "; COMMIT; PRAGMA wal_checkpoint(TRUNCATE);";
        ASSERT_EQ(sqlite3_exec(escritor, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(escritor);
        const QString lido = leitor->AB();
        const QString esperado =
            caso.antesDoEscritor ? QStringLiteral("0 0") : QStringLiteral("%1 %1").arg(i);
        ASSERT_EQ(lido, esperado) << "commit " << i;
        // A read of one table alone between the commits, as the program reads one table at a time.
        leitor->A();
    }
    leitor.reset();
    sqlite3_close(escritor);
}

INSTANTIATE_TEST_SUITE_P(Leitores, LeituraComprometida,
                         ::testing::Values(SLeitorComprometido{"so leitura antes do escritor", false, true},
                                           SLeitorComprometido{"so leitura com o escritor", false, false},
                                           SLeitorComprometido{"anexada antes do escritor", true, true},
                                           SLeitorComprometido{"anexada com o escritor", true, false}),
                         NomeCaso());
