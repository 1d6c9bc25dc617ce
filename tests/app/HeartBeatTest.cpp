#include "AppFixture.h"

#include "framework/UiMessageHandler.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>

namespace {

size_t ContaBatidas(const FakeCoordServer& server) {
    size_t n = 0;
    for (const std::string& r : server.Requests())
        n += FakeCoordServer::TagOf(r) == "<HB>" ? 1 : 0;
    return n;
}

// Presses a button of the modal box open now.
bool Responde(QMessageBox::StandardButton botao) {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->button(botao))
        return false;
    box->button(botao)->click();
    return true;
}

TEST_F(AppTest, AFailedHeartbeatWarnsOnceClosesTheWindowAndStopsBeating) {
    EmRede();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    frame->SetHeartBeatInterval(150);
    frame->StartHeartBeatTimer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ContaBatidas(server) >= 1; }, 3000));
    ASSERT_TRUE(frame->isVisible());

    server.SetReply("<HB>", "<NOK>");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }, 3000));
    EXPECT_EQ(recorder->errors.size(), 1);
    EXPECT_EQ(recorder->icons, QList<int>{MB_ICONWARNING});
    EXPECT_FALSE(frame->IsHeartBeatRunning());
    const size_t depois = ContaBatidas(server);
    QTest::qWait(600);
    EXPECT_EQ(ContaBatidas(server), depois);
    EXPECT_EQ(recorder->errors.size(), 1);
}

TEST_F(AppTest, TheHeartbeatGoesOnUnderAModalBoxAndAFailureWaitsForItsAnswer) {
    EmRede();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetLink() != nullptr, true);
    // Real boxes on the (offscreen) screen, at the real 5 s beat.
    const auto anterior = CMessageHandler::Install(std::make_shared<CUiMessageHandler>());
    const size_t inicio = ContaBatidas(server);
    size_t durante = 0;
    size_t naResposta = 0;
    bool visivelAntesDaResposta = false;
    bool visivelNaResposta = false;
    // Precise timers: a coarse one may fire 5 % early.
    QTimer::singleShot(11000, Qt::PreciseTimer, [&] { server.SetReply("<HB>", "<NOK>"); });
    QTimer::singleShot(12000, Qt::PreciseTimer, [&] {
        durante = ContaBatidas(server) - inicio;
        visivelAntesDaResposta = frame->isVisible();
        // The third beat (about 15 s) fails while the box is still open.
        QTimer::singleShot(4500, Qt::PreciseTimer, [&] {
            naResposta = ContaBatidas(server) - inicio;
            visivelNaResposta = frame->isVisible();
            Responde(QMessageBox::No);
        });
    });
    QElapsedTimer relogio;
    relogio.start();
    const int resposta = AskQuestion(QStringLiteral("Continuar?"), MB_YESNO);
    EXPECT_EQ(resposta, IDNO);
    EXPECT_GE(relogio.elapsed(), 16000);
    EXPECT_GE(durante, 2u);
    EXPECT_TRUE(visivelAntesDaResposta);
    EXPECT_GE(naResposta, 3u) << "the failing beat came while the box was open";
    EXPECT_TRUE(visivelNaResposta);
    EXPECT_TRUE(frame->isVisible()) << "the failure waits for the box";
    // Then the warning (a box with its own loop, answered from a timer), and the window closes
    // once it is answered.
    QTimer atendedor;
    bool avisado = false;
    QObject::connect(&atendedor, &QTimer::timeout, [&] { avisado = avisado || Responde(QMessageBox::Ok); });
    atendedor.start(100);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }, 3000));
    EXPECT_TRUE(avisado);
    CMessageHandler::Install(anterior);
}

} // namespace
