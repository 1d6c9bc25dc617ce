/*
 * Checks the meeting plan command from its dialog to the plan window and the Reunioes table. The
 * fixture adds a second class and a meeting configuration to the school, and a helper runs the
 * command with the dialog answered. One test follows a plan through its creation, the saving of a
 * chosen hypothesis on closing, and its reopening. The parameterised test opens saved and new
 * plans, with or without the assignment editor, and compares the classes shown, the boxes and the
 * untouched rows. Dialog handlers are set before the command runs, and the recorder's answer
 * before a window that may ask is closed.
 */
#include "AppFixture.h"
#include "support/Dialogos.h"
#include "support/NomeCaso.h"

#include "app/MainFrameReunioes.h"
#include "meetingsui/DlgReunioesTurma.h"
#include "meetingsui/ReuniaoDoc.h"
#include "meetingsui/ReuniaoView.h"
#include "store/TabHora.h"

#include <QCheckBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>

// The school with 7B, which shares Ana with 7A, and the meeting configuration of one day.
class ReunioesTest : public AppTest {
protected:
    // The base set-up comes first, because the rows added here extend the school it prepares.
    void SetUp() override {
        AppTest::SetUp();
        Linha("Turmas", "Sigla Titulo", {"7B", "Sétimo B"});
        Atribuicao("7B", "MAT", 1, {2, 2});
        ConfiguraReunioes();
    }
    // Runs the command, answering its dialog: a new plan of every class, or the saved one.
    CReuniaoView* Reunioes(CMainFrame* frame, bool nova) {
        // A new plan needs no click on GetNova, only the classes selected; one click on it
        // switches to the saved plan. The OK button is clicked rather than the dialog accepted, so
        // a disabled button would have no effect.
        NoDialogo<CDlgReunioesTurma>([nova](CDlgReunioesTurma* dlg) {
            if (nova) {
                dlg->GetListaTurmas()->selectAll();
            } else {
                dlg->GetNova()->click();
            }
            dlg->GetOK()->click();
        });
        frame->OnCommand(MainFrameReunioes::ID_REUNIOES);
        // The plan is expected to be the active window once the command returns. The result is
        // nullptr when no window is active or the active one holds no meeting view.
        QMdiSubWindow* janela = frame->GetMdiArea()->activeSubWindow();
        return janela ? janela->findChild<CReuniaoView*>() : nullptr;
    }
};

TEST_F(ReunioesTest, ANewPlanOpensInItsWindowAndClosingSavesTheChosenHypothesis) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Activo(frame, MainFrameReunioes::ID_REUNIOES));
    CReuniaoView* view = Reunioes(frame, true);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget()->windowTitle(), QStringLiteral("Reuniões"));
    EXPECT_EQ(frame->GetChildCount(), 1);
    EXPECT_EQ(frame->GetOperationMode(), CMainFrame::ModoHorario);
    // A new plan offers three hypotheses, one on each tab; the saved plan reopened below has just
    // one.
    ASSERT_EQ(view->GetTabs()->count(), 3);
    ASSERT_EQ(view->GetTabela()->model()->rowCount(), 2);
    EXPECT_EQ(view->GetTabela()->model()->index(0, 3).data().toString(), QStringLiteral("12-06-2099 14:00"));
    view->parentWidget()->resize(700, 300);
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("reunioes_janela"));

    // Tabs count from zero, so index 2 is the hypothesis that the question on closing calls '3'.
    view->GetTabs()->setCurrentIndex(2);
    recorder->answer = IDYES;
    view->parentWidget()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder->questions,
              (QStringList{"Deseja guardar a Hipotese '3' para as reuniões de '1º Período'?"}));
    EXPECT_EQ(frame->GetChildCount(), 0);
    CADORecordset linhas(frame->GetTabHora()->GetDatabase());
    // The two rows expected are the classes 7A and 7B of the chosen hypothesis; the other two
    // hypotheses must add none.
    linhas.Open(QStringLiteral("SELECT Turma FROM Reunioes WHERE NumEpoca=1 AND IDReuniao=1"), {});
    int gravadas = 0;
    for (; !linhas.IsEof(); linhas.MoveNext())
        ++gravadas;
    EXPECT_EQ(gravadas, 2);

    // The saved plan opens as one hypothesis and closes without a question.
    CReuniaoView* aberta = Reunioes(frame, false);
    ASSERT_NE(aberta, nullptr);
    EXPECT_EQ(aberta->GetTabs()->count(), 1);
    EXPECT_EQ(aberta->GetTabela()->model()->rowCount(), 2);
    aberta->parentWidget()->close();
    QCoreApplication::processEvents();
    // The recorder still holds the question from the first closing, so a count of 1 means the
    // second closing asked nothing.
    EXPECT_EQ(recorder->questions.size(), 1);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QStringLiteral(" | ")).toStdString();
}

// A plan opened while the assignment editor holds the term's classes finds them there; a saved
// class the term no longer has is named in a box, and a plan left with no class is not shown.
namespace {

// The classes a plan window shows, in its rows' order.
QStringList TurmasMostradas(const CReuniaoView* view) {
    QStringList turmas;
    const QAbstractItemModel* m = view->GetTabela()->model();
    // Classes are read from every second column starting at 1, and the last column is left out.
    // With four columns only column 1 is read, since 3 + 1 < 4 fails. Empty cells are skipped.
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 1; c + 1 < m->columnCount(); c += 2)
            if (const QString t = m->index(r, c).data().toString(); !t.isEmpty())
                turmas << t;
    return turmas;
}

// One case of opening a plan: what is saved beforehand, how the dialog is answered, and what must
// be seen.
struct CasoPlano {
    const char* nome;
    // Whether the assignment editor is opened before the command.
    bool editor;
    bool nova;
    // The saved rows of configuration 1 (class, group).
    std::vector<std::pair<const char*, int>> gravadas;
    // Empty has two effects: no plan window may open, and in a new plan no class is selected in
    // the dialog.
    QStringList mostradas;
    // The full text of the one box expected, or nullptr when none may appear.
    const char* aviso;
};

// GoogleTest finds this by the type's namespace and prints the case's name in failures instead of
// its raw bytes.
void PrintTo(const CasoPlano& c, std::ostream* os) {
    *os << c.nome;
}

class ReunioesEditorTest : public ReunioesTest, public ::testing::WithParamInterface<CasoPlano> {};

TEST_P(ReunioesEditorTest, APlanShowsItsClassesWhereverTheTermHoldsThemOrSaysWhy) {
    const CasoPlano& c = GetParam();
    // The rows are written before the main window starts. They share term, configuration, date and
    // room; only class and group vary.
    for (const auto& [turma, grupo] : c.gravadas)
        Linha("Reunioes", "NumEpoca IDReuniao IDGrupo Turma Data Sala", {1, 1, grupo, turma, 73386.6, "S1"});
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    if (c.editor) {
        frame->OnCommand(33006);
        ASSERT_NE(frame->GetAtribDoc(), nullptr);
        // Makes sure the case tests what it claims: with 7A gone from TabHora, the plan has to
        // find the class through the editor.
        ASSERT_EQ(frame->GetTabHora()->GetTurmaHorario(QStringLiteral("7A")), nullptr)
            << "the editor holds the classes";
    }
    // Counted after the editor has opened, so its window is not mistaken for an empty plan.
    const int janelas = static_cast<int>(frame->GetMdiArea()->subWindowList().size());
    // Drops boxes recorded so far, leaving only those of the meeting command to compare.
    recorder->errors.clear();
    // A new plan of every class the dialog lists (of none when none is to be shown).
    const bool todas = !c.mostradas.isEmpty();
    NoDialogo<CDlgReunioesTurma>([&c, todas](CDlgReunioesTurma* dlg) {
        if (!c.nova)
            dlg->GetNova()->click();
        else if (todas)
            dlg->GetListaTurmas()->selectAll();
        dlg->GetOK()->click();
    });
    frame->OnCommand(MainFrameReunioes::ID_REUNIOES);
    QMdiSubWindow* activa = frame->GetMdiArea()->activeSubWindow();
    CReuniaoView* view = activa ? activa->findChild<CReuniaoView*>() : nullptr;
    if (c.mostradas.isEmpty()) {
        EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), janelas) << "no empty plan is shown";
    } else {
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(TurmasMostradas(view), c.mostradas);
    }
    // The whole list is compared, so an extra box fails too. When a class is missing and none
    // remains, both sentences must come in a single box, joined by a line break.
    EXPECT_EQ(recorder->errors, c.aviso ? QStringList{QString::fromUtf8(c.aviso)} : QStringList());
    // Nothing was written: the saved rows are as they were.
    CADORecordset linhas(frame->GetTabHora()->GetDatabase());
    // Counts the rows of the whole table while the plan is still open, so a new plan must leave it
    // at 0.
    linhas.Open(QStringLiteral("SELECT COUNT(*) FROM Reunioes"), {});
    QVariant n;
    linhas.GetFieldValueByIndex(0, n);
    EXPECT_EQ(n.toInt(), static_cast<int>(c.gravadas.size()));
    if (view) {
        // A new plan asks on closing whether to save; "Não" lets the window go without writing it.
        recorder->answer = IDNO;
        view->parentWidget()->close();
        QCoreApplication::processEvents();
    }
}

const char* const kSemTurmas =
    "O plano de reuniões '1º Período' não tem nenhuma turma: não há nada para mostrar.";

// 9Z is the class the term lacks. Beside 7A it is only reported and the rest is shown; alone it
// leaves the plan empty, so nothing opens. The last case reaches the same empty result from a new
// plan with no class selected.
INSTANTIATE_TEST_SUITE_P(
    Plano, ReunioesEditorTest,
    ::testing::Values(
        CasoPlano{
            "a saved plan beside the editor", true, false, {{"7A", 0}, {"7B", 1}}, {"7A", "7B"}, nullptr},
        CasoPlano{"a new plan beside the editor", true, true, {}, {"7A", "7B"}, nullptr},
        CasoPlano{"a saved class the term no longer has",
                  true,
                  false,
                  {{"7A", 0}, {"9Z", 1}},
                  {"7A"},
                  "O plano de reuniões '1º Período' tem turmas que já não existem na época e que não são "
                  "mostradas: 9Z."},
        CasoPlano{"no saved class the term has",
                  false,
                  false,
                  {{"9Z", 0}},
                  {},
                  "O plano de reuniões '1º Período' tem turmas que já não existem na época e que não são "
                  "mostradas: 9Z.\nO plano de reuniões '1º Período' não tem nenhuma turma: não há nada para "
                  "mostrar."},
        CasoPlano{"a new plan of no class", false, true, {}, {}, kSemTurmas}),
    NomeCaso());

} // namespace
