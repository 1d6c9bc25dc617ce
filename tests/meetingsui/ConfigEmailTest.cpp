#include "meetings/ReunioesFixture.h"
#include "meetings/SinkSmtp.h"
#include "support/Dialogos.h"
#include "support/FakeFramePrincipal.h"
#include "support/Screens.h"

#include "controls/FMEdit.h"
#include "meetings/CofreSenhas.h"
#include "meetingsui/ConfigEmail.h"
#include "meetingsui/DlgEnvioEmails.h"
#include "meetingsui/DlgServidorEmail.h"
#include "platform/AposEspera.h"
#include "platform/OrvoSettings.h"
#include "reportsui/ListaViewBugs.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <iostream>

namespace {

// A keyring that answers nothing, as a desktop without one.
struct SemCofre : CCofreSenhas {
    std::optional<QString> Le(const QString&, const QString&) override { return std::nullopt; }
    bool Guarda(const QString&, const QString&, const QString&) override { return false; }
    void Esquece(const QString&, const QString&) override {}
};

// Fills the mail server dialog with plain SMTP to this machine at the port and sends.
void EnviaPara(quint16 porta) {
    NoDialogo<CDlgServidorEmail>([porta](CDlgServidorEmail* dlg) {
        dlg->findChild<QLineEdit*>(QStringLiteral("servidor"))->setText(QStringLiteral("127.0.0.1"));
        dlg->findChild<QComboBox*>(QStringLiteral("seguranca"))->setCurrentIndex(CDefinicoesEmail::Nenhuma);
        dlg->findChild<QSpinBox*>(QStringLiteral("porta"))->setValue(porta);
        dlg->findChild<QLineEdit*>(QStringLiteral("remetente"))
            ->setText(QStringLiteral("secretaria@escola.pt"));
        dlg->accept();
    });
}

// Counts the paint events a widget receives.
struct ContaPinturas : QObject {
    int pinturas = 0;
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() == QEvent::Paint)
            ++pinturas;
        return false;
    }
};

} // namespace

// Two configurations of which only the second has a saved plan; Ana (7A) has an address, Eva
// (7A) none; 7A meets in the future, 7B met already.
class ConfigEmailPagina : public ::testing::Test {
protected:
    void SetUp() override {
        COrvoSettings::SetConfigRoot(pasta.path());
        anterior = CCofreSenhas::Install(std::make_shared<SemCofre>());
        ana = e.Docente(1, QStringLiteral("Ana Sousa"), QStringLiteral("ana@escola.pt"));
        e.Turma(QStringLiteral("7A"), {ana, e.Docente(2, QStringLiteral("Eva Reis"))});
        e.Turma(QStringLiteral("7B"), {ana});
        e.Configuracao(1, QStringLiteral("Intercalares"), 30, {});
        e.Configuracao(2, QStringLiteral("1º Período"), 60, {});
        e.Insere("Reunioes", {1, 2, 0, QStringLiteral("7A"), CDateTime(2099, 6, 12, 15, 30).GetOleDate(),
                              QStringLiteral("S12")});
        e.Insere("Reunioes", {1, 2, 1, QStringLiteral("7B"), CDateTime(2020, 6, 12, 15, 30).GetOleDate(),
                              QStringLiteral("S1")});
    }
    void TearDown() override { CCofreSenhas::Install(anterior); }
    std::unique_ptr<CConfigEmail> Pagina() {
        auto p = std::make_unique<CConfigEmail>(&e.tab);
        p->resize(520, 360);
        p->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(p.get()));
        return p;
    }

    QTemporaryDir pasta;
    std::shared_ptr<CCofreSenhas> anterior;
    ScopedMessageRecorder recorder;
    EscolaReunioes e;
    ProfessorHorario* ana = nullptr;
};

TEST_F(ConfigEmailPagina, OffersOnlyConfigurationsWithASavedPlan) {
    auto pagina = Pagina();
    ASSERT_EQ(pagina->GetReunioes()->count(), 1);
    EXPECT_EQ(pagina->GetReunioes()->currentText(), QStringLiteral("1º Período"));
    EXPECT_EQ(pagina->GetReunioes()->currentData().toInt(), 2);
    EXPECT_TRUE(pagina->GetEnviar()->isEnabled());
    EXPECT_EQ(pagina->GetDias()->text(), QStringLiteral("2"));
    EXPECT_FALSE(pagina->IsModified());
    SaveScreen(pagina.get(), QStringLiteral("reunioes_pagina_email"));

    e.bd.db->Execute(QStringLiteral("DELETE FROM Reunioes"));
    pagina->OnInitDialog();
    EXPECT_EQ(pagina->GetReunioes()->count(), 0);
    EXPECT_FALSE(pagina->GetEnviar()->isEnabled());
    pagina->OnEnviarEmails(); // nothing chosen: nothing happens
    EXPECT_TRUE(recorder->errors.isEmpty());
}

TEST_F(ConfigEmailPagina, ApplyStoresZeroDaysAndTheTemplateAsTyped) {
    auto pagina = Pagina();
    const QString texto = QStringLiteral("Caro(a) $NOME$, a reunião d'\"A\" turma $TURMA$.");
    pagina->GetTexto()->setPlainText(texto);
    pagina->GetDias()->setText(QStringLiteral("0"));
    EXPECT_TRUE(pagina->IsModified());
    ASSERT_TRUE(pagina->OnApply());
    EXPECT_FALSE(pagina->IsModified());
    EXPECT_EQ(e.bd.Scalar(QStringLiteral("SELECT EmailMsg FROM Email")).toString(), texto);
    EXPECT_EQ(e.bd.Scalar(QStringLiteral("SELECT DiasAvanco FROM Email")).toInt(), 0);
    // At most 500 characters.
    pagina->GetTexto()->setPlainText(QString(600, QLatin1Char('x')));
    EXPECT_EQ(pagina->GetTexto()->toPlainText().size(), 500);
}

// Days ahead pasted that are not a number: "Enviar Emails" refuses them in their box as leaving it
// does (a beep, the text from the refused character selected, the focus there) and asks for no
// server; with a number it asks.
TEST_F(ConfigEmailPagina, SendingRefusesPastedDaysThatAreNotANumber) {
    auto pagina = Pagina();
    pagina->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(pagina.get()));
    int pedidos = 0;
    NoDialogo<CDlgServidorEmail>([&pedidos](CDlgServidorEmail* dlg) {
        ++pedidos;
        dlg->reject();
    });
    FMEdit* dias = pagina->GetDias();
    dias->setFocus();
    dias->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("2d"));
    QTest::keyClick(dias, Qt::Key_V, Qt::ControlModifier);
    const int beeps = recorder->beeps;
    QTest::mouseClick(pagina->GetEnviar(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(pedidos, 0);
    EXPECT_GE(recorder->beeps - beeps, 1);
    EXPECT_TRUE(dias->hasFocus());
    EXPECT_EQ(dias->selectedText(), QStringLiteral("d"));

    dias->selectAll();
    QTest::keyClicks(dias, QStringLiteral("2"));
    QTest::mouseClick(pagina->GetEnviar(), Qt::LeftButton);
    EXPECT_EQ(pedidos, 1);
    EXPECT_TRUE(recorder->errors.isEmpty()) << recorder->errors.join(QLatin1Char('|')).toStdString();
}

TEST_F(ConfigEmailPagina, SendingAsksForTheServerThenWarnsAndListsWhatCouldNotGo) {
    SinkSmtp sink{QStringList{QStringLiteral("ana@escola.pt")}};
    auto pagina = Pagina();
    std::vector<BugData> falhas;
    pagina->SetMostraFalhas([&](const std::vector<BugData>& f) { falhas = f; });
    pagina->GetTexto()->setPlainText(QStringLiteral("Olá $NOME$"));

    // First a server that cannot be used: refused in the dialog, which stays open.
    NoDialogo<CDlgServidorEmail>([&](CDlgServidorEmail* dlg) {
        dlg->findChild<QLineEdit*>(QStringLiteral("servidor"))->setText(QStringLiteral("smtp.escola.pt"));
        dlg->findChild<QComboBox*>(QStringLiteral("seguranca"))->setCurrentIndex(CDefinicoesEmail::Nenhuma);
        dlg->findChild<QLineEdit*>(QStringLiteral("remetente"))
            ->setText(QStringLiteral("secretaria@escola.pt"));
        dlg->findChild<QLineEdit*>(QStringLiteral("utilizador"))->setText(QStringLiteral("secretaria"));
        dlg->findChild<QLineEdit*>(QStringLiteral("senha"))->setText(QStringLiteral("segredo"));
        dlg->findChild<QCheckBox*>(QStringLiteral("guardar"))->setChecked(true);
        SaveScreen(dlg, QStringLiteral("reunioes_servidor_email"));
        dlg->accept();
        EXPECT_TRUE(dlg->isVisible());
        dlg->findChild<QLineEdit*>(QStringLiteral("servidor"))->setText(QStringLiteral("127.0.0.1"));
        dlg->findChild<QSpinBox*>(QStringLiteral("porta"))->setValue(sink.Porta());
        dlg->accept();
    });
    QTest::mouseClick(pagina->GetEnviar(), Qt::LeftButton);

    // The refused server, the keyring that did not answer, then the end of the sending.
    ASSERT_EQ(recorder->errors.size(), 3);
    EXPECT_EQ(recorder->errors[0],
              QStringLiteral("Sem TLS só é possível enviar para um servidor neste computador."));
    EXPECT_TRUE(recorder->errors[1].contains(QStringLiteral("porta-chaves")));
    EXPECT_EQ(recorder->errors[2],
              QStringLiteral("Avisos enviados: 0 de 1.\n"
                             "Não enviados: 1.\n"
                             "- O servidor de email recusou o destinatário (1)\n"
                             "\n"
                             "Existem algumas reuniões cuja data já é passada!\n"
                             "Existem alguns docentes sem email atribuido!\n"
                             "\n"
                             "Cada aviso não enviado está na lista \"Emails não enviados\"."));
    ASSERT_EQ(falhas.size(), 1u);
    EXPECT_EQ(falhas[0].registo, QStringLiteral("Ana Sousa <ana@escola.pt> - Turma 7A"));
    // The settings were kept, the password was not.
    const CDefinicoesEmail lidas = CDefinicoesEmail::Le();
    EXPECT_EQ(lidas.servidor, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(lidas.remetente, QStringLiteral("secretaria@escola.pt"));
    EXPECT_EQ(lidas.seguranca, CDefinicoesEmail::Nenhuma);
    QFile definicoes(QDir(pasta.path()).filePath(QStringLiteral("user/Zelt/ORVO/18.ini")));
    ASSERT_TRUE(definicoes.open(QIODevice::ReadOnly));
    const QByteArray escrito = definicoes.readAll();
    EXPECT_TRUE(escrito.contains("secretaria@escola.pt"));
    EXPECT_FALSE(escrito.contains("segredo"));
}

// The set-up sheet's parent: the main window, which is also what the windows ask things of.
struct JanelaPrincipalFalsa : QWidget, FakeFramePrincipal {};

TEST_F(ConfigEmailPagina, ASendingThatCannotConnectEndsWithABoxThatSaysWhyAndListsTheNotices) {
    // A port where nothing listens.
    quint16 porta = 0;
    {
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
        porta = livre.serverPort();
    }
    JanelaPrincipalFalsa principal;
    auto* pagina = new CConfigEmail(&e.tab, &principal);
    principal.resize(520, 360);
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    EnviaPara(porta);
    QTest::mouseClick(pagina->GetEnviar(), Qt::LeftButton);

    // Nothing went, and the box says so and why.
    ASSERT_EQ(recorder->errors.size(), 1);
    const QString caixa = recorder->errors[0];
    EXPECT_TRUE(caixa.startsWith(QStringLiteral("Avisos enviados: 0 de 1.\nNão enviados: 1.\n"
                                                "- Não foi possível ligar ao servidor de email (1)\n")))
        << caixa.toStdString();
    EXPECT_TRUE(
        caixa.endsWith(QStringLiteral("Cada aviso não enviado está na lista \"Emails não enviados\".")));
    EXPECT_EQ(recorder->icons.value(0), MB_ICONWARNING);
    // The list opened in the main window, with libcurl's text after the sentence.
    const QList<QMdiSubWindow*> janelas = principal.GetMdiArea()->subWindowList();
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas[0]->windowTitle(), CConfigEmail::GetTituloFalhas());
    auto* lista = janelas[0]->findChild<CListaViewBugs*>();
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->GetLista()->topLevelItemCount(), 1);
    EXPECT_TRUE(lista->GetLista()->topLevelItem(0)->text(1).startsWith(
        QStringLiteral("Não foi possível ligar ao servidor de email (")));
}

// Each sending brings the one list of unsent notices up to date: Ana's and Rui's notices refused
// (three rows), then only Rui's (the same window, one row: Ana's went), then none (it closes).
TEST_F(ConfigEmailPagina, EachSendingReplacesTheOneListOfUnsentNoticesAndAFullOneClosesIt) {
    ProfessorHorario* rui = e.Docente(3, QStringLiteral("Rui Lopes"), QStringLiteral("rui@escola.pt"));
    e.Turma(QStringLiteral("9A"), {ana, rui});
    e.Insere("Reunioes", {1, 2, 2, QStringLiteral("9A"), CDateTime(2099, 6, 13, 15, 30).GetOleDate(),
                          QStringLiteral("S3")});
    JanelaPrincipalFalsa principal;
    auto* pagina = new CConfigEmail(&e.tab, &principal);
    principal.resize(640, 420);
    principal.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&principal));
    const auto listas = [&] {
        QList<CListaViewBugs*> vistas;
        for (QMdiSubWindow* w : principal.GetMdiArea()->subWindowList()) {
            EXPECT_EQ(w->windowTitle(), CConfigEmail::GetTituloFalhas());
            if (auto* v = w->findChild<CListaViewBugs*>())
                vistas << v;
        }
        return vistas;
    };
    const auto registos = [](const CListaViewBugs* lista) {
        QStringList r;
        for (int i = 0; i < lista->GetLista()->topLevelItemCount(); ++i)
            r << lista->GetLista()->topLevelItem(i)->text(0);
        return r;
    };
    const auto envia = [&](const QStringList& recusados) {
        SinkSmtp sink{recusados};
        EnviaPara(sink.Porta());
        QTest::mouseClick(pagina->GetEnviar(), Qt::LeftButton);
        // A closed list goes at the next turn of the event loop.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };

    envia({QStringLiteral("ana@escola.pt"), QStringLiteral("rui@escola.pt")});
    ASSERT_EQ(listas().size(), 1);
    CListaViewBugs* lista = listas()[0];
    EXPECT_EQ(registos(lista),
              (QStringList{"Ana Sousa <ana@escola.pt> - Turma 7A", "Ana Sousa <ana@escola.pt> - Turma 9A",
                           "Rui Lopes <rui@escola.pt> - Turma 9A"}));

    envia({QStringLiteral("rui@escola.pt")});
    ASSERT_EQ(listas().size(), 1);
    EXPECT_EQ(listas()[0], lista);
    EXPECT_EQ(registos(lista), QStringList{"Rui Lopes <rui@escola.pt> - Turma 9A"});
    EXPECT_TRUE(recorder->errors.back().startsWith(QStringLiteral("Avisos enviados: 2 de 3.\n")))
        << recorder->errors.back().toStdString();
    principal.GetMdiArea()->resize(640, 300);
    SaveScreen(principal.GetMdiArea(), QStringLiteral("reunioes_emails_nao_enviados_segundo_envio"));

    envia({});
    EXPECT_TRUE(recorder->errors.back().startsWith(QStringLiteral("Avisos enviados: 3 de 3.\n")))
        << recorder->errors.back().toStdString();
    EXPECT_FALSE(recorder->errors.back().contains(CConfigEmail::GetTituloFalhas()));
    EXPECT_TRUE(listas().isEmpty());
    EXPECT_TRUE(principal.GetMdiArea()->subWindowList().isEmpty());
}

// 7A (Ana) and two more classes ahead, 9A (Ana, Rui) and 9B (Rui): four notices.
TEST_F(ConfigEmailPagina,
       TheSendingShowsItsProgressKeepsTheWindowAliveAndCancelarAbandonsTheMessageInFlight) {
    ProfessorHorario* rui = e.Docente(3, QStringLiteral("Rui Lopes"), QStringLiteral("rui@escola.pt"));
    e.Turma(QStringLiteral("9A"), {ana, rui});
    e.Turma(QStringLiteral("9B"), {rui});
    e.Insere("Reunioes", {1, 2, 2, QStringLiteral("9A"), CDateTime(2099, 6, 13, 15, 30).GetOleDate(),
                          QStringLiteral("S3")});
    e.Insere("Reunioes", {1, 2, 3, QStringLiteral("9B"), CDateTime(2099, 6, 14, 15, 30).GetOleDate(),
                          QStringLiteral("S4")});
    SinkSmtp sink(SinkSmtp::Comportamento{.seguraMensagem = 2});
    auto pagina = Pagina();
    std::vector<BugData> falhas;
    pagina->SetMostraFalhas([&](const std::vector<BugData>& f) { falhas = f; });
    ContaPinturas pinturas;
    pagina->installEventFilter(&pinturas);

    EnviaPara(sink.Porta());
    bool visto = false;
    NoDialogo<CDlgEnvioEmails>(
        [&](CDlgEnvioEmails* dlg) {
            // The second message is in flight: the server holds its reply.
            ASSERT_TRUE(EsperaQue([&] { return sink.ASegurar(); }));
            ASSERT_TRUE(EsperaQue([&] { return dlg->GetContagem()->text() == QStringLiteral("2 de 4"); }));
            EXPECT_EQ(dlg->GetActual()->text(), QStringLiteral("Ana Sousa - Turma 9A"));
            EXPECT_EQ(dlg->GetBarra()->maximum(), 4);
            // The window under the dialog still repaints.
            const int antes = pinturas.pinturas;
            pagina->update();
            EXPECT_TRUE(EsperaQue([&] { return pinturas.pinturas > antes; }));
            SaveScreen(dlg, QStringLiteral("reunioes_envio_emails_progresso"));

            QTest::mouseClick(dlg->GetCancelar(), Qt::LeftButton);
            EXPECT_FALSE(dlg->GetCancelar()->isEnabled());
            EXPECT_EQ(dlg->GetActual()->text(), QStringLiteral("A cancelar o envio..."));
            // The dialog goes with the sending, which does not wait for the server's reply.
            EXPECT_TRUE(dlg->isVisible());
            visto = true;
        },
        1000);
    QTest::mouseClick(pagina->GetEnviar(), Qt::LeftButton);
    EXPECT_TRUE(visto);
    EXPECT_TRUE(sink.ASegurar()) << "the reply to the held message never came";

    // The message in flight was abandoned; the last two were never started.
    EXPECT_EQ(sink.Mensagens().size(), 1u);
    ASSERT_EQ(falhas.size(), 3u);
    EXPECT_EQ(falhas[0].registo, QStringLiteral("Ana Sousa <ana@escola.pt> - Turma 9A"));
    EXPECT_EQ(falhas[1].registo, QStringLiteral("Rui Lopes <rui@escola.pt> - Turma 9A"));
    for (const BugData& f : falhas)
        EXPECT_EQ(f.erro, QStringLiteral("Envio cancelado."));
    ASSERT_FALSE(recorder->errors.isEmpty());
    EXPECT_TRUE(recorder->errors.back().startsWith(
        QStringLiteral("Avisos enviados: 1 de 4.\nNão enviados: 3.\n- Envio cancelado. (3)\n")))
        << recorder->errors.back().toStdString();
}

// A server that takes the notice and never answers the closing QUIT: the dialog says the
// connection is ending, and Cancelar then frees the window within a second (not after the reply
// time-out of half a minute), with the notice listed as sent.
TEST_F(ConfigEmailPagina, CancelarWhileTheServerKeepsTheGoodbyeWaitingFreesTheWindowAtOnce) {
    SinkSmtp sink(SinkSmtp::Comportamento{.mudoNoQuit = true});
    auto pagina = Pagina();
    std::vector<BugData> falhas;
    pagina->SetMostraFalhas([&](const std::vector<BugData>& f) { falhas = f; });

    EnviaPara(sink.Porta());
    QElapsedTimer cancelar;
    qint64 fechado = -1;
    NoDialogo<CDlgEnvioEmails>(
        [&](CDlgEnvioEmails* dlg) {
            QObject::connect(dlg, &QDialog::finished, [&] { fechado = cancelar.elapsed(); });
            ASSERT_TRUE(EsperaQue([&] { return sink.Recebido().contains("QUIT"); }));
            ASSERT_TRUE(EsperaQue([&] {
                return dlg->GetActual()->text() ==
                       QStringLiteral("A terminar a ligação ao servidor de email...");
            }));
            EXPECT_EQ(dlg->GetContagem()->text(), QStringLiteral("1 de 1"));
            SaveScreen(dlg, QStringLiteral("reunioes_envio_emails_fecho"));
            cancelar.start();
            QTest::mouseClick(dlg->GetCancelar(), Qt::LeftButton);
        },
        1000);
    QTest::mouseClick(pagina->GetEnviar(), Qt::LeftButton);

    ASSERT_TRUE(cancelar.isValid());
    ASSERT_GE(fechado, 0);
    std::cout << "[ figures ] Cancelar while the server keeps the goodbye waiting: dialog closed after "
              << fechado << " ms\n";
    EXPECT_LT(fechado, 1000);
    EXPECT_EQ(sink.Mensagens().size(), 1u);
    EXPECT_TRUE(falhas.empty());
    ASSERT_FALSE(recorder->errors.isEmpty());
    EXPECT_TRUE(recorder->errors.back().startsWith(QStringLiteral("Avisos enviados: 1 de 1.\n\nExistem")))
        << recorder->errors.back().toStdString();
}

// The sending's end reaches the dialog while a statement waits for another program's lock (the
// wait's pause delivers it): the dialog closes only once the wait is over, as every window the
// wait meets closing does.
TEST_F(ConfigEmailPagina, TheSendingsEndDuringALockWaitClosesTheDialogOnlyAfterTheWait) {
    SinkSmtp sink(SinkSmtp::Comportamento{.seguraMensagem = 1});
    auto pagina = Pagina();
    EnviaPara(sink.Porta());
    bool visto = false;
    NoDialogo<CDlgEnvioEmails>(
        [&](CDlgEnvioEmails* dlg) {
            ASSERT_TRUE(EsperaQue([&] { return sink.ASegurar(); }));
            // Queued after the dialog's own: delivered once the dialog has been told.
            bool chegou = false;
            QObject::connect(
                dlg, &CDlgEnvioEmails::terminado, dlg, [&] { chegou = true; }, Qt::QueuedConnection);
            sink.Solta();
            CAposEspera::Durante([&] {
                EXPECT_TRUE(EsperaQue([&] { return chegou; }));
                QCoreApplication::processEvents();
                EXPECT_TRUE(dlg->isVisible()) << "closed inside the wait";
            });
            visto = true;
        },
        1000);
    QTest::mouseClick(pagina->GetEnviar(), Qt::LeftButton);
    EXPECT_TRUE(visto);
    EXPECT_EQ(sink.Mensagens().size(), 1u);
}

TEST(ConfigEmailFalhas, UnsentMessagesOpenTheDataProblemListInTheMainWindow) {
    FakeFramePrincipal frame;
    frame.GetJanela()->show();
    CConfigEmail::NaListaDeErros (&frame)(
        {BugData{QStringLiteral("Ana Sousa <ana@escola.pt> - Turma 7A"),
                 QStringLiteral("550 Caixa inexistente")},
         BugData{QStringLiteral("Eva Reis <eva> - Turma 7B"), QStringLiteral("Endereço inválido.")}});
    COrvoChildFrame* janela = frame.ActiveChildFrame();
    ASSERT_NE(janela, nullptr);
    EXPECT_EQ(janela->windowTitle(), CConfigEmail::GetTituloFalhas());
    auto* lista = janela->findChild<CListaViewBugs*>();
    ASSERT_NE(lista, nullptr);
    ASSERT_EQ(lista->GetLista()->topLevelItemCount(), 2);
    EXPECT_EQ(lista->GetLista()->topLevelItem(0)->text(1), QStringLiteral("550 Caixa inexistente"));
    SaveScreen(frame.GetJanela(), QStringLiteral("reunioes_emails_nao_enviados"));
}
