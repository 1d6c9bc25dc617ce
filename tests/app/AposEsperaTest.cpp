// What the event loop delivers while a statement waits for another program's lock runs once the
// wait is over, in the order it came: a timer due, a window's close, a cell editor's answer (its
// box), work a worker hands over and a worker's question (which waits for its answer meanwhile).
// The wait is the program's own pause (CAposEspera::Pausa); it is made until the worker's question
// has arrived, however the threads fall. What the window system asks meanwhile (a title bar's
// close, the keys typed, a click) is held or left as the user would have it, and the close is
// never lost under the box the waiting operation opens next.
#include "platform/AposEspera.h"

#include "controls/EdicaoCelula.h"
#include "framework/FocoTeclas.h"

#include "support/Dialogos.h"
#include "support/Espera.h"
#include "support/SistemaJanelas.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

namespace {

template <class Base> class Notada : public Base {
public:
    explicit Notada(std::function<void()> fecho) : m_Fecho(std::move(fecho)) {}

protected:
    void closeEvent(QCloseEvent* evento) override {
        m_Fecho();
        Base::closeEvent(evento);
    }

private:
    std::function<void()> m_Fecho;
};
using JanelaNotada = Notada<QWidget>;

// The pauses of a wait, until what was queued before it has come in and something is held (the
// window system's queue is delivered whole at one turn).
void EsperaAteReter() {
    for (int pausas = 0; CAposEspera::Retidas() == 0 && pausas < 1000; ++pausas)
        CAposEspera::Pausa();
    CAposEspera::Pausa();
}

} // namespace

TEST(AposEsperaTest, WhatArrivesDuringALockWaitRunsAfterItInOrder) {
    QStringList corridas;
    const auto nota = [&](const char* nome) {
        corridas << QString::fromUtf8(nome) +
                        (CAposEspera::EmEspera() ? QStringLiteral(" na espera") : QString());
    };
    QTimer relogio;
    relogio.setSingleShot(true);
    QObject::connect(&relogio, &QTimer::timeout, [&] { nota("relógio"); });
    JanelaNotada janela([&] { nota("fecho"); });
    janela.show();

    // Queued before the wait, as the program's sources queue them.
    relogio.start(0);
    QMetaObject::invokeMethod(
        qApp, [&] { janela.close(); }, Qt::QueuedConnection);
    QTableWidget lista;
    CEdicaoCelula::DepoisDoEditor(&lista, [&] { nota("caixa do editor"); });
    std::thread trabalhador([&] { CAposEspera::Executa(qApp, [&] { nota("trabalhador"); }); });
    trabalhador.join();
    std::atomic<bool> respondida = false;
    std::thread pergunta([&] {
        CAposEspera::ExecutaEEspera([&] { nota("pergunta"); });
        respondida = true;
    });

    // The wait's pauses, until the question has come and is held with the rest.
    for (int pausas = 0; CAposEspera::Retidas() < 4 && pausas < 10000; ++pausas)
        CAposEspera::Pausa();
    EXPECT_TRUE(corridas.isEmpty()) << corridas.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(respondida);
    EXPECT_TRUE(janela.isVisible());

    ASSERT_TRUE(EsperaQue([&] { return corridas.size() == 5 && respondida; }));
    pergunta.join();
    // The timer fires at its next turn; the held work runs in the order it came.
    EXPECT_EQ(corridas.indexOf(QStringLiteral("fecho")),
              corridas.indexOf(QStringLiteral("caixa do editor")) - 1);
    EXPECT_EQ(corridas.indexOf(QStringLiteral("caixa do editor")),
              corridas.indexOf(QStringLiteral("trabalhador")) - 1);
    EXPECT_EQ(corridas.indexOf(QStringLiteral("trabalhador")),
              corridas.indexOf(QStringLiteral("pergunta")) - 1);
    EXPECT_TRUE(corridas.contains(QStringLiteral("relógio")))
        << corridas.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(CAposEspera::Retidas(), 0u);
}

// The window system asks during the wait: the keys of "abc" with Ctrl+G (a command's shortcut)
// after the "b", a click on the window's button, then the title bar's close of the window. Inside
// the wait nothing of it runs. Left to the event loop: the keys reach the line edit and the command
// runs, in their order, the click is left (as over a window a box blocks), and the window closes.
// When the waiting operation opens a box next (the lock's own), the window stays open under it and
// nothing of it runs under the box; once the box is answered the keys come, the command runs and
// the window closes, as before. The window is a main window or a modal dialog.
TEST(AposEsperaTest, TheWindowSystemsCloseDuringALockWaitClosesAfterItAndItsBox) {
    struct SCaso {
        const char* nome;
        bool dialogo;
        bool caixa;
        QStringList corridas;
    };
    const QStringList tudo{QStringLiteral("texto a"), QStringLiteral("texto ab"), QStringLiteral("atalho"),
                           QStringLiteral("texto abc"), QStringLiteral("fecho")};
    const SCaso casos[] = {
        {"janela, depois o ciclo de eventos", false, false, tudo},
        {"janela, depois uma caixa", false, true, tudo},
        {"dialogo modal, depois uma caixa", true, true, tudo},
    };
    for (const SCaso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QStringList corridas;
        const auto nota = [&](const QString& nome) {
            corridas << nome + (CAposEspera::EmEspera() ? QStringLiteral(" na espera") : QString());
        };
        std::unique_ptr<QWidget> janela;
        if (caso.dialogo) {
            auto dialogo = std::make_unique<Notada<QDialog>>([&] { nota(QStringLiteral("fecho")); });
            dialogo->setWindowModality(Qt::ApplicationModal);
            janela = std::move(dialogo);
        } else {
            janela = std::make_unique<JanelaNotada>([&] { nota(QStringLiteral("fecho")); });
        }
        auto* disposicao = new QVBoxLayout(janela.get());
        auto* linha = new QLineEdit;
        auto* botao = new QPushButton(QStringLiteral("Botão"));
        disposicao->addWidget(linha);
        disposicao->addWidget(botao);
        auto* atalho = new QAction(janela.get());
        atalho->setShortcut(QKeySequence(QStringLiteral("Ctrl+G")));
        janela->addAction(atalho);
        QObject::connect(linha, &QLineEdit::textChanged,
                         [&](const QString& t) { nota(QStringLiteral("texto ") + t); });
        QObject::connect(atalho, &QAction::triggered, [&] { nota(QStringLiteral("atalho")); });
        QObject::connect(botao, &QPushButton::clicked, [&] { nota(QStringLiteral("clique")); });
        janela->show();
        janela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get(), static_cast<int>(LimiteEspera.count())));
        linha->setFocus();

        TeclaDoSistema(linha, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        TeclaDoSistema(linha, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        TeclaDoSistema(linha, Qt::Key_G, Qt::ControlModifier, QStringLiteral("\x07"));
        TeclaDoSistema(linha, Qt::Key_C, Qt::NoModifier, QStringLiteral("c"));
        CliqueDoSistema(botao);
        PedeFechoDoSistema(janela.get());
        EsperaAteReter();
        EXPECT_TRUE(corridas.isEmpty()) << corridas.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(janela->isVisible());

        if (caso.caixa) {
            // The operation goes on past its wait and says why it failed.
            QMessageBox caixa(
                QMessageBox::Warning, QStringLiteral("ORVO"),
                QStringLiteral("O ficheiro da base de dados está a ser usado por outro programa."),
                QMessageBox::Ok, janela.get());
            bool abertaSobACaixa = false;
            QStringList sobACaixa;
            NaCaixa(QStringLiteral("O ficheiro da base de dados"), [&](QMessageBox* c) {
                abertaSobACaixa = janela->isVisible();
                sobACaixa = corridas;
                c->button(QMessageBox::Ok)->click();
            });
            caixa.exec();
            EXPECT_TRUE(abertaSobACaixa) << "closed under the box";
            EXPECT_TRUE(sobACaixa.isEmpty()) << sobACaixa.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_TRUE(EsperaQue([&] { return !janela->isVisible(); })) << "the close was lost";
        EXPECT_EQ(corridas, caso.corridas) << corridas.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(CAposEspera::Retidas(), 0u);
    }
}

// Keys typed ahead during the wait into a box of a window, beside another child window when the
// window has several: "a", Tab, "b". Given back in their order, each where the focus of the part of
// the window the user typed into stands by then: "a" in the first box, "b" in the second, and the
// focus stays there (a Tab given back is not undone by its own release).
TEST(AposEsperaTest, KeysTypedAheadDuringALockWaitFollowTheFocusTheyMove) {
    CFocoTeclas::Instala();
    for (const bool mdi : {false, true}) {
        SCOPED_TRACE(mdi ? "janela filha ao lado de outra" : "janela");
        QWidget janela;
        auto* caixas = new QWidget;
        auto* disposicao = new QVBoxLayout(caixas);
        auto* primeira = new QLineEdit;
        auto* segunda = new QLineEdit;
        disposicao->addWidget(primeira);
        disposicao->addWidget(segunda);
        auto* exterior = new QVBoxLayout(&janela);
        if (mdi) {
            auto* area = new QMdiArea;
            exterior->addWidget(area);
            area->addSubWindow(new QLineEdit)->show();
            area->addSubWindow(caixas)->show();
        } else {
            exterior->addWidget(caixas);
        }
        janela.show();
        janela.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela, static_cast<int>(LimiteEspera.count())));
        primeira->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), primeira);

        TeclaDoSistema(primeira, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        TeclaDoSistema(primeira, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
        TeclaDoSistema(primeira, Qt::Key_B, Qt::NoModifier, QStringLiteral("b"));
        EsperaAteReter();
        EXPECT_TRUE(primeira->text().isEmpty());

        ASSERT_TRUE(EsperaQue([] { return CAposEspera::Retidas() == 0; }));
        EXPECT_EQ(primeira->text(), QStringLiteral("a"));
        EXPECT_EQ(segunda->text(), QStringLiteral("b"));
        EXPECT_EQ(QApplication::focusWidget(), segunda);
    }
}
