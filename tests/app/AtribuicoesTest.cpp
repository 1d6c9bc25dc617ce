// "De&finir Atribuições" through the main window: the shared assignment document's life, from the
// first assignment window to the last.
#include "AppFixture.h"

#include "support/FakeAtribDialogos.h"

#include "assign/AtribDoc.h"
#include "assignui/AtribDetailView.h"
#include "assignui/AtribDocumento.h"
#include "assignui/AtribViewEx.h"
#include "assignui/SplitterAtribFrame.h"
#include "controls/TriStateTreeCtrl.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <utility>

namespace {

class AtribuicoesTest : public AppTest {
protected:
    static CSplitterAtribFrame* Editor(CMainFrame* frame) {
        return qobject_cast<CSplitterAtribFrame*>(frame->GetMdiArea()->currentSubWindow());
    }
    static void Esvazia() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // 7A's MAT in the classes tree; null when it is not there.
    static QTreeWidgetItem* Mat(CTriStateTreeCtrl* arvore) {
        return arvore->FindItemByText(arvore->FindItemByText(nullptr, QStringLiteral("7A")),
                                      QStringLiteral("MAT (T)"));
    }
    // The editor opened and put in edit mode, 7A's MAT chosen in its classes tree, which has the
    // keys; null without the editor.
    static CTriStateTreeCtrl* EditorEmMat(CMainFrame* frame) {
        frame->OnCommand(33006);
        CSplitterAtribFrame* editor = Editor(frame);
        if (!editor)
            return nullptr;
        frame->OnCommand(32789);
        CTriStateTreeCtrl* arvore = editor->GetVista()->GetArvore(0);
        arvore->setCurrentItem(Mat(arvore));
        arvore->setFocus();
        return arvore;
    }
    FakeAtribDialogos dialogos;
};

TEST_F(AtribuicoesTest, TheEditorOpensWithoutDialogAndItsDocumentLivesWithItsWindows) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(Activo(frame, 33006));
    frame->OnCommand(33006);
    EXPECT_EQ(dialogos.chamadasAtribuicoes, 0) << "single-user work asks nothing";
    CSplitterAtribFrame* editor = Editor(frame);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Definição das Atribuições"));
    EXPECT_EQ(frame->GetOperationMode(), CFramePrincipal::ModoAtribuicao);
    EXPECT_TRUE(frame->IsAtribDocAberto());
    EXPECT_EQ(frame->GetPaneText(5), QStringLiteral("Leitura"));
    EXPECT_EQ(frame->GetPaneText(4), QStringLiteral("1 de 1 [ Turmas Atribuidas ]"));
    EXPECT_FALSE(Activo(frame, 33018));
    // The menu: the editor's commands, then the calendar ones of a term with weeks.
    const std::vector<int> itens = Abre(frame->Menus(132).front());
    const std::vector<int> esperados = {-1, 32789, 0, 33150, 33010, 33016, 115, 116, 472, 0};
    EXPECT_EQ(std::vector<int>(itens.begin(), itens.begin() + 10), esperados);
    EXPECT_TRUE(SaveScreen(frame, QStringLiteral("AtribMainFrame")));

    // The editor is open once; an edit pending in the pane is written when it closes.
    auto* doc = qobject_cast<CAtribDocumento*>(frame->GetAtribDoc());
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(Activo(frame, 33006));
    frame->OnCommand(32789);
    EXPECT_EQ(frame->GetPaneText(5), QStringLiteral("Edição"));
    QAction* editar = frame->GetRegistry()->Action(32789);
    EXPECT_TRUE(editar->isChecked());
    // Back from another window, the panes and the check mark are the editor's again.
    frame->SetPaneText(4, QString());
    frame->SetPaneText(5, QString());
    frame->GetRegistry()->SetChecked(32789, false);
    frame->GetMdiArea()->setActiveSubWindow(nullptr);
    frame->GetMdiArea()->setActiveSubWindow(editor);
    EXPECT_EQ(frame->GetPaneText(4), QStringLiteral("1 de 1 [ Turmas Atribuidas ]"));
    EXPECT_EQ(frame->GetPaneText(5), QStringLiteral("Edição"));
    EXPECT_TRUE(editar->isChecked());
    CAtribViewEx* vista = editor->GetVista();
    vista->GetArvore(0)->setCurrentItem(vista->GetArvore(0)->FindItemByText(
        vista->GetArvore(0)->FindItemByText(nullptr, QStringLiteral("7A")), QStringLiteral("MAT (T)")));
    editor->GetDetalhe()->findChild<QLineEdit*>(QStringLiteral("1002"))->setText(QStringLiteral("31"));
    editor->close();
    Esvazia();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->GetAtribDoc(), nullptr);
    EXPECT_FALSE(frame->IsAtribDocAberto());
    EXPECT_FALSE(frame->IsOpenFlag(33006));
    EXPECT_EQ(frame->GetOperationMode(), CFramePrincipal::ModoNenhum);
    db = std::make_unique<CADODatabase>();
    db->Open(path);
    EXPECT_EQ(Scalar("SELECT AlunosDivisao FROM AtribuicaoDisciplinas WHERE Turma='7A' AND Disciplina='MAT'")
                  .toInt(),
              31);

    // Reopened, the document is loaded again from the store.
    frame->OnCommand(33006);
    ASSERT_NE(Editor(frame), nullptr);
    EXPECT_NE(frame->GetAtribDoc(), nullptr);
}

// A command the editor carries out shows at once in what the main window enables: its undo (and
// with it Ctrl+Z, its toolbar button) as soon as the delete is listed, and no longer once it is
// undone; by the menu commands as by the editor's keys, with no menu opened in between.
TEST_F(AtribuicoesTest, TheUndoOfTheEditorIsEnabledAsSoonAsACommandIsListed) {
    struct SCaminho {
        const char* nome;
        std::function<void(CMainFrame*, CTriStateTreeCtrl*)> apaga, anula;
    };
    const SCaminho caminhos[] = {
        {"menu", [](CMainFrame* f, CTriStateTreeCtrl*) { f->OnCommand(33010); },
         [](CMainFrame* f, CTriStateTreeCtrl*) { f->OnCommand(33018); }},
        {"teclas", [](CMainFrame*, CTriStateTreeCtrl* a) { QTest::keyClick(a, Qt::Key_Delete); },
         [](CMainFrame*, CTriStateTreeCtrl* a) { QTest::keyClick(a, Qt::Key_Z, Qt::ControlModifier); }},
    };
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    CTriStateTreeCtrl* arvore = EditorEmMat(frame);
    ASSERT_NE(arvore, nullptr);
    for (const SCaminho& c : caminhos) {
        SCOPED_TRACE(c.nome);
        arvore->setCurrentItem(Mat(arvore));
        arvore->setFocus();
        ASSERT_FALSE(Activo(frame, 33018));
        c.apaga(frame, arvore);
        EXPECT_EQ(Mat(arvore), nullptr);
        EXPECT_TRUE(Activo(frame, 33018));
        c.anula(frame, arvore);
        EXPECT_NE(Mat(arvore), nullptr);
        EXPECT_FALSE(Activo(frame, 33018));
    }
}

// The editor writes the chosen teacher into the status bar; that text goes with the editor,
// however it is closed.
TEST_F(AtribuicoesTest, TheStatusBarLosesTheEditorsTextWhenTheEditorCloses) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    const std::pair<const char*, std::function<void(CSplitterAtribFrame*)>> fechos[] = {
        {"a janela", [](CSplitterAtribFrame* editor) { editor->close(); }},
        {"Fecha tudo", [frame](CSplitterAtribFrame*) { frame->OnCommand(32947); }},
    };
    for (const auto& [nome, fecha] : fechos) {
        SCOPED_TRACE(nome);
        frame->OnCommand(33006);
        CSplitterAtribFrame* editor = Editor(frame);
        ASSERT_NE(editor, nullptr);
        frame->OnCommand(32789);
        CAtribViewEx* vista = editor->GetVista();
        vista->GetSeparadores()->setCurrentIndex(2);
        CTriStateTreeCtrl* docentes = vista->GetArvore(2);
        ASSERT_GT(docentes->topLevelItemCount(), 0);
        docentes->setCurrentItem(docentes->topLevelItem(0));
        EXPECT_TRUE(frame->GetPaneText(0).contains(QStringLiteral(" - ")))
            << frame->GetPaneText(0).toStdString();
        fecha(editor);
        Esvazia();
        QCoreApplication::processEvents();
        EXPECT_EQ(Editor(frame), nullptr);
        EXPECT_EQ(frame->GetPaneText(0), QString());
    }
}

TEST_F(AtribuicoesTest, APickerCancelledWithNoWindowOpenGivesTheDocumentUp) {
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(frame->AtribDocumento(), nullptr);
    EXPECT_TRUE(frame->IsAtribDocAberto());
    EXPECT_EQ(frame->AtribDocumento(), frame->GetAtribDoc()) << "loaded once, then shared";
    frame->DesisteAtribDoc();
    EXPECT_EQ(frame->GetAtribDoc(), nullptr);
    EXPECT_FALSE(frame->IsAtribDocAberto());

    // With a window open it stays for that window.
    frame->OnCommand(33006);
    COrvoDoc* doc = frame->GetAtribDoc();
    ASSERT_NE(doc, nullptr);
    frame->DesisteAtribDoc();
    EXPECT_EQ(frame->GetAtribDoc(), doc);
}

TEST_F(AtribuicoesTest, NetworkedTheChoiceComesFirstAndCancelOpensNothing) {
    EmRede();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    frame->OnCommand(33006);
    EXPECT_EQ(dialogos.chamadasAtribuicoes, 1);
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 0);
    EXPECT_EQ(frame->GetAtribDoc(), nullptr);

    dialogos.atribuicoes = CAtribDialogos::SAtribuicoes{};
    frame->OnCommand(33006);
    EXPECT_EQ(dialogos.chamadasAtribuicoes, 2);
    ASSERT_NE(Editor(frame), nullptr);
    auto* doc = qobject_cast<CAtribDocumento*>(frame->GetAtribDoc());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->GetAtrib()->GetTurmas().empty()) << "nothing chosen, nothing loaded";
}

} // namespace
