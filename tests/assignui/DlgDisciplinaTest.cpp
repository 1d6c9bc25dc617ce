// "Atribuir Disciplina", "Alterar Disciplina" and "Horários Incompativeis" on the assignment
// school.
#include "../assign/AtribFixture.h"
#include "support/Dialogos.h"
#include "support/Screens.h"

#include "assignui/DlgAlterarDisc.h"
#include "assignui/DlgDiscTurmaEx.h"
#include "assignui/DlgHoraIncomp.h"
#include "controls/FMEdit.h"
#include "controls/ListCtrlEx.h"
#include "model/Epoca.h"
#include "store/OrvoCursorDiscDoc.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>
#include <QTest>

namespace {

// pt_PT for one test: the decimal comma.
class LocalePt {
public:
    // The member anterior is built before this body runs, so it picks up the default locale as it
    // was before the change.
    LocalePt() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal)); }
    // Puts the earlier default back even when a failed ASSERT leaves the test early; otherwise
    // later tests would read and write decimals with a comma.
    ~LocalePt() { QLocale::setDefault(anterior); }

private:
    QLocale anterior;
};

// Tests the two subject dialogs and the clash dialog through their control ids. Escreve and
// Escolhe fill the fields, the recorder collects the messages shown on a refusal, and the getters
// are read after an accepted OK. The database rows a test needs are written before Abre, which
// loads tab from them.
class DlgDisciplinaTest : public AtribTest {
protected:
    void SetUp() override {
        AtribTest::SetUp();
        // SEM has seminars only, EST seminars and internships.
        Linha("Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Seminario",
              {"SEM", "Seminários", 0, 0, "N"});
        Linha("Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Seminario Tipo_Sala_Estagio",
              {"EST", "Estágios", 0, 0, "N", "N"});
        Abre();
        // The tests compare the whole list of messages, so it has to be empty before they start.
        recorder->errors.clear();
    }
    static QStringList Itens(const QComboBox* c) {
        QStringList r;
        for (int i = 0; i < c->count(); ++i)
            r << c->itemText(i);
        return r;
    }
    // Selects the old text and types over it with key events, so the field reacts as it does to a
    // user. An empty texto types nothing and leaves the field as it was.
    static void Escreve(QWidget* dlg, int id, const QString& texto) {
        auto* e = Controlo<QLineEdit>(dlg, id);
        e->selectAll();
        QTest::keyClicks(e, texto);
    }
    // A text that is not in the list gives index -1, which leaves the box with no choice.
    static void Escolhe(QComboBox* c, const QString& texto) { c->setCurrentIndex(c->findText(texto)); }
    // The enabled lesson types and the checked one.
    static QString Tipos(QWidget* dlg) {
        QStringList activos;
        QString marcado;
        // The eight lesson types are radio buttons with consecutive ids, read here in id order.
        for (int id = 1017; id <= 1024; ++id) {
            auto* b = Controlo<QRadioButton>(dlg, id);
            if (b->isEnabled())
                activos << b->text();
            if (b->isChecked())
                marcado = b->text();
        }
        // For example "Seminário,Estágio / Seminário" means that two types can be chosen and the
        // first of them is checked.
        return activos.join(QLatin1Char(',')) + QStringLiteral(" / ") + marcado;
    }
    // Returns the class's first subject with that sigla, whatever its lesson type, or null when
    // there is none. The class itself must exist, since its pointer is used without a check.
    DiscAtrib* Disc(const char* turma, const char* sigla) const {
        for (DiscAtrib* d : tab->GetTurmaHorario(QString::fromUtf8(turma))->GetDiscAtribs())
            if (d->GetSiglaDisciplina() == QString::fromUtf8(sigla))
                return d;
        return nullptr;
    }
};

TEST_F(DlgDisciplinaTest, DiscTurmaExOffersTheSubjectsTypesAndRefusesZeroHours) {
    LocalePt pt;
    CDlgDiscTurmaEx dlg(nullptr, tab.get());
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Atribuir Disciplina"));
    auto* disciplinas = Controlo<QComboBox>(&dlg, 1007);
    EXPECT_EQ(Itens(disciplinas), (QStringList{"EDV", "EST", "MAT", "POR", "SEM"}));
    EXPECT_EQ(disciplinas->currentIndex(), -1);
    EXPECT_EQ(Itens(Controlo<QComboBox>(&dlg, 1008)), (QStringList{"S1", "S2"}));
    auto* ok = Controlo<QPushButton>(&dlg, 1);
    // Students, hours and lessons are filled in while no subject is chosen, so OK stays disabled.
    // The zero hours are left in on purpose and cause the refusal further down.
    Escreve(&dlg, 1002, QStringLiteral("25"));
    Escreve(&dlg, 1003, QStringLiteral("0"));
    Escreve(&dlg, 1004, QStringLiteral("2"));
    EXPECT_FALSE(ok->isEnabled());
    // Choosing the subject does not open OK; the next change of a field does.
    Escolhe(disciplinas, QStringLiteral("SEM"));
    EXPECT_EQ(Tipos(&dlg), QStringLiteral("Seminário / Seminário"));
    EXPECT_FALSE(ok->isEnabled());
    Escreve(&dlg, 1001, QStringLiteral("a1"));
    EXPECT_TRUE(ok->isEnabled());
    Escolhe(disciplinas, QStringLiteral("EST"));
    // Seminário was checked for SEM and is allowed for EST too, so the change of subject keeps it
    // and adds Estágio to the choices.
    EXPECT_EQ(Tipos(&dlg), QStringLiteral("Seminário,Estágio / Seminário"));

    ok->click();
    EXPECT_EQ(recorder->errors, QStringList{"Valor impossivel.  <Horas-Total> "});
    EXPECT_TRUE(dlg.isVisible());
    // The refused field is left selected, so the next typing replaces the wrong value.
    EXPECT_EQ(Controlo<QLineEdit>(&dlg, 1003)->selectedText(), QStringLiteral("0"));

    // The comma is the decimal sign because of the pt_PT locale set at the top of the test.
    Escreve(&dlg, 1003, QStringLiteral("1,5"));
    Controlo<QComboBox>(&dlg, 1008)->setEditText(QStringLiteral("S2"));
    Controlo<QCheckBox>(&dlg, 1072)->setChecked(true);
    EXPECT_TRUE(SaveScreen(&dlg, QStringLiteral("DlgDiscTurmaEx")));
    ok->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetDisciplina(), QStringLiteral("EST"));
    EXPECT_EQ(dlg.GetTipoAula().GetSigla(), QStringLiteral("Sem"));
    // Typed as "a1" and handed back in capitals.
    EXPECT_EQ(dlg.GetNomeTurno(), QStringLiteral("A1"));
    EXPECT_EQ(dlg.GetAlunos(), 25);
    EXPECT_EQ(dlg.GetNumAulas(), 2);
    EXPECT_DOUBLE_EQ(dlg.GetHoras(), 1.5);
    EXPECT_TRUE(dlg.IsOpcao());
    // A typed room counts here.
    EXPECT_EQ(dlg.GetSalaPreferencial(), tab->GetSalaHorario(QStringLiteral("S2")));
}

TEST_F(DlgDisciplinaTest, DiscTurmaExRefusesNoLessonsAndKeepsTheTypesOfAnUnknownSubject) {
    CDlgDiscTurmaEx dlg(nullptr, tab.get());
    dlg.show();
    Escolhe(Controlo<QComboBox>(&dlg, 1007), QStringLiteral("MAT"));
    EXPECT_EQ(Tipos(&dlg), QStringLiteral("Teórica / Teórica"));
    Escreve(&dlg, 1002, QStringLiteral("20"));
    Escreve(&dlg, 1003, QStringLiteral("3"));
    // The hours are valid this time, so the message can come only from the number of lessons.
    Escreve(&dlg, 1004, QStringLiteral("0"));
    Controlo<QPushButton>(&dlg, 1)->click();
    EXPECT_EQ(recorder->errors, QStringList{"Valor impossivel.  <Nº Aulas> "});
    // Rejected is also the result of a dialog that has not been closed yet, so this shows just
    // that OK did not accept.
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // A subject the store does not know leaves the buttons as they were.
    Controlo<QComboBox>(&dlg, 1007)->addItem(QStringLiteral("ZZZ"));
    Escolhe(Controlo<QComboBox>(&dlg, 1007), QStringLiteral("ZZZ"));
    // MAT's buttons stay in place, and so does the checked type that the accepted dialog will use.
    EXPECT_EQ(Tipos(&dlg), QStringLiteral("Teórica / Teórica"));
    // Not a room sigla: no room.
    Escreve(&dlg, 1004, QStringLiteral("2"));
    Controlo<QComboBox>(&dlg, 1008)->setEditText(QStringLiteral("S9"));
    Controlo<QPushButton>(&dlg, 1)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetSalaPreferencial(), nullptr);
    // No name was typed for the group, and an empty one does not hold back OK.
    EXPECT_EQ(dlg.GetNomeTurno(), QString());
}

TEST_F(DlgDisciplinaTest, AlterarDiscShowsTheValuesRefusesNoLessonsAndTakesOnlyAPickedRoom) {
    LocalePt pt;
    CDlgAlterarDisc dlg(nullptr, tab.get(), QStringLiteral("MAT"), LessonType(3), QStringLiteral(" t1 "),
                        12.5, 0, 0, true, tab->GetSalaHorario(QStringLiteral("S1")));
    dlg.show();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Alterar Disciplina"));
    EXPECT_EQ(Controlo<QLineEdit>(&dlg, 1005)->text(), QStringLiteral("MAT"));
    EXPECT_EQ(Controlo<QLineEdit>(&dlg, 1006)->text(), QStringLiteral("T/P"));
    // The blanks around " t1 " are cut off, but the letter stays small.
    EXPECT_EQ(Controlo<QLineEdit>(&dlg, 1001)->text(), QStringLiteral("t1"));
    // Hours are shown with two decimals in the current locale, so 12.5 becomes "12,50".
    EXPECT_EQ(Controlo<QLineEdit>(&dlg, 1003)->text(), QStringLiteral("12,50"));
    // Zero lessons leave the field empty, while zero students on the next line are shown as "0".
    EXPECT_EQ(Controlo<QLineEdit>(&dlg, 1004)->text(), QString());
    EXPECT_EQ(Controlo<QLineEdit>(&dlg, 1002)->text(), QStringLiteral("0"));
    EXPECT_EQ(Controlo<QComboBox>(&dlg, 1008)->currentText(), QStringLiteral("S1"));
    EXPECT_TRUE(SaveScreen(&dlg, QStringLiteral("DlgAlterarDisc")));

    Controlo<QPushButton>(&dlg, 1)->click();
    // The empty lessons field counts as no lessons and is refused.
    EXPECT_EQ(recorder->errors, QStringList{"Valor impossivel.  <Nº Aulas> "});
    EXPECT_TRUE(dlg.isVisible());

    Escreve(&dlg, 1004, QStringLiteral("3"));
    Escreve(&dlg, 1003, QStringLiteral("1,5"));
    Controlo<QComboBox>(&dlg, 1008)->setEditText(QStringLiteral("S2"));
    Controlo<QPushButton>(&dlg, 1)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(dlg.GetHoras(), 1.5);
    EXPECT_EQ(dlg.GetNumAulas(), 3);
    EXPECT_EQ(dlg.GetAlunos(), 0);
    EXPECT_TRUE(dlg.IsOpcao());
    // Typing S2 over S1 picks nothing from the list, so the result is no room at all: neither the
    // new text nor the old choice. The Atribuir dialog, in contrast, does accept a typed room.
    EXPECT_EQ(dlg.GetSalaPreferencial(), nullptr);
}

TEST_F(DlgDisciplinaTest, AlterarDiscRefusesZeroHours) {
    CDlgAlterarDisc dlg(nullptr, tab.get(), QString(), LessonType(), QString(), 0.0, 2, 25, false, nullptr);
    // Zero hours also show as an empty field, and OK then refuses it as a zero value.
    EXPECT_EQ(Controlo<QLineEdit>(&dlg, 1003)->text(), QString());
    EXPECT_EQ(Controlo<QLineEdit>(&dlg, 1005)->text(), QString());
    EXPECT_EQ(Controlo<QLineEdit>(&dlg, 1006)->text(), QString());
    auto* salas = Controlo<QComboBox>(&dlg, 1008);
    // Picks the room by its index in the list, which is what makes it count in this dialog.
    Escolhe(salas, QStringLiteral("S2"));
    Controlo<QPushButton>(&dlg, 1)->click();
    EXPECT_EQ(recorder->errors, QStringList{"Valor impossivel.  <Horas-Total> "});
    Escreve(&dlg, 1003, QStringLiteral("2"));
    Controlo<QPushButton>(&dlg, 1)->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetSalaPreferencial(), tab->GetSalaHorario(QStringLiteral("S2")));
}

// Both dialogs' hours and lessons at and past what the term's load takes back (a week of 5 days x
// 6 slots at 2 time units per hour: 30 units; a lesson, as the hours share out, within the day's
// 6): refused with the dialog's box, the field at fault selected and the dialog open; taken at the
// limits.
TEST_F(DlgDisciplinaTest, HoursAndLessonsPastWhatTheLoadTakesBackAreRefused) {
    // Needed for "15,5" in the table to be read as fifteen and a half.
    LocalePt pt;
    struct Caso {
        const char* horas;
        const char* aulas;
        const char* erro; // null: taken
        int campo;        // the field selected after the box
    };
    // At 2 units per hour, 15 hours are 30 units, the whole week; 15,5 hours are 31 and too many.
    // Over 5 lessons, 30 units make 6 each, just the length of a day. 31 lessons are more than the
    // 30 units of the week. 4 hours in 1 lesson make 8 units, longer than a day, and the lessons
    // field is blamed. 9999 hours in 2 lessons break both rules, and the hours are the ones
    // reported.
    const Caso casos[] = {
        {"15", "30", nullptr, 0},
        {"15", "5", nullptr, 0},
        {"2", "31", "<Nº Aulas>", 1004},
        {"2", "999", "<Nº Aulas>", 1004},
        {"15,5", "5", "<Horas-Total>", 1003},
        {"9999", "2", "<Horas-Total>", 1003},
        {"4", "1", "<Nº Aulas>", 1004},
    };
    for (const Caso& c : casos)
        for (const bool altera : {false, true}) {
            SCOPED_TRACE(std::string(c.horas) + " horas, " + c.aulas +
                         (altera ? " aulas, Alterar" : " aulas, Atribuir"));
            recorder->errors.clear();
            std::unique_ptr<QDialog> dlg;
            if (altera) {
                dlg = std::make_unique<CDlgAlterarDisc>(nullptr, tab.get(), QStringLiteral("MAT"),
                                                        LessonType(1), QString(), 2.0, 2, 25, false, nullptr);
            } else {
                auto* d = new CDlgDiscTurmaEx(nullptr, tab.get());
                dlg.reset(d);
                // This dialog opens empty, so the subject and the students have to be given before
                // OK can work; the other one receives them in its constructor. The subject comes
                // first because OK opens with a later change of a field, not with the choice of
                // the subject.
                Escolhe(Controlo<QComboBox>(d, 1007), QStringLiteral("MAT"));
                Escreve(d, 1002, QStringLiteral("20"));
            }
            dlg->show();
            Escreve(dlg.get(), 1003, QString::fromUtf8(c.horas));
            Escreve(dlg.get(), 1004, QString::fromUtf8(c.aulas));
            Controlo<QPushButton>(dlg.get(), 1)->click();
            if (!c.erro) {
                EXPECT_TRUE(recorder->errors.isEmpty())
                    << recorder->errors.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(dlg->result(), QDialog::Accepted);
                // An accepted case is finished here; the checks below are for refusals.
                continue;
            }
            EXPECT_EQ(recorder->errors,
                      QStringList{QStringLiteral("Valor impossivel.  %1 ").arg(QString::fromUtf8(c.erro))});
            EXPECT_TRUE(dlg->isVisible());
            // The selected text has to be the whole value typed into the field at fault.
            EXPECT_EQ(Controlo<QLineEdit>(dlg.get(), c.campo)->selectedText(),
                      QString::fromUtf8(c.campo == 1003 ? c.horas : c.aulas));
        }
}

TEST_F(DlgDisciplinaTest, HoraIncompShowsItsRowsOnRequestAndNaoRefusesTheTeacher) {
    {
        CDlgHoraIncomp dlg(tab->GetCurrentEpoca(), tab->GetProfessorHorario(3), Disc("10A", "MAT"));
        dlg.show();
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Horários Incompativeis"));
        EXPECT_EQ(Controlo<QLabel>(&dlg, 1087)->text(), QStringLiteral("Carla Dias"));
        CListCtrlEx* lista = Controlo<CListCtrlEx>(&dlg, 1043);
        // isVisible is false for the children of a dialog that is not shown, so this says
        // something only because show was called before.
        EXPECT_FALSE(lista->isVisible());
        EXPECT_TRUE(SaveScreen(&dlg, QStringLiteral("DlgHoraIncomp")));
        Controlo<QPushButton>(&dlg, 8)->click();
        EXPECT_TRUE(lista->isVisible());
        // The button that opens the details hides itself, so they cannot be closed again with it.
        EXPECT_FALSE(Controlo<QPushButton>(&dlg, 8)->isVisible());
        ASSERT_EQ(lista->GetItemCount(), 1);
        EXPECT_EQ(QStringList({lista->GetCellText(0, 0), lista->GetCellText(0, 1), lista->GetCellText(0, 2)}),
                  (QStringList{"D1", "H1", "Proibição"}));
        EXPECT_TRUE(SaveScreen(&dlg, QStringLiteral("DlgHoraIncomp-detalhes")));
        // "Yes" ends the dialog with its own id, which the caller can tell apart from IDNO.
        Controlo<QPushButton>(&dlg, IDYES)->click();
        EXPECT_EQ(dlg.result(), IDYES);
    }
    // Installed as the document's question: "&Não" keeps teacher 3 off 10A's MAT.
    Carrega();
    // The question is static and outlives this test, and the lambda holds this fixture, so the
    // earlier one is kept and put back as soon as the call is over.
    auto anterior = OrvoCursorDiscDoc::SetPerguntaHoraIncomp([this](ProfessorHorario* p, DiscAtrib* d) {
        return CDlgHoraIncomp::Pergunta(tab->GetCurrentEpoca(), p, d, nullptr);
    });
    int perguntas = 0;
    NoDialogo<CDlgHoraIncomp>([&](CDlgHoraIncomp* dlg) {
        ++perguntas;
        Controlo<QPushButton>(dlg, IDNO)->click();
    });
    // The answer "no" makes the assignment return false and leaves the subject without teacher 3.
    EXPECT_FALSE(doc->AtribuirDocenteDiscAtrib(3, QStringLiteral("MAT (T)"), QStringLiteral("10A")));
    OrvoCursorDiscDoc::SetPerguntaHoraIncomp(anterior);
    // Without this count, the false result could also come from a refusal that never asked the
    // question.
    EXPECT_EQ(perguntas, 1);
    EXPECT_FALSE(doc->FindDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("10A"))
                     ->HasProfessor(doc->FindProfessorHorario(3)));
}

// The clash details name each day whole, in a term whose days are named as a school names them:
// Carla Dias teaches 10A's EDV on Friday at the hours of 11A's POR, and "Sexta-feira" shows in full
// (cut, it read "Se...", which is Monday as much as Friday); the column takes the term's longest
// name, "Segunda-feira", as well.
TEST_F(DlgDisciplinaTest, HoraIncompNamesAFridayClashWhole) {
    const QStringList dias{"Segunda-feira", "Terça-feira", "Quarta-feira", "Quinta-feira", "Sexta-feira"};
    // NumDia runs from 1 to 5 and the list from 0, hence d - 1: day 5 becomes "Sexta-feira".
    for (int d = 1; d <= 5; ++d)
        Exec("UPDATE Dias SET NomeDia=? WHERE NumEpoca=1 AND NumDia=?", {dias[d - 1], d});
    Aulas("10A", "EDV", 5, 1, "S1", 0);
    Aulas("11A", "POR", 5, 1, "S2", 0);
    // SetUp has already loaded the school once; it is loaded again so that tab has the new day
    // names and the two lessons.
    Abre();
    CDlgHoraIncomp dlg(tab->GetCurrentEpoca(), tab->GetProfessorHorario(3), Disc("11A", "POR"));
    dlg.show();
    Controlo<QPushButton>(&dlg, 8)->click();
    CListCtrlEx* lista = Controlo<CListCtrlEx>(&dlg, 1043);
    // The first row is used below, so the test stops here if the list is not as expected.
    ASSERT_EQ(lista->GetItemCount(), 2);
    EXPECT_EQ(lista->GetCellText(0, 0), QStringLiteral("Sexta-feira"));
    // The column as wide as the view's own measure of the cell (its font, the item's margins), and
    // wider than the term's longest name.
    QStyleOptionViewItem opcao;
    // Takes font and style from the viewport, so the delegate measures the cell as the list itself
    // would draw it.
    opcao.initFrom(lista->viewport());
    const QModelIndex sexta = lista->model()->index(0, 0);
    EXPECT_GE(lista->columnWidth(0), lista->itemDelegate()->sizeHint(opcao, sexta).width());
    // Strictly greater, because the measured text has no margins and a column of exactly that
    // width would still cut the name.
    EXPECT_GT(lista->columnWidth(0), lista->fontMetrics().horizontalAdvance(QStringLiteral("Segunda-feira")));
    EXPECT_TRUE(SaveScreen(&dlg, QStringLiteral("DlgHoraIncomp-sexta")));
}

} // namespace
