#include "DbFixture.h"

#include "db/ADOCommand.h"
#include "db/ADORecordset.h"
#include "db/ADOException.h"
#include "db/ADOTransaction.h"
#include "db/BaseAnexa.h"
#include "db/VfsLeitura.h"
#include "support/ProcessoFilho.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <functional>

#include <fcntl.h>
#include <unistd.h>

using DatabaseTest = DbFixture;

// The person reads the error in the user's words; the diagnostic keeps SQLite's own text.
TEST_F(DatabaseTest, DuplicateKeyRaisesSqliteCodeAndText) {
    db.Execute("CREATE TABLE Turmas (Sigla TEXT(50) COLLATE NOCASE, Titulo TEXT(50), PRIMARY KEY (Sigla))");
    db.Execute("INSERT INTO Turmas VALUES ('10A', 'Décimo A')");
    try {
        db.Execute("INSERT INTO Turmas VALUES ('10a', 'outra')");
        FAIL() << "no exception";
    } catch (const CADOException& e) {
        EXPECT_EQ(e.GetError(), SQLITE_CONSTRAINT_PRIMARYKEY);
        EXPECT_EQ(e.GetErrorMessage(), QStringLiteral("Já existe um registo com a mesma identificação."));
        EXPECT_EQ(db.GetLastError(), static_cast<std::uint32_t>(SQLITE_CONSTRAINT_PRIMARYKEY));
        EXPECT_EQ(db.GetLastErrorDscString(), e.GetErrorMessage());
        EXPECT_TRUE(db.GetLastErrorString().startsWith(QStringLiteral("Connection String = ") +
                                                       db.GetConnectionString() +
                                                       "\nCADODataBase Error\n\tCode = 00000613\n"))
            << db.GetLastErrorString().toStdString();
        EXPECT_TRUE(db.GetLastErrorString().contains("UNIQUE constraint failed"))
            << db.GetLastErrorString().toStdString();
    }
}

TEST_F(DatabaseTest, SyntaxErrorKeepsDiagnosticTexts) {
    try {
        db.Execute("SELEC 1");
        FAIL() << "no exception";
    } catch (const CADOException& e) {
        EXPECT_EQ(e.GetError(), SQLITE_ERROR);
        EXPECT_EQ(
            e.GetErrorMessage(),
            QStringLiteral("Erro na base de dados (código 1). O registo do programa tem os pormenores."));
        EXPECT_TRUE(db.GetLastErrorString().startsWith(QStringLiteral("Connection String = ") +
                                                       db.GetConnectionString() + "\nCADODataBase Error\n"));
        EXPECT_TRUE(db.GetLastErrorString().contains("\tDescription = near \"SELEC\": syntax error\n"));
    }

    // The recordset's diagnostic shows the query without its leading blanks.
    CADORecordset rs(&db);
    EXPECT_THROW(rs.Open("   SELEC 1", CADORecordset::openQuery), CADOException);
    EXPECT_FALSE(rs.IsOpen());
    EXPECT_EQ(rs.GetQuery(), QStringLiteral("SELEC 1"));
    EXPECT_TRUE(
        rs.GetLastErrorString().startsWith("Query = SELEC 1\nCADORecordset Error\n\tCode = 00000001\n"))
        << rs.GetLastErrorString().toStdString();
}

TEST_F(DatabaseTest, EmptyResultIsOpenWithBofAndEof) {
    db.Execute("CREATE TABLE Salas (Sigla TEXT(50), Capacidade SHORT)");
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open("SELECT * FROM Salas WHERE Capacidade > 10", CADORecordset::openQuery));
    EXPECT_TRUE(rs.IsOpen());
    EXPECT_TRUE(rs.IsBof());
    EXPECT_TRUE(rs.IsEof());
    EXPECT_EQ(rs.GetRecordCount(), 0);
    EXPECT_EQ(rs.GetFieldCount(), 2);
    int value = 5;
    EXPECT_THROW(rs.GetFieldValueInt("Capacidade", value), CADOException);
    EXPECT_EQ(value, 5);
}

TEST_F(DatabaseTest, UnknownOpenModeOpensNothing) {
    CADORecordset rs(&db);
    EXPECT_FALSE(rs.Open("SELECT 1", static_cast<CADORecordset::cursorOpenMode>(7)));
    EXPECT_FALSE(rs.IsOpen());
}

TEST_F(DatabaseTest, TableNameAndReopenOfStoredQuery) {
    db.ExecuteScript("CREATE TABLE Cursos (Codigo LONG, Sigla TEXT(20)); INSERT INTO Cursos VALUES (1, 'CT');"
                     "INSERT INTO Cursos VALUES (2, 'LH')");
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open("Cursos", CADORecordset::openTable));
    EXPECT_EQ(rs.GetRecordCount(), 2);
    rs.Close();
    EXPECT_FALSE(rs.IsOpen());
    // An empty source reopens the stored query, bound values included.
    ASSERT_TRUE(rs.Open("SELECT Sigla FROM Cursos WHERE Codigo = ?", QVariantList{2}));
    rs.Close();
    ASSERT_TRUE(rs.Open());
    QString sigla;
    rs.GetFieldValueString("Sigla", sigla);
    EXPECT_EQ(sigla, "LH");
    EXPECT_EQ(rs.GetRecordCount(), 1);
}

TEST_F(DatabaseTest, OpenReopensAndRefusesWhatIsNoDatabase) {
    db.Execute("CREATE TABLE T (A LONG)");
    // An empty string reopens the stored connection; an open one is closed first.
    ASSERT_TRUE(db.Open());
    EXPECT_TRUE(db.IsOpen());
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Open("SELECT count(*) AS N FROM T"));

    CADODatabase other;
    EXPECT_THROW(other.Open(dir.filePath("Falta.mdb")), CADOException);
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(other.GetLastError(), static_cast<std::uint32_t>(SQLITE_CANTOPEN));

    const QString junk = dir.filePath("Texto.mdb");
    {
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(4096, 'x'));
    }
    try {
        other.Open(junk);
        FAIL() << "no exception";
    } catch (const CADOException& e) {
        EXPECT_EQ(e.GetError(), SQLITE_NOTADB);
    }
    EXPECT_FALSE(other.IsOpen());

    // Closed or never opened: statements are refused, not crashed on.
    EXPECT_THROW(other.Execute("SELECT 1"), CADOException);
    EXPECT_EQ(other.GetLastError(), AdoError::NoConnection);
}

// Whatever the engine refuses, whichever class met it (a statement, a query, a command, a
// transaction), the text a person reads is chosen by the result code and written in the user's
// words: never SQLite's English. A trigger's refusal keeps the trigger's own words.
TEST_F(DatabaseTest, EngineErrorsReachPeopleInTheirOwnWords) {
    db.Execute("CREATE TABLE T (A LONG PRIMARY KEY, B TEXT NOT NULL)");
    db.Execute("INSERT INTO T VALUES (1, 'um')");
    db.Execute("CREATE TRIGGER cheio BEFORE INSERT ON T WHEN NEW.A = 9 BEGIN SELECT RAISE(ABORT, 'disco "
               "cheio'); END");
    const QString ocupado = QStringLiteral("O ficheiro da base de dados está a ser usado por outro programa. "
                                           "Tente novamente dentro de momentos.");
    CADODatabase outra;
    outra.Open(path);
    outra.SetConnectionTimeout(1);
    CADODatabase leitura;
    leitura.SetReadOnly(true);
    leitura.Open(path);
    struct SCaso {
        const char* nome;
        std::function<void()> faz;
        int codigo;
        QString texto;
    };
    const std::vector<SCaso> casos{
        {"chave repetida", [&] { db.Execute("INSERT INTO T VALUES (1, 'outro')"); },
         SQLITE_CONSTRAINT_PRIMARYKEY, QStringLiteral("Já existe um registo com a mesma identificação.")},
        {"valor em falta", [&] { db.Execute("INSERT INTO T (A) VALUES (2)"); }, SQLITE_CONSTRAINT_NOTNULL,
         QStringLiteral("Falta um valor obrigatório.")},
        {"gatilho", [&] { db.Execute("INSERT INTO T VALUES (9, 'nove')"); }, SQLITE_CONSTRAINT_TRIGGER,
         QStringLiteral("disco cheio")},
        {"ficheiro só de leitura", [&] { leitura.Execute("DELETE FROM T"); }, SQLITE_READONLY,
         QStringLiteral("A base de dados está aberta só para leitura.")},
        {"outro programa escreve (transacção)", [&] { outra.BeginTrans(); }, SQLITE_BUSY, ocupado},
        {"outro programa escreve (comando)",
         [&] {
             CADOCommand cmd(&outra, QStringLiteral("DELETE FROM T"));
             cmd.Execute();
         },
         SQLITE_BUSY, ocupado},
        {"consulta de tabela inexistente",
         [&] {
             CADORecordset rs(&db);
             rs.Open(QStringLiteral("SELECT * FROM Falta"), CADORecordset::openQuery);
         },
         SQLITE_ERROR,
         QStringLiteral("Erro na base de dados (código 1). O registo do programa tem os pormenores.")},
    };
    db.Execute("BEGIN EXCLUSIVE");
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        try {
            caso.faz();
            ADD_FAILURE() << "no exception";
        } catch (const CADOException& e) {
            EXPECT_EQ(e.GetError() & 0xff, caso.codigo & 0xff);
            EXPECT_EQ(e.GetErrorMessage(), caso.texto);
        }
    }
    db.Execute("ROLLBACK");
}

TEST(ConnectionString, DataSourceIsParsed) {
    const struct {
        const char* text;
        const char* path;
    } cases[] = {
        {"Provider=Microsoft.ACE.OLEDB.16.0;Data Source=/tmp/a b/Orvo.mdb;", "/tmp/a b/Orvo.mdb"},
        {"Provider=Microsoft.ACE.OLEDB.16.0;Data Source=/x/y.mdb; Mode=Share Exclusive;", "/x/y.mdb"},
        {"data source = \"/x/semi;colon.mdb\" ;Provider=Microsoft.Jet.OLEDB.4.0", "/x/semi;colon.mdb"},
        {"/home/escola/Orvo.mdb", "/home/escola/Orvo.mdb"},
        {"Provider=Microsoft.ACE.OLEDB.16.0;", ""},
        // Paths that merely contain the words of a connection string are paths.
        {"/home/ana/Data Sources/Orvo.mdb", "/home/ana/Data Sources/Orvo.mdb"},
        {"/srv/provider=novo/Orvo.mdb", "/srv/provider=novo/Orvo.mdb"},
        {"C:\\Escola\\Data Source=2024\\Orvo.mdb", "C:\\Escola\\Data Source=2024\\Orvo.mdb"},
        {"Provider=Microsoft.ACE.OLEDB.16.0;Data Source=/home/ana/Data Sources/Orvo.mdb;",
         "/home/ana/Data Sources/Orvo.mdb"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CADODatabase::ParseDataSource(c.text), QString::fromUtf8(c.path)) << c.text;
}

TEST(ConnectionString, FoldersNamedLikeConnectionKeysOpen) {
    QTemporaryDir dir;
    for (const char* folder : {"Data Sources", "provider=novo", "a;b=c"}) {
        SCOPED_TRACE(folder);
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromUtf8(folder)));
        const QString path = dir.filePath(QString::fromUtf8(folder) + QStringLiteral("/Orvo.mdb"));
        CADOXCatalog catalog;
        ASSERT_TRUE(catalog.CreateDatabase(path));
        CADODatabase db;
        EXPECT_NO_THROW(db.Open(path));
        EXPECT_TRUE(db.IsOpen());
        EXPECT_EQ(db.GetDataSource(), path);
    }
}

// One statement per call: a second one is refused before the first runs, so nothing rides along
// behind a statement and nothing is left half done. The program's own scripts run all or nothing.
TEST_F(DatabaseTest, ExecuteRunsOneStatementAndScriptsAllOrNothing) {
    db.Execute("CREATE TABLE T (A LONG PRIMARY KEY)");
    auto count = [&] {
        CADORecordset rs(&db);
        rs.Open("SELECT count(*) FROM T");
        int n = -1;
        rs.GetFieldValueInt(0, n);
        return n;
    };
    for (const char* sql :
         {"INSERT INTO T VALUES (1); DROP TABLE T", "INSERT INTO T VALUES (1);INSERT INTO T VALUES (1)",
          "INSERT INTO T VALUES (1); -- fim\n SELECT 1"}) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(db.Execute(sql), CADOException);
        EXPECT_THROW(db.Execute(sql, QVariantList{}), CADOException);
        EXPECT_EQ(count(), 0);
    }
    // A trailing ";" and comments are no second statement.
    EXPECT_NO_THROW(db.Execute("INSERT INTO T VALUES (1); -- o primeiro\n"));
    EXPECT_NO_THROW(db.Execute("INSERT INTO T VALUES (?);", QVariantList{2}));
    EXPECT_EQ(count(), 2);

    EXPECT_THROW(db.ExecuteScript("INSERT INTO T VALUES (3); INSERT INTO T VALUES (1)"), CADOException);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(db.GetTransactionLevel(), 0);
    EXPECT_NO_THROW(db.ExecuteScript("INSERT INTO T VALUES (3); INSERT INTO T VALUES (4)"));
    EXPECT_EQ(count(), 4);
}

TEST(CodeMeaning, SqliteTextsAndFallbacks) {
    EXPECT_EQ(CADODatabase::GetCodeMeaning(SQLITE_CONSTRAINT), "constraint failed");
    EXPECT_EQ(CADODatabase::GetCodeMeaning(0x80040205u), "IDispatch error #5");
    EXPECT_EQ(CADODatabase::GetCodeMeaning(0x80040200u), "Unknown error 0x80040200");
    EXPECT_EQ(CADODatabase::GetCodeMeaning(0x8007000Eu), "Unknown error 0x8007000E");
}

// New files are made in WAL mode; opening never changes a file's journal; a networked user
// switches a WAL file to the rollback journal once asked; nothing switches a file to WAL.
TEST_F(DatabaseTest, JournalModeIsChangedOnlyWhenAskedAndNeverToWal) {
    EXPECT_EQ(db.GetFileJournalMode(), "wal");
    db.Close();
    db.SetJournalMode(CADODatabase::JournalRollback);
    db.Open();
    EXPECT_EQ(db.GetFileJournalMode(), "wal");
    db.ApplyJournalMode();
    EXPECT_EQ(db.GetFileJournalMode(), "delete");
    db.Close();
    db.SetJournalMode(CADODatabase::JournalWal);
    db.Open();
    db.ApplyJournalMode();
    EXPECT_EQ(db.GetFileJournalMode(), "delete");
}

// With the rollback journal (the multi-user set-up), SQLite refuses to write a file renamed while
// open; the refusal names the file and its new name, and says that nothing was written.
TEST_F(DatabaseTest, AFileRenamedWhileOpenInTheRollbackJournalIsRefusedInWordsThatSaySo) {
    db.Execute("CREATE TABLE Notas (Texto TEXT)");
    db.Close();
    db.SetJournalMode(CADODatabase::JournalRollback);
    db.Open();
    db.ApplyJournalMode();
    ASSERT_EQ(db.GetFileJournalMode(), "delete");
    const QString novo = dir.filePath("Novo.mdb");
    ASSERT_TRUE(QFile::rename(path, novo));
    try {
        db.Execute("INSERT INTO Notas VALUES ('x')");
        FAIL() << "no exception";
    } catch (const CADOException& e) {
        EXPECT_EQ(e.GetError(), SQLITE_READONLY_DBMOVED);
        EXPECT_EQ(
            e.GetErrorMessage(),
            QStringLiteral("O ficheiro da base de dados \"%1\" mudou de nome ou de pasta enquanto este "
                           "programa o tinha aberto: agora é \"%2\". Com vários utilizadores, este programa "
                           "não grava nele até o abrir de novo por esse nome. Nada foi gravado; as "
                           "alterações continuam no ecrã.")
                .arg(path, novo));
    }
}

TEST_F(DatabaseTest, OpeningAFileWritesNothingToIt) {
    db.Close();
    // Another program's database, in the rollback journal.
    const QString foreign = dir.filePath("outro.db");
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(foreign.toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "CREATE TABLE Notas (Texto TEXT); INSERT INTO Notas VALUES ('x')",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
    }
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray before = f.readAll();
    f.close();
    {
        CADODatabase other;
        other.Open(foreign);
        EXPECT_EQ(other.GetFileJournalMode(), "delete");
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(QFile::exists(foreign + "-wal"));
}

// Reading a file in WAL mode, through a read-only connection or a read-only attachment, never
// leaves a "-wal" or "-shm" file beside it (made by a user who cannot write the database, they
// would lock its owner out); while a writer has the file open, the read sees its last commit
// and leaves the writer's files to it.
TEST_F(DatabaseTest, ReadingAWalFileCreatesNothingBesideIt) {
    db.Execute("CREATE TABLE Notas (N INTEGER)");
    db.Execute("INSERT INTO Notas VALUES (1)");
    db.Close();
    const QString principal = dir.filePath("principal.db");
    ASSERT_TRUE(CADOXCatalog().CreateDatabase(principal));
    auto aoLado = [&] {
        return QStringList{QFile::exists(path + "-wal") ? "-wal" : "",
                           QFile::exists(path + "-shm") ? "-shm" : ""}
            .join(QString());
    };
    auto soma = [](CADODatabase& ligacao, const QString& tabela) {
        CADORecordset rs(&ligacao);
        rs.Open(QStringLiteral("SELECT SUM(N) FROM %1").arg(tabela));
        int n = -1;
        rs.GetFieldValueInt(0, n);
        return n;
    };
    // Each way of reading: its sum of the rows.
    const std::function<int()> leituras[] = {
        [&] {
            CADODatabase leitor;
            leitor.SetReadOnly(true);
            leitor.Open(path);
            return soma(leitor, "Notas");
        },
        [&] {
            CADODatabase outra;
            outra.Open(principal);
            CBaseAnexa anexa(&outra, QStringLiteral("externa"), path, true);
            return soma(outra, "externa.Notas");
        },
    };
    for (const auto& le : leituras) {
        ASSERT_EQ(aoLado(), "");
        EXPECT_EQ(le(), 1);
        EXPECT_EQ(aoLado(), "");
        // A writer has the file open, with a commit in its log only.
        CADODatabase escritor;
        escritor.Open(path);
        escritor.Execute("PRAGMA wal_autocheckpoint=0");
        escritor.Execute("INSERT INTO Notas VALUES (10)");
        EXPECT_EQ(le(), 11);
        escritor.Execute("DELETE FROM Notas WHERE N = 10");
        escritor.Close();
    }
    EXPECT_EQ(aoLado(), "");
}

// A program that opens the file makes the "-shm" index at its first read; a reader that comes in
// between finds it held open and not made yet. The reader waits for it, as for a lock, and reads what
// is there once it is made; it never takes the file for one left to settle.
TEST_F(DatabaseTest, AReaderThatMeetsAnIndexBeingMadeWaitsForIt) {
    db.Execute("CREATE TABLE Notas (N INTEGER)");
    db.Execute("INSERT INTO Notas VALUES (7)");
    db.Close();
    ASSERT_FALSE(QFile::exists(path + "-wal"));
    const QByteArray nome = QFile::encodeName(path);
    const SCanaisFilho canais = ForkComCanais();
    ASSERT_GE(canais.pid, 0);
    if (canais.pid == 0) {
        // The other program, where SQLite has just made the log and the index and holds the index
        // open, before it has written the index's header.
        ::close(::open((nome + "-wal").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
        const int indice = ::open((nome + "-shm").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (indice < 0 || ::ftruncate(indice, 32768) != 0)
            ::_exit(2);
        struct flock trinco = {};
        trinco.l_type = F_RDLCK;
        trinco.l_whence = SEEK_SET;
        trinco.l_start = 128;
        trinco.l_len = 1;
        if (::fcntl(indice, F_SETLK, &trinco) != 0)
            ::_exit(3);
        char c = 0;
        if (::write(canais.resposta, "p", 1) != 1 || !LeByteDoFilho(canais.pedido, &c))
            ::_exit(4);
        // Now it makes the index, as its first read does, and keeps the file open.
        ::close(indice);
        sqlite3* ligacao = nullptr;
        if (sqlite3_open_v2(nome.constData(), &ligacao, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(ligacao, "SELECT count(*) FROM Notas", nullptr, nullptr, nullptr) != SQLITE_OK)
            ::_exit(5);
        if (::write(canais.resposta, "f", 1) != 1)
            ::_exit(6);
        LeByteDoFilho(canais.pedido, &c);
        sqlite3_close(ligacao);
        ::_exit(0);
    }
    char c = 0;
    ASSERT_TRUE(LeByteDoFilho(canais.resposta, &c));
    int tentativas = 0;
    CVfsLeitura::SetAntesDeNovaTentativa([&] {
        if (tentativas++ == 0) {
            EXPECT_EQ(::write(canais.pedido, "g", 1), 1);
            EXPECT_TRUE(LeByteDoFilho(canais.resposta, &c));
        }
    });
    int n = -1;
    QString erro;
    try {
        CADODatabase leitor;
        leitor.SetReadOnly(true);
        leitor.Open(path);
        CADORecordset rs(&leitor);
        rs.Open("SELECT SUM(N) FROM Notas");
        rs.GetFieldValueInt(0, n);
    } catch (const CADOException& e) {
        erro = e.GetErrorMessage();
    }
    CVfsLeitura::SetAntesDeNovaTentativa(nullptr);
    ::close(canais.pedido);
    ::close(canais.resposta);
    EXPECT_EQ(EsperaFimDoFilho(canais.pid), 0);
    EXPECT_EQ(erro.toStdString(), "");
    EXPECT_EQ(n, 7);
    EXPECT_EQ(tentativas, 1);
}

class TransactionTest : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        db.Execute("CREATE TABLE Aulas (Dia SHORT, Hora SHORT, PRIMARY KEY (Dia, Hora))");
    }
    long long Count() {
        CADORecordset rs(&db);
        rs.Open("SELECT count(*) FROM Aulas");
        int n = -1;
        rs.GetFieldValueInt(0, n);
        return n;
    }
};

TEST_F(TransactionTest, RollbackUndoesAndNestedLevelsAreSavepoints) {
    db.BeginTrans();
    db.Execute("INSERT INTO Aulas VALUES (1, 1)");
    db.RollbackTrans();
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(db.GetTransactionLevel(), 0);

    db.BeginTrans();
    db.Execute("INSERT INTO Aulas VALUES (1, 1)");
    db.BeginTrans();
    EXPECT_EQ(db.GetTransactionLevel(), 2);
    db.Execute("INSERT INTO Aulas VALUES (1, 2)");
    db.RollbackTrans(); // only the inner insert goes
    db.BeginTrans();
    db.Execute("INSERT INTO Aulas VALUES (1, 3)");
    db.CommitTrans();
    db.CommitTrans();
    EXPECT_EQ(db.GetTransactionLevel(), 0);
    EXPECT_EQ(Count(), 2);

    EXPECT_THROW(db.CommitTrans(), CADOException);
}

TEST_F(TransactionTest, FailedOperationLeavesDataAsItWas) {
    db.Execute("INSERT INTO Aulas VALUES (2, 1)");
    try {
        CADOTransaction trans(&db);
        db.Execute("INSERT INTO Aulas VALUES (3, 1)");
        db.Execute("INSERT INTO Aulas VALUES (2, 1)"); // duplicate key
        trans.Commit();
    } catch (const CADOException&) {
    }
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(db.GetTransactionLevel(), 0);

    // Closing with a transaction open rolls it back.
    db.BeginTrans();
    db.Execute("INSERT INTO Aulas VALUES (4, 1)");
    db.Close();
    db.Open();
    EXPECT_EQ(Count(), 1);
}

TEST_F(DatabaseTest, BoundValuesRoundTripAndNeverBecomeSql) {
    db.Execute(
        "CREATE TABLE Docentes (Numero LONG, Nome TEXT(100), Horas DOUBLE, Data DATETIME, Activo BOOLEAN)");
    const QStringList names = {"O'Neil", "x' OR '1'='1", "Ações; DROP TABLE Docentes; --", "", "\"aspas\""};
    int numero = 1;
    for (const QString& name : names)
        db.Execute("INSERT INTO Docentes VALUES (?, ?, ?, ?, ?)",
                   {numero++, name, 22.5, QVariant::fromValue(CDateTime(2024, 3, 5, 14, 30, 0)), true});
    db.Execute("INSERT INTO Docentes VALUES (?, ?, ?, ?, ?)",
               {numero, QVariant(), QVariant(), QVariant::fromValue(CDateTime::Null()), false});

    CADORecordset rs(&db);
    for (const QString& name : names) {
        ASSERT_TRUE(rs.Open("SELECT * FROM Docentes WHERE Nome = ?", QVariantList{name}));
        ASSERT_EQ(rs.GetRecordCount(), 1) << name.toStdString();
        QString read;
        rs.GetFieldValueString("Nome", read);
        EXPECT_EQ(read, name);
    }
    ASSERT_TRUE(rs.Open("SELECT * FROM Docentes WHERE Numero = ?", QVariantList{numero}));
    EXPECT_TRUE(rs.IsFieldNull("Nome"));
    EXPECT_TRUE(rs.IsFieldNull("Data"));
    int activo = 7;
    rs.GetFieldValueInt("Activo", activo);
    EXPECT_EQ(activo, 0);

    // A wrong number of values, or a value of no database type, is refused.
    EXPECT_THROW(db.Execute("DELETE FROM Docentes WHERE Numero = ?", {}), CADOException);
    EXPECT_THROW(db.Execute("DELETE FROM Docentes WHERE Numero = ?", {QVariant::fromValue(QStringList{"a"})}),
                 CADOException);
    ASSERT_TRUE(rs.Open("SELECT count(*) FROM Docentes"));
    int count = 0;
    rs.GetFieldValueInt(0, count);
    EXPECT_EQ(count, numero);
    db.Execute("UPDATE Docentes SET Horas = ? WHERE Numero > ?", {1.25, 2});
    EXPECT_EQ(db.GetRecordsAffected(), numero - 2);
}

TEST_F(DatabaseTest, ProbeAndReopenHelpers) {
    EXPECT_TRUE(supIsDBAccessible(&db, true, "teste", false, 0));
    db.Close();
    EXPECT_FALSE(supIsDBAccessible(&db, true, "teste", false, 0));
    EXPECT_TRUE(supIsDBAccessible(&db, true, "teste", true, 5));
    EXPECT_TRUE(db.IsOpen());
    EXPECT_FALSE(supIsDBAccessible(nullptr, true, nullptr, true, 0));

    CADODatabase* created = nullptr;
    EXPECT_FALSE(supCreateAndOpenDB("a.db", 0, &created));
    ASSERT_NE(created, nullptr);
    EXPECT_FALSE(created->IsOpen());
    delete created;
    created = nullptr;
    EXPECT_TRUE(supCreateAndOpenDB(path, 0, &created));
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsOpen());
    delete created;
}
