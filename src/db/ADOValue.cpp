/*
 * Converts a database value held in a QVariant to int, long, double, text, date or bool, choosing
 * by the type the variant holds and not by Qt's own conversion rules. The conversions settle NULL
 * first, then switch on the type id, and a type that no branch takes ends in a false return.
 * ToLong goes through ToInt, ToDate hands text to ParseDateText, and ToText writes doubles with
 * DoubleText or FloatText. No result depends on an earlier call, so the methods may be called in
 * any order.
 */
#include "db/ADOValue.h"

#include <QLocale>
#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <cstdint>

namespace {
bool IsDate(const QVariant& v) {
    // CDateTime is not one of Qt's built-in types, so it has no constant id for a case label; the
    // switches test for it in their default branch.
    return v.metaType() == QMetaType::fromType<CDateTime>();
}

double TextNumber(const QString& text) {
    bool ok = false;
    // The C locale keeps the decimal point a dot whatever the user's settings. The whole text must
    // be a number: " 2.5 " gives 2.5, "12abc" gives 0.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? v : 0.0;
}
} // namespace

bool CADOValue::IsNull(const QVariant& v) {
    return !v.isValid() || v.metaType() == QMetaType::fromType<std::nullptr_t>();
}

QString CADOValue::DoubleText(double v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    // to_chars writes no terminating zero, so the length has to come from res.ptr.
    return QString::fromLatin1(buf, res.ptr - buf);
}

// Needs the value as a float: 0.1f gives "0.1", while the same value widened to double would give
// "0.10000000149011612".
QString CADOValue::FloatText(float v) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, res.ptr - buf);
}

bool CADOValue::ParseDateText(const QString& text, CDateTime& out) {
    static const QRegularExpression re(
        QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[ T](\\d{1,2}):(\\d{2})(?::(\\d{2}))?)?\\s*$"));
    const auto m = re.match(text);
    if (!m.hasMatch())
        return false;
    // A group that took no part in the match reads as 0, so a date without a time is midnight.
    CDateTime dt(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt(),
                 m.captured(5).toInt(), m.captured(6).toInt());
    // The pattern limits only the number of digits, so "2024-13-45" gets this far; out is written
    // only after IsValid accepts the date.
    if (!dt.IsValid())
        return false;
    out = dt;
    return true;
}

bool CADOValue::ToInt(const QVariant& v, int& out) {
    if (IsNull(v)) {
        out = 0;
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
        out = v.toInt();
        return true;
    case QMetaType::Short:
        out = v.value<short>();
        return true;
    case QMetaType::Bool:
        out = v.toBool() ? -1 : 0;
        return true;
    case QMetaType::LongLong:
        // Going through the unsigned type drops the high bits: 4294967297 gives 1.
        out = static_cast<int>(static_cast<std::uint32_t>(v.toLongLong()));
        return true;
    case QMetaType::Double: {
        const double d = v.toDouble();
        // The range is tested before the cast because casting a double that does not fit an int is
        // undefined: -2.9 gives -2, 3e9 gives 0.
        out = std::isfinite(d) && std::fabs(d) < 2147483648.0 ? static_cast<int>(d) : 0;
        return true;
    }
    case QMetaType::QString: {
        const double d = TextNumber(v.toString());
        // No isfinite is needed: a NaN or an infinity fails the comparison and gives 0.
        out = std::fabs(d) < 2147483648.0 ? static_cast<int>(d) : 0;
        return true;
    }
    default:
        if (IsDate(v)) {
            out = static_cast<int>(v.value<CDateTime>().GetOleDate());
            return true;
        }
        return false;
    }
}

bool CADOValue::ToLong(const QVariant& v, long& out) {
    // The result passes through an int, so it keeps ToInt's 32-bit range even where long is wider.
    int i = 0;
    if (!ToInt(v, i))
        return false;
    out = i;
    return true;
}

bool CADOValue::ToDouble(const QVariant& v, double& out) {
    if (IsNull(v)) {
        out = 0.0;
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        // A double holds whole numbers exactly up to 2^53; a larger qlonglong may be rounded, as
        // 9007199254740993 is to 9007199254740992.
        out = v.toDouble();
        return true;
    case QMetaType::Short:
        out = v.value<short>();
        return true;
    case QMetaType::Bool:
        out = v.toBool() ? -1.0 : 0.0;
        return true;
    case QMetaType::QString:
        out = TextNumber(v.toString());
        return true;
    default:
        if (IsDate(v)) {
            out = v.value<CDateTime>().GetOleDate();
            return true;
        }
        return false;
    }
}

bool CADOValue::ToText(const QVariant& v, QString& out, const QString& dateFormat, short columnType) {
    if (IsNull(v)) {
        out.clear();
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Short:
        out = QString::number(v.value<short>());
        return true;
    case QMetaType::Int:
        out = QString::number(v.toInt());
        return true;
    case QMetaType::LongLong:
        out = QString::number(v.toLongLong());
        return true;
    case QMetaType::Double:
        // columnType matters only for doubles, since single, double and currency values all arrive
        // as one; a single is narrowed again before it is written.
        if (columnType == adCurrency)
            out = QLocale::system().toCurrencyString(v.toDouble());
        else if (columnType == adSingle)
            out = FloatText(static_cast<float>(v.toDouble()));
        else
            out = DoubleText(v.toDouble());
        return true;
    case QMetaType::Bool:
        out = v.toBool() ? QStringLiteral("T") : QStringLiteral("F");
        return true;
    case QMetaType::QString:
        out = v.toString();
        return true;
    default:
        if (IsDate(v)) {
            out = v.value<CDateTime>().Format(dateFormat);
            return true;
        }
        return false;
    }
}

bool CADOValue::ToDate(const QVariant& v, CDateTime& out) {
    if (IsNull(v)) {
        out = CDateTime::Null();
        return true;
    }
    if (IsDate(v)) {
        out = v.value<CDateTime>();
        return true;
    }
    switch (v.metaType().id()) {
    // An expression over a date column (MAX(Data)) has no declared type and
    // arrives as the day number.
    case QMetaType::Double:
    case QMetaType::Int:
    case QMetaType::LongLong:
        out = CDateTime(v.toDouble());
        return true;
    case QMetaType::QString:
        return ParseDateText(v.toString(), out);
    default:
        return false;
    }
}

bool CADOValue::ToBool(const QVariant& v, bool& out) {
    if (IsNull(v)) {
        out = false;
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        out = v.toBool();
        return true;
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        // Compared as a double so that a fraction counts: 0.4 gives true, though ToInt makes it 0.
        out = v.toDouble() != 0.0;
        return true;
    // Text is refused, even the "T" and "F" that ToText writes for yes/no.
    default:
        return false;
    }
}
