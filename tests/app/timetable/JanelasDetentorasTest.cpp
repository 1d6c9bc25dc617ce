// What an open window holds is never freed under it: the timetable windows (their grids, the
// copies "Não" brings back and the class window's pane), the main window's undo list of timetable
// edits, a meeting plan, the subjects form of a class and the assignment editor. Each row opens a
// holder, then a command that would take a class, teacher or assignment timetable out of memory
// runs (the editor's own deletes and copy, the record forms); the holder takes its next step after
// the editor has closed (freeing its undo list), every window paints and closes with "Sim", and
// the term read again is what memory holds.
#include "TimetableFixture.h"
#include "assign/AtribFixture.h"
#include "store/LinhasReferencias.h"
#include "support/FakeAtribDialogos.h"
#include "support/ItemArvore.h"
#include "support/NomeCaso.h"
#include "support/Screens.h"

#include "assign/AtribDoc.h"
#include "assignui/AtribDocumento.h"
#include "assignui/AtribViewEx.h"
#include "assignui/SplitterAtribFrame.h"
#include "forms/DiscTurma.h"
#include "meetingsui/ReuniaoDoc.h"
#include "model/solucao/SolucaoHorario.h"
#include "store/OrvoCursorDocente.h"

#include <QMdiSubWindow>

#include <functional>

namespace janelas_detentoras {

const char* const kJanela = "Horário aberto numa janela.";
const char* const kPlano = "Plano de reuniões aberto.";
const char* const kAtribuicao = "Atribuição aberta.";

// The model as text and the services of the assignment tests.
struct Modelo : EscolaAtrib<::testing::Test> {
    using EscolaAtrib::Diferencas;
    using EscolaAtrib::Impressao;
    using EscolaAtrib::Servicos;
};

// The tests' school with 8A (POR by teacher 2), teacher 3 with only a service, 7A's first MAT
// lesson placed on day 1 at hours 1-2 in S1, and a saved meeting plan (7A in S1, 8A in S2).
class JanelasDetentorasTest : public TimetableTest {
public:
    using TimetableTest::AbreDisciplina;
    using TimetableTest::AbreDocente;
    using TimetableTest::AbreSala;
    using TimetableTest::AbreTurma;
    using TimetableTest::Coloca;
    using TimetableTest::D;
    using TimetableTest::frame;
    using TimetableTest::guiao;
    using TimetableTest::Numero;
    using TimetableTest::P;
    using TimetableTest::S;
    using TimetableTest::T;
    using TimetableTest::Tab;

    void SetUp() override {
        TimetableTest::SetUp();
        Linha("Turmas", "Sigla Titulo", {"8A", "Oitavo A"});
        Atribuicao("8A", "POR", 2, {1, 1});
        Linha("HorasExtra", "NumEpoca NumHoraExtra NomeHoraExtra", {1, 1, "Apoio"});
        Linha("Docentes", "Numero Codigo Nome Categoria Numero_Horas_Contratadas",
              {3, "CC", "Carla Cruz", "C", 22.0});
        Linha("ServicoDocente", "NumEpoca NumDoc NumHoraExtra CargaHoraria", {1, 3, 1, 2.0});
        for (int h = 1; h <= 2; ++h)
            Linha("Aulas", "NumEpoca Turma Disciplina TipoAula NumTurno Dia Hora Sala Fixa",
                  {1, "7A", "MAT", "Teo", 0, 1, h, "S1", 0});
        Linha("ReuniaoDias", "NumEpoca IDPai IDDia Nome Descricao Duracao Valor",
              {1, 0, 1, "1º Período", "Avaliação", 45, 0.0});
        const double data = static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(2026, 3, 16)));
        Linha("Reunioes", "NumEpoca IDReuniao IDGrupo Turma Data Sala", {1, 1, 0, "7A", data, "S1"});
        Linha("Reunioes", "NumEpoca IDReuniao IDGrupo Turma Data Sala", {1, 1, 1, "8A", data + 0.5, "S2"});
        ASSERT_NE(Arranca(), nullptr);
    }
    void TearDown() override {
        plano.reset();
        TimetableTest::TearDown();
    }

    // The assignment editor, in edit mode ("&Editar...").
    CAtribDoc* AbreEditor() {
        frame->OnCommand(33006);
        editor = qobject_cast<CSplitterAtribFrame*>(frame->GetMdiArea()->currentSubWindow());
        auto* doc = qobject_cast<CAtribDocumento*>(frame->GetAtribDoc());
        if (!editor || !doc)
            return nullptr;
        atrib = doc->GetAtrib();
        atrib->AlternaModo();
        return atrib;
    }
    // Closing the editor closes its document: the undo list goes, and what it held with it.
    void FechaEditor() {
        if (!editor)
            return;
        editor->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        editor = nullptr;
        atrib = nullptr;
    }
    // The saved plan, open as its window opens it.
    void AbrePlano() {
        CReuniaoDiaData configuracao;
        configuracao.m_NumEpoca = 1;
        configuracao.m_IDDia = 1;
        configuracao.m_Nome = QStringLiteral("1º Período");
        plano = std::make_unique<CReuniaoDoc>();
        plano->AbreReuniao(Tab(), configuracao);
        plano->GetPlano().SetHipoteseActual(0);
    }
    void AbreDisciplinasTurma(const char* sigla) {
        CAtribDocumento* doc = frame->AtribDocumento();
        ASSERT_NE(doc, nullptr);
        TurmaHorario* turma =
            COrvoAtribFormView::TurmaDoDocumento(doc->GetAtrib(), QString::fromLatin1(sigla));
        ASSERT_NE(turma, nullptr);
        form = new CDiscTurma(frame, doc->GetAtrib(), turma);
        COrvoAtribFormView::AbreAtrib(frame, form, doc, QStringLiteral("Atribuição de Disciplinas"), 32807,
                                      turma);
    }
    // The record forms: the teacher's service saved, the teacher deleted.
    bool GravaServico(int numero) {
        OrvoCursorDocente c(Tab());
        EXPECT_TRUE(c.Procura(QString::number(numero), QString(), QString(), QString()));
        return c.GravaServico(c.GetActual(), {1}, {3.0});
    }
    void ApagaDocente(int numero) {
        OrvoCursorDocente c(Tab());
        ASSERT_TRUE(c.Procura(QString::number(numero), QString(), QString(), QString()));
        c.Apaga();
    }
    // Every open window paints.
    void Pinta() {
        for (QMdiSubWindow* janela : frame->GetMdiArea()->subWindowList())
            (void)janela->grab();
    }
    // What the file holds of the assignments, lessons, services and meetings.
    QStringList Linhas() const {
        QStringList linhas;
        for (const char* tabela : {"AtribuicaoDisciplinas", "AtribuicaoDocentes", "Aulas", "DirectorTurma",
                                   "ServicoDocente", "Reunioes", "Docentes", "Turmas"})
            for (const QString& l : ::Linhas(Tab()->GetDatabase(), QString::fromLatin1(tabela)))
                linhas << QString::fromLatin1(tabela) + QLatin1Char(':') + l;
        return linhas;
    }
    int Recusas(const char* texto) const {
        return static_cast<int>(guiao->erros.filter(QString::fromUtf8(texto)).size());
    }
    int TimetablesOf(int numero) const {
        int n = 0;
        for (const ProfessorHorario* p : Tab()->GetSolucao()->GetProfessores())
            n += p->GetNumero() == numero ? 1 : 0;
        return n;
    }

    CSplitterAtribFrame* editor = nullptr;
    CAtribDoc* atrib = nullptr;
    std::unique_ptr<CReuniaoDoc> plano;
    COrvoAtribFormView* form = nullptr;
};

using J = JanelasDetentorasTest;
using Passo = std::function<void(J&)>;

// One row: the holder opened (the editor opened after it, when the deleter is the editor's), the
// command that would free what it holds, the refusal's sentence (none: carried out), the holder's
// step while the editor is still open and its step after the editor closed.
struct Caso {
    const char* nome;
    Passo abre;
    bool editor;
    Passo apaga;
    const char* recusa;
    Passo antesDeFechar;
    Passo depois;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

CAtribDoc::OpcoesCopia Opcoes() {
    CAtribDoc::OpcoesCopia o{};
    o[CAtribDoc::COPIA_DOCENTES] = true;
    return o;
}

std::vector<Caso> Casos() {
    const Passo nada;
    const Passo turma7A = [](J& t) { ASSERT_NE(t.AbreTurma("7A"), nullptr); };
    // A click on the first cell, then "Sim" on closing (every window closes so at the end).
    const Passo clica = [](J& t) {
        for (QMdiSubWindow* janela : t.frame->GetMdiArea()->subWindowList())
            if (auto* filha = qobject_cast<COrvoChildFrame*>(janela))
                if (auto* view = qobject_cast<COvWndHor*>(filha->GetView())) {
                    view->SelectCell(1, 0);
                    (void)view->grab();
                }
    };
    const Passo apaga7A = [](J& t) { t.atrib->ApagarTurma(QStringLiteral("7A")); };
    const Passo copia8APara7A = [](J& t) {
        t.atrib->CopiarAtribuicao(QStringLiteral("8A"), QStringLiteral("7A"), Opcoes());
    };
    const Passo salvaPlano = [](J& t) {
        t.plano->SetSala(1, 0, QStringLiteral("S1"));
        EXPECT_TRUE(t.plano->OnSaveDocument());
    };
    return {
        // The timetable windows: the class's, a teacher's, a room's and a subject's.
        {"class window, the editor deletes the class", turma7A, true, apaga7A, kJanela, nada, clica},
        {"class window, the editor copies another class onto it", turma7A, true, copia8APara7A, kJanela, nada,
         clica},
        {"class window, the editor deletes one of its assignments", turma7A, true,
         [](J& t) { t.atrib->ApagarDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("7A")); }, kJanela,
         nada, clica},
        {"class window of another class, the editor deletes 7A", [](J& t) { t.AbreTurma("8A"); }, true,
         apaga7A, nullptr, nada, clica},
        {"teacher window, the editor deletes the teacher", [](J& t) { ASSERT_NE(t.AbreDocente(1), nullptr); },
         true, [](J& t) { t.atrib->ApagarDocente(1); }, kJanela, nada, clica},
        {"teacher window, the editor deletes a class he teaches",
         [](J& t) { ASSERT_NE(t.AbreDocente(1), nullptr); }, true, apaga7A, kJanela, nada, clica},
        {"room window, the editor deletes a class placed in it",
         [](J& t) { ASSERT_NE(t.AbreSala("S1"), nullptr); }, true, apaga7A, kJanela, nada, clica},
        {"subject window, the editor deletes its class",
         [](J& t) { ASSERT_NE(t.AbreDisciplina("7A", "MAT"), nullptr); }, true, apaga7A, kJanela, nada,
         clica},
        {"subject window, the editor copies another class onto its class",
         [](J& t) { ASSERT_NE(t.AbreDisciplina("7A", "MAT"), nullptr); }, true, copia8APara7A, kJanela, nada,
         clica},
        {"class window, the subjects form deletes one of its assignments",
         [](J& t) {
             ASSERT_NE(t.AbreTurma("7A"), nullptr);
             t.AbreDisciplinasTurma("7A");
         },
         false,
         [](J& t) {
             t.form->OnCommand(32789);
             t.form->OnCommand(32836);
         },
         kJanela, nada, clica},
        // What the editor empties goes at its close, but not from under a window.
        {"teacher window, the editor takes away his last assignment",
         [](J& t) { ASSERT_NE(t.AbreDocente(1), nullptr); }, true,
         [](J& t) {
             EXPECT_TRUE(
                 t.atrib->RetirarDocenteDiscAtrib(1, QStringLiteral("MAT (T)"), QStringLiteral("7A")));
         },
         nullptr, nada, clica},
        {"teacher window, the teacher form deletes him", [](J& t) { ASSERT_NE(t.AbreDocente(3), nullptr); },
         false, [](J& t) { t.ApagaDocente(3); }, kJanela, nada, clica},
        // The undo list alone: 8A's window is open, a lesson of 7A placed as a class window
        // places it (its record names 7A), Ctrl+Z after.
        {"undo list, the editor deletes the class a record names",
         [](J& t) {
             ASSERT_NE(t.AbreTurma("8A"), nullptr);
             ASSERT_EQ(t.Tab()->InsereAulas(nullptr, t.T("7A"), t.D("7A", "POR"), 2, 3, 1), 1);
             ASSERT_EQ(t.frame->GetCmdHorario().size(), 1u);
         },
         true, apaga7A, kJanela, nada,
         [](J& t) {
             t.frame->OnCommand(ID_ANULAR);
             EXPECT_TRUE(t.frame->GetCmdHorario().empty());
         }},
        // A meeting plan names its classes.
        {"meeting plan, the editor deletes one of its classes", [](J& t) { t.AbrePlano(); }, true, apaga7A,
         kPlano, nada, salvaPlano},
        {"meeting plan, the editor deletes each assignment of one of its classes",
         [](J& t) { t.AbrePlano(); }, true,
         [](J& t) {
             EXPECT_TRUE(t.atrib->ApagarDiscAtrib(QStringLiteral("MAT (T)"), QStringLiteral("7A")));
             EXPECT_TRUE(t.atrib->ApagarDiscAtrib(QStringLiteral("POR (T)"), QStringLiteral("7A")));
         },
         nullptr, nada, salvaPlano},
        {"meeting plan, the editor copies onto one of its classes", [](J& t) { t.AbrePlano(); }, true,
         copia8APara7A, kPlano, nada, salvaPlano},
        // The forms on the assignment document and the editor itself, against the record forms.
        {"subjects form, the teacher form deletes a teacher", [](J& t) { t.AbreDisciplinasTurma("7A"); },
         false, [](J& t) { t.ApagaDocente(3); }, kAtribuicao, nada, [](J& t) { t.form->OnCommand(32845); }},
        {"editor, the teacher form deletes a teacher", [](J& t) { ASSERT_NE(t.AbreEditor(), nullptr); },
         false, [](J& t) { t.ApagaDocente(3); }, kAtribuicao, nada, nada},
        // The editor never refuses its own commands; read mode and closing free its undo list.
        {"editor alone deletes the class, then read mode", nada, true, apaga7A, nullptr,
         [](J& t) { t.atrib->AlternaModo(); }, nada},
        {"editor alone copies onto a class, then Ctrl+Z", nada, true, copia8APara7A, nullptr,
         [](J& t) { t.atrib->Anular(); }, nada},
        // One teacher, one timetable: the editor's undo list holds teacher 1's while the teacher
        // form would give him a service; Ctrl+Z in the editor then puts it back.
        {"editor's undo list holds the teacher, the teacher form saves his service",
         [](J& t) {
             ASSERT_NE(t.AbreEditor(), nullptr);
             ASSERT_TRUE(t.atrib->ApagarDocente(1));
         },
         false, [](J& t) { EXPECT_FALSE(t.GravaServico(1)); }, kAtribuicao, [](J& t) { t.atrib->Anular(); },
         [](J& t) { EXPECT_EQ(t.TimetablesOf(1), 1); }},
    };
}

class JanelasDetentorasTabelaTest : public JanelasDetentorasTest,
                                    public ::testing::WithParamInterface<Caso> {};

TEST_P(JanelasDetentorasTabelaTest, NoWindowIsLeftPointingAtAFreedTimetable) {
    const Caso& c = GetParam();
    if (c.abre)
        c.abre(*this);
    if (c.editor) {
        ASSERT_NE(AbreEditor(), nullptr);
    }
    guiao->erros.clear();
    const QString memoria = Modelo::Impressao(Tab(), atrib);
    const QStringList linhas = Linhas();
    const int comandos = atrib ? atrib->GetNumComandos() : 0;
    const size_t registos = frame->GetCmdHorario().size();

    c.apaga(*this);
    if (c.recusa) {
        EXPECT_EQ(Recusas(c.recusa), 1) << guiao->erros.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(guiao->erros.size(), 1);
        EXPECT_EQ(Modelo::Diferencas(memoria, Modelo::Impressao(Tab(), atrib)), QStringList())
            << "memory stays as it was";
        EXPECT_EQ(Modelo::Diferencas(linhas, Linhas()), QStringList()) << "the file stays as it was";
        EXPECT_EQ(atrib ? atrib->GetNumComandos() : 0, comandos);
        EXPECT_EQ(frame->GetCmdHorario().size(), registos);
        guiao->erros.clear();
    } else {
        EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();
    }
    if (c.antesDeFechar)
        c.antesDeFechar(*this);
    FechaEditor();
    Pinta();
    if (c.depois)
        c.depois(*this);
    Pinta();
    guiao->resposta = IDYES;
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    plano.reset();
    EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();

    EXPECT_EQ(NomesEmFalta(Tab()->GetDatabase()), QStringList());
    for (const char* sigla : {"7A", "8A"})
        EXPECT_LE(frame->GetTabHora()->GetSolucao()->FindTurmaHorario(QString::fromLatin1(sigla)) ? 1 : 0, 1);
    for (int numero : {1, 2, 3})
        EXPECT_LE(TimetablesOf(numero), 1) << "teacher " << numero;
    TabHora relida(path, QDir::tempPath());
    EXPECT_EQ(Modelo::Diferencas(Modelo::Impressao(&relida, nullptr), Modelo::Impressao(Tab(), nullptr)),
              QStringList());
    EXPECT_EQ(Modelo::Servicos(&relida), Modelo::Servicos(Tab()));
}

INSTANTIATE_TEST_SUITE_P(Janelas, JanelasDetentorasTabelaTest, ::testing::ValuesIn(Casos()), NomeCaso());

} // namespace janelas_detentoras

// The assignment editor's tree after the one rule refused a command: the item stays where it was,
// still selected, and the document's selection with it; once the window that held what the command
// would free has closed, the same command on the same item goes through.
namespace arvore {

using janelas_detentoras::JanelasDetentorasTest;
using A = JanelasDetentorasTest;

const auto Item = &ItemArvore;

// One row: the window opened beside the editor (it closes afterwards), the tab and item selected
// in the editor, what runs once the editor is open (a dialog's answer, a form on its document, an
// earlier command and the window opened on what it made), the command, the refusal's first words
// and what shows the command done.
struct Caso {
    const char* nome;
    std::function<CHorarioDoc*(A&)> abre;
    int tab;
    QStringList item;
    // Null, or the window opened on what the editor holds.
    std::function<CHorarioDoc*(A&, FakeAtribDialogos&)> prepara;
    std::function<void(A&)> comando;
    const char* recusa;
    std::function<bool(A&, CAtribViewEx*)> feito;
};

void PrintTo(const Caso& c, std::ostream* os) {
    *os << c.nome;
}

std::vector<Caso> Casos() {
    const auto turma7A = [](A& t) { return t.AbreTurma("7A"); };
    const auto nada = [](A&, FakeAtribDialogos&) -> CHorarioDoc* { return nullptr; };
    const auto comando = [](int id) { return [id](A& t) { t.editor->OnCommand(id); }; };
    const auto saiu = [](int tab, QStringList caminho) {
        return [tab, caminho](A&, CAtribViewEx* v) { return Item(v->GetArvore(tab), caminho) == nullptr; };
    };
    return {
        {"a teacher, his window open",
         [](A& t) { return t.AbreDocente(1); },
         2,
         {"Ana Silva"},
         nada,
         comando(33013),
         "Impossivel Apagar. ",
         saiu(2, {"Ana Silva"})},
        {"a subject, the window of one of its classes open",
         turma7A,
         1,
         {"MAT (T)"},
         nada,
         comando(33010),
         "Impossivel Apagar. ",
         saiu(1, {"MAT (T)"})},
        {"an assignment, its class's window open",
         turma7A,
         0,
         {"7A", "MAT (T)"},
         nada,
         comando(32836),
         "Impossivel Apagar. ",
         saiu(0, {"7A", "MAT (T)"})},
        {"a copy onto a class, its window open",
         turma7A,
         0,
         {"8A"},
         [](A&, FakeAtribDialogos& d) -> CHorarioDoc* {
             d.copia =
                 CAtribDialogos::SCopiaAtrib{{QStringLiteral("7A")}, {true, true, true, true, true, true}};
             return nullptr;
         },
         comando(33150),
         "Impossivel Copiar. ",
         saiu(0, {"7A", "MAT (T)"})},
        // The editor's own change keeps the assignment (nothing freed); the subjects form on its
        // document replaces it when the hours change.
        {"a change of an assignment's hours in the subjects form, its class's window open",
         turma7A,
         0,
         {"7A", "MAT (T)"},
         [](A& t, FakeAtribDialogos&) -> CHorarioDoc* {
             t.AbreDisciplinasTurma("7A");
             t.form->OnCommand(32789);
             return nullptr;
         },
         [](A& t) {
             auto* form = qobject_cast<CDiscTurma*>(t.form);
             ASSERT_NE(form, nullptr);
             for (int i = 0; i < 3 && form->GetDisciplina()->currentText() != QLatin1String("MAT"); ++i)
                 form->OnCommand(32845);
             ASSERT_EQ(form->GetDisciplina()->currentText(), QLatin1String("MAT"));
             form->GetHoras()->setText(QStringLiteral("2"));
             form->OnCommand(32845);
         },
         "Impossivel Alterar. ",
         [](A& t, CAtribViewEx*) {
             return t.Numero("SELECT HorasMax FROM AtribuicaoDisciplinas WHERE Turma='7A' AND "
                             "Disciplina='MAT'") == 2;
         }},
        // Ctrl+Z of a copy would free the assignments it made, which a window now shows.
        {"an undo of a copy onto a class, the class's window opened after it",
         [](A&) -> CHorarioDoc* { return nullptr; },
         0,
         {"8A"},
         [](A& t, FakeAtribDialogos& d) -> CHorarioDoc* {
             CAtribViewEx* vista = t.editor->GetVista();
             vista->GetArvore(0)->setCurrentItem(Item(vista->GetArvore(0), {"7A"}));
             d.copia =
                 CAtribDialogos::SCopiaAtrib{{QStringLiteral("8A")}, {true, true, true, true, true, true}};
             t.editor->OnCommand(33150);
             return qobject_cast<CHorarioDoc*>(
                 t.frame->ShowHorarioTurma(t.atrib->FindTurmaHorario(QStringLiteral("8A")), false));
         },
         comando(33018),
         "Impossivel Anular. ",
         saiu(0, {"8A", "MAT (T)"})},
    };
}

class ArvoreRecusaTest : public JanelasDetentorasTest, public ::testing::WithParamInterface<Caso> {};

TEST_P(ArvoreRecusaTest, ARefusedCommandLeavesItsItemSelectedAndGoesThroughOnceTheWindowCloses) {
    const Caso& c = GetParam();
    FakeAtribDialogos dialogos;
    CHorarioDoc* janela = c.abre(*this);
    ASSERT_NE(AbreEditor(), nullptr);
    if (CHorarioDoc* aberta = c.prepara(*this, dialogos))
        janela = aberta;
    ASSERT_NE(janela, nullptr);
    CAtribViewEx* vista = editor->GetVista();
    CTriStateTreeCtrl* tree = vista->GetArvore(c.tab);
    vista->GetSeparadores()->setCurrentIndex(c.tab);
    QTreeWidgetItem* item = Item(tree, c.item);
    ASSERT_NE(item, nullptr);
    tree->setCurrentItem(item);
    const int tipo = atrib->GetTipoSeleccionado();
    guiao->erros.clear();

    c.comando(*this);
    ASSERT_EQ(guiao->erros.size(), 1) << guiao->erros.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(guiao->erros.front().startsWith(QString::fromUtf8(c.recusa)))
        << guiao->erros.front().toStdString();
    EXPECT_TRUE(guiao->erros.front().contains(QString::fromUtf8(janelas_detentoras::kJanela)));
    EXPECT_EQ(Item(tree, c.item), item) << "the item stays";
    EXPECT_EQ(tree->currentItem(), item) << "and stays selected";
    EXPECT_EQ(atrib->GetTipoSeleccionado(), tipo);
    EXPECT_FALSE(c.feito(*this, vista));
    const QString caso = QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
    SaveScreen(editor, QStringLiteral("atribuicao_recusada_") + caso.section(QLatin1Char('/'), -1));

    // The window closes: the same command on the same item goes through.
    guiao->erros.clear();
    guiao->resposta = IDYES;
    for (COrvoView* v : janela->GetViews())
        for (QWidget* w = v; w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                sub->close();
                break;
            }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    ASSERT_EQ(tree->currentItem(), item);
    // The user's click on the tree: the closing window left the focus elsewhere.
    tree->setFocus();
    c.comando(*this);
    EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(c.feito(*this, vista));
    if (form)
        form->parentWidget()->close();
    FechaEditor();
}

INSTANTIATE_TEST_SUITE_P(Arvore, ArvoreRecusaTest, ::testing::ValuesIn(Casos()), NomeCaso());

} // namespace arvore
