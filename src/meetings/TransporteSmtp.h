#pragma once

#include "meetings/DefinicoesEmail.h"
#include "meetings/TransporteEmail.h"

#include <QDateTime>

#include <functional>

// The notices through the mail server, by SMTP (libcurl): each message its own transaction on
// one connection, kept open between messages. TLS is required (STARTTLS, or TLS from the first
// byte), with the server's certificate checked; plain SMTP only to a server on this machine.
// Time-outs: 15 s to connect, 60 s for a message. The password is handed to the library only:
// never logged, never in an error text, and the library's verbose trace is never switched on.
class CTransporteSmtp : public CTransporteEmail {
public:
    // Settings that Valida refuses make every message fail with the reason.
    CTransporteSmtp(const CDefinicoesEmail& definicoes, const QString& senha);
    CTransporteSmtp(const CTransporteSmtp&) = delete;
    CTransporteSmtp& operator=(const CTransporteSmtp&) = delete;
    ~CTransporteSmtp() override;

    EResultado Envia(const CMensagemEmail& mensagem, QString& erro) override;

    // The clock of the messages' Date header (tests fix it); the empty function restores the real one.
    void SetRelogio(std::function<QDateTime()> relogio);

private:
    CDefinicoesEmail m_Definicoes;
    QByteArray m_Senha;
    void* m_pCurl = nullptr;
    std::function<QDateTime()> m_Relogio;
};
