/*
 * Converts between calendar parts and a serial day number, and formats, shifts and compares such
 * dates. Writing goes from checked parts through DaysFromCivil to the stored number; reading goes
 * back through ToSeconds and Split, which the getters, Format and ToQDateTime share. Before the
 * epoch the stored number does not grow steadily with time, so arithmetic and comparison first
 * pass through ToLinear, and FromLinear turns a result back into the stored form.
 */
#include "platform/DateTime.h"

#include <QDateTime>

#include <cmath>

namespace {

constexpr double kMinDate = -657434.0;        // 1 January 100
constexpr double kMaxDate = 2958465.99999999; // 31 December 9999, end of day
constexpr long long kSecondsPerDay = 86400;
constexpr double kHalfSecond = 0.5 / 86400.0;

// Days from 1 January 1970 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, which puts the leap day at the end: January and February
    // belong to the year before.
    y -= m <= 2;
    // Division truncates toward zero, so the 399 makes negative years round down: year -1 gives
    // era -1, not 0.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // March is month 0 here. For 1 January 1970 the shifted year is 1969, in era 4: yoe is 369,
    // doy 306 and doe 135080, and 4 * 146097 + 135080 - 719468 is 0.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil, over the same March-based years and 400-year eras.
void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days passed so far before dividing. Day 1460 of an era is a 29 February:
    // (1460 - 1) / 365 is 3, still the right year, where 1460 / 365 would already give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Comes to -25569; added to a linear day number it gives days from 1970.
const long long kEpochDays = DaysFromCivil(1899, 12, 30);

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

// The month must be 1 to 12, as it indexes the table.
int DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// The stored form runs backwards inside negative days; this is the plain time line.
double ToLinear(double dt) {
    // For -1.25 this gives -1 + 0.25 = -0.75, a quarter of the way into the day before the epoch.
    const double whole = std::trunc(dt);
    return whole + std::fabs(dt - whole);
}

double FromLinear(double linear) {
    // Floor rather than truncation keeps the fraction positive: -0.75 splits into day -1 and 0.25,
    // stored as -1.25.
    const double day = std::floor(linear);
    const double frac = linear - day;
    return day >= 0 ? day + frac : day - frac;
}

const char* const kDayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

QString TwoDigits(int v) {
    return QString::number(v).rightJustified(2, QLatin1Char('0'));
}

} // namespace

CDateTime::CDateTime(double oleDate) {
    SetOleDate(oleDate);
}

CDateTime::CDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
}

CDateTime CDateTime::GetCurrentTime() {
    return FromQDateTime(QDateTime::currentDateTime());
}

CDateTime CDateTime::Null() {
    CDateTime dt;
    dt.m_status = null;
    return dt;
}

CDateTime CDateTime::FromQDateTime(const QDateTime& qdt) {
    if (!qdt.isValid()) {
        CDateTime dt;
        dt.m_status = invalid;
        return dt;
    }
    const QDate d = qdt.date();
    const QTime t = qdt.time();
    // Milliseconds and the time zone are dropped here.
    return CDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

int CDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
    // The month is tested before DaysInMonth uses it as an index, so this order must stay.
    if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) ||
        hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        m_dt = 0.0;
        m_status = invalid;
        return 1;
    }
    const long long days =
        DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kEpochDays;
    const double frac = (hour * 3600.0 + minute * 60.0 + second) / 86400.0;
    m_dt = FromLinear(static_cast<double>(days) + frac);
    m_status = valid;
    return 0;
}

// The number is kept even when it is refused, so GetOleDate still returns it; only the status
// tells.
void CDateTime::SetOleDate(double oleDate) {
    m_dt = oleDate;
    m_status = std::isfinite(oleDate) && oleDate >= kMinDate && oleDate <= kMaxDate ? valid : invalid;
}

bool CDateTime::ToSeconds(long long& seconds) const {
    if (m_status != valid)
        return false;
    // Rounding the total lets a carry run through: 23:59:59.6 becomes 00:00:00 of the next day,
    // never second 60.
    seconds = std::llround(ToLinear(m_dt) * static_cast<double>(kSecondsPerDay));
    return true;
}

bool CDateTime::Split(Parts& p) const {
    long long secs = 0;
    if (!ToSeconds(secs))
        return false;
    long long days = secs / kSecondsPerDay;
    long long rest = secs % kSecondsPerDay;
    // Brings the remainder into the day. A stored -1.25 is -64800 seconds: days 0 and rest -64800
    // become day -1 and 21600, which is 29 December 1899 at 06:00.
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    const long long civil = days + kEpochDays;
    CivilFromDays(civil, p.year, p.month, p.day);
    // Rounding can carry the last instant of 9999 into year 10000, so the year is checked again
    // although the status is valid.
    if (p.year < 100 || p.year > 9999)
        return false;
    p.hour = static_cast<int>(rest / 3600);
    p.minute = static_cast<int>(rest / 60 % 60);
    p.second = static_cast<int>(rest % 60);
    // 1 January 1970 was a Thursday (index 4 with Sunday 0).
    p.dayOfWeek = static_cast<int>(((civil % 7) + 7 + 4) % 7) + 1;
    p.dayOfYear = static_cast<int>(civil - DaysFromCivil(p.year, 1, 1)) + 1;
    return true;
}

int CDateTime::GetYear() const {
    Parts p;
    return Split(p) ? p.year : -1;
}
int CDateTime::GetMonth() const {
    Parts p;
    return Split(p) ? p.month : -1;
}
int CDateTime::GetDay() const {
    Parts p;
    return Split(p) ? p.day : -1;
}
int CDateTime::GetHour() const {
    Parts p;
    return Split(p) ? p.hour : -1;
}
int CDateTime::GetMinute() const {
    Parts p;
    return Split(p) ? p.minute : -1;
}
int CDateTime::GetSecond() const {
    Parts p;
    return Split(p) ? p.second : -1;
}
int CDateTime::GetDayOfWeek() const {
    Parts p;
    return Split(p) ? p.dayOfWeek : -1;
}
int CDateTime::GetDayOfYear() const {
    Parts p;
    return Split(p) ? p.dayOfYear : -1;
}

QString CDateTime::Format(const QString& format) const {
    // Tested before Split, which fails alike for null and invalid dates.
    if (m_status == null)
        return QString();
    Parts p;
    if (!Split(p))
        return QStringLiteral("Invalid DateTime");
    const QString fmt = format.isEmpty() ? QStringLiteral("%Y-%m-%d %H:%M:%S") : format;
    QString out;
    out.reserve(fmt.size() + 8);
    for (qsizetype i = 0; i < fmt.size(); ++i) {
        const QChar c = fmt.at(i);
        // A lone percent sign at the end of the format is copied as it is.
        if (c != QLatin1Char('%') || i + 1 >= fmt.size()) {
            out += c;
            continue;
        }
        // "%#d" and "%-d" (no leading zero) are accepted for either platform's habit.
        QChar d = fmt.at(++i);
        bool noPad = false;
        // The flag counts only when a directive follows it; a format ending in "%#" falls to the
        // default case and is written unchanged.
        if ((d == QLatin1Char('#') || d == QLatin1Char('-')) && i + 1 < fmt.size()) {
            noPad = true;
            d = fmt.at(++i);
        }
        auto num = [&](int v) { return noPad ? QString::number(v) : TwoDigits(v); };
        switch (d.unicode()) {
        case 'Y':
            out += QString::number(p.year);
            break;
        case 'y':
            out += num(p.year % 100);
            break;
        case 'm':
            out += num(p.month);
            break;
        case 'd':
            out += num(p.day);
            break;
        case 'e':
            out += QString::number(p.day).rightJustified(2, QLatin1Char(' '));
            break;
        case 'H':
            out += num(p.hour);
            break;
        case 'I':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            out += num(p.hour % 12 == 0 ? 12 : p.hour % 12);
            break;
        case 'M':
            out += num(p.minute);
            break;
        case 'S':
            out += num(p.second);
            break;
        case 'p':
            out += p.hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        case 'j':
            out += noPad ? QString::number(p.dayOfYear)
                         : QString::number(p.dayOfYear).rightJustified(3, QLatin1Char('0'));
            break;
        case 'w':
            out += QString::number(p.dayOfWeek - 1);
            break;
        case 'a':
            out += QString::fromLatin1(kDayNames[p.dayOfWeek - 1]).left(3);
            break;
        case 'A':
            out += QString::fromLatin1(kDayNames[p.dayOfWeek - 1]);
            break;
        case 'b':
            out += QString::fromLatin1(kMonthNames[p.month - 1]).left(3);
            break;
        case 'B':
            out += QString::fromLatin1(kMonthNames[p.month - 1]);
            break;
        case '%':
            out += QLatin1Char('%');
            break;
        // An unknown directive is written back, without its flag if it had one: "%#q" gives "%q".
        default:
            out += QLatin1Char('%');
            out += d;
            break;
        }
    }
    return out;
}

QDateTime CDateTime::ToQDateTime() const {
    Parts p;
    if (!Split(p))
        return QDateTime();
    return QDateTime(QDate(p.year, p.month, p.day), QTime(p.hour, p.minute, p.second));
}

// The sum is made on the linear form: -1.25 plus 0.5 is -0.75 + 0.5 = -0.25, stored as -1.75 (29
// December at 18:00). Adding to the stored number would give -0.75, which reads as the 30th. A
// result out of range becomes invalid; a date that is not valid comes back unchanged.
CDateTime CDateTime::operator+(double days) const {
    CDateTime r(*this);
    if (m_status == valid)
        r.SetOleDate(FromLinear(ToLinear(m_dt) + days));
    return r;
}

CDateTime CDateTime::operator-(double days) const {
    return *this + (-days);
}

// The statuses are not consulted, so the result is a span of time only when both dates are valid.
double CDateTime::operator-(const CDateTime& other) const {
    return ToLinear(m_dt) - ToLinear(other.m_dt);
}

bool CDateTime::operator==(const CDateTime& other) const {
    // Without two valid dates only the statuses count: two null dates are equal, whatever their
    // numbers.
    if (m_status != valid || other.m_status != valid)
        return m_status == other.m_status;
    return std::fabs(ToLinear(m_dt) - ToLinear(other.m_dt)) < kHalfSecond;
}

bool CDateTime::operator<(const CDateTime& other) const {
    // By the enum's values, valid dates sort first, then invalid ones, then null.
    if (m_status != valid || other.m_status != valid)
        return m_status < other.m_status;
    // The half second matches the tolerance of operator==, so dates that compare equal are not
    // also ordered.
    return ToLinear(m_dt) <= ToLinear(other.m_dt) - kHalfSecond;
}
