#pragma once

#include <QString>

#include <atomic>

class CMensagemEmail;

// What carries the notices to the teachers: the mail server (CTransporteSmtp), or a fake in the
// tests. A sending may run it on a worker thread: it must not touch a widget or show a box.
class CTransporteEmail {
public:
    enum EResultado {
        Enviada,
        // This message was refused (its sender, a recipient or the message itself): the next may go.
        Recusada,
        // No message can go now (no connection, no TLS, the login refused, a server that does not
        // answer): the sending ends.
        Interrompida,
        // The sending was cancelled while this message was on its way: it was abandoned (not
        // sent) and its connection closed.
        Cancelada,
    };

    // Why a message did not go: a sentence in the user's words, and the mail library's text
    // with the server's reply code as detail (empty when there is none).
    struct SFalha {
        QString motivo;
        QString detalhe;
        // The sentence, then the detail between brackets.
        QString Texto() const {
            return detalhe.isEmpty() ? motivo : QStringLiteral("%1 (%2)").arg(motivo, detalhe);
        }
    };

    // Why a cancelled message did not go.
    static QString MotivoCancelado() { return QStringLiteral("Envio cancelado."); }

    virtual ~CTransporteEmail() = default;
    // Sends one message; on a failure `falha` says why. Once `cancelado` (when given) is set, the
    // message is abandoned wherever it is, within about a second (Cancelada).
    virtual EResultado Envia(const CMensagemEmail& mensagem, SFalha& falha,
                             const std::atomic<bool>* cancelado) = 0;
    // The sending was cancelled: the connection is closed at once, without waiting for the server.
    virtual void Abandona() {}
    // The sending is over: the connection is closed, the server's goodbye waited for a few seconds
    // at most, and not at all once `cancelado` (when given) is set. The messages the server has
    // accepted stay sent whatever it does with the goodbye.
    virtual void Encerra(const std::atomic<bool>* cancelado) { (void)cancelado; }
};
