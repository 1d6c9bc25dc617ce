// The record pickers "Condições de Selecção": search and list mode, what OK hands back and what
// Cancel leaves.
#include "store/StoreFixture.h"
#include "support/RecordingMessageHandler.h"
#include "support/Screens.h"

#include "controls/FMEdit.h"
#include "pickers/DlgSelCateg.h"
#include "pickers/DlgSelCurso.h"
#include "pickers/DlgSelDirectorTurma.h"
#include "pickers/DlgSelDisc.h"
#include "pickers/DlgSelDoc.h"
#include "pickers/DlgSelEpoca.h"
#include "pickers/DlgSelGrupoDisc.h"
#include "pickers/DlgSelGrupoDoc.h"
#include "pickers/DlgSelSala.h"
#include "pickers/DlgSelTipoSala.h"
#include "pickers/DlgSelTurma.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QTest>

#include <functional>

namespace {

// Courses LH and CT (stored in that order), a second term T2 and a week of T1.
class DlgSelecTest : public StoreFixture {
protected:
    // The rows are written before Abre() so that the opened timetable can find them. T1 is not
    // added here; it comes with the base fixture. The last Epoca row is a week of term 1, there to
    // be left out of the term lists.
    void SetUp() override {
        StoreFixture::SetUp();
        Linha("Cursos", "Codigo Sigla Designacao", {7, "LH", "Línguas"});
        Linha("Cursos", "Codigo Sigla Designacao", {3, "CT", "Ciências"});
        Epoca(2, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
        Epoca(3, QStringLiteral("Semana_01"), QDate(2024, 9, 16), 1, 5, 6);
        tabHora = Abre();
        ASSERT_TRUE(tabHora->GetEpoca());
    }
    // A control's object name is its number in decimal. Gives null when the dialog has no child of
    // type T with that name.
    template <class T> T* Campo(QWidget* dlg, int id) { return dlg->findChild<T*>(QString::number(id)); }

    // The pickers get this as a plain pointer. It belongs to the fixture, so it outlives the
    // dialogs, which are local to each test body.
    std::unique_ptr<TabHora> tabHora;
};

} // namespace

TEST_F(DlgSelecTest, SearchModeDisablesTheFinalNumberAndTheTerm) {
    // The starting texts are marks: "x" must not show up in the box, while "antes" and "9" must
    // still be there after OK, since their controls are disabled in this mode.
    QString sigla = QStringLiteral("x"), tipo, inicial, epoca = QStringLiteral("antes"),
            final_ = QStringLiteral("9");
    // The last argument chooses the mode: false for search, true for list.
    TDlgSelSala dlg(nullptr, tabHora.get(), &sigla, &tipo, &inicial, &epoca, &final_, false);
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Condições de Selecção"));
    EXPECT_FALSE(dlg.GetFinal()->isEnabled());
    EXPECT_FALSE(dlg.GetFinalLabel()->isEnabled());
    auto* epocas = Campo<QComboBox>(&dlg, 1007);
    EXPECT_FALSE(epocas->isEnabled());
    EXPECT_EQ(epocas->count(), 0);
    // Only the data fields start empty; the texts reach the caller on OK as typed.
    EXPECT_TRUE(Campo<FMEdit>(&dlg, 1003)->text().isEmpty());
    SaveScreen(&dlg, QStringLiteral("DlgSelSala_Procura"));
    Campo<FMEdit>(&dlg, 1003)->setText(QStringLiteral(" S1 "));
    // The letter is refused as it is typed and the digits stay, giving "02". The leading zero
    // survives because the caller gets text, not a number.
    QTest::keyClicks(dlg.GetInicial(), QStringLiteral("0a2"));
    dlg.accept();
    EXPECT_EQ(sigla, QStringLiteral(" S1 "));
    EXPECT_EQ(inicial, QStringLiteral("02"));
    EXPECT_EQ(final_, QStringLiteral("9"));
    EXPECT_EQ(epoca, QStringLiteral("antes"));
}

TEST_F(DlgSelecTest, ALetterInTheNumbersBeeps) {
    ScopedMessageRecorder r;
    QString a, b, c;
    TDlgSelTipoSala dlg(nullptr, &a, &b, &c, true);
    dlg.show();
    // One letter after a digit and one before it, in different boxes: each is dropped alone with
    // one beep, which makes the two beeps counted below.
    QTest::keyClicks(dlg.GetInicial(), QStringLiteral("1x"));
    QTest::keyClicks(dlg.GetFinal(), QStringLiteral("y3"));
    EXPECT_EQ(dlg.GetInicial()->text(), QStringLiteral("1"));
    EXPECT_EQ(dlg.GetFinal()->text(), QStringLiteral("3"));
    EXPECT_EQ(r.handler->beeps, 2);
}

TEST_F(DlgSelecTest, ListModeOffersTheTermsAndReturnsTheRange) {
    // The term's text starts as "x" so that the end of the test can show it overwritten: in list
    // mode OK with no term chosen hands back an empty text, whereas search mode leaves the
    // caller's text alone.
    QString sigla, nome, inicial, epoca = QStringLiteral("x"), final_;
    TDlgSelDisc dlg(nullptr, tabHora.get(), &sigla, &nome, &inicial, &epoca, &final_, true);
    auto* epocas = Campo<QComboBox>(&dlg, 1007);
    ASSERT_TRUE(epocas->isEnabled());
    // The terms, not their weeks, in the store's order; nothing chosen.
    QStringList itens;
    // Three periods are stored, but Semana_01 is a week, so only T1 and T2 may appear.
    for (int i = 0; i < epocas->count(); ++i)
        itens << epocas->itemText(i);
    EXPECT_EQ(itens, (QStringList{QStringLiteral("T1"), QStringLiteral("T2")}));
    EXPECT_EQ(epocas->currentIndex(), -1);
    SaveScreen(&dlg, QStringLiteral("DlgSelDisc_Lista"));
    dlg.GetInicial()->setText(QStringLiteral("2"));
    dlg.GetFinal()->setText(QStringLiteral("5"));
    Campo<FMEdit>(&dlg, 1004)->setText(QStringLiteral("Matemática"));
    dlg.accept();
    EXPECT_EQ(inicial, QStringLiteral("2"));
    EXPECT_EQ(final_, QStringLiteral("5"));
    EXPECT_EQ(nome, QStringLiteral("Matemática"));
    EXPECT_EQ(epoca, QString());
}

TEST_F(DlgSelecTest, CoursesSortedAndTheSiglaReturned) {
    QString sigla, inicial, curso, epoca, final_;
    TDlgSelTurma dlg(nullptr, tabHora.get(), &sigla, &inicial, &curso, &epoca, &final_, true);
    auto* cursos = Campo<QComboBox>(&dlg, 1008);
    ASSERT_EQ(cursos->count(), 2);
    EXPECT_EQ(cursos->itemText(0), QStringLiteral("CT"));
    // The item carries the course's code as data beside the visible sigla, so code 3 belongs to CT
    // although LH was stored first.
    EXPECT_EQ(cursos->itemData(0).toInt(), 3);
    EXPECT_EQ(cursos->itemText(1), QStringLiteral("LH"));
    // Index 1 is LH, whose code is 7; the caller must get the sigla shown, not the code.
    cursos->setCurrentIndex(1);
    Campo<QComboBox>(&dlg, 1007)->setCurrentIndex(1);
    SaveScreen(&dlg, QStringLiteral("DlgSelTurma_Lista"));
    dlg.accept();
    EXPECT_EQ(curso, QStringLiteral("LH"));
    EXPECT_EQ(epoca, QStringLiteral("T2"));
}

TEST_F(DlgSelecTest, CancelWritesNothing) {
    // Seven different letters, so that a write to any one text, or a swap between two, would show
    // in the comparison.
    QString codigo = QStringLiteral("c"), nome = QStringLiteral("n"), categ = QStringLiteral("k"),
            epoca = QStringLiteral("e"), grupo = QStringLiteral("g"), inicial = QStringLiteral("i"),
            final_ = QStringLiteral("f");
    TDlgSelDoc dlg(nullptr, tabHora.get(), &codigo, &nome, &categ, &epoca, &grupo, &inicial, &final_, true);
    // Every edit box is changed first; otherwise a Cancel that copied the boxes out might go
    // unnoticed.
    for (FMEdit* e : dlg.findChildren<FMEdit*>())
        e->setText(QStringLiteral("1"));
    dlg.reject();
    EXPECT_EQ(QStringList({codigo, nome, categ, epoca, grupo, inicial, final_}),
              QStringList({"c", "n", "k", "e", "g", "i", "f"}));
}

// Every field of every picker reaches its own text of the caller.
TEST_F(DlgSelecTest, EachFieldReachesItsText) {
    // Seven texts because the teacher picker, the largest, takes seven.
    QString t[7];
    // Fills whatever boxes the picker has and presses OK. Each data box gets its own number as
    // text, so a returned text tells which box it came from; numbers the picker lacks are skipped.
    // The final number is set in search mode too, although its box is disabled there, to show that
    // it does not reach the caller.
    auto preenche = [&](TDlgSelec& dlg, const QString& nome) {
        dlg.GetInicial()->setText(QStringLiteral("1"));
        dlg.GetFinal()->setText(QStringLiteral("2"));
        for (int id : {1003, 1004, 1005, 1006})
            if (auto* e = dlg.findChild<FMEdit*>(QString::number(id)))
                e->setText(QString::number(id));
        SaveScreen(&dlg, nome);
        dlg.accept();
    };
    const QString v1003 = QStringLiteral("1003");
    {
        TDlgSelDoc dlg(nullptr, tabHora.get(), &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], true);
        preenche(dlg, QStringLiteral("DlgSelDoc_Lista"));
        // t[3] is left out: it is the term, which comes from a combo box that the helper does not
        // fill.
        EXPECT_EQ(QStringList({t[0], t[1], t[2], t[4], t[5], t[6]}),
                  QStringList({"1003", "1004", "1005", "1006", "1", "2"}));
    }
    {
        TDlgSelEpoca dlg(nullptr, &t[0], &t[1], &t[2], &t[3], false);
        // Marked after the dialog is built but before OK. In search mode the final number is not
        // handed back, so the mark must survive.
        t[3] = QStringLiteral("f");
        preenche(dlg, QStringLiteral("DlgSelEpoca_Procura"));
        EXPECT_EQ(QStringList({t[0], t[1], t[2], t[3]}), QStringList({"1003", "1004", "1", "f"}));
    }
    // Pickers that take only three texts (key, initial and final number) and so can share one
    // check. The function returns a new dialog that the caller must delete.
    struct Simples {
        std::function<TDlgSelec*(QString*, QString*, QString*, bool)> faz;
        const char* nome;
    };
    const std::vector<Simples> simples = {
        {[](QString* a, QString* b, QString* c, bool l) { return new TDlgSelTipoSala(nullptr, a, b, c, l); },
         "DlgSelTipoSala"},
        {[](QString* a, QString* b, QString* c, bool l) { return new TDlgSelCateg(nullptr, a, b, c, l); },
         "DlgSelCateg"},
        {[](QString* a, QString* b, QString* c, bool l) { return new TDlgSelGrupoDoc(nullptr, a, b, c, l); },
         "DlgSelGrupoDoc"},
        {[](QString* a, QString* b, QString* c, bool l) { return new TDlgSelGrupoDisc(nullptr, a, b, c, l); },
         "DlgSelGrupoDisc"},
        {[](QString* a, QString* b, QString* c, bool l) {
             return new CDlgSelDirectorTurma(nullptr, a, b, c, l);
         },
         "DlgSelDirectorTurma"},
        {[](QString* a, QString* b, QString* c, bool l) { return new TDlgSelCurso(nullptr, a, b, c, l); },
         "DlgSelCurso"},
    };
    for (const Simples& s : simples)
        for (bool lista : {false, true}) {
            SCOPED_TRACE(s.nome);
            // New texts for every round, so a value left by an earlier picker cannot satisfy the
            // checks.
            QString chave, inicial, final_ = QStringLiteral("f");
            // Takes ownership of the dialog; being declared after the texts, it is destroyed
            // before them.
            std::unique_ptr<TDlgSelec> dlg(s.faz(&chave, &inicial, &final_, lista));
            preenche(*dlg, QString::fromLatin1(s.nome) +
                               (lista ? QStringLiteral("_Lista") : QStringLiteral("_Procura")));
            EXPECT_EQ(chave, v1003);
            EXPECT_EQ(inicial, QStringLiteral("1"));
            // The same "2" was put in the box in both modes, but only list mode hands it back;
            // search mode leaves the "f".
            EXPECT_EQ(final_, lista ? QStringLiteral("2") : QStringLiteral("f"));
        }
}

namespace {

// One picker of the table forms: how it is built over the caller's texts, its data fields in the
// order the user meets them, and the modes its forms open it in.
struct SPicker {
    const char* nome;
    // Returns a new dialog that the caller owns. The array must hold seven texts, the most any
    // picker here uses; pickers without a term list ignore the timetable.
    std::function<TDlgSelec*(TabHora*, QString*, bool)> faz;
    // Object names in Tab order. "1007" is the term list, which is enabled only in list mode; the
    // test drops it from the expected order in search mode.
    QStringList campos;
    std::vector<bool> modos;
};

// Built on the first call and kept until the program ends, so the reference can be held freely.
const std::vector<SPicker>& Pickers() {
    static const std::vector<SPicker> pickers = {
        {"TipoSala",
         [](TabHora*, QString* t, bool l) { return new TDlgSelTipoSala(nullptr, &t[0], &t[1], &t[2], l); },
         {"1003"},
         {false, true}},
        {"Sala",
         [](TabHora* h, QString* t, bool l) {
             return new TDlgSelSala(nullptr, h, &t[0], &t[1], &t[2], &t[3], &t[4], l);
         },
         {"1003", "1004", "1007"},
         {false, true}},
        {"Categ",
         [](TabHora*, QString* t, bool l) { return new TDlgSelCateg(nullptr, &t[0], &t[1], &t[2], l); },
         {"1003"},
         {false, true}},
        {"Doc",
         [](TabHora* h, QString* t, bool l) {
             // The Tab order is not the numeric one: 1005 comes before 1004. The texts keep the
             // order of the constructor's arguments, which differs again.
             return new TDlgSelDoc(nullptr, h, &t[0], &t[1], &t[2], &t[3], &t[4], &t[5], &t[6], l);
         },
         {"1003", "1005", "1004", "1006", "1007"},
         {false, true}},
        {"Disc",
         [](TabHora* h, QString* t, bool l) {
             return new TDlgSelDisc(nullptr, h, &t[0], &t[1], &t[2], &t[3], &t[4], l);
         },
         {"1003", "1004", "1007"},
         {false, true}},
        {"Turma",
         [](TabHora* h, QString* t, bool l) {
             // 1008 is the course combo box. It takes part in the Tab order, but nothing is typed
             // into it.
             return new TDlgSelTurma(nullptr, h, &t[0], &t[1], &t[2], &t[3], &t[4], l);
         },
         {"1003", "1008", "1007"},
         {false, true}},
        {"Epoca",
         [](TabHora*, QString* t, bool l) {
             // Takes four texts and no timetable: a term is what is being searched for, so there
             // is no term list and 1007 is missing from its fields.
             return new TDlgSelEpoca(nullptr, &t[0], &t[1], &t[2], &t[3], l);
         },
         {"1003", "1004"},
         {false, true}},
        {"GrupoDoc",
         [](TabHora*, QString* t, bool l) { return new TDlgSelGrupoDoc(nullptr, &t[0], &t[1], &t[2], l); },
         {"1003"},
         {false, true}},
        {"GrupoDisc",
         [](TabHora*, QString* t, bool l) { return new TDlgSelGrupoDisc(nullptr, &t[0], &t[1], &t[2], l); },
         {"1003"},
         {false}},
        {"DirectorTurma",
         [](TabHora*, QString* t, bool l) {
             return new CDlgSelDirectorTurma(nullptr, &t[0], &t[1], &t[2], l);
         },
         {"1003"},
         {false}},
        {"Curso",
         [](TabHora*, QString* t, bool l) { return new TDlgSelCurso(nullptr, &t[0], &t[1], &t[2], l); },
         {"1003"},
         {false, true}},
    };
    return pickers;
}

} // namespace

// Tab from "Inicial:" goes through "Final:" (in list mode), each data field that the mode enables,
// in order, then OK and Cancelar; what is typed on the way, with Enter at the end, is what the
// caller gets to search with.
TEST_F(DlgSelecTest, TabFromTheInitialNumberGoesThroughEveryFieldInOrderAndEnterSearchesWithThem) {
    for (const SPicker& p : Pickers())
        for (bool lista : p.modos) {
            SCOPED_TRACE(std::string(p.nome) + (lista ? " lista" : " procura"));
            // Empty for each picker and mode, so whatever is found in them at the end was handed
            // back by this dialog.
            QString textos[7];
            std::unique_ptr<TDlgSelec> dlg(p.faz(tabHora.get(), textos, lista));
            dlg->show();
            QApplication::setActiveWindow(dlg.get());
            // Focus and key presses are only dependable in the active window, so the test stops
            // here if the dialog does not become active in time.
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
            QStringList esperado;
            // 1002 is the "Final:" box, which is disabled in search mode and so skipped by Tab.
            // For the room picker the list order is 1002, 1003, 1004, 1007 and the search order is
            // 1003, 1004.
            if (lista)
                esperado << QStringLiteral("1002");
            for (const QString& c : p.campos)
                if (lista || c != QStringLiteral("1007"))
                    esperado << c;
            dlg->GetInicial()->setFocus();
            QStringList visto;
            QStringList digitados;
            for (int i = 0; i < esperado.size(); ++i) {
                // The key goes to whichever control has the focus now, so each step starts from
                // where the last Tab really landed.
                QTest::keyClick(dlg->focusWidget(), Qt::Key_Tab);
                QWidget* campo = dlg->focusWidget();
                ASSERT_NE(campo, nullptr);
                visto << campo->objectName();
                if (auto* edit = qobject_cast<FMEdit*>(campo)) {
                    // "Final:" refuses letters, so it gets a digit. The other boxes get a text
                    // holding their own number, such as LAB1003, so that no two are alike. Combo
                    // boxes are only passed through.
                    const QString valor = edit == dlg->GetFinal()
                                              ? QStringLiteral("7")
                                              : QStringLiteral("LAB") + campo->objectName();
                    QTest::keyClicks(edit, valor);
                    digitados << valor;
                }
            }
            EXPECT_EQ(visto, esperado);
            SaveScreen(dlg.get(), QStringLiteral("DlgSel%1_Tab_%2")
                                      .arg(QString::fromLatin1(p.nome),
                                           lista ? QStringLiteral("Lista") : QStringLiteral("Procura")));
            // Enter in the last field searches with everything typed.
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Return);
            // In list mode the last field can be the term combo box, and Enter must accept the
            // dialog from there too.
            EXPECT_EQ(dlg->result(), int(QDialog::Accepted));
            const QStringList devolvidos(std::begin(textos), std::end(textos));
            // Asks only that each typed text arrived somewhere among the seven; which text belongs
            // to which field is checked by EachFieldReachesItsText.
            for (const QString& d : digitados)
                EXPECT_TRUE(devolvidos.contains(d)) << d.toStdString();
            // After the fields: OK, then Cancelar.
            dlg->show();
            // OK has hidden the dialog, so it is shown again and the walk restarts from the
            // initial number.
            dlg->GetInicial()->setFocus();
            // One Tab more than there are fields, to step past the last one: five for the room
            // picker's four fields in list mode. The focus must then be on OK, whose object name
            // is "1"; Cancelar is "2".
            for (int i = 0; i <= esperado.size(); ++i)
                QTest::keyClick(dlg->focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(dlg->focusWidget()->objectName(), QStringLiteral("1"));
            QTest::keyClick(dlg->focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(dlg->focusWidget()->objectName(), QStringLiteral("2"));
        }
}
