/*
 * Drives the windows and dialogs for planning class meetings against a small school held by the
 * fixture. A document takes the school's table, the classes and a configuration, makes or reopens
 * a plan, and a view shows it with a tab per hypothesis and a row per meeting time. The tests act
 * as a user would, through tabs, cell lists, commands and clicks, then compare the shown texts
 * with the plan behind them. Message boxes, the save dialog, the print request and the clock are
 * replaced by fixed answers, so nothing waits for a person. Those replacements are global and have
 * to be put back before a test ends.
 */
#include "meetings/ReunioesFixture.h"
#include "support/Dialogos.h"
#include "support/Screens.h"

#include "controls/Impressora.h"
#include "controls/MultiTree.h"
#include "meetings/ReuniaoImpressao.h"
#include "meetingsui/DlgReunioesTurma.h"
#include "meetingsui/ReuniaoDoc.h"
#include "meetingsui/ReuniaoView.h"
#include "model/GrupoDoc.h"
#include "platform/FileChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The epoch, names and 45 match what SetUp stores through e.Configuracao, so a plan saved under
// this id can be opened again with the same data.
CReuniaoDiaData Configuracao(int id, const QString& nome) {
    CReuniaoDiaData c;
    c.m_NumEpoca = 1;
    c.m_IDDia = id;
    c.m_Nome = nome;
    c.m_Duracao = 45;
    return c;
}

// Answers the save dialog with a fixed path.
struct EscolhaFixa : CFileChooser {
    // Input and output of the fake: caminho is set before the call and handed back as the choice,
    // while proposto keeps the name the caller suggested so that a test can check it.
    QString caminho;
    QString proposto;
    bool EscolheFicheiroGravar(const QString&, const QStringList&, const QStringList&, const QString&,
                               const QString& nome, QString& escolhido, int& filtro) override {
        proposto = nome;
        escolhido = caminho;
        filtro = 1;
        return true;
    }
};

} // namespace

// Five classes: 7A and 7B share Ana; rooms S1, S2 and S12 (7A's meeting room); a configuration of
// two days.
class Reunioes : public ::testing::Test {
protected:
    // The sharing shapes the plans. Ana teaches both 7A and 7B, so these two cannot meet at the
    // same time, and 7A and 7C both name S12, so they compete for one room. The configuration
    // gives three times over two days: two on the first and one on the second.
    void SetUp() override {
        e.AddSala(QStringLiteral("S1"));
        e.AddSala(QStringLiteral("S2"));
        SalaHorario* s12 = e.AddSala(QStringLiteral("S12"));
        ProfessorHorario* ana = e.Docente(1, QStringLiteral("Ana Sousa"));
        rui = e.Docente(2, QStringLiteral("Rui Lopes"));
        turmas = {e.Turma(QStringLiteral("7A"), {ana}, 0, s12), e.Turma(QStringLiteral("7B"), {ana, rui}),
                  e.Turma(QStringLiteral("7C"), {e.Docente(3, QStringLiteral("Eva Reis"))}, 0, s12),
                  e.Turma(QStringLiteral("7D"), {e.Docente(4, QStringLiteral("Luís Dias"))}),
                  e.Turma(QStringLiteral("7E"), {e.Docente(5, QStringLiteral("Rita Melo"))})};
        e.Configuracao(1, QStringLiteral("1º Período"), 45,
                       {{QStringLiteral("12/06/2099"), {QStringLiteral("14:00"), QStringLiteral("15:30")}},
                        {QStringLiteral("13/06/2099"), {QStringLiteral("9:00")}}});
    }
    // A window on a document, as the meetings command opens it.
    CReuniaoView* Janela(CReuniaoDoc* doc) {
        // The view is stored in janelas, which owns it from then on; the pointer returned is for
        // use within the test and must not be deleted there.
        auto* view = new CReuniaoView(doc);
        view->resize(640, 300);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view));
        janelas.emplace_back(view);
        return view;
    }
    CReuniaoDoc* NovaReuniao() {
        auto* doc = new CReuniaoDoc;
        // The callback answers 0 each time it is asked, so no number from outside can change the
        // plan between runs.
        doc->NovaReuniao(&e.tab, turmas, {}, Configuracao(1, QStringLiteral("1º Período")),
                         [] { return std::optional<std::uint32_t>(0u); });
        return doc;
    }
    void TearDown() override {
        // The windows go before the fixture's school, whose table their documents were given.
        // Objects released with deleteLater wait for an event loop, which is not running here, so
        // their deletion is delivered by hand.
        janelas.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Reads the texts through the table's model, column by column, so comparisons are made on what
    // the user sees and not on the plan's own data.
    QStringList Linha(const QTableView* t, int linha) {
        QStringList l;
        for (int c = 0; c < t->model()->columnCount(); ++c)
            l << t->model()->index(linha, c).data().toString();
        return l;
    }

    ScopedMessageRecorder recorder;
    EscolaReunioes e;
    ProfessorHorario* rui;
    std::vector<TurmaHorario*> turmas;
    std::vector<std::unique_ptr<CReuniaoView>> janelas;
};

// Column 0 numbers the row, then each class takes two columns, name and room, and the last column
// is the date. The class at position k has its room in column 2 + 2k: 7A in 2, 7C in 4, 7D in 6.
TEST_F(Reunioes, ANewPlanShowsThreeHypothesesAndRoomsAreChosenFromThoseFreeInTheRow) {
    CReuniaoDoc* doc = NovaReuniao();
    CReuniaoView* view = Janela(doc);
    ASSERT_EQ(view->GetTabs()->count(), 3);
    EXPECT_EQ(view->GetTabs()->tabText(2), QStringLiteral("Hip. 3"));
    QTableView* tabela = view->GetTabela();
    // 7A 7C 7D 7E meet first; 7C's meeting room repeats 7A's and is dropped on display.
    EXPECT_EQ(view->GetModelo()->horizontalHeaderItem(1)->text(), QStringLiteral("1"));
    EXPECT_EQ(view->GetModelo()->horizontalHeaderItem(2)->text(), QStringLiteral("Sala"));
    EXPECT_EQ(Linha(tabela, 0),
              (QStringList{"1", "7A", "S12", "7C", "", "7D", "", "7E", "", "12-06-2099 14:00"}));
    EXPECT_EQ(doc->GetPlano().GetSala(0, 0, turmas[2]), QString());
    // S12 is missing from 7C's choices because 7A holds it in this row, while 7A's own list below
    // still has it. The blank entry stands for no room.
    EXPECT_EQ(view->EscolhasSala(0, 4), (QStringList{" ", "S1", "S2"}));
    EXPECT_EQ(view->EscolhasSala(0, 2), (QStringList{" ", "S1", "S2", "S12"}));

    // A room chosen in place, through the cell's list.
    tabela->setFocus();
    tabela->setCurrentIndex(view->GetModelo()->index(0, 4));
    tabela->edit(view->GetModelo()->index(0, 4));
    // The list exists as a child of the table only while the cell is being edited, so it has to be
    // looked for after edit() and checked before use.
    auto* lista = tabela->findChild<QComboBox*>();
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->count(), 3);
    lista->setCurrentText(QStringLiteral("S2"));
    QTest::keyClick(lista, Qt::Key_Return);
    // The list commits its choice once the event loop runs.
    QCoreApplication::processEvents();
    EXPECT_EQ(doc->GetPlano().GetSala(0, 0, turmas[2]), QStringLiteral("S2"));
    // With S12 held by 7A and S2 now by 7C, 7D is left with S1.
    EXPECT_EQ(view->EscolhasSala(0, 6), (QStringList{" ", "S1"}));
    SaveScreen(view, QStringLiteral("reunioes_plano"));

    // Tab indexes count from 0 and labels from 1, so index 1 is the second hypothesis. Changing
    // tab also moves the plan's current hypothesis.
    view->GetTabs()->setCurrentIndex(1);
    EXPECT_EQ(doc->GetPlano().GetHipoteseActual(), 1);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(Reunioes, TheSavedHypothesisOpensAloneAndAnUnchangedPlanClosesWithoutAQuestion) {
    CReuniaoDoc* doc = NovaReuniao();
    CReuniaoView* view = Janela(doc);
    view->GetTabs()->setCurrentIndex(1);
    // An empty date in the second row of the second hypothesis leaves a mark to look for after the
    // save: it has to come back as a missing date.
    doc->GetPlano().GetHipotese(1)->GetGrupo(1)->SetData(CDateTime());
    // Cancel makes SaveModified return false and leaves the document modified, which is why the
    // same question is put again for the next answer.
    recorder->answer = IDCANCEL;
    EXPECT_FALSE(doc->SaveModified());
    recorder->answer = IDYES;
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_EQ(recorder->questions,
              (QStringList{"Deseja guardar a Hipotese '2' para as reuniões de '1º Período'?",
                           "Deseja guardar a Hipotese '2' para as reuniões de '1º Período'?"}));
    EXPECT_FALSE(doc->IsModified());

    auto* aberto = new CReuniaoDoc;
    aberto->AbreReuniao(&e.tab, Configuracao(1, QStringLiteral("1º Período")));
    CReuniaoView* segunda = Janela(aberto);
    // One hypothesis is stored, so the reopened plan has a single tab, and what was number 2 is
    // numbered 1 again.
    ASSERT_EQ(segunda->GetTabs()->count(), 1);
    EXPECT_EQ(segunda->GetTabs()->tabText(0), QStringLiteral("Hip. 1"));
    EXPECT_EQ(Linha(segunda->GetTabela(), 0), Linha(view->GetTabela(), 0));
    EXPECT_EQ(Linha(segunda->GetTabela(), 1).last(), QStringLiteral("Data inexistente"));
    EXPECT_TRUE(aberto->SaveModified());
    // Still the two questions from the first document: the reopened one had no changes to ask
    // about.
    EXPECT_EQ(recorder->questions.size(), 2);
}

TEST_F(Reunioes, ExportWritesTheCurrentHypothesisAndPrintGivesItsPages) {
    CReuniaoDoc* doc = NovaReuniao();
    CReuniaoView* view = Janela(doc);
    QTemporaryDir pasta;
    auto escolha = std::make_shared<EscolhaFixa>();
    // The path has no extension; the export adds it, and the file is looked for below as
    // plano.csv.
    escolha->caminho = pasta.filePath(QStringLiteral("plano"));
    auto anterior = CFileChooser::Install(escolha);
    // EXPECT and not ASSERT: a failure here must not leave the test before the previous chooser is
    // put back.
    EXPECT_TRUE(view->OnCommand(32935));
    CFileChooser::Install(anterior);
    EXPECT_EQ(escolha->proposto, QStringLiteral("Reuniões.csv"));
    QFile csv(pasta.filePath(QStringLiteral("plano.csv")));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    EXPECT_EQ(csv.readAll(), doc->GetPlano().ExportCsv(0));

    const QString pdf = pasta.filePath(QStringLiteral("reunioes.pdf"));
    // The lambda holds references to locals of this test, so it is removed again right after the
    // print command.
    CImpressora::SetPedido([&](QPrinter* printer, int ultima) {
        EXPECT_EQ(ultima, 5);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return true;
    });
    CReuniaoImpressao::SetRelogio([] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0)); });
    EXPECT_TRUE(view->OnCommand(32791));
    CImpressora::SetPedido(nullptr);
    CReuniaoImpressao::SetRelogio(nullptr);
    QFile impresso(pdf);
    ASSERT_TRUE(impresso.open(QIODevice::ReadOnly));
    // The newline in the pattern keeps the PDF's page tree, "/Type /Pages", out of the count.
    EXPECT_EQ(impresso.readAll().count("/Type /Page\n"), 1);
}

TEST_F(Reunioes, TheSetUpDialogOffersClassesWithAssignmentsAndTheSavedPlanOnlyWhenThereIsOne) {
    // 7Z has no assignments, so the list below still counts five classes.
    e.AddTurma(QStringLiteral("7Z"));
    CGrupoDoc grupo(1, QStringLiteral("MAT"), QStringLiteral("Matemática"));
    rui->GetProfessor()->Set(QStringLiteral("2"), QStringLiteral("Rui Lopes"), QString(), &e.categoria, 0.0,
                             nullptr, nullptr, 0.0, &grupo, QString());
    e.Configuracao(2, QStringLiteral("2º Período"), 45, {});
    // This row is what gives configuration 1 a saved plan; configuration 2 gets none.
    e.Insere("Reunioes", {1, 1, 0, QStringLiteral("7A"), 0.0, QString()});

    CDlgReunioesTurma dlg(nullptr, &e.tab);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QListWidget* lista = dlg.GetListaTurmas();
    ASSERT_EQ(lista->count(), 5);
    EXPECT_EQ(lista->item(0)->text(), QStringLiteral("7A"));
    CMultiTree* arvore = dlg.GetArvore();
    // Five teachers give five top rows: Rui sits under his group MAT, and the other four have no
    // group.
    ASSERT_EQ(arvore->GetModelo()->rowCount(), 5);
    EXPECT_EQ(arvore->GetModelo()->item(0)->text(), QStringLiteral("MAT"));
    EXPECT_EQ(arvore->GetModelo()->item(0)->child(0)->text(), QStringLiteral("Rui Lopes"));
    EXPECT_EQ(dlg.GetCombo()->currentText(), QStringLiteral("1º Período"));
    EXPECT_TRUE(dlg.GetNova()->isChecked());
    SaveScreen(&dlg, QStringLiteral("reunioes_escolha"));

    // The saved plan: the first configuration has one, the second not.
    dlg.GetNova()->click();
    EXPECT_TRUE(dlg.GetOK()->isEnabled());
    EXPECT_FALSE(lista->isEnabled());
    dlg.GetCombo()->setCurrentIndex(1);
    EXPECT_TRUE(dlg.GetOK()->isEnabled()); // a new choice looks for nothing
    // The search for a saved plan runs when the box is cleared, not when the configuration
    // changes. Two clicks go to a new meeting and back, and this time the second configuration is
    // searched.
    dlg.GetNova()->click();
    dlg.GetNova()->click();
    EXPECT_FALSE(dlg.GetOK()->isEnabled());
    EXPECT_EQ(recorder->errors, (QStringList{"Não existe gravação para a configuração selecionada!"}));
    dlg.GetNova()->click();
    EXPECT_TRUE(dlg.GetOK()->isEnabled());

    // The chosen classes in list order; a chosen group code is a text like any other.
    lista->item(3)->setSelected(true);
    lista->item(1)->setSelected(true);
    arvore->SelectRange(arvore->GetModelo()->index(0, 0), arvore->GetModelo()->index(0, 0), true);
    QTest::mouseClick(dlg.GetOK(), Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetTurmas(), (QStringList{"7B", "7D"}));
    EXPECT_EQ(dlg.GetDocentes(), (QStringList{"MAT"}));
    EXPECT_EQ(dlg.GetIDConfiguracao(), 2);
    EXPECT_TRUE(dlg.IsNovaReuniao());
}

TEST_F(Reunioes, WithoutConfigurationsNoPlanCanBeMade) {
    // SetUp has already stored a configuration, so it is removed before the dialog is built and
    // fills its combo.
    e.bd.db->Execute(QStringLiteral("DELETE FROM ReuniaoDias"));
    CDlgReunioesTurma dlg(nullptr, &e.tab);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    EXPECT_EQ(dlg.GetCombo()->count(), 0);
    EXPECT_FALSE(dlg.GetOK()->isEnabled());
    // The dialog says what is missing and where it is made.
    ASSERT_TRUE(dlg.GetAviso()->isVisible());
    EXPECT_TRUE(dlg.GetAviso()->text().contains(QStringLiteral("\"Reuniões\" de \"Época > Configurar...\"")))
        << dlg.GetAviso()->text().toStdString();
    SaveScreen(&dlg, QStringLiteral("reunioes_sem_configuracao"));
    // Going back to a new meeting still has nothing to plan it with.
    dlg.GetNova()->click();
    dlg.GetNova()->click();
    EXPECT_TRUE(dlg.GetNova()->isChecked());
    EXPECT_FALSE(dlg.GetOK()->isEnabled());
}
