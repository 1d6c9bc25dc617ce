// The windows against a stand-in main window: what a timetable window and a child frame ask of
// the main window goes through its interface, with no application behind it.
#include "store/StoreFixture.h"
#include "support/FakeFramePrincipal.h"
#include "support/Screens.h"

#include "model/ProfessorHorario.h"
#include "model/TurmaHorario.h"
#include "model/print/SharedBitmaps.h"
#include "timetable/HorarioTurma.h"
#include "timetable/OrvoHoraFrame.h"
#include "timetable/OvWndHorTurma.h"

#include <QAction>
#include <QCoreApplication>

namespace {

// The store's small school with MAT of 7A (teacher 1) placed on day 1 at hour 1, and a class
// timetable template for the stand-in main window.
class FramePrincipalTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1);
        tab = Abre();
        ASSERT_TRUE(tab->GetSolucao());
        LoadSharedBitmaps();
        frame = std::make_unique<FakeFramePrincipal>();
        frame->tabHora = tab.get();
        tmpl.SetFabricas([](CDocTemplate* t) -> COrvoDoc* { return new CHorarioTurma(t); },
                         [](COrvoDoc*) -> COrvoView* { return new COvWndHorTurma; });
        frame->templates[1] = &tmpl;
    }
    void TearDown() override {
        frame.reset();
        FreeSharedBitmaps();
        StoreFixture::TearDown();
    }

    // Opens the class's timetable the way the main window does.
    COvWndHorTurma* AbreTurma(const char* sigla) {
        auto* doc = qobject_cast<CHorarioTurma*>(tmpl.CreateNewDocument());
        TurmaHorario* turma = tab->GetTurmaHorario(QString::fromLatin1(sigla));
        doc->InitDoc(tab.get(), turma, 5, 6, QStringLiteral("Turma: ") + turma->GetNome(), nullptr);
        auto* view = qobject_cast<COvWndHorTurma*>(tmpl.CreateView(doc));
        auto* janela = new COrvoHoraFrame(frame.get(), tmpl.GetMenuId(), view, true);
        frame->OpenChildWindow(janela, nullptr, CFramePrincipal::ModoHorario, doc->GetTitle());
        janela->resize(640, 380);
        view->OnInitialUpdate();
        return view;
    }

    std::unique_ptr<TabHora> tab;
    CDocTemplate tmpl{1, 131, QStringLiteral("CHorarioTurma")};
    std::unique_ptr<FakeFramePrincipal> frame;
};

TEST_F(FramePrincipalTest, AClassWindowShowsTheLessonInThePaneAndOpensItsTeachers) {
    COvWndHorTurma* view = AbreTurma("7A");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(frame->GetOperationMode(), CFramePrincipal::ModoHorario);
    EXPECT_EQ(frame->ActiveChildFrame(), view->GetHoraFrame());

    view->SelectCell(0, 0);
    EXPECT_EQ(frame->GetPaneText(0), QStringLiteral("MAT"));
    view->SelectCell(1, 0);
    EXPECT_EQ(frame->GetPaneText(0), QString());

    view->OpenCell(1, 1);
    ASSERT_EQ(frame->abertos.size(), 1u);
    EXPECT_EQ(frame->abertos[0].first, CFramePrincipal::AbreDocentes);
    EXPECT_EQ(frame->abertos[0].second, static_cast<TemHorario*>(tab->GetProfessorHorario(1)));
    // An empty cell opens nothing.
    view->OpenCell(2, 1);
    EXPECT_EQ(frame->abertos.size(), 1u);

    frame->GetJanela()->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(SaveScreen(frame->GetJanela(), QStringLiteral("janela_turma_frame_simulado")));
}

// Keys of accelerator table 288: F9 (32837) and Ctrl+F4 ("&Fechar").
TEST_F(FramePrincipalTest, AKeyTheWindowLeavesGoesToTheMainWindowAndClosingIsReported) {
    auto* janela = new COrvoChildFrame(frame.get(), 288);
    janela->LoadAccelerators(288);
    frame->OpenChildWindow(janela, new COrvoView, CFramePrincipal::ModoTabela, QStringLiteral("Lista"));
    const auto tecla = [janela](QKeySequence k) -> QAction* {
        for (QAction* a : janela->actions())
            if (a->shortcut() == k)
                return a;
        return nullptr;
    };
    QAction* f9 = tecla(QKeySequence(Qt::Key_F9));
    ASSERT_NE(f9, nullptr);
    f9->trigger();
    EXPECT_EQ(frame->comandos, std::vector<int>{32837});

    // The window closes itself on "&Fechar" and tells the main window, queued.
    tecla(QKeySequence(Qt::CTRL | Qt::Key_F4))->trigger();
    EXPECT_EQ(frame->comandos, std::vector<int>{32837});
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->fechadas, (std::vector<std::pair<int, bool>>{{0, false}}));
    EXPECT_EQ(frame->ActiveChildFrame(), nullptr);

    // A window destroyed without questions tells nothing.
    auto* outra = new COrvoChildFrame(frame.get(), 288);
    frame->OpenChildWindow(outra, new COrvoView, CFramePrincipal::ModoTabela, QStringLiteral("Outra"));
    outra->Destroi();
    EXPECT_EQ(frame->fechadas.size(), 1u);
}

} // namespace
