#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// A mail server for the tests, on 127.0.0.1 and a free port, in a thread of its own: it speaks
// enough SMTP for one client (EHLO, AUTH PLAIN and LOGIN, MAIL, RCPT, DATA, RSET, QUIT), refuses
// the recipients listed with 550, and keeps what it received. It offers no STARTTLS.
class SinkSmtp {
public:
    struct Mensagem {
        QByteArray de;
        QStringList para;
        QByteArray dados;
    };

    explicit SinkSmtp(QStringList recusados = {}) : m_Recusados(std::move(recusados)) {
        std::promise<void> pronto;
        std::future<void> aEscuta = pronto.get_future();
        m_Thread = std::thread([this, &pronto] {
            QTcpServer servidor;
            servidor.listen(QHostAddress::LocalHost, 0);
            m_Porta = servidor.serverPort();
            pronto.set_value();
            while (!m_Parar) {
                if (!servidor.waitForNewConnection(20))
                    continue;
                while (QTcpSocket* s = servidor.nextPendingConnection()) {
                    Conversa(*s);
                    delete s;
                }
            }
        });
        aEscuta.wait();
    }
    ~SinkSmtp() {
        m_Parar = true;
        m_Thread.join();
    }

    quint16 Porta() const { return m_Porta; }
    std::vector<Mensagem> Mensagens() {
        std::lock_guard lock(m_Mutex);
        return m_Mensagens;
    }
    // Every line the client sent, the AUTH exchange included.
    QByteArray Recebido() {
        std::lock_guard lock(m_Mutex);
        return m_Recebido;
    }

private:
    QByteArray Linha(QTcpSocket& s) {
        while (!s.canReadLine()) {
            if (s.state() != QAbstractSocket::ConnectedState || !s.waitForReadyRead(30000))
                return QByteArray();
        }
        const QByteArray linha = s.readLine();
        std::lock_guard lock(m_Mutex);
        m_Recebido += linha;
        return linha.trimmed();
    }
    static void Responde(QTcpSocket& s, const QByteArray& texto) {
        s.write(texto + "\r\n");
        s.waitForBytesWritten(30000);
    }

    void Conversa(QTcpSocket& s) {
        Responde(s, "220 sink ESMTP");
        Mensagem actual;
        for (;;) {
            const QByteArray linha = Linha(s);
            if (linha.isEmpty() && s.state() != QAbstractSocket::ConnectedState)
                return;
            const QByteArray comando = linha.left(4).toUpper();
            if (comando == "EHLO") {
                Responde(s, "250-sink\r\n250-AUTH PLAIN LOGIN\r\n250 SIZE 1000000");
            } else if (comando == "HELO") {
                Responde(s, "250 sink");
            } else if (comando == "AUTH") {
                if (linha.toUpper().startsWith("AUTH LOGIN")) {
                    Responde(s, "334 VXNlcm5hbWU6");
                    Linha(s);
                    Responde(s, "334 UGFzc3dvcmQ6");
                    Linha(s);
                } else if (linha.split(' ').size() < 3) {
                    Responde(s, "334 ");
                    Linha(s);
                }
                Responde(s, "235 2.7.0 Authentication successful");
            } else if (comando == "MAIL") {
                actual = Mensagem{linha.mid(10), {}, {}};
                Responde(s, "250 OK");
            } else if (comando == "RCPT") {
                const QString para = QString::fromUtf8(linha.mid(8)).remove('<').remove('>');
                if (m_Recusados.contains(para)) {
                    Responde(s, "550 5.1.1 Utilizador desconhecido");
                } else {
                    actual.para << para;
                    Responde(s, "250 OK");
                }
            } else if (comando == "DATA") {
                Responde(s, "354 Fim com <CRLF>.<CRLF>");
                QByteArray dados;
                for (;;) {
                    while (!s.canReadLine())
                        if (!s.waitForReadyRead(30000))
                            return;
                    const QByteArray l = s.readLine();
                    if (l == ".\r\n")
                        break;
                    dados += l;
                }
                actual.dados = dados;
                {
                    std::lock_guard lock(m_Mutex);
                    m_Mensagens.push_back(actual);
                }
                Responde(s, "250 OK guardada");
            } else if (comando == "QUIT") {
                Responde(s, "221 Adeus");
                s.disconnectFromHost();
                return;
            } else if (comando == "RSET" || comando == "NOOP") {
                Responde(s, "250 OK");
            } else {
                Responde(s, "502 Comando desconhecido");
            }
        }
    }

    QStringList m_Recusados;
    std::atomic<bool> m_Parar{false};
    std::atomic<quint16> m_Porta{0};
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::vector<Mensagem> m_Mensagens;
    QByteArray m_Recebido;
};
