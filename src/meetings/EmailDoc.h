#pragma once

#include "model/BugData.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <vector>

class CTransporteEmail;
class TabHora;

// Sends the notices of a saved meeting plan: one message to each teacher of each class of the
// plan, the template's placeholders ($TURMA$, $SALA$, $DIA$, $HORA$, $NOME$) replaced, with the
// meeting as a calendar entry ("Reuniao.ics"). Meetings already past (or without a date) and
// teachers without an e-mail address are skipped and told in the warnings; every message that
// could not go is a row of the data-problem list. There is no deferred delivery: the notices go
// now, and the days ahead are only stored.
class CEmailDoc {
public:
    struct SResultado {
        bool passadas = false;
        bool semEmail = false;
        int enviadas = 0;
        // One row per message not sent (or meeting not notified), with the reason.
        std::vector<BugData> falhas;
        // The warnings' text, one line each; empty when there are none.
        QString Avisos() const;
    };

    CEmailDoc(TabHora* tabHora, const QString& modelo, int diasAvanco, int idConfiguracao);

    // Reads the configuration and its saved plan and sends through the transport from the sender
    // address. A database error is shown; what was read before it is sent.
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

private:
    struct SNotificacao;

    TabHora* m_pTabHora;
    QString m_sModelo;
    int m_nDiasAvanco;
    int m_nIDConfiguracao;
    std::function<QDateTime()> m_Relogio;
    QTimeZone m_Zona;
};
