#pragma once

#include "db/ADOTypes.h"
#include "platform/DateTime.h"

#include <QString>
#include <QVariant>

// Conversions of a database value (as a recordset or a parameter holds it) to the
// types the program reads. A value is a QVariant of short, int, qlonglong, double,
// bool, CDateTime, QString or QByteArray, or NULL (a variant of std::nullptr_t, or
// an invalid variant). Every conversion returns false, leaving the out value as it
// was, for a value it cannot express in the requested type.
class CADOValue {
public:
    static QVariant Null() { return QVariant::fromValue(nullptr); }
    static bool IsNull(const QVariant& v);

    // NULL 0; integers their value (a wider one keeps its low 32 bits); yes/no -1 or 0;
    // a double truncated towards zero; text the number it spells (else 0); a date its day.
    static bool ToInt(const QVariant& v, int& out);
    static bool ToLong(const QVariant& v, long& out);
    // NULL 0.0; numbers their value; yes/no -1.0 or 0.0; a date its day number; text its number.
    static bool ToDouble(const QVariant& v, double& out);
    // NULL ""; integers their digits; doubles their shortest exact form ("2.5", "3"),
    // currency columns in the user's currency format; yes/no "T" or "F"; a date
    // formatted with dateFormat (empty: "%Y-%m-%d %H:%M:%S"); bytes: false.
    static bool ToText(const QVariant& v, QString& out, const QString& dateFormat = QString(),
                       short columnType = adEmpty);
    // NULL: the null date; a date; a day number; a text "YYYY-MM-DD[ HH:MM[:SS]]".
    static bool ToDate(const QVariant& v, CDateTime& out);
    // NULL false; yes/no; numbers non-zero.
    static bool ToBool(const QVariant& v, bool& out);

    static QString DoubleText(double v);
    static QString FloatText(float v);
    static bool ParseDateText(const QString& text, CDateTime& out);
};
