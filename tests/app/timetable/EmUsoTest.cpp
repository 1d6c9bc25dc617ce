// While the assignment editor is open it holds the term's classes and teachers out of the solution.
// Every look-up of a class or a teacher that can run meanwhile finds them there (the maps, the
// print choosers, the lists and their rows, an exported item's mark), or says why it cannot (the
// export, whose copy of the solution lacks them; the statistics, counted on such a copy).
#include "MapasFixture.h"

#include "controls/MultiTree.h"
#include "panes/DlgEscMultDocenteView.h"
#include "panes/DlgEscMultTurmaView.h"
#include "reports/EstatisticasEpoca.h"
#include "reports/ReportListas.h"
#include "reports/ReportTable.h"
#include "support/NomeCaso.h"

#include <QStandardItem>
#include <QStandardItemModel>

#include <functional>

namespace {

// The using-declarations make these fixture members public here, since the free helpers below and
// the lambdas of the case table are not members of the fixture and call them from outside.
class EmUsoTest : public MapasTest {
public:
    using MapasTest::AbreMapa;
    using MapasTest::Coluna;
    using MapasTest::Janela;
    using MapasTest::recorder;
};

// The texts of a chooser's tree, depth first.
QStringList Textos(CMultiTree* tree) {
    QStringList textos;
    // A std::function rather than auto, because the lambda calls itself by name. Each item is
    // added before its children, and the invisible root is never listed, so a class group "CT"
    // comes out ahead of its classes.
    std::function<void(const QStandardItem*)> desce = [&](const QStandardItem* i) {
        for (int r = 0; r < i->rowCount(); ++r) {
            textos << i->child(r)->text();
            desce(i->child(r));
        }
    };
    desce(tree->GetModelo()->invisibleRootItem());
    return textos;
}

// Runs the command that opens a list window and returns its pane. A window that did not open, or
// one holding another kind of pane, gives null; the cases turn that into an empty list, which
// matches no expectation, so the test fails instead of crashing.
template <class Pane> Pane* PaneAberta(CMainFrame* frame, int id) {
    frame->OnCommand(id);
    CListaFrame* janela = EmUsoTest::Janela(frame);
    return janela ? dynamic_cast<Pane*>(janela->GetPane()) : nullptr;
}

// Callers copy what they need from the pane first: its window is closed here and the events that
// follow are run, so the pane must not be used afterwards.
void FechaPane(CMainFrame* frame) {
    if (CListaFrame* janela = EmUsoTest::Janela(frame))
        janela->close();
    QCoreApplication::processEvents();
}

// One look-up to try while the editor is open. ve returns what it found as texts, compared with
// esperado item by item and in order; no case expects an empty list, so that always means failure.
struct CasoEmUso {
    const char* nome;
    std::function<QStringList(EmUsoTest&, CMainFrame*)> ve;
    QStringList esperado;
};

// GoogleTest finds this through argument-dependent lookup and names a failing case with it,
// instead of dumping the object's bytes.
void PrintTo(const CasoEmUso& c, std::ostream* os) {
    *os << c.nome;
}

// The table is built before any test runs, so the lambdas capture no fixture or window and receive
// both as arguments when their test calls them.
std::vector<CasoEmUso> CasosEmUso() {
    return {
        {"the classes' map",
         [](EmUsoTest& t, CMainFrame* f) {
             CMapaDoc* doc = t.AbreMapa(f, 32930);
             return doc ? EmUsoTest::Coluna(doc, 0) : QStringList();
         },
         {"10A", "10A1", "7A"}},
        {"the teachers' map",
         [](EmUsoTest& t, CMainFrame* f) {
             CMapaDoc* doc = t.AbreMapa(f, 32929);
             return doc ? EmUsoTest::Coluna(doc, 0) : QStringList();
         },
         {"Ana Silva", "João Costa", "Silva; Ana"}},
        {"the classes' print chooser",
         [](EmUsoTest&, CMainFrame* f) {
             auto* pane = PaneAberta<CDlgEscMultTurmaView>(f, 32824);
             const QStringList textos = pane ? Textos(pane->GetTree()) : QStringList();
             FechaPane(f);
             return textos;
         },
         {"CT", "10A", "10A1", "7A"}},
        {"the teachers' print chooser",
         [](EmUsoTest&, CMainFrame* f) {
             auto* pane = PaneAberta<CDlgEscMultDocenteView>(f, 32823);
             QStringList textos = pane ? Textos(pane->GetTree()) : QStringList();
             FechaPane(f);
             // Sorted, so this case checks which names are in the tree and not their order; the
             // group "G1" therefore lands between two teachers.
             textos.sort();
             return textos;
         },
         {"Ana Silva", "G1", "João Costa", "Silva; Ana"}},
        {"the lists' classes and teachers",
         [](EmUsoTest&, CMainFrame* f) {
             QStringList nomes;
             for (const TurmaHorario* t : ReportListas::TurmasOrdenadas(f->GetTabHora()))
                 nomes << t->GetNome();
             for (const ProfessorHorario* p : ReportListas::ProfessoresOrdenados(f->GetTabHora(), true))
                 nomes << p->GetNome();
             return nomes;
         },
         {"10A", "10A1", "7A", "Ana Silva", "João Costa", "Silva; Ana"}},
        {"a list's row found again by its key",
         [](EmUsoTest&, CMainFrame* f) {
             ReportLinha linha;
             linha.chave = QStringList{"7A", "POR", "1", "0"};
             const DiscAtrib* disc = ReportListas::DisciplinaDaChave(f->GetTabHora(), linha);
             // The key is replaced as a whole: four parts find the subject, then the single part
             // "2" finds teacher 2, the one the test body has shown to be out of the solution.
             linha.chave = QStringList{"2"};
             const ProfessorHorario* p = ReportListas::ProfessorDaChave(f->GetTabHora(), linha);
             return QStringList{disc ? disc->GetDescricao() : QString(), p ? p->GetNome() : QString()};
         },
         {"POR (T)", "João Costa"}},
        {"an exported class's mark",
         [](EmUsoTest&, CMainFrame* f) {
             TurmaHorario* turma = f->GetTabHora()->GetTurmaHorarioEmUso(QStringLiteral("7A"));
             if (!turma)
                 return QStringList();
             // Set first, so that "limpa" can only come from OnItemExported having found the class
             // and cleared its mark.
             turma->SetAlterado(true);
             f->OnItemExported(QStringLiteral("7A"), 0);
             return QStringList{turma->IsAlterado() ? QStringLiteral("marcada") : QStringLiteral("limpa")};
         },
         {"limpa"}},
        {"the classes' export",
         [](EmUsoTest& t, CMainFrame* f) {
             int pedidos = 0;
             // The exporter is replaced by a counter, so the final "0" shows that no request got
             // as far as exporting.
             CExportaHorarios::Install([&pedidos](TabHora*, const CExportaHorarios::SPedido&) { ++pedidos; });
             auto* pane = PaneAberta<CDlgEscMultTurmaView>(f, 32999);
             if (!pane)
                 return QStringList();
             CMultiTree* tree = pane->GetTree();
             tree->expandAll();
             // Without MatchRecursive only top-level items would be searched, and a class listed
             // under a group would be missed.
             for (const QStandardItem* i :
                  tree->GetModelo()->findItems(QStringLiteral("7A"), Qt::MatchRecursive))
                 tree->selectionModel()->select(i->index(),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
             t.recorder->errors.clear();
             pane->OnAccept();
             QCoreApplication::processEvents();
             // The count goes last, after the errors raised by OnAccept alone, so exactly one
             // message and "0" are expected.
             return t.recorder->errors + QStringList{QString::number(pedidos)};
         },
         {"Os horários de 7A estão na atribuição aberta e não podem ser exportados enquanto ela estiver "
          "aberta. Nada foi exportado.",
          "0"}},
        {"the statistics",
         [](EmUsoTest&, CMainFrame* f) {
             EstatisticasEpoca e;
             const bool contadas = e.Conta(f->GetTabHora());
             // A refused count answers with its note; a count that went through would give
             // "contadas" and fail.
             return QStringList{contadas ? QStringLiteral("contadas") : e.Nota()};
         },
         {"A atribuição está aberta: feche-a para contar as figuras da época."}},
    };
}

class EmUsoTabelaTest : public EmUsoTest, public ::testing::WithParamInterface<CasoEmUso> {};

TEST_P(EmUsoTabelaTest, WhatTheEditorHoldsIsFoundOrTheWindowSaysWhy) {
    const CasoEmUso& c = GetParam();
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    frame->OnCommand(33006);
    ASSERT_NE(frame->GetAtribDoc(), nullptr);
    // These two checks prove the precondition: with the editor open, the plain look-ups return
    // null for 7A and teacher 2. Otherwise the cases could pass without testing anything.
    ASSERT_EQ(frame->GetTabHora()->GetTurmaHorario(QStringLiteral("7A")), nullptr) << "the editor holds it";
    ASSERT_EQ(frame->GetTabHora()->GetProfessorHorario(2), nullptr) << "the editor holds him";
    recorder->errors.clear();
    EXPECT_EQ(c.ve(*this, frame), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(EmUso, EmUsoTabelaTest, ::testing::ValuesIn(CasosEmUso()), NomeCaso());

} // namespace
