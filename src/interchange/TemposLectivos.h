#pragma once

#include "platform/DateTime.h"

#include <QString>

#include <map>

class TEpoca;

// The teaching periods of a term as the outside platforms see them, read from the hour names
// ("09:00 - 10:30"), and the strict reading of a time of day that the exchange files use.
namespace TemposLectivos {

// One teaching period: its hour number in the term, its place among the periods (from 1), its
// start and end in minutes after midnight.
struct STempo {
    int hora = 0;
    int sequencia = 0;
    int inicio = 0;
    int fim = 0;
};

// "H:MM" or "H:MM:SS" (one or two digits for the hour, 0 to 23; seconds dropped), nothing
// before or after, never by the locale: the minutes after midnight, or false.
bool Minutos(const QString& texto, int& minutos);
// The time of day of the minutes, as a date-time on the epoch's day.
CDateTime HoraDoDia(int minutos);
// Whether hour h of the term is a period of the platform's grid: a teaching hour, or any hour
// when the term counts its non-teaching hours for teachers.
bool IsPeriodo(const TEpoca* epoca, int hora);
// Every period of the term by hour number, each name split at its first "-" into a start and an
// end; false (and an empty map) at the first name that does not read so.
bool Le(const TEpoca* epoca, std::map<int, STempo>& tempos);

} // namespace TemposLectivos
