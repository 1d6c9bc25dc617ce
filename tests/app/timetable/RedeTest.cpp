// Timetable documents and the coordination server: edit marks, class locks and their release,
// the teacher picker's leave-out list, the room check.
#include "TimetableFixture.h"

#include "app/SeletorHorario.h"
#include "model/AulaTurma.h"
#include "model/solucao/SolucaoHorario.h"
#include "session/Link.h"
#include "timetable/HorarioTurma.h"

namespace {

// Opens timetable windows through the fixture and judges them by the requests a fake coordination
// server has recorded, by the open documents and by the store. Each networked test adds its rows,
// calls EmRede and only then starts the program with Arranca, so the program comes up with the
// data and the connection in place. A further test swaps in scripted pickers and runs the frame's
// opening commands by number.
class RedeTest : public TimetableTest {
protected:
    // 7B shares teacher 2 (POR) with 7A.
    void Turma7B() {
        Linha("Turmas", "Sigla Titulo", {"7B", "Sétimo B"});
        Atribuicao("7B", "POR", 2, {1, 1});
    }
    // Counts the requests that carry this tag and also contain texto. With texto left out, the tag
    // alone decides, because find succeeds at position 0 for an empty text. The tests don't clear
    // the recording between steps, so an expected 1 also means that no later step sent the message
    // again.
    size_t ComTag(const std::string& tag, const std::string& texto = std::string()) const {
        size_t n = 0;
        for (const std::string& r : server.Requests())
            n += FakeCoordServer::TagOf(r) == tag && r.find(texto) != std::string::npos ? 1 : 0;
        return n;
    }
};

TEST_F(RedeTest, SingleUserWorkSendsNothingAndASecondWindowSharesTheDocument) {
    Turma7B();
    ASSERT_NE(Arranca(), nullptr);
    CHorarioDoc* doc = AbreTurma("7A");
    ASSERT_NE(doc, nullptr);
    // Showing an open class brings its window forward; the opening command gives it another.
    EXPECT_EQ(AbreTurma("7A"), doc);
    EXPECT_EQ(doc->GetViews().size(), 1u);
    frame->OpenHorarioTurma(T("7A"));
    EXPECT_EQ(doc->GetViews().size(), 2u);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("Turma: 7A"));
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 2);
    // EmRede was not called here, so neither window may have sent a mark or a lock.
    EXPECT_TRUE(server.Requests().empty());
}

TEST_F(RedeTest, AClassWindowMarksLocksAndReleasesWhatNoWindowNeeds) {
    Turma7B();
    EmRede();
    ASSERT_NE(Arranca(), nullptr);
    CHorarioDoc* doc = AbreTurma("7A");
    ASSERT_NE(doc, nullptr);
    // The repeated call must leave both counts below at 1.
    AbreTurma("7A");
    EXPECT_EQ(ComTag("<EDITCLASS>", "7A"), 1u);
    // Opening 7A locks 7B, not 7A itself, because teacher 2 has lessons in both.
    EXPECT_EQ(ComTag("<LOCKCLASSES>", "7B"), 1u);
    EXPECT_EQ(Tab()->GetSolucao()->IsTurmaAberta(T("7A")), true);

    // Closing one of the two windows clears nothing; the last one clears the mark and the locks.
    for (QMdiSubWindow* w : frame->GetMdiArea()->subWindowList())
        w->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(ComTag("<CLOSECLASS>", "7A"), 1u);
    EXPECT_EQ(ComTag("<RESETCLASSES>", "7B"), 1u);
    EXPECT_FALSE(Tab()->GetSolucao()->IsTurmaAberta(T("7A")));
}

TEST_F(RedeTest, AnOpenTeacherWindowKeepsItsClassesLocked) {
    Turma7B();
    EmRede();
    ASSERT_NE(Arranca(), nullptr);
    ASSERT_NE(AbreDocente(2), nullptr);
    // A teacher window locks the classes its teacher has, but marks none as being edited.
    EXPECT_EQ(ComTag("<LOCKCLASSES>", "7A"), 1u);
    EXPECT_EQ(ComTag("<EDITCLASS>"), 0u);
    CHorarioDoc* turma = AbreTurma("7A");
    ASSERT_NE(turma, nullptr);
    // subWindowList returns a list of its own, so closing a window inside the loop does not
    // disturb the iteration.
    for (QMdiSubWindow* w : frame->GetMdiArea()->subWindowList())
        if (w->windowTitle() == QStringLiteral("Turma: 7A"))
            w->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(ComTag("<CLOSECLASS>", "7A"), 1u);
    // The teacher window still needs these locks, so closing 7A clears its edit mark and resets no
    // class.
    EXPECT_EQ(ComTag("<RESETCLASSES>"), 0u);
}

TEST_F(RedeTest, TheTeacherPickerLeavesOutTeachersOfClassesAnotherUserLocked) {
    Turma7B();
    EmRede();
    ASSERT_NE(Arranca(), nullptr);
    EXPECT_TRUE(frame->DocentesExcluidos().isEmpty());
    // A second link on the same data folder plays the other user.
    CLink outro(pastaDados, 18, pastaDados);
    const QStringList turmas{QStringLiteral("7B")};
    ASSERT_TRUE(outro.SetLockedClasses(&turmas, 1));
    // 7B has a single assignment, POR with teacher 2, so locking that class leaves out exactly
    // this teacher.
    EXPECT_EQ(frame->DocentesExcluidos(), QList<int>{2});
}

TEST_F(RedeTest, TheRoomCheckTakesARoomAnotherClassHoldsInTheDatabase) {
    Turma7B();
    Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
          {1, "7B", "POR", "Teo", 0, 1, 1, "S1", 0});
    ASSERT_NE(Arranca(), nullptr);
    // This lesson wants S1 on day 1, hour 1, where the row above already has 7B. The next one, in
    // S2 on day 2, meets nothing and must keep its room.
    Coloca("7A", "MAT", 1, 1, 1, "S1");
    Coloca("7A", "MAT", 2, 1, 1, "S2");
    auto* doc = qobject_cast<CHorarioTurma*>(AbreTurma("7A"));
    ASSERT_NE(doc, nullptr);
    // False reports that a room had to be taken away. The lesson itself stays in its cell with a
    // null room, so the second check at the end finds no clash and returns true.
    EXPECT_FALSE(doc->VerificaSalas());
    const auto* primeira = static_cast<const AulaTurma*>(T("7A")->GetAulas(1, 1)->front());
    EXPECT_EQ(primeira->GetSala(), nullptr);
    const auto* segunda = static_cast<const AulaTurma*>(T("7A")->GetAulas(2, 1)->front());
    EXPECT_EQ(segunda->GetSala(), S("S2"));
    EXPECT_TRUE(doc->VerificaSalas());
}

} // namespace

namespace {

// Pickers that answer from the test.
class SeletorDeTeste : public CSeletorHorario {
public:
    // An empty text, or a docente of 0, makes the matching picker return false, as if the user had
    // cancelled.
    QString turma, sala, descricao, turmaDisc;
    int docente = 0;
    QList<int> excluidos;
    bool EscolheTurma(TabHora*, QString& sigla) override {
        sigla = turma;
        return !turma.isEmpty();
    }
    bool EscolheDocente(TabHora*, const QList<int>& fora, int& numero) override {
        excluidos = fora;
        numero = docente;
        return docente > 0;
    }
    bool EscolheSala(TabHora*, CLink*, QString& sigla) override {
        sigla = sala;
        return !sala.isEmpty();
    }
    bool EscolheDisciplina(TabHora*, CLink*, QString& d, QString& t) override {
        d = descricao;
        t = turmaDisc;
        return !d.isEmpty();
    }
};

TEST_F(TimetableTest, TheOpeningCommandsOpenTheChosenTimetableOnce) {
    ASSERT_NE(Arranca(), nullptr);
    SeletorDeTeste seletor;
    frame->SetSeletorHorario(&seletor);
    // No class is set yet, so the picker declines and no window may open.
    frame->OnCommand(32810);
    EXPECT_TRUE(frame->GetMdiArea()->subWindowList().isEmpty());
    seletor.turma = QStringLiteral("7A");
    frame->OnCommand(32810);
    // The same class again reuses its document and adds a view: one document, two views.
    frame->OnCommand(32810);
    ASSERT_EQ(app->GetTemplate(1)->GetDocuments().size(), 1u);
    EXPECT_EQ(app->GetTemplate(1)->GetDocuments().front()->GetViews().size(), 2u);
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoHorario);
    seletor.docente = 2;
    frame->OnCommand(32808);
    EXPECT_EQ(app->GetTemplate(2)->GetDocuments().size(), 1u);
    seletor.sala = QStringLiteral("S2");
    frame->OnCommand(32809);
    ASSERT_EQ(app->GetTemplate(3)->GetDocuments().size(), 1u);
    EXPECT_EQ(app->GetTemplate(3)->GetDocuments().front()->GetTitle(), QStringLiteral("Sala: S2"));
    seletor.descricao = QStringLiteral("POR (T)");
    seletor.turmaDisc = QStringLiteral("7A");
    frame->OnCommand(32921);
    ASSERT_EQ(app->GetTemplate(4)->GetDocuments().size(), 1u);
    EXPECT_EQ(app->GetTemplate(4)->GetDocuments().front()->GetTitle(),
              QStringLiteral("Disciplina: POR (T) da Turma: 7A"));
    // The picker is a local of this test, so the frame must drop its pointer before the object is
    // destroyed.
    frame->SetSeletorHorario(nullptr);
}

} // namespace
