#pragma once

#include <QString>

class CMensagemEmail;

// What carries the notices to the teachers: the mail server (CTransporteSmtp), or a fake in the
// tests.
class CTransporteEmail {
public:
    enum EResultado {
        Enviada,
        // This message was not sent (a recipient or the message refused): the next may go.
        Recusada,
        // No message can go now (no connection, no TLS, the login refused): the sending ends.
        Interrompida,
    };

    virtual ~CTransporteEmail() = default;
    // Sends one message; on a failure `erro` holds the server's or the mail library's text.
    virtual EResultado Envia(const CMensagemEmail& mensagem, QString& erro) = 0;
};
