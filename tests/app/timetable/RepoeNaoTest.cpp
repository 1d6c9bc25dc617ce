// "Não" to a timetable window's save question, on the demo school's placed timetable: every
// window kind, after edits of its own and of other windows. The window's question is the only
// one asked; the database is as it was before the edit (every table), or, where another
// window's edit keeps something from coming back, the window says so and writes only its own
// timetable; no other class's lesson and no subject group row changes; and memory is what the
// database holds, as a second store reading the file finds it.
#include "TimetableFixture.h"

#include "assignui/DlgMudaSala.h"
#include "framework/DlgPrfOc.h"
#include "model/AulaApoio.h"
#include "model/AulaPrf.h"
#include "model/AulaSala.h"
#include "model/AulaTurma.h"
#include "model/Dia.h"
#include "model/solucao/SolucaoHorario.h"
#include "panes/ListDockPane.h"
#include "pickers/InputDlg.h"
#include "store/LinhasTabela.h"
#include "timetable/OvWndHorTurma.h"

#include <QComboBox>
#include <QPushButton>

#include <algorithm>
#include <functional>

namespace {

// One item of a cell, as text: its class, its assignment, its room, a reservation's text or a
// support lesson's code; a class grid's fixed mark.
QString Item(const Aula* aula, bool fixa) {
    const DiscAtrib* disc = aula->GetDiscAtrib();
    const QString nome =
        disc ? disc->GetTurma()->GetNome() + QLatin1Char(' ') + disc->GetDescricao() : QString();
    auto sala = [](const SalaHorario* s) { return s ? s->GetNome() : QStringLiteral("-"); };
    if (const auto* a = dynamic_cast<const AulaTurma*>(aula))
        return nome + QLatin1Char('@') + sala(a->GetSala()) +
               (fixa && a->IsFixa() ? QStringLiteral(" F") : QString());
    if (const auto* a = dynamic_cast<const AulaPrf*>(aula))
        return nome + QLatin1Char('@') + sala(a->GetSala());
    if (const auto* a = dynamic_cast<const AulaSala*>(aula))
        return a->IsReserva() ? QStringLiteral("reserva ") + a->GetTextoReserva() : nome;
    if (const auto* a = dynamic_cast<const AulaApoio*>(aula))
        return QStringLiteral("apoio %1").arg(a->GetCodigo());
    return QStringLiteral("?");
}

// Every cell of a grid that holds something, with its marks.
void Grelha(QStringList& linhas, const QString& nome, const GrelhaSemanal* grelha, bool fixa) {
    for (int d = 1; d <= grelha->GetNumDias(); ++d) {
        for (const Hora* celula : grelha->GetDia(d).GetCells()) {
            QStringList itens;
            for (const Aula* aula : celula->GetAulas())
                itens << Item(aula, fixa);
            std::sort(itens.begin(), itens.end());
            if (celula->IsProibida())
                itens << QStringLiteral("proibida");
            if (celula->GetEscolha())
                itens << QStringLiteral("escolha %1").arg(celula->GetEscolha());
            if (celula->IsReservada())
                itens << QStringLiteral("reservada");
            if (!itens.isEmpty())
                linhas << QStringLiteral("%1 %2.%3: ").arg(nome).arg(d).arg(celula->GetHora()) +
                              itens.join(QStringLiteral(", "));
        }
    }
}

// What the store holds of the term's timetables: classes, their assignments (with the lessons
// placed), teachers (with their support lessons) and rooms.
QStringList Horarios(const TabHora& tab) {
    QStringList linhas;
    const CSolucaoHorario* solucao = tab.GetSolucao();
    for (const TurmaHorario* turma : solucao->GetTurmas()) {
        Grelha(linhas, turma->GetNome(), turma->GetGrelha(), true);
        for (const DiscAtrib* disc : turma->GetDiscAtribs()) {
            const QString nome = turma->GetNome() + QLatin1Char(' ') + disc->GetDescricao();
            linhas << QStringLiteral("%1: %2 colocadas").arg(nome).arg(disc->GetColocadas());
            Grelha(linhas, nome, disc->GetGrelha(), false);
        }
    }
    for (const ProfessorHorario* professor : solucao->GetProfessores()) {
        const QString nome = QStringLiteral("docente %1").arg(professor->GetNumero());
        Grelha(linhas, nome, professor->GetGrelha(), false);
        Grelha(linhas, nome, professor->GetGrelhaApoio(), false);
    }
    for (const SalaHorario* sala : solucao->GetSalas())
        Grelha(linhas, QStringLiteral("sala ") + sala->GetNome(), sala->GetGrelha(), false);
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

class RepoeNaoTest;

struct SCasoNao {
    const char* nome;
    // Opens the window that will be closed, edits it (and maybe other windows), returns it.
    std::function<COvWndHor*(RepoeNaoTest&)> edita;
    // The answers at the close: the window's question, then any further one.
    std::vector<int> respostas{IDNO};
    // Another window's edit holds what the copy had: the revert says so and writes.
    bool incompleto = false;
};

class RepoeNaoTest : public TimetableTest, public ::testing::WithParamInterface<SCasoNao> {
public:
    using TimetableTest::D;
    using TimetableTest::frame;
    using TimetableTest::guiao;
    using TimetableTest::P;
    using TimetableTest::S;
    using TimetableTest::T;
    using TimetableTest::Tab;

    void SetUp() override {
        TimetableTest::SetUp();
        ASSERT_NE(ArrancaEscolaDemo(), nullptr);
        Fotografa();
    }
    void TearDown() override {
        COvWndHorTurma::SetDlgMudaSala(nullptr);
        CInputDlg::SetExecutor(nullptr);
        TimetableTest::TearDown();
    }

    // What "Não" must leave in the database: taken before the edit, and again after another
    // window's save.
    void Fotografa() { antes = Tudo(Tab()->GetDatabase()); }

    COvWndHorTurma* Turma(const char* sigla) { return Janela<COvWndHorTurma>(AbreTurma(sigla)); }
    COvWndHor* Docente(int numero) { return Janela(AbreDocente(numero)); }
    COvWndHor* Sala(const char* sigla) { return Janela(AbreSala(sigla)); }
    COvWndHor* Disciplina(const char* turma, const char* disc) { return Janela(AbreDisciplina(turma, disc)); }

    static void Seleciona(COvWndHor* view, int dia, int hora) {
        ASSERT_GE(view->GetLinhaDaHora(hora), 0);
        view->SelectCell(dia - 1, view->GetLinhaDaHora(hora));
    }
    static void Comando(COvWndHor* view, int dia, int hora, int comando) {
        Seleciona(view, dia, hora);
        view->OnCommand(comando);
    }
    static void Proibe(COvWndHor* view, int dia, int hora) { Comando(view, dia, hora, 32812); }
    // Drags the lesson at (day, hour) to another hour of the day.
    void Move(COvWndHor* view, int dia, int de, int para) {
        Seleciona(view, dia, de);
        ArrastaBloco(view, dia - 1, view->GetLinhaDaHora(de), view->GetLinhaDaHora(para));
        EXPECT_FALSE(view->GetHorario()->IsOcupada(dia, de));
        EXPECT_TRUE(view->GetHorario()->IsOcupada(dia, para));
    }
    static void Grava(COvWndHor* view) { view->OnCommand(32794); }
    static COrvoChildFrame* Moldura(QWidget* view) {
        for (QWidget* w = view; w; w = w->parentWidget()) {
            if (auto* moldura = qobject_cast<COrvoChildFrame*>(w))
                return moldura;
        }
        return nullptr;
    }
    // The first hour of the day, from that one on, that the term shows and the timetable has free.
    static int Livre(const TemHorario* horario, int dia, int desde = 1) {
        for (int h = desde; h <= horario->GetNumHoras(); ++h) {
            if (horario->GetEpoca()->IsHoraMarcada(h) && horario->IsLivre(dia, h))
                return h;
        }
        return 0;
    }
    // The class window's pane row of the assignment.
    static int Linha(COvWndHorTurma* view, const QString& descricao) {
        CListDockPane* pane = view->GetHoraFrame()->GetPane();
        for (int i = 0; i < pane->GetList()->topLevelItemCount(); ++i) {
            if (pane->GetRowText(i) == descricao)
                return i;
        }
        return -1;
    }

    // The window edited (a mark on a free hour of day 1) while 12A moves FIL to 11:00 on Tuesday
    // and saves.
    COvWndHor* ComAulaMovidaNaTurma(COvWndHor* view) {
        Proibe(view, 1, Livre(view->GetHorario(), 1));
        COvWndHorTurma* turma = Turma("12A");
        Move(turma, 2, 9, 11);
        Grava(turma);
        Fotografa();
        return view;
    }

    QStringList antes;
};

// One command of 12A's window on the cell at (day, hour).
std::function<COvWndHor*(RepoeNaoTest&)> Em12A(int dia, int hora, int comando) {
    return [=](RepoeNaoTest& t) -> COvWndHor* {
        COvWndHorTurma* v = t.Turma("12A");
        RepoeNaoTest::Comando(v, dia, hora, comando);
        return v;
    };
}

const SCasoNao Casos[] = {
    // Class 12A, Monday 09:05: the English lesson of the group of 12A and 12B is fixed. The
    // revert asked whether to go on with the group, deleted 12B's lesson and wrote 12A without
    // its own.
    {"GrupoDeDuasTurmasFixado", Em12A(1, 2, 32922), {IDNO, IDYES}},
    // QUI and AIB of the option group of 12A share a cell; the revert deleted QUI first and, on
    // "Não" to the group question, the group's row.
    {"OpcaoDaTurmaFixada", Em12A(4, 1, 32922), {IDNO, IDNO}},
    {"AulaMovida",
     [](RepoeNaoTest& t) -> COvWndHor* {
         COvWndHorTurma* v = t.Turma("12A");
         t.Move(v, 2, 9, 11);
         return v;
     }},
    {"AulaApagadaEMarcas",
     [](RepoeNaoTest& t) -> COvWndHor* {
         COvWndHorTurma* v = t.Turma("12A");
         RepoeNaoTest::Comando(v, 3, 7, 32776);
         RepoeNaoTest::Proibe(v, 3, 1);
         RepoeNaoTest::Comando(v, 3, 2, 32919);
         return v;
     }},
    {"SalaDaAulaMudada",
     [](RepoeNaoTest& t) -> COvWndHor* {
         COvWndHorTurma* v = t.Turma("12A");
         COvWndHorTurma::SetDlgMudaSala([&t](TabHora* tab, TurmaHorario* turma, int dia, int hora, int& n) {
             TDlgMudaSala dlg(tab, t.frame->GetLink(), turma, dia, hora, n, t.frame);
             auto* salas = dlg.findChild<QComboBox*>(QStringLiteral("103"));
             salas->setCurrentIndex(salas->currentIndex() == 0 ? 1 : 0);
             dlg.findChild<QPushButton*>(QStringLiteral("32813"))->click();
         });
         RepoeNaoTest::Comando(v, 2, 9, 32777);
         return v;
     }},
    // A lesson of the English group placed in 12A and 12B at once: 12A alone cannot take it out,
    // and 12B keeps it.
    {"GrupoDeDuasTurmasInserido",
     [](RepoeNaoTest& t) -> COvWndHor* {
         // Its Monday lesson deleted in both classes and saved, so that the group has an hour to
         // place.
         RepoeNaoTest::Comando(t.Turma("12A"), 1, 2, 32776);
         t.frame->OnCommand(ID_FECHA_TUDO);
         QCoreApplication::processEvents();
         EXPECT_FALSE(t.T("12B")->IsOcupada(1, 2));
         t.Fotografa();
         COvWndHorTurma* v = t.Turma("12A");
         v->GetHoraFrame()->GetPane()->SetSelectedRow(
             RepoeNaoTest::Linha(v, t.D("12A", "ING")->GetDescricao()));
         RepoeNaoTest::Comando(v, 3, 1, 32778);
         EXPECT_TRUE(t.T("12B")->IsOcupada(3, 1));
         return v;
     },
     {IDNO},
     true},
    // FIL placed in 12A over its teacher's 12B lesson, "Apagar" to the overlap: 12B's window opens
    // with the lesson in its copy, and the teacher, busy in 12A now, keeps it from coming back.
    {"AulaRetiradaPorOutraTurma",
     [](RepoeNaoTest& t) -> COvWndHor* {
         t.Tab()->GetParametros().SetPeso(ParamOptimizacao::PesoDocAulasSobrepostas, 10);
         t.guiao->sobreposicao = TDlgPrfOc::Apagar;
         COvWndHorTurma* a = t.Turma("12A");
         RepoeNaoTest::Comando(a, 2, 9, 32776);
         a->GetHoraFrame()->GetPane()->SetSelectedRow(
             RepoeNaoTest::Linha(a, t.D("12A", "FIL")->GetDescricao()));
         RepoeNaoTest::Comando(a, 1, 11, 32778);
         EXPECT_TRUE(t.T("12A")->IsOcupada(1, 11));
         EXPECT_FALSE(t.T("12B")->IsOcupada(1, 11));
         return t.Turma("12B");
     },
     {IDNO},
     true},
    {"DocenteMarcasEApoio",
     [](RepoeNaoTest& t) -> COvWndHor* {
         COvWndHor* v = t.Docente(3);
         RepoeNaoTest::Proibe(v, 1, RepoeNaoTest::Livre(t.P(3), 1));
         RepoeNaoTest::Comando(v, 1, RepoeNaoTest::Livre(t.P(3), 1, 4), 32918);
         t.frame->OnCommand(32783);
         v->GetHoraFrame()->GetPane()->SetSelectedRow(1);
         const int apoio = RepoeNaoTest::Livre(t.P(3), 5);
         RepoeNaoTest::Comando(v, 5, apoio, 32778);
         EXPECT_TRUE(t.P(3)->GetGrelhaApoio()->GetDia(5).HasAulas(apoio));
         return v;
     }},
    // The teacher's, the subject's and the room's windows, edited, while a class window moves
    // and saves a lesson of theirs: the revert gave the lesson back to their grids.
    {"DocenteComAulaMovidaNaTurma", [](RepoeNaoTest& t) { return t.ComAulaMovidaNaTurma(t.Docente(15)); }},
    {"DisciplinaComAulaMovidaNaTurma",
     [](RepoeNaoTest& t) { return t.ComAulaMovidaNaTurma(t.Disciplina("12A", "FIL")); }},
    {"SalaComAulaMovidaNaTurma", [](RepoeNaoTest& t) { return t.ComAulaMovidaNaTurma(t.Sala("A2")); }},
    {"SalaReservadaEMarcada",
     [](RepoeNaoTest& t) -> COvWndHor* {
         COvWndHor* v = t.Sala("A2");
         CInputDlg::SetExecutor([](QString& texto) {
             texto = QStringLiteral("Reunião");
             return true;
         });
         RepoeNaoTest::Comando(v, 1, RepoeNaoTest::Livre(t.S("A2"), 1), 32971);
         RepoeNaoTest::Proibe(v, 1, RepoeNaoTest::Livre(t.S("A2"), 1));
         return v;
     }},
};

TEST_P(RepoeNaoTest, NaoDeixaABaseComoEstavaEAMemoriaComoABase) {
    const SCasoNao& caso = GetParam();
    guiao->resposta = IDYES;
    COvWndHor* view = caso.edita(*this);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_NE(view, nullptr);
    CHorarioDoc* doc = view->GetHorarioDoc();
    ASSERT_TRUE(doc->IsModified());
    const QString titulo = doc->GetTitle();
    const QString turma =
        dynamic_cast<TurmaHorario*>(view->GetHorario()) ? view->GetHorario()->GetNome() : QString();
    CADODatabase* base = Tab()->GetDatabase();
    const QStringList grupos = Linhas(base, QStringLiteral("AgrupamentoDisciplinas"));
    const QString outras = QStringLiteral("Turma<>'%1'").arg(turma);
    const QStringList aulasOutras = Linhas(base, QStringLiteral("Aulas"), outras);

    guiao->perguntas.clear();
    guiao->erros.clear();
    guiao->respostas.assign(caso.respostas.begin(), caso.respostas.end());
    guiao->resposta = IDNO;
    ASSERT_NE(Moldura(view), nullptr);
    ASSERT_TRUE(Moldura(view)->close());
    QCoreApplication::processEvents();

    ASSERT_EQ(guiao->perguntas.size(), 1) << guiao->perguntas.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(guiao->perguntas[0].startsWith(titulo + QStringLiteral(" foi modificad")));
    EXPECT_EQ(guiao->erros.contains(QStringLiteral("Horário não foi completamente reposto.")),
              caso.incompleto);
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    EXPECT_EQ(Linhas(base, QStringLiteral("AgrupamentoDisciplinas")), grupos);
    EXPECT_EQ(Linhas(base, QStringLiteral("Aulas"), outras), aulasOutras);
    if (!caso.incompleto) {
        EXPECT_EQ(Tudo(base), antes);
    }

    // The other windows the edit opened go without their changes too.
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::processEvents();
    ASSERT_EQ(frame->GetMdiArea()->subWindowList().size(), 0);
    const TabHora lida(path, pastaDados);
    ASSERT_NE(lida.GetSolucao(), nullptr);
    EXPECT_EQ(Horarios(*Tab()), Horarios(lida));
}

INSTANTIATE_TEST_SUITE_P(Janelas, RepoeNaoTest, ::testing::ValuesIn(Casos),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
