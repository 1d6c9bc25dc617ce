/*
 * Covers lesson items as seen from classes, teachers and rooms, first alone and then inside grids
 * and a database. The Escola fixture creates the classes, teachers, rooms and assignments; Coloca
 * then puts hours of an assignment into the grids of the assignment, the class and the room, which
 * is why one placement can be checked from several sides. The later tests use a temporary school
 * database to check what a room stores and what happens when a write fails.
 */
#include "EscolaFixture.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/ADOXCatalog.h"
#include "model/AulaApoio.h"
#include "model/AulaPrf.h"
#include "model/AulaSala.h"
#include "model/AulaTurma.h"
#include "model/Palette.h"
#include "support/RecordingMessageHandler.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(LessonItems, ClassLessonColourFollowsRoomAndColourIndex) {
    Escola e;
    TurmaHorario* t = e.AddTurma("10A");
    DiscAtrib* mat = e.AddDisc(t, "MAT");
    // Index 41 lies past the 40 palette colours and wraps to index 1, which is the 218, 165, 32
    // expected once the lesson has a room.
    mat->SetCor(41);
    SalaHorario* s1 = e.AddSala("S1");
    AulaTurma a(nullptr, mat);
    EXPECT_EQ(a.GetCor(), GetPaletteExtraColor());
    // SetSala returns the colour that results from the change, so a window can repaint without
    // asking again.
    EXPECT_EQ(a.SetSala(s1), MakeOrvoColor(218, 165, 32));
    a.SetFixa(true);
    AulaTurma copy(a);
    // The copy takes over the room and the fixed mark, and its colour follows from them.
    EXPECT_EQ(copy.GetSala(), s1);
    EXPECT_TRUE(copy.IsFixa());
    EXPECT_EQ(copy.GetCor(), a.GetCor());
    EXPECT_EQ(a.SetSala(nullptr), GetPaletteExtraColor());
    // Without an assignment a lesson has the no-room colour even in a room.
    AulaTurma semDisc(s1, nullptr);
    EXPECT_EQ(semDisc.GetCor(), GetPaletteExtraColor());
}

TEST(LessonItems, CellTexts) {
    Escola e;
    TurmaHorario* t = e.AddTurma("10A");
    ProfessorHorario* ana = e.AddProfessor(1, "Ana", "AN");
    ProfessorHorario* rui = e.AddProfessor(2, "Rui", "RU");
    // Rui is passed before Ana, yet the texts below list AN first, so the order comes from the
    // assignment and not from this call.
    DiscAtrib* mat = e.AddDisc(t, "MAT", 1, 0, 0, 0.0, {}, {rui, ana});
    // Type 2 gives the suffix (P) and the shift 2 gives "- 2", hence "FIS - 2 (P)"; MAT has shift
    // 0 and shows no number.
    DiscAtrib* fis = e.AddDisc(t, "FIS", 2, 2);
    SalaHorario* s1 = e.AddSala("S1");
    e.epoca.AddHoraExtra(5, "Clube");

    // One string serves all the calls, so each text must replace the one before. A tab separates
    // the two columns and a newline ends each row.
    QString text;
    AulaTurma(s1, mat).GetTexto(text);
    EXPECT_EQ(text, "MAT (T)\tS1\n");
    // Without a room the class item keeps an empty second column, whereas the teacher item below
    // drops its whole room row.
    AulaTurma(nullptr, fis).GetTexto(text);
    EXPECT_EQ(text, "FIS - 2 (P)\t\n");
    AulaPrf(s1, t, mat).GetTexto(text);
    EXPECT_EQ(text, "MAT (T)\t10A\n\tS1\n");
    AulaPrf(nullptr, t, mat).GetTexto(text);
    EXPECT_EQ(text, "MAT (T)\t10A\n");
    // Teachers in the assignment's order (by name).
    AulaSala(t, mat).GetTexto(text);
    EXPECT_EQ(text, "MAT (T)\tAN\n\tRU\n");
    AulaSala(t, fis).GetTexto(text);
    EXPECT_EQ(text, "FIS - 2 (P)\t\n");
    // From here on a room item shows the class in place of the teachers, so the checks of the
    // teacher codes have to come before this line.
    e.epoca.SetSalas_Sigla_Turma(1);
    AulaSala(t, mat).GetTexto(text);
    EXPECT_EQ(text, "MAT (T)\t10A\n");
    AulaSala(QStringLiteral("Obras")).GetTexto(text);
    EXPECT_EQ(text, "Obras\t\n");

    // Three keys, three outcomes: 5 is registered and gives its name, 0 means no support lesson
    // and gives no text, and 9 is unknown and gives a row with an empty name.
    AulaApoio clube(5, &e.epoca), nenhum(0, &e.epoca), desconhecido(9, &e.epoca);
    clube.GetTexto(text);
    EXPECT_EQ(text, "Clube\t\n");
    clube.GetTextoHtml(text);
    EXPECT_EQ(text, "<b>Clube</b>");
    nenhum.GetTexto(text);
    EXPECT_EQ(text, "");
    nenhum.GetTextoHtml(text);
    EXPECT_EQ(text, "");
    desconhecido.GetTexto(text);
    EXPECT_EQ(text, "\t\n");
}

TEST(LessonItems, IdentityAndOwnership) {
    Escola e;
    TurmaHorario* a = e.AddTurma("10A");
    TurmaHorario* b = e.AddTurma("10B");
    DiscAtrib* mat = e.AddDisc(a, "MAT");
    DiscAtrib* matB = e.AddDisc(b, "MAT");
    DiscAtrib* fis = e.AddDisc(a, "FIS");
    SalaHorario* s1 = e.AddSala("S1");
    SalaHorario* s2 = e.AddSala("S2");

    // Equality needs both the room and the assignment to match: x and y are separate objects but
    // the same lesson, while z differs in its room.
    AulaTurma x(s1, mat), y(s1, mat), z(s2, mat);
    EXPECT_TRUE(x.IsSame(&y));
    EXPECT_FALSE(x.IsSame(&z));
    EXPECT_TRUE(AulaTurma(s1, fis).IsLess(&x));
    EXPECT_TRUE(x.IsOf(a));
    EXPECT_FALSE(x.IsOf(b));
    AulaSala sa(a, mat), sb(b, matB);
    // Both disciplines are called MAT, but they belong to different classes, so the items differ.
    EXPECT_FALSE(sa.IsSame(&sb));
    EXPECT_TRUE(sa.IsOf(a));
    // A reservation has a text and no class, so it belongs to none.
    EXPECT_FALSE(AulaSala(QStringLiteral("r")).IsOf(a));
    EXPECT_TRUE(AulaPrf(s1, b, matB).IsOf(b));
    AulaApoio apoio(1, &e.epoca);
    for (TurmaHorario* t : {a, b, static_cast<TurmaHorario*>(nullptr)})
        EXPECT_FALSE(apoio.IsOf(t));
    EXPECT_EQ(x.GetEpoca(), &e.epoca);
    // The term was passed to the constructor, but GetEpoca still returns null for a support
    // lesson; callers must allow for that. A class lesson reaches the term through its assignment.
    EXPECT_EQ(apoio.GetEpoca(), nullptr);
}

TEST(LessonItems, GridTextsOfClassesAndBlocks) {
    Escola e;
    TurmaHorario* a = e.AddTurma("10A");
    TurmaHorario* b = e.AddTurma("10B");
    DiscAtrib* mat = e.AddDisc(a, "MAT");
    DiscAtrib* fis = e.AddDisc(b, "FIS");
    SalaHorario* s1 = e.AddSala("S1");
    SalaHorario* s2 = e.AddSala("S2");
    // Day 1, from hour 2, for 3 hours: MAT fills 2 to 4 in room S1. FIS joins it there at hour 3,
    // so that cell holds two lessons and its text joins both with a slash.
    e.Coloca(mat, 1, 2, 3, s1);
    e.Coloca(fis, 1, 3, 1, s1);
    QString text;
    EXPECT_TRUE(s1->GetGrelha()->GetTextoTurmas(1, 3, text));
    EXPECT_EQ(text, "FIS (T)(10B) / MAT (T)(10A)");
    EXPECT_FALSE(s1->GetGrelha()->GetTextoTurmas(1, 9, text));

    // Blocks of the assignment: a room change or a free hour ends a block.
    e.Coloca(mat, 1, 5, 1, s2);
    e.Coloca(mat, 2, 1, 2, s2);
    e.Coloca(mat, 2, 4, 1, s2);
    std::vector<unsigned> duracoes;
    // The blocks are day 1 hours 2-4 in S1, day 1 hour 5 in S2, day 2 hours 1-2 and day 2 hour 4.
    // That makes 4 blocks with lengths 3, 1, 2 and 1, 7 hours in total.
    EXPECT_EQ(mat->GetGrelha()->GetBlocosDisc(mat, duracoes), 4);
    EXPECT_EQ(duracoes, (std::vector<unsigned>{3, 1, 2, 1}));
    // Measuring leaves the grids as they were.
    EXPECT_EQ(mat->GetGrelha()->GetNumAulasColocadas(), 7);
    EXPECT_EQ(a->GetGrelha()->GetNumAulasColocadas(), 7);
    const Dia& d1 = mat->GetGrelha()->GetDia(1);
    // Ignoring the room, the run from hour 2 goes on through hour 5 and measures 4; tied to S1 it
    // stops after hour 4 and measures 3. A start hour without the lesson measures 0.
    EXPECT_EQ(d1.GetDuracaoBlocoDisc(mat, 2), 4);
    EXPECT_EQ(d1.GetDuracaoBlocoSala(mat, s1, 2), 3);
    EXPECT_EQ(d1.GetDuracaoBlocoSala(mat, s1, 1), 0);
    // The search includes its start hour, so 3 finds itself. From 6 on nothing is left that day,
    // and 0 says so.
    EXPECT_EQ(d1.GetProximaHoraDisc(mat, 3), 3);
    EXPECT_EQ(d1.GetProximaHoraDisc(mat, 6), 0);
    // Another grid is compatible unless it is busy or prohibited where a block lies.
    EXPECT_FALSE(b->GetGrelha()->IsCompativelDisc(*mat->GetGrelha(), mat));
    GrelhaSemanal vazia(5, 10);
    EXPECT_TRUE(vazia.IsCompativelDisc(*mat->GetGrelha(), mat));
    // Day 2, hour 2 is the second hour of a block, so the check has to look at the whole length
    // and not just at the start.
    vazia.SetProibicao(2, 2);
    EXPECT_FALSE(vazia.IsCompativelDisc(*mat->GetGrelha(), mat));
}

TEST(LessonItems, RemovingTheLessonsOfOneClass) {
    Escola e;
    TurmaHorario* a = e.AddTurma("10A");
    TurmaHorario* b = e.AddTurma("10B");
    DiscAtrib* mat = e.AddDisc(a, "MAT");
    DiscAtrib* fis = e.AddDisc(b, "FIS");
    SalaHorario* s1 = e.AddSala("S1");
    e.Coloca(mat, 1, 2, 2, s1);
    e.Coloca(fis, 1, 3, 2, s1);
    e.Coloca(fis, 2, 1, 1, s1);
    // Five hours are in the room. At day 1, hour 3 both classes meet, and only the MAT hour of 10A
    // goes, which leaves 4.
    s1->RemoveAulasDe(a, 1, 3);
    EXPECT_EQ(s1->GetGrelha()->GetNumAulasColocadas(), 4);
    // Removes the three FIS hours on both days. What remains is MAT at day 1, hour 2.
    s1->RemoveAllAulasDe(b);
    EXPECT_EQ(s1->GetGrelha()->GetNumAulasColocadas(), 1);
    EXPECT_TRUE(s1->IsOcupada(1, 2));
    EXPECT_FALSE(s1->IsOcupada(2, 1));
}

TEST(SalaHorario, TeachersOfTheRoomListedOnceInOrder) {
    Escola e;
    TurmaHorario* a = e.AddTurma("10A");
    TurmaHorario* b = e.AddTurma("10B");
    ProfessorHorario* rui = e.AddProfessor(2, "Rui Costa", "RC");
    ProfessorHorario* ana = e.AddProfessor(1, "Ana Lopes", "AL");
    DiscAtrib* mat = e.AddDisc(a, "MAT", 1, 0, 0, 0.0, {}, {rui});
    DiscAtrib* matB = e.AddDisc(b, "MAT", 1, 0, 0, 0.0, {}, {rui, ana});
    SalaHorario* s1 = e.AddSala("S1");
    e.Coloca(mat, 1, 1, 2, s1);
    e.Coloca(matB, 2, 1, 1, s1);
    // A reservation has neither teacher nor class, so it must add nothing to the lists below.
    s1->InsertReserva(3, 1, QStringLiteral("Obras"));
    QString text;
    s1->GetTextoTurmas(text);
    EXPECT_EQ(text, "AL\tAna Lopes\nRC\tRui Costa\n");
    EXPECT_EQ(s1->CountProfessores(), 2);
    // Prohibits the hour of the one lesson Ana shares, and the count skips it: Rui remains through
    // his lesson on day 1. GetAulas still lists 10B from that same hour.
    s1->SetProibicao(2, 1);
    EXPECT_EQ(s1->CountProfessores(), 1);
    std::vector<TurmaHorario*> turmas;
    s1->GetAulas(turmas);
    EXPECT_EQ(turmas, (std::vector<TurmaHorario*>{a, b}));
}

// The stored room of a lesson hour and the legend row, on a school database.
class SalaBDEscola : public ::testing::Test {
protected:
    // The file has to exist before it can be opened, and the tables before the school's tables
    // object gets the connection. A failed assertion here keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Orvo.mdb"));
        CADOXCatalog catalog;
        catalog.CreateDatabase(path);
        db.Open(path);
        db.ExecuteScript(QStringLiteral(
            "CREATE TABLE Aulas (NumEpoca INTEGER, Turma TEXT(50), Disciplina TEXT(50), TipoAula TEXT(3), "
            "NumTurno SMALLINT, Dia SMALLINT, Hora SMALLINT, Sala TEXT(50), Fixa INTEGER);"
            "CREATE TABLE LegendaSalas (NumEpoca INTEGER, Sala TEXT(50), Px INTEGER, Py INTEGER, "
            "Impressao BOOLEAN)"));
        e.tab.SetDatabase(&db);
    }

    // Looks up by day and hour alone, which is enough while the test rows differ in their hour.
    QString SalaDe(int dia, int hora) {
        CADORecordset rs(&db);
        rs.Open(QStringLiteral("SELECT Sala FROM Aulas WHERE Dia=? AND Hora=?"), {dia, hora});
        QString sala;
        rs.GetFieldValueString(QStringLiteral("Sala"), sala);
        return sala;
    }

    // Members are destroyed in reverse order: first the school, which holds a pointer to the
    // connection, then the connection, then the folder with its file. Keep this order.
    QTemporaryDir dir;
    CADODatabase db;
    Escola e;
};

TEST_F(SalaBDEscola, StoredRoomOfALessonHour) {
    TurmaHorario* t = e.AddTurma("10A");
    // Type 2 and shift 1 correspond to 'Pra' and 1 in the rows inserted below, so the update finds
    // them.
    DiscAtrib* mat = e.AddDisc(t, "MAT", 2, 1);
    // The apostrophe would break a statement that pasted the name in unquoted.
    SalaHorario* s1 = e.AddSala("S'1");
    db.ExecuteScript(QStringLiteral("INSERT INTO Aulas VALUES (1, '10A', 'MAT', 'Pra', 1, 2, 3, '', 0);"
                                    "INSERT INTO Aulas VALUES (1, '10A', 'MAT', 'Pra', 1, 2, 4, '', 0)"));
    s1->SetSalaAulasBD(2, 3, mat, &e.tab);
    EXPECT_EQ(SalaDe(2, 3), "S'1");
    // The neighbouring hour has the same assignment and must stay untouched: the call writes a
    // single hour.
    EXPECT_EQ(SalaDe(2, 4), "");
    s1->ClearSalaAulasBD(2, 3, mat, &e.tab);
    EXPECT_EQ(SalaDe(2, 3), "");
}

// An output's legend row: made whole when missing, then only its print mark (the place is the
// window's save's).
TEST_F(SalaBDEscola, AnOutputMakesTheLegendRowThenWritesOnlyItsMark) {
    SalaHorario* s1 = e.AddSala("S1");
    s1->SetPosicaoLegenda(12, 34);
    // An empty optional means that the row was written; an error would come back as text.
    ASSERT_EQ(s1->MarcaSaida(), std::nullopt);
    s1->SetPosicaoLegenda(56, 78);
    s1->SetAlterado(true);
    // Sets the print mark by hand, so that finding it false at the end proves the second call
    // wrote it. The place moved to 56, 78 meanwhile, yet the row must keep 12, 34.
    db.Execute(QStringLiteral("UPDATE LegendaSalas SET Impressao=1"));
    ASSERT_EQ(s1->MarcaSaida(), std::nullopt);
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT * FROM LegendaSalas"));
    ASSERT_EQ(rs.GetRecordCount(), 1);
    int numEpoca = 0, px = 0, py = 0;
    // Starts as true, the opposite of the expected value, so a read that leaves it alone cannot
    // pass.
    bool impressao = true;
    rs.GetFieldValueInt(QStringLiteral("NumEpoca"), numEpoca);
    rs.GetFieldValueInt(QStringLiteral("Px"), px);
    rs.GetFieldValueInt(QStringLiteral("Py"), py);
    rs.GetFieldValueBool(QStringLiteral("Impressao"), impressao);
    EXPECT_EQ(numEpoca, 1);
    EXPECT_EQ(px, 12);
    EXPECT_EQ(py, 34);
    EXPECT_FALSE(impressao);
    EXPECT_FALSE(s1->IsAlterado());
}

TEST_F(SalaBDEscola, ARowThatCannotBeWrittenKeepsTheMark) {
    // With the table gone the write must fail; the changed flag then has to survive, so that the
    // change is not taken as saved.
    db.Execute(QStringLiteral("DROP TABLE LegendaSalas"));
    SalaHorario* s1 = e.AddSala("S1");
    s1->SetAlterado(true);
    const std::optional<QString> erro = s1->MarcaSaida();
    // In the user's words; SQLite's text ("no such table") stays in the log.
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->startsWith("Erro na base de dados (código 1).")) << erro->toStdString();
    EXPECT_TRUE(s1->IsAlterado());
}

} // namespace
