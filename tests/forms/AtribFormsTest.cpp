// The forms on the assignment document: subjects and teachers of a class, class directors,
// spacing rules and subject groups; and the subject form.
#include "assign/AtribFixture.h"
#include "support/FakeFramePrincipal.h"
#include "support/Screens.h"

#include "controls/FMEdit.h"
#include "controls/HorizontalListBox.h"
#include "controls/ListCtrlEx.h"
#include "controls/TreeGroup.h"
#include "forms/DialogosFormsAtrib.h"
#include "forms/DirectorTurmaView.h"
#include "forms/DiscDoc.h"
#include "forms/DiscTurma.h"
#include "forms/DisciplinaExView.h"
#include "forms/EspacoDiscExView.h"
#include "forms/GrupoDiscView.h"
#include "framework/OrvoAtribFrame.h"
#include "framework/OrvoTabFrame.h"
#include "model/DiscTurmas.h"
#include "model/Disciplina.h"
#include "reports/ReportCsv.h"
#include "reportsui/MFCListCtrlEx.h"
#include "reportsui/OrvoListaView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The tests send these numbers straight to OnCommand, so they must equal the command numbers the
// forms handle. F7 switches between read and edit mode and stores the record on the way out.
// CTRL_F10 goes to the first record, F10 back one and F11 forward one; in edit mode a move stores
// the shown record first. INS starts a new record, ESC drops what was typed, CTRL_DEL deletes, and
// TURMA opens the class picker.
enum {
    F7 = 32789,
    CTRL_DEL = 32836,
    INS = 32840,
    F11 = 32845,
    F10 = 32846,
    CTRL_F10 = 32847,
    ESC = 32839,
    TURMA = 32787
};

// The pickers, answered from the test.
class DialogosTeste : public CDialogosFormsAtrib {
public:
    // Without a value the picker returns nothing, as if it were closed without a choice, and the
    // form then keeps its class.
    std::optional<QString> turma;
    // These pointers come from the loaded document through D(), so set them after the last
    // Recarrega; a reload destroys that document.
    std::optional<std::vector<DiscAtrib*>> discs;
    std::optional<SDiscTurma> equivalente;
    std::optional<SProcura> procura;
    // The row the form handed to the picker at its latest call, kept so that a test can check
    // where the picker would have started.
    SDiscTurma referencia;
    int chamadas = 0;
    std::vector<int> modos;

    std::optional<QString> EscolheTurma(TabHora*, CAtribDoc*, int modo, QWidget*) override {
        modos.push_back(modo);
        ++chamadas;
        return turma;
    }
    std::optional<std::vector<DiscAtrib*>> EscolheDiscAtribs(CAtribDoc*, QWidget*) override {
        ++chamadas;
        return discs;
    }
    std::optional<SDiscTurma> EscolheDisciplinaEquiv(CAtribDoc*, const SDiscTurma& r, QWidget*) override {
        ++chamadas;
        referencia = r;
        return equivalente;
    }
    std::optional<SProcura> ProcuraDirector(TabHora*, QWidget*) override { return procura; }
    std::optional<SProcura> ProcuraGrupo(TabHora*, QWidget*) override { return procura; }
};

// GoogleTest builds a new fixture object for each test, so the frame, the dialogs and the document
// are not shared between tests. Forms work on raw pointers to doc and tab, which is why open
// windows have to go before either is replaced or destroyed.
class AtribFormsTest : public AtribTest {
protected:
    // The base set-up comes first because Recarrega reads the school file it prepares. The test
    // dialogs are in place before a test can open a form, so that no real picker waits for input.
    void SetUp() override {
        AtribTest::SetUp();
        Recarrega();
        CDialogosFormsAtrib::Set(&dialogos);
    }
    // The store and the document read again from the file (no form open).
    void Recarrega() {
        // The document was loaded from a raw pointer to the store, so it is destroyed before the
        // store it refers to.
        doc.reset();
        tab.reset();
        Abre();
        // The frame holds a plain pointer; without this line it would still point at the store
        // just destroyed.
        main.tabHora = tab.get();
        doc = std::make_unique<CAtribDoc>();
        doc->LoadAtribuicoes(tab.get(), nullptr, nullptr, nullptr);
        // Messages raised while loading are dropped, so that later checks for an empty list or an
        // exact number of errors see just what the form reported.
        recorder->errors.clear();
    }
    // The test dialogs are a member of this fixture, so the static registration is withdrawn
    // before they are destroyed.
    void TearDown() override {
        CDialogosFormsAtrib::Set(nullptr);
        // subWindowList returns a copy, so deleting windows inside the loop does not disturb the
        // iteration. The windows go now, while the document and store their forms use still exist.
        for (QMdiSubWindow* w : main.mdi->subWindowList())
            delete w;
        AtribTest::TearDown();
    }
    // Returns the same pointer it was given, so a test can create, open and keep a form in one
    // expression. The form lives in an MDI sub-window and the pointer is dead once that window is
    // deleted. The title is converted from UTF-8 because several titles have accents.
    template <class F> F* AbreForm(F* form, const char* titulo, int flag, TurmaHorario* turma = nullptr) {
        COrvoAtribFormView::AbreAtrib(&main, form, nullptr, QString::fromUtf8(titulo), flag, turma);
        return form;
    }
    // Both modes of a form, as PNG.
    static void Ecras(COrvoFormView* form, const QString& nome) {
        // The mode is read once, before F7 changes it, so the second picture takes the opposite
        // suffix: a form opened for reading gives _leitura, then _edicao. The last F7 returns to
        // the starting mode. One of the two F7 leaves edit mode and so stores the record,
        // therefore call this before the test changes anything.
        const bool leitura = form->IsReadOnly();
        EXPECT_TRUE(SaveScreen(form->window(),
                               nome + (leitura ? QStringLiteral("_leitura") : QStringLiteral("_edicao"))));
        form->OnCommand(F7);
        EXPECT_TRUE(SaveScreen(form->window(),
                               nome + (leitura ? QStringLiteral("_edicao") : QStringLiteral("_leitura"))));
        form->OnCommand(F7);
    }
    // Looks in the current document, so the result must not be kept across Recarrega.
    TurmaHorario* T(const char* sigla) const { return doc->FindTurmaHorario(QLatin1String(sigla)); }
    // The key is the description with its lesson type, such as "POR (T)", not the bare code "POR".
    // Both arguments are read as Latin-1, so plain ASCII is needed here.
    DiscAtrib* D(const char* descricao, const char* turma) const {
        return doc->FindDiscAtrib(QLatin1String(descricao), QLatin1String(turma));
    }

    FakeFramePrincipal main;
    DialogosTeste dialogos;
};

// ---- Class directors ----------------------------------------------------------------------------

TEST_F(AtribFormsTest, DirectorFindsTeachersByTheirFirstLettersAndStoresOnlyTeachersOfTheClass) {
    auto* form = AbreForm(new CDirectorTurmaView(&main, doc.get()), "Directores de Turma", 33005);
    ASSERT_EQ(form->GetTurma()->text(), QStringLiteral("10A"));
    // The three teachers of 10A, once each; its director, first secretary and meeting.
    EXPECT_EQ(form->GetDocentes()->count(), 3);
    // The index is the post: 0 is the director, 1 the first secretary and 2 the second. The stored
    // row checked further down follows the same order.
    EXPECT_EQ(form->GetNome(0)->text(), QStringLiteral("Carla Dias"));
    EXPECT_EQ(form->GetNome(1)->text(), QStringLiteral("Bruno Costa"));
    EXPECT_EQ(form->GetSala()->currentText(), QStringLiteral("S1"));
    EXPECT_EQ(form->GetOrdem()->text(), QStringLiteral("1"));
    EXPECT_EQ(main.GetPaneText(4), QStringLiteral("1 de 2 [ Diretores de Turma ]"));
    Ecras(form, QStringLiteral("form_director"));

    form->OnCommand(F7);
    // keyClicks types into the text already there, so without clearing, the letters would be added
    // to "Carla Dias".
    form->GetNome(0)->clear();
    // Real key events are needed because the list follows the typing. The lower-case "an" selects
    // "Ana Silva" in the list, but the field keeps the typed letters until the arrow copies the
    // full name.
    QTest::keyClicks(form->GetNome(0), QStringLiteral("an"));
    ASSERT_NE(form->GetDocentes()->currentItem(), nullptr);
    EXPECT_EQ(form->GetDocentes()->currentItem()->text(), QStringLiteral("Ana Silva"));
    form->GetSeta(0)->click();
    EXPECT_EQ(form->GetNome(0)->text(), QStringLiteral("Ana Silva"));
    // Two names typed without the list: this one differs from the teacher's name in case alone and
    // is still found, as number 2. "Ninguém" is no teacher of the class and is stored as 0,
    // without an error.
    form->GetNome(1)->setText(QStringLiteral("bruno costa"));
    form->GetNome(2)->setText(QStringLiteral("Ninguém"));
    form->GetOrdem()->clear();
    // Ctrl+Del deletes nothing here.
    form->OnCommand(CTRL_DEL);
    EXPECT_EQ(Count(QStringLiteral("DirectorTurma")), 2);
    form->OnCommand(F7);
    // Reads as Ana Silva 1, Bruno Costa 2, no second secretary 0 and an empty order 0. In SQLite,
    // joining with NULL gives NULL, so this also proves that the two empty values are stored as 0.
    // The brackets are needed because the column names begin with a digit.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT NumDoc || '/' || [1Sec] || '/' || [2Sec] || '/' || Ordem FROM "
                                    "DirectorTurma WHERE Turma='10A'"))
                  .toString(),
              QStringLiteral("1/2/0/0"));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    // An order of 0 shows empty; the moves stop at the ends without a beep.
    form->OnCommand(CTRL_F10);
    EXPECT_TRUE(form->GetOrdem()->text().isEmpty());
    // Counted just before the move, as earlier steps may have beeped. The form already stands on
    // the first record, so F10 has nowhere to go.
    const int beeps = recorder->beeps;
    form->OnCommand(F10);
    EXPECT_EQ(recorder->beeps, beeps);
    EXPECT_EQ(form->GetTurma()->text(), QStringLiteral("10A"));
}

// ---- Spacing rules ------------------------------------------------------------------------------

TEST_F(AtribFormsTest, SpacingOverOneSharedSubjectIsOnlyWithinTheClassAndCloseLessonsStoreMinusOneDay) {
    auto* form = AbreForm(new CEspacoDiscExView(&main, doc.get()), "Espaçamento de Disciplinas", 32957);
    // Rule 1: MAT of 10A and 11A, one shared subject.
    ASSERT_EQ(form->GetLista().GetCount(), 1);
    EXPECT_TRUE(form->GetSoTurma()->isChecked());
    // The tree has one top item per subject and the classes below it, so MAT of two classes is a
    // single top item.
    EXPECT_EQ(form->GetArvore()->topLevelItemCount(), 1);
    EXPECT_EQ(form->GetDias()->text(), QStringLiteral("1"));
    // Subjects can be added in edit mode only, and the form opens for reading.
    EXPECT_FALSE(form->GetBotaoDisciplina()->isEnabled());
    Ecras(form, QStringLiteral("form_espacamento"));

    // A new rule: POR of 10A and 11A, lessons close, at most 3 hours apart.
    form->OnCommand(F7);
    form->OnCommand(INS);
    // POR of 11A is given twice on purpose: three entries must end up as one subject with two
    // classes.
    dialogos.discs = std::vector<DiscAtrib*>{D("POR (T)", "10A"), D("POR (T)", "11A"), D("POR (T)", "11A")};
    form->GetBotaoDisciplina()->click();
    ASSERT_EQ(form->GetLista().GetCount(), 1);
    EXPECT_EQ(form->GetLista().GetEntradas()[0]->GetTurmas().size(), 2u);
    EXPECT_TRUE(form->GetSoTurma()->isChecked());
    // With a single shared subject the rule is tied to the class, so the box is checked and
    // locked; it opens again once a second subject is added.
    EXPECT_FALSE(form->GetSoTurma()->isEnabled());
    form->GetAproximar()->click();
    // The two kinds of rule use different fields: close lessons show the maximum number of hours
    // and hide the days.
    EXPECT_TRUE(form->GetMaximo()->isVisibleTo(form));
    EXPECT_FALSE(form->GetDias()->isVisibleTo(form));
    form->GetMaximo()->setText(QStringLiteral("3"));
    form->OnCommand(F7);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    // A rule is stored as one row per subject and class, here POR of 10A and of 11A. A value of -1
    // in EspacoDias marks close lessons, and EspacoHoras then carries the maximum of 3.
    EXPECT_EQ(Count(QStringLiteral("EspacamentoDisciplinasEx"),
                    QStringLiteral("NumEspaco=2 AND Disciplina='POR' AND EspacoDias=-1 AND EspacoHoras=3 AND "
                                   "SoTurma<>0 AND MesmaDisciplina<>0")),
              2);
    // Shown again: close lessons, only the maximum.
    form->OnCommand(CTRL_F10);
    // Going to rule 1 and back makes the form fill its controls from the stored rule 2, instead of
    // still showing what was typed.
    form->OnCommand(F11);
    EXPECT_TRUE(form->GetAproximar()->isChecked());
    EXPECT_EQ(form->GetMaximo()->text(), QStringLiteral("3"));

    // Two shared subjects: the same-subject flag is off; Delete on a class leaves the other.
    form->OnCommand(F7);
    // The picker's answer is added to what the rule has: POR stays and EDV becomes the second
    // subject, although POR is not in this list.
    dialogos.discs = std::vector<DiscAtrib*>{D("EDV (T)", "10A")};
    form->GetBotaoDisciplina()->click();
    ASSERT_EQ(form->GetLista().GetCount(), 2);
    EXPECT_TRUE(form->GetSoTurma()->isEnabled());
    // findItems looks at top items alone with these flags, which are the subjects. value(0) gives
    // null when nothing matches, and the next check stops the test before it is used.
    QTreeWidgetItem* por = form->GetArvore()->findItems(QStringLiteral("POR (T)"), Qt::MatchExactly).value(0);
    ASSERT_NE(por, nullptr);
    // The current item is a class below POR, not POR itself, so Delete removes that class and the
    // subject remains with its other one.
    form->GetArvore()->setCurrentItem(por->child(0));
    QTest::keyClick(form->GetArvore(), Qt::Key_Delete);
    EXPECT_EQ(form->GetLista().GetCount(), 2);
    form->OnCommand(F7);
    // The flag was set while POR was the only subject; saving with two subjects has to clear it in
    // the stored rows.
    EXPECT_EQ(Count(QStringLiteral("EspacamentoDisciplinasEx"),
                    QStringLiteral("NumEspaco=2 AND MesmaDisciplina<>0")),
              0);
    // POR had two classes and lost one, which leaves one row, and EDV of 10A adds another: two
    // rows.
    EXPECT_EQ(Count(QStringLiteral("EspacamentoDisciplinasEx"), QStringLiteral("NumEspaco=2")), 2);
}

TEST_F(AtribFormsTest, DeletingTheOnlySpacingRuleStartsANewOne) {
    auto* form = AbreForm(new CEspacoDiscExView(&main, doc.get()), "Espaçamento de Disciplinas", 32957);
    // In read mode the command does nothing: the two rows of rule 1, MAT of 10A and of 11A, are
    // still there.
    form->OnCommand(CTRL_DEL);
    EXPECT_EQ(Count(QStringLiteral("EspacamentoDisciplinasEx")), 2);
    form->OnCommand(F7);
    // In edit mode one command removes the whole rule, so both rows go together.
    form->OnCommand(CTRL_DEL);
    EXPECT_EQ(Count(QStringLiteral("EspacamentoDisciplinasEx")), 0);
    // With no rule left to show, the form goes to a new, empty record and the counter reads 0 of
    // 0.
    EXPECT_EQ(form->GetEstado(), RecordFormController::Novo);
    EXPECT_EQ(form->GetArvore()->topLevelItemCount(), 0);
    EXPECT_EQ(main.GetPaneText(4), QStringLiteral("0 de 0 [ Espaçamentos entre Disciplinas ]"));
}

// ---- Subject groups -----------------------------------------------------------------------------

TEST_F(AtribFormsTest, GroupMembersComeOnceAndDeleteRemovesTheLastReportedRow) {
    auto* form = AbreForm(new CGrupoDiscView(&main, doc.get()), "Agrupamento de Disciplinas", 32951);
    // The stored name has an apostrophe, which would end a quoted SQL text early; the group must
    // still load, and be renamed below.
    ASSERT_EQ(form->GetNome()->text(), QStringLiteral("Grupo d'Artes"));
    ASSERT_EQ(form->GetLista()->GetItemCount(), 2);
    EXPECT_EQ(form->GetLista()->GetCellText(0, 3), QStringLiteral("4 H"));
    Ecras(form, QStringLiteral("form_grupo"));

    // The answer is an optional, so comparing it with a set value also fails when the form has no
    // opinion on the command. This command is on while reading and off while editing.
    EXPECT_EQ(form->IsCommandEnabled(32955), std::optional<bool>(true));
    // A rename alone: the members are untouched.
    form->OnCommand(F7);
    EXPECT_EQ(form->IsCommandEnabled(32955), std::optional<bool>(false));
    form->GetNome()->setText(QStringLiteral("Artes"));
    EXPECT_FALSE(form->IsMembrosAlterados());
    form->OnCommand(F7);
    // The name is repeated on the row of each member, so a rename has to reach both.
    EXPECT_EQ(Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("NomeGrupo='Artes'")), 2);

    form->OnCommand(F7);
    // Read before anything is added, as this is the subject the picker is expected to receive as
    // its starting row.
    const QString primeiro = form->GetLista()->GetCellText(0, 1);
    // The picker starts on the first row; the same member twice is one row.
    dialogos.equivalente = CDialogosFormsAtrib::SDiscTurma{QStringLiteral("MAT (T)"), QStringLiteral("11A")};
    // Both clicks get the same answer from the test dialogs, so the list grows from 2 rows to 3
    // and not to 4.
    form->GetAdiciona()->click();
    form->GetAdiciona()->click();
    EXPECT_EQ(dialogos.referencia.descricao, primeiro);
    EXPECT_EQ(dialogos.referencia.turma, QStringLiteral("10A"));
    EXPECT_EQ(form->GetLista()->GetItemCount(), 3);
    EXPECT_TRUE(form->IsMembrosAlterados());
    // The row reported last goes, whatever is selected now.
    form->GetLista()->setCurrentItem(form->GetLista()->topLevelItem(2));
    form->GetLista()->clearSelection();
    QTest::keyClick(form->GetLista(), Qt::Key_Delete);
    EXPECT_EQ(form->GetLista()->GetItemCount(), 2);
    EXPECT_EQ(form->GetLista()->GetCellText(1, 0), QStringLiteral("10A"));
}

// A member change refused because the group's lessons are placed (the other member, POR, has
// lessons) never keeps the user in the form: Esc brings the stored group back with no member change
// pending, so F7 then leaves edit mode; after a refusal a move asks, and "Não" drops the change.
// A new group inserted by a move leaves no member change behind for the next group either.
TEST_F(AtribFormsTest, ARefusedMemberChangeGoesWithEscAndNeverTrapsTheGroupForm) {
    auto* form = AbreForm(new CGrupoDiscView(&main, doc.get()), "Agrupamento de Disciplinas", 32951);
    CListCtrlEx* lista = form->GetLista();
    // A copy of the stored data, compared after each dropped change to prove that neither the
    // refused save nor the drop wrote anything.
    const QStringList antes = Tudo(school.db.get());
    // EDV's row deleted: POR stays alone, with its lessons placed.
    const auto apagaEdv = [&] {
        // The row is found by its text, so the test does not depend on the order of the members.
        // Making it current is what reports it to the form, and Delete removes the row reported
        // last. A failed ASSERT in here leaves the lambda only, not the test.
        for (int linha = 0; linha < lista->GetItemCount(); ++linha)
            if (lista->GetCellText(linha, 1).startsWith(QLatin1String("EDV")))
                lista->setCurrentItem(lista->topLevelItem(linha));
        QTest::keyClick(lista, Qt::Key_Delete);
        ASSERT_EQ(lista->GetItemCount(), 1);
        ASSERT_TRUE(form->IsMembrosAlterados());
    };
    form->OnCommand(F7);
    apagaEdv();
    form->OnCommand(F7);
    // The form tries to save, reports one error and stays in edit mode with the change still
    // pending.
    ASSERT_EQ(recorder->errors.size(), 1);
    EXPECT_TRUE(recorder->errors.front().contains(QStringLiteral("Já existem aulas da disciplina")));
    EXPECT_FALSE(form->IsReadOnly());

    form->OnCommand(ESC);
    EXPECT_EQ(lista->GetItemCount(), 2);
    EXPECT_FALSE(form->IsMembrosAlterados());
    form->OnCommand(F7);
    EXPECT_TRUE(form->IsReadOnly()) << "F7 leaves edit mode once the change is dropped";
    // Still the one error from before Esc: this F7 had no member change to refuse.
    EXPECT_EQ(recorder->errors.size(), 1);
    EXPECT_EQ(Tudo(school.db.get()), antes);

    // Refused by a move, then asked by the next: "Não" drops it and the move goes on.
    form->OnCommand(F7);
    apagaEdv();
    // The first move tries to save at once, so it gives the second error and no question. The
    // question comes with the next move, after a refusal, which is why the answer is set between
    // the two.
    form->OnCommand(F11);
    EXPECT_EQ(recorder->errors.size(), 2);
    EXPECT_TRUE(recorder->questions.isEmpty());
    recorder->answer = IDNO;
    form->OnCommand(F11);
    EXPECT_EQ(
        recorder->questions,
        QStringList{QStringLiteral("Agrupamento de Disciplinas: o registo não foi gravado.\nQuer gravar ?")});
    EXPECT_EQ(lista->GetItemCount(), 2);
    EXPECT_FALSE(form->IsMembrosAlterados());
    EXPECT_EQ(Tudo(school.db.get()), antes);

    // A new group of 11A's POR, inserted by F11; then F7 on the group with lessons writes it as it
    // is, without a member change to refuse.
    recorder->questions.clear();
    form->OnCommand(INS);
    form->GetNome()->setText(QStringLiteral("Teste"));
    dialogos.equivalente = CDialogosFormsAtrib::SDiscTurma{QStringLiteral("POR (T)"), QStringLiteral("11A")};
    form->GetAdiciona()->click();
    // The move is what inserts the new group. Its member list was changed, and that mark must be
    // gone when the next group is shown.
    form->OnCommand(F11);
    EXPECT_EQ(Count(QStringLiteral("AgrupamentoDisciplinas"), QStringLiteral("NomeGrupo='Teste'")), 1);
    form->OnCommand(CTRL_F10);
    ASSERT_EQ(form->GetNome()->text(), QStringLiteral("Grupo d'Artes"));
    EXPECT_FALSE(form->IsMembrosAlterados());
    form->OnCommand(F7);
    EXPECT_TRUE(form->IsReadOnly());
    // The same two errors as before, one from F7 and one from F11; storing the untouched group
    // added none.
    EXPECT_EQ(recorder->errors.size(), 2);
    EXPECT_TRUE(recorder->questions.isEmpty());
}

// ---- Subjects of a class ------------------------------------------------------------------------

class DiscTurmaTest : public AtribFormsTest {
protected:
    // As the command opens it: on the document's timetable of the class, made when it has none.
    CDiscTurma* AbreDiscTurma(const char* sigla = "10A") {
        // The class may have no timetable in the document yet, as the tests with 10B need, so a
        // plain T() is not enough here. The form and the frame get the same object.
        TurmaHorario* turma = COrvoAtribFormView::TurmaDoDocumento(doc.get(), QLatin1String(sigla));
        return AbreForm(new CDiscTurma(&main, doc.get(), turma), "Atribuição de Disciplinas", 32807, turma);
    }
    // The shown assignment of that subject.
    void Vai(CDiscTurma* form, const char* sigla) {
        // Starts from the first record, so the result does not depend on the one shown. The limit
        // of 5 moves ends the loop when the subject is missing, and the check below then reports
        // it. In edit mode each step also stores the record being left, so call it with no unsaved
        // change that would ask a question. The ASSERT ends this helper, not the calling test.
        form->OnCommand(CTRL_F10);
        for (int i = 0; i < 5 && form->GetDisciplina()->currentText() != QLatin1String(sigla); ++i)
            form->OnCommand(F11);
        ASSERT_EQ(form->GetDisciplina()->currentText(), QLatin1String(sigla));
    }
};

TEST_F(DiscTurmaTest, StudentsAloneUpdateInPlaceAndHoursAskTheDeletionQuestion) {
    auto* form = AbreDiscTurma();
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("1013"))->text(), QStringLiteral("10A"));
    EXPECT_EQ(main.GetPaneText(4), QStringLiteral("1 de 3 [ Disciplina Atribuida ]"));
    Ecras(form, QStringLiteral("form_disciplinas_turma"));
    form->OnCommand(F7);
    Vai(form, "POR");
    // Filling the controls while moving must not count as a change, or the next move would save
    // for no reason.
    EXPECT_FALSE(form->IsAlterado());
    form->GetAlunos()->setText(QStringLiteral("18"));
    form->OnCommand(F11);
    EXPECT_TRUE(recorder->questions.isEmpty());
    EXPECT_EQ(
        Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("Disciplina='POR' AND Turma='10A' AND "
                                                                      "AlunosDivisao=18")),
        1);
    // The hours: the question; No leaves the assignment as it was.
    Vai(form, "POR");
    // The answer has to be set before F11, as the move asks while it is saving.
    recorder->answer = IDNO;
    form->GetHoras()->setText(QStringLiteral("6"));
    form->OnCommand(F11);
    EXPECT_EQ(recorder->questions.size(), 1);
    // Refusing the question keeps the 4 hours instead of the typed 6, and the two placed lessons
    // of POR stay too.
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"),
                    QStringLiteral("Disciplina='POR' AND Turma='10A' AND HorasMax=4")),
              1);
    EXPECT_EQ(Count(QStringLiteral("Aulas"), QStringLiteral("Disciplina='POR' AND Turma='10A'")), 2);
}

TEST_F(DiscTurmaTest, AChangeOfTheOptionOrTheLessonTypeAloneIsSaved) {
    // EDV admits practical lessons too.
    Exec("UPDATE Disciplinas SET Aulas_Praticas=1, Tipo_Sala_Pratica='N' WHERE Sigla='EDV'");
    // SetUp has already read the subjects, so a change made by SQL is unknown to the form until
    // the store is read again.
    Recarrega();
    auto* form = AbreDiscTurma();
    form->OnCommand(F7);
    Vai(form, "EDV");
    form->GetOpcao()->click();
    EXPECT_TRUE(form->IsAlterado());
    form->OnCommand(F10);
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("Disciplina='EDV' AND Opcao<>0")),
              1);
    EXPECT_TRUE(recorder->questions.isEmpty());

    // The lesson type alone changes the key, after the question.
    Vai(form, "EDV");
    // A click made from code does not move the focus, so the form must notice the new lesson type
    // without any field being left.
    form->GetDisciplina()->setFocus();
    form->GetTipo(2)->click();
    form->OnCommand(F10);
    // No answer is set in this test; the recorder's default lets the change through, and the row
    // is then found under "Pra".
    EXPECT_EQ(recorder->questions.size(), 1);
    EXPECT_EQ(
        Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("Disciplina='EDV' AND TipoAula='Pra'")),
        1);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(DiscTurmaTest, ANewAssignmentTakesTheFirstLessonTypeTheSubjectAdmits) {
    Exec(
        "INSERT INTO Disciplinas (Sigla, Nome, Aulas_Teoricas, Aulas_Praticas, Tipo_Sala_Laboratorio) VALUES "
        "('FQ', 'Física', 0, 0, 'N')");
    Recarrega();
    auto* form = AbreDiscTurma("10B");
    EXPECT_EQ(main.GetPaneText(4), QStringLiteral("0 de 0 [ Disciplina Atribuida ]"));
    // A class without assignments has nothing to edit, so F7 goes straight to a new record.
    form->OnCommand(F7);
    EXPECT_EQ(form->GetEstado(), RecordFormController::Novo);
    const int fq = form->GetDisciplina()->findText(QStringLiteral("FQ"));
    ASSERT_GE(fq, 0);
    form->GetDisciplina()->setCurrentIndex(fq);
    // Qt sends activated for a choice by the user, not for setCurrentIndex, so the test sends it
    // itself; the form sets up the lesson types in answer to that choice.
    emit form->GetDisciplina()->activated(fq);
    // FQ has neither theory nor practice but does have a laboratory room type, so the form skips
    // types 1 to 3, disables them and checks the fourth, which is stored as "Lab".
    EXPECT_TRUE(form->GetTipo(4)->isChecked());
    for (int t = 1; t <= 3; ++t)
        EXPECT_FALSE(form->GetTipo(t)->isEnabled()) << t;
    EXPECT_EQ(main.GetPaneText(0), QStringLiteral("Física"));
    form->GetTurno()->setText(QStringLiteral("1"));
    form->GetAlunos()->setText(QStringLiteral("20"));
    form->GetHoras()->setText(QStringLiteral("2"));
    form->GetAulas()->setText(QStringLiteral("2"));
    form->OnCommand(F7);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"),
                    QStringLiteral("Turma='10B' AND Disciplina='FQ' AND TipoAula='Lab' AND NumDivisao=1")),
              1);
    EXPECT_EQ(main.GetPaneText(4), QStringLiteral("1 de 1 [ Disciplina Atribuida ]"));
}

// A subject that offers none of the form's four lesson types gives an assignment without one: the
// form refuses it and writes nothing, as that row could never be loaded or removed again.
TEST_F(DiscTurmaTest, ASubjectWithoutTheFormsLessonTypesIsRefused) {
    // Two ways to have none of the four types: APO offers no lesson at all, while SEM offers a
    // seminar, which the form has no button for.
    struct Caso {
        const char* sigla;
        const char* colunas;
    } casos[] = {{"APO", "Aulas_Teoricas=0, Aulas_Praticas=0"},
                 {"SEM", "Aulas_Teoricas=0, Aulas_Praticas=0, Tipo_Sala_Seminario='N'"}};
    for (const Caso& c : casos) {
        Exec("INSERT INTO Disciplinas (Sigla, Nome) VALUES (?, ?)", {c.sigla, c.sigla});
        // The column list is fixed text of this test and cannot be a bound value, so it is put
        // into the statement; the code is bound.
        school.db->Execute(
            QStringLiteral("UPDATE Disciplinas SET %1 WHERE Sigla=?").arg(QLatin1String(c.colunas)),
            {c.sigla});
    }
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sigla);
        // The form of the previous case still uses the old document, so its window goes before
        // Recarrega replaces it.
        for (QMdiSubWindow* w : main.mdi->subWindowList())
            delete w;
        Recarrega();
        auto* form = AbreDiscTurma("10B");
        form->OnCommand(F7);
        ASSERT_EQ(form->GetEstado(), RecordFormController::Novo);
        const int i = form->GetDisciplina()->findText(QLatin1String(c.sigla));
        ASSERT_GE(i, 0);
        form->GetDisciplina()->setCurrentIndex(i);
        emit form->GetDisciplina()->activated(i);
        for (int t = 1; t <= 4; ++t)
            EXPECT_FALSE(form->GetTipo(t)->isChecked()) << t;
        form->GetTurno()->setText(QStringLiteral("0"));
        form->GetAlunos()->setText(QStringLiteral("20"));
        form->GetHoras()->setText(QStringLiteral("2"));
        form->GetAulas()->setText(QStringLiteral("1"));
        form->OnCommand(F7);
        // The filter counts the messages that contain this text, so the check asks for exactly one
        // about the lesson type and prints the whole list if that fails.
        EXPECT_EQ(recorder->errors.filter(QStringLiteral("Campo necessário está vazio.  <Tipo Aula>")).size(),
                  1)
            << recorder->errors.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(Count(QStringLiteral("AtribuicaoDisciplinas"), QStringLiteral("Disciplina=?"), {c.sigla}),
                  0);
        EXPECT_EQ(Count(QStringLiteral("DuracaoAulas"), QStringLiteral("Disciplina=?"), {c.sigla}), 0);
        EXPECT_EQ(Count(QStringLiteral("DirectorTurma"), QStringLiteral("Turma='10B'")), 0);
        // The document in memory has to stay clear as well as the tables: a refused subject left
        // here would exist until the next load.
        EXPECT_EQ(form->GetTurmaHorario()->GetNumDiscs(), 0);
    }
}

// The form's hours and lessons at and past what the term's load takes back (a week of 5 days x 6
// slots at 2 time units per hour: 30 units, 6 a day; a lesson as the hours share out over the
// lessons): a new assignment and a change alike are refused with the form's box, the record kept
// and nothing written; one at the limits is written and read back as typed by the next open.
TEST_F(DiscTurmaTest, HoursAndLessonsPastWhatTheLoadTakesBackAreRefused) {
    struct Caso {
        const char* aulas;
        const char* horas;
        const char* novo;   // the box of a new assignment; null: written
        const char* altera; // the box of a change
    };
    // Each hour is 2 units. 30 lessons over 15 hours are 30 units, one per lesson, and 5 lessons
    // over 15 hours are 6 units each, a full day: both fit exactly. 31 lessons exceed the 30 slots
    // whatever their hours, and 15,5 hours make 31 units.
    const Caso casos[] = {
        {"30", "15", nullptr, nullptr},
        {"5", "15", nullptr, nullptr},
        {"31", "2", "<Horas-Aula>", "<Nº de aulas>"},
        {"999", "2", "<Horas-Aula>", "<Nº de aulas>"},
        {"5", "15,5", "<Horas-Total>", "<Total de horas>"},
        {"2", "9999", "<Horas-Total>", "<Total de horas>"},
        // One lesson of 8 units, longer than a day.
        {"1", "4", "<Horas-Aula>", "<Nº de aulas>"},
    };
    // The table writes decimals with a comma; the form reads them in the language of the machine,
    // so the sign is replaced by the one in use.
    const auto texto = [](const char* t) {
        return QString::fromUtf8(t).replace(QLatin1Char(','), QLocale().decimalPoint());
    };
    for (const Caso& c : casos)
        for (const bool novo : {true, false}) {
            SCOPED_TRACE(std::string(c.aulas) + " aulas, " + c.horas +
                         (novo ? " horas, nova" : " horas, alterada"));
            for (QMdiSubWindow* w : main.mdi->subWindowList())
                delete w;
            // The accepted cases really write, so each round first restores the same start: 10B
            // without assignments, and EDV of 10A with 4 hours in 2 lessons. That is 8 units, 4
            // per lesson, as the durations below say. Lessons above the second, left by a case
            // such as the 30, are removed.
            Exec("DELETE FROM AtribuicaoDisciplinas WHERE Turma='10B'");
            Exec("DELETE FROM DuracaoAulas WHERE Turma='10B'");
            Exec("UPDATE AtribuicaoDisciplinas SET HorasMax=4, NumAulas=2 WHERE Turma='10A' AND "
                 "Disciplina='EDV'");
            Exec("DELETE FROM DuracaoAulas WHERE Turma='10A' AND Disciplina='EDV' AND NumAula>2");
            Exec("UPDATE DuracaoAulas SET DuracaoAula=4 WHERE Turma='10A' AND Disciplina='EDV'");
            Recarrega();
            // Taken after the reset and before the form opens, so that any difference found later
            // comes from the form.
            const QStringList antes = Dump();
            CDiscTurma* form = AbreDiscTurma(novo ? "10B" : "10A");
            form->OnCommand(F7);
            if (novo) {
                const int i = form->GetDisciplina()->findText(QStringLiteral("MAT"));
                form->GetDisciplina()->setCurrentIndex(i);
                emit form->GetDisciplina()->activated(i);
                form->GetTurno()->setText(QStringLiteral("0"));
                form->GetAlunos()->setText(QStringLiteral("20"));
            } else {
                Vai(form, "EDV");
            }
            form->GetHoras()->setText(texto(c.horas));
            form->GetAulas()->setText(QString::fromUtf8(c.aulas));
            recorder->errors.clear();
            // A change of hours asks before it deletes; Yes makes sure that a refusal comes from
            // the limits and not from the answer.
            recorder->answer = IDYES;
            form->OnCommand(F7);
            const char* erro = novo ? c.novo : c.altera;
            if (erro) {
                EXPECT_EQ(recorder->errors.size(), 1)
                    << recorder->errors.join(QLatin1Char('|')).toStdString();
                // value(0) gives an empty text when there is no error, so the check fails with a
                // message instead of stopping the program.
                EXPECT_TRUE(recorder->errors.value(0).contains(QString::fromUtf8(erro)))
                    << recorder->errors.join(QLatin1Char('|')).toStdString();
                EXPECT_FALSE(form->IsReadOnly()) << "the record stays, to be corrected";
                EXPECT_EQ(Diferencas(antes, Dump()), QStringList());
                continue;
            }
            EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
            // A second store opened on the same file sees what was really written, not what the
            // form and document still hold in memory.
            TabHora relida(school.path, QDir::tempPath());
            EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
            const TurmaHorario* turma =
                relida.GetSolucao()->FindTurmaHorario(novo ? QStringLiteral("10B") : QStringLiteral("10A"));
            ASSERT_NE(turma, nullptr);
            const DiscAtrib* disc =
                turma->FindDiscDescricao(novo ? QStringLiteral("MAT (T)") : QStringLiteral("EDV (T)"));
            ASSERT_NE(disc, nullptr);
            EXPECT_EQ(disc->GetNumAulas(), QByteArray(c.aulas).toInt());
            // The expected hours go through the same conversion as the typed text, so the
            // comparison holds with either decimal sign.
            EXPECT_DOUBLE_EQ(disc->GetHorasMax(), QLocale().toDouble(texto(c.horas)));
        }
}

// F8 lists the class's subjects as the form's own list, without the document: nine columns and no
// hours per calendar week, in a term that has weeks too.
TEST_F(DiscTurmaTest, F8ListsTheSubjectsWithoutTheWeekColumns) {
    // Dates are stored as days counted from 30 December 1899, so 23 September 2024 becomes 45558.
    const int inicio = static_cast<int>(QDate(1899, 12, 30).daysTo(QDate(2024, 9, 23)));
    Linha("Epocas",
          "NumEpoca Sigla Data_Inicio Numero_Dias Numero_Horas Tempos_Hora IndiceTabNomeDias "
          "IndiceTabNomeHoras IndiceTabNomeHorasExtra Consolidada Visivel IDPai Inicio_Almoco Fim_Almoco "
          "Duracao_Almoco",
          {2, "S1", inicio, 5, 6, 2.0, 1, 1, 1, 0, 1, 1, 0, 0, 0});
    Recarrega();
    auto* form = AbreDiscTurma();
    form->OnCommand(32838);
    // The list opens in a sub-window of its own, so it is looked for among the frame's windows;
    // the form does not hand it over.
    COrvoListaView* lista = nullptr;
    for (QMdiSubWindow* w : main.mdi->subWindowList())
        if (auto* v = w->findChild<COrvoListaView*>())
            lista = v;
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->GetTabela().titulo, QStringLiteral("Lista - Disciplinas Atribuidas à Turma - 10A"));
    EXPECT_EQ(lista->GetTabela().NumColunas(), 9);
    EXPECT_EQ(lista->GetListCtrl()->columnCount(), 9);
    // The exported text is checked as well as the visible list, so that neither the total hours
    // nor the date of the first week gets into the file.
    const QByteArray exportado = ReportCsv::Conteudo(lista->GetTabela());
    EXPECT_FALSE(exportado.contains("HorasTotais"));
    EXPECT_FALSE(exportado.contains("23/09/2024"));
}

// ---- Teachers of a class ------------------------------------------------------------------------

TEST_F(AtribFormsTest, TeachersOfOneNameStayApartAndAnEmptyListRemovesAll) {
    Exec("INSERT INTO Docentes (Numero, Codigo, Nome, Categoria, Numero_Horas_Contratadas) VALUES "
         "(4, 'AS2', 'Ana Silva', 'C', 22)");
    Recarrega();
    // T() is called after Recarrega, so the form gets the class of the new document.
    auto* form =
        AbreForm(new CDiscDoc(&main, doc.get(), T("10A")), "Atribuição de Docentes", 32806, T("10A"));
    // EDV, taught by Carla Dias; both Ana Silva are free.
    ASSERT_EQ(form->GetDisciplina()->text(), QStringLiteral("EDV (T)"));
    EXPECT_EQ(form->GetAtribuidos()->count(), 1);
    // There are four teachers now, and Carla Dias is already assigned, which leaves Bruno Costa
    // and the two called Ana Silva.
    EXPECT_EQ(form->GetDisponiveis()->count(), 3);
    EXPECT_EQ(main.GetPaneText(4), QStringLiteral("1 de 3 [ Turnos ]"));
    Ecras(form, QStringLiteral("form_docentes_turma"));

    // Ana Silva number 4 joins by Enter on the arrow; number 1 stays free.
    form->OnCommand(F7);
    const QList<QListWidgetItem*> anas =
        form->GetDisponiveis()->findItems(QStringLiteral("Ana Silva"), Qt::MatchExactly);
    ASSERT_EQ(anas.size(), 2);
    // The names are equal and their order in the list is not relied on; the teacher's number, kept
    // in the item's data, tells them apart.
    QListWidgetItem* quatro = anas[0]->data(Qt::UserRole).toInt() == 4 ? anas[0] : anas[1];
    ASSERT_EQ(quatro->data(Qt::UserRole).toInt(), 4);
    quatro->setSelected(true);
    form->GetDireita()->setFocus();
    QTest::keyClick(form->GetDireita(), Qt::Key_Return);
    EXPECT_EQ(form->GetAtribuidos()->count(), 2);
    form->OnCommand(F11);
    // The inner query sorts the numbers first, so the joined text is predictable: 3 was there and
    // 4 was added, with 1 left out.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT group_concat(NumDoc) FROM (SELECT NumDoc FROM AtribuicaoDocentes WHERE "
                              "Turma='10A' AND Disciplina='EDV' ORDER BY NumDoc)"))
            .toString(),
        QStringLiteral("3,4"));

    // The shown assignment loses its only teacher.
    const QString sigla = form->GetDisciplina()->text().section(QLatin1Char(' '), 0, 0);
    ASSERT_EQ(form->GetAtribuidos()->count(), 1);
    form->GetAtribuidos()->selectAll();
    form->GetEsquerda()->click();
    EXPECT_EQ(form->GetAtribuidos()->count(), 0);
    form->OnCommand(F7);
    EXPECT_EQ(
        Count(QStringLiteral("AtribuicaoDocentes"), QStringLiteral("Turma='10A' AND Disciplina=?"), {sigla}),
        0);
    // Read mode: the arrows beep and move nothing.
    const int beeps = recorder->beeps;
    // Called directly, so the check in the method itself is tested, whether or not the arrow can
    // be clicked while reading.
    form->MoveDireita();
    EXPECT_EQ(recorder->beeps, beeps + 1);
}

TEST_F(AtribFormsTest, ChangingTheClassOfTheTeachersForm) {
    auto* form =
        AbreForm(new CDiscDoc(&main, doc.get(), T("10A")), "Atribuição de Docentes", 32806, T("10A"));
    dialogos.turma = QStringLiteral("11A");
    form->OnCommand(TURMA);
    // The form must move to the timetable of 11A in the same document, not to a copy, so the
    // pointers are compared.
    EXPECT_EQ(form->GetTurmaHorario(), T("11A"));
    EXPECT_EQ(form->findChild<QLabel*>(QStringLiteral("1013"))->text(), QStringLiteral("11A"));
    EXPECT_EQ(main.GetPaneText(4), QStringLiteral("1 de 2 [ Turnos ]"));
    // An empty answer stands for a picker closed without a choice: the form stays on 11A.
    dialogos.turma.reset();
    form->OnCommand(TURMA);
    EXPECT_EQ(form->GetTurmaHorario(), T("11A"));
}

// ---- Subjects -----------------------------------------------------------------------------------

TEST_F(AtribFormsTest, SubjectFormRefusesTheoryWithoutRoomTypeAndDropsAnEmptyTheoryPracticeType) {
    // The subject form does not use the assignment document, so it is opened through the general
    // call with a frame of its own.
    auto* frame = new COrvoTabFrame(&main);
    auto* form = new CDisciplinaExView(&main);
    COrvoFormView::Abre(&main, frame, form, CFramePrincipal::ModoTabela, QStringLiteral("Disciplina"), 32804);
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("EDV"));
    EXPECT_TRUE(form->GetCaixa(1)->isChecked());
    EXPECT_EQ(form->GetTipoSala(1)->currentText(), QStringLiteral("N"));
    Ecras(form, QStringLiteral("form_disciplina"));

    form->OnCommand(F7);
    form->OnCommand(INS);
    form->GetSigla()->setText(QStringLiteral("GEO"));
    form->GetCodigo()->setText(QStringLiteral("7"));
    // Index 1 is theory and index 3 theory with practice. Checking the box without choosing a room
    // type makes the record incomplete, so the move below is refused.
    form->GetCaixa(1)->click();
    form->OnCommand(F11);
    EXPECT_TRUE(
        recorder->errors.join(QLatin1Char('|')).contains(QStringLiteral("Teórica: <Tipo Sala Teórica>")));
    EXPECT_EQ(Count(QStringLiteral("Disciplinas"), QStringLiteral("Sigla='GEO'")), 0);
    // The refused subject stays as typed; Esc drops it.
    EXPECT_EQ(form->GetSigla()->text(), QStringLiteral("GEO"));
    form->OnCommand(ESC);

    recorder->errors.clear();
    form->OnCommand(INS);
    form->GetSigla()->setText(QStringLiteral("GEO"));
    form->GetCodigo()->setText(QStringLiteral("7"));
    form->GetCaixa(1)->click();
    form->GetTipoSala(1)->setCurrentIndex(0);
    // Checked but left without a room type, like theory above; here that is no error, and the type
    // is stored as empty.
    form->GetCaixa(3)->click();
    EXPECT_TRUE(form->GetTipoSala(3)->isEnabled());
    form->OnCommand(F7);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    // COALESCE turns NULL into an empty text, so the check accepts either way of storing no room
    // type.
    EXPECT_EQ(
        Count(QStringLiteral("Disciplinas"), QStringLiteral("Sigla='GEO' AND Tipo_Sala_Teorica='N' AND "
                                                            "COALESCE(Tipo_Sala_Teorica_Pratica, '')=''")),
        1);

    // A last term cleared is stored as none.
    Exec("UPDATE Disciplinas SET Epoca_Fim=1 WHERE Sigla='POR'");
    // The store is not read again here, as the form is open on it, so the loaded subject is
    // changed along with the table.
    tab->GetDisciplina(QStringLiteral("POR"))->SetEpocaFim(tab->GetEpoca(1));
    form->OnCommand(CTRL_F10);
    form->OnCommand(F11);
    form->OnCommand(F11);
    ASSERT_EQ(form->GetSigla()->text(), QStringLiteral("POR"));
    EXPECT_EQ(form->GetEpocaFim()->currentText(), QStringLiteral("T1"));
    form->OnCommand(F7);
    // The box can be edited, so the chosen entry and the typed text are cleared separately; text
    // left over could still name a term.
    form->GetEpocaFim()->setCurrentIndex(-1);
    form->GetEpocaFim()->clearEditText();
    form->OnCommand(F7);
    // COALESCE makes NULL and 0 the same, as both mean that the subject has no last term.
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COALESCE(Epoca_Fim, 0) FROM Disciplinas WHERE Sigla='POR'")).toInt(),
        0);
}

} // namespace
