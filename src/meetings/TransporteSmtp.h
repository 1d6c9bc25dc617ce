#pragma once

#include "meetings/DefinicoesEmail.h"
#include "meetings/TransporteEmail.h"

#include <QDateTime>

#include <chrono>
#include <functional>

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
    // Ends the connection (QUIT, its reply waited for at most the reply time-out).
    ~CTransporteSmtp() override;

    EResultado Envia(const CMensagemEmail& mensagem, SFalha& falha,
                     const std::atomic<bool>* cancelado) override;
    // Drops the connection without the closing QUIT.
    void Abandona() override;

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

    CDefinicoesEmail m_Definicoes;
    QByteArray m_Senha;
    void* m_pCurl = nullptr;
    std::function<QDateTime()> m_Relogio;
    STempos m_Tempos;
};
