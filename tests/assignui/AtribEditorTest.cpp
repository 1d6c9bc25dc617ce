// The assignment editor on the assignment school: its window, the three trees, the detail pane
// and the view's commands, with the dialogs answered by a fake.
#include "AtribEditorFixture.h"

#include "db/ADORecordset.h"
#include "framework/OrvoTabListFrm.h"
#include "reportsui/MFCListCtrlEx.h"
#include "reportsui/OrvoListaView.h"

#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>

#include <functional>
#include <tuple>

namespace {

// The window starts in reading mode with its trees disabled, and command 32789 switches it to
// editing. Undo, 33018, stays disabled after the switch because nothing has been done yet, whereas
// 33010 becomes available at once.
TEST_F(AtribEditorTest, OpensReadOnlyAndF7SwitchesToEditing) {
    AbreEditor();
    EXPECT_EQ(Topo(Arvore(0)), (QStringList{"10A", "11A"}));
    // The paths come depth first, so each assignment is followed by its teachers before the next
    // assignment of the class. Four entries are enough to show that order.
    EXPECT_EQ(Caminhos(Arvore(0)).mid(0, 4),
              (QStringList{"10A", "10A/EDV (T)", "10A/EDV (T)/Carla Dias", "10A/MAT (T)"}));
    EXPECT_EQ(Topo(Arvore(2)), (QStringList{"Ana Silva", "Bruno Costa", "Carla Dias"}));
    EXPECT_EQ(principal->GetPaneText(4), QStringLiteral("1 de 2 [ Turmas Atribuidas ]"));
    EXPECT_EQ(principal->GetPaneText(5), QStringLiteral("Leitura"));
    EXPECT_FALSE(Arvore(0)->isEnabled());
    EXPECT_FALSE(Vista()->GetSeparadores()->isEnabled());
    // The counter is cleared so that the single beep expected below can come only from the
    // command.
    recorder->beeps = 0;
    editor->OnCommand(32845);
    EXPECT_EQ(recorder->beeps, 1) << "F11 beeps in read mode";
    EXPECT_FALSE(Activo(33018));
    EXPECT_FALSE(Activo(33010));

    editor->OnCommand(32789);
    EXPECT_EQ(principal->GetPaneText(5), QStringLiteral("Edição"));
    EXPECT_TRUE(Arvore(0)->isEnabled());
    EXPECT_FALSE(Activo(33018));
    EXPECT_TRUE(Activo(33010));
    Seleciona(0, {"10A", "MAT (T)", "Ana Silva"});
    editor->OnCommand(33013);
    EXPECT_TRUE(Activo(33018)) << "undo after a command";

    // F11 moves down; Tab goes to the detail pane; Esc in the trees selects the first item.
    Seleciona(0, {"11A"});
    // The focus must be back in the tree before 32839: from the tree that command selects the
    // first item, but from the detail pane it gives the edited field its stored value back.
    Arvore(0)->setFocus();
    QTest::keyClick(Arvore(0), Qt::Key_Tab);
    EXPECT_TRUE(editor->IsDetalheActivo());
    Arvore(0)->setFocus();
    EXPECT_FALSE(editor->IsDetalheActivo());
    editor->OnCommand(32839);
    EXPECT_EQ(Arvore(0)->currentItem()->text(0), QStringLiteral("10A"));

    for (int t = 0; t < 3; ++t) {
        Vista()->GetSeparadores()->setCurrentIndex(t);
        // A collapsed branch would be missing from the saved picture.
        Arvore(t)->expandAll();
        EXPECT_TRUE(SaveScreen(editor, QStringLiteral("AtribEditor_%1").arg(t)));
    }
}

TEST_F(AtribEditorTest, TheSelectionShowsItsSummaryOrItsForm) {
    AbreEditor();
    Seleciona(0, {"10A"});
    EXPECT_EQ(Detalhe()->findChild<QLineEdit*>(QStringLiteral("1122"))->text(), QStringLiteral("10A"));
    EXPECT_EQ(Coluna(Detalhe()->GetResumo(), 0), (QStringList{"EDV (T)", "MAT (T)", "POR (T)"}));
    Seleciona(2, {"Ana Silva"});
    EXPECT_EQ(Detalhe()->findChild<QLineEdit*>(QStringLiteral("1122"))->text(), QStringLiteral("Ana Silva"));
    // Ana Silva teaches one subject in two classes, so the summary has one top item with two
    // children of 2 hours each. The ASSERTs guard the item accesses that follow them.
    ASSERT_EQ(Detalhe()->GetResumoDocente()->topLevelItemCount(), 1);
    QTreeWidgetItem* mat = Detalhe()->GetResumoDocente()->topLevelItem(0);
    EXPECT_EQ(mat->text(0), QStringLiteral("MAT (T)"));
    ASSERT_EQ(mat->childCount(), 2);
    // The expected text is built with the same default locale, so the check holds whether the
    // decimal sign is a point or a comma.
    EXPECT_EQ(mat->child(0)->text(1), QLocale().toString(2.0, 'f', 2));
    EXPECT_EQ(principal->GetPaneText(0), QStringLiteral("AS - Ana Silva"));
    EXPECT_EQ(principal->GetPaneText(4), QStringLiteral("1 de 3 [ Docentes Atribuidos ]"));
    Detalhe()->GetResumoDocente()->expandAll();
    EXPECT_TRUE(SaveScreen(editor, QStringLiteral("AtribEditor_Docente")));
    // The switch of tabs keeps what is current where it still exists.
    Seleciona(0, {"11A", "MAT (T)"});
    Vista()->GetSeparadores()->setCurrentIndex(1);
    QStringList caminho;
    // Walking up from the current item and prepending gives the path from the root down. 11A / MAT
    // becomes MAT / 11A in the subject tree, and only these two levels are compared, so a current
    // item further down would pass as well.
    for (QTreeWidgetItem* it = Arvore(1)->currentItem(); it; it = it->parent())
        caminho.prepend(it->text(0));
    EXPECT_EQ(caminho.mid(0, 2), (QStringList{"MAT (T)", "11A"}));
}

// F8 lists the selection by its kind in a list window of the assignment document; a class under
// a subject, an assignment under its class or no selection has no list.
TEST_F(AtribEditorTest, F8ListsTheSelectedClassSubjectOrTeacher) {
    AbreEditor();
    struct Caso {
        int tab;
        QStringList caminho;
        bool activo;
        QString titulo;
        QString linha; // the first row, its columns joined by "|"
        QString ecra;
    };
    // The kind of the item decides the list, not the tree it stands in: a teacher below an
    // assignment lists like a teacher at the top, and a class at the end of a teacher's branch
    // lists like a class. Empty columns stay in the joined row as adjacent bars.
    const Caso casos[] = {
        {0,
         {"10A"},
         true,
         "Lista - Disciplinas Atribuidas à Turma - 10A",
         "1|EDV (T)|0|EDV|4.00|2|25||",
         "AtribEditor_ListaTurma"},
        {1,
         {"MAT (T)"},
         true,
         "Turmas Atribuidas à Disciplina - MAT (T)",
         "1|10A|2.00|2|25||",
         "AtribEditor_ListaDisciplina"},
        {2,
         {"Ana Silva"},
         true,
         "Horas Atribuidas a Ana Silva",
         "1|AS|Ana Silva||||4.00",
         "AtribEditor_ListaDocente"},
        {0,
         {"10A", "MAT (T)", "Ana Silva"},
         true,
         "Horas Atribuidas a Ana Silva",
         "1|AS|Ana Silva||||4.00",
         ""},
        {2,
         {"Ana Silva", "MAT (T)", "10A"},
         true,
         "Lista - Disciplinas Atribuidas à Turma - 10A",
         "1|EDV (T)|0|EDV|4.00|2|25||",
         ""},
        {0, {"10A", "MAT (T)"}, false, "", "", ""},
        {1, {"MAT (T)", "10A"}, false, "", "", ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caminho.join(QLatin1Char('/')).toStdString());
        Seleciona(c.tab, c.caminho);
        EXPECT_EQ(Activo(32838), c.activo);
        // The command is sent even when it is disabled, and the unchanged number of windows shows
        // that it then opens nothing.
        const int antes = static_cast<int>(principal->mdi->subWindowList().size());
        editor->setFocus();
        editor->OnCommand(32838);
        if (!c.activo) {
            EXPECT_EQ(principal->mdi->subWindowList().size(), antes);
            continue;
        }
        auto* lista = qobject_cast<COrvoTabListFrm*>(principal->ActiveChildFrame());
        ASSERT_NE(lista, nullptr);
        EXPECT_EQ(lista->windowTitle(), c.titulo);
        // The list works on the editor's own document and not on a second copy, and it has no
        // owner form.
        EXPECT_EQ(lista->GetDados(), Doc());
        EXPECT_EQ(lista->GetOwnerForm(), nullptr);
        auto* view = qobject_cast<COrvoListaView*>(lista->GetView());
        ASSERT_NE(view, nullptr);
        CMFCListCtrlEx* ctrl = view->GetListCtrl();
        ASSERT_GT(ctrl->GetItemCount(), 0);
        QStringList linha;
        for (int col = 0; col < ctrl->columnCount(); ++col)
            linha << ctrl->topLevelItem(0)->text(col);
        EXPECT_EQ(linha.join(QLatin1Char('|')), c.linha);
        if (!c.ecra.isEmpty()) {
            lista->resize(800, 300);
            EXPECT_TRUE(SaveScreen(lista, c.ecra));
        }
        // The list is closed and the editor made the active child again, so the next case does not
        // start with the old list as the active window.
        lista->close();
        QApplication::processEvents();
        principal->mdi->setActiveSubWindow(editor);
    }
    // No selection: nothing to list.
    Doc()->SetTipoSeleccionado(-1);
    // The kind was changed in the document alone, without touching the tree, so the state of the
    // command must follow the document.
    EXPECT_FALSE(Activo(32838));
}

TEST_F(AtribEditorTest, DurationsAreBoundedAndARefusedOneChangesNothing) {
    AbreEditor();
    editor->OnCommand(32789);
    Seleciona(0, {"10A", "MAT (T)"});
    auto* aulas = Detalhe()->findChild<QLineEdit*>(QStringLiteral("1004"));
    aulas->setText(QStringLiteral("3"));
    // QLineEdit does not send editingFinished when its text is set from code, so the test sends it
    // to have the new number of lessons taken. The 4 units of the week over 3 lessons give 2, 1
    // and 1.
    emit aulas->editingFinished();
    EXPECT_EQ(Coluna(Detalhe()->GetDuracoes(), 1), (QStringList{"2", "1", "1"}));
    EXPECT_TRUE(SaveScreen(editor, QStringLiteral("AtribEditor_Disciplina")));

    struct Caso {
        const char* texto;
        const char* erro;
    };
    // A 3 in the second lesson would make 2 + 3 + 1 = 6 units where the week has 4, and x is not a
    // number. Each has its own message.
    for (const Caso& c :
         {Caso{"3", "<Duração total das aulas>"}, Caso{"x", "<Duração inválida duma aula>"}}) {
        recorder->errors.clear();
        // The refused text is put in the cell first, as typing would leave it, so the check below
        // shows that the pane itself restores the old value.
        Detalhe()->GetDuracoes()->SetCellText(1, 1, QString::fromUtf8(c.texto));
        Detalhe()->OnDuracaoAlterada(1, 1, QString::fromUtf8(c.texto));
        // The box comes once the cell's editor would have closed.
        ASSERT_TRUE(EsperaQue([&] { return !recorder->errors.isEmpty(); })) << c.texto;
        ASSERT_EQ(recorder->errors.size(), 1) << c.texto;
        EXPECT_EQ(recorder->errors.front(),
                  QStringLiteral("Valor impossivel.  %1 ").arg(QString::fromUtf8(c.erro)));
        EXPECT_EQ(Coluna(Detalhe()->GetDuracoes(), 1), (QStringList{"2", "1", "1"})) << c.texto;
    }
    recorder->errors.clear();
    Detalhe()->OnDuracaoAlterada(0, 1, QStringLiteral("2"));
    EXPECT_TRUE(recorder->errors.isEmpty()) << "2 + 1 + 1 fits the four time units";
}

// The lessons' durations are the user's own until the hours or the number of lessons change, on
// every path of the editor that changes an assignment: "Alterar Atribuição" of a class's
// assignment and of a subject shared by classes, the detail pane, and a duration the pane refuses.
// With the same hours they stay as stored (in the model, the database and the pane alike); with
// new hours they are recomputed.
TEST_F(AtribEditorTest, DurationsAreRecomputedOnlyWhenTheHoursOrTheLessonsChange) {
    // Reads the stored durations in lesson order, so the position in the list is the lesson. It is
    // compared with emMemoria, which reads the same assignment from the document, to show that the
    // two agree.
    const auto duracoes = [&](const char* turma) {
        QStringList d;
        CADORecordset rs(school.db.get());
        rs.Open(QStringLiteral("SELECT DuracaoAula FROM DuracaoAulas WHERE NumEpoca=1 AND Turma=? AND "
                               "Disciplina='MAT' ORDER BY NumAula"),
                {turma});
        for (; !rs.IsEof(); rs.MoveNext()) {
            int v = 0;
            rs.GetFieldValueInt(QStringLiteral("DuracaoAula"), v);
            d << QString::number(v);
        }
        return d;
    };
    const auto emMemoria = [&](const char* turma) {
        QStringList d;
        // An assignment that is not found gives an empty list, which fails the comparison instead
        // of following a null pointer.
        if (const DiscAtrib* disc =
                Doc()->FindDiscAtrib(QStringLiteral("MAT (T)"), QString::fromLatin1(turma)))
            for (unsigned u : disc->GetDuracoes())
                d << QString::number(u);
        return d;
    };
    // The number of lessons stays at 2 as in the stored rows, so the hours are the only value here
    // that may cause the durations to be recomputed.
    const auto valores = [](double horas, int alunos, bool opcao) {
        CAtribDoc::SValores v;
        v.horas = horas;
        v.numAulas = 2;
        v.alunos = alunos;
        v.opcao = opcao;
        return v;
    };
    struct Caso {
        const char* nome;
        std::function<void(double horas)> altera;
        bool partilhada; // 11A's MAT changes too
    };
    // Each case changes something even when the hours stay at 2, either the pupils, the option or
    // a duration that gets refused. An unchanged list therefore shows that the edit spared the
    // durations, not that nothing was edited.
    const Caso casos[] = {
        {"Alterar Atribuição de uma turma",
         [&](double horas) {
             Seleciona(0, {"10A", "MAT (T)"});
             dialogos.alterar = valores(horas, 28, false);
             editor->OnCommand(33016);
         },
         false},
        {"Alterar Atribuição de uma disciplina partilhada",
         [&](double horas) {
             // A subject at the top of tree 1 stands for its assignments in both classes, so one
             // command reaches 10A and 11A.
             Seleciona(1, {"MAT (T)"});
             dialogos.alterar = valores(horas, 25, true);
             editor->OnCommand(33016);
         },
         true},
        {"painel",
         [&](double horas) {
             Seleciona(0, {"10A", "MAT (T)"});
             Detalhe()->findChild<QLineEdit*>(QStringLiteral("1002"))->setText(QStringLiteral("28"));
             if (horas != 2.0)
                 Detalhe()->findChild<QLineEdit*>(QStringLiteral("1003"))->setText(QString::number(horas));
             // Leaving the assignment is what writes the boxes; no editingFinished is sent in this
             // case.
             Seleciona(0, {"11A"});
         },
         false},
        {"duração recusada",
         [&](double horas) {
             Seleciona(0, {"10A", "MAT (T)"});
             if (horas != 2.0) {
                 auto* caixa = Detalhe()->findChild<QLineEdit*>(QStringLiteral("1003"));
                 caixa->setText(QString::number(horas));
                 emit caixa->editingFinished();
             }
             // Taken after the hours were entered, because new hours have already changed the pane
             // to 3 and 3 by then. A 9 exceeds the week with either 4 or 6 units, so it is refused
             // for both.
             const QStringList antes = Coluna(Detalhe()->GetDuracoes(), 1);
             Detalhe()->GetDuracoes()->SetCellText(1, 1, QStringLiteral("9"));
             Detalhe()->OnDuracaoAlterada(1, 1, QStringLiteral("9"));
             EXPECT_TRUE(EsperaQue([&] { return !recorder->errors.isEmpty(); }));
             EXPECT_EQ(recorder->errors.size(), 1);
             EXPECT_EQ(Coluna(Detalhe()->GetDuracoes(), 1), antes) << "the pane shows what it showed";
             SaveScreen(editor, QStringLiteral("AtribEditor_DuracaoRecusada_%1").arg(horas));
             Seleciona(0, {"11A"});
         },
         false},
    };
    for (const Caso& c : casos)
        for (const double horas : {2.0, 3.0}) {
            SCOPED_TRACE(std::string(c.nome) + (horas == 2.0 ? ", mesmas horas" : ", horas novas"));
            // MAT of both classes: 2 hours in two lessons of the user's own lengths.
            if (editor)
                editor->close();
            // The same order as in TearDown, with the timetable dropped last. With tab empty,
            // AbreEditor opens it again and reads the rows prepared below instead of the results
            // of the previous case.
            principal.reset();
            if (documento)
                delete documento.data();
            tab.reset();
            Exec("UPDATE AtribuicaoDisciplinas SET HorasMax=2, NumAulas=2, AlunosDivisao=25, Opcao=0 WHERE "
                 "Disciplina='MAT'");
            Exec("DELETE FROM DuracaoAulas WHERE Disciplina='MAT'");
            // The lengths are 3, 1 for 10A and 1, 3 for 11A. Sharing 4 units between two lessons
            // would give 2 and 2, so a needless recomputation shows in either class.
            for (const auto& [turma, primeira, segunda] : {std::tuple{"10A", 3, 1}, std::tuple{"11A", 1, 3}})
                for (const auto& [aula, duracao] : {std::pair{1, primeira}, std::pair{2, segunda}})
                    Linha("DuracaoAulas", "NumEpoca Turma Disciplina TipoAula NumDivisao NumAula DuracaoAula",
                          {1, turma, "MAT", "Teo", 0, aula, duracao});
            AbreEditor();
            editor->OnCommand(32789);
            c.altera(horas);
            // 3 hours at 2 units each make 6 units, shared by two lessons as 3 and 3.
            const QStringList novas{"3", "3"};
            EXPECT_EQ(duracoes("10A"), horas == 2.0 ? QStringList({"3", "1"}) : novas);
            EXPECT_EQ(emMemoria("10A"), duracoes("10A"));
            // 11A may change only through the shared subject; in the other cases it must keep 1, 3
            // even with new hours for 10A.
            const QStringList outra = horas != 2.0 && c.partilhada ? novas : QStringList({"1", "3"});
            EXPECT_EQ(duracoes("11A"), outra);
            EXPECT_EQ(emMemoria("11A"), outra);
            // What the pane would show is what the assignment holds.
            if (const DiscAtrib* actual = Doc()->GetDiscAtribActual()) {
                // Compared only when the document has a current assignment; the pane cases end on
                // a class, which need not have one.
                QStringList buffer, guardadas;
                for (int i = 0; i < Doc()->GetNumDuracoes(); ++i)
                    buffer << QString::number(Doc()->GetDuracao(i));
                for (unsigned u : actual->GetDuracoes())
                    guardadas << QString::number(u);
                EXPECT_EQ(buffer, guardadas);
            }
        }
}

TEST_F(AtribEditorTest, AnEditIsWrittenWhenTheSelectionMovesAndEscGivesItBack) {
    AbreEditor();
    editor->OnCommand(32789);
    // The box is looked up at each use, so no pointer to it is kept while the selection changes
    // the pane.
    auto alunos = [&] { return Detalhe()->findChild<QLineEdit*>(QStringLiteral("1002")); };
    Seleciona(0, {"10A", "MAT (T)"});
    alunos()->setText(QStringLiteral("30"));
    Seleciona(0, {"11A"});
    EXPECT_EQ(Alunos("10A"), 30);
    // Moving the selection writes the edit without asking.
    EXPECT_TRUE(recorder->questions.isEmpty());

    Seleciona(0, {"11A", "MAT (T)"});
    alunos()->setFocus();
    alunos()->setText(QStringLiteral("12"));
    // The focus decides what 32839 does, so it is checked first. In the pane the typed 12 goes
    // back to 25, and leaving the assignment afterwards must not write the 12.
    ASSERT_TRUE(editor->IsDetalheActivo());
    editor->OnCommand(32839);
    EXPECT_EQ(alunos()->text(), QStringLiteral("25"));
    Seleciona(0, {"10A"});
    EXPECT_EQ(Alunos("11A"), 25);

    // Closing the window writes a pending edit and hands the timetables back.
    Seleciona(0, {"11A", "MAT (T)"});
    alunos()->setText(QStringLiteral("27"));
    editor->close();
    // Deletions queued by deleteLater wait for an event loop, which the test does not run here, so
    // they are delivered by hand before the document is expected to be gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(documento.isNull());
    EXPECT_EQ(Alunos("11A"), 27);
    // The timetable outlives the window and must still answer with its rooms and classes once the
    // document is destroyed.
    EXPECT_NE(tab->GetSalaHorario(QStringLiteral("S1")), nullptr);
    EXPECT_TRUE(Impressao(tab.get(), nullptr).contains(QStringLiteral("T 11A")));
    EXPECT_FALSE(principal->IsOpenFlag(33006));
}

// Delete in a field of the pane clears the selected text only, from the key and from the command
// alike: with nothing selected the field keeps every character.
TEST_F(AtribEditorTest, DeleteInTheFormClearsOnlyTheSelectedText) {
    AbreEditor();
    editor->OnCommand(32789);
    Seleciona(0, {"10A", "MAT (T)"});
    auto* alunos = Detalhe()->findChild<QLineEdit*>(QStringLiteral("1002"));
    struct Caso {
        int inicio, tamanho; // the selection, or the caret alone when its size is 0
        const char* depois;
    };
    // The first two cases have only a caret, where a plain QLineEdit would delete the character
    // after it on the Delete key; here the text must stay whole. One character selected from
    // position 1 turns 123 into 13.
    const Caso casos[] = {{1, 0, "123"}, {0, 0, "123"}, {1, 1, "13"}, {0, 3, ""}};
    for (const bool tecla : {true, false}) {
        for (const Caso& c : casos) {
            // Command 33013 deletes the selected item when the trees have the focus, so the box
            // must hold it for the command to act on the text.
            alunos->setFocus();
            alunos->setText(QStringLiteral("123"));
            if (c.tamanho > 0)
                alunos->setSelection(c.inicio, c.tamanho);
            else
                alunos->setCursorPosition(c.inicio);
            ASSERT_TRUE(editor->IsDetalheActivo());
            if (tecla)
                QTest::keyClick(alunos, Qt::Key_Delete);
            else
                editor->OnCommand(33013);
            EXPECT_EQ(alunos->text(), QString::fromUtf8(c.depois))
                << (tecla ? "key " : "command ") << c.inicio << "+" << c.tamanho;
        }
    }
}

TEST_F(AtribEditorTest, DeletingATeacherLeavesEveryTreeAndUndoBringsHimBack) {
    AbreEditor();
    editor->OnCommand(32789);
    // Searching the ends of the paths finds the teacher both below an assignment and at the top of
    // the teacher tree.
    auto tem = [&](const QString& nome) {
        for (int t = 0; t < 3; ++t)
            for (const QString& c : Caminhos(Arvore(t)))
                if (c.endsWith(nome))
                    return true;
        return false;
    };
    Seleciona(2, {"Ana Silva"});
    editor->OnCommand(33013);
    EXPECT_FALSE(tem(QStringLiteral("Ana Silva")));
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDocentes"), QStringLiteral("NumDoc=1")), 0);
    // One undo brings back both of the teacher's rows, in 10A and 11A, and his place in all three
    // trees.
    editor->OnCommand(33018);
    EXPECT_TRUE(Item(Arvore(0), {"10A", "MAT (T)", "Ana Silva"}));
    EXPECT_TRUE(Item(Arvore(1), {"MAT (T)", "11A", "Ana Silva"}));
    EXPECT_TRUE(Item(Arvore(2), {"Ana Silva", "MAT (T)", "10A"}));
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDocentes"), QStringLiteral("NumDoc=1")), 2);
}

// After a copy the class copied onto is the selection everywhere: highlighted in the tree, current
// in the document and shown in the detail pane; the next delete acts on that class.
TEST_F(AtribEditorTest, AfterACopyTheTargetClassIsHighlightedShownAndActedOn) {
    AbreEditor();
    editor->OnCommand(32789);
    Seleciona(0, {"10A"});
    dialogos.copia =
        CAtribDialogos::SCopiaAtrib{{QStringLiteral("11A")}, {true, true, true, true, true, true}};
    editor->OnCommand(33150);
    const QTreeWidgetItem* visto = Arvore(0)->currentItem();
    ASSERT_NE(visto, nullptr);
    // A top item is the class itself, not an entry of the same name further down.
    EXPECT_EQ(visto->parent(), nullptr);
    EXPECT_EQ(visto->text(0), QStringLiteral("11A"));
    EXPECT_EQ(Doc()->GetTipoSeleccionado(), static_cast<int>(CAtribViewEx::TipoTurma));
    ASSERT_NE(Doc()->GetTurmaActual(), nullptr);
    EXPECT_EQ(Doc()->GetTurmaActual()->GetNome(), QStringLiteral("11A"));
    EXPECT_EQ(Detalhe()->findChild<QLineEdit*>(QStringLiteral("1122"))->text(), QStringLiteral("11A"));
    EXPECT_EQ(Coluna(Detalhe()->GetResumo(), 0), (QStringList{"EDV (T)", "MAT (T)", "POR (T)"}));
    // Nothing is selected between the copy and this delete. If the document still held 10A as its
    // current class, the source of the copy would be deleted instead, which the counts below would
    // show.
    editor->OnCommand(33010);
    EXPECT_EQ(Item(Arvore(0), {"11A"}), nullptr);
    EXPECT_NE(Item(Arvore(0), {"10A", "MAT (T)", "Ana Silva"}), nullptr);
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("Turma='10A'")), 3);
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("Turma='11A'")), 0);
}

TEST_F(AtribEditorTest, AssigningATeacherOffersOnlyThoseNotOnTheAssignment) {
    AbreEditor();
    editor->OnCommand(32789);
    Seleciona(0, {"10A", "MAT (T)"});
    dialogos.docentes = std::vector<unsigned>{3};
    editor->OnCommand(33008);
    // Teacher 1, Ana Silva, is already on this assignment, so she is the one the dialog is told to
    // leave out.
    EXPECT_EQ(dialogos.excluidos, std::vector<unsigned>{1});
    EXPECT_TRUE(Item(Arvore(0), {"10A", "MAT (T)", "Carla Dias"}));
    EXPECT_TRUE(Item(Arvore(2), {"Carla Dias", "MAT (T)", "10A"}));
    // Cancel changes nothing.
    dialogos.docentes.reset();
    // The printed state of timetable and document is compared as a whole, so a change anywhere in
    // that print would show.
    const QString antes = Impressao(tab.get(), Doc());
    editor->OnCommand(33008);
    EXPECT_EQ(Impressao(tab.get(), Doc()), antes);
}

TEST_F(AtribEditorTest, AConsolidatedTermEnablesOnlyUndo) {
    Exec("UPDATE Epocas SET Consolidada=1 WHERE NumEpoca=1");
    AbreEditor();
    // Editing is switched on first, so the commands below are disabled by the consolidated term
    // and not by reading mode.
    editor->OnCommand(32789);
    Seleciona(0, {"10A", "MAT (T)"});
    for (int id : {33009, 33007, 33008, 32840, 33150, 33010, 33013, 32836, 33016})
        EXPECT_FALSE(Activo(id)) << id;
    // Undo is disabled here too, as no command has been carried out yet.
    EXPECT_FALSE(Activo(33018));
}

TEST_F(AtribEditorTest, WithoutWeeksThereAreNoBoxesAndTheMenuEndsWithTheChange) {
    AbreEditor();
    EXPECT_FALSE(Vista()->TemCaixas());
    // -1 means that the item has no box, as distinct from 0 for unchecked, 1 for checked and 2 for
    // partly checked.
    EXPECT_EQ(Arvore(0)->GetCheckState(Arvore(0)->topLevelItem(0)), -1);
    // The menu is returned as a plain pointer and the test takes ownership of it. Its last entry
    // is 33016 without weeks and 472, the replication, with them.
    std::unique_ptr<QMenu> menu(Vista()->CriaMenuContexto(nullptr));
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(CCommandRegistry::IdOf(menu->actions().back()), 33016);
}

TEST_F(AtribEditorTest, CheckingAClassMarksItsAssignmentsAndTeachersInEveryTree) {
    ComSemana();
    AbreEditor();
    editor->OnCommand(32789);
    ASSERT_TRUE(Vista()->TemCaixas());
    std::unique_ptr<QMenu> menu(Vista()->CriaMenuContexto(nullptr));
    EXPECT_EQ(CCommandRegistry::IdOf(menu->actions().back()), 472);

    // One check on the class must spread down to its assignments, across to the other two trees
    // and into the marks of the document, which the following lines read one by one.
    Arvore(0)->ToggleCheck(Item(Arvore(0), {"10A"}));
    for (const char* d : {"MAT (T)", "POR (T)", "EDV (T)"}) {
        EXPECT_EQ(Arvore(0)->GetCheckState(Item(Arvore(0), {"10A", d})), 1) << d;
        EXPECT_TRUE(Doc()->FindDiscAtrib(QString::fromUtf8(d), QStringLiteral("10A"))->IsMarcado()) << d;
    }
    EXPECT_EQ(Arvore(1)->GetCheckState(Item(Arvore(1), {"MAT (T)", "10A"})), 1);
    EXPECT_EQ(Arvore(1)->GetCheckState(Item(Arvore(1), {"MAT (T)", "11A"})), 0);
    // MAT has 10A checked and 11A unchecked, so its own box shows the partial state 2.
    EXPECT_EQ(Arvore(1)->GetCheckState(Item(Arvore(1), {"MAT (T)"})), 2);
    EXPECT_EQ(Arvore(2)->GetCheckState(Item(Arvore(2), {"Carla Dias", "EDV (T)", "10A"})), 1);
    EXPECT_EQ(Arvore(2)->GetCheckState(Item(Arvore(2), {"Ana Silva", "MAT (T)", "10A"})), 1);
    EXPECT_TRUE(Doc()->HasTurmaMarcada());

    // Replication asks first; No writes nothing.
    dialogos.semanas = std::vector<int>{2};
    // The dialog picks week 2, the row added by ComSemana, so the refusal comes from the question
    // that follows it and not from an empty choice.
    recorder->answer = IDNO;
    const QStringList antes = Dump();
    ASSERT_TRUE(Activo(472));
    editor->OnCommand(472);
    // The dialog is opened for term 1, the parent of the week, and not for the week itself.
    EXPECT_EQ(dialogos.epocaSemanas, 1);
    ASSERT_EQ(recorder->questions.size(), 1);
    EXPECT_EQ(recorder->questions.front(),
              QStringLiteral("Vai apagar o conteúdo das semanas de calendário.\nDeseja Continuar ?"));
    EXPECT_EQ(Dump(), antes);
    Vista()->GetSeparadores()->setCurrentIndex(0);
    Arvore(0)->expandAll();
    EXPECT_TRUE(SaveScreen(editor, QStringLiteral("AtribEditor_Semanas")));
}

// Hours finer than the box's two decimals and a turn's name longer than its box show whole, and
// an edit of another box of the assignment leaves them (and the lessons' durations) as they were.
TEST_F(AtribEditorTest, StoredValuesWiderThanTheirBoxesStayWhenAnotherBoxChanges) {
    // The values are set before the editor loads them. The turn's name also becomes part of the
    // label in the tree, hence MAT - TARDE (T) in the selection.
    Exec("UPDATE AtribuicaoDisciplinas SET HorasMax=2.125, NomeTurno='TARDE' WHERE Turma='10A' AND "
         "Disciplina='MAT'");
    AbreEditor();
    editor->OnCommand(32789);
    Seleciona(0, {"10A", "MAT - TARDE (T)"});
    EXPECT_EQ(Detalhe()->findChild<QLineEdit*>(QStringLiteral("1003"))->text(),
              QStringLiteral("2") + QLocale().decimalPoint() + QStringLiteral("125"));
    EXPECT_EQ(Detalhe()->findChild<QLineEdit*>(QStringLiteral("1001"))->text(), QStringLiteral("TARDE"));
    const QStringList duracoes = Coluna(Detalhe()->GetDuracoes(), 1);
    Detalhe()->findChild<QLineEdit*>(QStringLiteral("1002"))->setText(QStringLiteral("30"));
    EXPECT_EQ(Coluna(Detalhe()->GetDuracoes(), 1), duracoes);
    Seleciona(0, {"11A"});
    EXPECT_EQ(Alunos("10A"), 30);
    // Writing back a value cut to two decimals would store 2.12 or 2.13. EXPECT_DOUBLE_EQ allows
    // only the tiniest difference, so either would fail.
    EXPECT_DOUBLE_EQ(Scalar(QStringLiteral("SELECT HorasMax FROM AtribuicaoDisciplinas WHERE Turma='10A' AND "
                                           "Disciplina='MAT'"))
                         .toDouble(),
                     2.125);
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NomeTurno FROM AtribuicaoDisciplinas WHERE Turma='10A' AND "
                                    "Disciplina='MAT'"))
                  .toString(),
              QStringLiteral("TARDE"));
}

} // namespace
