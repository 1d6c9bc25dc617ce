/*
 * Keeps one parameter's value in a single QVariant, whatever type it was set with. Each setter
 * passes a size to EnsureSize, then replaces the value; the getters convert on reading, so the
 * result depends on the type stored last.
 */
#include "db/ADOParameter.h"

#include "db/ADOValue.h"

CADOParameter::CADOParameter(int dataType, long size, int direction, const QString& name)
    : m_strName(name), m_nType(dataType), m_nSize(size), m_nDirection(direction), m_value(CADOValue::Null()) {
}

// The whole 32-bit value is kept: cutting an int down to 16 bits would change
// numbers above 32767 without a word.
bool CADOParameter::SetValue(int value) {
    EnsureSize(4);
    m_value = QVariant(value);
    return true;
}

bool CADOParameter::SetValue(long value) {
    EnsureSize(4);
    // QVariant has no constructor for long, so the cast avoids an ambiguous call.
    m_value = QVariant(static_cast<qlonglong>(value));
    return true;
}

bool CADOParameter::SetValue(double value) {
    EnsureSize(8);
    m_value = QVariant(value);
    return true;
}

bool CADOParameter::SetValue(const QString& value) {
    EnsureSize(static_cast<long>(value.size()));
    // Empty text is stored as null, so the two cannot be told apart afterwards.
    m_value = value.isEmpty() ? CADOValue::Null() : QVariant(value);
    return true;
}

bool CADOParameter::SetValue(const CDateTime& value) {
    EnsureSize(8);
    m_value = QVariant::fromValue(value);
    return true;
}

bool CADOParameter::SetValue(const QVariant& value) {
    EnsureSize(24);
    // Stored as given: an empty QString inside the variant is not turned into null here.
    m_value = value;
    return true;
}

bool CADOParameter::GetValue(int& value) {
    return CADOValue::ToInt(m_value, value);
}

bool CADOParameter::GetValue(long& value) {
    return CADOValue::ToLong(m_value, value);
}

bool CADOParameter::GetValue(double& value) {
    return CADOValue::ToDouble(m_value, value);
}

bool CADOParameter::GetValue(QString& value, const QString& dateFormat) {
    if (m_value.metaType().id() == QMetaType::Bool)
        return false;
    return CADOValue::ToText(m_value, value, dateFormat, static_cast<short>(m_nType));
}

bool CADOParameter::GetValue(CDateTime& value) {
    if (CADOValue::IsNull(m_value)) {
        value = CDateTime::Null();
        return true;
    }
    // No conversion: a non-null value of another type, such as a double, returns false and leaves
    // the argument untouched.
    if (m_value.metaType() != QMetaType::fromType<CDateTime>())
        return false;
    value = m_value.value<CDateTime>();
    return true;
}

bool CADOParameter::GetValue(QVariant& value) {
    value = m_value;
    return true;
}
