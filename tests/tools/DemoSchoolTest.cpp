/*
 * Checks the school that CDemoSchool generates, for the most part by writing it to a database
 * file, opening that file again and querying the rows. SWrittenSchool does the writing and
 * opening, Rows and Count run the SQL, and TableDump turns a whole database into one comparable
 * text. Many checks are queries that count offending rows and expect 0. The small size serves the
 * tests on repeatability, completeness and refusal to overwrite, while the tests of
 * NormalDemoSchool share one placed school of normal size and must therefore only read it.
 */
#include "DemoSchool.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/DatabaseSchema.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>

namespace {

// A demo school written to a file in a temporary folder and opened again.
struct SWrittenSchool {
    // Declared before db so that the connection is closed before the folder is removed, members
    // being destroyed in reverse order.
    QTemporaryDir dir;
    QString path;
    CADODatabase db;

    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // write is recorded with ADD_FAILURE and the opening below still runs. The generator itself is
    // gone afterwards: the tests see only what reached the file.
    SWrittenSchool(CDemoSchool::ESize size, bool placed, const QString& name = QStringLiteral("demo.mdb")) {
        path = dir.filePath(name);
        QString error;
        const CDemoSchool school(size);
        if (!school.CreateDatabase(path, placed, &error))
            ADD_FAILURE() << error.toStdString();
        db.Open(path);
    }
};

// Every row of a query, each as its values joined by "|".
QStringList Rows(CADODatabase& db, const QString& sql, const QVariantList& params = {}) {
    CADORecordset rs(&db);
    QStringList rows;
    try {
        // A query that cannot be opened fails the test here and gives no rows. The caller goes on,
        // so it has to cope with an empty list.
        rs.Open(sql, params);
    } catch (const CADOException& e) {
        ADD_FAILURE() << e.GetErrorMessage().toStdString();
        return rows;
    }
    for (; !rs.IsEof(); rs.MoveNext()) {
        QStringList values;
        for (int i = 0; i < rs.GetFieldCount(); ++i) {
            QString v;
            rs.GetFieldValueString(i, v);
            values << v;
        }
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// Reads the first row as one number, so the query must select a single column: a joined text such
// as "5|6" converts to 0. Without rows the result is -1, which keeps a failed query from passing
// for a count of 0.
int Count(CADODatabase& db, const QString& sql, const QVariantList& params = {}) {
    const QStringList rows = Rows(db, sql, params);
    return rows.isEmpty() ? -1 : rows.front().toInt();
}

// Every table's rows in a fixed order.
QString TableDump(CADODatabase& db) {
    QString dump;
    for (const auto& table : CDatabaseSchema::PermanentTables()) {
        // Sorting by every column position, "1,2,3" for a table of three columns, makes the order
        // depend on the values alone and not on the order of insertion.
        QStringList order;
        for (std::size_t i = 1; i <= table.columns.size(); ++i)
            order << QString::number(i);
        // The name stands on a line of its own ahead of the rows; the test of the placed variant
        // finds a table's section by it.
        dump += table.name + QLatin1Char('\n');
        dump += Rows(db, QStringLiteral("SELECT * FROM [%1] ORDER BY %2")
                             .arg(table.name, order.join(QLatin1Char(','))))
                    .join(QLatin1Char('\n'));
        dump += QLatin1Char('\n');
    }
    return dump;
}

} // namespace

TEST(DemoSchool, TwoRunsWriteTheSameRows) {
    SWrittenSchool first(CDemoSchool::ESize::Small, true, QStringLiteral("a.mdb"));
    SWrittenSchool second(CDemoSchool::ESize::Small, true, QStringLiteral("b.mdb"));
    const QString dump = TableDump(first.db);
    EXPECT_EQ(dump, TableDump(second.db));
    // Two empty dumps would be equal too, so the text must also have a real size.
    EXPECT_GT(dump.size(), 10000);
}

TEST(DemoSchool, PlacedVariantDiffersOnlyInTheLessons) {
    SWrittenSchool placed(CDemoSchool::ESize::Small, true, QStringLiteral("a.mdb"));
    SWrittenSchool empty(CDemoSchool::ESize::Small, false, QStringLiteral("b.mdb"));
    // Cuts the section of Aulas out of the dump, from the line break before its name to the one
    // before AulasApoio. This relies on AulasApoio coming after Aulas in the schema's list: a
    // table placed between them would be cut as well and no longer compared.
    auto withoutLessons = [](CADODatabase& db) {
        QString dump = TableDump(db);
        // The line break on both sides of the name keeps this from matching AulasApoio or a longer
        // word. If the name is not found the index is -1, which the first expectation below
        // reports.
        const int from = dump.indexOf(QStringLiteral("\nAulas\n"));
        const int to = dump.indexOf(QStringLiteral("\nAulasApoio\n"));
        EXPECT_GT(from, 0);
        EXPECT_GT(to, from);
        return dump.remove(from, to - from);
    };
    EXPECT_EQ(withoutLessons(placed.db), withoutLessons(empty.db));
}

TEST(DemoSchool, FillsEveryTableTheTermLoadReads) {
    // Written without placing the lessons, so every table listed must have rows while Aulas,
    // checked after them, must have none.
    SWrittenSchool school(CDemoSchool::ESize::Small, false);
    const char* tables[] = {"Definicoes",
                            "Epocas",
                            "Dias",
                            "Horas",
                            "HorasExtra",
                            "Cores",
                            "ParametrosOptimizacao",
                            "Categorias",
                            "GrupoDocentes",
                            "Docentes",
                            "TiposSala",
                            "Salas",
                            "Disciplinas",
                            "Cursos",
                            "Turmas",
                            "PlanoCursos",
                            "AtribuicaoDisciplinas",
                            "DuracaoAulas",
                            "AtribuicaoDocentes",
                            "AgrupamentoDisciplinas",
                            "EspacamentoDisciplinasEx",
                            "DirectorTurma",
                            "ServicoDocente",
                            "AulasApoio",
                            "ProibicaoTurmas",
                            "ProibicaoDocentes",
                            "ProibicaoSalas",
                            "ProibicaoDisciplinas"};
    for (const char* t : tables)
        EXPECT_GT(Count(school.db, QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QLatin1String(t))), 0)
            << t;
    EXPECT_EQ(Count(school.db, QStringLiteral("SELECT COUNT(*) FROM Aulas")), 0);
    // Both columns come back as one row joined by "|": the starting term is 1 and the version is
    // 18.
    EXPECT_EQ(Rows(school.db, QStringLiteral("SELECT EpocaInicio, Versao FROM Definicoes")),
              QStringList{"1|18"});
    // A subject group across two classes and one inside a class; divisions.
    EXPECT_GT(
        Count(school.db, QStringLiteral("SELECT COUNT(*) FROM (SELECT NomeGrupo FROM AgrupamentoDisciplinas "
                                        "GROUP BY NomeGrupo HAVING COUNT(DISTINCT Turma) > 1)")),
        0);
    EXPECT_GT(
        Count(school.db, QStringLiteral("SELECT COUNT(*) FROM AtribuicaoDisciplinas WHERE NumDivisao > 0")),
        0);
}

// Rows that the term load would report and leave out: the demo school has none.
TEST(DemoSchool, LoadsWithoutAnyDataProblem) {
    // Placed, so that the check for lessons outside the grid has rows of Aulas to look at.
    SWrittenSchool school(CDemoSchool::ESize::Small, true);
    // A condition that holds when row x of the outer query belongs to an existing assignment,
    // identified by class, subject, lesson type and division. The tables name the division
    // differently, so %1 takes the column: NumDivisao for DuracaoAulas, Turno for
    // AtribuicaoDocentes. The outer query must give its table the alias x.
    const QString assignment = QStringLiteral("EXISTS (SELECT 1 FROM AtribuicaoDisciplinas d WHERE d.Turma = "
                                              "x.Turma AND d.Disciplina = x.Disciplina AND "
                                              "d.TipoAula = x.TipoAula AND d.NumDivisao = x.%1)");
    // Each query counts the rows that break one rule, so the right answer is 0 throughout. In SQL
    // a NULL compared with NOT IN is neither true nor false, and such a row is not counted. The
    // durations of a subject group are compared lesson number by lesson number: if lesson 1 lasts
    // 2 hours for one member and 1 for another, that group and lesson are counted. Term names are
    // looked up through the index columns of Epocas, since a term may use the names of another
    // number.
    struct {
        const char* what;
        QString sql;
    } cases[] = {
        {"teacher of an unknown category", "SELECT COUNT(*) FROM Docentes d WHERE NOT EXISTS (SELECT 1 FROM "
                                           "Categorias c WHERE c.Sigla = d.Categoria)"},
        {"teacher of an unknown group",
         "SELECT COUNT(*) FROM Docentes d WHERE d.IDGrupo <> 0 AND NOT EXISTS (SELECT "
         "1 FROM GrupoDocentes g WHERE g.IDGrupo = d.IDGrupo)"},
        {"room of an unknown type",
         "SELECT COUNT(*) FROM Salas s WHERE NOT EXISTS (SELECT 1 FROM TiposSala t WHERE t.Sigla = s.Tipo)"},
        {"subject room type unknown", "SELECT COUNT(*) FROM Disciplinas d WHERE (d.Aulas_Teoricas <> 0 AND "
                                      "d.Tipo_Sala_Teorica NOT IN (SELECT Sigla "
                                      "FROM TiposSala)) OR (d.Aulas_Praticas <> 0 AND d.Tipo_Sala_Pratica "
                                      "NOT IN (SELECT Sigla FROM TiposSala)) OR "
                                      "d.Tipo_Sala_Teorica_Pratica NOT IN (SELECT Sigla FROM TiposSala) OR "
                                      "d.Tipo_Sala_Laboratorio NOT IN (SELECT "
                                      "Sigla FROM TiposSala)"},
        {"assignment of an unknown class or subject",
         "SELECT COUNT(*) FROM AtribuicaoDisciplinas a WHERE a.Turma NOT IN (SELECT Sigla FROM Turmas) OR "
         "a.Disciplina "
         "NOT IN (SELECT Sigla FROM Disciplinas)"},
        {"lesson type without a room type",
         "SELECT COUNT(*) FROM AtribuicaoDisciplinas a JOIN Disciplinas d ON d.Sigla = a.Disciplina WHERE "
         "CASE "
         "a.TipoAula WHEN 'Teo' THEN d.Aulas_Teoricas <> 0 AND d.Tipo_Sala_Teorica IS NOT NULL WHEN 'Pra' "
         "THEN "
         "d.Aulas_Praticas <> 0 AND d.Tipo_Sala_Pratica IS NOT NULL WHEN 'TP' THEN "
         "d.Tipo_Sala_Teorica_Pratica IS NOT "
         "NULL WHEN 'Lab' THEN d.Tipo_Sala_Laboratorio IS NOT NULL ELSE 0 END = 0"},
        {"preferred room unknown",
         "SELECT COUNT(*) FROM AtribuicaoDisciplinas WHERE SalaPreferencial <> '' AND "
         "SalaPreferencial NOT IN (SELECT Sigla FROM Salas)"},
        {"durations not one per lesson",
         "SELECT COUNT(*) FROM AtribuicaoDisciplinas a WHERE a.NumAulas <> (SELECT COUNT(*) FROM "
         "DuracaoAulas u WHERE "
         "u.Turma = a.Turma AND u.Disciplina = a.Disciplina AND u.TipoAula = a.TipoAula AND u.NumDivisao = "
         "a.NumDivisao)"},
        {"durations of no assignment",
         "SELECT COUNT(*) FROM DuracaoAulas x WHERE NOT " + assignment.arg("NumDivisao")},
        {"teachers of no assignment",
         "SELECT COUNT(*) FROM AtribuicaoDocentes x WHERE NOT " + assignment.arg("Turno")},
        {"unknown teacher",
         "SELECT COUNT(*) FROM (SELECT NumDoc FROM AtribuicaoDocentes UNION ALL SELECT NumDoc FROM "
         "AulasApoio UNION ALL SELECT NumDoc FROM ServicoDocente UNION ALL SELECT NumDoc FROM "
         "ProibicaoDocentes) WHERE NumDoc NOT IN (SELECT Numero FROM Docentes)"},
        {"assignment without a teacher", "SELECT COUNT(*) FROM AtribuicaoDisciplinas a WHERE NOT EXISTS "
                                         "(SELECT 1 FROM AtribuicaoDocentes t WHERE "
                                         "t.Turma = a.Turma AND t.Disciplina = a.Disciplina AND t.TipoAula = "
                                         "a.TipoAula AND t.Turno = a.NumDivisao)"},
        {"group member unknown",
         "SELECT COUNT(*) FROM AgrupamentoDisciplinas x WHERE NOT " + assignment.arg("NumDivisao")},
        {"assignment in two groups",
         "SELECT COUNT(*) FROM (SELECT Turma, Disciplina, TipoAula, NumDivisao FROM "
         "AgrupamentoDisciplinas GROUP BY 1, 2, 3, 4 HAVING COUNT(*) > 1)"},
        {"group members with other durations",
         "SELECT COUNT(*) FROM (SELECT g.NomeGrupo, u.NumAula FROM AgrupamentoDisciplinas g JOIN "
         "DuracaoAulas u ON "
         "u.Turma = g.Turma AND u.Disciplina = g.Disciplina AND u.TipoAula = g.TipoAula AND u.NumDivisao = "
         "g.NumDivisao GROUP BY 1, 2 HAVING COUNT(DISTINCT u.DuracaoAula) > 1)"},
        {"spacing member unknown",
         "SELECT COUNT(*) FROM EspacamentoDisciplinasEx x WHERE NOT " + assignment.arg("Turno")},
        {"spacing rule not uniform",
         "SELECT COUNT(*) FROM (SELECT NumEspaco FROM EspacamentoDisciplinasEx GROUP BY NumEspaco HAVING "
         "COUNT(DISTINCT EspacoDias) > 1 OR COUNT(DISTINCT EspacoHoras) > 1 OR COUNT(DISTINCT Almoco) > 1 OR "
         "COUNT(DISTINCT SoTurma) > 1)"},
        {"subject marks of no assignment",
         "SELECT COUNT(*) FROM ProibicaoDisciplinas x WHERE NOT " + assignment.arg("NumDivisao")},
        {"marks of unknown classes or rooms",
         "SELECT COUNT(*) FROM (SELECT Turma AS k FROM ProibicaoTurmas WHERE Turma NOT IN (SELECT Sigla FROM "
         "Turmas) "
         "UNION ALL SELECT Sala FROM ProibicaoSalas WHERE Sala NOT IN (SELECT Sigla FROM Salas))"},
        {"extra hour not named in the term",
         "SELECT COUNT(*) FROM (SELECT NumHoraExtra AS k FROM ServicoDocente UNION ALL SELECT HoraExtra FROM "
         "AulasApoio) "
         "WHERE k NOT IN (SELECT NumHoraExtra FROM HorasExtra WHERE NumEpoca = 1)"},
        {"course plan of an unknown course",
         "SELECT COUNT(*) FROM PlanoCursos WHERE CodigoCurso NOT IN (SELECT Codigo "
         "FROM Cursos) OR SiglaTurma NOT IN (SELECT Sigla FROM Turmas)"},
        {"director not a teacher of the class",
         "SELECT COUNT(*) FROM DirectorTurma d WHERE NOT EXISTS (SELECT 1 FROM AtribuicaoDocentes t WHERE "
         "t.Turma = "
         "d.Turma AND t.NumDoc = d.NumDoc) OR d.Sala NOT IN (SELECT Sigla FROM Salas)"},
        {"lesson outside the grid",
         "SELECT COUNT(*) FROM Aulas WHERE Dia NOT BETWEEN 1 AND 5 OR Hora NOT BETWEEN 1 "
         "AND (SELECT COUNT(*) FROM Horas WHERE NumEpoca = 1)"},
        {"term names missing", "SELECT COUNT(*) FROM Epocas e WHERE (SELECT COUNT(*) FROM Dias d WHERE "
                               "d.NumEpoca = e.IndiceTabNomeDias) <> "
                               "e.Numero_Dias OR (SELECT COUNT(*) FROM Horas h WHERE h.NumEpoca = "
                               "e.IndiceTabNomeHoras) <> e.Numero_Horas"},
    };
    // A query that fails gives -1, so it is reported here as well and does not count as a rule
    // kept.
    for (const auto& c : cases)
        EXPECT_EQ(Count(school.db, c.sql), 0) << c.what;
}

// Whatever sits at the path is not the writer's: a file, a link to another school's database, a
// link that leads nowhere (the school would be written where it leads). Each is refused and left
// as it was, and nothing is made anywhere.
TEST(DemoSchool, RefusesAnExistingFileOrLinkAndLeavesItAlone) {
    struct SCaso {
        const char* nome;
        bool ligacao;
        // Matters only for a link: whether the file it points to is there. For the plain file the
        // value is false and is not looked at.
        bool destinoExiste;
    };
    const SCaso casos[] = {
        {"ficheiro", false, false}, {"ligacao a outra base", true, true}, {"ligacao pendente", true, false}};
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Orvo.mdb"));
        const QString destino = dir.filePath(QStringLiteral("Outra.mdb"));
        // The file whose contents must survive: the path itself in the first case, the target of
        // the link in the other two.
        const QString ficheiro = caso.ligacao ? destino : path;
        // Skipped only for the link that leads nowhere, which needs its target to be absent.
        if (!caso.ligacao || caso.destinoExiste) {
            QFile f(ficheiro);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("keep me");
        }
        if (caso.ligacao) {
            // Makes a link at path that points to destino; the target need not exist for this to
            // succeed.
            ASSERT_TRUE(QFile::link(destino, path));
        }
        QString error;
        EXPECT_FALSE(CDemoSchool(CDemoSchool::ESize::Small).CreateDatabase(path, false, &error));
        // QFile::exists follows links and answers false for one that leads nowhere, so the third
        // case gets this message only if the link itself is noticed.
        EXPECT_TRUE(error.contains(QStringLiteral("já existe"))) << error.toStdString();
        if (!caso.ligacao || caso.destinoExiste) {
            QFile f(ficheiro);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArray("keep me"));
        } else {
            // Opening the path for writing would have created the target through the link.
            EXPECT_FALSE(QFile::exists(destino));
        }
        // The entry at the path must also keep its kind: a link replaced by an ordinary file would
        // leave the target intact and still be wrong.
        EXPECT_EQ(QFileInfo(path).isSymLink(), caso.ligacao);
    }
}

TEST(DemoSchool, SizesParseFromTheCommandLine) {
    // Starts at a size other than the first one expected, so that the first check proves the value
    // was written.
    CDemoSchool::ESize size = CDemoSchool::ESize::Normal;
    EXPECT_TRUE(CDemoSchool::ParseSize(QStringLiteral("large"), &size));
    EXPECT_EQ(size, CDemoSchool::ESize::Large);
    // The capital letter shows that case is ignored.
    EXPECT_TRUE(CDemoSchool::ParseSize(QStringLiteral("Small"), &size));
    EXPECT_EQ(size, CDemoSchool::ESize::Small);
    // An unknown name returns false and leaves the size as it was, here still Small from the call
    // before.
    EXPECT_FALSE(CDemoSchool::ParseSize(QStringLiteral("huge"), &size));
    EXPECT_EQ(size, CDemoSchool::ESize::Small);
}

TEST(DemoSchool, LargeSizeHasAboutAHundredClasses) {
    // Looks at the generated school in memory, without writing a file.
    const CDemoSchool school(CDemoSchool::ESize::Large);
    EXPECT_GE(school.Classes().size(), 95u);
    EXPECT_LE(school.Classes().size(), 105u);
    std::size_t units = 0;
    // An assignment holds one duration for each of its weekly lessons, so durations of 2 and 1
    // hours add two units, not three. Lessons() is compared by lesson in the same way, while the
    // Aulas table has a row for each hour.
    for (const auto& a : school.Assignments())
        units += a.duracoes.size();
    EXPECT_EQ(school.Lessons().size(), units); // every lesson placed
}

// One normal-size school, fully placed, shared by the checks below.
class NormalDemoSchool : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. The tests share the result, so a change made
    // by one would be seen by those that follow; db() can be used only until TearDownTestSuite.
    static void SetUpTestSuite() {
        s_school = std::make_unique<SWrittenSchool>(CDemoSchool::ESize::Normal, true);
    }
    // Closes the database and removes its folder as soon as the suite ends, instead of leaving
    // that to the destruction of static objects at program exit.
    static void TearDownTestSuite() { s_school.reset(); }
    CADODatabase& db() { return s_school->db; }
    static std::unique_ptr<SWrittenSchool> s_school;
};
// A static data member that is not inline needs this one definition outside its class.
std::unique_ptr<SWrittenSchool> NormalDemoSchool::s_school;

// Each figure must lie in a range, and equal bounds ask for an exact number. The last check takes
// the year from the class name by dropping its final letter, so "10A" gives "10"; ordering by
// length before text puts 7, 8 and 9 ahead of 10, which plain text order would not.
TEST_F(NormalDemoSchool, CountsAreThoseOfTheSchool) {
    struct {
        const char* sql;
        int low, high;
    } cases[] = {
        {"SELECT COUNT(*) FROM Turmas", 28, 32},
        {"SELECT COUNT(*) FROM Docentes", 60, 80},
        {"SELECT COUNT(*) FROM Salas", 35, 35},
        {"SELECT COUNT(*) FROM TiposSala", 4, 5},
        {"SELECT COUNT(*) FROM Disciplinas", 25, 25},
        {"SELECT COUNT(*) FROM Epocas", 1, 1},
        {"SELECT Numero_Dias FROM Epocas", 5, 5},
        {"SELECT COUNT(*) FROM Horas WHERE NumEpoca = 1 AND TipoHora = 1", 10, 12},
        {"SELECT COUNT(*) FROM Horas WHERE NumEpoca = 1 AND TipoHora <> 1", 1, 3},
        {"SELECT COUNT(*) FROM (SELECT DISTINCT SiglaTurma FROM PlanoCursos WHERE AnoCurso >= 1)", 28, 32},
        {"SELECT Duracao_Almoco FROM Epocas", 1, 2},
        {"SELECT COUNT(*) FROM (SELECT DISTINCT NomeGrupo FROM AgrupamentoDisciplinas)", 3, 40},
        {"SELECT COUNT(*) FROM (SELECT DISTINCT NumEspaco FROM EspacamentoDisciplinasEx)", 3, 40},
        {"SELECT COUNT(*) FROM ProibicaoTurmas WHERE TipoHora = 0", 1, 1000},
        {"SELECT COUNT(*) FROM ProibicaoTurmas WHERE TipoHora > 0", 1, 1000},
        {"SELECT COUNT(*) FROM ProibicaoDocentes WHERE TipoHora = 0", 1, 1000},
        {"SELECT COUNT(*) FROM ProibicaoDocentes WHERE TipoHora > 0", 1, 1000},
    };
    for (const auto& c : cases) {
        // The lowest bound in the table is 1, so the -1 of a failed query falls below every range.
        // The queries that read a column of Epocas take its first row, and the count above
        // requires that there is only one.
        const int n = Count(db(), QString::fromLatin1(c.sql));
        EXPECT_GE(n, c.low) << c.sql;
        EXPECT_LE(n, c.high) << c.sql;
    }
    // Classes of every year from the 7th to the 12th.
    EXPECT_EQ(
        Rows(db(), QStringLiteral("SELECT DISTINCT substr(Sigla, 1, length(Sigla) - 1) AS Ano FROM Turmas "
                                  "ORDER BY length(Ano), Ano")),
        (QStringList{"7", "8", "9", "10", "11", "12"}));
}

TEST_F(NormalDemoSchool, EveryClassHasTwentyEightToThirtyFourHoursAWeek) {
    // Placed, a class's week is the cells it has lessons in (subject groups share their cells).
    const QStringList rows =
        Rows(db(), QStringLiteral("SELECT t.Sigla, (SELECT COUNT(*) FROM (SELECT DISTINCT Dia, "
                                  "Hora FROM Aulas a WHERE a.Turma = t.Sigla)) FROM Turmas t"));
    // With no rows the loop would check nothing and the test would pass, so an empty result stops
    // it here.
    ASSERT_FALSE(rows.isEmpty());
    for (const QString& row : rows) {
        // A row reads like "7A|30", and the field after the bar is the number of distinct day and
        // hour pairs. Two lessons of a subject group in the same cell count once, as the class
        // spends that hour only once.
        const int hours = row.section(QLatin1Char('|'), 1).toInt();
        EXPECT_GE(hours, 28) << row.toStdString();
        EXPECT_LE(hours, 34) << row.toStdString();
    }
    // Every lesson is 1 or 2 hours, the durations make the weekly hours, and all of them are placed.
    EXPECT_EQ(
        Count(db(), QStringLiteral("SELECT COUNT(*) FROM DuracaoAulas WHERE DuracaoAula NOT IN (1, 2)")), 0);
    // HorasMax must equal both the sum of the durations and the number of rows in Aulas, which has
    // one row per hour: lessons of 2 and 1 hours need a HorasMax of 3 and three rows. Without any
    // durations the sum is NULL and the first comparison decides nothing, but the count of placed
    // hours is still compared.
    EXPECT_EQ(
        Count(db(),
              QStringLiteral(
                  "SELECT COUNT(*) FROM AtribuicaoDisciplinas d WHERE d.HorasMax <> (SELECT SUM(DuracaoAula) "
                  "FROM DuracaoAulas u WHERE u.Turma = d.Turma AND u.Disciplina = d.Disciplina AND "
                  "u.TipoAula = d.TipoAula AND u.NumDivisao = d.NumDivisao) OR d.HorasMax <> (SELECT "
                  "COUNT(*) FROM Aulas a WHERE a.Turma = d.Turma AND a.Disciplina = d.Disciplina AND "
                  "a.TipoAula = d.TipoAula AND a.NumTurno = d.NumDivisao)")),
        0);
}

TEST_F(NormalDemoSchool, TeacherLoadsFitTheirContracts) {
    // One row per teacher, with four fields: number, contracted hours, hours taught and hours of
    // other service. The hours taught are the HorasMax of every assignment the teacher is given,
    // matched on class, subject, type and division. COALESCE turns the NULL sum of a teacher
    // without assignments or service into 0.
    const QStringList rows = Rows(
        db(),
        QStringLiteral(
            "SELECT d.Numero, d.Numero_Horas_Contratadas, "
            "(SELECT COALESCE(SUM(a.HorasMax), 0) FROM AtribuicaoDocentes t JOIN AtribuicaoDisciplinas a "
            "ON a.Turma = t.Turma AND a.Disciplina = t.Disciplina AND a.TipoAula = t.TipoAula AND "
            "a.NumDivisao = t.Turno WHERE t.NumDoc = d.Numero), "
            "(SELECT COALESCE(SUM(CargaHoraria), 0) FROM ServicoDocente s WHERE s.NumDoc = d.Numero) "
            "FROM Docentes d"));
    ASSERT_FALSE(rows.isEmpty());
    for (const QString& row : rows) {
        const double contract = row.section(QLatin1Char('|'), 1, 1).toDouble();
        const double teaching = row.section(QLatin1Char('|'), 2, 2).toDouble();
        const double service = row.section(QLatin1Char('|'), 3, 3).toDouble();
        EXPECT_LE(contract, 22.0) << row.toStdString();
        EXPECT_LE(teaching, contract) << row.toStdString();
        // Service may go beyond the contract, but not without limit: a teacher with 22 contracted
        // hours, all taught, can have at most 4 hours of service.
        EXPECT_LE(teaching + service, 26.0) << row.toStdString();
    }
    // Nobody teaches two members of one subject group, which meet at the same time.
    EXPECT_EQ(Count(db(), QStringLiteral(
                              "SELECT COUNT(*) FROM (SELECT g.NomeGrupo, t.NumDoc FROM "
                              "AgrupamentoDisciplinas g JOIN AtribuicaoDocentes t ON t.Turma = g.Turma AND "
                              "t.Disciplina = g.Disciplina AND t.TipoAula = g.TipoAula AND t.Turno = "
                              "g.NumDivisao GROUP BY g.NomeGrupo, t.NumDoc HAVING COUNT(*) > 1)")),
              0);
}

TEST_F(NormalDemoSchool, PlacedLessonsBreakNoHardRule) {
    // Aulas does not name the teacher, so the teacher checks join AtribuicaoDocentes on class,
    // subject, type and division. In the class check, lessons outside a group get a NULL name from
    // the LEFT JOIN, and COUNT of the name skips them. Two lessons of one group give 2 names for 2
    // rows and one distinct name, which is allowed; one grouped and one ungrouped give 1 name for
    // 2 rows and are counted. Marks on classes, teachers and subjects forbid an hour only with
    // TipoHora 0, but for rooms any mark excludes a lesson.
    struct {
        const char* what;
        const char* sql;
    } cases[] = {
        {"teacher in two places", "SELECT COUNT(*) FROM (SELECT t.NumDoc, a.Dia, a.Hora FROM Aulas a JOIN "
                                  "AtribuicaoDocentes t ON t.Turma = "
                                  "a.Turma AND t.Disciplina = a.Disciplina AND t.TipoAula = a.TipoAula AND "
                                  "t.Turno = a.NumTurno GROUP BY "
                                  "t.NumDoc, a.Dia, a.Hora HAVING COUNT(*) > 1)"},
        {"room used twice",
         "SELECT COUNT(*) FROM (SELECT Sala, Dia, Hora FROM Aulas GROUP BY Sala, Dia, Hora HAVING "
         "COUNT(*) > 1)"},
        // Two lessons of a class at once only when both belong to the same subject group.
        {"class in two lessons",
         "SELECT COUNT(*) FROM (SELECT a.Turma, a.Dia, a.Hora FROM Aulas a LEFT JOIN AgrupamentoDisciplinas "
         "g ON "
         "g.Turma = a.Turma AND g.Disciplina = a.Disciplina AND g.TipoAula = a.TipoAula AND g.NumDivisao = "
         "a.NumTurno "
         "GROUP BY a.Turma, a.Dia, a.Hora HAVING COUNT(*) > 1 AND (COUNT(g.NomeGrupo) < COUNT(*) OR "
         "COUNT(DISTINCT g.NomeGrupo) > 1))"},
        {"lesson without room", "SELECT COUNT(*) FROM Aulas WHERE Sala IS NULL OR Sala = ''"},
        {"room of another type",
         "SELECT COUNT(*) FROM Aulas a JOIN Salas s ON s.Sigla = a.Sala JOIN Disciplinas d ON d.Sigla = "
         "a.Disciplina "
         "WHERE s.Tipo <> CASE a.TipoAula WHEN 'Teo' THEN d.Tipo_Sala_Teorica WHEN 'Pra' THEN "
         "d.Tipo_Sala_Pratica "
         "WHEN 'TP' THEN d.Tipo_Sala_Teorica_Pratica WHEN 'Lab' THEN d.Tipo_Sala_Laboratorio END"},
        {"lesson on a break",
         "SELECT COUNT(*) FROM Aulas a JOIN Horas h ON h.NumEpoca = 1 AND h.Hora = a.Hora WHERE "
         "h.TipoHora <> 1"},
        {"class forbidden hour",
         "SELECT COUNT(*) FROM Aulas a JOIN ProibicaoTurmas p ON p.Turma = a.Turma AND p.Dia "
         "= a.Dia AND p.Hora = a.Hora WHERE p.TipoHora = 0"},
        {"teacher forbidden hour", "SELECT COUNT(*) FROM Aulas a JOIN AtribuicaoDocentes t ON t.Turma = "
                                   "a.Turma AND t.Disciplina = a.Disciplina "
                                   "AND t.TipoAula = a.TipoAula AND t.Turno = a.NumTurno JOIN "
                                   "ProibicaoDocentes p ON p.NumDoc = t.NumDoc AND "
                                   "p.Dia = a.Dia AND p.Hora = a.Hora WHERE p.TipoHora = 0"},
        {"subject forbidden hour",
         "SELECT COUNT(*) FROM Aulas a JOIN ProibicaoDisciplinas p ON p.Turma = a.Turma AND p.Disciplina = "
         "a.Disciplina AND p.TipoAula = a.TipoAula AND p.NumDivisao = a.NumTurno AND p.Dia = a.Dia AND "
         "p.Hora = a.Hora "
         "WHERE p.TipoHora = 0"},
        {"room forbidden or reserved", "SELECT COUNT(*) FROM Aulas a JOIN ProibicaoSalas p ON p.Sala = "
                                       "a.Sala AND p.Dia = a.Dia AND p.Hora = a.Hora"},
    };
    // Without lessons every query below would give 0, so a well-filled timetable is required
    // before their answers mean anything.
    ASSERT_GT(Count(db(), QStringLiteral("SELECT COUNT(*) FROM Aulas")), 500);
    for (const auto& c : cases)
        EXPECT_EQ(Count(db(), QString::fromLatin1(c.sql)), 0) << c.what;
}

TEST_F(NormalDemoSchool, PlacedLessonsKeepTheWeekShape) {
    // Per assignment and day: one block of one of its durations; per class and
    // teacher and day: a free lunch hour and at most the day's limit.
    std::set<int> teaching;
    // Collects the hours that can hold lessons. Numbers left out of the set, such as breaks, still
    // take a place in the day's numbering, and the block checks below depend on that.
    for (const QString& h :
         Rows(db(), QStringLiteral("SELECT Hora FROM Horas WHERE NumEpoca = 1 AND TipoHora = 1")))
        teaching.insert(h.toInt());
    std::map<QString, std::set<int>> blocks; // assignment|day -> hours
    // The first two fields make the key and the third the hour: "7A/MAT/Teo/0|1|3" adds hour 3 to
    // the block "7A/MAT/Teo/0|1". The slashes keep the assignment in one field, apart from the
    // bars that Rows puts between columns.
    for (const QString& r :
         Rows(db(), QStringLiteral("SELECT Turma || '/' || Disciplina || '/' || TipoAula || '/' || "
                                   "NumTurno, Dia, Hora FROM Aulas")))
        blocks[r.section(QLatin1Char('|'), 0, 1)].insert(r.section(QLatin1Char('|'), 2).toInt());
    for (const auto& [key, hours] : blocks) {
        // The set is sorted and has at least one hour, because a key is made only when an hour is
        // inserted, so both ends can be read without a check.
        const int first = *hours.begin(), last = *hours.rbegin();
        // Counts the teaching hours from the first to the last, both included. Lessons at 3 and 5
        // with a teaching hour 4 between them give 3 against 2 hours held, which is a gap.
        int span = 0;
        for (int h = first; h <= last; ++h)
            span += teaching.count(h) ? 1 : 0;
        EXPECT_EQ(span, static_cast<int>(hours.size())) << key.toStdString();
        EXPECT_LE(hours.size(), 2u) << key.toStdString();
        // Catches what the count above lets through. If hour 4 is a break, lessons at 3 and 5 span
        // two teaching hours and hold two, but 5 - 3 + 1 is 3, so the block is split by the break.
        EXPECT_EQ(last - first + 1, static_cast<int>(hours.size()))
            << "across a break: " << key.toStdString();
    }
    // Counts the days on which someone has too many hours or no free lunch hour. %1 is the column
    // that names the class or teacher, %2 the query giving its cells and %3 the daily limit. The
    // CASE is NULL outside hours 6 to 8 and COUNT skips it, so lessons at 6 and 8 count 2 and
    // leave 7 free, while all three hours count 3 and break the rule. DISTINCT keeps lessons that
    // share a cell from counting twice.
    const QString lunch =
        QStringLiteral("SELECT COUNT(*) FROM (SELECT %1, Dia FROM (%2) GROUP BY %1, Dia HAVING "
                       "COUNT(DISTINCT Hora) > %3 OR COUNT(DISTINCT CASE WHEN Hora BETWEEN 6 AND 8 "
                       "THEN Hora END) >= 3)");
    // The cells of each teacher, with the same columns as the class query apart from the first. It
    // is inserted as %2 before the limit is filled in, so it must not contain a percent marker of
    // its own, or the next arg() would replace that.
    const QString teacherCells =
        QStringLiteral("SELECT t.NumDoc, a.Dia, a.Hora FROM Aulas a JOIN AtribuicaoDocentes t ON t.Turma = "
                       "a.Turma AND t.Disciplina "
                       "= a.Disciplina AND t.TipoAula = a.TipoAula AND t.Turno = a.NumTurno");
    EXPECT_EQ(
        Count(
            db(),
            lunch.arg(QStringLiteral("Turma"), QStringLiteral("SELECT Turma, Dia, Hora FROM Aulas")).arg(8)),
        0);
    // A teacher may have at most 6 hours a day, where a class may have 8; the lunch rule is the
    // same for both.
    EXPECT_EQ(Count(db(), lunch.arg(QStringLiteral("NumDoc"), teacherCells).arg(6)), 0);
}
