/*
 * Checks a newly made school database against the table definitions in CDatabaseSchema: table
 * names, keys, first rows, declared text widths, and the refusal to create over something that
 * exists. The two helpers read the structure back from SQLite's own catalogue, so the definitions
 * are compared with what the database really holds. The fixture gives each test its own database,
 * which is why a test may empty a table, add one or close the connection.
 */
#include "SchoolDbFixture.h"

#include <QFile>

namespace {

// The primary-key columns of a table as the database reports them, in key order.
QStringList KeyColumns(CADODatabase* db, const QString& table) {
    CADORecordset rs(db);
    // SQLite reports pk as 0 for a column outside the key and otherwise as its place in the key,
    // counted from 1. A table without a key gives an empty list.
    rs.Open(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"),
            QVariantList{table});
    QStringList key;
    while (!rs.IsEof()) {
        QString name;
        rs.GetFieldValueString(QStringLiteral("name"), name);
        key << name;
        rs.MoveNext();
    }
    return key;
}

QStringList TableNames(CADODatabase* db) {
    CADORecordset rs(db);
    rs.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"),
            CADORecordset::openQuery);
    QStringList names;
    while (!rs.IsEof()) {
        QString name;
        rs.GetFieldValueString(QStringLiteral("name"), name);
        names << name;
        rs.MoveNext();
    }
    return names;
}

} // namespace

using SchemaTest = SchoolDbFixture;

TEST_F(SchemaTest, NewDatabaseHasThePermanentTablesWithTheirKeys) {
    const auto& tables = CDatabaseSchema::PermanentTables();
    // Stops the test at once when the set of tables changes; the totals further down then need the
    // same care.
    ASSERT_EQ(tables.size(), 37u);

    QStringList expected;
    for (const auto& t : tables)
        expected << t.name;
    // Both sides sort by case-sensitive comparison, so the two lists can be compared element by
    // element.
    expected.sort();
    EXPECT_EQ(TableNames(db.get()), expected) << "no code-mapping or temporary table in a new file";

    // These totals count over the definitions, so a table that loses its key or its NumEpoca
    // column shows up even when file and definition agree.
    int withoutKey = 0;
    int withoutNumEpoca = 0;
    for (const auto& t : tables) {
        EXPECT_EQ(KeyColumns(db.get(), t.name), t.key) << qPrintable(t.name);
        withoutKey += t.key.isEmpty() ? 1 : 0;
        withoutNumEpoca += t.hasNumEpoca() ? 0 : 1;
    }
    EXPECT_EQ(withoutKey, 2) << "Definicoes and Email";
    EXPECT_EQ(withoutNumEpoca, 10) << "the master tables, Definicoes and Email";
    // The loop compares the file with the definitions; this literal list pins the definition
    // itself, with the order of the key columns.
    EXPECT_EQ(KeyColumns(db.get(), QStringLiteral("AtribuicaoDocentes")),
              (QStringList{"NumEpoca", "NumDoc", "Turma", "Disciplina", "TipoAula", "Turno"}));
}

TEST_F(SchemaTest, NewDatabaseHoldsVersionAndDefaultNameSets) {
    EXPECT_EQ(CDatabaseSchema::ReadVersion(db.get()), 18);
    EXPECT_TRUE(CDatabaseSchema::CheckVersion(db.get()));
    EXPECT_EQ(Count("Definicoes"), 1);
    EXPECT_EQ(Count("Email"), 1);
    EXPECT_GE(Count("Dias", "NumEpoca=0"), 5);
    EXPECT_GE(Count("Horas", "NumEpoca=0"), 10);
    EXPECT_GE(Count("HorasExtra", "NumEpoca=0"), 1);
    EXPECT_EQ(Scalar("SELECT NomeDia FROM Dias WHERE NumEpoca=0 AND NumDia=2").toString(), QString("Terça"));
    EXPECT_EQ(Scalar("SELECT Nomehora FROM Horas WHERE NumEpoca=0 AND Hora=1").toString(),
              QString("08:00 - 08:50"));
    // The default names are stored under NumEpoca 0 although no term row exists yet.
    EXPECT_EQ(Count("Epocas"), 0);
}

TEST_F(SchemaTest, VersionCheckRefusesOtherVersionsAndAnEmptyTable) {
    // The cases run in order on one database. The DELETE has to stay last: after it an UPDATE
    // would find no row to change.
    struct Case {
        const char* setup;
        bool accepted;
    } cases[] = {
        {"UPDATE Definicoes SET Versao=18", true},
        {"UPDATE Definicoes SET Versao=17", false},
        {"UPDATE Definicoes SET Versao=19", false},
        {"DELETE FROM Definicoes", false},
    };
    for (const auto& c : cases) {
        db->Execute(QString::fromLatin1(c.setup));
        // A new message for each case: acceptance must leave it empty, refusal must fill it.
        QString message;
        EXPECT_EQ(CDatabaseSchema::CheckVersion(db.get(), &message), c.accepted) << c.setup;
        EXPECT_EQ(message, c.accepted ? QString() : QStringLiteral("Versão incorrecta da base dados."))
            << c.setup;
    }
}

TEST_F(SchemaTest, TextKeysCompareWithoutCaseAndDuplicatesFail) {
    db->Execute("INSERT INTO Turmas (Sigla, Titulo, Epoca_Inicio, Epoca_Fim) VALUES ('10A', 'x', 0, 0)");
    EXPECT_THROW(
        db->Execute("INSERT INTO Turmas (Sigla, Titulo, Epoca_Inicio, Epoca_Fim) VALUES ('10a', 'y', 0, 0)"),
        CADOException);
    // The search for '10a' finds the row stored as '10A', and the count of 1 shows that the
    // refused insert added nothing.
    EXPECT_EQ(Count("Turmas", "Sigla='10a'"), 1);
    // A key column refuses null.
    EXPECT_THROW(db->Execute("INSERT INTO Aulas (NumEpoca, Turma) VALUES (1, NULL)"), CADOException);
}

TEST_F(SchemaTest, DeclaredWidthsReadBack) {
    EXPECT_EQ(CDatabaseSchema::GetColumnSize(db.get(), "Turmas", "Sigla"), 50);
    EXPECT_EQ(CDatabaseSchema::GetColumnSize(db.get(), "AtribuicaoDisciplinas", "TipoAula"), 3);
    EXPECT_EQ(CDatabaseSchema::GetColumnSize(db.get(), "AtribuicaoDisciplinas", "NomeTurno"), 5);
    // An unknown column gives 0, not an exception.
    EXPECT_EQ(CDatabaseSchema::GetColumnSize(db.get(), "Turmas", "NoSuchColumn"), 0);
    CADORecordset rs(db.get());
    // The declared width must also reach code that only holds an open recordset.
    rs.Open("SELECT * FROM Docentes", CADORecordset::openQuery);
    CADOColumnInfo info;
    ASSERT_TRUE(rs.GetFieldInfo("Codigo", &info));
    EXPECT_EQ(info.m_lDefinedSize, 50);
}

TEST_F(SchemaTest, CodeMappingTablesTakeTheirWidthsFromTheMasterColumns) {
    EXPECT_EQ(CDatabaseSchema::CodeMappingTables().size(), 7u);
    EXPECT_TRUE(CDatabaseSchema::CreateCodeMappingTable(db.get(), "CodigoTurmasXml"));
    EXPECT_FALSE(CDatabaseSchema::CreateCodeMappingTable(db.get(), "CodigoTurmasXml")) << "only when missing";
    // Turmas.Sigla is declared with 50, so the mapping column gets 2 * 50 = 100.
    EXPECT_EQ(CDatabaseSchema::GetColumnSize(db.get(), "CodigoTurmasXml", "Sigla"), 100)
        << "twice Turmas.Sigla";
    EXPECT_EQ(KeyColumns(db.get(), "CodigoTurmasXml"), (QStringList{"NumEpoca", "Sigla"}));

    EXPECT_TRUE(CDatabaseSchema::CreateCodeMappingTable(db.get(), "CodigoSalasXml"));
    // SQLite keeps index names unique within a database, so one table at most can own an index of
    // this name.
    EXPECT_EQ(Scalar("SELECT COUNT(*) FROM sqlite_master WHERE type='index' AND name='Sigla_Index'").toInt(),
              1);
    // False therefore has two meanings: the table was there already, or the name is not a
    // code-mapping table.
    EXPECT_FALSE(CDatabaseSchema::CreateCodeMappingTable(db.get(), "Turmas")) << "not a code-mapping table";
}

TEST_F(SchemaTest, TemporaryTablesAreCreatedEmptyEachTime) {
    EXPECT_EQ(CDatabaseSchema::TemporaryTables().size(), 4u);
    for (const auto& t : CDatabaseSchema::TemporaryTables()) {
        CDatabaseSchema::CreateTemporaryTable(db.get(), t.name);
        EXPECT_TRUE(CDatabaseSchema::TableExists(db.get(), t.name));
    }
    // One row is put in so that the second creation has something to clear.
    db->Execute("INSERT INTO AulasTmp (NumEpoca, Turma, Disciplina, TipoAula, NumTurno, Sala) "
                "VALUES (1, 'A', 'B', 'Teo', 0, 'S')");
    CDatabaseSchema::CreateTemporaryTable(db.get(), "AulasTmp");
    EXPECT_EQ(Count("AulasTmp"), 0);
    // Creating replaces the table's content, so the name of a permanent table must throw and not
    // cost the school its lessons.
    EXPECT_THROW(CDatabaseSchema::CreateTemporaryTable(db.get(), "Aulas"), CADOException);
    EXPECT_EQ(KeyColumns(db.get(), "AulasDocentesTmp").size(), 8);
}

TEST_F(SchemaTest, CreateSchemaOnAFilledDatabaseFailsAndChangesNothing) {
    EXPECT_THROW(CDatabaseSchema::CreateSchema(db.get()), CADOException);
    // A single row shows that the first rows were not inserted again, and level 0 that the failed
    // call left no transaction open.
    EXPECT_EQ(Count("Definicoes"), 1);
    EXPECT_EQ(db->GetTransactionLevel(), 0);
}

TEST_F(SchemaTest, NewFileIsRefusedWhereAFileExists) {
    db->Execute("INSERT INTO Turmas (Sigla) VALUES ('10A')");
    // The connection is closed around the attempt, so the refusal comes from the file being there
    // and not from its being in use here.
    db->Close();
    EXPECT_THROW(CDatabaseSchema::CreateDatabaseFile(school.path), CADOException);
    db->Open(school.path);
    EXPECT_EQ(Count("Turmas"), 1) << "the existing school is left as it was";

    // The folder does not exist, so the creation must fail without leaving a file behind.
    const QString missingFolder = school.path + QStringLiteral(".d/Orvo.mdb");
    EXPECT_THROW(CDatabaseSchema::CreateDatabaseFile(missingFolder), CADOException);
    EXPECT_FALSE(QFile::exists(missingFolder));
}
