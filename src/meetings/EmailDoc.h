#pragma once

#include "meetings/MensagemEmail.h"
#include "model/BugData.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <atomic>
#include <functional>
#include <vector>

class CTransporteEmail;
class TabHora;

// Sends the notices of a saved meeting plan: one message to each teacher of each class of the
// plan, the template's placeholders ($TURMA$, $SALA$, $DIA$, $HORA$, $NOME$) replaced, with the
// meeting as a calendar entry ("Reuniao.ics"). Meetings already past, meetings without a date and
// teachers without an e-mail address are skipped and told in the warnings; every message that
// could not go is a row of the data-problem list. SMTP cannot hold a message back: the notices
// go at once, and the days ahead become the calendar entry's reminder.
//
// A sending has two halves: Prepara reads the plan and the teachers (the window's thread, where
// the store lives), Envia hands the messages to the transport (any thread: it reads nothing of
// the store and shows nothing).
class CEmailDoc {
public:
    struct SResultado {
        bool passadas = false;
        bool semEmail = false;
        // The classes whose meeting has no date ("Data inexistente"), in the plan's order.
        QStringList semData;
        int enviadas = 0;
        // One row per message not sent (or meeting not notified), with the reason.
        std::vector<BugData> falhas;
        // The reason of each row without its detail, in the same order: what the box counts.
        std::vector<QString> motivos;

        void AddFalha(const QString& registo, const QString& motivo, const QString& detalhe = QString());
        // The messages sent and not sent.
        int GetTotal() const { return enviadas + static_cast<int>(falhas.size()); }
        // The warnings' text, one line each; empty when there are none.
        QString Avisos() const;
        // The box that ends a sending: how many notices went, why the others did not (each reason
        // with its count), then the warnings.
        QString Resumo() const;
    };

    // One message to one teacher about one class's meeting.
    struct SNotificacao {
        QString professor;
        QString turma;
        // Who and what the message is for, as the data-problem list shows it.
        QString registo;
        // Why it cannot be sent at all (a bad address); empty when it can.
        QString erro;
        CMensagemEmail mensagem;
    };
    // What a sending has read before anything goes: the messages, and the warnings and failures
    // found while reading.
    struct SEnvio {
        std::vector<SNotificacao> notificacoes;
        SResultado resultado;
    };
    // Called before each message (indice from 0) and once more, with indice == total, after the
    // last; on the thread that sends.
    using Progresso =
        std::function<void(int indice, int total, const QString& professor, const QString& turma)>;

    CEmailDoc(TabHora* tabHora, const QString& modelo, int diasAvanco, int idConfiguracao);

    // Reads the configuration and its saved plan and makes the messages from the sender address.
    // A database error is shown; what was read before it is kept.
    SEnvio Prepara(const QString& remetente);
    // Sends the messages in order, adding to the result. A failure of the connection ends the
    // sending (the rest listed unsent); a refused message lets the next go. Once `cancelado` is
    // set, the message in flight is abandoned, the connection dropped and no further message
    // starts: each of them listed as cancelled.
    static void Envia(const std::vector<SNotificacao>& notificacoes, CTransporteEmail& transporte,
                      SResultado& resultado, const std::atomic<bool>* cancelado = nullptr,
                      const Progresso& progresso = {});
    // Prepara and Envia in one go, on this thread.
    SResultado Send(CTransporteEmail& transporte, const QString& remetente);

    // The clock ("now", and the calendar entries' stamp) and the time zone of the meetings'
    // local times; tests fix both. The empty function and an invalid zone restore the system's.
    void SetRelogio(std::function<QDateTime()> relogio) { m_Relogio = std::move(relogio); }
    void SetZona(const QTimeZone& zona) { m_Zona = zona; }

    int GetDiasAvanco() const { return m_nDiasAvanco; }

    // The notice template and the days ahead of table Email (one row for the whole database):
    // false when there is no row. A database error reaches the caller.
    static bool LeModelo(TabHora* tabHora, QString& modelo, int& diasAvanco);
    // Writes both, 0 days included, into the row (made when there is none), in one transaction:
    // a database error rolls back, is shown, and answers false.
    static bool GravaModelo(TabHora* tabHora, const QString& modelo, int diasAvanco);
    // The same after a read that gave modeloLido and diasLidos: the row gets only the values that
    // differ from those, and the other keeps its stored bytes.
    static bool GravaModelo(TabHora* tabHora, const QString& modelo, int diasAvanco,
                            const QString& modeloLido, int diasLidos);

private:
    TabHora* m_pTabHora;
    QString m_sModelo;
    int m_nDiasAvanco;
    int m_nIDConfiguracao;
    std::function<QDateTime()> m_Relogio;
    QTimeZone m_Zona;
};
