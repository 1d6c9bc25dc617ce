// "Atribuição de Turmas e Docentes:" with classes another user holds on the fake coordination
// server.
#include "../assign/AtribFixture.h"
#include "support/Dialogos.h"
#include "support/Screens.h"

#include "assignui/AtribDialogosJanelas.h"
#include "assignui/DlgAtribuicoes.h"
#include "controls/TriStateTreeCtrl.h"
#include "model/Professor.h"
#include "session/SessionFixture.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives CDlgAtribuicoes against a school in which another session holds class 11A. SetUp loads
// the data and opens two connections: outro takes the hold, and link is the one handed to the
// dialog. The tests then check boxes in the class tree or the teacher tree, compare the state of
// whole trees as text, and read the choice back from the closed dialog or from the dialog set that
// wraps it.
class DlgAtribuicoesTest : public EscolaAtrib<SessionTest> {
protected:
    // The group rows are written before Abre, so the tab handed to the dialogs already has them.
    // Ana Silva (1) and Carla Dias (3) get a group, while Bruno Costa stays without one and so
    // appears at the top level of the teacher tree.
    void SetUp() override {
        EscolaAtrib<SessionTest>::SetUp();
        // Group G1 holds Ana Silva and Carla Dias; group G0 has nobody.
        Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {1, "G1", "Grupo 1"});
        Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {2, "G0", "Vazio"});
        Exec("UPDATE Docentes SET IDGrupo=1 WHERE Numero IN (1, 3)");
        Abre();
        // Another user holds 11A (Ana Silva's and Bruno Costa's class).
        outro = Open();
        const QStringList turmas{"11A"};
        // A fatal failure here also keeps the test body from running, so no test goes on without
        // 11A being held.
        ASSERT_TRUE(outro->SetLockedClasses(&turmas, 1));
        link = Open();
    }
    // "texto:estado" of each item, children indented.
    static QStringList Estados(const CTriStateTreeCtrl* arvore) {
        QStringList r;
        // The iterator takes a non-const tree, hence the cast; nothing is changed through it. It
        // visits a parent before its children, collapsed ones included, so a group comes just
        // before its teachers.
        QTreeWidgetItemIterator it(const_cast<CTriStateTreeCtrl*>(arvore));
        for (; *it; ++it)
            r << QString((*it)->parent() ? QStringLiteral("  ") : QString()) + (*it)->text(0) +
                     QLatin1Char(':') + QString::number(arvore->GetCheckState(*it)) +
                     (arvore->IsCheckable(*it) ? QString() : QStringLiteral("x"));
        return r;
    }
    static QStringList Nomes(const std::vector<Professor*>& ps) {
        QStringList r;
        for (const Professor* p : ps)
            r << p->GetNome();
        return r;
    }
    static QStringList Siglas(const std::vector<Turma*>& ts) {
        QStringList r;
        for (const Turma* t : ts)
            r << t->GetSigla();
        return r;
    }
    // Sends a real mouse click to the middle of the item's box, in viewport coordinates. The
    // ASSERT leaves just this helper when the text is missing; the calling test carries on with a
    // recorded failure.
    static void ClicaCaixa(CTriStateTreeCtrl* arvore, const QString& texto) {
        QTreeWidgetItem* item = arvore->FindItemByText(nullptr, texto);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(arvore->viewport(), Qt::LeftButton, {}, arvore->CheckBoxRect(item).center());
    }

    // Kept as a member so that the other user's session stays open while the test body runs.
    std::unique_ptr<CLink> outro;
    std::unique_ptr<CLink> link;
};

TEST_F(DlgAtribuicoesTest, AHeldClassAndItsTeachersAreDisabledAndACheckedClassBringsItsTeachers) {
    CDlgAtribuicoes dlg(tab.get(), link.get());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Atribuição de Turmas e Docentes:"));
    EXPECT_EQ(dlg.GetSeparadores()->tabText(0), QStringLiteral("Turmas"));
    EXPECT_EQ(dlg.GetSeparadores()->tabText(1), QStringLiteral("Docentes"));
    CTriStateTreeCtrl* turmas = dlg.GetArvoreTurmas();
    CTriStateTreeCtrl* docentes = dlg.GetArvoreDocentes();
    // "-1x" reads as state -1 on an item that cannot be checked by hand, which is how a held class
    // appears.
    EXPECT_EQ(Estados(turmas), (QStringList{"10A:0", "10B:0", "11A:-1x"}));
    // G0 has no teacher; Ana Silva teaches 11A, under her group too.
    EXPECT_EQ(Estados(docentes),
              (QStringList{"G1:0", "  Ana Silva:-1x", "  Carla Dias:0", "Bruno Costa:-1x"}));

    ClicaCaixa(turmas, QStringLiteral("10A"));
    // 10A is taught by all three, so each goes to 1, Ana Silva and Bruno Costa too although their
    // boxes stay disabled ("1x"). With both of its teachers at 1, G1 is at 1 as well.
    EXPECT_EQ(Estados(docentes), (QStringList{"G1:1", "  Ana Silva:1x", "  Carla Dias:1", "Bruno Costa:1x"}));
    dlg.GetSeparadores()->setCurrentIndex(1);
    docentes->expandAll();
    EXPECT_TRUE(SaveScreen(&dlg, QStringLiteral("DlgAtribuicoes-docentes")));
    dlg.GetSeparadores()->setCurrentIndex(0);
    EXPECT_TRUE(SaveScreen(&dlg, QStringLiteral("DlgAtribuicoes")));

    // Unchecking 10A keeps the teachers of the held class.
    ClicaCaixa(turmas, QStringLiteral("10A"));
    // Carla Dias falls back to 0 and Ana Silva stays at 1, so G1 shows the mixed state 2.
    EXPECT_EQ(Estados(docentes), (QStringList{"G1:2", "  Ana Silva:1x", "  Carla Dias:0", "Bruno Costa:1x"}));
    ClicaCaixa(turmas, QStringLiteral("10B"));
    Controlo<QPushButton>(&dlg, 1)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(Siglas(dlg.GetTurmas()), QStringList{"10B"});
    // 10B adds no teacher. The two names left over from 10A are returned although their items are
    // disabled, and Carla Dias, back at 0, is not.
    EXPECT_EQ(Nomes(dlg.GetProfessores()), (QStringList{"Ana Silva", "Bruno Costa"}));
}

TEST_F(DlgAtribuicoesTest, EveryCheckedTeacherIsReturnedAlsoUnderAnUncheckedGroup) {
    CDlgAtribuicoes dlg(tab.get(), link.get());
    CTriStateTreeCtrl* docentes = dlg.GetArvoreDocentes();
    QTreeWidgetItem* g1 = docentes->FindItemByText(nullptr, QStringLiteral("G1"));
    // Carla Dias checked, her group left unchecked.
    docentes->SetStateImage(docentes->FindItemByText(g1, QStringLiteral("Carla Dias")), 1);
    // SetStateImage changes the one item and does not update the parent, which is how the test
    // gets a checked teacher under an unchecked group.
    EXPECT_EQ(docentes->GetCheckState(g1), 0);
    // Unchecking a group unchecks its teachers, also one checked through a class.
    docentes->ApplyCheck(g1, 1);
    // Puts the disabled Ana Silva at 1 directly, the state she would reach through a checked
    // class.
    docentes->SetStateImage(docentes->FindItemByText(g1, QStringLiteral("Ana Silva")), 1);
    docentes->ApplyCheck(g1, 0);
    // ApplyCheck reaches the disabled child too: Ana Silva ends at 0, not at her initial -1. Bruno
    // Costa is outside the group and keeps -1.
    EXPECT_EQ(Estados(docentes),
              (QStringList{"G1:0", "  Ana Silva:0x", "  Carla Dias:0", "Bruno Costa:-1x"}));
    docentes->SetStateImage(docentes->FindItemByText(g1, QStringLiteral("Carla Dias")), 1);
    Controlo<QPushButton>(&dlg, 1)->click();
    EXPECT_TRUE(dlg.GetTurmas().empty());
    // Neither state 0 (Ana Silva) nor state -1 (Bruno Costa) counts as chosen.
    EXPECT_EQ(Nomes(dlg.GetProfessores()), QStringList{"Carla Dias"});
}

TEST_F(DlgAtribuicoesTest, TheWindowsSetReturnsTheChoiceAndCancelNothing) {
    CAtribDialogosJanelas dialogos;
    // The answer is set up before the call, since Atribuicoes returns its result only after the
    // dialog has closed. Button 2 cancels, so the toggled 10A is lost and the result is empty.
    NoDialogo<CDlgAtribuicoes>([](CDlgAtribuicoes* dlg) {
        dlg->GetArvoreTurmas()->ToggleCheck(dlg->GetArvoreTurmas()->topLevelItem(0));
        Controlo<QPushButton>(dlg, 2)->click();
    });
    EXPECT_FALSE(dialogos.Atribuicoes(tab.get(), link.get(), nullptr).has_value());
    NoDialogo<CDlgAtribuicoes>([](CDlgAtribuicoes* dlg) {
        dlg->GetArvoreTurmas()->ToggleCheck(dlg->GetArvoreTurmas()->topLevelItem(0));
        Controlo<QPushButton>(dlg, 1)->click();
    });
    const auto escolha = dialogos.Atribuicoes(tab.get(), link.get(), nullptr);
    ASSERT_TRUE(escolha.has_value());
    EXPECT_EQ(Siglas(escolha->turmas), QStringList{"10A"});
    // The names follow the teacher tree from top to bottom: G1's two teachers first, then Bruno
    // Costa.
    EXPECT_EQ(Nomes(escolha->professores), (QStringList{"Ana Silva", "Carla Dias", "Bruno Costa"}));
    // Without a session nothing is held.
    CDlgAtribuicoes sozinho(tab.get(), nullptr);
    // outro still holds 11A, but a dialog without a connection shows it as 0 and checkable.
    EXPECT_EQ(Estados(sozinho.GetArvoreTurmas()), (QStringList{"10A:0", "10B:0", "11A:0"}));
}

// The main window sets the program's dialogs as the default; a set a test installs comes first.
TEST(AtribDialogosTest, AnInstalledSetPrecedesTheDefault) {
    CAtribDialogosJanelas janelas;
    CAtribDialogosJanelas teste;
    CAtribDialogos::InstalaPadrao(&janelas);
    EXPECT_EQ(CAtribDialogos::Instalado(), &janelas);
    CAtribDialogos::Instala(&teste);
    EXPECT_EQ(CAtribDialogos::Instalado(), &teste);
    // Clearing the installed set uncovers the default again. Both sets are locals of this test, so
    // both places are emptied before it ends; a pointer left behind would outlive its object.
    CAtribDialogos::Instala(nullptr);
    EXPECT_EQ(CAtribDialogos::Instalado(), &janelas);
    CAtribDialogos::InstalaPadrao(nullptr);
    // Checks the type and not for null, so the test holds whatever Instalado returns once neither
    // set is in place.
    EXPECT_EQ(dynamic_cast<CAtribDialogosJanelas*>(CAtribDialogos::Instalado()), nullptr);
}

} // namespace
