// Edits that must never be lost or stored wrong: "Fecha tudo" and the closing question, the
// deletion of another class's lesson from the overlap dialog, the room check of a save and the
// one backup of a document with several windows.
#include "TimetableFixture.h"

#include "framework/DlgPrfOc.h"
#include "framework/OrvoChildFrame.h"
#include "panes/ListDockPane.h"
#include "timetable/OvWndHorTurma.h"

#include <QButtonGroup>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

namespace {

// The tests' school with class 7B, whose MAT is taught by teacher 1 as well (one lesson of 1 hour).
class EdicoesTest : public TimetableTest {
protected:
    void SetUp() override {
        TimetableTest::SetUp();
        Linha("Turmas", "Sigla Titulo", {"7B", "Sétimo B"});
        Atribuicao("7B", "MAT", 1, {1});
    }

    // Places the pane's row at (day, row) of the class window, as the user inserts.
    static void Insere(COvWndHorTurma* view, int linhaPane, int dia, int linha) {
        view->GetHoraFrame()->GetPane()->SetSelectedRow(linhaPane);
        view->SelectCell(dia, linha);
        view->OnCommand(32778);
    }
    // Places and stores a lesson of a class as if another session had saved it.
    void Guarda(const char* turma, const char* disc, int dia, int hora, const char* sala) {
        Coloca(turma, disc, dia, hora, 1, sala);
        ASSERT_TRUE(Tab()->GravaHorarioTurma(T(turma), Tab()->GetEpoca()));
    }
    // Pairs of stored lessons of different classes that one teacher gives at one hour.
    int Sobreposicoes() const {
        return Numero("SELECT COUNT(*) FROM Aulas a JOIN Aulas b ON a.NumEpoca=b.NumEpoca AND a.Dia=b.Dia "
                      "AND a.Hora=b.Hora AND a.Turma<b.Turma "
                      "JOIN AtribuicaoDocentes pa ON pa.NumEpoca=a.NumEpoca AND pa.Turma=a.Turma AND "
                      "pa.Disciplina=a.Disciplina "
                      "JOIN AtribuicaoDocentes pb ON pb.NumEpoca=b.NumEpoca AND pb.Turma=b.Turma AND "
                      "pb.Disciplina=b.Disciplina WHERE pa.NumDoc=pb.NumDoc");
    }
    QString SalaGuardada(const char* turma, int dia, int hora) const {
        CADORecordset rs(Tab()->GetDatabase());
        rs.Open(QStringLiteral("SELECT Sala FROM Aulas WHERE Turma=? AND Dia=? AND Hora=?"),
                {QString::fromLatin1(turma), dia, hora});
        QString sala;
        if (!rs.IsEof())
            rs.GetFieldValueString(QStringLiteral("Sala"), sala);
        return sala;
    }
    int Janelas() const { return static_cast<int>(frame->GetMdiArea()->subWindowList().size()); }

    // "Fecha tudo" over a modified class window (a teacher's window behind it) answered so.
    void FechaTudo(int resposta, int guardadas, bool ocupada, int janelas) {
        ASSERT_NE(Arranca(), nullptr);
        ASSERT_NE(AbreDocente(2), nullptr);
        auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
        ASSERT_NE(view, nullptr);
        Insere(view, 0, 0, 0);
        ASSERT_TRUE(T("7A")->IsOcupada(1, 1));
        guiao->perguntas.clear();
        guiao->resposta = resposta;

        frame->OnCommand(ID_FECHA_TUDO);
        QCoreApplication::processEvents();
        EXPECT_EQ(guiao->perguntas, QStringList{QStringLiteral("Turma: 7A foi modificada.\nQuer gravar ?")});
        EXPECT_EQ(Janelas(), janelas);
        EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7A' AND Dia=1 AND Hora=1"), guardadas);
        EXPECT_EQ(T("7A")->IsOcupada(1, 1), ocupada);
        EXPECT_EQ(frame->GetCmdHorario().empty(), resposta != IDCANCEL);
        // Undo after the close: nothing left to undo, or the still open window's edit.
        frame->OnCommand(ID_ANULAR);
        QCoreApplication::processEvents();
        if (resposta == IDCANCEL) {
            EXPECT_FALSE(T("7A")->IsOcupada(1, 1));
        }

        // Closing the program then asks nothing more: the edit was saved, restored or undone.
        guiao->perguntas.clear();
        guiao->resposta = IDNO;
        frame->close();
        QCoreApplication::processEvents();
        EXPECT_TRUE(guiao->perguntas.isEmpty());
    }
};

const QString kSalasRetiradas =
    QStringLiteral("Existem salas que foram retiradas do horário porque já se encontram ocupadas.");

TEST_F(EdicoesTest, FechaTudoYesSavesAndLeavesNoRecordBehind) {
    FechaTudo(IDYES, 1, true, 0);
}

TEST_F(EdicoesTest, FechaTudoNoRestoresAndLeavesNoRecordBehind) {
    FechaTudo(IDNO, 0, false, 0);
}

TEST_F(EdicoesTest, FechaTudoCancelKeepsEveryWindowAndItsUndo) {
    FechaTudo(IDCANCEL, 0, true, 2);
}

// "Apagar" in the overlap dialog deletes the other class's lesson and leaves that class's
// window modified: closing everything with Yes stores no teacher in two classes at once.
TEST_F(EdicoesTest, DeletingAnotherClassLessonMarksItsTimetableModified) {
    ASSERT_NE(Arranca(), nullptr);
    Tab()->GetParametros().SetPeso(ParamOptimizacao::PesoDocAulasSobrepostas, 10);
    Guarda("7B", "MAT", 1, 1, "S2");
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    guiao->sobreposicao = TDlgPrfOc::Apagar;
    Insere(view, 0, 0, 0);
    ASSERT_EQ(guiao->sobreposicoes.size(), 1u);
    ASSERT_TRUE(T("7A")->IsOcupada(1, 1));
    ASSERT_FALSE(T("7B")->IsOcupada(1, 1));
    auto* outra = qobject_cast<CHorarioDoc*>(app->GetTemplate(1)->GetDocuments().back());
    ASSERT_NE(outra, nullptr);
    ASSERT_NE(outra, view->GetHorarioDoc());
    EXPECT_TRUE(outra->IsModified());

    guiao->perguntas.clear();
    guiao->resposta = IDYES;
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::processEvents();
    EXPECT_EQ(guiao->perguntas.size(), 2);
    EXPECT_EQ(Janelas(), 0);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7B'"), 0);
    EXPECT_GE(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7A'"), 1);
    EXPECT_EQ(Sobreposicoes(), 0);
}

// The save's room check compares with the other classes' stored lessons only: a lesson that
// takes the hour of another of its class, or two that swap hours in one room, keep the room; a
// room that another class holds is still taken away, from the room's timetable as well.
TEST_F(EdicoesTest, TheRoomCheckIgnoresTheRowsTheSaveReplaces) {
    // The check runs with a session.
    EmRede();
    ASSERT_NE(Arranca(), nullptr);
    Guarda("7A", "MAT", 1, 1, "S1");
    Guarda("7A", "POR", 1, 2, "S1");
    Guarda("7A", "MAT", 2, 1, "S1");
    Guarda("7B", "MAT", 3, 1, "S2");
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    CHorarioDoc* doc = view->GetHorarioDoc();
    // The swap on day 1; POR replaces MAT on day 2; POR (teacher 2) takes S2 on day 3, which 7B's
    // MAT (teacher 1) holds.
    ASSERT_TRUE(Tab()->ApagaAulas(doc, T("7A"), 1, 1, 2, false, true));
    ASSERT_TRUE(Tab()->ApagaAulas(doc, T("7A"), 2, 1, 1, false, true));
    Coloca("7A", "POR", 1, 1, 1, "S1");
    Coloca("7A", "MAT", 1, 2, 1, "S1");
    Coloca("7A", "POR", 2, 1, 1, "S1");
    Coloca("7A", "POR", 3, 1, 1, "S2");
    ASSERT_EQ(Count(S("S2"), 3, 1), 2);
    doc->SetModifiedFlag(true);
    guiao->erros.clear();

    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(guiao->erros, QStringList{kSalasRetiradas});
    EXPECT_EQ(SalaGuardada("7A", 1, 1), QStringLiteral("S1"));
    EXPECT_EQ(SalaGuardada("7A", 1, 2), QStringLiteral("S1"));
    EXPECT_EQ(SalaGuardada("7A", 2, 1), QStringLiteral("S1"));
    EXPECT_EQ(SalaGuardada("7A", 3, 1), QString());
    EXPECT_EQ(SalaGuardada("7B", 3, 1), QStringLiteral("S2"));
    // The room's timetable holds 7B's lesson only.
    EXPECT_EQ(Count(S("S2"), 3, 1), 1);
    EXPECT_EQ(Count(S("S1"), 1, 1), 1);
    EXPECT_EQ(Count(S("S1"), 1, 2), 1);
}

// Two windows of one document share one backup: "No" on closing the last returns to what was
// saved, whichever window was opened when.
TEST_F(EdicoesTest, NoOnTheLastWindowReturnsToTheSavedStateWhateverWindowOpenedWhen) {
    ASSERT_NE(Arranca(), nullptr);
    auto* primeira = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(primeira, nullptr);
    CHorarioDoc* doc = primeira->GetHorarioDoc();
    Insere(primeira, 0, 0, 0);
    ASSERT_TRUE(T("7A")->IsOcupada(1, 1));
    frame->OpenHorarioTurma(T("7A"));
    QCoreApplication::processEvents();
    ASSERT_EQ(doc->GetViews().size(), 2u);
    auto* segunda = qobject_cast<COvWndHorTurma*>(doc->GetViews().back());
    ASSERT_NE(segunda, primeira);
    Insere(segunda, 1, 2, 2);
    ASSERT_TRUE(T("7A")->IsOcupada(3, 3));

    guiao->perguntas.clear();
    guiao->resposta = IDNO;
    EXPECT_TRUE(primeira->GetHoraFrame()->close());
    EXPECT_TRUE(guiao->perguntas.isEmpty());
    EXPECT_TRUE(segunda->GetHoraFrame()->close());
    QCoreApplication::processEvents();
    EXPECT_EQ(guiao->perguntas.size(), 1);
    EXPECT_FALSE(T("7A")->IsOcupada(1, 1));
    EXPECT_FALSE(T("7A")->IsOcupada(3, 3));
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7A'"), 0);
}

// The overlap dialog: Enter presses "Fechar" with "Cancelar" chosen, so it deletes nothing.
TEST_F(EdicoesTest, TheOverlapDialogAnswersCancelOnEnter) {
    struct Caso {
        int dialogo;
        const char* escolha; // the radio button chosen before Enter, none: as it opens
        int resultado;
    };
    for (const Caso caso :
         {Caso{OverlapApagar, nullptr, TDlgPrfOc::Cancelar},
          Caso{OverlapSobrepor, nullptr, TDlgPrfOc::Cancelar}, Caso{OverlapApagar, "1010", TDlgPrfOc::Apagar},
          Caso{OverlapSobrepor, "1011", TDlgPrfOc::Sobrepor}}) {
        SCOPED_TRACE(caso.dialogo);
        TDlgPrfOc dlg(caso.dialogo, {QStringLiteral("MAT (T)\t7B\n"), QStringLiteral("POR (T)\t7C\n")});
        dlg.show();
        QCoreApplication::processEvents();
        EXPECT_EQ(dlg.findChild<QRadioButton*>(QStringLiteral("1011")) != nullptr,
                  caso.dialogo == OverlapSobrepor);
        auto* fechar = dlg.findChild<QPushButton*>(QStringLiteral("32813"));
        ASSERT_NE(fechar, nullptr);
        EXPECT_TRUE(fechar->isDefault());
        if (caso.escolha)
            dlg.findChild<QRadioButton*>(QString::fromLatin1(caso.escolha))->setChecked(true);
        else
            SaveScreen(&dlg, QStringLiteral("overlap_dialog_%1").arg(caso.dialogo));
        QTest::keyClick(&dlg, Qt::Key_Return);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.GetEscolha(), caso.resultado);
    }
}

// A double click on a lesson in a teacher's or a room's window brings the class's open window
// forward; it opens no second one.
TEST_F(EdicoesTest, ADoubleClickOnALessonActivatesTheOpenClassWindow) {
    ASSERT_NE(Arranca(), nullptr);
    Coloca("7A", "MAT", 1, 1, 1, "S1");
    auto* turma = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(turma, nullptr);
    for (CHorarioDoc* outro : {AbreDocente(1), AbreSala("S1")}) {
        auto* view = Janela(outro);
        ASSERT_NE(view, nullptr);
        Arrasta(view, Centro(0, 0), {});
        QTest::mouseDClick(view, Qt::LeftButton, {}, Centro(0, 0));
        QCoreApplication::processEvents();
        EXPECT_EQ(app->GetTemplate(1)->GetDocuments().size(), 1u);
        EXPECT_EQ(turma->GetHorarioDoc()->GetViews().size(), 1u);
    }
}

// A window activated by its tab takes the keys at once: its grid has the focus, so Ctrl+Z undoes
// without a click on the grid first.
TEST_F(EdicoesTest, ATabClickedGivesItsGridTheFocusAndItsKeys) {
    ASSERT_NE(Arranca(), nullptr);
    frame->ApplyMdiTabs(2, true);
    auto* turma = Janela<COvWndHorTurma>(AbreTurma("7A"));
    auto* docente = Janela(AbreDocente(1));
    ASSERT_NE(turma, nullptr);
    ASSERT_NE(docente, nullptr);
    QApplication::setActiveWindow(frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    Insere(turma, 0, 1, 1);
    ASSERT_EQ(Count(T("7A"), 2, 2), 1);
    // The last window opened is in front, and the focus is outside the windows. The class
    // window's list pane held the focus when it was left: the sub-window gives it back to the
    // pane on activation, whose keys are not the grid's.
    ASSERT_EQ(frame->GetMdiArea()->activeSubWindow()->widget()->findChild<COvWndHor*>(), docente);
    frame->setFocus();
    ASSERT_FALSE(turma->hasFocus());

    QTabBar* abas = frame->GetMdiArea()->findChild<QTabBar*>();
    ASSERT_NE(abas, nullptr);
    ASSERT_EQ(abas->count(), 2);
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(0).center());
    QCoreApplication::processEvents();
    ASSERT_EQ(frame->GetMdiArea()->activeSubWindow(), frame->GetMdiArea()->subWindowList()[0]);
    EXPECT_TRUE(turma->hasFocus()) << (QApplication::focusWidget()
                                           ? QApplication::focusWidget()->metaObject()->className()
                                           : "no focus");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Count(T("7A"), 2, 2), 0) << "Ctrl+Z reached the undo";

    // Back to the teacher's tab: its grid takes the focus from the class's.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(1).center());
    QCoreApplication::processEvents();
    EXPECT_TRUE(docente->hasFocus());
}

// Choosing an entry of the class window's pane names its subject in the status bar.
TEST_F(EdicoesTest, ThePanesChoiceIsNamedInTheStatusBar) {
    ASSERT_NE(Arranca(), nullptr);
    auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
    ASSERT_NE(view, nullptr);
    frame->SetPaneText(0, QString());
    QTreeWidget* lista = view->GetHoraFrame()->GetPane()->GetList();
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {},
                      lista->visualItemRect(lista->topLevelItem(1)).center());
    EXPECT_TRUE(view->IsModoInserir());
    EXPECT_EQ(frame->GetPaneText(0), QStringLiteral("POR"));
}

} // namespace
