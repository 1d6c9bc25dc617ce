#pragma once

#include "meetings/DefinicoesEmail.h"
#include "meetings/TransporteEmail.h"

#include <QDateTime>

#include <chrono>
#include <functional>
#include <mutex>

// The notices through the mail server, by SMTP (libcurl): each message its own transaction on
// one connection, kept open between messages. TLS is required (STARTTLS, or TLS from the first
// byte), with the server's certificate checked; plain SMTP only to a server on this machine.
// The password is handed to the library only: never logged, never in an error text, and the
// library's verbose trace is never switched on.
//
// Only a refusal of one message (a negative SMTP reply to its sender, a recipient or its text)
// lets the next one go; any other failure (a time-out, a reply that is not SMTP, a lost
// connection, TLS, the login) ends the sending, and that connection is never used again.
// A cancel abandons the message in flight through the library's progress callback, which it
// calls at least once a second whatever the exchange is waiting for, and drops the connection.
// The closing QUIT is bounded apart (the library does not call back while it waits for the
// goodbye): a watch cuts the connection under the library once the bound passes or the sending
// is cancelled.
// Used by one thread at a time; a sending runs it on its worker thread.
class CTransporteSmtp : public CTransporteEmail {
public:
    // How long the exchange may wait.
    struct STempos {
        // Connecting, up to the end of the login (the greeting and TLS included).
        std::chrono::milliseconds ligacao{15000};
        // Each reply of the server, the one to the closing QUIT included (whole seconds).
        std::chrono::seconds resposta{30};
        // One whole message, its connection included when it needs a new one.
        std::chrono::milliseconds mensagem{60000};
        // The reply to the closing QUIT: the messages are all accepted by then, so a server that
        // keeps the goodbye waiting is dropped soon (a few seconds after the last message).
        std::chrono::milliseconds fecho{3000};
    };
    // How far a failed exchange had gone.
    enum EEtapa {
        // The connection: connecting, the greeting, TLS, the login.
        Ligacao,
        // The message's envelope (MAIL, RCPT) and DATA.
        Envelope,
        // The message's text and the reply to it.
        Texto,
    };

    // Settings that Valida refuses make every message fail with the reason.
    CTransporteSmtp(const CDefinicoesEmail& definicoes, const QString& senha);
    CTransporteSmtp(const CTransporteSmtp&) = delete;
    CTransporteSmtp& operator=(const CTransporteSmtp&) = delete;
    // Ends the connection as Encerra does, without a cancel.
    ~CTransporteSmtp() override;

    EResultado Envia(const CMensagemEmail& mensagem, SFalha& falha,
                     const std::atomic<bool>* cancelado) override;
    // Drops the connection without the closing QUIT.
    void Abandona() override;
    // QUIT, its reply waited for at most the closing bound (or the reply time-out, when shorter);
    // once `cancelado` is set, the connection is dropped within a tenth of a second.
    void Encerra(const std::atomic<bool>* cancelado) override;

    // The clock of the messages' Date header (tests fix it); the empty function restores the real one.
    void SetRelogio(std::function<QDateTime()> relogio);
    // Before the first message (tests make them short).
    void SetTempos(const STempos& tempos) { m_Tempos = tempos; }

    // What a failure of the mail library (its code, the server's last reply code, how far the
    // exchange had gone) means: a refused message or the end of the sending, and the sentence
    // that says why.
    static EResultado Classifica(int codigoCurl, long respostaSmtp, EEtapa etapa, const QString& textoCurl,
                                 QString& motivo);

private:
    void Fecha();
    // The library closes every socket of the connection here, so that the closing watch never
    // cuts a socket number that the library has already given back.
    static int FechaSocket(void* transporte, int socket);

    CDefinicoesEmail m_Definicoes;
    QByteArray m_Senha;
    void* m_pCurl = nullptr;
    std::function<QDateTime()> m_Relogio;
    STempos m_Tempos;
    // The socket that the closing watch may cut while the library says goodbye on it (-1: none).
    std::mutex m_MutexSocket;
    int m_Socket = -1;
};
