// "Copiar Atribuições da Turma ..." and its confirmation on the assignment school, alone and
// through the windows' dialog set.
#include "../assign/AtribFixture.h"
#include "support/Dialogos.h"
#include "support/Screens.h"

#include "assignui/AtribDialogosJanelas.h"
#include "assignui/DlgConfirmarCopiaAtrib.h"
#include "assignui/DlgCopiaAtribEx.h"
#include "controls/ListCtrlEx.h"
#include "controls/TriStateTreeCtrl.h"

#include <QPushButton>
#include <QTest>

namespace {

// Runs the copy dialog with 10A as the source class. The dialog takes the source from the
// document's current class, offers the other classes as targets, and asks a replaceable
// confirmation function before it accepts targets that the document already contains. The helpers
// select rows and click options much as a user would, and the last test goes through
// CAtribDialogosJanelas, where the real confirmation dialog opens on top of the copy dialog.
class DlgCopiaAtribTest : public AtribTest {
protected:
    void SetUp() override {
        AtribTest::SetUp();
        Carrega();
        doc->SetTurmaActual(QStringLiteral("10A"));
    }
    static QStringList Textos(const QTreeWidget* lista) {
        QStringList r;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            r << lista->topLevelItem(i)->text(0);
        return r;
    }
    // Sets every row, selected or not, so an earlier selection never lingers and an empty list of
    // siglas clears it.
    static void Selecciona(CListCtrlEx* lista, const QStringList& siglas) {
        for (int i = 0; i < lista->GetItemCount(); ++i)
            lista->SelectRow(i, siglas.contains(lista->GetCellText(i, 0)));
    }
    // With naCaixa the click hits the middle of the box; otherwise it lands 40 pixels right of the
    // row's centre, away from the box.
    static void Clica(CTriStateTreeCtrl* arvore, int linha, bool naCaixa, bool duplo = false) {
        QTreeWidgetItem* item = arvore->topLevelItem(linha);
        const QPoint p = naCaixa ? arvore->CheckBoxRect(item).center()
                                 : arvore->visualItemRect(item).center() + QPoint(40, 0);
        if (duplo)
            QTest::mouseDClick(arvore->viewport(), Qt::LeftButton, {}, p);
        else
            QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, p);
    }
};

TEST_F(DlgCopiaAtribTest, OffersEveryClassButTheSourceAndTogglesTheOptions) {
    CDlgCopiaAtribEx dlg(doc.get());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Copiar Atribuições da Turma 10A..."));
    EXPECT_EQ(Textos(dlg.GetListaTurmas()), (QStringList{"10B", "11A"}));
    CTriStateTreeCtrl* opcoes = dlg.GetListaOpcoes();
    EXPECT_EQ(Textos(opcoes),
              (QStringList{"Docentes", "Agrupamentos de Disciplinas", "Espaçamentos entre Disciplinas",
                           "Aulas", "Preferências de Turma", "Preferências de Disciplinas"}));
    // A click on the box toggles, one on the text does not, a double-click on the text does; a
    // double-click below the options changes nothing.
    Clica(opcoes, 3, true);
    Clica(opcoes, 0, false);
    Clica(opcoes, 0, false, true);
    // Three pixels above the bottom edge of the viewport, where there is no option row.
    QTest::mouseDClick(opcoes->viewport(), Qt::LeftButton, {}, QPoint(20, opcoes->viewport()->height() - 3));
    // All six options start on. The box click turned off the fourth and the double-click on the
    // text the first; the single click on the text counted for nothing, or the first would be on
    // again.
    EXPECT_EQ(dlg.GetOpcoes(), (CAtribDoc::OpcoesCopia{false, true, true, false, true, true}));
    EXPECT_EQ(opcoes->GetCheckState(opcoes->topLevelItem(3)), 0);
    Selecciona(dlg.GetListaTurmas(), {"11A"});
    EXPECT_TRUE(SaveScreen(&dlg, QStringLiteral("DlgCopiaAtribEx")));

    // No target: OK with nothing to copy and no confirmation.
    int confirmacoes = 0;
    // The comma expression counts the call and then answers yes, so a confirmation that should not
    // appear shows up in the count and not as a refusal.
    dlg.SetConfirmacao([&](const std::vector<TurmaHorario*>&, QWidget*) { return ++confirmacoes, IDYES; });
    Selecciona(dlg.GetListaTurmas(), {});
    Controlo<QPushButton>(&dlg, 1)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_TRUE(dlg.GetAlvos().isEmpty());
    EXPECT_EQ(confirmacoes, 0);
}

TEST_F(DlgCopiaAtribTest, OnlyTargetsInTheDocumentAreConfirmedAndNaoCancels) {
    CDlgCopiaAtribEx dlg(doc.get());
    QStringList confirmadas;
    int resposta = IDNO;
    // Captures resposta by reference, so the same dialog gets "no" on the first attempt and "yes"
    // on the second.
    dlg.SetConfirmacao([&](const std::vector<TurmaHorario*>& turmas, QWidget*) {
        confirmadas.clear();
        for (const TurmaHorario* t : turmas)
            confirmadas << t->GetNome();
        return resposta;
    });
    Selecciona(dlg.GetListaTurmas(), {"10B", "11A"});
    Controlo<QPushButton>(&dlg, 1)->click();
    // 10B has no timetable in the document yet, so there is nothing to confirm for it; 11A has
    // one.
    EXPECT_EQ(confirmadas, QStringList{"11A"});
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_TRUE(dlg.GetAlvos().isEmpty());

    resposta = IDYES;
    // Emits the list's double-click signal directly, which acts like OK. The selection made
    // earlier still stands, so both classes come back although the signal names just one row.
    dlg.GetListaTurmas()->itemDoubleClicked(dlg.GetListaTurmas()->topLevelItem(1), 0);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetAlvos(), (QStringList{"10B", "11A"}));
}

TEST_F(DlgCopiaAtribTest, ConfirmationListsTheTargetsAssignmentsAndTeachers) {
    // The test owns this empty class and deletes it at the end. The dialog lives in an inner block
    // so that it is gone before the class it was given.
    TurmaHorario* vazia = doc->CriaTurmaHorario(tab->GetTurma(QStringLiteral("10B")));
    {
        CDlgConfirmarCopiaAtrib dlg({doc->FindTurmaHorario(QStringLiteral("11A")), vazia,
                                     doc->FindTurmaHorario(QStringLiteral("10A"))});
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Confirmar Cópia de Atribuições"));
        QTreeWidget* arvore = dlg.GetArvore();
        // The classes were passed as 11A, 10B, 10A; the tree sorts them by name.
        EXPECT_EQ(Textos(arvore), (QStringList{"10A", "10B", "11A"}));
        QTreeWidgetItem* turma = arvore->topLevelItem(0);
        QStringList discs;
        // child(0) is read without a check, so this relies on each of 10A's subjects having a
        // teacher below it.
        for (int i = 0; i < turma->childCount(); ++i)
            discs << turma->child(i)->text(0) + QLatin1Char('/') + turma->child(i)->child(0)->text(0);
        EXPECT_EQ(discs, (QStringList{"EDV (T)/Carla Dias", "MAT (T)/Ana Silva", "POR (T)/Bruno Costa"}));
        // A class without assignments still gets its row, just with nothing under it.
        EXPECT_EQ(arvore->topLevelItem(1)->childCount(), 0);
        arvore->expandAll();
        EXPECT_TRUE(SaveScreen(&dlg, QStringLiteral("DlgConfirmarCopiaAtrib")));
        Controlo<QPushButton>(&dlg, IDNO)->click();
        // The result is the button's own id, not Accepted or Rejected.
        EXPECT_EQ(dlg.result(), IDNO);
    }
    delete vazia;
}

TEST_F(DlgCopiaAtribTest, TheWindowsSetReturnsTheChoiceAndNaoCopiesNothing) {
    CAtribDialogosJanelas dialogos;
    const QStringList antes = Dump();
    // "Não" to the confirmation: nothing to copy.
    NoDialogo<CDlgCopiaAtribEx>([](CDlgCopiaAtribEx* dlg) {
        Selecciona(dlg->GetListaTurmas(), {"11A"});
        // Set up from inside the outer dialog's script and before OK is clicked, because that
        // click is what opens the confirmation.
        NoDialogo<CDlgConfirmarCopiaAtrib>(
            [](CDlgConfirmarCopiaAtrib* c) { Controlo<QPushButton>(c, IDNO)->click(); });
        Controlo<QPushButton>(dlg, 1)->click();
    });
    EXPECT_FALSE(dialogos.CopiaAtrib(doc.get(), nullptr).has_value());
    // The document dump is compared as well, so a refusal that had already changed something would
    // be caught.
    EXPECT_EQ(Dump(), antes);

    NoDialogo<CDlgCopiaAtribEx>([](CDlgCopiaAtribEx* dlg) {
        Selecciona(dlg->GetListaTurmas(), {"10B"});
        // No answer for a confirmation is prepared this time: 10B is not in the document, so none
        // opens. The toggle turns off just the fourth option.
        dlg->AlternaOpcao(CAtribDoc::COPIA_AULAS);
        Controlo<QPushButton>(dlg, 1)->click();
    });
    const auto copia = dialogos.CopiaAtrib(doc.get(), nullptr);
    ASSERT_TRUE(copia.has_value());
    EXPECT_EQ(copia->alvos, QStringList{"10B"});
    EXPECT_EQ(copia->opcoes, (CAtribDoc::OpcoesCopia{true, true, true, false, true, true}));
}

} // namespace
