/*
 * Covers how the table classes turn members into SQL and rows into members. AddNew or Edit chooses
 * the kind of statement, assigning a member marks it for writing, SetFilter limits an update, and
 * Update builds and runs the text. The tests compare that text through GetLastStatement, where
 * every blank counts, or read the stored value back with Scalar and Count, past the class under
 * test. Others cover copies of a recordset, dates, and the numbers proposed for new rows.
 */
#include "SchoolDbFixture.h"

#include "db/tables/AulaSet.h"
#include "db/tables/CategSet.h"
#include "db/tables/DefinicoesSet.h"
#include "db/tables/DiscSet.h"
#include "db/tables/DocAtribsSet.h"
#include "db/tables/DocenteSet.h"
#include "db/tables/EpocaSet.h"
#include "db/tables/EspacoDiscExSet.h"
#include "db/tables/GrupoDocSet.h"
#include "db/tables/ReuniaoEmailSet.h"
#include "db/tables/ReunioesSet.h"
#include "db/tables/SalaSet.h"
#include "db/tables/TurmaEpSet.h"
#include "db/tables/TurmaSet.h"
#include "support/RecordingMessageHandler.h"

#include <clocale>

namespace {

// Assigns all nine columns, so no unset value gets into the row and tests can tell a loaded 0 from
// the unset -1.
void InsertLesson(CADODatabase* db, int epoca, const QString& turma, int dia, int hora, const QString& sala) {
    CAulaSet rs(db);
    rs.AddNew();
    rs.m_NumEpoca = epoca;
    rs.m_Turma = turma;
    rs.m_Disciplina = QStringLiteral("Mat");
    rs.m_TipoAula = QStringLiteral("Teo");
    rs.m_NumTurno = 0;
    rs.m_Dia = dia;
    rs.m_Hora = hora;
    rs.m_Sala = sala;
    rs.m_Fixa = 0;
    rs.Update();
}

} // namespace

class TableRecordsetTest : public SchoolDbFixture {};

TEST_F(TableRecordsetTest, SelectTextsAreTheTablesOwn) {
    // Each part brings its own blanks: the select ends with one, the filter part has one on either
    // side and the sort part begins with one. That is why two blanks stand before WHERE and ORDER
    // BY.
    struct Case {
        const char* filter;
        const char* sort;
        const char* sql;
    } cases[] = {
        {"", "", "SELECT * FROM Aulas "},
        {"NumEpoca=3", "", "SELECT * FROM Aulas  WHERE NumEpoca=3 "},
        {"", "Dia", "SELECT * FROM Aulas  ORDER BY Dia"},
        {"NumEpoca=3", "Dia", "SELECT * FROM Aulas  WHERE NumEpoca=3  ORDER BY Dia"},
    };
    for (const auto& c : cases) {
        CAulaSet rs(db.get());
        rs.m_strFilter = c.filter;
        rs.m_strSort = c.sort;
        // The table has no rows here; an empty result still counts as a successful open.
        EXPECT_TRUE(rs.Open());
        EXPECT_EQ(rs.GetQuery(), QString(c.sql));
    }
    CAulaSet rs(db.get());
    EXPECT_EQ(rs.GetDefaultSQL(), QString("[Aulas]"));
    EXPECT_EQ(rs.GetDefaultConnect(), QString("Orvo.mdb"));
    EXPECT_EQ(rs.GetColumnCount(), 9);
}

TEST_F(TableRecordsetTest, OpenSqlRunsOnceThenTheTableSelectAgain) {
    InsertLesson(db.get(), 1, "10A", 1, 1, "S1");
    InsertLesson(db.get(), 1, "10B", 1, 2, "S1");
    CAulaSet rs(db.get());
    rs.OpenSql("SELECT * FROM Aulas WHERE Turma=?", {QStringLiteral("10B")});
    EXPECT_EQ(rs.GetRecordCount(), 1);
    // The first row is loaded into the members by the opening itself, without a move.
    EXPECT_EQ(rs.m_Turma, QString("10B"));
    EXPECT_EQ(rs.m_Hora, 2);
    // A plain Open drops both the given text and its parameter; were "10B" still applied, only one
    // of the two lessons would come back.
    rs.Open();
    EXPECT_EQ(rs.GetQuery(), QString("SELECT * FROM Aulas "));
    EXPECT_EQ(rs.GetRecordCount(), 2);
}

TEST_F(TableRecordsetTest, EmptyResultAndMovingPastTheEndLeaveMembersUnset) {
    InsertLesson(db.get(), 1, "10A", 2, 3, "S1");
    CAulaSet rs(db.get());
    // The value stays apart from the filter text and is bound to the question mark when the
    // recordset opens.
    rs.SetFilter("NumEpoca=?", {1});
    rs.Open();
    EXPECT_EQ(rs.m_Dia, 2);
    EXPECT_EQ(rs.m_Fixa, 0);
    // The filter matches one row, so this move passes the end and the members must not keep that
    // row's values.
    rs.MoveNext();
    EXPECT_TRUE(rs.IsEof());
    // The unset value depends on the column: "@VOID@" for texts, -1 for NumTurno and Fixa, 0 for
    // Dia. A 0 in m_Dia alone therefore does not tell whether a row is loaded.
    EXPECT_EQ(rs.m_Turma, QString("@VOID@"));
    EXPECT_EQ(rs.m_NumTurno, -1);
    EXPECT_EQ(rs.m_Dia, 0);

    // The new filter replaces the old one with its parameter; term 2 has no lessons.
    rs.SetFilter("NumEpoca=?", {2});
    rs.Open();
    EXPECT_TRUE(rs.IsBof());
    EXPECT_EQ(rs.m_Sala, QString("@VOID@"));
    EXPECT_EQ(rs.m_Fixa, -1);
}

TEST_F(TableRecordsetTest, PartialInsertWritesTheUnsetValues) {
    CAulaSet aula(db.get());
    aula.AddNew();
    aula.m_NumEpoca = 1;
    aula.m_Turma = "10A";
    aula.m_Disciplina = "Port";
    aula.m_TipoAula = "Teo";
    aula.m_Dia = 1;
    aula.m_Hora = 4;
    // NumTurno, Sala and Fixa were not assigned, yet the INSERT names all nine columns and gives
    // these three their unset values.
    EXPECT_EQ(aula.Update(), 1);
    EXPECT_EQ(
        aula.GetLastStatement(),
        QString("INSERT INTO Aulas (NumEpoca, Turma, Disciplina, TipoAula, NumTurno, Dia, Hora, Sala, Fixa) "
                "VALUES(1, '10A', 'Port', 'Teo', -1, 1, 4, '', -1)"));
    EXPECT_EQ(Scalar("SELECT NumTurno FROM Aulas").toInt(), -1);
    // The "@VOID@" mark stays in the member; the database gets an empty text.
    EXPECT_EQ(Scalar("SELECT Sala FROM Aulas").toString(), QString(""));
    EXPECT_EQ(Scalar("SELECT Fixa FROM Aulas").toInt(), -1);

    // Code columns get "0" when unset; other texts the empty text.
    CSalaSet sala(db.get());
    sala.AddNew();
    sala.m_Sigla = "S1";
    sala.m_Tipo = "Normal";
    sala.m_Epoca_Inicio = 5; // new rooms always start with no first term
    sala.Update();
    EXPECT_EQ(Scalar("SELECT Codigo FROM Salas WHERE Sigla='S1'").toString(), QString("0"));
    EXPECT_EQ(Scalar("SELECT Epoca_Inicio FROM Salas WHERE Sigla='S1'").toInt(), 0);

    CDocenteSet doc(db.get());
    doc.AddNew();
    doc.m_Numero = 7;
    doc.m_Nome = "Ana";
    doc.m_Creditos = 2.5;
    doc.Update();
    // The teachers' Codigo is unlike the rooms' one: unset, it is stored as an empty text and not
    // as "0".
    EXPECT_EQ(Scalar("SELECT Codigo FROM Docentes WHERE Numero=7").toString(), QString(""));
    // Decimals are written with six places, and the doubled blanks before some numbers belong to
    // the expected text.
    EXPECT_EQ(doc.GetLastStatement(),
              QString("INSERT INTO Docentes (Numero, Nome, Categoria, Numero_Horas_Contratadas, "
                      "Epoca_Inicio, Epoca_Final, Creditos, Grau_Academico, Codigo, IDGrupo, Email) "
                      "VALUES(7, 'Ana', '',  0.000000, 0,  0,  2.500000, '', '',  0, '')"));

    CGrupoDocSet grupo(db.get());
    grupo.AddNew();
    grupo.m_IDGrupo = 1;
    grupo.Update();
    EXPECT_TRUE(grupo.GetLastStatement().startsWith("INSERT INTO [GrupoDocentes] ("));
    EXPECT_EQ(Scalar("SELECT CodigoGrupo FROM GrupoDocentes").toString(), QString("0"));
}

TEST_F(TableRecordsetTest, EditWithNothingSetExecutesNothing) {
    InsertLesson(db.get(), 1, "10A", 1, 1, "S1");
    CAulaSet rs(db.get());
    rs.Edit();
    rs.SetFilter("NumEpoca=1");
    // With no member assigned there is nothing to put after SET, so Update returns 0 and runs no
    // statement, as the empty last statement shows.
    EXPECT_EQ(rs.Update(), 0);
    EXPECT_TRUE(rs.GetLastStatement().isEmpty());

    // Loaded values are not writes either.
    rs.Open();
    // Opening fills the members from the row, but only an assignment in the code marks a member
    // for writing.
    EXPECT_EQ(rs.Update(), 0);
}

TEST_F(TableRecordsetTest, EditWritesExactlyTheAssignedMembers) {
    InsertLesson(db.get(), 1, "10A", 1, 1, "S1");
    InsertLesson(db.get(), 1, "10A", 1, 2, "S1");
    CAulaSet rs(db.get());
    rs.Edit();
    rs.SetFilter("NumEpoca=? AND Turma=? AND Hora=?", {1, QStringLiteral("10A"), 2});
    rs.m_Sala = "S2";
    // The stored value is 0 already; it still appears in the statement, because being assigned
    // decides and not being different.
    rs.m_Fixa = 0;
    EXPECT_EQ(rs.Update(), 1);
    // Assigned values are written into the text, while the filter keeps its question marks and has
    // its values bound.
    EXPECT_EQ(rs.GetLastStatement(),
              QString("UPDATE Aulas SET Sala='S2', Fixa=0  WHERE NumEpoca=? AND Turma=? AND Hora=?"));
    EXPECT_EQ(Count("Aulas", "Sala='S2'"), 1);
    EXPECT_EQ(Count("Aulas", "Hora=2 AND Dia=1 AND NumTurno=0"), 1) << "other columns unchanged";
}

// Before, values equal to a column's unset value (0, 0.0, 100, negatives) were
// silently left out of an UPDATE; assigned members are now always written.
TEST_F(TableRecordsetTest, UpdateWritesZerosNegativesAndUnsetValuesThatWereAssigned) {
    db->Execute("INSERT INTO AtribuicaoDocentes VALUES (1, '10A', 'Mat', 'Teo', 0, 7, 50)");
    CDocAtribsSet atrib(db.get());
    atrib.Edit();
    atrib.SetFilter("NumEpoca=1 AND NumDoc=7");
    // The row holds 50, and 100 is also this column's unset value; it must be written because it
    // was assigned.
    atrib.m_Percentagem = 100;
    EXPECT_EQ(atrib.Update(), 1);
    EXPECT_EQ(Scalar("SELECT Percentagem FROM AtribuicaoDocentes").toInt(), 100);

    db->Execute(
        "INSERT INTO Docentes (Numero, Nome, Codigo, Creditos, Epoca_Final) VALUES (7, 'Ana', 'A', 3.5, 4)");
    CDocenteSet doc(db.get());
    doc.Edit();
    doc.SetFilter("Numero=7");
    doc.m_Creditos = 0.0;
    // Both the 0.0 and the -1 have to replace real values, 3.5 and 4.
    doc.m_Epoca_Final = -1;
    doc.Update();
    EXPECT_EQ(Scalar("SELECT Creditos FROM Docentes").toDouble(), 0.0);
    EXPECT_EQ(Scalar("SELECT Epoca_Final FROM Docentes").toInt(), -1);

    db->Execute("INSERT INTO LegendaTurmas VALUES (1, '10A', 2, 3, TRUE)");
    CTurmaEpSet leg(db.get());
    leg.SetFilter("NumEpoca=1");
    leg.Open();
    EXPECT_EQ(leg.m_Impressao, -1) << "yes/no reads as -1";
    // Edit follows Open here, so the members hold loaded values; the statement below must still
    // name Impressao alone.
    leg.Edit();
    // The row was stored as '10A'; the comparison ignores case, so '10a' finds it.
    leg.SetFilter("NumEpoca=1 AND Turma=?", {QStringLiteral("10a")});
    leg.m_Impressao = 0;
    leg.Update();
    // A yes/no column is written as TRUE or FALSE, although its member holds a number.
    EXPECT_EQ(leg.GetLastStatement(),
              QString("UPDATE LegendaTurmas SET Impressao=FALSE  WHERE NumEpoca=1 AND Turma=?"));
    EXPECT_EQ(Scalar("SELECT Impressao FROM LegendaTurmas").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT Px FROM LegendaTurmas").toInt(), 2);
}

TEST_F(TableRecordsetTest, UpdateWithoutFilterIsRefusedExceptForSingleRowTables) {
    InsertLesson(db.get(), 1, "10A", 1, 1, "S1");
    InsertLesson(db.get(), 1, "10B", 1, 1, "S1");
    CAulaSet rs(db.get());
    rs.Edit();
    rs.m_Sala = "S9";
    // Without a filter the statement would move both lessons to S9, so Update throws and the count
    // below finds neither changed.
    EXPECT_THROW(rs.Update(), CADOException);
    EXPECT_EQ(Count("Aulas", "Sala='S9'"), 0);

    CReuniaoEmailSet email(db.get());
    // EditAll says that the whole table is meant, so Update runs without a filter; Email holds one
    // row, hence the result of 1.
    email.EditAll();
    email.m_EmailMsg = "Reunião da turma $TURMA$ às $HORA$";
    email.m_DiasAvanco = 0;
    EXPECT_EQ(email.Update(), 1);
    EXPECT_EQ(Scalar("SELECT EmailMsg FROM Email").toString(), QString("Reunião da turma $TURMA$ às $HORA$"));
    EXPECT_EQ(Scalar("SELECT DiasAvanco FROM Email").toInt(), 0);

    CDefinicoesSet def(db.get());
    def.EditAll();
    def.m_EpocaInicio = 3;
    def.Update();
    EXPECT_EQ(Scalar("SELECT EpocaInicio FROM Definicoes").toInt(), 3);
    // An update of one column must leave the stored version alone, or the version check would
    // refuse the file.
    EXPECT_EQ(Scalar("SELECT Versao FROM Definicoes").toInt(), 18);
}

TEST_F(TableRecordsetTest, QuotesRoundTripAndMembersKeepTheirText) {
    // Each apostrophe has to be doubled in the statement text, or the literal would end right
    // after the x.
    const QString nasty = QStringLiteral("x' OR '1'='1");
    CTurmaSet turma(db.get());
    turma.AddNew();
    turma.m_Sigla = nasty;
    turma.m_Titulo = "O'Neil";
    turma.Update();
    EXPECT_EQ(Count("Aulas"), 0);
    EXPECT_EQ(turma.m_Titulo, QString("O'Neil")) << "the member is not changed by the quoting";
    // Adding stays on: a second Update inserts the same row again, which the key refuses.
    EXPECT_THROW(turma.Update(), CADOException);
    EXPECT_EQ(Count("Turmas"), 1);

    CAulaSet aula(db.get());
    aula.AddNew();
    aula.m_NumEpoca = 1;
    aula.m_Turma = nasty;
    aula.m_Disciplina = "Mat";
    aula.m_TipoAula = "Teo";
    aula.m_Dia = 1;
    aula.m_Hora = 1;
    aula.m_Sala = "O'Neil";
    aula.Update();
    aula.AddNew();
    aula.m_NumEpoca = 2;
    aula.m_Turma = "10A";
    aula.m_Disciplina = "Mat";
    aula.m_TipoAula = "Teo";
    // Holds a quote, a statement end and a comment mark; it must be stored as plain text, and
    // Turmas is read again below.
    aula.m_Sala = "'); DROP TABLE Turmas; --";
    aula.Update();
    EXPECT_EQ(Count("Aulas", "Sala=?", {QStringLiteral("'); DROP TABLE Turmas; --")}), 1);

    CTurmaSet read(db.get());
    // Bound as one value, the text matches only the row that holds exactly these characters.
    read.SetFilter("Sigla=?", {nasty});
    read.Open();
    ASSERT_FALSE(read.IsBof());
    EXPECT_EQ(read.m_Sigla, nasty);
    EXPECT_EQ(read.m_Titulo, QString("O'Neil"));
    EXPECT_EQ(Count("Aulas", "Sala=?", {QStringLiteral("O'Neil")}), 1);

    // Editing twice writes the same text twice, never doubled quotes.
    CDocenteSet doc(db.get());
    doc.AddNew();
    doc.m_Numero = 1;
    doc.m_Nome = "O'Neil";
    doc.Update();
    // The same object passes from inserting to updating; the filter then has to be set before
    // Update.
    doc.Edit();
    doc.SetFilter("Numero=1");
    doc.m_Nome = "D'Arc O'Neil";
    doc.Update();
    // Were the quotes doubled in the member itself, this second run would store D''Arc O''Neil.
    doc.Update();
    EXPECT_EQ(Scalar("SELECT Nome FROM Docentes WHERE Numero=1").toString(), QString("D'Arc O'Neil"));
}

TEST_F(TableRecordsetTest, DecimalsAreWrittenWithAPointWhateverTheLocale) {
    // The application object adopts the user's locale; so does this test.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // The empty name takes the locale from the environment. Where that uses a decimal comma, 8.5
    // formatted by the C library would become 8,500000, which SQL reads as two values.
    std::setlocale(LC_ALL, "");
    db->Execute("INSERT INTO Categorias (Sigla, Descricao, Max_Horas_Dia, Numero_Max_Horas) VALUES ('PQ', "
                "'x', 1, 1)");
    CCategSet cat(db.get());
    cat.Edit();
    cat.SetFilter("Sigla=?", {QStringLiteral("PQ")});
    cat.m_Max_Horas_Dia = 8.5;
    cat.Update();
    // The locale belongs to the whole process, so it is put back before the results are checked.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(cat.GetLastStatement(), QString("UPDATE Categorias SET Max_Horas_Dia=8.500000  WHERE Sigla=?"));
    EXPECT_EQ(Scalar("SELECT Max_Horas_Dia FROM Categorias").toDouble(), 8.5);
}

TEST_F(TableRecordsetTest, NextSpacingRuleNumberFollowsTheHighestInUse) {
    // Collects the messages, so that the failure provoked at the end can be counted.
    ScopedMessageRecorder recorder;
    CEspacoDiscExSet rs(db.get());
    EXPECT_EQ(rs.GetNextNumEspaco(1), 1);
    // The highest number goes in first: the result must be 3 + 1 = 4, whereas following the last
    // row inserted would give 3.
    for (int n : {3, 1, 2}) {
        rs.AddNew();
        rs.m_NumEpoca = 1;
        rs.m_NumEspaco = n;
        rs.m_Turma = "10A";
        rs.m_Disciplina = "Mat";
        rs.m_TipoAula = "Teo";
        rs.m_Turno = 0;
        rs.Update();
    }
    EXPECT_EQ(rs.GetNextNumEspaco(1), 4);
    // Numbers are counted for each term separately, so term 2 starts at 1.
    EXPECT_EQ(rs.GetNextNumEspaco(2), 1);

    // Without its table the query fails; the caller gets -1 and one recorded error, not an
    // exception.
    db->Execute("DROP TABLE EspacamentoDisciplinasEx");
    EXPECT_EQ(rs.GetNextNumEspaco(1), -1);
    EXPECT_EQ(recorder->errors.size(), 1);
}

TEST_F(TableRecordsetTest, TermRowSurvivesTheCopyFieldsRewrite) {
    CEpocaSet add(db.get());
    // With no terms stored the first free number is 1; once term 1 is saved it is 2.
    EXPECT_EQ(add.GetFreeNumEpoca(), 1);
    add.AddNew();
    add.m_NumEpoca = 1;
    add.m_Sigla = "1P";
    add.m_Data_Inicio = CDateTime(2024, 9, 16);
    add.m_Numero_Dias = 5;
    add.m_Numero_Horas = 12;
    add.m_Tempos_Hora = 1.0;
    add.m_Consolidada = 0;
    add.m_Titulo = "Escola d'Ouro";
    add.Update();
    EXPECT_EQ(add.GetFreeNumEpoca(), 2);

    CEpocaSet rs(db.get());
    rs.SetFilter("NumEpoca=1");
    rs.Open();
    EXPECT_EQ(rs.m_Data_Inicio.Value(), CDateTime(2024, 9, 16));
    EXPECT_EQ(rs.m_Titulo, QString("Escola d'Ouro"));
    // IDPai was not assigned when the row was added and reads back as 0.
    EXPECT_EQ(rs.m_IDPai, 0);

    // Keeps the loaded row apart from rs, whose members are about to be changed.
    CEpocaSet saved(rs);
    EXPECT_EQ(saved.m_Sigla, QString("1P"));
    rs.Edit();
    // The copied values go in first and the two changes after them; the other way round, the copy
    // could put the old values back.
    rs.CopyFields(saved);
    rs.m_Consolidada = 1;
    rs.m_Numero_Dias = 0; // an assigned 0 is written like any value
    rs.SetFilter("NumEpoca=1");
    rs.Update();
    EXPECT_EQ(Scalar("SELECT Consolidada FROM Epocas").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT Numero_Dias FROM Epocas").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT Numero_Horas FROM Epocas").toInt(), 12);
    EXPECT_EQ(Scalar("SELECT Titulo FROM Epocas").toString(), QString("Escola d'Ouro"));
    // The date is stored as an OLE day number, counted from 30 December 1899: 16 September 2024 is
    // 45551.
    EXPECT_EQ(Scalar("SELECT Data_Inicio FROM Epocas").toInt(),
              static_cast<int>(CDateTime(2024, 9, 16).GetOleDate()));
}

TEST_F(TableRecordsetTest, MeetingDatesKeepTheirTime) {
    CReunioesSet rs(db.get());
    rs.AddNew();
    rs.m_NumEpoca = 1;
    rs.m_IDReuniao = 1;
    rs.m_IDGrupo = 1;
    rs.m_Turma = "10A";
    rs.m_Data = CDateTime(2024, 3, 5, 14, 30, 0);
    rs.Update();

    CReunioesSet read(db.get());
    read.Open();
    // If only the day were kept, 14:30 would come back as 00:00.
    EXPECT_EQ(read.m_Data.Value(), CDateTime(2024, 3, 5, 14, 30, 0));
    QString text;
    // The same column read as text gives year, month and day first, then the time with its
    // seconds.
    read.GetFieldValueString("Data", text);
    EXPECT_EQ(text, QString("2024-03-05 14:30:00"));
}

TEST_F(TableRecordsetTest, SubjectCopyKeepsValuesAndStates) {
    CDiscSet rs(db.get());
    rs.AddNew();
    rs.m_Sigla = "Mat";
    rs.m_Nome = "Matemática";
    rs.m_Aulas_Teoricas = 0;
    rs.m_Tipo_Sala_Teorica = "Normal";
    rs.Update();
    // Codigo was not assigned; subjects store "0" for it, as rooms do.
    EXPECT_EQ(Scalar("SELECT Codigo FROM Disciplinas").toString(), QString("0"));

    rs.SetFilter("Sigla=?", {QStringLiteral("Mat")});
    rs.Open();
    CDiscSet copy(rs);
    EXPECT_EQ(copy.m_Nome, QString("Matemática"));
    EXPECT_EQ(copy.m_Aulas_Teoricas, 0);
    EXPECT_EQ(copy.GetColumnCount(), 15);
    // The copy takes the row's values but not the filter that found it.
    EXPECT_TRUE(copy.GetFilter().isEmpty());
    copy.Edit();
    // The copied values count as loaded and not as assigned, so nothing is written. An assigned
    // member would first need a filter, since the copy has none.
    EXPECT_EQ(copy.Update(), 0);
}
