// "Não" to a timetable window's save question, on the demo school's placed timetable: every
// window kind, after edits of its own and of other windows. The window's question is the only
// one asked and nothing is written: the database is as it was before the edit (every table); where
// another open window's unsaved edit keeps something from coming back, the close is refused with
// that window named, until it has been decided; and memory is what the database holds, as a
// second store reading the file finds it.
#include "TimetableFixture.h"

#include "support/BaseOcupada.h"
#include "support/Espera.h"

#include "assignui/DlgMudaSala.h"
#include "framework/DlgPrfOc.h"
#include "model/AulaApoio.h"
#include "model/AulaPrf.h"
#include "model/AulaSala.h"
#include "model/AulaTurma.h"
#include "model/Dia.h"
#include "model/GrupoDisc.h"
#include "model/solucao/SolucaoHorario.h"
#include "panes/ListDockPane.h"
#include "pickers/InputDlg.h"
#include "store/LinhasTabela.h"
#include "timetable/DragRect.h"
#include "timetable/OvWndHorTurma.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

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
        if (!professor->GetObservacoes().isEmpty())
            linhas << nome + QStringLiteral(" observações: ") + professor->GetObservacoes();
        Grelha(linhas, nome, professor->GetGrelha(), false);
        Grelha(linhas, nome, professor->GetGrelhaApoio(), false);
    }
    for (const SalaHorario* sala : solucao->GetSalas())
        Grelha(linhas, QStringLiteral("sala ") + sala->GetNome(), sala->GetGrelha(), false);
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// The small demo school, its program started, with what its windows' "Não" are checked against.
class RepoeNaoFixture : public TimetableTest {
public:
    using TimetableTest::Count;
    using TimetableTest::CtrlZ;
    using TimetableTest::D;
    using TimetableTest::frame;
    using TimetableTest::guiao;
    using TimetableTest::P;
    using TimetableTest::path;
    using TimetableTest::S;
    using TimetableTest::T;
    using TimetableTest::Tab;

    void SetUp() override {
        TimetableTest::SetUp();
        ASSERT_NE(ArrancaEscolaDemo(m_Prepara), nullptr);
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
    // The window the active one, as a click on it makes it.
    void Activa(COvWndHor* view) {
        frame->GetMdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Moldura(view)));
        QCoreApplication::processEvents();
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

    // "Mudar Sala" takes the dialog's other room.
    void EscolheOutraSala() {
        COvWndHorTurma::SetDlgMudaSala([this](TabHora* tab, TurmaHorario* turma, int dia, int hora, int& n) {
            TDlgMudaSala dlg(tab, frame->GetLink(), turma, dia, hora, n, frame);
            auto* salas = dlg.findChild<QComboBox*>(QStringLiteral("103"));
            salas->setCurrentIndex(salas->currentIndex() == 0 ? 1 : 0);
            dlg.findChild<QPushButton*>(QStringLiteral("32813"))->click();
        });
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

    // Closes the window with that answer to its question, the boxes and questions before forgotten;
    // whether it closed.
    bool Fecha(COvWndHor* view, int resposta) {
        guiao->perguntas.clear();
        guiao->erros.clear();
        guiao->resposta = resposta;
        const bool fechou = Moldura(view)->close();
        QCoreApplication::processEvents();
        return fechou;
    }
    // A case's edits, "Sim" to their questions: the window they return, changed; null, the
    // failure said, otherwise.
    COvWndHor* Edita(const std::function<COvWndHor*(RepoeNaoFixture&)>& edita) {
        guiao->resposta = IDYES;
        COvWndHor* view = edita(*this);
        if (HasFatalFailure())
            return nullptr;
        EXPECT_TRUE(view && view->GetHorarioDoc()->IsModified());
        return view && view->GetHorarioDoc()->IsModified() ? view : nullptr;
    }

    // "Época > Gravar" with nothing left to save: the database stays as expected and the file is
    // not written at all.
    void GravaEpocaSemEscrever(const QStringList& esperado) {
        const QByteArray bytes = Ficheiros();
        frame->OnCommand(ID_EPOCA_GRAVAR);
        EXPECT_EQ(Diferencas(esperado, Tudo(Tab()->GetDatabase())), QStringList());
        EXPECT_TRUE(Ficheiros() == bytes) << "the file was written";
    }

    QStringList antes;

protected:
    // Runs on the school's file before the program starts.
    std::function<void(CADODatabase&)> m_Prepara;
};

struct SCasoNao {
    const char* nome;
    // Opens the window that will be closed, edits it (and maybe other windows), returns it.
    std::function<COvWndHor*(RepoeNaoFixture&)> edita;
    // The answers at the close: the window's question, then any further one.
    std::vector<int> respostas{IDNO};
    // Another open window holds unsaved what the copy had: the close is refused, naming it; that
    // window is then closed with this answer, and the first one again with "Não".
    const char* outra = nullptr;
    int respostaOutra = IDNO;
    // Whether the database ends as it was before the edits (the other window's "Não").
    bool comoAntes = true;
    // Whether "Época > Gravar" then writes nothing: not after another window's save left the
    // marks of timetables it changed to be written.
    bool epocaSemNada = true;
};

class RepoeNaoTest : public RepoeNaoFixture, public ::testing::WithParamInterface<SCasoNao> {};

// One command of 12A's window on the cell at (day, hour).
std::function<COvWndHor*(RepoeNaoFixture&)> Em12A(int dia, int hora, int comando) {
    return [=](RepoeNaoFixture& t) -> COvWndHor* {
        COvWndHorTurma* v = t.Turma("12A");
        RepoeNaoTest::Comando(v, dia, hora, comando);
        return v;
    };
}

// The English group's lesson placed from 12A's window in 12A and 12B on Wednesday 08:00: its
// Monday lesson deleted in both classes and saved first, so that the group has an hour to place,
// the term saved too, with the teachers' and rooms' marks that deletion left. The window of the
// class given, whose "Não" the case tries.
std::function<COvWndHor*(RepoeNaoFixture&)> GrupoInseridoDe12A(const char* fecha) {
    return [fecha](RepoeNaoFixture& t) -> COvWndHor* {
        RepoeNaoFixture::Comando(t.Turma("12A"), 1, 2, 32776);
        t.frame->OnCommand(ID_FECHA_TUDO);
        QCoreApplication::processEvents();
        EXPECT_FALSE(t.T("12B")->IsOcupada(1, 2));
        t.frame->OnCommand(ID_EPOCA_GRAVAR);
        t.Fotografa();
        COvWndHorTurma* v = t.Turma("12A");
        v->GetHoraFrame()->GetPane()->SetSelectedRow(
            RepoeNaoFixture::Linha(v, t.D("12A", "ING")->GetDescricao()));
        RepoeNaoFixture::Comando(v, 3, 1, 32778);
        EXPECT_TRUE(t.T("12B")->IsOcupada(3, 1));
        return t.Turma(fecha);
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
     [](RepoeNaoFixture& t) -> COvWndHor* {
         COvWndHorTurma* v = t.Turma("12A");
         t.Move(v, 2, 9, 11);
         return v;
     }},
    {"AulaApagadaEMarcas",
     [](RepoeNaoFixture& t) -> COvWndHor* {
         COvWndHorTurma* v = t.Turma("12A");
         RepoeNaoFixture::Comando(v, 3, 7, 32776);
         RepoeNaoFixture::Proibe(v, 3, 1);
         RepoeNaoFixture::Comando(v, 3, 2, 32919);
         return v;
     }},
    {"SalaDaAulaMudada",
     [](RepoeNaoFixture& t) -> COvWndHor* {
         COvWndHorTurma* v = t.Turma("12A");
         t.EscolheOutraSala();
         RepoeNaoFixture::Comando(v, 2, 9, 32777);
         return v;
     }},
    // A lesson of the English group placed in 12A and 12B at once: the other window, changed by
    // the group's edit alone, goes back with the one closed.
    {"GrupoDeDuasTurmasInserido", GrupoInseridoDe12A("12A")},
    {"GrupoDeDuasTurmasInseridoFechadaAOutra", GrupoInseridoDe12A("12B")},
    // English deleted with "Não" to the group question, Portuguese deleted at Monday 12:00.
    {"AulasApagadasUmaForaDoGrupo",
     [](RepoeNaoFixture& t) -> COvWndHor* {
         COvWndHorTurma* v = t.Turma("12A");
         t.guiao->respostas = {IDNO};
         RepoeNaoFixture::Comando(v, 1, 2, 32776);
         RepoeNaoFixture::Comando(v, 1, 6, 32776);
         EXPECT_FALSE(t.T("12A")->IsOcupada(1, 2));
         EXPECT_FALSE(t.T("12A")->IsOcupada(1, 6));
         return v;
     }},
    // FIL placed in 12A over its teacher's 12B lesson, "Apagar" to the overlap: 12B's window opens
    // with the lesson in its copy, and the teacher, busy in 12A's window now, keeps it from coming
    // back until 12A is put back too.
    {"AulaRetiradaPorOutraTurma",
     [](RepoeNaoFixture& t) -> COvWndHor* {
         t.Tab()->GetParametros().SetPeso(ParamOptimizacao::PesoDocAulasSobrepostas, 10);
         t.guiao->sobreposicao = TDlgPrfOc::Apagar;
         COvWndHorTurma* a = t.Turma("12A");
         RepoeNaoFixture::Comando(a, 2, 9, 32776);
         a->GetHoraFrame()->GetPane()->SetSelectedRow(
             RepoeNaoFixture::Linha(a, t.D("12A", "FIL")->GetDescricao()));
         RepoeNaoFixture::Comando(a, 1, 11, 32778);
         EXPECT_TRUE(t.T("12A")->IsOcupada(1, 11));
         EXPECT_FALSE(t.T("12B")->IsOcupada(1, 11));
         return t.Turma("12B");
     },
     {IDNO},
     "Turma: 12A"},
    // The teacher's notes typed ("Observações") go with the window.
    {"DocenteObservacoes",
     [](RepoeNaoFixture& t) -> COvWndHor* {
         COvWndHor* v = t.Docente(3);
         CInputDlg::SetExecutor([](QString& texto) {
             texto = QStringLiteral("Só às quintas");
             return true;
         });
         v->OnCommand(32781);
         EXPECT_EQ(t.P(3)->GetObservacoes(), QStringLiteral("Só às quintas"));
         return v;
     }},
    {"DocenteMarcasEApoio",
     [](RepoeNaoFixture& t) -> COvWndHor* {
         COvWndHor* v = t.Docente(3);
         RepoeNaoFixture::Proibe(v, 1, RepoeNaoFixture::Livre(t.P(3), 1));
         RepoeNaoFixture::Comando(v, 1, RepoeNaoFixture::Livre(t.P(3), 1, 4), 32918);
         t.frame->OnCommand(32783);
         v->GetHoraFrame()->GetPane()->SetSelectedRow(1);
         const int apoio = RepoeNaoFixture::Livre(t.P(3), 5);
         RepoeNaoFixture::Comando(v, 5, apoio, 32778);
         EXPECT_TRUE(t.P(3)->GetGrelhaApoio()->GetDia(5).HasAulas(apoio));
         return v;
     }},
    // The teacher's, the subject's and the room's windows, edited, while a class window moves
    // and saves a lesson of theirs: the revert gave the lesson back to their grids.
    {"DocenteComAulaMovidaNaTurma",
     [](RepoeNaoFixture& t) { return t.ComAulaMovidaNaTurma(t.Docente(15)); },
     {IDNO},
     nullptr,
     IDNO,
     true,
     false},
    {"DisciplinaComAulaMovidaNaTurma",
     [](RepoeNaoFixture& t) { return t.ComAulaMovidaNaTurma(t.Disciplina("12A", "FIL")); },
     {IDNO},
     nullptr,
     IDNO,
     true,
     false},
    {"SalaComAulaMovidaNaTurma",
     [](RepoeNaoFixture& t) { return t.ComAulaMovidaNaTurma(t.Sala("A2")); },
     {IDNO},
     nullptr,
     IDNO,
     true,
     false},
    {"SalaReservadaEMarcada",
     [](RepoeNaoFixture& t) -> COvWndHor* {
         COvWndHor* v = t.Sala("A2");
         CInputDlg::SetExecutor([](QString& texto) {
             texto = QStringLiteral("Reunião");
             return true;
         });
         RepoeNaoFixture::Comando(v, 1, RepoeNaoFixture::Livre(t.S("A2"), 1), 32971);
         RepoeNaoFixture::Proibe(v, 1, RepoeNaoFixture::Livre(t.S("A2"), 1));
         return v;
     }},
};

TEST_P(RepoeNaoTest, NaoDeixaABaseComoEstavaEAMemoriaComoABase) {
    const SCasoNao& caso = GetParam();
    COvWndHor* view = Edita(caso.edita);
    ASSERT_NE(view, nullptr);
    CHorarioDoc* doc = view->GetHorarioDoc();
    const QString titulo = doc->GetTitle();
    const QString turma =
        dynamic_cast<TurmaHorario*>(view->GetHorario()) ? view->GetHorario()->GetNome() : QString();
    CADODatabase* base = Tab()->GetDatabase();
    const QString estaTurma = QStringLiteral("Turma='%1'").arg(turma);
    const QStringList aulasDestaTurma = Linhas(base, QStringLiteral("Aulas"), estaTurma);

    guiao->perguntas.clear();
    guiao->erros.clear();
    guiao->respostas.assign(caso.respostas.begin(), caso.respostas.end());
    guiao->resposta = IDNO;
    ASSERT_NE(Moldura(view), nullptr);
    if (caso.outra) {
        // "Não" writes nothing: the window stays open and changed, and says which window decides
        // first.
        ASSERT_FALSE(Moldura(view)->close());
        QCoreApplication::processEvents();
        ASSERT_EQ(guiao->erros.size(), 1) << guiao->erros.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(
            guiao->erros[0].contains(QLatin1Char('"') + QString::fromUtf8(caso.outra) + QLatin1Char('"')))
            << guiao->erros[0].toStdString();
        EXPECT_TRUE(doc->IsModified());
        EXPECT_EQ(Tudo(base), antes);
        COvWndHor* outra = nullptr;
        for (QMdiSubWindow* w : frame->GetMdiArea()->subWindowList())
            if (auto* v = qobject_cast<COvWndHor*>(static_cast<COrvoChildFrame*>(w)->GetView());
                v && v->GetHorarioDoc()->GetTitle() == QString::fromUtf8(caso.outra))
                outra = v;
        ASSERT_NE(outra, nullptr);
        guiao->resposta = caso.respostaOutra;
        EXPECT_TRUE(Moldura(outra)->close());
        QCoreApplication::processEvents();
        guiao->perguntas.clear();
        guiao->erros.clear();
        guiao->resposta = IDNO;
    }
    ASSERT_TRUE(Moldura(view)->close());
    QCoreApplication::processEvents();

    ASSERT_EQ(guiao->perguntas.size(), 1) << guiao->perguntas.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(guiao->perguntas[0].startsWith(titulo + QStringLiteral(" foi modificad")));
    EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    EXPECT_EQ(Linhas(base, QStringLiteral("Aulas"), estaTurma), aulasDestaTurma);
    if (caso.comoAntes) {
        EXPECT_EQ(Tudo(base), antes);
    }

    // The other windows the edit opened go without their changes too.
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::processEvents();
    ASSERT_EQ(frame->GetMdiArea()->subWindowList().size(), 0);
    // Nothing the "Não" gave up is left to save: no legend or notes row, no print mark; the file
    // is not written at all.
    if (caso.epocaSemNada)
        GravaEpocaSemEscrever(Tudo(base));
    const TabHora lida(path, pastaDados);
    ASSERT_NE(lida.GetSolucao(), nullptr);
    EXPECT_EQ(Horarios(*Tab()), Horarios(lida));
}

INSTANTIATE_TEST_SUITE_P(Janelas, RepoeNaoTest, ::testing::ValuesIn(Casos),
                         [](const auto& info) { return std::string(info.param.nome); });

// The subject groups of a class's edits: 12A's English (ING, Monday 09:05, hour 2) goes with
// 12B's in the group "Inglês 12A-12B", made a same-room group here so that "Mudar Sala" asks too.
// Each command that takes 12A's ING out of the group ("Não" to "Quer continuar com o grupo ?")
// leaves AgrupamentoDisciplinas as stored, and every way out without a save leaves the whole
// database as it was before the command.
const QString kIngles = QStringLiteral("Inglês 12A-12B");

class GrupoNaoTest;

struct SComandoGrupo {
    const char* nome;
    // Prepares what the command needs (saving it), then runs it on 12A's window, which it returns.
    std::function<COvWndHorTurma*(GrupoNaoTest&)> executa;
};
struct SSaidaSemGravar {
    const char* nome;
    std::function<void(GrupoNaoTest&, COvWndHorTurma*)> sai;
    // Whether the program's memory is then what the database holds.
    bool memoriaComoBase;
};

class GrupoNaoTest : public RepoeNaoFixture,
                     public ::testing::WithParamInterface<std::tuple<SComandoGrupo, SSaidaSemGravar>> {
public:
    GrupoNaoTest() {
        m_Prepara = [](CADODatabase& base) {
            base.Execute(QStringLiteral("UPDATE AgrupamentoDisciplinas SET MesmaSala=1 WHERE NomeGrupo=?"),
                         {kIngles});
        };
    }
    // 12A's subject of that sigla chosen in its pane.
    static void EscolheNoPainel(COvWndHorTurma* view, const DiscAtrib* disc) {
        view->GetHoraFrame()->GetPane()->SetSelectedRow(Linha(view, disc->GetDescricao()));
    }
    // The subject groups in memory, one line a member.
    static QStringList Grupos(const TabHora& tab) {
        QStringList linhas;
        for (const GrupoDisc* grupo : tab.GetSolucao()->GetGrupos())
            for (const DiscAtrib* membro : grupo->GetMembros())
                linhas << grupo->GetNome() + QLatin1Char(' ') + membro->GetTurma()->GetNome() +
                              QLatin1Char(' ') + membro->GetDescricao();
        linhas.sort();
        return linhas;
    }
};

const SComandoGrupo ComandosGrupo[] = {
    // The group's Monday hour freed and saved first, so that 12A's ING has an hour to place.
    {"ColocadaSozinha",
     [](GrupoNaoTest& t) {
         RepoeNaoFixture::Comando(t.Turma("12A"), 1, 2, 32776);
         t.frame->OnCommand(ID_FECHA_TUDO);
         QCoreApplication::processEvents();
         t.Fotografa();
         COvWndHorTurma* v = t.Turma("12A");
         GrupoNaoTest::EscolheNoPainel(v, t.D("12A", "ING"));
         t.guiao->resposta = IDNO;
         RepoeNaoFixture::Comando(v, 1, 1, 32778);
         EXPECT_TRUE(t.T("12A")->IsOcupada(1, 1));
         return v;
     }},
    {"Apagada",
     [](GrupoNaoTest& t) {
         COvWndHorTurma* v = t.Turma("12A");
         t.guiao->resposta = IDNO;
         RepoeNaoFixture::Comando(v, 1, 2, 32776);
         return v;
     }},
    {"ApagarAulas",
     [](GrupoNaoTest& t) {
         COvWndHorTurma* v = t.Turma("12A");
         t.guiao->resposta = IDNO;
         QTest::keyClick(v, Qt::Key_T, Qt::ControlModifier);
         EXPECT_FALSE(t.T("12A")->IsOcupada(1, 2));
         return v;
     }},
    {"Arrastada",
     [](GrupoNaoTest& t) {
         COvWndHorTurma* v = t.Turma("12A");
         t.guiao->resposta = IDNO;
         t.Move(v, 1, 2, 1);
         return v;
     }},
    // FIL placed over the ING lesson, "Apagar aula(s) já inserida(s) ?" answered yes: a FIL hour
    // freed and saved first.
    {"ColocadaPorCima",
     [](GrupoNaoTest& t) {
         t.Tab()->GetParametros().SetPeso(ParamOptimizacao::PesoTurmaAulasSobrepostas, 10);
         COvWndHorTurma* v = t.Turma("12A");
         RepoeNaoFixture::Comando(v, 2, 9, 32776);
         RepoeNaoFixture::Grava(v);
         t.Fotografa();
         GrupoNaoTest::EscolheNoPainel(v, t.D("12A", "FIL"));
         t.guiao->respostas = {IDYES, IDNO};
         RepoeNaoFixture::Comando(v, 1, 2, 32778);
         EXPECT_EQ(t.T("12A")->GetAulas(1, 2)->front()->GetDiscAtrib(), t.D("12A", "FIL"));
         return v;
     }},
    {"SalaMudada",
     [](GrupoNaoTest& t) {
         COvWndHorTurma* v = t.Turma("12A");
         t.EscolheOutraSala();
         t.guiao->resposta = IDNO;
         RepoeNaoFixture::Comando(v, 1, 2, 32777);
         return v;
     }},
};

const SSaidaSemGravar SaidasSemGravar[] = {
    {"Nao", [](GrupoNaoTest&, COvWndHorTurma* v) { EXPECT_TRUE(RepoeNaoFixture::Moldura(v)->close()); },
     true},
    {"FechaTudo", [](GrupoNaoTest& t, COvWndHorTurma*) { t.frame->OnCommand(ID_FECHA_TUDO); }, true},
    {"FechaPrograma", [](GrupoNaoTest& t, COvWndHorTurma*) { EXPECT_TRUE(t.frame->close()); }, false},
    // Ctrl+Z while another program holds the database: the undo writes nothing, so nothing waits
    // or fails, and it takes the command back whole; the window then goes with "Não".
    {"AnulaComABaseOcupada",
     [](GrupoNaoTest& t, COvWndHorTurma* v) {
         t.Tab()->GetDatabase()->SetConnectionTimeout(1);
         BaseOcupada outro(t.path);
         ASSERT_TRUE(outro.Ocupada());
         const int esperas = t.Tab()->GetDatabase()->GetNumEsperas();
         RepoeNaoFixture::CtrlZ(v);
         EXPECT_EQ(t.Tab()->GetDatabase()->GetNumEsperas(), esperas);
         EXPECT_TRUE(t.frame->GetCmdHorario().empty());
         EXPECT_NE(t.Tab()->GetGrupoDisc(t.D("12A", "ING")), nullptr);
         outro.Liberta();
         EXPECT_TRUE(RepoeNaoFixture::Moldura(v)->close());
     },
     true},
    // Another window closed empties the undo list: Ctrl+Z then has nothing to take back, and the
    // window keeps its unsaved edit.
    {"AnulaDepoisDeOutraJanela",
     [](GrupoNaoTest& t, COvWndHorTurma* v) {
         EXPECT_TRUE(RepoeNaoFixture::Moldura(t.Turma("7A"))->close());
         QCoreApplication::processEvents();
         RepoeNaoFixture::CtrlZ(v);
     },
     false},
};

TEST_P(GrupoNaoTest, SemGravarAGrupoFicaComoEstavaGuardado) {
    const auto& [comando, saida] = GetParam();
    COvWndHorTurma* view = comando.executa(*this);
    ASSERT_FALSE(HasFailure());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->GetHorarioDoc()->IsModified());
    EXPECT_EQ(Tab()->GetGrupoDisc(D("12A", "ING")), nullptr);
    EXPECT_EQ(guiao->perguntas.filter(QStringLiteral("Quer continuar com o grupo ?")).size() > 0, true);
    guiao->respostas.clear();
    guiao->resposta = IDNO;
    guiao->erros.clear();

    saida.sai(*this, view);
    QCoreApplication::processEvents();
    EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Tudo(Tab()->GetDatabase()), antes);
    if (saida.memoriaComoBase) {
        const TabHora lida(path, pastaDados);
        ASSERT_NE(lida.GetSolucao(), nullptr);
        EXPECT_EQ(Grupos(*Tab()), Grupos(lida));
        EXPECT_EQ(Horarios(*Tab()), Horarios(lida));
        EXPECT_NE(Tab()->GetGrupoDisc(D("12A", "ING")), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Grupos, GrupoNaoTest,
                         ::testing::Combine(::testing::ValuesIn(ComandosGrupo),
                                            ::testing::ValuesIn(SaidasSemGravar)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).nome) + std::get<1>(info.param).nome;
                         });

// Two windows whose unsaved edits meet: 12A deletes MATA on Thursday 12:00 (teacher 8), and 7A,
// its Portuguese lesson there deleted, moves teacher 8's MAT into that hour. 12A's "Não" cannot
// put MATA back while 7A's window holds the hour: it is refused and names 7A, whichever way the
// windows are closed; once 7A has gone without its edits, 12A's "Não" goes through, and the
// database is as it was.
class DuasJanelasTest : public RepoeNaoFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(DuasJanelasTest, ONaoRecusadoNomeiaAOutraJanelaENadaEGravado) {
    const std::string via = GetParam();
    COvWndHorTurma* a12 = Turma("12A");
    Comando(a12, 4, 6, 32776);
    COvWndHorTurma* a7 = Turma("7A");
    Comando(a7, 4, 6, 32776);
    Move(a7, 4, 9, 6);
    ASSERT_FALSE(HasFailure());
    guiao->resposta = IDNO;
    guiao->perguntas.clear();
    guiao->erros.clear();
    const QString recusa = QStringLiteral("\"Turma: 7A\"");

    // 12A asked first: refused, nothing written, 12A still open and changed.
    if (via == "Nao") {
        EXPECT_FALSE(Moldura(a12)->close());
    } else if (via == "FechaTudo") {
        frame->GetMdiArea()->setActiveSubWindow(Moldura(a12));
        frame->OnCommand(ID_FECHA_TUDO);
    } else {
        EXPECT_FALSE(frame->close());
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(frame->GetMdiArea()->subWindowList().size(), 2);
    ASSERT_EQ(guiao->erros.size(), 1) << guiao->erros.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(guiao->erros[0].contains(recusa)) << guiao->erros[0].toStdString();
    EXPECT_TRUE(a12->GetHorarioDoc()->IsModified());
    EXPECT_EQ(Tudo(Tab()->GetDatabase()), antes);
    SaveScreen(frame, QStringLiteral("DuasJanelasRecusa") + QString::fromStdString(via));

    // 7A decided first, then 12A: both "Não".
    guiao->erros.clear();
    if (via == "Nao") {
        EXPECT_TRUE(Moldura(a7)->close());
        EXPECT_TRUE(Moldura(a12)->close());
    } else if (via == "FechaTudo") {
        frame->GetMdiArea()->setActiveSubWindow(Moldura(a7));
        frame->OnCommand(ID_FECHA_TUDO);
    } else {
        EXPECT_TRUE(Moldura(a7)->close());
        EXPECT_TRUE(frame->close());
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 0);
    EXPECT_EQ(Tudo(Tab()->GetDatabase()), antes);
    const TabHora lida(path, pastaDados);
    ASSERT_NE(lida.GetSolucao(), nullptr);
    EXPECT_EQ(Horarios(*Tab()), Horarios(lida));
}

INSTANTIATE_TEST_SUITE_P(Vias, DuasJanelasTest, ::testing::Values("Nao", "FechaTudo", "FechaPrograma"),
                         [](const auto& info) { return std::string(info.param); });

// "Não" on 12A's window, then another program's commit, then 12A's next save (Ctrl+S): the cells
// and the group the "Não" put back are what this program read, so the save asks nothing about
// them and leaves what the other program committed there; only a cell that both changed since
// is asked about. Before the "Não": ING deleted with "Não" to the group question, FIL moved from
// Tuesday hour 9 to 11; after it, FIL moved so again and saved.
struct SCasoNaoEOutro {
    const char* nome;
    const char* outro;
    // Whether the save asks (answered "Não": nothing written).
    bool pergunta;
};

class NaoEOutroProgramaTest : public RepoeNaoFixture, public ::testing::WithParamInterface<SCasoNaoEOutro> {};

const SCasoNaoEOutro CasosNaoEOutro[] = {
    {"NoutraTurma", "UPDATE Aulas SET Fixa=CASE WHEN Fixa<>0 THEN 0 ELSE 1 END WHERE Turma='7A' AND Dia=1",
     false},
    {"NaCelulaReposta",
     "UPDATE Aulas SET Fixa=CASE WHEN Fixa<>0 THEN 0 ELSE 1 END WHERE Turma='12A' AND Dia=1 AND Hora=2",
     false},
    {"NoGrupoReposto", "DELETE FROM AgrupamentoDisciplinas WHERE Turma='12A' AND Disciplina='ING'", false},
    {"NaCelulaAlteradaDeNovo",
     "UPDATE Aulas SET Fixa=CASE WHEN Fixa<>0 THEN 0 ELSE 1 END WHERE Turma='12A' AND Dia=2 AND Hora=9",
     true},
};

TEST_P(NaoEOutroProgramaTest, AGravacaoDepoisDoNaoSoPerguntaPeloQueAmbosAlteraram) {
    const SCasoNaoEOutro& caso = GetParam();
    CADODatabase* base = Tab()->GetDatabase();
    COvWndHorTurma* v = Turma("12A");
    guiao->resposta = IDNO;
    Comando(v, 1, 2, 32776);
    ASSERT_EQ(Tab()->GetGrupoDisc(D("12A", "ING")), nullptr);
    Move(v, 2, 9, 11);
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(Moldura(v)->close());
    QCoreApplication::processEvents();
    ASSERT_EQ(Tudo(base), antes);
    ASSERT_NE(Tab()->GetGrupoDisc(D("12A", "ING")), nullptr);
    {
        // Another program's commit: any other connection to the file.
        CADODatabase outro;
        outro.Open(path);
        outro.Execute(QString::fromUtf8(caso.outro));
    }
    const QStringList antesDaGravacao = Tudo(base);
    ASSERT_NE(antesDaGravacao, antes);
    const QStringList fil9 =
        Linhas(base, QStringLiteral("Aulas"), QStringLiteral("Turma='12A' AND Dia=2 AND Hora=9"));
    ASSERT_EQ(fil9.size(), 1);

    v = Turma("12A");
    Move(v, 2, 9, 11);
    guiao->perguntas.clear();
    guiao->erros.clear();
    QTest::keyClick(v, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();

    ASSERT_EQ(guiao->perguntas.size(), caso.pergunta ? 1 : 0)
        << guiao->perguntas.join(QStringLiteral(" | ")).toStdString();
    if (caso.pergunta) {
        EXPECT_TRUE(guiao->perguntas[0].startsWith(QStringLiteral("Outro programa gravou")))
            << guiao->perguntas[0].toStdString();
    }
    EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(v->GetHorarioDoc()->IsModified(), caso.pergunta);
    QStringList depois = Tudo(base);
    if (caso.pergunta) {
        EXPECT_EQ(depois, antesDaGravacao);
        return;
    }
    // FIL moved, 12A's legend row marked for printing by its save, and every other row as before
    // the save: the other program's commit, the groups.
    const QStringList fil11 =
        Linhas(base, QStringLiteral("Aulas"),
               QStringLiteral("Turma='12A' AND Dia=2 AND Hora=11 AND Disciplina='FIL'"));
    ASSERT_EQ(fil11.size(), 1);
    QStringList esperado = antesDaGravacao;
    esperado.removeOne(fil9[0]);
    depois.removeOne(fil11[0]);
    for (const QString& l : Linhas(base, QStringLiteral("LegendaTurmas"), QStringLiteral("Turma='12A'")))
        if (!esperado.contains(l))
            depois.removeOne(l);
    EXPECT_EQ(Diferencas(esperado, depois), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Commits, NaoEOutroProgramaTest, ::testing::ValuesIn(CasosNaoEOutro),
                         [](const auto& info) { return std::string(info.param.nome); });

// "Época > Gravar" writes 12A with the group row its "Não" left, and the undo list goes with the
// save, as after a window's: Ctrl+Z then takes nothing back, and memory stays what the database
// holds.
class EpocaGravarTest : public RepoeNaoFixture {};

TEST_F(EpocaGravarTest, AsAnulacoesVaoComAGravacaoDaEpoca) {
    COvWndHorTurma* v = Turma("12A");
    guiao->resposta = IDNO;
    Comando(v, 1, 2, 32776);
    ASSERT_EQ(Tab()->GetGrupoDisc(D("12A", "ING")), nullptr);
    frame->OnCommand(ID_EPOCA_GRAVAR);
    EXPECT_TRUE(frame->GetCmdHorario().empty());
    CtrlZ(v);
    EXPECT_EQ(Tab()->GetGrupoDisc(D("12A", "ING")), nullptr);
    EXPECT_FALSE(T("12A")->IsOcupada(1, 2));
    const TabHora lida(path, pastaDados);
    ASSERT_NE(lida.GetSolucao(), nullptr);
    EXPECT_EQ(GrupoNaoTest::Grupos(*Tab()), GrupoNaoTest::Grupos(lida));
    EXPECT_EQ(Horarios(*Tab()), Horarios(lida));
}

// "Não" on a window after another window saved a lesson, a reservation or a group's lesson in an
// hour the first would put back: refused with a box that says what holds the hour, nothing
// written; the first window is then saved ("Sim") over it, and the file holds no clash.
struct SCasoGravadaEntretanto {
    const char* nome;
    // Edits the window to close and another one, saves the other; returns the first.
    std::function<COvWndHor*(RepoeNaoFixture&)> edita;
    const char* ocupacao;
    // Once the first window is saved: the lessons (or reservations) of the hour, which must be one.
    const char* uma;
};

class GravadaEntretantoTest : public RepoeNaoFixture,
                              public ::testing::WithParamInterface<SCasoGravadaEntretanto> {};

const SCasoGravadaEntretanto CasosGravadaEntretanto[] = {
    // 12A's MATA on Thursday 12:00 (teacher 8) deleted; 7A, its Portuguese deleted there, moves
    // teacher 8's MAT into that hour and saves.
    {"Docente",
     [](RepoeNaoFixture& t) -> COvWndHor* {
         COvWndHorTurma* a12 = t.Turma("12A");
         RepoeNaoFixture::Comando(a12, 4, 6, 32776);
         COvWndHorTurma* a7 = t.Turma("7A");
         RepoeNaoFixture::Comando(a7, 4, 6, 32776);
         t.Move(a7, 4, 9, 6);
         RepoeNaoFixture::Grava(a7);
         return a12;
     },
     "o docente ",
     "SELECT COUNT(*) FROM Aulas a JOIN AtribuicaoDocentes d ON d.NumEpoca=a.NumEpoca AND d.Turma=a.Turma "
     "AND d.Disciplina=a.Disciplina AND d.TipoAula=a.TipoAula AND d.Turno=a.NumTurno WHERE a.Dia=4 AND "
     "a.Hora=6 AND d.NumDoc=8"},
    // 12A's Portuguese on Monday 12:00 (room A4) deleted; A4's window reserves that hour and saves.
    {"Sala",
     [](RepoeNaoFixture& t) -> COvWndHor* {
         COvWndHorTurma* a12 = t.Turma("12A");
         RepoeNaoFixture::Comando(a12, 1, 6, 32776);
         COvWndHor* a4 = t.Sala("A4");
         CInputDlg::SetExecutor([](QString& texto) {
             texto = QStringLiteral("Reunião");
             return true;
         });
         RepoeNaoFixture::Comando(a4, 1, 6, 32971);
         RepoeNaoFixture::Grava(a4);
         return a12;
     },
     "a sala A4 está reservada em ",
     "SELECT (SELECT COUNT(*) FROM Aulas WHERE Sala='A4' AND Dia=1 AND Hora=6) + (SELECT COUNT(*) FROM "
     "ProibicaoSalas WHERE Sala='A4' AND Dia=1 AND Hora=6)"},
    // The English group's lesson placed from 12A's window in 12A and 12B on Wednesday 08:00;
    // 12B's window saves its part.
    {"Turma",
     [](RepoeNaoFixture& t) -> COvWndHor* {
         COvWndHor* v = GrupoInseridoDe12A("12A")(t);
         RepoeNaoFixture::Grava(t.Turma("12B"));
         return v;
     },
     "a turma 12B tem a aula de ",
     "SELECT 3 - COUNT(*) FROM Aulas WHERE Disciplina='ING' AND Dia=3 AND Hora=1 AND Turma IN ('12A', "
     "'12B')"},
};

TEST_P(GravadaEntretantoTest, ONaoNaoDeixaDuasAulasNaMesmaHora) {
    const SCasoGravadaEntretanto& caso = GetParam();
    COvWndHor* view = Edita(caso.edita);
    ASSERT_NE(view, nullptr);
    CADODatabase* base = Tab()->GetDatabase();
    Fotografa();

    EXPECT_FALSE(Fecha(view, IDNO));
    ASSERT_EQ(guiao->erros.size(), 1) << guiao->erros.join(QLatin1Char('|')).toStdString();
    const QString recusa =
        QStringLiteral("O horário não pode ser reposto: ") + QString::fromUtf8(caso.ocupacao);
    EXPECT_TRUE(guiao->erros[0].startsWith(recusa)) << guiao->erros[0].toStdString();
    EXPECT_TRUE(view->GetHorarioDoc()->IsModified());
    EXPECT_EQ(Tudo(base), antes);
    SaveScreen(frame, QStringLiteral("GravadaEntretanto") + QString::fromUtf8(caso.nome));

    EXPECT_TRUE(Fecha(view, IDYES));
    EXPECT_EQ(Numero(caso.uma), 1);
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::processEvents();
    const TabHora lida(path, pastaDados);
    ASSERT_NE(lida.GetSolucao(), nullptr);
    EXPECT_EQ(Horarios(*Tab()), Horarios(lida));
}

INSTANTIATE_TEST_SUITE_P(Horas, GravadaEntretantoTest, ::testing::ValuesIn(CasosGravadaEntretanto),
                         [](const auto& info) { return std::string(info.param.nome); });

// 12A's English on Monday 09:05 deleted with its group ("Sim": 12B's lesson goes too, 12B's window
// opens), then 7A's window opened and closed, which empties the undo list. Every way out offers
// "Não", which puts 12A and 12B back as stored, and nothing is left to save; once 12B's window
// has saved its part, only 12A's save leaves the group whole: OK or Cancel.
struct SCasoGrupoApagado {
    const char* nome;
    std::function<void(RepoeNaoFixture&, COvWndHor*)> sai;
    bool outraGrava = false;
};

class GrupoApagadoTest : public RepoeNaoFixture, public ::testing::WithParamInterface<SCasoGrupoApagado> {};

const SCasoGrupoApagado CasosGrupoApagado[] = {
    {"Nao", [](RepoeNaoFixture&, COvWndHor* v) { EXPECT_TRUE(RepoeNaoFixture::Moldura(v)->close()); }},
    {"FechaTudo",
     [](RepoeNaoFixture& t, COvWndHor* v) {
         t.frame->GetMdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(RepoeNaoFixture::Moldura(v)));
         t.frame->OnCommand(ID_FECHA_TUDO);
     }},
    {"FechaPrograma", [](RepoeNaoFixture& t, COvWndHor*) { EXPECT_TRUE(t.frame->close()); }},
    {"OutraGravou",
     [](RepoeNaoFixture&, COvWndHor* v) { EXPECT_FALSE(RepoeNaoFixture::Moldura(v)->close()); }, true},
};

TEST_P(GrupoApagadoTest, ONaoRepoeTodasAsTurmasDoGrupo) {
    const SCasoGrupoApagado& caso = GetParam();
    COvWndHorTurma* v = Turma("12A");
    guiao->resposta = IDYES;
    Comando(v, 1, 2, 32776);
    ASSERT_FALSE(T("12A")->IsOcupada(1, 2));
    ASSERT_FALSE(T("12B")->IsOcupada(1, 2));
    if (caso.outraGrava) {
        Grava(Turma("12B"));
        Fotografa();
    }
    EXPECT_TRUE(Moldura(Turma("7A"))->close());
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame->GetCmdHorario().empty());

    guiao->perguntas.clear();
    guiao->botoes.clear();
    guiao->erros.clear();
    guiao->resposta = caso.outraGrava ? IDCANCEL : IDNO;
    caso.sai(*this, v);
    QCoreApplication::processEvents();

    ASSERT_EQ(guiao->perguntas.size(), 1) << guiao->perguntas.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(guiao->perguntas[0].startsWith(QStringLiteral("Turma: 12")));
    EXPECT_EQ(guiao->botoes[0], caso.outraGrava ? MB_OKCANCEL : MB_YESNOCANCEL);
    EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();
    CADODatabase* base = Tab()->GetDatabase();
    EXPECT_EQ(Tudo(base), antes);
    if (caso.outraGrava) {
        EXPECT_TRUE(v->GetHorarioDoc()->IsModified());
        EXPECT_FALSE(T("12A")->IsOcupada(1, 2));
        return;
    }
    const TabHora lida(path, pastaDados);
    ASSERT_NE(lida.GetSolucao(), nullptr);
    EXPECT_EQ(Horarios(*Tab()), Horarios(lida));
    EXPECT_TRUE(T("12A")->IsOcupada(1, 2));
    EXPECT_TRUE(T("12B")->IsOcupada(1, 2));
    if (std::string(caso.nome) == "FechaPrograma")
        return;
    // 12B's window, if still open, has nothing to save; the term's save writes nothing.
    frame->OnCommand(ID_FECHA_TUDO);
    QCoreApplication::processEvents();
    EXPECT_EQ(guiao->perguntas.size(), 1);
    EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 0);
    GravaEpocaSemEscrever(antes);
}

INSTANTIATE_TEST_SUITE_P(Saidas, GrupoApagadoTest, ::testing::ValuesIn(CasosGrupoApagado),
                         [](const auto& info) { return std::string(info.param.nome); });

// The same group deletion, then 12B's window shows its legend ("Edição > Legenda") and the user
// drags the box two columns right and one row down, leaving it shown or hiding it again: a legend
// moved is 12B's own edit, so 12A's "Não" does not take 12B back with it: it names 12B's window,
// and 12B keeps its legend where it was dragged and its mark, and its save writes that place. A box
// shown where it was stored is no edit: 12B goes back with 12A, nothing left to save.
struct SCasoLegendaDoGrupo {
    const char* nome;
    bool arrasta;
    bool esconde;
};

class LegendaDoGrupoTest : public RepoeNaoFixture,
                           public ::testing::WithParamInterface<SCasoLegendaDoGrupo> {};

const SCasoLegendaDoGrupo CasosLegendaDoGrupo[] = {
    {"ArrastadaMostrada", true, false},
    {"ArrastadaEscondida", true, true},
    {"MostradaNoSeuLugar", false, false},
};

TEST_P(LegendaDoGrupoTest, ONaoNaoLevaALegendaArrastadaDaOutraTurma) {
    const SCasoLegendaDoGrupo& caso = GetParam();
    COvWndHorTurma* v = Turma("12A");
    guiao->resposta = IDYES;
    Comando(v, 1, 2, 32776);
    ASSERT_FALSE(T("12B")->IsOcupada(1, 2));
    COvWndHorTurma* outra = Turma("12B");
    ASSERT_TRUE(outra->GetHorarioDoc()->IsModified());
    int x = 0;
    int y = 0;
    T("12B")->GetPosicaoLegenda(x, y);
    outra->OnCommand(32782);
    ASSERT_TRUE(outra->IsLegendaVisivel());
    if (caso.arrasta) {
        const QPoint pega = outra->GetLegenda()->GetRect().topLeft() + QPoint(3, 3);
        Arrasta(outra, pega,
                {pega + QPoint(COvWndHor::PassoDia, 0), pega + QPoint(2 * COvWndHor::PassoDia, 0),
                 pega + QPoint(2 * COvWndHor::PassoDia, COvWndHor::PassoHora)});
    }
    if (caso.esconde)
        outra->OnCommand(32782);
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("LegendaDoGrupo") + QString::fromUtf8(caso.nome));
    const QRect caixa = caso.esconde ? QRect() : outra->GetLegenda()->GetRect();
    const QPoint lugar = caso.arrasta ? QPoint(x + 2, y + 1) : QPoint(x, y);

    guiao->perguntas.clear();
    guiao->erros.clear();
    guiao->resposta = IDNO;
    EXPECT_EQ(Moldura(v)->close(), !caso.arrasta);
    QCoreApplication::processEvents();
    EXPECT_EQ(Tudo(Tab()->GetDatabase()), antes);
    EXPECT_EQ(outra->IsLegendaVisivel(), !caso.esconde);
    if (!caso.esconde) {
        EXPECT_EQ(outra->GetLegenda()->GetRect(), caixa);
    }
    if (!caso.arrasta) {
        EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();
        EXPECT_FALSE(outra->GetHorarioDoc()->IsModified());
        EXPECT_TRUE(T("12B")->IsOcupada(1, 2));
        frame->OnCommand(ID_FECHA_TUDO);
        QCoreApplication::processEvents();
        EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 0);
        GravaEpocaSemEscrever(antes);
        return;
    }
    ASSERT_EQ(guiao->erros.size(), 1) << guiao->perguntas.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(guiao->erros[0].contains(QStringLiteral("\"Turma: 12B\""))) << guiao->erros[0].toStdString();
    EXPECT_TRUE(v->GetHorarioDoc()->IsModified());
    EXPECT_TRUE(outra->GetHorarioDoc()->IsModified());
    EXPECT_FALSE(T("12B")->IsOcupada(1, 2));

    // 12B's Ctrl+S writes its lessons and the place the legend was dragged to.
    Activa(outra);
    QTest::keyClick(outra, Qt::Key_S, Qt::ControlModifier);
    QCoreApplication::processEvents();
    EXPECT_FALSE(outra->GetHorarioDoc()->IsModified());
    EXPECT_EQ(Linhas(Tab()->GetDatabase(), QStringLiteral("LegendaTurmas"), QStringLiteral("Turma='12B'")),
              QStringList{QStringLiteral("1|'12B'|%1|%2|1").arg(lugar.x()).arg(lugar.y())});
}

INSTANTIATE_TEST_SUITE_P(Casos, LegendaDoGrupoTest, ::testing::ValuesIn(CasosLegendaDoGrupo),
                         [](const auto& info) { return std::string(info.param.nome); });

// A window saved with its legend shown (Ctrl+S), so that nothing of it is unsaved, then its legend
// box dragged two columns right and one row down (and maybe hidden again, or dragged back where
// it was stored), then the window closed. A legend dragged elsewhere is the window's unsaved edit:
// every way out asks the window's question, "Sim" writes the place, "Não" leaves the file as it
// was and nothing to save, "Cancelar" keeps the window and the box where it was dragged. Dragged
// back to its place, the box leaves nothing to save: the window closes unasked.
enum class SaidaLegenda { CtrlF4, Moldura, FechaTudo, AbrirEpoca, Sair };

struct SCasoLegendaArrastada {
    const char* nome;
    SaidaLegenda saida;
    int resposta;
    bool esconde = false;
    bool volta = false;
    bool docente = false;
};

class LegendaArrastada : public RepoeNaoFixture {
public:
    // The legend shown and the window saved with Ctrl+S: nothing of it unsaved, the database then
    // what "Não" must leave.
    void MostraEGrava(COvWndHor* view) {
        view->OnCommand(32782);
        ASSERT_TRUE(view->IsLegendaVisivel());
        Activa(view);
        QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        ASSERT_FALSE(view->GetHorarioDoc()->IsModified());
        Fotografa();
    }
    // Drags the legend box by that many columns and rows, one column per move; where the box was
    // taken.
    static QPoint ArrastaLegenda(COvWndHor* view, int colunas, int linhas) {
        const QPoint pega = view->GetLegenda()->GetRect().topLeft() + QPoint(3, 3);
        std::vector<QPoint> pontos;
        for (int c = 1; c <= std::abs(colunas); ++c)
            pontos.push_back(pega + QPoint((colunas < 0 ? -c : c) * COvWndHor::PassoDia, 0));
        pontos.push_back(pega + QPoint(colunas * COvWndHor::PassoDia, linhas * COvWndHor::PassoHora));
        Arrasta(view, pega, pontos);
        return pega;
    }
    // The cell position of the box shown.
    static QPoint LugarMostrado(const COvWndHor* view) {
        int x = 0;
        int y = 0;
        EXPECT_TRUE(view->GetPosicaoLegendaMostrada(x, y));
        return {x, y};
    }
};

class LegendaArrastadaTest : public LegendaArrastada,
                             public ::testing::WithParamInterface<SCasoLegendaArrastada> {
public:
    // The teacher window's timetable: 12A's teacher of MATA.
    static constexpr int NumDocente = 8;

    void Sai(COvWndHor* view, SaidaLegenda saida) {
        switch (saida) {
        case SaidaLegenda::CtrlF4: {
            // The window's own key: offscreen, the key event also meets the frame's system-menu key
            // and is dropped as ambiguous, which a display does not do.
            const QList<QAction*> teclas = view->actions();
            const auto fechar = std::find_if(teclas.begin(), teclas.end(), [](const QAction* a) {
                return a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4);
            });
            ASSERT_NE(fechar, teclas.end());
            Activa(view);
            (*fechar)->trigger();
            break;
        }
        case SaidaLegenda::Moldura:
            Moldura(view)->close();
            break;
        case SaidaLegenda::FechaTudo:
            frame->OnCommand(ID_FECHA_TUDO);
            break;
        case SaidaLegenda::AbrirEpoca:
            // The term open again: every window closes first.
            AbreEpocaPeloDialogo(frame, QStringLiteral("1P"));
            break;
        case SaidaLegenda::Sair:
            frame->OnCommand(ID_APP_EXIT);
            break;
        }
        QCoreApplication::processEvents();
    }
};

const SCasoLegendaArrastada CasosLegendaArrastada[] = {
    {"CtrlF4Sim", SaidaLegenda::CtrlF4, IDYES},
    {"CtrlF4Nao", SaidaLegenda::CtrlF4, IDNO},
    {"CtrlF4Cancelar", SaidaLegenda::CtrlF4, IDCANCEL},
    {"MolduraNao", SaidaLegenda::Moldura, IDNO},
    {"FechaTudoSim", SaidaLegenda::FechaTudo, IDYES},
    {"AbrirEpocaNao", SaidaLegenda::AbrirEpoca, IDNO},
    {"SairNao", SaidaLegenda::Sair, IDNO},
    {"SairCancelar", SaidaLegenda::Sair, IDCANCEL},
    {"EscondidaSim", SaidaLegenda::CtrlF4, IDYES, true},
    {"EscondidaNao", SaidaLegenda::CtrlF4, IDNO, true},
    {"DeVoltaAoSeuLugar", SaidaLegenda::CtrlF4, 0, false, true},
    {"DeVoltaEEscondida", SaidaLegenda::CtrlF4, 0, true, true},
    {"DocenteSim", SaidaLegenda::CtrlF4, IDYES, false, false, true},
    {"DocenteNao", SaidaLegenda::FechaTudo, IDNO, false, false, true},
};

TEST_P(LegendaArrastadaTest, ALegendaArrastadaEUmaAlteracaoDaJanela) {
    const SCasoLegendaArrastada& caso = GetParam();
    COvWndHor* v = caso.docente ? Docente(NumDocente) : Turma("12A");
    ASSERT_NE(v, nullptr);
    const auto horario = [&caso](TabHora& tab) -> TemHorario* {
        return caso.docente ? static_cast<TemHorario*>(tab.GetProfessorHorario(NumDocente))
                            : tab.GetTurmaHorario(QStringLiteral("12A"));
    };
    MostraEGrava(v);
    if (HasFatalFailure())
        return;
    int x = 0;
    int y = 0;
    horario(*Tab())->GetPosicaoLegenda(x, y);

    ArrastaLegenda(v, 2, 1);
    if (caso.volta)
        ArrastaLegenda(v, -2, -1);
    ASSERT_EQ(LugarMostrado(v), caso.volta ? QPoint(x, y) : QPoint(x + 2, y + 1));
    const QRect caixa = v->GetLegenda()->GetRect();
    if (caso.esconde)
        v->OnCommand(32782);
    QCoreApplication::processEvents();
    SaveScreen(frame, QStringLiteral("LegendaArrastada") + QString::fromUtf8(caso.nome));
    EXPECT_EQ(v->GetHorarioDoc()->IsModified(), !caso.volta);

    const QPointer<COvWndHor> janela(v);
    const QString titulo = v->GetHorarioDoc()->GetTitle();
    guiao->perguntas.clear();
    guiao->erros.clear();
    guiao->resposta = caso.resposta;
    Sai(v, caso.saida);

    EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();
    if (caso.volta) {
        EXPECT_TRUE(guiao->perguntas.isEmpty()) << guiao->perguntas.join(QLatin1Char('|')).toStdString();
    } else {
        ASSERT_EQ(guiao->perguntas.size(), 1) << guiao->perguntas.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(guiao->perguntas[0].startsWith(titulo + QStringLiteral(" foi modificad")))
            << guiao->perguntas[0].toStdString();
    }
    CADODatabase* base = Tab()->GetDatabase();
    if (caso.resposta == IDCANCEL) {
        ASSERT_FALSE(janela.isNull());
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(v->GetHorarioDoc()->IsModified());
        ASSERT_TRUE(v->IsLegendaVisivel());
        EXPECT_EQ(v->GetLegenda()->GetRect(), caixa);
        EXPECT_EQ(Tudo(base), antes);
        return;
    }
    EXPECT_TRUE(EsperaQue([&] { return janela.isNull(); })) << "the window closes";
    if (caso.resposta == IDYES) {
        TabHora lida(path, pastaDados);
        ASSERT_NE(lida.GetSolucao(), nullptr);
        int lx = 0;
        int ly = 0;
        horario(lida)->GetPosicaoLegenda(lx, ly);
        EXPECT_EQ(QPoint(lx, ly), QPoint(x + 2, y + 1));
        return;
    }
    // "Não" and the box put back: the file as it was before the drag, and nothing left to save.
    EXPECT_EQ(Tudo(base), antes);
    int rx = 0;
    int ry = 0;
    horario(*Tab())->GetPosicaoLegenda(rx, ry);
    EXPECT_EQ(QPoint(rx, ry), QPoint(x, y));
    if (caso.saida == SaidaLegenda::Sair)
        return;
    GravaEpocaSemEscrever(antes);
}

INSTANTIATE_TEST_SUITE_P(Saidas, LegendaArrastadaTest, ::testing::ValuesIn(CasosLegendaArrastada),
                         [](const auto& info) { return std::string(info.param.nome); });

// An undo takes back edits, not the place the legend was dragged to: a forbidden mark, the box
// dragged, the mark undone leave the window changed; the box dragged back leaves it with nothing to
// save, and it closes unasked.
TEST_F(LegendaArrastada, OAnularNaoLevaOLugarDaLegenda) {
    COvWndHorTurma* v = Turma("12A");
    ASSERT_NE(v, nullptr);
    MostraEGrava(v);
    if (HasFatalFailure())
        return;
    const QPoint guardado = LugarMostrado(v);
    const int hora = Livre(T("12A"), 1);
    ASSERT_GT(hora, 0);
    Proibe(v, 1, hora);
    ASSERT_TRUE(T("12A")->IsProibida(1, hora));
    ArrastaLegenda(v, 2, 1);
    ASSERT_NE(LugarMostrado(v), guardado);

    CtrlZ(v);
    EXPECT_FALSE(T("12A")->IsProibida(1, hora));
    EXPECT_TRUE(v->GetHorarioDoc()->IsModified()) << "the legend stays where it was dragged";

    ArrastaLegenda(v, -2, -1);
    ASSERT_EQ(LugarMostrado(v), guardado);
    EXPECT_FALSE(v->GetHorarioDoc()->IsModified());
    const QPointer<COvWndHor> janela(v);
    EXPECT_TRUE(Fecha(v, IDCANCEL));
    EXPECT_TRUE(guiao->perguntas.isEmpty()) << guiao->perguntas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(EsperaQue([&] { return janela.isNull(); })) << "the window closes";
    EXPECT_EQ(Tudo(Tab()->GetDatabase()), antes);
}

// Edits whose lessons come to or leave a teacher's and a room's cells, and a part of them that a
// "Não" takes back: the file then holds what the same edits write without that part, the
// teacher's hours and print mark and the room's print mark included (the window left is saved
// with Ctrl+S and closed, then the term saved). Teacher 8 teaches 12A's MATA and 7A's MAT; the file
// has Thursday 14:30 free for both (12A's MATA on Thursday 12:00 and 7A's MAT at 14:30 deleted),
// and teacher 8's notes row and room A1's legend row as an earlier save left them.
class MarcasDeOutraJanelaTest;

struct SCasoMarcasDeOutraJanela {
    const char* nome;
    // The edits, with the part taken back or without it; the window left to save, if any.
    std::function<COvWndHorTurma*(MarcasDeOutraJanelaTest&, bool comNao)> edita;
};

class MarcasDeOutraJanelaTest : public RepoeNaoFixture,
                                public ::testing::WithParamInterface<SCasoMarcasDeOutraJanela> {
public:
    MarcasDeOutraJanelaTest() {
        m_Prepara = [](CADODatabase& base) {
            base.Execute(QStringLiteral("DELETE FROM Aulas WHERE NumEpoca=1 AND ((Turma='12A' AND Dia=4 AND "
                                        "Hora=6 AND Disciplina='MATA') OR (Turma='7A' AND Dia=4 AND Hora=9 "
                                        "AND Disciplina='MAT'))"),
                         {});
            base.Execute(QStringLiteral("DELETE FROM ObservacoesDocente WHERE NumEpoca=1 AND NumDoc=8"), {});
            base.Execute(QStringLiteral("INSERT INTO ObservacoesDocente VALUES (1, 8, '', 1, 1, -7.0, 0)"),
                         {});
            base.Execute(QStringLiteral("DELETE FROM LegendaSalas WHERE NumEpoca=1 AND Sala='A1'"), {});
            base.Execute(QStringLiteral("INSERT INTO LegendaSalas VALUES (1, 'A1', 1, 1, 0)"), {});
        };
    }

    // The program started again on the school as prepared.
    void Reinicia() {
        guiao->resposta = IDNO;
        frame->ClearCmdHorario();
        frame = nullptr;
        app.reset();
        for (const char* sufixo : {"-wal", "-shm"})
            QFile::remove(path + QLatin1String(sufixo));
        ASSERT_NE(ArrancaEscolaDemo(m_Prepara), nullptr);
    }
    // The class's assignment chosen in its window's pane, placed at (day, hour).
    void Coloca(COvWndHorTurma* view, const char* disc, int dia, int hora) {
        const QByteArray turma = view->GetHorario()->GetNome().toLatin1();
        view->GetHoraFrame()->GetPane()->SetSelectedRow(
            Linha(view, D(turma.constData(), disc)->GetDescricao()));
        Comando(view, dia, hora, 32778);
    }
    static void CtrlS(COvWndHor* view) {
        QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
        EXPECT_FALSE(view->GetHorarioDoc()->IsModified());
    }
    // "Não" on the window: it closes, nothing refused.
    void Nao(COvWndHor* view) {
        EXPECT_TRUE(Fecha(view, IDNO));
        EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();
    }
    // The case's edits, then Ctrl+S on the window left and its close, and "Época > Gravar": the
    // database then.
    QStringList Grava(const SCasoMarcasDeOutraJanela& caso, bool comNao) {
        if (COvWndHorTurma* v = caso.edita(*this, comNao)) {
            Activa(v);
            CtrlS(v);
            EXPECT_TRUE(Moldura(v)->close());
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(frame->GetMdiArea()->subWindowList().size(), 0);
        frame->OnCommand(ID_EPOCA_GRAVAR);
        EXPECT_TRUE(guiao->erros.isEmpty()) << guiao->erros.join(QLatin1Char('|')).toStdString();
        return Tudo(Tab()->GetDatabase());
    }
};

const SCasoMarcasDeOutraJanela CasosMarcasDeOutraJanela[] = {
    // 12A's MATA placed on Thursday 14:30; 7A's MAT placed there too: "Sobreposição: Professor
    // Ocupado", "Sobrepor"; 12A's "Não".
    {"Sobreposta",
     [](MarcasDeOutraJanelaTest& t, bool comNao) {
         COvWndHorTurma* a12 = comNao ? t.Turma("12A") : nullptr;
         if (a12) {
             t.Coloca(a12, "MATA", 4, 9);
             EXPECT_EQ(RepoeNaoFixture::Count(t.S("A1"), 4, 9), 1);
         }
         COvWndHorTurma* a7 = t.Turma("7A");
         t.Tab()->GetParametros().SetPeso(ParamOptimizacao::PesoDocAulasSobrepostas, 10);
         t.guiao->sobreposicao = TDlgPrfOc::Sobrepor;
         t.Coloca(a7, "MAT", 4, 9);
         if (a12) {
             EXPECT_EQ(RepoeNaoFixture::Count(t.P(8), 4, 9), 2);
             t.Nao(a12);
         }
         return a7;
     }},
    // 7A's French on Wednesday 08:15 deleted, which frees room A1 there for 12A's MATA; 12A's
    // "Não".
    {"RetiradaDaSala",
     [](MarcasDeOutraJanelaTest& t, bool comNao) {
         COvWndHorTurma* a7 = t.Turma("7A");
         RepoeNaoFixture::Comando(a7, 3, 1, 32776);
         EXPECT_FALSE(t.T("7A")->IsOcupada(3, 1));
         if (comNao) {
             COvWndHorTurma* a12 = t.Turma("12A");
             t.Coloca(a12, "MATA", 3, 1);
             EXPECT_EQ(RepoeNaoFixture::Count(t.S("A1"), 3, 1), 1);
             t.Nao(a12);
         }
         return a7;
     }},
    // 12A's FIL (teacher 15, room A2) moved from Tuesday 14:30 to 15:35 and saved; then moved back
    // and given up with "Não": the save's changes stay owed.
    {"GravadaNaMesmaJanela",
     [](MarcasDeOutraJanelaTest& t, bool comNao) {
         COvWndHorTurma* a12 = t.Turma("12A");
         t.Move(a12, 2, 9, 11);
         MarcasDeOutraJanelaTest::CtrlS(a12);
         if (!comNao)
             return a12;
         t.Move(a12, 2, 11, 9);
         t.Nao(a12);
         EXPECT_TRUE(t.T("12A")->IsOcupada(2, 11));
         return static_cast<COvWndHorTurma*>(nullptr);
     }},
};

TEST_P(MarcasDeOutraJanelaTest, ONaoDeixaAsMarcasDoQueNaoDesfaz) {
    const SCasoMarcasDeOutraJanela& caso = GetParam();
    const QStringList semNao = Grava(caso, false);
    ASSERT_FALSE(HasFailure());
    Reinicia();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(Diferencas(semNao, Grava(caso, true)), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Casos, MarcasDeOutraJanelaTest, ::testing::ValuesIn(CasosMarcasDeOutraJanela),
                         [](const auto& info) { return std::string(info.param.nome); });

} // namespace
