/*
 * Drives the whole set-up sheet of a term against a real store: what each page shows, what it
 * locks, and what OK writes or refuses. A test prepares rows first, then opens the term, builds
 * the sheet, brings pages to the front by title and edits them through their widgets. It then
 * accepts and compares three places: the tables, the open term in memory and the messages
 * collected by recorder. Showing a page matters, since one that was never shown is not written on
 * OK.
 */
#include "store/StoreFixture.h"
#include "support/Screens.h"

#include "assign/AtribDoc.h"
#include "controls/FMEdit.h"
#include "controls/ListCtrlEx.h"
#include "meetingsui/ConfigEmail.h"
#include "model/Epoca.h"
#include "model/solucao/SolucaoHorario.h"
#include "termsetup/ConfigPage.h"
#include "termsetup/DesiHorExt.h"
#include "termsetup/DesiTurmas.h"
#include "termsetup/DesigDias.h"
#include "termsetup/DesigPropSheet.h"
#include "termsetup/DesigTempos.h"
#include "termsetup/ServicDocPage.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Term 1 ("T1", 5 days "D1".., 6 teaching hours "H1".., extra hour "Apoio" key 1) open.
class DesigPropSheetTest : public StoreFixture {
protected:
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot be
    // used in a function that returns one.
    std::unique_ptr<TabHora> AbreTermo() {
        auto tab = Abre();
        EXPECT_NE(tab->GetEpoca(), nullptr);
        return tab;
    }
    // The day names stored under a table index, in day order. The NumEpoca column of Dias is
    // matched with the term's IndiceTabNomeDias and not with the term's own number: several terms
    // may share one index. Position 0 of the list is day 1.
    QStringList Dias(int indice) {
        QStringList nomes;
        CADORecordset rs(school.db.get());
        rs.Open(QStringLiteral("SELECT NomeDia FROM Dias WHERE NumEpoca=? ORDER BY NumDia"), {indice});
        for (; !rs.IsEof(); rs.MoveNext()) {
            QString n;
            rs.GetFieldValueString(QStringLiteral("NomeDia"), n);
            nomes << n;
        }
        return nomes;
    }
    // Brings the page to the front, as a user would, and returns it. This also makes it count as
    // shown, so its changes are written on OK; a test that needs a page left unshown must use
    // GetPagina instead. The result is null when the page is not a P.
    template <class P> P* Pagina(CDesigPropSheet& folha, const char* titulo) {
        const QString t = QString::fromUtf8(titulo);
        EXPECT_TRUE(folha.MostraPagina(t)) << titulo;
        return qobject_cast<P*>(folha.GetPagina(t));
    }
    static void Tecla(CDesigDlg* pagina, Qt::Key tecla) { QTest::keyClick(pagina->GetLista(), tecla); }
    // The in-place editor of the list's row being renamed.
    static QLineEdit* Editor(CDesigDlg* pagina) {
        // The editor exists only while a row is being edited, so it is looked up at each use and
        // no pointer to it is kept. A missing editor is reported here, but null is still returned.
        auto* e = pagina->GetLista()->viewport()->findChild<QLineEdit*>();
        EXPECT_NE(e, nullptr);
        return e;
    }
};

TEST_F(DesigPropSheetTest, ATermShowsTenPagesAndAWeekOnlyItsThreeOptionPages) {
    // The 1 after the date makes term 2 a week, as IsSemana confirms below; the main terms of
    // these tests pass 0 there.
    Epoca(2, QStringLiteral("S1"), QDate(2024, 9, 23), 1, 5, 6);
    auto tab = AbreTermo();
    {
        // The block destroys this sheet before the same TabHora is moved to another term.
        CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
        QStringList titulos;
        for (int i = 0; i < folha.GetTabs()->count(); ++i)
            titulos << folha.GetTabs()->tabText(i);
        EXPECT_EQ(titulos, (QStringList{"Época", "Turmas", "Docentes", "Salas", "Dias", "Tempos",
                                        "Horas Extra Aulas", "Cores", "Reuniões", "Email"}));
        folha.resize(560, 470);
        for (int i = 0; i < folha.GetTabs()->count(); ++i) {
            folha.GetTabs()->setCurrentIndex(i);
            SaveScreen(&folha, QStringLiteral("desig_%1").arg(i));
        }
        // Showing every page in turn must not count as a change.
        EXPECT_FALSE(folha.GetAplicar()->isEnabled());
    }
    tab->AbreEpoca(2);
    ASSERT_TRUE(tab->GetEpoca()->IsSemana());
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    ASSERT_EQ(folha.GetTabs()->count(), 3);
    EXPECT_EQ(folha.GetTabs()->tabText(0), QStringLiteral("Turmas"));
    EXPECT_EQ(folha.GetTabs()->tabText(2), QStringLiteral("Salas"));
}

// At the size the sheet opens with, every tab is in sight, none behind the scroll arrows.
TEST_F(DesigPropSheetTest, EveryTabShowsAtTheSheetsUsualSize) {
    auto tab = AbreTermo();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    folha.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&folha));
    QTabBar* barra = folha.GetTabs()->tabBar();
    // A tab that is only partly inside the bar fails as well, because contains asks for the whole
    // rectangle.
    for (int i = 0; i < barra->count(); ++i)
        EXPECT_TRUE(barra->rect().contains(barra->tabRect(i))) << barra->tabText(i).toStdString();
    for (const QToolButton* seta : barra->findChildren<QToolButton*>())
        EXPECT_FALSE(seta->isVisible());
    folha.MostraPagina(QStringLiteral("Reuniões"));
    SaveScreen(&folha, QStringLiteral("desig_tamanho_habitual"));
}

TEST_F(DesigPropSheetTest, WithLessonsStoredOnlyRenamingWorksOnTheDayAndHourLists) {
    // One placed lesson is enough to lock both lists.
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1);
    auto tab = AbreTermo();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    folha.show();
    auto* dias = Pagina<CDesigDias>(folha, "Dias");
    auto* tempos = Pagina<CDesigTempos>(folha, "Tempos");
    // The list's type is spelled out because the two pages are of different classes and a braced
    // list of both would not deduce their common base.
    for (CDesigDlg* p : std::initializer_list<CDesigDlg*>{dias, tempos}) {
        EXPECT_TRUE(p->IsBloqueada());
        for (QPushButton* b : {p->GetNovo(), p->GetApagar(), p->GetSobe(), p->GetDesce()})
            EXPECT_FALSE(b->isEnabled());
        // Row 1 is selected so that the keys and the move calls have something to act on; with
        // nothing selected they could do nothing even on an unlocked page. Being neither first nor
        // last, the row could also move both ways.
        p->GetLista()->setCurrentItem(p->GetLista()->topLevelItem(1));
        p->GetLista()->topLevelItem(1)->setSelected(true);
        for (Qt::Key k : {Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Space})
            Tecla(p, k);
        // The moves are called directly as well, since a disabled button guards only the click.
        p->SobeItem();
        p->DesceItem();
    }
    EXPECT_EQ(dias->GetNomes(), (QStringList{"D1", "D2", "D3", "D4", "D5"}));
    // Six marks still set shows that Space did not toggle the selected slot.
    EXPECT_EQ(tempos->GetMarcas(), std::vector<bool>(6, true));
    EXPECT_FALSE(dias->IsModified());
    EXPECT_FALSE(tempos->IsModified());
    // F2 renames.
    folha.MostraPagina(QStringLiteral("Dias"));
    Tecla(dias, Qt::Key_F2);
    Editor(dias)->selectAll();
    QTest::keyClicks(Editor(dias), QStringLiteral("Segunda"));
    QTest::keyClick(Editor(dias), Qt::Key_Return);
    // The delegate commits the edit queued.
    QCoreApplication::processEvents();
    EXPECT_EQ(dias->GetNomes().at(1), QStringLiteral("Segunda"));
    EXPECT_TRUE(dias->IsModified());
    folha.accept();
    // Position 1 in the list is day 2 for the term, whose days count from 1.
    EXPECT_EQ(Dias(1).at(1), QStringLiteral("Segunda"));
    EXPECT_EQ(tab->GetEpoca()->GetNomeDia(2), QStringLiteral("Segunda"));
}

TEST_F(DesigPropSheetTest, ASharedDayTableGetsANewIndexAndTheOtherTermKeepsItsNames) {
    // Term 3 is a main term that uses the same day names, index 1, as term 1. Writing under that
    // index would rename and shorten the days of both.
    Epoca(3, QStringLiteral("T2"), QDate(2025, 1, 6), 0, 5, 6);
    auto tab = AbreTermo();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    auto* dias = Pagina<CDesigDias>(folha, "Dias");
    ASSERT_FALSE(dias->IsBloqueada());
    // Row 4 is the last day, D5, so four names remain to be written.
    dias->GetLista()->setCurrentItem(dias->GetLista()->topLevelItem(4));
    dias->GetLista()->topLevelItem(4)->setSelected(true);
    dias->ApagaSeleccionados();
    // Quotes are names like any other.
    dias->GetLista()->topLevelItem(0)->setText(0, QStringLiteral("Dia d'Arte"));
    folha.accept();
    EXPECT_TRUE(recorder->errors.isEmpty());
    // The term in memory must follow its row to the new index, or it would go on reading the
    // shared names.
    const int indice = tab->GetEpoca()->GetIndiceTabNomeDias();
    EXPECT_NE(indice, 1);
    EXPECT_EQ(Scalar("SELECT IndiceTabNomeDias FROM Epocas WHERE NumEpoca=1").toInt(), indice);
    EXPECT_EQ(Dias(indice), (QStringList{"Dia d'Arte", "D2", "D3", "D4"}));
    EXPECT_EQ(Dias(1), (QStringList{"D1", "D2", "D3", "D4", "D5"}));
    EXPECT_EQ(Scalar("SELECT Numero_Dias FROM Epocas WHERE NumEpoca=1").toInt(), 4);
    EXPECT_EQ(Scalar("SELECT Numero_Dias FROM Epocas WHERE NumEpoca=3").toInt(), 5);
    EXPECT_EQ(tab->GetEpoca()->GetNumero_Dias(), 4);
    EXPECT_EQ(tab->GetEpoca()->GetNomeDia(1), QStringLiteral("Dia d'Arte"));
}

TEST_F(DesigPropSheetTest, AFailingWriteChangesNothingAndKeepsTheSheetOpen) {
    // The trigger makes the store refuse one particular name, so the write fails after the sheet's
    // own checks have passed.
    Exec("CREATE TRIGGER recusa BEFORE INSERT ON Dias WHEN NEW.NomeDia='Recusado' "
         "BEGIN SELECT RAISE(ABORT, 'recusado'); END");
    auto tab = AbreTermo();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    folha.show();
    auto* dias = Pagina<CDesigDias>(folha, "Dias");
    dias->GetLista()->setCurrentItem(dias->GetLista()->topLevelItem(0));
    dias->GetLista()->topLevelItem(0)->setSelected(true);
    dias->OnNovo();
    // Escape ends the renaming that OnNovo starts on the new row; the row itself stays, which
    // makes index 5 valid below.
    QTest::keyClick(Editor(dias), Qt::Key_Escape);
    QCoreApplication::processEvents();
    dias->GetLista()->topLevelItem(5)->setText(0, QStringLiteral("Recusado"));
    folha.accept();
    EXPECT_TRUE(folha.isVisible());
    // Rejected is also the result a QDialog starts with, so this shows that accept did not finish;
    // isVisible is what shows that the sheet stayed open.
    EXPECT_EQ(folha.result(), QDialog::Rejected);
    // The page whose write failed is the one left in front.
    EXPECT_EQ(folha.GetTabs()->currentWidget(), dias);
    EXPECT_EQ(Mensagens(QStringLiteral("recusado")), 1);
    // The names, the number of days and the index must all be as before, in the store and in the
    // open term: a write that fails halfway may leave no part behind.
    EXPECT_EQ(Dias(1), (QStringList{"D1", "D2", "D3", "D4", "D5"}));
    EXPECT_EQ(Scalar("SELECT Numero_Dias FROM Epocas WHERE NumEpoca=1").toInt(), 5);
    EXPECT_EQ(tab->GetEpoca()->GetNumero_Dias(), 5);
    EXPECT_EQ(tab->GetEpoca()->GetIndiceTabNomeDias(), 1);
    // The change is kept on the page, so the user can correct the name and try again.
    EXPECT_TRUE(dias->IsModified());
    // Cancel after nothing was written ends as cancelled.
    folha.reject();
    EXPECT_EQ(folha.result(), QDialog::Rejected);
}

TEST_F(DesigPropSheetTest, AnHourTableUsedOnlyByTheTermAndItsWeeksIsRewrittenInPlace) {
    for (int s = 0; s < 3; ++s)
        Epoca(2 + s, QStringLiteral("S%1").arg(s + 1), QDate(2024, 9, 23 + 7 * s), 1, 5, 6);
    auto tab = AbreTermo();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    auto* tempos = Pagina<CDesigTempos>(folha, "Tempos");
    // No lesson is stored here, yet the list is locked: the term's weeks are enough. Renaming
    // stays possible, as with lessons.
    EXPECT_TRUE(tempos->IsBloqueada());
    tempos->GetLista()->topLevelItem(0)->setText(0, QStringLiteral("08:30"));
    folha.accept();
    // The index is kept because nobody outside the term and its weeks uses the table, in contrast
    // with the shared day table above, which gets a new one.
    EXPECT_EQ(tab->GetEpoca()->GetIndiceTabNomeHoras(), 1);
    EXPECT_EQ(Scalar("SELECT Nomehora FROM Horas WHERE NumEpoca=1 AND Hora=1").toString(),
              QStringLiteral("08:30"));
    // The term and its three weeks: all four still point to the same names and see the new one.
    EXPECT_EQ(Count(QStringLiteral("Epocas"), QStringLiteral("IndiceTabNomeHoras=1")), 4);
}

TEST_F(DesigPropSheetTest, TimeSlotsKeepTheirMarksWhenMovedAndAreWritten) {
    auto tab = AbreTermo();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    auto* tempos = Pagina<CDesigTempos>(folha, "Tempos");
    // H1 loses its mark and then moves from row 0 to row 1, so the cleared mark must be found on
    // slot 2 and not left behind on slot 1.
    tempos->AlternaMarca(tempos->GetLista()->topLevelItem(0));
    tempos->GetLista()->setCurrentItem(tempos->GetLista()->topLevelItem(0));
    tempos->GetLista()->topLevelItem(0)->setSelected(true);
    tempos->DesceItem();
    // Moving the last row down does nothing.
    tempos->GetLista()->setCurrentItem(tempos->GetLista()->topLevelItem(5));
    tempos->GetLista()->topLevelItem(5)->setSelected(true);
    tempos->DesceItem();
    EXPECT_EQ(tempos->GetNomes(), (QStringList{"H2", "H1", "H3", "H4", "H5", "H6"}));
    folha.accept();
    // TipoHora is 0 for a slot without its mark. H1 is the only one, so the query has a single row
    // to return.
    EXPECT_EQ(Scalar("SELECT Nomehora FROM Horas WHERE NumEpoca=1 AND TipoHora=0").toString(),
              QStringLiteral("H1"));
    EXPECT_EQ(Scalar("SELECT Hora FROM Horas WHERE NumEpoca=1 AND TipoHora=0").toInt(), 2);
    // In memory the slots count from 1: slot 2 is now H1, unmarked, and slot 1 is H2, which kept
    // its mark.
    EXPECT_FALSE(tab->GetEpoca()->IsHoraMarcada(2));
    EXPECT_TRUE(tab->GetEpoca()->IsHoraMarcada(1));
}

TEST_F(DesigPropSheetTest, ANewExtraHourTakesTheLowestFreeKeyAndARenameKeepsIt) {
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 2, "Biblioteca"});
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 4, "Clube"});
    auto tab = AbreTermo();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    auto* extra = Pagina<CDesiHorExt>(folha, "Horas Extra Aulas");
    // Keys 1, 2 and 4 are taken, so the gap at 3 is filled first. Once the new row holds 3, the
    // next free key is 5.
    EXPECT_EQ(extra->GetNovaChave(), 3);
    extra->OnNovo();
    // Escape leaves the new row with its default name, which is looked up in the store below.
    QTest::keyClick(Editor(extra), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(extra->GetNovaChave(), 5);
    // Renamed, "Apoio" (key 1) sorts last.
    QTreeWidgetItem* apoio = extra->GetLista()->findItems(QStringLiteral("Apoio"), Qt::MatchExactly).front();
    apoio->setText(0, QStringLiteral("Tutoria"));
    // The list sorts again on the rename: Biblioteca, Clube, Nova Hora Extra Lectiva, Tutoria, so
    // the row goes from first to index 3.
    EXPECT_EQ(extra->GetLista()->indexOfTopLevelItem(apoio), 3);
    SaveScreen(extra, QStringLiteral("desig_horas_extra"));
    folha.accept();
    // Lessons and services refer to an extra hour by its key, so neither the new name nor the new
    // position may change it.
    EXPECT_EQ(
        Scalar("SELECT NumHoraExtra FROM HorasExtra WHERE NumEpoca=1 AND NomeHoraExtra='Tutoria'").toInt(),
        1);
    EXPECT_EQ(
        Scalar("SELECT NumHoraExtra FROM HorasExtra WHERE NumEpoca=1 AND NomeHoraExtra='Nova Hora Extra "
               "Lectiva'")
            .toInt(),
        3);
    EXPECT_EQ(tab->GetEpoca()->GetNomeHoraExtra(3), QStringLiteral("Nova Hora Extra Lectiva"));
}

TEST_F(DesigPropSheetTest, AnExtraHourInUseCannotBeDeleted) {
    Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 2, "Biblioteca"});
    // The last value is the extra hour's key: this support lesson uses Apoio, key 1, and leaves
    // Biblioteca free.
    Linha("AulasApoio", "NumEpoca NumDoc Dia Hora HoraExtra", {1, 1, 1, 1, 1});
    auto tab = AbreTermo();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    auto* extra = Pagina<CDesiHorExt>(folha, "Horas Extra Aulas");
    // The old selection is cleared first, so that Delete acts on the named row alone.
    const auto escolhe = [extra](const char* nome) {
        QTreeWidgetItem* item =
            extra->GetLista()->findItems(QString::fromUtf8(nome), Qt::MatchExactly).front();
        extra->GetLista()->clearSelection();
        extra->GetLista()->setCurrentItem(item);
        item->setSelected(true);
    };
    escolhe("Apoio");
    EXPECT_FALSE(extra->GetApagar()->isEnabled());
    // The key is tried besides the button, because it reaches the list without passing through the
    // button's disabled state.
    QTest::keyClick(extra->GetLista(), Qt::Key_Delete);
    EXPECT_EQ(extra->GetLista()->GetItemCount(), 2);
    escolhe("Biblioteca");
    EXPECT_TRUE(extra->GetApagar()->isEnabled());
    QTest::keyClick(extra->GetLista(), Qt::Key_Delete);
    EXPECT_EQ(extra->GetLista()->GetItemCount(), 1);
}

// The assignment editor holds the classes and teachers out of the solution while it is open: their
// placed lessons still lock the time units per hour, and their services the extra hours.
TEST_F(DesigPropSheetTest, WhatTheAssignmentEditorHoldsStillLocksTheTermsSetUp) {
    Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1);
    // This service refers to extra hour 1, which is what must lock Apoio; the lesson above is what
    // must lock the time units.
    Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 1, 1, 2.0});
    auto tab = AbreTermo();
    for (const bool editor : {true, false}) {
        SCOPED_TRACE(editor ? "editor open" : "editor closed");
        // Declared inside the loop, so the editor of the first pass is gone before the second
        // begins. In the second pass it exists but loads nothing.
        CAtribDoc atribuicoes;
        if (editor) {
            atribuicoes.LoadAtribuicoes(tab.get(), nullptr, nullptr, nullptr);
            // Without this the first pass would prove little: the locks have to hold even though
            // the solution no longer lists any class.
            ASSERT_TRUE(tab->GetSolucao()->GetTurmas().empty());
        }
        CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
        folha.show();
        EXPECT_FALSE(Pagina<CConfigPage>(folha, "Época")->GetTemposHora()->isEnabled());
        auto* extra = Pagina<CDesiHorExt>(folha, "Horas Extra Aulas");
        EXPECT_TRUE(extra->IsBloqueada());
        EXPECT_FALSE(extra->GetApagar()->isEnabled());
        folha.reject();
    }
}

TEST_F(DesigPropSheetTest, TheLunchWindowMustHoldItsDuration) {
    auto tab = AbreTermo();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    folha.show();
    auto* epoca = Pagina<CConfigPage>(folha, "Época");
    epoca->GetObrigatorio()->click();
    // Making the lunch compulsory fills in a duration of 1.
    EXPECT_EQ(epoca->GetDuracao()->text(), QStringLiteral("1"));
    // Index 4 is H5, the fifth slot. The end can then be only H5 or H6, hence two entries, and
    // index 1 picks H6.
    epoca->GetInicio()->setCurrentIndex(4);
    // Setting the index from code does not emit the combo's activated signal, so the handler that
    // refills the list of ends is called here.
    epoca->OnSelInicioAlmoco();
    EXPECT_EQ(epoca->GetFim()->count(), 2);
    epoca->GetFim()->setCurrentIndex(1);
    struct SCaso {
        const char* duracao;
        const char* mensagem;
    };
    // The window from slot 5 to slot 6 holds two slots: 3 does not fit, and an empty box has a
    // message of its own. Both leave the stored duration at 0.
    for (const SCaso& c : {SCaso{"3", "Valores errados nos limites do intervalo de almoço."},
                           SCaso{"", "Campo <Duração> tem que estar preenchido."}}) {
        recorder->errors.clear();
        epoca->GetDuracao()->setText(QString::fromUtf8(c.duracao));
        folha.accept();
        EXPECT_EQ(recorder->errors, QStringList{QString::fromUtf8(c.mensagem)}) << c.duracao;
        EXPECT_TRUE(folha.isVisible());
        EXPECT_EQ(Scalar("SELECT Duracao_Almoco FROM Epocas WHERE NumEpoca=1").toInt(), 0);
    }
    SaveScreen(&folha, QStringLiteral("desig_epoca_almoco"));
    // Exactly as long as the window, 6 - 5 + 1 = 2, which is the longest duration accepted.
    epoca->GetDuracao()->setText(QStringLiteral("2"));
    folha.accept();
    EXPECT_FALSE(folha.isVisible());
    EXPECT_EQ(Scalar("SELECT Duracao_Almoco FROM Epocas WHERE NumEpoca=1").toInt(), 2);
    EXPECT_EQ(Scalar("SELECT Inicio_Almoco FROM Epocas WHERE NumEpoca=1").toInt(), 5);
    EXPECT_EQ(Scalar("SELECT Fim_Almoco FROM Epocas WHERE NumEpoca=1").toInt(), 6);
    EXPECT_EQ(tab->GetEpoca()->GetFim_Almoco(), 6);
}

// Slots deleted on "Tempos" are no longer offered for the lunch, and a lunch that stood on them
// must be chosen again before the sheet writes anything.
TEST_F(DesigPropSheetTest, TheLunchIsChosenAmongTheSlotsLeftOnTempos) {
    Exec("UPDATE Epocas SET Duracao_Almoco=1, Inicio_Almoco=5, Fim_Almoco=6 WHERE NumEpoca=1");
    auto tab = AbreTermo();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    folha.show();
    auto* tempos = Pagina<CDesigTempos>(folha, "Tempos");
    ASSERT_FALSE(tempos->IsBloqueada());
    // Rows 4 and 5 are H5 and H6, the two slots the stored lunch stands on.
    for (int linha : {4, 5})
        tempos->GetLista()->topLevelItem(linha)->setSelected(true);
    tempos->ApagaSeleccionados();
    ASSERT_EQ(tempos->GetNomes(), (QStringList{"H1", "H2", "H3", "H4"}));

    auto* epoca = Pagina<CConfigPage>(folha, "Época");
    QStringList inicios;
    for (int i = 0; i < epoca->GetInicio()->count(); ++i)
        inicios << epoca->GetInicio()->itemText(i);
    EXPECT_EQ(inicios, (QStringList{"H1", "H2", "H3", "H4"}));
    // Nothing is chosen in place of the lost slot; the user has to decide.
    EXPECT_EQ(epoca->GetInicio()->currentIndex(), -1);
    // The page counts as changed although the test has touched nothing on it, so OK cannot pass
    // over the lunch that no longer fits.
    EXPECT_TRUE(epoca->IsModified());

    recorder->errors.clear();
    folha.accept();
    EXPECT_EQ(recorder->errors,
              QStringList{QStringLiteral("Escolha o início e o fim do período de almoço entre "
                                         "os tempos lectivos da época.")});
    EXPECT_TRUE(folha.isVisible());
    EXPECT_EQ(folha.GetTabs()->currentWidget(), epoca);
    // The slots deleted on Tempos are not written either: a refusal by one page holds back the
    // others.
    EXPECT_EQ(Scalar("SELECT Numero_Horas FROM Epocas WHERE NumEpoca=1").toInt(), 6);
    EXPECT_EQ(Scalar("SELECT Inicio_Almoco FROM Epocas WHERE NumEpoca=1").toInt(), 5);

    // Index 2 is H3. The ends then start at H3 too, so index 1 there is H4, and slots 3 and 4 are
    // stored.
    epoca->GetInicio()->setCurrentIndex(2);
    epoca->OnSelInicioAlmoco();
    epoca->GetFim()->setCurrentIndex(1);
    folha.accept();
    EXPECT_FALSE(folha.isVisible());
    EXPECT_EQ(Scalar("SELECT Numero_Horas FROM Epocas WHERE NumEpoca=1").toInt(), 4);
    EXPECT_EQ(Scalar("SELECT Inicio_Almoco FROM Epocas WHERE NumEpoca=1").toInt(), 3);
    EXPECT_EQ(Scalar("SELECT Fim_Almoco FROM Epocas WHERE NumEpoca=1").toInt(), 4);
}

// Time units per hour that the term's load would not take (empty, 0, more than the week's 30 time
// slots) are refused on the page, as the lunch window is, and nothing is written.
TEST_F(DesigPropSheetTest, TimeUnitsPerHourTheLoadWouldRefuseAreNotWritten) {
    auto tab = AbreTermo();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    folha.show();
    auto* epoca = Pagina<CConfigPage>(folha, "Época");
    ASSERT_TRUE(epoca->GetTemposHora()->isEnabled());
    // The box reads numbers in the user's locale, so the zero with decimals is built with that
    // locale's separator.
    const QString virgula = QLocale().decimalPoint();
    const QString limite =
        QStringLiteral("Campo <Tempos por Hora> tem que ser maior que 0 e não pode exceder 30.");
    struct SCaso {
        QString tempos;
        QString mensagem;
    };
    // The limit of 30 comes from 5 days of 6 slots, so 31 is the first whole number beyond it.
    // Zero is tried in two spellings, because a check on the text alone would let the second
    // through.
    for (const SCaso& c :
         {SCaso{QString(), QStringLiteral("Campo <Tempos por Hora> tem que estar preenchido.")},
          SCaso{QStringLiteral("0"), limite},
          SCaso{QStringLiteral("0") + virgula + QStringLiteral("00"), limite},
          SCaso{QStringLiteral("31"), limite}}) {
        SCOPED_TRACE(c.tempos.toStdString());
        recorder->errors.clear();
        epoca->GetTemposHora()->setText(c.tempos);
        folha.accept();
        EXPECT_EQ(recorder->errors, QStringList{c.mensagem});
        EXPECT_TRUE(folha.isVisible());
        // Both the row and the open term keep the 1 they had before the refusal.
        EXPECT_DOUBLE_EQ(Scalar("SELECT Tempos_Hora FROM Epocas WHERE NumEpoca=1").toDouble(), 1.0);
        EXPECT_DOUBLE_EQ(tab->GetEpoca()->GetTempos_Hora(), 1.0);
    }
    recorder->errors.clear();
    // The limit itself is accepted.
    epoca->GetTemposHora()->setText(QStringLiteral("30"));
    folha.accept();
    EXPECT_FALSE(folha.isVisible());
    EXPECT_TRUE(recorder->errors.isEmpty());
    EXPECT_DOUBLE_EQ(Scalar("SELECT Tempos_Hora FROM Epocas WHERE NumEpoca=1").toDouble(), 30.0);
}

TEST_F(DesigPropSheetTest, UnshownPagesWriteNothingAndOptionPagesWriteTheirColumns) {
    // A known title, so that a write of the Época columns would show.
    Exec("UPDATE Epocas SET Titulo='Antes'");
    auto tab = AbreTermo();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    // Changed but never shown: "Turmas" stays as it was.
    auto* turmas = qobject_cast<CDesiTurmas*>(folha.GetPagina(QStringLiteral("Turmas")));
    // The page is taken with GetPagina, which does not bring it to the front, and its buttons are
    // clicked from code. It ends up modified, as checked next, but not shown, and that alone must
    // keep it from being written.
    turmas->GetBotao(1075)->click();
    turmas->GetBotao(1022)->click();
    EXPECT_TRUE(turmas->IsModified());
    auto* docentes = Pagina<CServicDocPage>(folha, "Docentes");
    docentes->GetBotao(1019)->click();
    docentes->GetInicioNoite()->setCurrentIndex(3);
    docentes->GetCreditos()->setText(QLocale().toString(1.5, 'f', 2));
    folha.accept();
    EXPECT_EQ(Scalar("SELECT Legenda_Turmas FROM Epocas WHERE NumEpoca=1").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT Leg_Turmas_Fixa FROM Epocas WHERE NumEpoca=1").toInt(), 0);
    EXPECT_EQ(Scalar("SELECT Titulo FROM Epocas WHERE NumEpoca=1").toString(), QStringLiteral("Antes"));
    EXPECT_EQ(Scalar("SELECT Horas_Efectivas FROM Epocas WHERE NumEpoca=1").toInt(), 1);
    // The night's start is stored as the index chosen, 3, while the lunch slots above are stored
    // as the slot number, one more than the index in the list of starts.
    EXPECT_EQ(Scalar("SELECT Inicio_Noite FROM Epocas WHERE NumEpoca=1").toInt(), 3);
    EXPECT_DOUBLE_EQ(Scalar("SELECT Creditos_Noite FROM Epocas WHERE NumEpoca=1").toDouble(), 1.5);
}

// Stored numbers wider or finer than their boxes' usual text show whole on the term's pages, and a
// change beside them on the same page writes them back as they were.
TEST_F(DesigPropSheetTest, StoredNumbersShowWholeAndAChangeBesideThemKeepsThem) {
    // Both values have three decimals and are exact in binary (11/8 and 9/8), so any difference
    // found at the end comes from the boxes and not from the storage of the number.
    Exec("UPDATE Epocas SET Tempos_Hora=1.375, Creditos_Noite=1.125 WHERE NumEpoca=1");
    Exec("UPDATE Email SET DiasAvanco=100");
    auto tab = AbreTermo();
    // The load notes the lessons' durations at 1.375 time units an hour; the sheet says nothing.
    recorder->errors.clear();
    CDesigPropSheet folha(QStringLiteral("Configurar ..."), nullptr, tab.get());
    folha.show();
    auto* epoca = Pagina<CConfigPage>(folha, "Época");
    auto* docentes = Pagina<CServicDocPage>(folha, "Docentes");
    auto* email = Pagina<CConfigEmail>(folha, "Email");
    // The pages are used through these pointers from here on, so the test has to stop if one is
    // null.
    ASSERT_TRUE(epoca && docentes && email);
    const QString ponto = QLocale().decimalPoint();
    const std::pair<FMEdit*, QString> caixas[] = {
        {epoca->GetTemposHora(), QStringLiteral("1") + ponto + "375"},
        {docentes->GetCreditos(), QStringLiteral("1") + ponto + "125"},
        {email->GetDias(), QStringLiteral("100")}};
    for (const auto& [caixa, texto] : caixas) {
        EXPECT_EQ(caixa->text(), texto);
        // The text must also fit in the box: a value that is complete but cut off on screen would
        // pass the check above.
        EXPECT_GE(caixa->width(), caixa->fontMetrics().horizontalAdvance(texto));
    }
    // One change beside the number on each of the three pages, so that each page is modified and
    // writes its columns, the untouched number included.
    epoca->GetTitulo()->setText(QStringLiteral("Novo título"));
    docentes->GetBotao(1019)->click();
    email->GetTexto()->setPlainText(QStringLiteral("Caro(a) $NOME$"));
    SaveScreen(&folha, QStringLiteral("desig_email_valores_inteiros"));
    folha.accept();
    EXPECT_FALSE(folha.isVisible());
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Scalar("SELECT Titulo FROM Epocas WHERE NumEpoca=1").toString(), QStringLiteral("Novo título"));
    EXPECT_EQ(Scalar("SELECT Horas_Efectivas FROM Epocas WHERE NumEpoca=1").toInt(), 1);
    EXPECT_EQ(Scalar("SELECT EmailMsg FROM Email").toString(), QStringLiteral("Caro(a) $NOME$"));
    // A number that had been rounded to its box's usual text would come back changed here, for
    // instance with two decimals instead of three.
    EXPECT_DOUBLE_EQ(Scalar("SELECT Tempos_Hora FROM Epocas WHERE NumEpoca=1").toDouble(), 1.375);
    EXPECT_DOUBLE_EQ(Scalar("SELECT Creditos_Noite FROM Epocas WHERE NumEpoca=1").toDouble(), 1.125);
    EXPECT_EQ(Scalar("SELECT DiasAvanco FROM Email").toInt(), 100);
    EXPECT_DOUBLE_EQ(tab->GetEpoca()->GetTempos_Hora(), 1.375);
}

} // namespace
