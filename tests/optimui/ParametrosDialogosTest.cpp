/*
 * Drives three parameter dialogs by hand: a test builds a parameter block, gives its address to a
 * dialog, sets controls looked up by number, calls accept() and reads the block's fields back.
 * Nothing is expected in the block before accept(), and a refused accept() must leave it as it
 * was. The numbers count within one dialog only: 1078 is a combo box in the tabu dialog and a
 * check box in the hill climbing one. The block is declared before its dialog, so it outlives the
 * pointer the dialog was given.
 */
#include "support/Dialogos.h"
#include "support/RecordingMessageHandler.h"
#include "support/Screens.h"

#include "controls/FMEdit.h"
#include "optim/search/AlgoritmoParam.h"
#include "optimui/DlgHCParam.h"
#include "optimui/DlgSAParam.h"
#include "optimui/DlgTSParam.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The same number means another field in another dialog: 1003 ends up in m_dVariacao for the
// annealing and in m_nCiclos for the tabu search.
FMEdit* Edit(QWidget* dlg, int id) {
    return Controlo<FMEdit>(dlg, id);
}

// Picks a row by its whole text, so a test does not depend on row positions. The ASSERT leaves
// only this helper: a missing or repeated name is recorded as a failure, but the calling test goes
// on without the selection.
void Seleciona(QListWidget* lista, const QString& nome) {
    const QList<QListWidgetItem*> itens = lista->findItems(nome, Qt::MatchExactly);
    ASSERT_EQ(itens.size(), 1) << nome.toStdString();
    itens.front()->setSelected(true);
}

} // namespace

// The proposed iterations follow the number of modules: n(n-1) for the annealing,
// n * ((n-1)/2), rounded down before the product, for the hill climbing.
TEST(ParametrosDialogosTest, IteracoesPropostasSeguemOsModulos) {
    // For 12 modules: 12*11 = 132, and 11/2 gives 5, so 12*5 = 60. The even counts prove the early
    // rounding: for 10, 9/2 gives 4 and 10*4 = 40, where rounding after the product would give 45.
    const struct { int n, sa, hc; } casos[] = {{12, 132, 60}, {11, 110, 55}, {10, 90, 40}, {9, 72, 36}};
    for (const auto& c : casos) {
        CSAParam sa;
        CDlgSAParam dlgSA(&sa, c.n, nullptr);
        EXPECT_EQ(Edit(&dlgSA, 1001)->text(), QString::number(c.sa)) << c.n;
        CHCParam hc;
        CDlgHCParam dlgHC(&hc, c.n, nullptr);
        EXPECT_EQ(Edit(&dlgHC, 1001)->text(), QString::number(c.hc)) << c.n;
    }
}

// One neighbourhood procedure leaves the without-improvement box empty and disabled (the field
// keeps its default); two enable it. The same in the three dialogs.
TEST(ParametrosDialogosTest, SemMelhoriaSoComDoisProcedimentos) {
    CSAParam sa;
    CDlgSAParam dlgSA(&sa, 12, nullptr);
    CTSParam ts;
    CDlgTSParam dlgTS(&ts, 12, nullptr);
    CHCParam hc;
    CDlgHCParam dlgHC(&hc, 12, nullptr);
    // Each dialog has its own number for the without-improvement box, while the procedure list is
    // 1043 in all three.
    const std::pair<QDialog*, int> casos[] = {{&dlgSA, 1010}, {&dlgTS, 1007}, {&dlgHC, 1004}};
    for (auto [dlg, caixa] : casos) {
        auto* lista = Controlo<QListWidget>(dlg, 1043);
        FMEdit* edit = Edit(dlg, caixa);
        lista->item(0)->setSelected(true);
        EXPECT_FALSE(edit->isEnabled()) << dlg->windowTitle().toStdString();
        EXPECT_TRUE(edit->text().isEmpty());
        // Row 0 stays selected when row 3 is added, which makes two procedures; the list has to
        // allow multiple selection for this.
        lista->item(3)->setSelected(true);
        EXPECT_TRUE(edit->isEnabled()) << dlg->windowTitle().toStdString();
        // A text is put in so that the step back to one procedure can be seen to empty the box,
        // not just disable it.
        edit->setText(QStringLiteral("7"));
        lista->item(3)->setSelected(false);
        EXPECT_FALSE(edit->isEnabled());
        EXPECT_TRUE(edit->text().isEmpty());
    }
    // The box is empty here, so the field must read 0, not the 7 that was in it while two
    // procedures were selected.
    dlgSA.accept();
    EXPECT_EQ(sa.m_nIterSemMelhoria, 0);
    EXPECT_EQ(sa.GetProcedimentos(), std::vector<int>{0});
}

TEST(ParametrosDialogosTest, RecozimentoGuardaOsCampos) {
    CSAParam sa;
    CDlgSAParam dlg(&sa, 12, nullptr);
    SaveScreen(&dlg, QStringLiteral("dlg_sa_param"));
    // It fits a screen 768 pixels tall, with the title bar and the task bar.
    EXPECT_LE(dlg.sizeHint().height(), 680);
    // The local improvement list is off until its box is ticked.
    auto* local = Controlo<QListWidget>(&dlg, 1045);
    EXPECT_FALSE(local->isEnabled());
    Controlo<QCheckBox>(&dlg, 1076)->setChecked(true);
    // Chosen by name because the block stores procedure numbers: this name must come back as 11
    // and GeraVizinhoTurma_1 as 5.
    Seleciona(local, QStringLiteral("GeraMelhorVizinhoTodasTurmas"));
    Seleciona(Controlo<QListWidget>(&dlg, 1043), QStringLiteral("GeraVizinhoTurma_1"));
    Controlo<QCheckBox>(&dlg, 1032)->setChecked(false);
    // Box 1080 depends on the text of 1011, the number of runs: disabled while that is empty,
    // enabled as soon as it holds 3.
    EXPECT_FALSE(Controlo<QCheckBox>(&dlg, 1080)->isEnabled());
    Edit(&dlg, 1011)->setText(QStringLiteral("3"));
    EXPECT_TRUE(Controlo<QCheckBox>(&dlg, 1080)->isEnabled());
    Edit(&dlg, 1012)->setText(QStringLiteral("X"));
    // Written with the default locale, so the text is 0,25 where the decimal sign is a comma; the
    // dialog has to read it back by the same rule.
    Edit(&dlg, 1003)->setText(QLocale().toString(0.25, 'f', 2));
    dlg.accept();
    EXPECT_EQ(sa.m_nProcedimentoLocal, 11);
    EXPECT_EQ(sa.GetProcedimentos(), std::vector<int>{5});
    EXPECT_EQ(sa.m_nTotalIteracoes, -1);
    EXPECT_EQ(sa.m_nIterEstagnacao, -1);
    EXPECT_DOUBLE_EQ(sa.m_dVariacao, 0.25);
    EXPECT_EQ(sa.m_nProcedimentoInicial, 0);
    EXPECT_EQ(sa.m_nExecucoes, 3);
    EXPECT_EQ(sa.m_sNomeEpoca, QStringLiteral("X"));
    // The test never touches this value, so it must pass through accept() unchanged. 0.999 has no
    // exact binary form, hence the tolerance.
    EXPECT_NEAR(sa.m_dAlfaMax, 0.999, 1e-9);
}

TEST(ParametrosDialogosTest, TabuSemCriterioEExecucoesVazias) {
    CTSParam ts;
    CDlgTSParam dlg(&ts, 12, nullptr);
    SaveScreen(&dlg, QStringLiteral("dlg_ts_param"));
    // Accepted with nothing touched: no criterion is stored as -1 and an empty number of runs as
    // 0, and neither stops the dialog from closing.
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(ts.m_nCriterioTabu, -1);
    EXPECT_EQ(ts.m_nExecucoes, 0);
    EXPECT_EQ(ts.m_nTotalIteracoes, -1);
    EXPECT_EQ(ts.m_nProcedimentoInicial, -1);
}

// A tenure box without an integer is said and the dialog stays open on it, the block unchanged.
TEST(ParametrosDialogosTest, TabuExigeInteiros) {
    ScopedMessageRecorder recorder;
    CTSParam ts;
    // A recognisable value, so that any write by the refused accept() would show.
    ts.m_nCiclos = 77;
    CDlgTSParam dlg(&ts, 12, nullptr);
    dlg.show();
    Edit(&dlg, 1003)->clear();
    // Set before the refused accept() and not again, so the second one also proves that the choice
    // survived the refusal. Index 2 is stored as criterion 3.
    Controlo<QComboBox>(&dlg, 1078)->setCurrentIndex(2);
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(recorder->errors, QStringList{QStringLiteral("Introduza um número inteiro.")});
    EXPECT_EQ(ts.m_nCiclos, 77);
    Edit(&dlg, 1003)->setText(QStringLiteral("40"));
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(ts.m_nCiclos, 40);
    EXPECT_EQ(ts.m_nCriterioTabu, 3);
}

// Each method's radio button sets its row of enabled states.
TEST(ParametrosDialogosTest, SubidaMetodosDefinemOsEstados) {
    CHCParam hc;
    CDlgHCParam dlg(&hc, 12, nullptr);
    SaveScreen(&dlg, QStringLiteral("dlg_hc_param"));
    EXPECT_LE(dlg.sizeHint().height(), 680);
    // Order: 1005, 1006, 1074, 1075, 1077, 1078, 1079.
    const struct {
        int metodo, linhas;
        bool semMelhoria, grasp, calcula, melhor, integral, totais, avaliacoes;
    } casos[] = {
        {1, 15, false, false, false, false, false, false, false},
        {2, 3, false, false, false, false, false, false, false},
        {3, 15, true, false, false, false, false, true, false},
        {4, 15, true, true, false, false, false, false, false},
        {5, 15, true, false, true, true, true, false, true},
        {6, 15, false, false, false, false, false, false, false},
    };
    // The methods run in one dialog, each starting from the state the last one left: 5 has to
    // enable what 4 had off, and 6 has to disable it again.
    for (const auto& c : casos) {
        QTest::mouseClick(dlg.GetRadio(c.metodo), Qt::LeftButton);
        dlg.SetMetodo(c.metodo);
        EXPECT_EQ(Controlo<QListWidget>(&dlg, 1043)->count(), c.linhas) << c.metodo;
        EXPECT_EQ(Edit(&dlg, 1005)->isEnabled(), c.semMelhoria) << c.metodo;
        EXPECT_EQ(Edit(&dlg, 1006)->isEnabled(), c.grasp) << c.metodo;
        EXPECT_EQ(Controlo<QCheckBox>(&dlg, 1074)->isEnabled(), c.calcula) << c.metodo;
        // Stays ticked under every method, even where it is disabled.
        EXPECT_TRUE(Controlo<QCheckBox>(&dlg, 1074)->isChecked()) << c.metodo;
        EXPECT_EQ(Controlo<QCheckBox>(&dlg, 1075)->isEnabled(), c.melhor) << c.metodo;
        EXPECT_EQ(Controlo<QCheckBox>(&dlg, 1077)->isEnabled(), c.integral) << c.metodo;
        EXPECT_EQ(Controlo<QCheckBox>(&dlg, 1078)->isEnabled(), c.totais) << c.metodo;
        EXPECT_EQ(Controlo<QCheckBox>(&dlg, 1079)->isEnabled(), c.avaliacoes) << c.metodo;
    }
    // The neutral walk keeps the without-improvement text and enables the neutrality box.
    EXPECT_TRUE(Edit(&dlg, 1007)->isEnabled());
}

TEST(ParametrosDialogosTest, SubidaDescidaGuardaOProcedimento) {
    CHCParam hc;
    CDlgHCParam dlg(&hc, 12, nullptr);
    dlg.SetMetodo(CHCParam::METODO_DESCIDA);
    // The method decides which procedures are listed, so the row is taken after SetMetodo. Here
    // row 0 is procedure 10, so a row's position is not its number.
    auto* lista = Controlo<QListWidget>(&dlg, 1043);
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("BestLocalSingleMove"));
    lista->item(0)->setSelected(true);
    dlg.accept();
    EXPECT_EQ(hc.GetProcedimentos(), std::vector<int>{10});
    EXPECT_EQ(hc.m_nMetodo, CHCParam::METODO_DESCIDA);
    EXPECT_EQ(hc.m_nProcedimentoInicial, 0);
    EXPECT_EQ(hc.m_nIterVizinhos, 100);
}
