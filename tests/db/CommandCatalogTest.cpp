/*
 * Exercises the writing side of the database layer on real files in temporary folders: commands
 * with bound parameters, the values that parameters give back, and the making of database files
 * and tables. The command tests share a fixture that leaves a new database open on db, and check
 * what a command did by its count of records or by reading the table back. The catalog tests make
 * a file of their own, since its creation is part of what they check. Within a test the steps
 * build on the rows and files left by earlier ones, so their order matters.
 */
#include "DbFixture.h"

#include "db/ADOCommand.h"
#include "db/ADORecordset.h"
#include "db/ADOXTableDef.h"

#include <QFile>
#include <QFileInfo>

#include <functional>
#include <iterator>

#include <sqlite3.h>

using CommandTest = DbFixture;

TEST_F(CommandTest, NamedAndPositionalParameters) {
    db.Execute("CREATE TABLE Salas (Sigla TEXT(50), Capacidade SHORT, Nome TEXT(100))");
    // Parameters are added as Capacidade, Nome, Sigla, while the markers stand as :Sigla, ?, ?.
    // Sigla is taken by its name, so the two others fill the question marks in order of adding:
    // 40000 goes to Capacidade and the text to Nome. Swapping those two calls would cross the
    // values.
    CADOCommand insert(&db, "INSERT INTO Salas (Sigla, Capacidade, Nome) VALUES (:Sigla, ?, ?)");
    // Named markers take their parameter whatever the order of adding; the rest fill "?" in order.
    insert.AddParameter("Capacidade", adSmallInt, adParamInput, 2, 40000);
    // The apostrophe is not doubled: the value is bound, not written into the SQL, and reads back
    // below as it is here.
    insert.AddParameter("Nome", adVarWChar, adParamInput, 0, "Sala d'Artes");
    insert.AddParameter("Sigla", adVarWChar, adParamInput, 50, "A1");
    ASSERT_TRUE(insert.Execute());
    EXPECT_EQ(insert.GetRecordsAffected(), 1);

    // The marker is written with @ here and with a colon above; the parameter's own name has
    // neither.
    CADOCommand query(&db, "SELECT * FROM Salas WHERE Sigla = @Sigla");
    CADOParameter sigla(adVarWChar, 50, adParamInput, "Sigla");
    sigla.SetValue(QStringLiteral("A1"));
    query.AddParameter(&sigla);
    CADORecordset rs(&db);
    ASSERT_TRUE(rs.Execute(&query));
    ASSERT_EQ(rs.GetRecordCount(), 1);
    int capacidade = 0;
    QString nome;
    rs.GetFieldValueInt("Capacidade", capacidade);
    rs.GetFieldValueString("Nome", nome);
    EXPECT_EQ(capacidade, 40000); // no silent cut to 16 bits
    EXPECT_EQ(nome, "Sala d'Artes");

    // With adCmdTable the text is a table name and not a statement; rs is filled again without a
    // Close in between.
    CADOCommand table(&db, "Salas", adCmdTable);
    ASSERT_TRUE(rs.Execute(&table));
    EXPECT_EQ(rs.GetRecordCount(), 1);

    // Two markers and one parameter: the run must raise instead of taking the absent value as
    // null.
    CADOCommand missing(&db, "DELETE FROM Salas WHERE Sigla = ? AND Nome = ?");
    missing.AddParameter("", adVarWChar, adParamInput, 50, "A1");
    try {
        missing.Execute();
        FAIL() << "no exception";
    } catch (const CADOException& e) {
        EXPECT_EQ(e.GetError(), SQLITE_RANGE);
    }
    // The code is written as eight hexadecimal digits: SQLITE_RANGE is 25, which is 0x19.
    EXPECT_TRUE(missing.GetLastErrorString().startsWith("CADOCommand Error\n\tCode = 00000019\n"));

    // The constructor stands outside EXPECT_THROW, so a text that SQLite cannot parse may raise
    // only at Execute; its code can still be read from the command afterwards.
    CADOCommand broken(&db, "DELETE FRM Salas");
    EXPECT_THROW(broken.Execute(), CADOException);
    EXPECT_EQ(broken.GetLastError(), static_cast<std::uint32_t>(SQLITE_ERROR));
}

// The count of affected records is the last statement's own, through a command and through the
// database alike: a statement that changes no row (a query, a definition) counts 0, not what the
// statement before it changed.
TEST_F(CommandTest, RecordsAffectedAreTheLastStatementsOwn) {
    struct Passo {
        const char* sql;
        long long afectados;
    };
    // Each count rests on the rows left by the steps before: 1, 2 and 3 go in, N > 1 turns 2 and 3
    // into 12 and 13, and the DELETE finds the one row still at 1. Every zero but the last follows
    // a statement that changed rows, because SQLite's own change counter would still show that
    // older number there.
    const Passo passos[] = {
        {"INSERT INTO T (N) VALUES (1), (2), (3)", 3},
        {"SELECT N FROM T", 0},
        {"UPDATE T SET N = N + 10 WHERE N > 1", 2},
        {"CREATE INDEX IF NOT EXISTS T_N ON T (N)", 0},
        {"DELETE FROM T WHERE N = 1", 1},
        {"SELECT count(*) FROM T", 0},
        {"UPDATE T SET N = 0 WHERE N < 0", 0},
    };
    const std::function<long long(const char*)> executores[] = {
        [&](const char* sql) {
            CADOCommand comando(&db, sql);
            EXPECT_TRUE(comando.Execute());
            return comando.GetRecordsAffected();
        },
        [&](const char* sql) {
            db.Execute(sql);
            return db.GetRecordsAffected();
        },
    };
    for (size_t e = 0; e < std::size(executores); ++e) {
        // Both runners need an empty table. With 12 and 13 left over from the first, the second's
        // UPDATE would match four rows instead of two. Dropping the table drops its index too, so
        // the CREATE INDEX step does real work both times.
        db.Execute("DROP TABLE IF EXISTS T");
        db.Execute("CREATE TABLE T (N INTEGER)");
        for (const Passo& p : passos)
            EXPECT_EQ(executores[e](p.sql), p.afectados) << e << ": " << p.sql;
    }
}

// A command kept for a loop prepares once and runs with the parameters' values of each run; a run
// that fails leaves it ready for the next, another text is prepared anew, and between runs it holds
// nothing open.
TEST_F(CommandTest, AKeptCommandRunsItsStatementAgainWithTheValuesOfTheMoment) {
    db.Execute("CREATE TABLE T (K INTEGER PRIMARY KEY, V TEXT)");
    // Gives the whole table as one text, in key order. Over no rows group_concat yields null,
    // which is read as the empty text.
    auto linhas = [this] {
        CADORecordset rs(&db);
        rs.Open(QStringLiteral("SELECT group_concat(K || V, ',') FROM (SELECT K, V FROM T ORDER BY K)"),
                QVariantList());
        QString texto;
        rs.GetFieldValueString(0, texto);
        return texto;
    };
    CADOCommand insert(&db, "INSERT INTO T (K, V) VALUES (?, ?)");
    insert.AddParameter("", adInteger, adParamInput, 4, 1);
    insert.AddParameter("", adVarWChar, adParamInput, 10, "um");
    ASSERT_TRUE(insert.Execute());
    insert.GetParameter(0)->SetValue(2);
    insert.GetParameter(1)->SetValue(QStringLiteral("dois"));
    ASSERT_TRUE(insert.Execute());
    // The values are unchanged since the last run, so key 2 is there already and the primary key
    // refuses the row.
    EXPECT_THROW(insert.Execute(), CADOException);
    // Only the key is set: the second parameter still holds "dois", which is why the last row
    // reads 3dois.
    insert.GetParameter(0)->SetValue(3);
    ASSERT_TRUE(insert.Execute());
    EXPECT_EQ(linhas(), QStringLiteral("1um,2dois,3dois"));

    // A new text keeps the parameters already added. K = 1 takes the first row and V = "dois",
    // still set, takes rows 2 and 3: three in all.
    insert.SetText("DELETE FROM T WHERE K = ? OR V = ?");
    insert.GetParameter(0)->SetValue(1);
    ASSERT_TRUE(insert.Execute());
    EXPECT_EQ(insert.GetRecordsAffected(), 3);
    EXPECT_TRUE(linhas().isEmpty());
    // The command is still alive here. SQLite refuses to drop a table while a statement on the
    // connection is unfinished, so this would raise if the command held one.
    EXPECT_NO_THROW(db.Execute("DROP TABLE T"));
}

TEST(Parameter, ValueReads) {
    CADOParameter p(adVarWChar, 0, adParamInput, "p");
    p.SetValue(QString());
    EXPECT_EQ(p.GetSize(), 0);
    QVariant v;
    p.GetValue(v);
    EXPECT_TRUE(v.isNull()); // the empty text is written as null
    // Reading null as a number succeeds and writes 0; the 5 is there to show that the variable was
    // written.
    int i = 5;
    EXPECT_TRUE(p.GetValue(i));
    EXPECT_EQ(i, 0);

    p.SetValue(QStringLiteral("texto"));
    EXPECT_EQ(p.GetSize(), 5); // the first text to give a size
    QString text;
    p.GetValue(text);
    EXPECT_EQ(text, "texto");

    CADOParameter d(adDouble);
    d.SetValue(8.5);
    EXPECT_EQ(d.GetSize(), 8);
    d.GetValue(text);
    EXPECT_EQ(text, "8.5");
    // A refused read returns false and leaves the target alone, which the preset date makes
    // visible; the "x" below does the same for a yes/no value read as text.
    CDateTime date(2024, 1, 1);
    EXPECT_FALSE(d.GetValue(date)); // a number is no date here
    EXPECT_EQ(date, CDateTime(2024, 1, 1));

    CADOParameter b(adBoolean);
    b.SetValue(QVariant(true));
    text = "x";
    EXPECT_FALSE(b.GetValue(text));
    EXPECT_EQ(text, "x");
}

TEST(Catalog, CreatesOnlyNewFilesInExistingFolders) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Nova.mdb");
    CADOXCatalog catalog;
    ASSERT_TRUE(catalog.CreateDatabase(path));
    EXPECT_TRUE(catalog.GetConnectionString().contains("Data Source=" + path + ";"));
    CADODatabase db;
    ASSERT_TRUE(db.Open(path));
    db.Execute("CREATE TABLE Definicoes (Versao LONG)");
    db.Execute("INSERT INTO Definicoes VALUES (18)");
    db.Close();
    const qint64 size = QFileInfo(path).size();

    // The refusal must come before the file is touched: the same size and the row still found
    // below show that its contents survived.
    try {
        catalog.CreateDatabase(path);
        FAIL() << "no exception";
    } catch (const CADOException& e) {
        EXPECT_TRUE(e.GetErrorMessage().startsWith("A base de dados já existe"))
            << e.GetErrorMessage().toStdString();
    }
    EXPECT_EQ(QFileInfo(path).size(), size);
    db.Open(path);
    CADORecordset rs(&db);
    rs.Open("SELECT Versao FROM Definicoes");
    EXPECT_EQ(rs.GetRecordCount(), 1);

    // SQLite creates files but not folders, so this fails; the connection string nevertheless
    // names the path that was tried.
    const QString inMissingFolder = dir.filePath("falta/Nova.mdb");
    EXPECT_THROW(catalog.CreateDatabase(inMissingFolder), CADOException);
    EXPECT_TRUE(catalog.GetConnectionString().contains(inMissingFolder));
    EXPECT_FALSE(QFile::exists(inMissingFolder));

    // A link that leads nowhere is a name taken too: SQLite would make the file where it leads.
    const QString ligacao = dir.filePath("Ligacao.mdb");
    const QString destino = dir.filePath("Destino.mdb");
    ASSERT_TRUE(QFile::link(destino, ligacao));
    EXPECT_THROW(catalog.CreateDatabase(ligacao), CADOException);
    EXPECT_FALSE(QFile::exists(destino));
    // QFile::exists follows links and would call this name free; NomeOcupado must count the link
    // itself.
    EXPECT_TRUE(CADOXCatalog::NomeOcupado(ligacao));
    EXPECT_TRUE(CADOXCatalog::NomeOcupado(path));
    EXPECT_FALSE(CADOXCatalog::NomeOcupado(destino));
}

TEST(Catalog, AddTableFromDefinition) {
    QTemporaryDir dir;
    const QString path = dir.filePath("Tabelas.mdb");
    CADOXCatalog catalog;
    catalog.CreateDatabase(path);
    ASSERT_TRUE(catalog.Open(path));

    CADOXTableDef table;
    table.Create("LegendaTurmas");
    table.AddField("NumEpoca", adInteger);
    table.AddField("Turma", adVarWChar, 50);
    table.AddField("Impressao", adBoolean);
    table.AddField("Apagar", adDouble);
    // The first call removes the column, the second finds none and answers false without raising.
    // The column has to be gone before AddTable, since the INSERT below gives three values without
    // naming columns.
    EXPECT_TRUE(table.DeleteField("Apagar"));
    EXPECT_FALSE(table.DeleteField("Apagar"));
    CADOXIndexDef key;
    key.Create("PrimaryKey");
    key.AddField("NumEpoca");
    key.AddField("Turma");
    key.SetPrimaryKey();
    table.AddIndex(key);
    ASSERT_TRUE(catalog.AddTable(table));

    CADODatabase db;
    db.Open(path);
    db.Execute("INSERT INTO LegendaTurmas VALUES (1, '10A', -1)");
    // The same number with a Turma that differs only in case breaks the primary key: text keys in
    // a table made this way compare without case.
    EXPECT_THROW(db.Execute("INSERT INTO LegendaTurmas VALUES (1, '10a', 0)"), CADOException);
    CADORecordset rs(&db);
    rs.Open("LegendaTurmas", CADORecordset::openTable);
    CADOColumnInfo info;
    ASSERT_TRUE(rs.GetFieldInfo("Turma", &info));
    EXPECT_EQ(info.m_lDefinedSize, 50);
    // The -1 stored above reads as "T", so the column is still known as yes/no after its
    // definition went through the file.
    QString flag;
    rs.GetFieldValueString("Impressao", flag);
    EXPECT_EQ(flag, "T");
}
