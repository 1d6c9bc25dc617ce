// What the event loop delivers while a statement waits for another program's lock runs once the
// wait is over, in the order it came: a timer due, a window's close, a cell editor's answer (its
// box), work a worker hands over and a worker's question (which waits for its answer meanwhile).
// The wait is CAposEspera::Durante around the pause the program makes (its repaint); it is made
// until the worker's question has arrived, however the threads fall.
#include "platform/AposEspera.h"

#include "controls/EdicaoCelula.h"

#include "support/Espera.h"

#include <QApplication>
#include <QCloseEvent>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class JanelaNotada : public QWidget {
public:
    explicit JanelaNotada(std::function<void()> fecho) : m_Fecho(std::move(fecho)) {}

protected:
    void closeEvent(QCloseEvent* evento) override {
        m_Fecho();
        evento->accept();
    }

private:
    std::function<void()> m_Fecho;
};

void Pausa() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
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
        CAposEspera::Durante(Pausa);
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
