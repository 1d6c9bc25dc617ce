#pragma once

#include <QMetaType>
#include <QString>

class QDateTime;

// A date and time held as an automation date: days since 30 December 1899 as
// a double, with the time of day as its fraction (0.25 is 06:00). Dates before
// the epoch are negative days with a positive time fraction: -1.25 is
// 29 December 1899 at 06:00. This is how dates are stored in the database.
//
// The status tells a real date from an invalid one (out of range, or built from
// a bad year/month/day) and from the null date of an empty database value.
// Two valid dates less than half a second apart compare equal.
class CDateTime {
public:
    enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

    // The zero date (30 December 1899, 00:00), valid.
    CDateTime() = default;
    // A day number; valid when it lies within the years 100 to 9999.
    explicit CDateTime(double oleDate);
    // A calendar date and time; invalid when any part is out of range.
    CDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

    static CDateTime GetCurrentTime();
    static CDateTime Null();
    static CDateTime FromQDateTime(const QDateTime& dt);

    // Sets the date and time; returns 0 on success, 1 (and the invalid status) otherwise.
    int SetDateTime(int year, int month, int day, int hour, int minute, int second);
    int SetDate(int year, int month, int day) { return SetDateTime(year, month, day, 0, 0, 0); }
    void SetOleDate(double oleDate);

    DateTimeStatus GetStatus() const { return m_status; }
    void SetStatus(DateTimeStatus status) { m_status = status; }
    bool IsValid() const { return m_status == valid; }
    bool IsNull() const { return m_status == null; }

    double GetOleDate() const { return m_dt; }

    // Calendar parts of a valid date; -1 when the date is not valid.
    int GetYear() const;
    int GetMonth() const;
    int GetDay() const;
    int GetHour() const;
    int GetMinute() const;
    int GetSecond() const;
    // 1 for Sunday to 7 for Saturday.
    int GetDayOfWeek() const;
    // 1 for the first of January.
    int GetDayOfYear() const;

    // Formats with strftime directives (%Y %y %m %d %e %H %I %M %S %p %j %w %a %A %b %B %%),
    // English names as in the C locale. An empty format means "%Y-%m-%d %H:%M:%S".
    // A null date gives the empty text, an invalid one "Invalid DateTime".
    QString Format(const QString& format = QString()) const;

    // Local date-time without a time zone; an invalid QDateTime for null or invalid dates.
    QDateTime ToQDateTime() const;

    // Whole days and the time fraction as a signed number of days.
    CDateTime operator+(double days) const;
    CDateTime operator-(double days) const;
    // Days between two dates (this - other).
    double operator-(const CDateTime& other) const;

    bool operator==(const CDateTime& other) const;
    bool operator!=(const CDateTime& other) const { return !(*this == other); }
    bool operator<(const CDateTime& other) const;
    bool operator>(const CDateTime& other) const { return other < *this; }
    bool operator<=(const CDateTime& other) const { return !(other < *this); }
    bool operator>=(const CDateTime& other) const { return !(*this < other); }

private:
    struct Parts {
        int year, month, day, hour, minute, second, dayOfWeek, dayOfYear;
    };
    bool Split(Parts& parts) const;
    // The signed number of seconds since the epoch, rounded to the nearest second.
    bool ToSeconds(long long& seconds) const;

    double m_dt = 0.0;
    DateTimeStatus m_status = valid;
};

Q_DECLARE_METATYPE(CDateTime)
