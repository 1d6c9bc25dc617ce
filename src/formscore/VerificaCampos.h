#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include <vector>

// The checks and conversions of values typed into the record forms and the term set-up, apart
// from any window: each takes the typed values and answers whether they pass, or what they
// become.
class VerificaCampos {
public:
    // An e-mail address: empty, or as a whole "name@domain.tld" with a final part of two to four
    // letters.
    static bool EmailValido(const QString& email);

    // The time units per hour of a term of that many days and time slots a day, as typed: empty,
    // or a value the term's load would not take (0 or less, more than the week's time slots), is
    // refused with its message; an empty text is accepted.
    static QString VerificaTemposHora(const QString& texto, int dias, int horas);

    // The year of a term's start as saved: below 100, 2000 + year up to 50 and 1900 + year from
    // 51; a year still below 1900 becomes the current one.
    static int AnoGravado(int ano, int anoActual);
    // The year of a term's start as the calendar generator reads it: up to 99, 2000 + year.
    static int AnoGerador(int ano);

    // The calendar weeks of a term: the first starts on the calendar's start day, each next one
    // 7 days later, while it starts before the calendar's end day. Refused (false, no week) when
    // the calendar starts before the term's start.
    struct Calendario {
        bool aceite = true;
        std::vector<QDate> inicios;
    };
    static Calendario GeraSemanas(const QDate& inicioEpoca, const QDate& inicioCalendario,
                                  const QDate& fimCalendario);

    // The lunch break of a term: an empty duration, or an end before the start plus the duration
    // less one, is refused with its message; an empty text is accepted. Start and end are the
    // time slots chosen (0 when a list has no selection).
    static QString VerificaAlmoco(const QString& duracao, int inicio, int fim);

    // The key of a new extra hour: the lowest positive integer that no key in use takes.
    static int NovaChave(const std::vector<int>& chaves);

    // A decimal number typed with the locale's separator: the longest leading part that reads as
    // a number (blanks first are skipped); 0 when there is none.
    static double LeDecimal(const QString& texto, const QLocale& locale = QLocale());
};
