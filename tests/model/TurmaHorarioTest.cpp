/*
 * Drives class timetables, and their links to teachers, rooms and the solution, through an
 * in-memory Escola and checks what the getters report afterwards. A test adds classes and
 * assignments first, places lessons with Coloca (day, first hour, number of hours), then runs the
 * operation under test. Lessons and assignments are shared state: clearing or copying a class must
 * show up in the assignment, teacher and room too, so those ends are checked as well. The last
 * group ties the same model to a temporary database, whose tables must exist before MarcaSaida
 * writes its legend rows.
 */
#include "EscolaFixture.h"
#include "support/RecordingMessageHandler.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/ADOXCatalog.h"
#include "model/AulaTurma.h"
#include "model/solucao/Modulo.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Days and hours count from 1. Asking for an occupied cell outside the grid is an ordinary
// question with the answer false, whereas asking for a whole day outside it is an error.
TEST(TurmaHorarioLessons, OccupancyOutsideTheGridIsFalse) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    t->SetProibicao(1, 2); // a cell that exists without lessons
    // The first four pairs leave the grid on one side at a time: day 0, day 6, hour 0, hour 11.
    // The last, (1, 2), is the marked cell, where a mark must not pass for a lesson.
    for (auto [dia, hora] : {std::pair{0, 1}, {6, 1}, {1, 0}, {1, 11}, {1, 2}})
        EXPECT_FALSE(t->IsOcupada(dia, hora)) << dia << "," << hora;
    // No false here: a caller has to check the day before asking, or be ready for the exception.
    EXPECT_THROW(t->HasAulasDia(6), std::invalid_argument);
}

// The two coordinates are treated differently: a day outside the grid stops the insertion, an hour
// past the end does not.
TEST(TurmaHorarioLessons, DebugInsertRefusesADayOutsideTheGrid) {
    ScopedMessageRecorder recorder;
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"));
    // Days 6 and 0 try both ends. The class must still have no lesson after them, so a refusal may
    // not leave a half-made insertion.
    EXPECT_FALSE(t->InsertAulaDebug(d, 6, 1, 2, nullptr, false));
    EXPECT_FALSE(t->InsertAulaDebug(d, 0, 1, 2, nullptr, false));
    EXPECT_FALSE(t->HasAulas());
    // An hour past the day is logged and placed as asked.
    EXPECT_TRUE(t->InsertAulaDebug(d, 1, 11, 1, nullptr, false));
    // The one hour placed at hour 11 counts like a lesson inside the day; the two refused ones add
    // nothing.
    EXPECT_EQ(t->GetGrelha()->GetNumAulasColocadas(), 1);
    EXPECT_TRUE(recorder->errors.isEmpty());
}

// There are two depths of clearing: RemoveAllAulas takes the lessons and keeps the marks,
// LimparCom takes the marks as well. Neither removes the assignment itself.
TEST(TurmaHorarioLessons, ClearingKeepsOrDropsTheMarks) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 1, 2, {2});
    // The lesson fills hours 3 and 4 of day 1, while the marks are on day 2, so what happens to
    // one cannot hide what happens to the other.
    e.Coloca(d, 1, 3, 2);
    t->SetProibicao(2, 1);
    t->SetEscolha(2, 2, 2);
    t->RemoveAllAulas();
    EXPECT_FALSE(t->HasAulas());
    // The assignment keeps its own record of placed hours. If only the grid were emptied, it would
    // still report 2 hours as placed.
    EXPECT_FALSE(d->HasAulas());
    EXPECT_EQ(d->GetColocadas(), 0);
    EXPECT_TRUE(t->IsProibida(2, 1));
    EXPECT_EQ(t->GetEscolha(2, 2), 2);
    t->LimparCom();
    EXPECT_FALSE(t->IsProibida(2, 1));
    EXPECT_EQ(t->GetEscolha(2, 2), 0);
    EXPECT_EQ(t->GetNumDiscs(), 1);
}

// Limpar removes the assignments, but modules built from them may already belong to the solution.
// The test checks that they survive the class's clearing and no longer refer to an assignment that
// is gone.
TEST(TurmaHorarioLessons, ClearingTheClassLeavesTheModulesToTheSolution) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    SalaHorario* s = e.AddSala(QStringLiteral("S1"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 2, 4, {2, 2}, {p});
    e.Coloca(d, 1, 1, 2, s);
    int contador = 1;
    t->SetAlteradoTodos();
    // From here on the solution is the one that deletes the modules; the class only keeps
    // references to them.
    for (Modulo* m : t->BuildModulos(contador))
        e.solucao->AddModulo(m);
    // Two modules match the two durations {2, 2}, although just one 2-hour lesson has been placed.
    ASSERT_EQ(e.solucao->GetModulos().size(), 2u);
    // Taken before Limpar, because the class's own list is empty afterwards. Reading through this
    // pointer later relies on Limpar not deleting the module.
    const Modulo* m = e.solucao->GetModulos().front();

    t->Limpar();
    EXPECT_EQ(t->GetNumDiscs(), 0);
    EXPECT_EQ(t->GetNumModulos(), 0);
    EXPECT_TRUE(t->GetModulos().empty());
    EXPECT_FALSE(t->HasAulas());
    // The lesson also stood in the teacher's and the room's timetables; left there, it would keep
    // both occupied for a class without assignments.
    EXPECT_FALSE(p->HasAulas());
    EXPECT_FALSE(s->HasAulas());
    EXPECT_EQ(p->GetNumDiscs(), 0);
    // The solution still owns its modules and deletes them safely.
    EXPECT_EQ(m->GetDiscAtrib(), nullptr);
    // Runs when the assignments no longer exist, which is why the modules must have dropped their
    // pointers by now.
    e.solucao->DeleteModulos();
}

// IsOcupadaDisc is called here for its side effect, so its result is ignored. Asking with f, which
// is not the assignment in the cell, fixes nothing; asking with d, which is, leaves the lesson
// fixed.
TEST(TurmaHorarioLessons, FixingByAssignmentIdentity) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"));
    DiscAtrib* f = e.AddDisc(t, QStringLiteral("FIS"));
    e.Coloca(d, 1, 1, 1);
    t->IsOcupadaDisc(f, 1, 1);
    EXPECT_FALSE(t->HasAulaFixa(1, 1, 1));
    t->IsOcupadaDisc(d, 1, 1);
    EXPECT_TRUE(t->HasAulaFixa(1, 1, 1));
    EXPECT_FALSE(t->HasAulaFixa(9, 1, 1));
}

// Five assignments share the sigla MAT and differ by lesson type (1 or 2) and division (0 to 3),
// so a lookup that ignored either would find the wrong one.
TEST(TurmaHorarioAssignments, LookupsAndDataByDivision) {
    Escola e;
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    SalaHorario* s = e.AddSala(QStringLiteral("S1"));
    DiscAtrib* d0 = e.AddDisc(t, QStringLiteral("MAT"), 1, 0);
    DiscAtrib* d1 = e.AddDisc(t, QStringLiteral("MAT"), 1, 1);
    DiscAtrib* d2 = e.AddDisc(t, QStringLiteral("MAT"), 1, 2);
    DiscAtrib* d3 = e.AddDisc(t, QStringLiteral("MAT"), 1, 3);
    DiscAtrib* p1 = e.AddDisc(t, QStringLiteral("MAT"), 2, 1);
    // The division can be given as a number, as text, or inside a description: "MAT - 1 (T)" means
    // division 1 of type 1. Sigla matching is case-sensitive, so "mat" finds nothing.
    EXPECT_EQ(t->FindDiscNum(QStringLiteral("MAT"), LessonType(1), 2), d2);
    EXPECT_EQ(t->FindDisc(QStringLiteral("MAT"), LessonType(2), QStringLiteral("1")), p1);
    EXPECT_EQ(t->FindDiscDescricao(QStringLiteral("MAT - 1 (T)")), d1);
    EXPECT_EQ(t->FindDiscNum(QStringLiteral("mat"), LessonType(1), 2), nullptr);

    // The 2 works as an upper limit and not as an exact match: divisions 0, 1 and 2 of type 1
    // receive the room, the 12 students and the option mark.
    t->SetDiscDadosNum(QStringLiteral("MAT"), LessonType(1), 2, s, 12, true);
    for (DiscAtrib* d : {d0, d1, d2}) {
        EXPECT_EQ(d->GetSalaPreferencial(), s);
        EXPECT_EQ(d->GetAlunos(), 12);
        EXPECT_TRUE(d->IsOpcao());
    }
    // Division 3 lies above the limit, and p1 has a division within it but another lesson type, so
    // both stay untouched.
    EXPECT_EQ(d3->GetSalaPreferencial(), nullptr);
    EXPECT_EQ(p1->GetSalaPreferencial(), nullptr);
}

// Copying replaces rather than adds: ING disappears and MAT and FIS take its place, as new
// assignments that belong to the target class.
TEST(TurmaHorarioAssignments, CopiedAssignmentsReplaceTheOldOnes) {
    Escola e;
    TurmaHorario* origem = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* destino = e.AddTurma(QStringLiteral("10B"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    e.AddDisc(origem, QStringLiteral("MAT"), 1, 0, 2, 4, {2, 2}, {p}, 40);
    e.AddDisc(origem, QStringLiteral("FIS"));
    e.AddDisc(destino, QStringLiteral("ING"));
    destino->CopyDiscAtribs(origem);
    ASSERT_EQ(destino->GetNumDiscs(), 2);
    EXPECT_EQ(destino->GetDiscAtribs().size(), 2u);
    DiscAtrib* copia = destino->GetDiscAtrib(0);
    EXPECT_EQ(copia->GetTurma(), destino);
    EXPECT_EQ(copia->GetDuracoes(), (std::vector<unsigned>{2, 2}));
    // The copy has its own entry with the teacher, carrying the 40 over. Without that link the
    // teacher would be unknown to the class.
    EXPECT_EQ(p->GetHorasDisc(copia), 40);
    EXPECT_TRUE(destino->HasProfessor(p));
    EXPECT_TRUE(destino->HasProfessorComum(origem));
}

// A block is refused when it would have lessons both before and after it in the same half of the
// day. On an empty day, or at the edge of a half, it is accepted.
TEST(TurmaHorarioAssignments, OptionBlockMustNotSplitAHalfDay) {
    struct Caso {
        // The hours of day 1 that already have a one-hour lesson.
        std::vector<int> aulas;
        int hora;
        bool aceite;
    };
    const Caso casos[] = {
        {{1, 2}, 4, true},  // nothing after it in the morning
        {{1, 5}, 3, false}, // between two lessons of the morning
        {{1, 5}, 1, true},  // first hour of the day
        {{8, 10}, 7, true}, // starts the afternoon
        {{8, 10}, 9, false}, {{}, 5, true},
    };
    // A new school for each case, since lessons left from the previous one would change the
    // answer.
    for (const Caso& c : casos) {
        Escola e;
        TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
        DiscAtrib* d = e.AddDisc(t, QStringLiteral("MAT"));
        // The lunch setting separates the halves: hours 1 to 5 in the cases count as morning, 8
        // and 10 as afternoon. So {8, 10} with hour 9 is refused, and with hour 7 accepted.
        t->SetAlmoco(7, 7, 1);
        for (int h : c.aulas)
            e.Coloca(d, 1, h, 1);
        EXPECT_EQ(t->CheckBlocoContiguo(1, c.hora, 1), c.aceite) << c.hora;
    }
}

// Two routes lead to a conflict: the order given as the last argument of SetDirector, and the list
// built by BuildTurmasRelacionadas.
TEST(TurmaHorarioMeetings, ConflictsByOrderAndRelatedClasses) {
    Escola e;
    TurmaHorario* a = e.AddTurma(QStringLiteral("10A"));
    TurmaHorario* b = e.AddTurma(QStringLiteral("10B"));
    TurmaHorario* c = e.AddTurma(QStringLiteral("10C"));
    ProfessorHorario* p = e.AddProfessor(1, QStringLiteral("Ana"));
    e.AddDisc(a, QStringLiteral("MAT"), 1, 0, 0, 0, {}, {p});
    e.AddDisc(b, QStringLiteral("MAT"), 1, 0, 0, 0, {}, {p});
    e.AddDisc(c, QStringLiteral("FIS"));

    a->SetDirector(nullptr, nullptr, nullptr, nullptr, 2);
    b->SetDirector(nullptr, nullptr, nullptr, nullptr, 3);
    // Orders 2 and 3 conflict although no related classes have been built yet.
    EXPECT_TRUE(a->ConflituaCom(b));
    c->SetDirector(nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_FALSE(a->ConflituaCom(c));
    EXPECT_FALSE(c->ConflituaCom(c)); // no related classes: not even with itself

    b->SetDirector(nullptr, nullptr, nullptr, nullptr, 0);
    // With b's order back at 0, only the relation can make a and b conflict. They share the
    // teacher p; c shares nobody, and a is not counted among its own related classes, hence 1.
    a->BuildTurmasRelacionadas({a, b, c}, {});
    EXPECT_EQ(a->GetNumTurmasRelacionadas(), 1);
    EXPECT_TRUE(a->ConflituaCom(b));
    EXPECT_TRUE(a->ConflituaCom(a));
    EXPECT_FALSE(a->ConflituaCom(c));
    // Teachers in the second list do not relate classes. With p there, a and b have nothing in
    // common, and the rebuilt list replaces the old one.
    a->BuildTurmasRelacionadas({a, b, c}, {p});
    EXPECT_EQ(a->GetNumTurmasRelacionadas(), 0);
}

// A row is the subject part, a tab and one teacher; further teachers get rows of their own. AN
// comes before RU although Rui was given first, and the line break in his sigla is dropped.
TEST(TurmaHorarioLegend, LinesFollowTheTermSettings) {
    Escola e;
    e.epoca.SetLeg_Turmas_Sigla_Disciplina(1);
    e.epoca.SetLeg_Turmas_Nome_Disciplina(1);
    e.epoca.SetLeg_Turmas_Nome_Docente(1);
    e.epoca.SetLeg_Turmas_Codigo_Docentes(1);
    TurmaHorario* t = e.AddTurma(QStringLiteral("10A"));
    ProfessorHorario* rui = e.AddProfessor(1, QStringLiteral("Rui"), QStringLiteral("RU\r\n"));
    ProfessorHorario* ana = e.AddProfessor(2, QStringLiteral("Ana"), QStringLiteral("AN"));
    e.GetDisciplina(QStringLiteral("MAT"), QStringLiteral("Matemática"));
    e.AddDisc(t, QStringLiteral("MAT"), 1, 0, 0, 0, {}, {rui, ana});
    e.AddDisc(t, QStringLiteral("MAT"), 2);
    // The teachers after the first line up under the subject part (its sigla and name, no separator).
    const QString recuo = QString(17, QLatin1Char(' '));
    // The indent of 17 is "MAT (T)" with 7 characters plus "Matemática" with 10; the 3 of " - "
    // are not counted.
    const QString teorica =
        QStringLiteral("MAT (T) - Matemática\tAN - Ana\n") + recuo + QStringLiteral("\tRU - Rui");
    EXPECT_EQ(t->GetTextoDiscs(), teorica + QStringLiteral("\nMAT (P) - Matemática\t"));
    // With true, the second assignment, which has no teacher, is left out.
    EXPECT_EQ(t->GetTextoDiscs(true), teorica);
}

// The legend rows of a class and a teacher, on a school database.
class LegendaBD : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // folder for its database.
        ASSERT_TRUE(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("Orvo.mdb"));
        CADOXCatalog catalog;
        catalog.CreateDatabase(path);
        db.Open(path);
        db.ExecuteScript(QStringLiteral(
            "CREATE TABLE LegendaTurmas (NumEpoca INTEGER, Turma TEXT(50), Px INTEGER, Py INTEGER, "
            "Impressao BOOLEAN);"
            "CREATE TABLE ObservacoesDocente (NumEpoca INTEGER, NumDoc INTEGER, Comentario TEXT, Px INTEGER, "
            "Py INTEGER, HorasDadas DOUBLE, Impressao BOOLEAN)"));
        // Done last, when both tables exist; MarcaSaida on objects of this school then works on
        // db.
        e.tab.SetDatabase(&db);
    }

    // Members are destroyed in reverse order: the school that holds db's address goes first, then
    // db, and the folder with the file last.
    QTemporaryDir dir;
    CADODatabase db;
    Escola e;
};

// An output's legend row: made whole when missing, then only its print mark (the place is the
// window's save's).
TEST_F(LegendaBD, AnOutputMakesTheClassRowThenWritesOnlyItsMark) {
    // The apostrophe in the name would break an SQL statement built by plain concatenation.
    TurmaHorario* t = e.AddTurma(QStringLiteral("10'A"));
    t->SetPosicaoLegenda(3, 4);
    ASSERT_EQ(t->MarcaSaida(), std::nullopt);
    t->SetPosicaoLegenda(5, 6);
    // Sets the mark by hand, so that the false read at the end can only come from the second
    // MarcaSaida. Px must still be 3 then, not the 5 set in memory.
    db.Execute(QStringLiteral("UPDATE LegendaTurmas SET Impressao=1"));
    ASSERT_EQ(t->MarcaSaida(), std::nullopt);
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT * FROM LegendaTurmas"));
    ASSERT_EQ(rs.GetRecordCount(), 1);
    QString turma;
    int px = 0;
    bool impressao = true;
    rs.GetFieldValueString(QStringLiteral("Turma"), turma);
    rs.GetFieldValueInt(QStringLiteral("Px"), px);
    rs.GetFieldValueBool(QStringLiteral("Impressao"), impressao);
    EXPECT_EQ(turma, QStringLiteral("10'A"));
    EXPECT_EQ(px, 3);
    EXPECT_FALSE(impressao);
}

// HorasDadas holds the extra hours that consolidation adds to the credits: a printed timetable
// never writes it, neither in a new row (null, which consolidation skips) nor over a stored value.
TEST_F(LegendaBD, TeacherRowCarriesCommentAndLeavesHorasDadas) {
    ProfessorHorario* p = e.AddProfessor(7, QStringLiteral("Ana"), QString(), 22.5);
    p->SetObservacoes(QStringLiteral("Só de manhã"));
    ASSERT_EQ(p->MarcaSaida(), std::nullopt);
    // The second call meets the row made by the first and must not add another.
    ASSERT_EQ(p->MarcaSaida(), std::nullopt);
    ProfessorHorario* q = e.AddProfessor(8, QStringLiteral("Rui"), QString(), 20.0);
    // This row exists before any output, with 3.5 as a stored value that the output has to leave
    // alone.
    db.Execute(
        QStringLiteral("INSERT INTO ObservacoesDocente (NumEpoca, NumDoc, HorasDadas) VALUES (?, 8, 3.5)"),
        {e.epoca.GetNumEpoca()});
    ASSERT_EQ(q->MarcaSaida(), std::nullopt);
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT * FROM ObservacoesDocente WHERE NumDoc=7"));
    ASSERT_EQ(rs.GetRecordCount(), 1);
    QString comentario;
    rs.GetFieldValueString(QStringLiteral("Comentario"), comentario);
    EXPECT_EQ(comentario, QStringLiteral("Só de manhã"));
    EXPECT_TRUE(rs.IsFieldNull(QStringLiteral("HorasDadas")));
    CADORecordset outro(&db);
    outro.Open(QStringLiteral("SELECT HorasDadas FROM ObservacoesDocente WHERE NumDoc=8"));
    ASSERT_EQ(outro.GetRecordCount(), 1);
    double horas = 0;
    outro.GetFieldValueDouble(QStringLiteral("HorasDadas"), horas);
    EXPECT_DOUBLE_EQ(horas, 3.5);
}

TEST_F(LegendaBD, ARowThatCannotBeWrittenIsToldInTheUsersWords) {
    // Takes away the table that SetUp made, to force an SQL error; SQLite's general error code is
    // 1, the one shown in the message.
    db.Execute(QStringLiteral("DROP TABLE LegendaTurmas"));
    const std::optional<QString> erro = e.AddTurma(QStringLiteral("10A"))->MarcaSaida();
    // SQLite's text ("no such table") stays in the log.
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->startsWith(QStringLiteral("Erro na base de dados (código 1)."))) << erro->toStdString();
}

} // namespace
