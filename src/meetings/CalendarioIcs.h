#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// The calendar entry "Reuniao.ics" that a meeting notice carries: one event in an iCalendar
// object (RFC 5545), in UTF-8 without a byte-order mark, lines ended by CR LF and folded at 75
// octets, text values escaped. Start, end and stamp are written in UTC. The event carries a
// reminder (VALARM) the days ahead before its start: SMTP cannot hold a notice back until then,
// so the teacher's calendar reminds instead. Built in memory.
namespace CalendarioIcs {

struct SEvento {
    // Stable per term, configuration and class, so that a second notice updates the same entry.
    QString uid;
    // When the entry was made.
    QDateTime carimbo;
    QDateTime inicio;
    int duracaoMinutos = 0;
    QString sala;
    QString turma;
    // The reminder's days before the start; 0 reminds at the start itself.
    int diasLembrete = 0;
};

// The attachment's file name.
inline constexpr const char* NomeFicheiro = "Reuniao.ics";

QByteArray Cria(const SEvento& evento);

} // namespace CalendarioIcs
