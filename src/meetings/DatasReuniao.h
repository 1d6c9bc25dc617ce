#pragma once

#include "platform/DateTime.h"

#include <QString>

class QDateTime;
class QTimeZone;

// The dates and times of the meeting planner. Meeting days are named by their date written
// d/m/yyyy and meeting hours are typed H:MM or H:MM:SS; both are read strictly, never by the
// user's locale, so that a plan reads the same on every machine. Hours are stored as whole
// minutes since midnight.
namespace DatasReuniao {

// A day written d/m/yyyy (one or two digits for day and month, four for the year): the date at
// midnight. False, with the date untouched, for anything else or a day that does not exist.
bool LeData(const QString& texto, CDateTime& data);
// A time written H:MM or H:MM:SS: the time of the zero day (30 December 1899). False, with the
// time untouched, for anything else.
bool LeHora(const QString& texto, CDateTime& hora);
// Whether a meeting's date-time is a date at all: a group saved without one carries 0.0 (30
// December 1899, shown "Data inexistente"), and a null or invalid value is none either.
bool TemData(const CDateTime& data);
// "%d/%m/%Y", the name of a meeting day.
QString TextoData(const CDateTime& data);
// The time of day of a date-time as a fraction of a day (0.5 for noon), rounded to the second.
double FraccaoDia(const CDateTime& data);

// The stored minutes as a time; invalid beyond the range of a date.
CDateTime HoraDeMinutos(long long minutos);
// The time as stored: half a second added (taken away for a negative value), in whole minutes.
int MinutosDeHora(const CDateTime& hora);

// The local date and time of a meeting as a UTC instant under the time zone's rules for that
// date. A local time that falls in the spring gap is read with the offset before the gap; one
// that occurs twice in the autumn is its first occurrence. False for a date that is not valid.
bool ParaUtc(const CDateTime& local, const QTimeZone& zona, QDateTime& utc);

} // namespace DatasReuniao
