/*
 * Turns a QVariant into one line of display text. VariantToText() answers null values first, then
 * formats the types it has a rule for. What is left falls back to the name from TypeName(), and to
 * a fixed word when there is no name either. Date types meet in DateText() and booleans in
 * BoolToText(), so each has a single format.
 */
#include "db/VariantText.h"

#include "platform/DateTime.h"

#include <QDateTime>

QString BoolToText(int flag) {
    return flag != 0 ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

namespace {

// The automation type name that stands for a value of this meta type; empty
// for types that have no counterpart.
QString TypeName(int type) {
    switch (type) {
    // This name and VT_NULL can only come from the first element of a list, since VariantToText()
    // returns "NULL" for such values before it asks for a name.
    case QMetaType::UnknownType:
        return QStringLiteral("VT_EMPTY");
    case QMetaType::Nullptr:
        return QStringLiteral("VT_NULL");
    case QMetaType::Short:
        return QStringLiteral("VT_I2");
    case QMetaType::Int:
        return QStringLiteral("VT_I4");
    case QMetaType::Float:
        return QStringLiteral("VT_R4");
    case QMetaType::Double:
        return QStringLiteral("VT_R8");
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return QStringLiteral("VT_DATE");
    case QMetaType::QString:
        return QStringLiteral("VT_BSTR");
    case QMetaType::Bool:
        return QStringLiteral("VT_BOOL");
    case QMetaType::QVariant:
        return QStringLiteral("VT_VARIANT");
    case QMetaType::SChar:
    case QMetaType::Char:
        return QStringLiteral("VT_I1");
    case QMetaType::UChar:
        return QStringLiteral("VT_UI1");
    case QMetaType::UShort:
        return QStringLiteral("VT_UI2");
    case QMetaType::UInt:
        return QStringLiteral("VT_UI4");
    case QMetaType::LongLong:
        return QStringLiteral("VT_I8");
    case QMetaType::ULongLong:
        return QStringLiteral("VT_UI8");
    case QMetaType::Long:
        return QStringLiteral("VT_INT");
    case QMetaType::ULong:
        return QStringLiteral("VT_UINT");
    case QMetaType::QUuid:
        return QStringLiteral("VT_CLSID");
    case QMetaType::VoidStar:
        return QStringLiteral("VT_PTR");
    default:
        break;
    }
    // The id of a custom type is given at run time, so it can't be a case label and is compared
    // after the switch.
    if (type == qMetaTypeId<CDateTime>())
        return QStringLiteral("VT_DATE");
    return QString();
}

// Month comes first and the century is dropped: 5 March 2024 gives "03 05 24", the same text as 5
// March 1924.
QString DateText(int year, int month, int day) {
    return QString::asprintf("%02d %02d %02d", month, day, year % 100);
}

} // namespace

QString VariantToText(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QStringLiteral("NULL");
    const int type = value.metaType().id();
    switch (type) {
    case QMetaType::Short:
        return QString::asprintf("%hd", value.value<short>());
    case QMetaType::Int:
        return QString::asprintf("%d", value.toInt());
    case QMetaType::LongLong: {
        // SQLite hands every integer over as 64 bits; the columns hold 16- and
        // 32-bit values, which read as the integers they are.
        const qlonglong v = value.toLongLong();
        // 2147483647 is shown as digits, while 2147483648 no longer fits in 32 bits and is shown
        // as "VT_I8".
        if (v >= INT32_MIN && v <= INT32_MAX)
            return QString::asprintf("%d", static_cast<int>(v));
        return TypeName(type);
    }
    case QMetaType::Float:
    case QMetaType::Double:
        // Six digits follow the point, so 1234567.89 reads "1.234568e+06".
        return QString::asprintf("%e", value.toDouble());
    case QMetaType::QDate: {
        const QDate d = value.toDate();
        return DateText(d.year(), d.month(), d.day());
    }
    case QMetaType::QDateTime: {
        const QDate d = value.toDateTime().date();
        return DateText(d.year(), d.month(), d.day());
    }
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return BoolToText(value.toBool() ? -1 : 0);
    case QMetaType::UChar:
        return QString::asprintf("0x%02hX", static_cast<unsigned short>(value.value<uchar>()));
    case QMetaType::QByteArray:
        return QStringLiteral("Array of VT_UI1");
    case QMetaType::QVariantList: {
        const QVariantList list = value.toList();
        QString text = QStringLiteral("Array of ");
        // Only the first element names the type, even in a mixed list; an empty list leaves "Array
        // of " with its trailing space.
        if (!list.isEmpty())
            text += TypeName(list.front().metaType().id());
        return text;
    }
    default:
        break;
    }
    if (type == qMetaTypeId<CDateTime>()) {
        const CDateTime d = value.value<CDateTime>();
        // QVariant can't see the null state inside a custom type, so the check at the top doesn't
        // catch this one.
        if (d.IsNull())
            return QStringLiteral("NULL");
        return DateText(d.GetYear(), d.GetMonth(), d.GetDay());
    }
    // Types that have a name but no case above show the name instead of the value: an unsigned int
    // holding 7 reads "VT_UI4".
    const QString name = TypeName(type);
    return name.isEmpty() ? QStringLiteral("Fish") : name;
}
