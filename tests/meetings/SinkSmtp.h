#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

// A mail server for the tests, on 127.0.0.1 and a free port, in a thread of its own: it speaks
// enough SMTP for one client at a time (EHLO, AUTH PLAIN and LOGIN, MAIL, RCPT, DATA, RSET,
// QUIT), refuses the recipients listed with 550, and keeps what it received. It offers no
// STARTTLS. It can also misbehave, as the servers a sending must survive do.
class SinkSmtp {
public:
    struct Mensagem {
        QByteArray de;
        QStringList para;
        QByteArray dados;
    };
    struct Comportamento {
        QStringList recusados{};
        // Takes the connection and never says a word.
        bool silencioso = false;
        // Greets with a line that is not SMTP.
        bool lixo = false;
        // From this message on (counted from 1), reads its text and never replies to it.
        int paraNaMensagem = 0;
        // Holds its reply to this message's text until Solta.
        int seguraMensagem = 0;
        // Never replies to QUIT.
        bool mudoNoQuit = false;
        // Waits this long before its reply to QUIT.
        std::chrono::milliseconds atrasoNoQuit{0};
        // Waits this long before every reply.
        std::chrono::milliseconds atraso{0};
    };

    explicit SinkSmtp(QStringList recusados = {}) : SinkSmtp(Comportamento{std::move(recusados)}) {}
    explicit SinkSmtp(Comportamento comportamento) : m_C(std::move(comportamento)) {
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
                    ++m_Ligacoes;
                    Conversa(*s);
                    delete s;
                    ++m_Terminadas;
                }
            }
        });
        aEscuta.wait();
    }
    ~SinkSmtp() {
        m_Parar = true;
        Solta();
        m_Thread.join();
    }

    quint16 Porta() const { return m_Porta; }
    std::vector<Mensagem> Mensagens() {
        std::lock_guard lock(m_Mutex);
        return m_Mensagens;
    }
    // Every line the client sent, the AUTH exchange included. A copy of its own: a shared one
    // would hand the buffer's release to whichever thread drops it last, unseen by the lock.
    QByteArray Recebido() {
        std::lock_guard lock(m_Mutex);
        return QByteArray(m_Recebido.constData(), m_Recebido.size());
    }
    int Ligacoes() const { return m_Ligacoes; }
    // The connections whose conversation has ended (the client gone, or the server done).
    int Terminadas() const { return m_Terminadas; }
    // The DATA commands answered with 354.
    int Dados() const { return m_Dados; }
    // The replies to QUIT given while the client was still there to hear them.
    int Despedidas() const { return m_Despedidas; }
    // Whether the reply to the held message is being held.
    bool ASegurar() {
        std::lock_guard lock(m_Mutex);
        return m_bASegurar;
    }
    void Solta() {
        {
            std::lock_guard lock(m_Mutex);
            m_bSolto = true;
        }
        m_Soltar.notify_all();
    }

private:
    // Waits for the client's next bytes in short slices, so that the server can be stopped.
    bool Espera(QTcpSocket& s) {
        while (!m_Parar) {
            if (s.waitForReadyRead(20))
                return true;
            if (s.state() != QAbstractSocket::ConnectedState)
                return false;
        }
        return false;
    }
    QByteArray Linha(QTcpSocket& s) {
        while (!s.canReadLine()) {
            if (!Espera(s))
                return QByteArray();
        }
        const QByteArray linha = s.readLine();
        std::lock_guard lock(m_Mutex);
        m_Recebido += linha;
        return linha.trimmed();
    }
    void Responde(QTcpSocket& s, const QByteArray& texto) {
        if (m_C.atraso.count() > 0)
            std::this_thread::sleep_for(m_C.atraso);
        s.write(texto + "\r\n");
        s.waitForBytesWritten(30000);
    }
    // Reads and drops whatever comes until the client goes.
    void Cala(QTcpSocket& s) {
        while (Espera(s))
            s.readAll();
    }
    void Segura() {
        std::unique_lock lock(m_Mutex);
        m_bASegurar = true;
        m_Soltar.wait(lock, [this] { return m_bSolto; });
        m_bASegurar = false;
    }

    void Conversa(QTcpSocket& s) {
        if (m_C.silencioso)
            return Cala(s);
        if (m_C.lixo) {
            Responde(s, "HTTP/1.1 400 Bad Request");
            return Cala(s);
        }
        Responde(s, "220 sink ESMTP");
        Mensagem actual;
        for (;;) {
            const QByteArray linha = Linha(s);
            if (linha.isEmpty() && s.state() != QAbstractSocket::ConnectedState)
                return;
            if (m_Parar)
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
                if (m_C.recusados.contains(para)) {
                    Responde(s, "550 5.1.1 Utilizador desconhecido");
                } else {
                    actual.para << para;
                    Responde(s, "250 OK");
                }
            } else if (comando == "DATA") {
                const int numero = ++m_Dados;
                Responde(s, "354 Fim com <CRLF>.<CRLF>");
                QByteArray dados;
                for (;;) {
                    while (!s.canReadLine())
                        if (!Espera(s))
                            return;
                    const QByteArray l = s.readLine();
                    if (l == ".\r\n")
                        break;
                    dados += l;
                }
                if (m_C.paraNaMensagem > 0 && numero >= m_C.paraNaMensagem)
                    return Cala(s);
                if (numero == m_C.seguraMensagem)
                    Segura();
                actual.dados = dados;
                {
                    std::lock_guard lock(m_Mutex);
                    m_Mensagens.push_back(actual);
                }
                Responde(s, "250 OK guardada");
            } else if (comando == "QUIT") {
                if (m_C.mudoNoQuit)
                    return Cala(s);
                if (m_C.atrasoNoQuit.count() > 0)
                    std::this_thread::sleep_for(m_C.atrasoNoQuit);
                // A client that did not wait for the goodbye is seen gone here.
                s.waitForReadyRead(0);
                const bool presente = s.state() == QAbstractSocket::ConnectedState;
                Responde(s, "221 Adeus");
                if (presente)
                    ++m_Despedidas;
                s.disconnectFromHost();
                return;
            } else if (comando == "RSET" || comando == "NOOP") {
                Responde(s, "250 OK");
            } else {
                Responde(s, "502 Comando desconhecido");
            }
        }
    }

    Comportamento m_C;
    std::atomic<bool> m_Parar{false};
    std::atomic<quint16> m_Porta{0};
    std::atomic<int> m_Ligacoes{0};
    std::atomic<int> m_Terminadas{0};
    std::atomic<int> m_Dados{0};
    std::atomic<int> m_Despedidas{0};
    std::thread m_Thread;
    std::mutex m_Mutex;
    std::condition_variable m_Soltar;
    bool m_bASegurar = false;
    bool m_bSolto = false;
    std::vector<Mensagem> m_Mensagens;
    QByteArray m_Recebido;
};
