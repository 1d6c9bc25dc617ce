/*
 * Fills a small school database, opens it as a `TabHora` and checks which rows the chooser dialogs
 * offer and what they hand back. The fixture writes its rows first and opens the store last, so
 * the dialogs see the finished data. The tests run no modal loop: they build a dialog on pointers
 * to their own variables, read its tree or list, choose rows, trigger OK and then compare
 * `result()` and those variables. Choosers that work on an assignment document get
 * `AtribDadosTeste`, which answers from the same open store.
 */
#include "store/StoreFixture.h"
#include "support/Screens.h"

#include "controls/ListCtrlEx.h"
#include "controls/MultiTree.h"
#include "model/AtribDados.h"
#include "model/DiscAtrib.h"
#include "model/DiscTurmas.h"
#include "model/TurmaHorario.h"
#include "model/solucao/SolucaoHorario.h"
#include "pickers/DlgDiscAtribMultiTree.h"
#include "pickers/DlgDiscMultiTree.h"
#include "pickers/DlgDisciplina.h"
#include "pickers/DlgDisciplinaEquiv.h"
#include "pickers/DlgDocenteMultTree.h"
#include "pickers/DlgSala.h"
#include "pickers/DlgTurmaMultTree.h"

#include <QApplication>
#include <QPushButton>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The store's small school with more: teacher groups G1 (teachers 1 and 2) and G2 (teacher 4,
// named "Ana Silva" like teacher 1, and teacher 5, whose last term T0 ended before T1), teacher 3
// without a group; classes 10A1 and 10A of course CT, 8B without assignments; room S9 that ended
// with T0; subject ING that ended with T0.
class PickersTest : public StoreFixture {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        Epoca(4, QStringLiteral("T0"), QDate(2023, 9, 11), 0, 5, 6);
        Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {1, "G1", "Grupo 1"});
        Linha("GrupoDocentes", "IDGrupo CodigoGrupo Descricao", {2, "G2", "Grupo 2"});
        // Has no WHERE, so it must run before teachers 3 to 5 are inserted: it puts the teachers
        // already there in group 1, while the later ones keep the group given to them.
        Exec("UPDATE Docentes SET IDGrupo=1");
        Docente(3, "CD", "Carla Dias", 0, 0);
        Docente(4, "AS2", "Ana Silva", 2, 0);
        Docente(5, "RV", "Rui Velho", 2, 4);
        Linha("Salas", "Sigla Tipo Capacidade Epoca_Fim", {"S9", "N", 30, 4});
        Linha("Disciplinas", "Sigla Nome Aulas_Teoricas Aulas_Praticas Tipo_Sala_Teorica Epoca_Fim",
              {"ING", "Inglês", 1, 0, "N", 4});
        Linha("Cursos", "Codigo Sigla Designacao", {1, "CT", "Ciências"});
        for (const char* t : {"10A1", "10A", "8B"})
            Linha("Turmas", "Sigla Titulo", {t, t});
        Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 1, "10A1", 10});
        Linha("PlanoCursos", "NumEpoca CodigoCurso SiglaTurma AnoCurso", {1, 1, "10A", 10});
        // Gives both course classes an assignment but 8B none; that difference is what modes 1 and
        // 2 of the class picker are tested on.
        for (const char* t : {"10A1", "10A"}) {
            Atribuicao(t, "MAT", {1});
            Linha("AtribuicaoDocentes", "NumEpoca Turma Disciplina TipoAula Turno NumDoc Percentagem",
                  {1, t, "MAT", "Teo", 0, 3, 100});
        }
        // The lessons have to be written before `Abre()`, so a derived fixture sets `Aulas` before
        // it calls this `SetUp`.
        if (Aulas) {
            Aula(QStringLiteral("7A"), QStringLiteral("MAT"), 1, 1);
            Aula(QStringLiteral("7A"), QStringLiteral("POR"), 2, 1);
        }
        tabHora = Abre();
        // A fatal failure in `SetUp` makes gtest skip the test body, so the tests can use the
        // solution without checking it again.
        ASSERT_TRUE(tabHora->GetSolucao());
    }
    // Zero for `grupo` or `fim` becomes an empty `QVariant`: no group, or no last term. Teacher 3
    // passes 0 for both, teacher 5 passes 2 and 4, that is group G2 and last term T0.
    void Docente(int numero, const char* codigo, const char* nome, int grupo, int fim) {
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas IDGrupo Epoca_Final",
              {numero, codigo, nome, "C", 22.0, grupo ? QVariant(grupo) : QVariant(),
               fim ? QVariant(fim) : QVariant()});
    }
    // Reads the direct children only, in row order, so comparing the result also checks the
    // sorting.
    static QStringList Textos(QStandardItem* pai) {
        QStringList t;
        for (int i = 0; i < pai->rowCount(); ++i)
            t << pai->child(i)->text();
        return t;
    }
    // Goes by the text of the rows `Visiveis()` returns: rows with the same text are all selected,
    // and a text that matches none is passed over silently. The old selection is cleared first
    // because the `Select` flag only adds.
    static void Seleciona(CMultiTree* tree, const QStringList& textos) {
        tree->selectionModel()->clearSelection();
        for (const QModelIndex& i : tree->Visiveis())
            if (textos.contains(i.data().toString()))
                tree->selectionModel()->select(i, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    std::unique_ptr<TabHora> tabHora;
    bool Aulas = false;
};

TEST_F(PickersTest, TeacherPickerOffersActiveTeachersByGroupAndReturnsANameOnce) {
    // Goes in as the teachers to leave out and comes back as the choice: OK turns {2} into {1},
    // not {2, 1}.
    std::vector<unsigned> numeros{2};
    QStringList nomes;
    CDlgDocenteMultTree dlg(nullptr, tabHora.get(), &numeros, &nomes, false);
    QStandardItem* raiz = dlg.GetTree()->GetModelo()->invisibleRootItem();
    // Teacher 2 left out, teacher 5 no longer active.
    EXPECT_EQ(Textos(raiz), (QStringList{"G1", "G2", "Carla Dias"}));
    // The two equal names are different people: teacher 1 here, teacher 4 under G2.
    EXPECT_EQ(Textos(raiz->child(0)), QStringList{"Ana Silva"});
    EXPECT_EQ(Textos(raiz->child(1)), QStringList{"Ana Silva"});
    dlg.show();
    SaveScreen(&dlg, QStringLiteral("picker_docentes"));
    // Both collapsed groups chosen: one "Ana Silva", the first one's number.
    Seleciona(dlg.GetTree(), {"G1", "G2"});
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), CDlgMultiTree::IDOK);
    EXPECT_EQ(nomes, QStringList{"Ana Silva"});
    // Teacher 4 goes with the repeated name, so numbers and names still pair up one to one.
    EXPECT_EQ(numeros, std::vector<unsigned>{1});
}

TEST_F(PickersTest, ClassPickerPutsClassesWithoutACourseAfterTheCoursesAndAppends) {
    // Unlike the teacher picker, a class already in the list is still offered. Choosing it again
    // adds nothing: CT brings 10A and 10A1, and 7A keeps its single place at the front.
    QStringList nomes{"7A"};
    CDlgTurmaMultTree dlg(nullptr, tabHora.get(), &nomes, 0, false);
    QStandardItem* raiz = dlg.GetTree()->GetModelo()->invisibleRootItem();
    EXPECT_EQ(Textos(raiz), (QStringList{"CT", "7A", "8B"}));
    // 10A1 was inserted before 10A, so this order comes from sorting and not from the table.
    EXPECT_EQ(Textos(raiz->child(0)), (QStringList{"10A", "10A1"}));
    Seleciona(dlg.GetTree(), {"CT", "7A"});
    dlg.OnOK();
    EXPECT_EQ(nomes, (QStringList{"7A", "10A", "10A1"}));
    // Mode 1: class timetables with assignments; mode 2: records without a timetable.
    QStringList outros;
    CDlgTurmaMultTree m1(nullptr, tabHora.get(), &outros, 1, false);
    EXPECT_EQ(Textos(m1.GetTree()->GetModelo()->invisibleRootItem()), (QStringList{"CT", "7A"}));
    CDlgTurmaMultTree m2(nullptr, tabHora.get(), &outros, 2, false);
    EXPECT_EQ(Textos(m2.GetTree()->GetModelo()->invisibleRootItem()), QStringList{"8B"});
}

TEST_F(PickersTest, SubjectPickerHidesHeldClassesAndAnswersCancelOnAClass) {
    QString disciplina, turma;
    QStringList pedidos;
    CDlgDiscMultiTree dlg(nullptr, tabHora.get(), &disciplina, &turma,
                          [&](QList<unsigned>* ids, const QString& nome, int epoca) {
                              pedidos << QStringLiteral("%1@%2").arg(nome).arg(epoca);
                              // Any id put in the list marks the class as held. 10A gets one and
                              // disappears from the tree; the others get none and stay.
                              if (nome == QStringLiteral("10A"))
                                  *ids = {7};
                              return true;
                          });
    QStandardItem* raiz = dlg.GetTree()->GetModelo()->invisibleRootItem();
    EXPECT_EQ(Textos(raiz), (QStringList{"10A1", "7A"}));
    EXPECT_TRUE(pedidos.contains(QStringLiteral("10A@1")));
    // The top rows are classes and their children subjects. OK on a class has no subject to
    // return, so it answers cancel; the same dialog is then used again on a child row, which
    // replaces the result.
    dlg.GetTree()->setCurrentIndex(raiz->child(1)->index());
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), CDlgMultiTree::IDCANCEL);
    dlg.GetTree()->setCurrentIndex(raiz->child(1)->child(0)->index());
    dlg.OnOK();
    EXPECT_EQ(dlg.result(), CDlgMultiTree::IDOK);
    EXPECT_EQ(turma, QStringLiteral("7A"));
    EXPECT_EQ(disciplina, raiz->child(1)->child(0)->text());
}

// An assignment document as the pickers read it: the store's solution.
class AtribDadosTeste : public CAtribDados {
public:
    explicit AtribDadosTeste(TabHora* t) : tabHora(t) {}
    ArmazemModelo* GetArmazem() const override { return tabHora; }
    std::vector<Turma*> GetTurmasRegisto() const override { return {}; }
    std::vector<TurmaHorario*> GetTurmasHorario() const override {
        return tabHora->GetSolucao()->GetTurmas();
    }
    // `juntas` must have an entry before this is called, as `front()` needs a vector that isn't
    // empty. Just the first entry is handed out.
    std::vector<DiscTurmas*> GetDiscTurmas() const override { return {juntas.front().get()}; }
    // The subject is ignored: the class's first assignment answers for whatever is asked, and an
    // unknown class or one without assignments gives null.
    DiscAtrib* FindDiscAtrib(const QString&, const QString& turma) const override {
        TurmaHorario* th = tabHora->GetTurmaHorario(turma);
        return th && !th->GetDiscAtribs().empty() ? th->GetDiscAtribs().front() : nullptr;
    }
    TurmaHorario* FindTurmaHorario(const QString& turma) const override {
        return tabHora->GetTurmaHorario(turma);
    }
    double GetHorasMax(const DiscAtrib*, int) const override { return 0.0; }
    double GetHorasMaxTotal(const DiscAtrib*) const override { return 0.0; }
    bool GetEspacamento(int, int&, int&) const override { return false; }

    // Not owned: the store belongs to the fixture and outlives the document, which is local to a
    // test.
    TabHora* tabHora;
    // Owns the joint subjects; `GetDiscTurmas()` lends out plain pointers to them.
    std::vector<std::unique_ptr<DiscTurmas>> juntas;
};

TEST_F(PickersTest, JointSubjectPickerReturnsEachClassAssignmentOnce) {
    // Guards the `front()` on the next line.
    ASSERT_FALSE(tabHora->GetTurmaHorario(QStringLiteral("10A"))->GetDiscAtribs().empty());
    DiscAtrib* mat = tabHora->GetTurmaHorario(QStringLiteral("10A"))->GetDiscAtribs().front();
    AtribDadosTeste doc(tabHora.get());
    doc.juntas.emplace_back(DiscTurmas::DiscTurmasDeDisc(mat));
    doc.juntas.front()->AddTurma(tabHora->GetTurmaHorario(QStringLiteral("10A1")));
    CDlgDiscAtribMultiTree dlg(nullptr, &doc, false);
    QStandardItem* raiz = dlg.GetTree()->GetModelo()->invisibleRootItem();
    ASSERT_EQ(raiz->rowCount(), 1);
    EXPECT_EQ(Textos(raiz->child(0)), (QStringList{"10A", "10A1"}));
    // Selecting the joint row alone stands for both classes under it, hence two assignments, 10A's
    // first.
    Seleciona(dlg.GetTree(), {raiz->child(0)->text()});
    dlg.OnOK();
    ASSERT_EQ(dlg.GetEscolhidas().size(), 2u);
    EXPECT_EQ(dlg.GetEscolhidas()[0], mat);
}

TEST_F(PickersTest, RoomAndSubjectListsHideInactiveAndHeldAndAppendTheChoice) {
    QStringList salas{"X"};
    TDlgSala dlg(
        nullptr, tabHora.get(), &salas,
        [](QList<unsigned>* ids, const QString& sala, int) {
            // S2 is held and S9 ended with T0, which leaves S1 alone; OK adds it after the "X"
            // already there.
            if (sala == QStringLiteral("S2"))
                *ids = {3};
            return true;
        },
        true);
    ASSERT_EQ(dlg.GetLista()->GetItemCount(), 1);
    EXPECT_EQ(dlg.GetLista()->GetCellText(0, 0), QStringLiteral("S1"));
    dlg.GetLista()->SelectRow(0);
    dlg.OnOK();
    EXPECT_EQ(salas, (QStringList{"X", "S1"}));

    QStringList disciplinas;
    TDlgDisciplina dd(nullptr, tabHora.get(), &disciplinas, true);
    QStringList linhas;
    for (int i = 0; i < dd.GetLista()->GetItemCount(); ++i)
        linhas << dd.GetLista()->GetCellText(i, 0);
    EXPECT_EQ(linhas, (QStringList{"MAT", "POR"}));
    dd.show();
    SaveScreen(&dd, QStringLiteral("picker_disciplinas"));
    // OK with nothing chosen: 1 and nothing appended.
    dd.OnOK();
    EXPECT_EQ(dd.result(), CDlgEscolhaLista::IDOK);
    EXPECT_TRUE(disciplinas.isEmpty());
}

// The room and subject choosers share their OK: with the first row highlighted by the focus (as
// the list shows itself when the dialog opens) and none selected, OK takes that row; while there
// is no row to take, OK is greyed.
TEST_F(PickersTest, ListChoosersOkTakesTheHighlightedRowAndIsGreyedWithoutOne) {
    struct SCaso {
        const char* nome;
        std::function<CDlgEscolhaLista*(QStringList*)> abre;
        QString primeira;
    };
    const SCaso casos[] = {
        {"salas", [this](QStringList* r) { return new TDlgSala(nullptr, tabHora.get(), r, {}, true); },
         QStringLiteral("S1")},
        {"disciplinas",
         [this](QStringList* r) { return new TDlgDisciplina(nullptr, tabHora.get(), r, true); },
         QStringLiteral("MAT")},
    };
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Declared before the dialog so that it is destroyed after it: the dialog keeps writing
        // through this pointer until OK.
        QStringList escolhidas;
        std::unique_ptr<CDlgEscolhaLista> dlg(caso.abre(&escolhidas));
        auto* ok = dlg->findChild<QPushButton*>(QStringLiteral("1"));
        ASSERT_NE(ok, nullptr);
        EXPECT_FALSE(ok->isEnabled());
        dlg->show();
        // Focus reaches the list only in an active window, and it is the focus that makes the
        // first row current without selecting it.
        QApplication::setActiveWindow(dlg.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        dlg->GetLista()->setFocus(Qt::TabFocusReason);
        // Both asserts pin the starting state: with a row selected, the test would pass without
        // trying the highlighted one.
        ASSERT_TRUE(dlg->GetLista()->GetSelectedRows().isEmpty());
        ASSERT_EQ(dlg->GetLista()->currentItem(), dlg->GetLista()->topLevelItem(0));
        EXPECT_TRUE(ok->isEnabled());
        SaveScreen(dlg.get(), QStringLiteral("picker_%1_destacada").arg(QLatin1String(caso.nome)));
        // A real click instead of `OnOK()`, because a greyed button ignores it: this proves the
        // enabled state counts.
        QTest::mouseClick(ok, Qt::LeftButton);
        EXPECT_EQ(dlg->result(), CDlgEscolhaLista::IDOK);
        EXPECT_EQ(escolhidas, QStringList{caso.primeira});
    }

    // No room to choose: OK stays greyed.
    Exec("UPDATE Salas SET Epoca_Fim=4");
    // Opened again after the update, so this store is loaded with all rooms ended at T0.
    auto semSalas = Abre();
    QStringList nenhuma;
    TDlgSala vazio(nullptr, semSalas.get(), &nenhuma, {}, true);
    vazio.show();
    QApplication::setActiveWindow(&vazio);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&vazio));
    vazio.GetLista()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(vazio.GetLista()->GetItemCount(), 0);
    EXPECT_FALSE(vazio.findChild<QPushButton*>(QStringLiteral("1"))->isEnabled());
}

// Every assignment of 7A has a lesson placed: 7A is not offered to be taught together.
class PickersEquivTest : public PickersTest {
protected:
    void SetUp() override {
        // Must come before the base `SetUp`, which reads the flag while it writes the rows.
        Aulas = true;
        PickersTest::SetUp();
    }
};

TEST_F(PickersEquivTest, ClassesWhoseAssignmentsAreAllPlacedAreLeftOut) {
    AtribDadosTeste doc(tabHora.get());
    QString disciplina, turma;
    CDlgDisciplinaEquiv dlg(nullptr, &disciplina, &turma, &doc);
    EXPECT_EQ(dlg.GetReferencia(), nullptr);
    QStandardItem* raiz = dlg.GetTree()->GetModelo()->invisibleRootItem();
    // 10A and 10A1 still have MAT without a lesson, so they stay; 7A has both MAT and POR placed.
    EXPECT_EQ(Textos(raiz), (QStringList{"10A", "10A1"}));
}

} // namespace
