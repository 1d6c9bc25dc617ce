#include "AppFixture.h"
#include "support/Dialogos.h"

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
    void SetUp() override {
        AppTest::SetUp();
        Linha("Turmas", "Sigla Titulo", {"7B", "Sétimo B"});
        Atribuicao("7B", "MAT", 1, {2, 2});
        ConfiguraReunioes();
    }
    // Runs the command, answering its dialog: a new plan of every class, or the saved one.
    CReuniaoView* Reunioes(CMainFrame* frame, bool nova) {
        NoDialogo<CDlgReunioesTurma>([nova](CDlgReunioesTurma* dlg) {
            if (nova) {
                dlg->GetListaTurmas()->selectAll();
            } else {
                dlg->GetNova()->click();
            }
            dlg->GetOK()->click();
        });
        frame->OnCommand(MainFrameReunioes::ID_REUNIOES);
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
    ASSERT_EQ(view->GetTabs()->count(), 3);
    ASSERT_EQ(view->GetTabela()->model()->rowCount(), 2);
    EXPECT_EQ(view->GetTabela()->model()->index(0, 3).data().toString(), QStringLiteral("12-06-2099 14:00"));
    view->parentWidget()->resize(700, 300);
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("reunioes_janela"));

    view->GetTabs()->setCurrentIndex(2);
    recorder->answer = IDYES;
    view->parentWidget()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(recorder->questions,
              (QStringList{"Deseja guardar a Hipotese '3' para as reuniões de '1º Período'?"}));
    EXPECT_EQ(frame->GetChildCount(), 0);
    CADORecordset linhas(frame->GetTabHora()->GetDatabase());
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
    EXPECT_EQ(recorder->questions.size(), 1);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QStringLiteral(" | ")).toStdString();
}
