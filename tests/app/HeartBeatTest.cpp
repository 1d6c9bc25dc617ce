#include "AppFixture.h"

#include "framework/UiMessageHandler.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {

// A beat short enough for many beats while a test looks on.
constexpr int kBatidaMs = 30;
const QString kAviso = QStringLiteral("Ligação ao servidor perdida.");

size_t ContaBatidas(const FakeCoordServer& server) {
    size_t n = 0;
    for (const std::string& r : server.Requests())
        n += FakeCoordServer::TagOf(r) == "<HB>" ? 1 : 0;
    return n;
}

// The application in networked work with real boxes on the (offscreen) screen and a short beat.
class HeartBeatTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        EmRede();
        // Only the failures the tests make: a beat's exchange has the time a loaded machine needs
        // (and a reply's quiet period of a twentieth of it).
        COrvoSettings::SetUserValue(QStringLiteral("NetTimeout"), 2000);
        frame = Inicia();
        ASSERT_NE(frame, nullptr);
        ASSERT_NE(frame->GetLink(), nullptr);
        frame->SetHeartBeatInterval(kBatidaMs);
        frame->StartHeartBeatTimer();
        m_Anterior = CMessageHandler::Install(std::make_shared<CUiMessageHandler>());
    }
    void TearDown() override {
        CMessageHandler::Install(m_Anterior);
        AppTest::TearDown();
    }

    // The warning of the failure, answered OK when it opens, and whether the question had been
    // answered (its AskQuestion returned) by then. A second warning nobody answers fails the test.
    void AtendeAvisos() {
        NaCaixa(kAviso, [this](QMessageBox* caixa) {
            ++avisos;
            avisoDepoisDaPergunta = perguntaRespondida;
            SaveScreen(caixa, QStringLiteral("aviso_ligacao_perdida"));
            caixa->button(QMessageBox::Ok)->click();
        });
    }

    CMainFrame* frame = nullptr;
    int avisos = 0;
    bool perguntaRespondida = false;
    bool avisoDepoisDaPergunta = false;

private:
    std::shared_ptr<CMessageHandler> m_Anterior;
};

TEST_F(AppTest, AFailedHeartbeatWarnsOnceClosesTheWindowAndStopsBeating) {
    EmRede();
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    frame->SetHeartBeatInterval(kBatidaMs);
    frame->StartHeartBeatTimer();
    ASSERT_TRUE(EsperaQue([&] { return ContaBatidas(server) >= 1; }));
    ASSERT_TRUE(frame->isVisible());

    server.SetReply("<HB>", "<NOK>");
    ASSERT_TRUE(EsperaQue([&] { return !frame->isVisible(); }));
    EXPECT_EQ(recorder->errors, QStringList{kAviso});
    EXPECT_EQ(recorder->icons, QList<int>{MB_ICONWARNING});
    EXPECT_FALSE(frame->IsHeartBeatRunning());
    // No beat after the failure: a timer of the beat's period started now fires twice, by when a
    // beat still going (started earlier, as often) would have come.
    const size_t depois = ContaBatidas(server);
    int periodos = 0;
    QTimer testemunha;
    QObject::connect(&testemunha, &QTimer::timeout, [&] { ++periodos; });
    testemunha.start(kBatidaMs);
    ASSERT_TRUE(EsperaQue([&] { return periodos >= 2; }));
    EXPECT_EQ(ContaBatidas(server), depois);
    EXPECT_EQ(recorder->errors.size(), 1);
}

// The beat goes on under a box; a failure while the box waits for its answer keeps the window
// until the box is answered, then warns once, and the window closes once the warning is answered.
TEST_F(HeartBeatTest, TheHeartbeatGoesOnUnderAModalBoxAndAFailureWaitsForItsAnswer) {
    const size_t inicio = ContaBatidas(server);
    bool batidasDurante = false;
    bool falhouDurante = false;
    bool visivelNaResposta = false;
    NaCaixa(QStringLiteral("Continuar?"), [&](QMessageBox* caixa) {
        batidasDurante = EsperaQue([&] { return ContaBatidas(server) >= inicio + 2; });
        server.SetReply("<HB>", "<NOK>");
        falhouDurante = EsperaQue([&] { return !frame->IsHeartBeatRunning(); });
        visivelNaResposta = frame->isVisible();
        caixa->button(QMessageBox::No)->click();
    });
    AtendeAvisos();
    const int resposta = AskQuestion(QStringLiteral("Continuar?"), MB_YESNO);
    perguntaRespondida = true;
    EXPECT_EQ(resposta, IDNO);
    EXPECT_TRUE(batidasDurante) << "the beat goes on under the box";
    EXPECT_TRUE(falhouDurante) << "the failing beat came while the box was open";
    EXPECT_TRUE(visivelNaResposta) << "the failure waits for the box";
    ASSERT_TRUE(EsperaQue([&] { return !frame->isVisible(); }));
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(avisoDepoisDaPergunta);
}

// The reported case: the beat fails after the box was answered but before its exec() returned
// (its loop still runs the timers). The warning opens once, after the question's exec() has
// returned, not inside it.
TEST_F(HeartBeatTest, AFailureWhileABoxIsClosingWarnsOnceAfterItsExecReturns) {
    bool falhou = false;
    bool fechadaNaFalha = false;
    NaCaixa(QStringLiteral("Continuar?"), [&](QMessageBox* caixa) {
        // Answered: the box is hidden, and its exec() returns once this answer is over.
        caixa->button(QMessageBox::No)->click();
        server.SetReply("<HB>", "<NOK>");
        falhou = EsperaQue([&] { return !frame->IsHeartBeatRunning(); });
        fechadaNaFalha = !caixa->isVisible() && !QApplication::activeModalWidget();
    });
    AtendeAvisos();
    EXPECT_EQ(AskQuestion(QStringLiteral("Continuar?"), MB_YESNO), IDNO);
    perguntaRespondida = true;
    EXPECT_TRUE(falhou);
    EXPECT_TRUE(fechadaNaFalha) << "the beat failed with no box left on the screen";
    ASSERT_TRUE(EsperaQue([&] { return !frame->isVisible(); }));
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(avisoDepoisDaPergunta) << "the warning opened inside the question being closed";
}

} // namespace
