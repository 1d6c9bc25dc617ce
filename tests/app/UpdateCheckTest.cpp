/*
 * Exercises the update check end to end against a scripted HTTP server inside the test process:
 * reading the version file, comparing versions, refusing addresses, following redirects, and the
 * notice at start-up. Server and check share the test's thread, so a request is received and
 * answered only while an event loop runs, which the waiting helpers provide. A test scripts its
 * replies first, then runs a check directly or through the program's start-up, and finally looks
 * at the result and at what the server recorded.
 */
#include "AppFixture.h"

#include "app/DlgNewVersionInfo.h"
#include "app/UpdateCheck.h"
#include "platform/TrcLogger.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <map>

namespace {

// A small HTTP server on the loopback address: one scripted reply per path, or none at all.
class ServidorHttp : public QObject {
public:
    ServidorHttp() {
        // With no port given the system picks a free one, so two servers can live in the same
        // test; Base() reads the port back.
        listen.listen(QHostAddress::LocalHost);
        QObject::connect(&listen, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so the queue is
            // emptied each time.
            while (QTcpSocket* s = listen.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, this, [this, s] { Le(s); });
                QObject::connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
            }
        });
    }
    QString Base(const char* host = "127.0.0.1") const {
        return QStringLiteral("http://%1:%2/").arg(QLatin1String(host)).arg(listen.serverPort());
    }
    // An answer to the path: the status line and headers after "HTTP/1.1 ", and a body.
    void Responde(const QString& caminho, int estado, const QByteArray& corpo, const QByteArray& extra = {}) {
        // A second reply for the same path replaces the first, which lets one test change the
        // answer between checks. Each header in extra must end with its own "\r\n", because the
        // next header is appended straight after it.
        respostas[caminho] = {estado, corpo, extra};
    }
    // When true, requests are still recorded but the connection stays open without an answer.
    bool silencio = false;
    QStringList pedidos;
    QList<QByteArray> cabecalhos;

private:
    struct SResposta {
        int estado;
        QByteArray corpo, extra;
    };
    // Gathers what the socket sends until the blank line that ends the headers, since a request
    // may arrive in pieces. The request is recorded before the silence check, so a silent server
    // can still show that it was asked.
    void Le(QTcpSocket* s) {
        buffer[s] += s->readAll();
        if (!buffer[s].contains("\r\n\r\n"))
            return;
        const QByteArray pedido = buffer[s];
        // The entry is keyed by the socket's address, which a later connection may reuse after
        // this socket is deleted.
        buffer.erase(s);
        cabecalhos << pedido;
        // "GET /version/Version.txt HTTP/1.1" gives the path as its second word; a line without
        // one gives an empty path, answered like an unscripted path with 404.
        const QList<QByteArray> linha = pedido.left(pedido.indexOf("\r\n")).split(' ');
        const QString caminho = QString::fromLatin1(linha.value(1));
        pedidos << caminho;
        if (silencio)
            return;
        const auto it = respostas.find(caminho);
        const SResposta r = it == respostas.end() ? SResposta{404, {}, {}} : it->second;
        QByteArray resposta =
            "HTTP/1.1 " + QByteArray::number(r.estado) + " X\r\n" + r.extra +
            "Content-Type: text/plain\r\nContent-Length: " + QByteArray::number(r.corpo.size()) +
            "\r\nConnection: close\r\n\r\n" + r.corpo;
        s->write(resposta);
        // Closes only after the pending bytes are written, so the reply is not cut short.
        s->disconnectFromHost();
    }

    QTcpServer listen;
    std::map<QString, SResposta> respostas;
    std::map<QTcpSocket*, QByteArray> buffer;
};

const QString kFicheiro = QStringLiteral("/version/Version.txt");

// Runs a check against the server; the result of finished, or nothing when it never came.
std::optional<bool> Verifica(CUpdateCheck& check, const QString& base) {
    // The spy must exist before the check starts, or it could miss the signal.
    QSignalSpy fim(&check, &CUpdateCheck::finished);
    if (!check.GetWebVersion(base))
        return std::nullopt;
    if (!fim.wait(static_cast<int>(LimiteEspera.count())))
        return std::nullopt;
    return fim.takeFirst().at(0).toBool();
}

TEST_F(AppTest, TheServersVersionIsComparedWithTheRunningOne) {
    ServidorHttp servidor;
    const struct {
        const char* corpo;
        bool nova;
        const char* versao;
        const char* endereco;
    } casos[] = {
        {"18.1.6.3200\nexample.org/orvo\n", true, "18.1.6.3200", "example.org/orvo"},
        {"18.1.6.3200\r\nexample.org/orvo", true, "18.1.6.3200", "example.org/orvo"},
        {"18.1.6.3199\nexample.org/orvo\n", false, "18.1.6.3199", "example.org/orvo"},
        {"18.1.6.3198\n", false, "18.1.6.3198", ""},
        {"18.2\nexample.org/orvo\n", false, "0.0.0.0", ""},
        {"19.0.0\nexample.org/orvo\n", true, "19.0.0.0", "example.org/orvo"},
        {"", false, "0.0.0.0", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.corpo);
        servidor.Responde(kFicheiro, 200, c.corpo);
        // A new check for each row, so that no version or address is left over from the row
        // before.
        CUpdateCheck check;
        EXPECT_EQ(Verifica(check, servidor.Base()), std::optional<bool>(c.nova));
        EXPECT_EQ(check.GetVersion().Format(), QString::fromLatin1(c.versao));
        EXPECT_EQ(check.GetVersion().endereco, QString::fromLatin1(c.endereco));
    }
    ASSERT_FALSE(servidor.cabecalhos.isEmpty());
    EXPECT_TRUE(servidor.cabecalhos.back().contains("User-Agent: GetWebFile/1.0"));
    EXPECT_TRUE(servidor.cabecalhos.back().contains("Accept: text/plain, text/html, text/htm"));
}

TEST_F(AppTest, OnlyTextFilesOverHttpsOrTheLoopbackAreAskedFor) {
    ServidorHttp servidor;
    CUpdateCheck check;
    EXPECT_FALSE(check.GetFile(QUrl(servidor.Base() + QStringLiteral("version/Version.htm"))));
    EXPECT_FALSE(check.GetFile(QUrl(QStringLiteral("http://example.org/version/Version.txt"))));
    EXPECT_FALSE(check.GetFile(QUrl(QStringLiteral("ftp://127.0.0.1/version/Version.txt"))));
    // No setting, no request.
    EXPECT_FALSE(check.GetWebVersion(QString()));
    EXPECT_FALSE(check.IsRunning());
    // Gives the server a chance to see a request, had one been sent, before the list is found
    // empty.
    QCoreApplication::processEvents();
    EXPECT_TRUE(servidor.pedidos.isEmpty());
}

TEST_F(AppTest, RefusedAccessIsLoggedAndRedirectsStayOnTheSameHost) {
    ServidorHttp servidor;
    ServidorHttp outro;
    CTrcLogger::SetNamePostfix("UpdateCheckTest");
    servidor.Responde(kFicheiro, 401, "");
    {
        CUpdateCheck check;
        EXPECT_EQ(Verifica(check, servidor.Base()), std::optional<bool>(false));
    }
    // The log is read back from its file, so what is still buffered must be written first.
    CTrcLogger::Flush();
    QFile log(QString::fromStdString(CTrcLogger::GetLogPath()));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("Http Status denied"));
    CTrcLogger::SetNamePostfix("ORVO");

    // Same host: followed once.
    outro.Responde(QStringLiteral("/novo/Version.txt"), 200, "18.1.6.3200\nexample.org/orvo\n");
    servidor.Responde(QStringLiteral("/novo/Version.txt"), 200, "18.1.6.3200\nexample.org/orvo\n");
    servidor.Responde(kFicheiro, 301, "", "Location: " + servidor.Base().toLatin1() + "novo/Version.txt\r\n");
    {
        CUpdateCheck check;
        EXPECT_EQ(Verifica(check, servidor.Base()), std::optional<bool>(true));
        EXPECT_EQ(servidor.pedidos.back(), QStringLiteral("/novo/Version.txt"));
    }
    // Another host (or port): not followed.
    servidor.Responde(kFicheiro, 301, "",
                      "Location: " + outro.Base("localhost").toLatin1() + "novo/Version.txt\r\n");
    {
        CUpdateCheck check;
        EXPECT_EQ(Verifica(check, servidor.Base()), std::optional<bool>(false));
    }
    EXPECT_TRUE(outro.pedidos.isEmpty());
}

TEST_F(AppTest, ASilentServerDoesNotDelayStartUp) {
    ServidorHttp servidor;
    servidor.silencio = true;
    // Set before Inicia(), because the start-up itself begins the check.
    COrvoSettings::SetUserValue(QStringLiteral("UpdateUrl"), servidor.Base());
    CMainFrame* frame = Inicia();
    ASSERT_NE(frame, nullptr);
    // The start-up is over while the check still waits for the server: it neither waited for the
    // reply nor for the transfer's time-out, after which the check would have ended.
    EXPECT_TRUE(app->GetUpdateCheck()->IsRunning());
    // The request may reach the server only after start-up, once events are processed again.
    ASSERT_TRUE(EsperaQue([&] { return !servidor.pedidos.isEmpty(); }));
    EXPECT_EQ(servidor.pedidos, QStringList{kFicheiro});
}

TEST_F(AppTest, ANewerVersionShowsTheNoticeAndItsChoiceIsKept) {
    ServidorHttp servidor;
    servidor.Responde(kFicheiro, 200, "18.1.6.3200\nexample.org/orvo\n");
    COrvoSettings::SetUserValue(QStringLiteral("UpdateUrl"), servidor.Base());
    QString mensagem, endereco;
    // Starts as true so that the final expectation holds only if the dialog was really read.
    bool nota = true;
    bool visto = false;
    // The answer is set up before start-up because the notice may open at any time from then on.
    // The texts are copied out here, while the dialog still exists.
    NoDialogo<CDlgNewVersionInfo>([&](CDlgNewVersionInfo* aviso) {
        visto = true;
        mensagem = aviso->findChild<QLabel*>(QStringLiteral("1013"))->text();
        endereco = aviso->findChild<QLabel*>(QStringLiteral("1128"))->text();
        nota = aviso->findChild<QLabel*>(QStringLiteral("1016"))->isVisible();
        SaveScreen(aviso, QStringLiteral("dlg_nova_versao"));
        aviso->findChild<QCheckBox*>(QStringLiteral("1072"))->click();
        aviso->accept();
    });
    ASSERT_NE(Inicia(), nullptr);
    ASSERT_TRUE(EsperaQue([&] { return visto; }));
    EXPECT_EQ(
        mensagem,
        QStringLiteral("Existe uma nova versão do ORVO. A versão ORVO v 18.1.6.3200 está disponivel em:"));
    EXPECT_EQ(endereco, QStringLiteral("example.org/orvo"));
    EXPECT_FALSE(nota);
    // Not to be told again about 18.1.6.3200: the next check compares with it.
    EXPECT_EQ(CUpdateCheck::VersaoComparacao(), QStringLiteral("18.1.6.3200"));
    // The server still offers 18.1.6.3200, now equal to the version compared with, so the same
    // reply no longer counts as new.
    CUpdateCheck check;
    EXPECT_EQ(Verifica(check, servidor.Base()), std::optional<bool>(false));
}

} // namespace
