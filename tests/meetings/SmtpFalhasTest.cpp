#include "ReunioesFixture.h"
#include "SinkSmtp.h"
#include "support/Espera.h"

#include "meetings/DefinicoesEmail.h"
#include "meetings/EmailDoc.h"
#include "meetings/EnvioEmails.h"
#include "meetings/TransporteSmtp.h"

#include <QTimeZone>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;
using std::chrono::steady_clock;

// Short time-outs: the tests wait a second where the program waits a quarter of a minute.
const CTransporteSmtp::STempos kTemposCurtos{milliseconds(1000), seconds(1), milliseconds(2000)};

// The bound of a sending that the time-out under test ends: far below the wait it stands against
// (the program's own quarter of a minute or half a minute, the library's two minutes), so that only
// that fault reaches it, however loaded the machine is.
constexpr double kLimiteFalha = 10.0;

double SegundosDesde(steady_clock::time_point inicio) {
    return std::chrono::duration<double>(steady_clock::now() - inicio).count();
}

} // namespace

// Five notices: Ana and Rui of 7A and 7B, Eva of 8A, all ahead; sent to a server that misbehaves.
class SmtpFalhas : public ::testing::Test {
protected:
    void SetUp() override {
        ProfessorHorario* ana = e.Docente(1, QStringLiteral("Ana Sousa"), QStringLiteral("ana@escola.pt"));
        ProfessorHorario* rui = e.Docente(2, QStringLiteral("Rui Lopes"), QStringLiteral("rui@escola.pt"));
        ProfessorHorario* eva = e.Docente(3, QStringLiteral("Eva Reis"), QStringLiteral("eva@escola.pt"));
        e.Turma(QStringLiteral("7A"), {ana, rui});
        e.Turma(QStringLiteral("7B"), {ana, rui});
        e.Turma(QStringLiteral("8A"), {eva});
        e.Configuracao(1, QStringLiteral("Intercalares"), 30, {});
        int grupo = 0;
        for (const char* turma : {"7A", "7B", "8A"})
            e.Insere("Reunioes", {1, 1, grupo++, QString::fromLatin1(turma),
                                  CDateTime(2024, 6, 12, 15, 30).GetOleDate(), QStringLiteral("S1")});
    }
    // The server on this machine, in plain SMTP.
    static CDefinicoesEmail Servidor(const SinkSmtp& sink) {
        CDefinicoesEmail d;
        d.servidor = QStringLiteral("127.0.0.1");
        d.porta = sink.Porta();
        d.seguranca = CDefinicoesEmail::Nenhuma;
        d.remetente = QStringLiteral("secretaria@escola.pt");
        return d;
    }
    // The five notices, read on the 1st of June 2024.
    CEmailDoc::SEnvio Prepara() {
        CEmailDoc doc(&e.tab, QStringLiteral("Olá $NOME$"), 0, 1);
        doc.SetRelogio([] { return QDateTime(QDate(2024, 6, 1), QTime(10, 0), QTimeZone::utc()); });
        return doc.Prepara(QStringLiteral("secretaria@escola.pt"));
    }
    // Sends to the server; the time the sending took, the closing of the connection included.
    CEmailDoc::SResultado Envia(SinkSmtp& sink, double& segundos) {
        CEmailDoc::SEnvio envio = Prepara();
        const steady_clock::time_point inicio = steady_clock::now();
        {
            CTransporteSmtp transporte(Servidor(sink), QString());
            transporte.SetTempos(kTemposCurtos);
            CEmailDoc::Envia(envio.notificacoes, transporte, envio.resultado);
        }
        segundos = SegundosDesde(inicio);
        return envio.resultado;
    }
    // The first failure ended the sending: the other four are listed as not sent because of it.
    static void ParouNaPrimeiraFalha(const CEmailDoc::SResultado& r, int enviadas, const QString& motivo) {
        EXPECT_EQ(r.enviadas, enviadas);
        ASSERT_EQ(r.GetTotal(), 5);
        ASSERT_FALSE(r.motivos.empty());
        EXPECT_EQ(r.motivos[0], motivo) << r.falhas[0].erro.toStdString();
        for (size_t i = 1; i < r.motivos.size(); ++i) {
            EXPECT_EQ(r.motivos[i], QStringLiteral("O envio parou antes deste aviso"));
            EXPECT_EQ(r.falhas[i].erro, QStringLiteral("O envio parou antes deste aviso (%1)").arg(motivo));
        }
    }

    ScopedMessageRecorder recorder;
    EscolaReunioes e;
};

TEST_F(SmtpFalhas, ASilentServerEndsTheSendingAtTheFirstTimeOut) {
    SinkSmtp sink(SinkSmtp::Comportamento{.silencioso = true});
    double segundos = 0;
    const auto r = Envia(sink, segundos);
    ParouNaPrimeiraFalha(r, 0, QStringLiteral("O servidor de email não respondeu a tempo"));
    // One connection, timed out and never tried again.
    EXPECT_EQ(sink.Ligacoes(), 1);
    std::cout << "[ figures ] silent server, 5 notices, connect time-out 1 s: " << segundos << " s\n";
    EXPECT_LT(segundos, kLimiteFalha);
}

// "Cancelar" while the first notice waits for a server that never answers: with the program's own
// time-outs (a quarter of a minute to connect), the notice is abandoned at once, the connection
// dropped, and every notice listed as cancelled.
TEST_F(SmtpFalhas, ACancelAbandonsTheNoticeInFlightAndDropsTheConnection) {
    SinkSmtp sink(SinkSmtp::Comportamento{.silencioso = true});
    CEmailDoc::SEnvio envio = Prepara();
    ASSERT_EQ(envio.notificacoes.size(), 5u);

    std::atomic<bool> cancelado{false};
    steady_clock::time_point pedido;
    std::thread envia([&] {
        CTransporteSmtp transporte(Servidor(sink), QString());
        CEmailDoc::Envia(envio.notificacoes, transporte, envio.resultado, &cancelado);
    });
    // The first notice is in flight: the server has taken the connection and keeps silent.
    EXPECT_TRUE(EsperaSemEventos([&] { return sink.Ligacoes() > 0; }));
    pedido = steady_clock::now();
    cancelado = true;
    envia.join();
    const double segundos = SegundosDesde(pedido);

    const CEmailDoc::SResultado& r = envio.resultado;
    EXPECT_EQ(r.enviadas, 0);
    ASSERT_EQ(r.falhas.size(), 5u);
    for (size_t i = 0; i < r.falhas.size(); ++i) {
        EXPECT_EQ(r.motivos[i], QStringLiteral("Envio cancelado.")) << r.falhas[i].erro.toStdString();
        EXPECT_EQ(r.falhas[i].erro, QStringLiteral("Envio cancelado."));
    }
    EXPECT_EQ(r.falhas[0].registo, QStringLiteral("Ana Sousa <ana@escola.pt> - Turma 7A"));
    EXPECT_TRUE(r.Resumo().startsWith(
        QStringLiteral("Avisos enviados: 0 de 5.\nNão enviados: 5.\n- Envio cancelado. (5)")))
        << r.Resumo().toStdString();
    // The server sees the connection go; none other was made.
    EXPECT_TRUE(EsperaSemEventos([&] { return sink.Terminadas() > 0; }));
    EXPECT_EQ(sink.Terminadas(), 1);
    EXPECT_EQ(sink.Ligacoes(), 1);
    std::cout << "[ figures ] cancel of a notice waiting for a silent server: " << segundos << " s\n";
}

// "Cancelar" as the third notice is about to go, to a server that would never answer the closing
// QUIT: the two sent stay sent, the others are cancelled, and the connection is dropped without
// the QUIT, so the sending ends at once.
TEST_F(SmtpFalhas, ACancelDropsTheConnectionWithoutWaitingForTheServersGoodbye) {
    SinkSmtp sink(SinkSmtp::Comportamento{.mudoNoQuit = true});
    CEmailDoc::SEnvio envio = Prepara();
    std::atomic<bool> cancelado{false};
    {
        CTransporteSmtp transporte(Servidor(sink), QString());
        transporte.SetTempos(kTemposCurtos);
        CEmailDoc::Envia(envio.notificacoes, transporte, envio.resultado, &cancelado,
                         [&](int indice, int, const QString&, const QString&) {
                             if (indice == 2)
                                 cancelado = true;
                         });
    }
    const CEmailDoc::SResultado& r = envio.resultado;
    EXPECT_EQ(r.enviadas, 2);
    EXPECT_EQ(sink.Mensagens().size(), 2u);
    EXPECT_EQ(r.motivos, std::vector<QString>(3, QStringLiteral("Envio cancelado.")));
    EXPECT_FALSE(sink.Recebido().contains("QUIT"));
}

TEST_F(SmtpFalhas, AServerThatDoesNotSpeakSmtpEndsTheSending) {
    SinkSmtp sink(SinkSmtp::Comportamento{.lixo = true});
    double segundos = 0;
    const auto r = Envia(sink, segundos);
    ParouNaPrimeiraFalha(r, 0, QStringLiteral("O servidor de email não respondeu a tempo"));
    EXPECT_EQ(sink.Ligacoes(), 1);
}

TEST_F(SmtpFalhas, AStallInsideDataEndsTheSendingAfterThatMessage) {
    SinkSmtp sink(SinkSmtp::Comportamento{.paraNaMensagem = 2});
    double segundos = 0;
    const auto r = Envia(sink, segundos);
    // Ana's 7A notice went; Rui's stalled after its text; nothing was tried after it.
    ParouNaPrimeiraFalha(r, 1, QStringLiteral("O servidor de email não respondeu a tempo"));
    EXPECT_EQ(r.falhas[0].registo, QStringLiteral("Rui Lopes <rui@escola.pt> - Turma 7A"));
    EXPECT_EQ(sink.Dados(), 2);
    EXPECT_EQ(sink.Ligacoes(), 1);
    std::cout << "[ figures ] stall inside DATA at the 2nd of 5 notices, message time-out 2 s: " << segundos
              << " s\n";
}

TEST_F(SmtpFalhas, TheClosingQuitWaitsNoLongerThanTheReplyTimeOut) {
    SinkSmtp sink(SinkSmtp::Comportamento{.mudoNoQuit = true});
    double segundos = 0;
    const auto r = Envia(sink, segundos);
    EXPECT_EQ(r.enviadas, 5);
    EXPECT_TRUE(r.falhas.empty());
    EXPECT_TRUE(sink.Recebido().contains("QUIT"));
    std::cout << "[ figures ] server mute at QUIT, reply time-out 1 s: " << segundos << " s\n";
    // The library's own bound is 120 s.
    EXPECT_LT(segundos, kLimiteFalha);
}

// The five notices through the worker the sending window runs, with the program's own time-outs
// (half a minute for each reply): however the server takes the closing QUIT, the worker ends a few
// seconds after the last notice at most, and a Cancelar during that wait ends it at once; a
// server that answers the QUIT, even slowly, hears the connection close after its goodbye. Every
// notice stays listed as sent.
TEST_F(SmtpFalhas, TheClosingEndsSoonAfterTheLastNoticeWhateverTheServerDoesWithQuit) {
    struct Caso {
        const char* nome;
        SinkSmtp::Comportamento servidor;
        // Cancelar once the server has the QUIT.
        bool cancela;
        // The closing watch's wait for the goodbye; 0 for the program's own.
        milliseconds fecho;
        // The goodbyes the client stayed to hear.
        int despedidas;
    } casos[] = {
        {"mute at QUIT", {.mudoNoQuit = true}, false, milliseconds(0), 0},
        // The watch waits a minute here, so that only the cancel can end the wait within the bound.
        {"mute at QUIT, Cancelar while waiting", {.mudoNoQuit = true}, true, milliseconds(60000), 0},
        {"goodbye after 1.5 s", {.atrasoNoQuit = milliseconds(1500)}, false, milliseconds(0), 1},
        {"prompt goodbye", {}, false, milliseconds(0), 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SinkSmtp sink(c.servidor);
        steady_clock::time_point ultima;
        auto transporte = std::make_unique<CTransporteSmtp>(Servidor(sink), QString());
        if (c.fecho.count() > 0) {
            CTransporteSmtp::STempos tempos;
            tempos.fecho = c.fecho;
            transporte->SetTempos(tempos);
        }
        CEnvioEmails envio(Prepara(), std::move(transporte),
                           [&](int indice, int total, const QString&, const QString&) {
                               if (indice == total)
                                   ultima = steady_clock::now();
                           },
                           {});
        ASSERT_TRUE(envio.Inicia());
        steady_clock::time_point inicio;
        if (c.cancela) {
            EXPECT_TRUE(EsperaSemEventos([&] { return sink.Recebido().contains("QUIT") || envio.IsFim(); }));
            inicio = steady_clock::now();
            envio.Cancela();
        }
        envio.WaitFim();
        if (!c.cancela)
            inicio = ultima;
        const double segundos = SegundosDesde(inicio);

        const CEmailDoc::SResultado& r = envio.GetResultado();
        EXPECT_EQ(r.enviadas, 5);
        EXPECT_TRUE(r.falhas.empty());
        EXPECT_EQ(sink.Mensagens().size(), 5u);
        EXPECT_TRUE(sink.Recebido().contains("QUIT"));
        EXPECT_TRUE(EsperaSemEventos([&] { return sink.Terminadas() > 0; }));
        EXPECT_EQ(sink.Terminadas(), 1);
        EXPECT_EQ(sink.Despedidas(), c.despedidas);
        std::cout << "[ figures ] closing, " << c.nome << ": " << segundos << " s after the "
                  << (c.cancela ? "cancel" : "last notice") << "\n";
        EXPECT_LT(segundos, kLimiteFalha);
    }
}

TEST(SmtpClassifica, OnlyANegativeReplyToTheMessageLetsTheNextGo) {
    using T = CTransporteSmtp;
    struct Caso {
        CURLcode codigo;
        long resposta;
        T::EEtapa etapa;
        const char* texto;
        T::EResultado resultado;
        const char* motivo;
    } casos[] = {
        {CURLE_OPERATION_TIMEDOUT, 0, T::Ligacao, "", T::Interrompida,
         "O servidor de email não respondeu a tempo"},
        {CURLE_OPERATION_TIMEDOUT, 354, T::Texto, "", T::Interrompida,
         "O servidor de email não respondeu a tempo"},
        {CURLE_COULDNT_RESOLVE_HOST, 0, T::Ligacao, "", T::Interrompida,
         "O nome do servidor de email não foi encontrado"},
        {CURLE_COULDNT_CONNECT, 0, T::Ligacao, "", T::Interrompida,
         "Não foi possível ligar ao servidor de email"},
        {CURLE_LOGIN_DENIED, 535, T::Ligacao, "", T::Interrompida,
         "O servidor de email recusou o utilizador ou a palavra-passe"},
        {CURLE_PEER_FAILED_VERIFICATION, 0, T::Ligacao, "", T::Interrompida,
         "O certificado do servidor de email não é de confiança"},
        {CURLE_USE_SSL_FAILED, 250, T::Ligacao, "", T::Interrompida,
         "O servidor de email não oferece ligação segura (TLS)"},
        {CURLE_SSL_CONNECT_ERROR, 0, T::Ligacao, "", T::Interrompida,
         "Falhou a ligação segura (TLS) ao servidor de email"},
        // A refusal before the login is the server's, not the message's.
        {CURLE_WEIRD_SERVER_REPLY, 554, T::Ligacao, "", T::Interrompida,
         "O servidor de email não respondeu em SMTP"},
        {CURLE_SEND_ERROR, 0, T::Envelope, "", T::Interrompida, "A ligação ao servidor de email falhou"},
        {CURLE_SEND_ERROR, 421, T::Envelope, "RCPT failed: 421", T::Interrompida,
         "A ligação ao servidor de email falhou"},
        {CURLE_GOT_NOTHING, 0, T::Envelope, "", T::Interrompida, "O servidor de email fechou a ligação"},
        {CURLE_SEND_ERROR, 550, T::Envelope, "RCPT failed: 550", T::Recusada,
         "O servidor de email recusou o destinatário"},
        {CURLE_SEND_ERROR, 553, T::Envelope, "MAIL failed: 553", T::Recusada,
         "O servidor de email recusou o remetente"},
        {CURLE_WEIRD_SERVER_REPLY, 554, T::Texto, "", T::Recusada, "O servidor de email recusou a mensagem"},
        {CURLE_RECV_ERROR, 452, T::Envelope, "DATA failed: 452", T::Recusada,
         "O servidor de email recusou a mensagem"},
    };
    for (const Caso& c : casos) {
        QString motivo;
        EXPECT_EQ(T::Classifica(c.codigo, c.resposta, c.etapa, QString::fromLatin1(c.texto), motivo),
                  c.resultado)
            << c.codigo << " " << c.resposta;
        EXPECT_EQ(motivo, QString::fromUtf8(c.motivo)) << c.codigo << " " << c.resposta;
    }
}
