// The program beside another program on its file (the sqlite3 tool, another ORVO of the multi-user
// set-up), as the user meets it: a save that finds the other's commit on what it writes asks once,
// and "Não" leaves the window with its edit to save; while a statement waits for the other's lock,
// nothing the event loop delivers opens a box inside the wait, and what was held runs after it; an
// export under the other's lock says so once, and every timetable's print mark is the same in
// memory and in the database.
#include "MapasFixture.h"
#include "TimetableFixture.h"

#include "framework/UiMessageHandler.h"
#include "platform/AposEspera.h"
#include "support/BaseOcupada.h"
#include "support/NomeCaso.h"
#include "support/SistemaJanelas.h"
#include "support/TrincoExportacao.h"
#include "timetable/OvWndHorTurma.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

#include <functional>
#include <ostream>
#include <vector>

namespace {

const QString kPergunta = QStringLiteral("Outro programa gravou alterações nestes dados");
const QString kAviso = QStringLiteral("Ligação ao servidor perdida.");

// Every box and question, and whether it came while the program's connection was waiting for a
// lock (a statement started then is refused, VerificaLivre).
class CaixasNaEspera : public GuiaoCaixas {
public:
    explicit CaixasNaEspera(CADODatabase* db) : m_pDb(db) {}
    QStringList naEspera;

    void ShowError(const QString& text) override {
        Nota(text);
        GuiaoCaixas::ShowError(text);
    }
    void ShowBox(const QString& text, const QString& caption, int icon) override {
        Nota(text);
        GuiaoCaixas::ShowBox(text, caption, icon);
    }
    int AskBox(const QString& text, const QString& caption, int buttons, int icon) override {
        Nota(text);
        return GuiaoCaixas::AskBox(text, caption, buttons, icon);
    }

private:
    void Nota(const QString& text) {
        try {
            CADODatabase::VerificaLivre(m_pDb->GetHandle());
        } catch (const CADOException&) {
            naEspera << text;
        }
    }
    CADODatabase* m_pDb;
};

// The tests' school with its lessons stored: 7A's MAT at day 1 hours 1 and 2 and at day 3 hour 1,
// POR at day 2 hour 1. The cases move the MAT of day 3 to hour 4 in 7A's window.
class OutroProgramaTest : public TimetableTest {
protected:
    void SetUp() override {
        TimetableTest::SetUp();
        GuardaAulas7A();
    }

    // Runs 'durante' inside the wait of the program's next statement for the other program's lock,
    // then ends that wait at a later turn (its time-out, come).
    void DuranteAEspera(std::function<void()> durante) {
        const std::shared_ptr<CADODatabase::Connection> ligacao = Tab()->GetDatabase()->GetConnection();
        QMetaObject::invokeMethod(
            qApp,
            [ligacao, durante = std::move(durante)] {
                durante();
                QMetaObject::invokeMethod(
                    qApp, [ligacao] { ligacao->prazo = std::chrono::steady_clock::now(); },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    COvWndHorTurma* AbreEMove() {
        auto* view = Janela<COvWndHorTurma>(AbreTurma("7A"));
        if (!view)
            return nullptr;
        Seleciona(view, 2, 0, 0);
        ArrastaBloco(view, 2, 0, 3);
        return view;
    }
};

// The save of the window, with Ctrl+S or "Época > Gravar", after another program changed the very
// cell the move takes the lesson from: one question; "Não" writes nothing and keeps the window's
// edit, its mark and its undo step; "Sim" at the next save writes the window's.
class OutroProgramaGravacaoTest : public OutroProgramaTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OutroProgramaGravacaoTest, ASaveOverAnotherProgramsCommitAsksAndNoKeepsTheEdit) {
    const bool epoca = GetParam();
    ASSERT_NE(Arranca(), nullptr);
    COvWndHorTurma* view = AbreEMove();
    ASSERT_NE(view, nullptr);
    {
        // Another program's commit: any other connection to the file.
        CADODatabase outro;
        outro.Open(path);
        outro.Execute(QStringLiteral("UPDATE Aulas SET Sala='S2' WHERE Dia=3 AND Hora=1"));
    }
    const auto grava = [&] {
        if (epoca)
            frame->OnCommand(ID_EPOCA_GRAVAR);
        else
            QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    guiao->perguntas.clear();
    guiao->resposta = IDNO;
    grava();
    ASSERT_EQ(guiao->perguntas.size(), 1);
    EXPECT_TRUE(guiao->perguntas[0].startsWith(kPergunta)) << guiao->perguntas[0].toStdString();
    EXPECT_TRUE(guiao->perguntas[0].contains(QStringLiteral("Turma 7A")))
        << guiao->perguntas[0].toStdString();
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=1 AND Sala='S2'"), 1);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=4"), 0);
    EXPECT_TRUE(view->GetHorarioDoc()->IsModified());
    EXPECT_EQ(frame->GetCmdHorario().size(), 1u);
    if (!epoca)
        SaveScreen(frame, QStringLiteral("gravacao_outro_programa_nao"));

    guiao->resposta = IDYES;
    grava();
    EXPECT_EQ(guiao->perguntas.size(), 2);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=1"), 0);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=4"), 1);
    // The window's own save clears its mark ("Época > Gravar" writes the timetables only).
    if (!epoca) {
        EXPECT_FALSE(view->GetHorarioDoc()->IsModified());
    }
}

INSTANTIATE_TEST_SUITE_P(Gravacoes, OutroProgramaGravacaoTest, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "EpocaGravar" : "CtrlS"); });

// A save waits for another program's lock; meanwhile the heartbeat fails (networked work, its
// timer due at once) and an exported item arrives queued. No box opens inside the wait: the save
// goes whole once the other lets go, then the item's mark is written and the heartbeat's warning
// comes. The lock is let go by the test's own queued call, delivered inside the wait after the
// item.
TEST_F(OutroProgramaTest, NothingTheEventLoopDeliversDuringASavesWaitOpensABoxInsideIt) {
    EmRede();
    COrvoSettings::SetUserValue(QStringLiteral("NetTimeout"), 2000);
    ASSERT_NE(Arranca(), nullptr);
    auto caixas = std::make_shared<CaixasNaEspera>(Tab()->GetDatabase());
    const auto anterior = CMessageHandler::Install(caixas);
    COvWndHorTurma* view = AbreEMove();
    ASSERT_NE(view, nullptr);
    ProfessorHorario* docente = P(2);
    docente->SetAlterado(true);
    QString codigo;
    docente->GetCodigo(codigo);

    BaseOcupada outro(path);
    ASSERT_TRUE(outro.Ocupada());
    server.SetReply("<HB>", "<NOK>");
    frame->SetHeartBeatInterval(0);
    frame->StartHeartBeatTimer();
    frame->PostItemExported(codigo, docente->GetTipo());
    bool soltou = false;
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            outro.Liberta();
            soltou = true;
        },
        Qt::QueuedConnection);
    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);

    EXPECT_TRUE(soltou);
    EXPECT_TRUE(caixas->naEspera.isEmpty()) << caixas->naEspera.join(QLatin1Char('|')).toStdString();
    // The save whole: the lesson moved, the window saved.
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=4"), 1);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=1"), 0);
    EXPECT_FALSE(view->GetHorarioDoc()->IsModified());
    // What waited comes after: the mark written, then the warning.
    ASSERT_TRUE(EsperaQue([&] { return caixas->erros.contains(kAviso); }));
    EXPECT_FALSE(docente->IsAlterado());
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM ObservacoesDocente WHERE NumDoc=2 AND Impressao=0"), 1);
    EXPECT_EQ(caixas->erros, QStringList{kAviso});
    EXPECT_TRUE(caixas->naEspera.isEmpty());
    CMessageHandler::Install(anterior);
}

// The main window's close, asked by the window system (its title bar) while a save waits for
// another program's lock: nothing closes inside the wait; the wait ends (its time-out, come) with
// the lock's box, under which the program stays; once that box is answered the program closes,
// asking first about the window whose change was not saved ("Não": nothing written).
TEST_F(OutroProgramaTest, TheWindowSystemsCloseDuringASavesWaitClosesTheProgramAfterTheLocksBox) {
    ASSERT_NE(Arranca(), nullptr);
    const auto anterior = CMessageHandler::Install(std::make_shared<CUiMessageHandler>());
    COvWndHorTurma* view = AbreEMove();
    ASSERT_NE(view, nullptr);
    BaseOcupada outro(path);
    ASSERT_TRUE(outro.Ocupada());
    bool pedido = false;
    DuranteAEspera([&] {
        PedeFechoDoSistema(frame);
        pedido = true;
    });
    bool abertoSobACaixa = false;
    NaCaixa(QStringLiteral("O ficheiro da base de dados está a ser usado por outro programa"),
            [&](QMessageBox* c) {
                abertoSobACaixa = frame->isVisible();
                c->button(QMessageBox::Ok)->click();
            });
    QString pergunta;
    VigiaCaixas::Instancia().Atende(
        "pergunta do fecho",
        [](QWidget* w) {
            auto* c = qobject_cast<QMessageBox*>(w);
            return c && c->text().contains(QStringLiteral("Quer gravar"));
        },
        [&](QWidget* w) {
            auto* c = qobject_cast<QMessageBox*>(w);
            pergunta = c->text();
            c->button(QMessageBox::No)->click();
        });

    QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);

    EXPECT_TRUE(pedido) << "the wait never came";
    EXPECT_TRUE(abertoSobACaixa) << "closed inside the wait or under the box";
    EXPECT_TRUE(EsperaQue([&] { return !frame->isVisible(); })) << "the close was lost";
    EXPECT_TRUE(pergunta.startsWith(QStringLiteral("Turma: 7A foi modificada."))) << pergunta.toStdString();
    outro.Liberta();
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=1"), 1);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=4"), 0);
    CMessageHandler::Install(anterior);
}

// A command typed while a save waits for another program's lock, through its menu ("Época > Sair":
// the menu's accelerator, then the command's letter) or by its shortcut (Ctrl+Z on 7A's window):
// nothing runs inside the wait; the wait ends (its time-out, come) with the lock's box; once that
// box is answered the keys come as typed and the command runs.
struct SComandoNaEspera {
    const char* nome;
    // The save that waits: "Época > Gravar" from the main window's menu, or Ctrl+S on 7A's window
    // with its lesson moved.
    bool janela;
    struct STecla {
        Qt::Key tecla;
        Qt::KeyboardModifiers modificadores;
        const char* texto;
    };
    std::vector<STecla> teclas;
    // What the command leaves: the program ended, or the move undone.
    bool programaTermina;
};

void PrintTo(const SComandoNaEspera& caso, std::ostream* os) {
    *os << caso.nome;
}

class OutroProgramaComandoTest : public OutroProgramaTest,
                                 public ::testing::WithParamInterface<SComandoNaEspera> {};

TEST_P(OutroProgramaComandoTest, ACommandTypedDuringASavesWaitRunsOnceTheLocksBoxIsAnswered) {
    const SComandoNaEspera& caso = GetParam();
    ASSERT_NE(Arranca(), nullptr);
    const auto anterior = CMessageHandler::Install(std::make_shared<CUiMessageHandler>());
    COvWndHorTurma* view = caso.janela ? AbreEMove() : nullptr;
    ASSERT_EQ(view != nullptr, caso.janela);
    QWidget* alvo = caso.janela ? static_cast<QWidget*>(view) : frame;
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, static_cast<int>(LimiteEspera.count())));
    BaseOcupada outro(path);
    ASSERT_TRUE(outro.Ocupada());
    bool tecladas = false;
    DuranteAEspera([&] {
        for (const auto& t : caso.teclas)
            TeclaDoSistema(alvo, t.tecla, t.modificadores, QString::fromLatin1(t.texto));
        tecladas = true;
    });
    bool antesDaCaixa = false;
    NaCaixa(QStringLiteral("O ficheiro da base de dados está a ser usado por outro programa"),
            [&](QMessageBox* c) {
                antesDaCaixa = frame->isVisible() && (!view || !frame->GetCmdHorario().empty());
                c->button(QMessageBox::Ok)->click();
            });

    if (caso.janela)
        QTest::keyClick(view, Qt::Key_S, Qt::ControlModifier);
    else
        frame->OnCommand(ID_EPOCA_GRAVAR);

    EXPECT_TRUE(tecladas) << "the wait never came";
    EXPECT_TRUE(antesDaCaixa) << "the command ran inside the wait or under the box";
    if (caso.programaTermina) {
        EXPECT_TRUE(EsperaQue([&] { return !frame->isVisible(); })) << "the keys were lost";
    } else {
        EXPECT_TRUE(EsperaQue([&] { return frame->GetCmdHorario().empty(); })) << "the keys were lost";
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(T("7A")->IsOcupada(3, 1));
        EXPECT_FALSE(T("7A")->IsOcupada(3, 4));
    }
    EXPECT_EQ(CAposEspera::Retidas(), 0u);
    outro.Liberta();
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=1"), 1);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Dia=3 AND Hora=4"), 0);
    CMessageHandler::Install(anterior);
}

INSTANTIATE_TEST_SUITE_P(
    Comandos, OutroProgramaComandoTest,
    ::testing::Values(SComandoNaEspera{"Epoca_Sair",
                                       false,
                                       {{Qt::Key_P, Qt::AltModifier, "p"}, {Qt::Key_R, Qt::NoModifier, "r"}},
                                       true},
                      SComandoNaEspera{"CtrlZ", true, {{Qt::Key_Z, Qt::ControlModifier, "\x1a"}}, false}),
    NomeCaso());

// The same keys typed into a tab that the waiting save closes, beside another tab: 7A's window
// (its MAT moved, not saved) and 7B's (its POR on day 4 at hour 2 selected, and deleted unsaved in
// one case). 7A's close is answered "Sim" and its save waits for another program's lock; meanwhile
// keys are typed into 7A; the other program lets go, 7A is saved and closes, and 7B takes the focus.
// The keys were typed into 7A: they go nowhere. 7B is as it was (its lesson in memory and in the
// file, its mark), and nothing asks about it.
struct SFechoNaEspera {
    const char* nome;
    std::vector<SComandoNaEspera::STecla> teclas;
    // 7B's lesson deleted beforehand, not saved: a Ctrl+S reaching 7B would write that.
    bool outraAlterada;
};

void PrintTo(const SFechoNaEspera& caso, std::ostream* os) {
    *os << caso.nome;
}

class OutroProgramaFechoTest : public OutroProgramaTest,
                               public ::testing::WithParamInterface<SFechoNaEspera> {
protected:
    void SetUp() override {
        OutroProgramaTest::SetUp();
        Linha("Turmas", "Sigla Titulo", {"7B", "Sétimo B"});
        Atribuicao("7B", "POR", 2, {1});
        Linha("Aulas", "NumEpoca Turma Dia Hora Disciplina TipoAula NumTurno Fixa Sala",
              {1, "7B", 4, 2, "POR", "Teo", 0, 0, "S2"});
    }
    static QMdiSubWindow* MolduraDe(QWidget* view) {
        for (QWidget* w = view; w; w = w->parentWidget())
            if (auto* moldura = qobject_cast<QMdiSubWindow*>(w))
                return moldura;
        return nullptr;
    }
};

TEST_P(OutroProgramaFechoTest, KeysTypedIntoATabItsWaitingSaveClosesGoNowhere) {
    const SFechoNaEspera& caso = GetParam();
    ASSERT_NE(Arranca(), nullptr);
    auto* outra = Janela<COvWndHorTurma>(AbreTurma("7B"));
    ASSERT_NE(outra, nullptr);
    Seleciona(outra, 3, 1, 1);
    if (caso.outraAlterada) {
        QTest::keyClick(outra, Qt::Key_Delete);
        ASSERT_FALSE(T("7B")->IsOcupada(4, 2));
    }
    const bool outraMarcada = outra->GetHorarioDoc()->IsModified();
    ASSERT_EQ(outraMarcada, caso.outraAlterada);
    COvWndHorTurma* view = AbreEMove();
    ASSERT_NE(view, nullptr);
    const QPointer<QMdiSubWindow> moldura = MolduraDe(view);
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame, static_cast<int>(LimiteEspera.count())));
    view->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), view);
    BaseOcupada outro(path);
    ASSERT_TRUE(outro.Ocupada());
    // Inside the save's wait: the keys, and once the wait holds them the other program lets go.
    const size_t retidas = 2 * caso.teclas.size();
    int voltas = 0;
    bool soltou = false;
    std::function<void()> solta = [&] {
        if (CAposEspera::Retidas() < retidas && ++voltas < 100000) {
            QMetaObject::invokeMethod(qApp, solta, Qt::QueuedConnection);
            return;
        }
        outro.Liberta();
        soltou = true;
    };
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            for (const auto& t : caso.teclas)
                TeclaDoSistema(view, t.tecla, t.modificadores, QString::fromLatin1(t.texto));
            solta();
        },
        Qt::QueuedConnection);
    guiao->perguntas.clear();
    guiao->resposta = IDYES;

    EXPECT_TRUE(moldura->close());

    EXPECT_TRUE(soltou) << "the wait never came";
    EXPECT_TRUE(moldura.isNull() || moldura->isHidden());
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7A' AND Dia=3 AND Hora=4"), 1);
    ASSERT_TRUE(EsperaQue([] { return CAposEspera::Retidas() == 0; }));
    QCoreApplication::processEvents();
    ASSERT_EQ(guiao->perguntas.size(), 1) << guiao->perguntas.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(guiao->perguntas[0].startsWith(QStringLiteral("Turma: 7A foi modificada.")));
    EXPECT_TRUE(outra->isVisible());
    EXPECT_EQ(outra->GetHorarioDoc()->IsModified(), outraMarcada);
    EXPECT_EQ(T("7B")->IsOcupada(4, 2), !caso.outraAlterada);
    EXPECT_EQ(Numero("SELECT COUNT(*) FROM Aulas WHERE Turma='7B' AND Dia=4 AND Hora=2"), 1);
    SaveScreen(frame, QStringLiteral("teclas_fecho_espera_") + QString::fromLatin1(caso.nome));
}

INSTANTIATE_TEST_SUITE_P(
    Fechos, OutroProgramaFechoTest,
    ::testing::Values(SFechoNaEspera{"Delete", {{Qt::Key_Delete, Qt::NoModifier, ""}}, false},
                      SFechoNaEspera{"CtrlS", {{Qt::Key_S, Qt::ControlModifier, "\x13"}}, true},
                      SFechoNaEspera{
                          "Delete_CtrlF4",
                          {{Qt::Key_Delete, Qt::NoModifier, ""}, {Qt::Key_F4, Qt::ControlModifier, ""}},
                          false}),
    NomeCaso());

// An export of every teacher's timetable under another program's lock: the first mark waits for
// the lock, the items that arrive meanwhile wait for it, and one box says why; no mark is cleared
// in memory that the database did not clear. Once the other program has let go, a second export
// clears them all, in both.
TEST_F(MapasTest, AnExportUnderAnotherProgramsLockSaysSoOnceAndItsMarksAgree) {
    CMainFrame* frame = Inicia();
    ASSERT_TRUE(frame);
    TabHora* tab = frame->GetTabHora();
    recorder->errors.clear();
    auto chooser = std::make_shared<ChooserExportacao>();
    const auto anterior = CFileChooser::Install(chooser);
    chooser->filtroResposta = 2;
    std::vector<ProfessorHorario*> docentes;
    for (ProfessorHorario* p : tab->GetSolucao()->GetProfessores()) {
        p->SetAlterado(true);
        docentes.push_back(p);
    }
    ASSERT_GE(docentes.size(), 3u);
    const auto concordam = [&] {
        for (ProfessorHorario* p : docentes) {
            CADORecordset rs(tab->GetDatabase());
            rs.Open(
                QStringLiteral("SELECT COUNT(*) FROM ObservacoesDocente WHERE NumEpoca=1 AND NumDoc=? AND "
                               "Impressao=0"),
                {p->GetNumero()});
            QVariant limpa;
            rs.GetFieldValueByIndex(0, limpa);
            EXPECT_EQ(p->IsAlterado(), limpa.toInt() == 0) << p->GetNome().toStdString();
        }
    };
    const auto exporta = [&](const QString& nome) {
        chooser->resposta = dir.filePath(nome);
        CExportaHorarios::SPedido pedido;
        for (ProfessorHorario* p : docentes)
            pedido.horarios << p;
        pedido.nome = QStringLiteral("Docentes");
        pedido.tipo = 1;
        CExportaHorarios::Exporta(tab, pedido);
        ASSERT_NE(tab->GetExportThread(), nullptr);
        tab->GetExportThread()->WaitFim();
        // Every item has arrived (queued) once the worker ends; each has run once the export is over.
        ASSERT_TRUE(EsperaQue([&] { return !frame->IsExportando(); }));
        QCoreApplication::processEvents();
    };
    {
        BaseOcupada outro(path);
        ASSERT_TRUE(outro.Ocupada());
        tab->GetDatabase()->SetConnectionTimeout(1);
        exporta(QStringLiteral("docentes1"));
        ASSERT_TRUE(EsperaQue([&] { return !recorder->errors.isEmpty(); }));
        QCoreApplication::processEvents();
        EXPECT_EQ(recorder->errors.size(), 1) << recorder->errors.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(recorder->errors.value(0).contains(QStringLiteral("está a ser usado por outro programa")))
            << recorder->errors.value(0).toStdString();
        concordam();
    }
    recorder->errors.clear();
    exporta(QStringLiteral("docentes2"));
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
    for (ProfessorHorario* p : docentes)
        EXPECT_FALSE(p->IsAlterado()) << p->GetNome().toStdString();
    concordam();
    CFileChooser::Install(anterior);
}

} // namespace
