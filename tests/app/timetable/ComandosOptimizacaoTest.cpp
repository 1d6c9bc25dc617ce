// Every command that can run beside an optimisation run, tried while a run in its window is held at
// the start of its work (its candidate already built from the current solution's modules): it works
// on its own copy, reads, or is refused with its sentence and nothing changed, in memory or in the
// database; the run then ends by its own rule with the result that an undisturbed run of the same
// seed gives.
#include "ExecucaoRetida.h"
#include "app/TestViews.h"
#include "store/LinhasTabela.h"
#include "support/Dialogos.h"

#include "app/MainFrameOptimiza.h"
#include "controls/ListCtrlEx.h"
#include "controls/MultiTree.h"
#include "forms/DocView.h"
#include "forms/EpocaView.h"
#include "model/Epoca.h"
#include "model/solucao/Modulo.h"
#include "optim/candidato/HorarioModulosUtil.h"
#include "optim/search/AlgoritmoParam.h"
#include "optim/search/HillClimbing.h"
#include "optim/search/OptimizaExecucao.h"
#include "optimui/DlgDistancias.h"
#include "optimui/OptimizaDoc.h"
#include "optimui/OptimizaView.h"
#include "panes/DlgEscMultTurmaView.h"
#include "reportsui/MFCListCtrlEx.h"
#include "reportsui/OrvoListaView.h"
#include "store/ComandosOptimizacao.h"
#include "termsetup/DlgEpoca.h"
#include "timetable/CalendarTurmaView.h"
#include "timetable/HorarioDoc.h"
#include "timetable/OvWndHor.h"

#include <QCheckBox>
#include <QMdiSubWindow>
#include <QTreeWidget>

#include <functional>
#include <optional>

namespace {

using C = ComandosOptimizacao;

class ComandosOptimizacaoTest;

// One command: what was open when the run began, the command as the user runs it while the run is
// held, the gate's row that says what it does, and what is checked once the run has ended. `retida`
// is what the user did meanwhile that the run allows (a legend shown), or what no command could do
// during a run (an undo record pushed), before the state is taken.
struct Comando {
    const char* nome;
    C::Comando entrada;
    std::function<void(ComandosOptimizacaoTest&)> prepara;
    std::function<void(ComandosOptimizacaoTest&)> corre;
    std::function<void(ComandosOptimizacaoTest&)> depois = nullptr;
    std::function<void(ComandosOptimizacaoTest&)> retida = nullptr;
};

void PrintTo(const Comando& c, std::ostream* os) {
    *os << c.nome;
}

class ComandosOptimizacaoTest : public ExecucaoTest, public ::testing::WithParamInterface<Comando> {
public:
    // The commands of the table reach these through the fixture.
    using AppTest::Activo;
    using AppTest::dir;
    using AppTest::recorder;
    using MapasTest::AbreMapa;
    using MapasTest::ImprimePdf;
    using MapasTest::PaginasPdf;

    TurmaHorario* T(const char* sigla) const { return Tab()->GetTurmaHorario(QString::fromLatin1(sigla)); }

    // A run window as the run commands open it, its hill climbing started with the test's seed and
    // held at the latch.
    COptimizaDoc* AbreExecucao(Trinco* trinco, const CHCParam& bloco = BlocoSubidaCurta()) {
        return AbreExecucaoRetida(frame, trinco, 4242, true, bloco);
    }
    // Closes the run window dropping its result.
    void FechaExecucao(COptimizaDoc* doc) { EXPECT_TRUE(Fecha(doc, IDNO)); }
    // The run's result when nothing disturbs it (the same for every row: one school, one seed).
    QStringList Referencia() {
        static std::optional<QStringList> referencia;
        if (!referencia) {
            Trinco solto;
            solto.Solta();
            COptimizaDoc* doc = AbreExecucao(&solto);
            EXPECT_TRUE(EsperaFimColocacao(doc));
            referencia = Posicoes();
            FechaExecucao(doc);
        }
        return *referencia;
    }
    // What the commands could change: the modules, the class grids with their marks, the undo
    // records and the database.
    QStringList Estado() const {
        QStringList e = Posicoes();
        for (const TurmaHorario* t : Tab()->GetSolucao()->GetTurmas())
            for (int d = 1; d <= 5; ++d)
                for (int h = 1; h <= 6; ++h) {
                    const AulaList* aulas = t->GetAulas(d, h);
                    e << QStringLiteral("%1 %2 %3: %4 %5 %6")
                             .arg(t->GetNome())
                             .arg(d)
                             .arg(h)
                             .arg(aulas ? static_cast<int>(aulas->size()) : 0)
                             .arg(t->IsProibida(d, h))
                             .arg(t->GetEscolha(d, h));
                }
        e << QStringLiteral("anular %1").arg(frame->GetCmdHorario().size());
        e << Tudo(Tab()->GetDatabase());
        return e;
    }

    // The class 7A's timetable window, its first view.
    COvWndHor* AbreTurma7A() {
        auto* doc = qobject_cast<CHorarioDoc*>(frame->ShowHorarioTurma(T("7A"), true));
        QCoreApplication::processEvents();
        turma = doc ? doc->GetPrimeiraView() : nullptr;
        return turma;
    }
    // The child window of a view.
    static QMdiSubWindow* Subjanela(QWidget* view) {
        for (QWidget* w = view; w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
                return sub;
        return nullptr;
    }
    // The pane of the choice window that a print or export command opens.
    template <class Pane> Pane* Escolha(int id) {
        frame->OnCommand(id);
        CListaFrame* janela = Janela(frame);
        return janela ? dynamic_cast<Pane*>(janela->GetPane()) : nullptr;
    }
    template <class View> View* VistaActiva() const {
        COrvoChildFrame* child = frame->ActiveChildFrame();
        return child ? qobject_cast<View*>(child->GetView()) : nullptr;
    }
    static QPoint Centro(int dia, int linha) {
        return {COvWndHor::XPrimeiroDia + dia * COvWndHor::PassoDia + COvWndHor::LarguraCelula / 2,
                COvWndHor::YPrimeiraLinha + linha * COvWndHor::PassoHora + COvWndHor::AlturaCelula / 2};
    }
    static void Rato(QWidget* w, QEvent::Type tipo, QPoint p, Qt::MouseButtons botoes,
                     Qt::MouseButton botao) {
        QMouseEvent ev(tipo, QPointF(p), QPointF(w->mapToGlobal(p)), botao, botoes, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }
    QString Ficheiro(const char* nome) const { return dir.filePath(QString::fromLatin1(nome)); }
    static QByteArray Le(const QString& caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    COvWndHor* turma = nullptr;
    CDocView* docentes = nullptr;
    CEpocaView* epocas = nullptr;
    COrvoListaView* lista = nullptr;
    CMapaDoc* mapa = nullptr;
    QString texto;
    std::vector<int> desfeitos, apagados;
};

const Comando kComandos[] = {
    // Main window: the commands enabled while a run window is open.
    {"DistanciaEntreSolucoes", C::Distancias, nullptr,
     [](ComandosOptimizacaoTest& t) {
         NoDialogo<CDlgEpoca>([&t](CDlgEpoca* dlg) {
             const QList<QTreeWidgetItem*> itens =
                 dlg->GetLista()->findItems(QStringLiteral("T1"), Qt::MatchExactly);
             ASSERT_EQ(itens.size(), 1);
             itens.front()->setSelected(true);
             dlg->accept();
             NoDialogo<CDlgDistancias>([&t](CDlgDistancias* d) {
                 t.texto = d->GetTexto();
                 d->accept();
             });
         });
         t.frame->OnCommand(33033);
         // The timetable in memory is the stored one: the open term against it gives zeros.
         EXPECT_TRUE(t.texto.contains(QStringLiteral("T1             ") +
                                      QStringLiteral("    \t0\t0\t\t0.00\t0.00\t0")))
             << t.texto.toStdString();
     }},
    {"ExportarTurmas", C::ExportaHorarios, nullptr,
     [](ComandosOptimizacaoTest& t) {
         t.chooser->resposta = t.Ficheiro("turmas.txt");
         t.chooser->filtroResposta = 2;
         CExportaHorarios::SPedido pedido;
         for (TurmaHorario* h : t.Tab()->GetSolucao()->GetTurmas())
             pedido.horarios << h;
         pedido.nome = QStringLiteral("Turmas");
         CExportaHorarios::Exporta(t.Tab(), pedido);
         t.Tab()->StopExportThread();
         const QByteArray escrito = ComandosOptimizacaoTest::Le(t.Ficheiro("turmas.txt"));
         EXPECT_TRUE(escrito.contains("7A") && escrito.contains("10A1")) << escrito.toStdString();
     }},
    {"ImprimirTurmas", C::ImprimeHorarios, nullptr,
     [](ComandosOptimizacaoTest& t) {
         t.ImprimePdf(t.Ficheiro("turmas.pdf"));
         auto* pane = t.Escolha<CDlgEscMultTurmaView>(32824);
         ASSERT_TRUE(pane);
         pane->GetTree()->expandAll();
         pane->GetTree()->selectAll();
         pane->OnAccept();
         QCoreApplication::processEvents();
         EXPECT_EQ(ComandosOptimizacaoTest::PaginasPdf(t.Ficheiro("turmas.pdf")), 3);
     }},
    {"ImprimirSemanas", C::Calendario, nullptr,
     [](ComandosOptimizacaoTest& t) {
         t.ImprimePdf(t.Ficheiro("semanas.pdf"));
         auto* view = t.Escolha<CCalendarTurmaView>(33185);
         ASSERT_TRUE(view);
         view->GetList()->SelectRow(0);
         view->OnOK();
         QCoreApplication::processEvents();
         EXPECT_GE(ComandosOptimizacaoTest::PaginasPdf(t.Ficheiro("semanas.pdf")), 1);
     }},
    // The undo record of a change made before the run: the command is off and its handler refuses.
    // An undo record (the run's command emptied the list, and no change can push one meanwhile):
    // the command is off, and its handler refuses.
    {"Anular", C::AnulaHorario, nullptr,
     [](ComandosOptimizacaoTest& t) {
         EXPECT_FALSE(ComandosOptimizacaoTest::Activo(t.frame, ID_ANULAR));
         t.frame->UndoCmdHorario();
         EXPECT_TRUE(t.desfeitos.empty());
     },
     // The run has ended, but its window has not kept or dropped the result: still off.
     [](ComandosOptimizacaoTest& t) {
         t.frame->updateActions();
         EXPECT_FALSE(ComandosOptimizacaoTest::Activo(t.frame, ID_ANULAR));
         t.frame->ClearCmdHorario();
     },
     [](ComandosOptimizacaoTest& t) {
         t.frame->AddCmdHorario(std::make_unique<CRegistoTeste>(1, &t.desfeitos, &t.apagados));
         t.frame->updateActions();
     }},
    {"ExportarSigesDigitalis", C::ExportaDigitalis, nullptr,
     [](ComandosOptimizacaoTest& t) {
         t.chooser->resposta = t.Ficheiro("digitalis.xml");
         EXPECT_FALSE(ComandosOptimizacaoTest::Activo(t.frame, 33154));
         t.frame->GetRegistry()->Run(33154);
         EXPECT_FALSE(QFileInfo::exists(t.Ficheiro("digitalis.xml")));
     }},
    {"HillClimbing", C::Investigacao, nullptr,
     [](ComandosOptimizacaoTest& t) {
         EXPECT_FALSE(ComandosOptimizacaoTest::Activo(t.frame, ID_HILL_CLIMBING));
         t.frame->GetRegistry()->Run(ID_HILL_CLIMBING);
         EXPECT_EQ(t.frame->GetTemplate(5)->GetDocuments().size(), 1u);
     }},
    // A timetable window open when the run began.
    {"HorarioApagar", C::EdicaoHorario,
     [](ComandosOptimizacaoTest& t) {
         ASSERT_TRUE(t.AbreTurma7A());
         t.turma->SelectCell(1, 0);
     },
     [](ComandosOptimizacaoTest& t) {
         EXPECT_EQ(t.turma->IsCommandEnabled(32776), std::optional<bool>(false));
         t.turma->OnCommand(32776);
     }},
    {"HorarioProibirArmadoAntes", C::EdicaoHorario,
     [](ComandosOptimizacaoTest& t) {
         ASSERT_TRUE(t.AbreTurma7A());
         t.turma->SelectCell(3, 3);
         t.turma->OnCommand(32811);
     },
     [](ComandosOptimizacaoTest& t) {
         ComandosOptimizacaoTest::Rato(t.turma, QEvent::MouseButtonPress,
                                       ComandosOptimizacaoTest::Centro(3, 3), Qt::LeftButton, Qt::LeftButton);
         ComandosOptimizacaoTest::Rato(t.turma, QEvent::MouseButtonRelease,
                                       ComandosOptimizacaoTest::Centro(3, 3), Qt::NoButton, Qt::LeftButton);
         EXPECT_EQ(t.turma->IsModoProibir(), 0);
     }},
    // The legend shown meanwhile marks the window changed: "Não" would put its grid back.
    {"HorarioFecharNao", C::EdicaoHorario, [](ComandosOptimizacaoTest& t) { ASSERT_TRUE(t.AbreTurma7A()); },
     [](ComandosOptimizacaoTest& t) {
         t.recorder->answer = IDNO;
         EXPECT_FALSE(ComandosOptimizacaoTest::Subjanela(t.turma)->close());
         t.recorder->answer = IDYES;
         // The closing question comes first.
         EXPECT_EQ(t.recorder->questions.size(), 1);
         t.recorder->questions.clear();
     },
     nullptr, [](ComandosOptimizacaoTest& t) { t.turma->OnCommand(32782); }},
    {"HorarioGravar", C::GravaHorario, [](ComandosOptimizacaoTest& t) { ASSERT_TRUE(t.AbreTurma7A()); },
     [](ComandosOptimizacaoTest& t) { t.turma->OnCommand(32794); }, nullptr,
     [](ComandosOptimizacaoTest& t) { t.turma->OnCommand(32782); }},
    {"HorarioExportar", C::LeJanelas, [](ComandosOptimizacaoTest& t) { ASSERT_TRUE(t.AbreTurma7A()); },
     [](ComandosOptimizacaoTest& t) {
         t.chooser->resposta = t.Ficheiro("7A.txt");
         t.chooser->filtroResposta = 2;
         t.turma->OnCommand(32946);
         t.T("7A")->StopExport();
         EXPECT_TRUE(ComandosOptimizacaoTest::Le(t.Ficheiro("7A.txt")).contains("7A"));
     }},
    // A record form open when the run began, in read mode, then in edit mode with a name typed.
    {"DocenteEditar", C::AlteraDados,
     [](ComandosOptimizacaoTest& t) {
         t.frame->OnCommand(32803);
         t.docentes = t.VistaActiva<CDocView>();
         ASSERT_TRUE(t.docentes);
     },
     [](ComandosOptimizacaoTest& t) {
         t.docentes->OnEditar();
         EXPECT_TRUE(t.docentes->IsReadOnly());
     }},
    {"DocenteGravar", C::AlteraDados,
     [](ComandosOptimizacaoTest& t) {
         t.frame->OnCommand(32803);
         t.docentes = t.VistaActiva<CDocView>();
         ASSERT_TRUE(t.docentes);
         t.docentes->OnEditar();
         ASSERT_FALSE(t.docentes->IsReadOnly());
         t.docentes->GetNome()->setText(QStringLiteral("Outro Nome"));
     },
     [](ComandosOptimizacaoTest& t) {
         t.docentes->OnEditar();
         EXPECT_FALSE(t.docentes->IsReadOnly()) << "the record stays typed";
         EXPECT_EQ(t.docentes->GetNome()->text(), QStringLiteral("Outro Nome"));
     },
     [](ComandosOptimizacaoTest& t) { t.docentes->OnEscape(); }},
    // The term form in edit mode on the open term, which has a week: a new calendar would delete
    // the stored week.
    {"EpocaGerarCalendario", C::AlteraDados,
     [](ComandosOptimizacaoTest& t) {
         t.frame->OnCommand(32799);
         t.epocas = t.VistaActiva<CEpocaView>();
         ASSERT_TRUE(t.epocas);
         t.epocas->OnEditar();
         ASSERT_FALSE(t.epocas->IsReadOnly());
     },
     [](ComandosOptimizacaoTest& t) {
         t.epocas->OnGerarCalendario();
         EXPECT_EQ(t.Tab()->GetEpoca(1)->GetSemanas().size(), 2u);
     },
     [](ComandosOptimizacaoTest& t) { t.epocas->OnEscape(); }},
    // A report list and an overview map open when the run began.
    {"ListaOrdenar", C::LeJanelas,
     [](ComandosOptimizacaoTest& t) {
         t.frame->OnCommand(32797);
         t.lista = t.VistaActiva<COrvoListaView>();
         ASSERT_TRUE(t.lista);
     },
     [](ComandosOptimizacaoTest& t) {
         const int linhas = t.lista->GetListCtrl()->topLevelItemCount();
         t.lista->OnHeaderClick(1);
         EXPECT_EQ(t.lista->GetListCtrl()->topLevelItemCount(), linhas);
     }},
    {"MapaExportar", C::LeJanelas,
     [](ComandosOptimizacaoTest& t) {
         t.mapa = t.AbreMapa(t.frame, 32930);
         ASSERT_TRUE(t.mapa);
     },
     [](ComandosOptimizacaoTest& t) {
         t.chooser->resposta = t.Ficheiro("mapa.csv");
         t.mapa->OnExportar();
         EXPECT_TRUE(ComandosOptimizacaoTest::Le(t.Ficheiro("mapa.csv")).contains("7A"));
     }},
};

TEST_P(ComandosOptimizacaoTest, WorksOnACopyReadsOrIsRefusedAndTheRunEndsWithItsResult) {
    const Comando& c = GetParam();
    frame = Inicia();
    ASSERT_TRUE(frame);
    frame->show();
    const QStringList esperado = Referencia();
    ASSERT_FALSE(esperado.isEmpty());
    if (c.prepara)
        c.prepara(*this);
    if (HasFatalFailure())
        return;

    Trinco trinco;
    COptimizaDoc* doc = AbreExecucao(&trinco);
    trinco.EsperaChegada();
    ASSERT_TRUE(Tab()->IsOptimizacaoEmCurso());
    if (c.retida)
        c.retida(*this);
    const QStringList antes = Estado();
    recorder->errors.clear();
    c.corre(*this);
    const C::Entrada& entrada = C::Descricao(c.entrada);
    if (entrada.decisao == C::Recusa) {
        EXPECT_EQ(recorder->errors, QStringList{QString::fromUtf8(entrada.recusa) + QLatin1Char(' ') +
                                                QString::fromUtf8(C::Motivo) + QLatin1Char(' ')});
        EXPECT_EQ(Estado(), antes) << "nothing changed";
    } else {
        EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('\n')).toStdString();
    }

    trinco.Solta();
    EXPECT_TRUE(EsperaFimColocacao(doc));
    EXPECT_FALSE(Tab()->IsOptimizacaoEmCurso());
    EXPECT_EQ(Posicoes(), esperado);
    if (c.depois)
        c.depois(*this);
    FechaExecucao(doc);
}

INSTANTIATE_TEST_SUITE_P(Comandos, ComandosOptimizacaoTest, ::testing::ValuesIn(kComandos),
                         [](const ::testing::TestParamInfo<Comando>& info) {
                             return std::string(info.param.nome);
                         });

// The reported case: "Distância entre Soluções" again and again beside a run that is not held and
// goes on for long. The run goes on, and, interrupted, ends with its best timetable written into the
// solution; under ThreadSanitizer nothing of the two threads races.
TEST_F(ComandosOptimizacaoTest, DistancesBesideARunningRunLeaveItRunning) {
    frame = Inicia();
    ASSERT_TRUE(frame);
    CHCParam longa = BlocoSubidaCurta();
    longa.m_nIterSemMelhoriaHC = longa.m_nTotalIteracoes = 100000000;
    // The run is let go once its worker has come: it is running when the commands begin.
    Trinco partida;
    COptimizaDoc* doc = AbreExecucao(&partida, longa);
    const qsizetype modulos = Posicoes().size();
    partida.EsperaChegada();
    partida.Solta();
    for (int i = 0; i < 3; ++i) {
        NoDialogo<CDlgEpoca>([this](CDlgEpoca* dlg) {
            dlg->GetLista()->findItems(QStringLiteral("T1"), Qt::MatchExactly).front()->setSelected(true);
            dlg->accept();
            NoDialogo<CDlgDistancias>([this](CDlgDistancias* d) {
                texto = d->GetTexto();
                d->accept();
            });
        });
        frame->OnCommand(33033);
        EXPECT_TRUE(texto.contains(QStringLiteral("T1"))) << texto.toStdString();
        // What the run handed to this thread meanwhile is written between two commands.
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(doc->IsRunning());
    EXPECT_TRUE(doc->CanBreakOptimizacao());
    const QString log = qobject_cast<COptimizaView*>(doc->GetViews().front())->GetTexto();
    EXPECT_TRUE(log.contains(QStringLiteral("Interrupção da otimização"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("falhou")));
    EXPECT_EQ(Posicoes().size(), modulos);
    FechaExecucao(doc);
}

} // namespace
