/*
 * Reads and writes the two forms in which the planner holds a date or a time: the text of its
 * labels and the stored number. Text is matched against a fixed pattern first and its numbers are
 * checked afterwards, and a result parameter is set only on success. Times are fractions of a day,
 * so conversions to whole minutes or seconds allow for floating-point error. ParaUtc stands apart:
 * it turns a wall-clock time into an instant by trying the offsets around that date.
 */
#include "meetings/DatasReuniao.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>

namespace DatasReuniao {

namespace {

constexpr double kSegundosDia = 86400.0;
// The automation date's range: the years 100 to 9999.
constexpr double kLimiteDias = 3615897.0;

} // namespace

bool LeData(const QString& texto, CDateTime& data) {
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4})$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        return false;
    // The pattern lets 31/02/2024 through; QDate rejects it. QDate also accepts a year such as
    // 0050, which lies below the range noted above, hence the second check on the converted value.
    const QDate dia(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!dia.isValid())
        return false;
    const CDateTime lida(dia.year(), dia.month(), dia.day());
    if (!lida.IsValid())
        return false;
    data = lida;
    return true;
}

bool LeHora(const QString& texto, CDateTime& hora) {
    static const QRegularExpression forma(QStringLiteral("^(\\d{1,2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        return false;
    const int h = m.captured(1).toInt();
    const int min = m.captured(2).toInt();
    // The seconds group is optional: its length is 0 when the text has none, so "9:30" gives 34200
    // seconds, or 0.3958 of a day.
    const int s = m.capturedLength(3) > 0 ? m.captured(3).toInt() : 0;
    if (h > 23 || min > 59 || s > 59)
        return false;
    hora = CDateTime((h * 3600 + min * 60 + s) / kSegundosDia);
    return true;
}

bool TemData(const CDateTime& data) {
    return data.IsValid() && data.GetOleDate() > 0.0;
}

QString TextoData(const CDateTime& data) {
    return data.Format(QStringLiteral("%d/%m/%Y"));
}

double FraccaoDia(const CDateTime& data) {
    if (!data.IsValid())
        return 0.0;
    // Built from the clock fields, not from the decimals of the stored number: before the zero day
    // those decimals still count forward, so -1.25 is 06:00 and not 18:00.
    return (data.GetHour() * 3600 + data.GetMinute() * 60 + data.GetSecond()) / kSegundosDia;
}

CDateTime HoraDeMinutos(long long minutos) {
    const double dias = static_cast<double>(minutos) / 1440.0;
    CDateTime hora(dias);
    if (std::fabs(dias) > kLimiteDias)
        hora.SetStatus(CDateTime::invalid);
    return hora;
}

int MinutosDeHora(const CDateTime& hora) {
    const double t = hora.GetOleDate();
    // Without this half second, 9:30 could come back from its fraction as 569.9999 minutes and be
    // cut to 569. It is too small to round a minute up before its last half second: 9:30:29 stays
    // 570.
    const double meio = 0.5 / kSegundosDia;
    return static_cast<int>((t + (t < 0 ? -meio : meio)) * 1440.0);
}

bool ParaUtc(const CDateTime& local, const QTimeZone& zona, QDateTime& utc) {
    if (!local.IsValid() || !zona.isValid())
        return false;
    const QDate dia(local.GetYear(), local.GetMonth(), local.GetDay());
    const QTime hora(local.GetHour(), local.GetMinute(), local.GetSecond());
    // The wall-clock time read as if it were UTC; the zone's offset is then taken away.
    const qint64 parede = QDateTime(dia, hora, QTimeZone::utc()).toSecsSinceEpoch();
    // A zone changes its offset at most once around one day: the offsets a day before and a
    // day after are the only candidates.
    const int antes = zona.offsetFromUtc(QDateTime::fromSecsSinceEpoch(parede - 86400, QTimeZone::utc()));
    const int depois = zona.offsetFromUtc(QDateTime::fromSecsSinceEpoch(parede + 86400, QTimeZone::utc()));
    // An offset fits when the instant it produces really has that offset in the zone.
    const auto serve = [&](int offset) {
        return zona.offsetFromUtc(QDateTime::fromSecsSinceEpoch(parede - offset, QTimeZone::utc())) == offset;
    };
    // Lisbon, 01:30 on the October change: offsets 3600 and 0 both fit, and the smaller instant,
    // 00:30 UTC, wins. On the March change neither fits; the earlier offset 0 gives 01:30 UTC,
    // which clocks there show as 02:30. On ordinary days both candidates are equal.
    qint64 instante;
    if (serve(antes) && serve(depois))
        instante = std::min(parede - antes, parede - depois); // the first of two occurrences
    else if (serve(antes))
        instante = parede - antes;
    else if (serve(depois))
        instante = parede - depois;
    else
        instante = parede - antes; // in the gap: the offset before it
    utc = QDateTime::fromSecsSinceEpoch(instante, QTimeZone::utc());
    return true;
}

} // namespace DatasReuniao
