#pragma once

#include <QString>

// The mail server through which the meeting notices go: user settings of group "Email" (server,
// port, security, user name, sender address). The password is never among them: it is asked
// when the notices are sent, or kept in the desktop's keyring when the user asks.
class CDefinicoesEmail {
public:
    enum ESeguranca {
        // SMTP that must switch to TLS (STARTTLS) before anything is sent.
        StartTls = 0,
        // SMTP over TLS from the first byte.
        Tls = 1,
        // Plain SMTP: only to a server on this machine.
        Nenhuma = 2,
    };

    QString servidor;
    int porta = 587;
    ESeguranca seguranca = StartTls;
    QString utilizador;
    QString remetente;

    static CDefinicoesEmail Le();
    void Grava() const;

    // The usual port of each kind of security.
    static int PortaOmissao(ESeguranca seguranca);
    // Whether the server name is this machine (localhost, 127.x.x.x, ::1).
    static bool IsLocal(const QString& servidor);
    // False, with the reason in the user's words, when these settings cannot be used: no server,
    // a port out of range, no valid sender, or plain SMTP to another machine.
    bool Valida(QString& erro) const;
    // The server's address for the mail library: "smtp://host:port" or "smtps://host:port".
    QString Url() const;
};
