#pragma once

#include "db/ADOTypes.h"
#include "platform/DateTime.h"

#include <QString>
#include <QVariant>

#include <cstdint>

// A typed, named value of a CADOCommand. SQLite knows only input values: an
// output or return-value parameter keeps the value it was given.
class CADOParameter {
public:
    CADOParameter(int dataType = adEmpty, long size = 0, int direction = adParamInput,
                  const QString& name = QString());
    virtual ~CADOParameter() = default;

    // Each write gives the parameter a size when it has none yet.
    bool SetValue(int value);
    bool SetValue(long value);
    bool SetValue(double value);
    // The empty text is written as NULL.
    bool SetValue(const QString& value);
    bool SetValue(const char* value) { return SetValue(QString::fromUtf8(value)); }
    bool SetValue(const CDateTime& value);
    bool SetValue(const QVariant& value);

    bool GetValue(int& value);
    bool GetValue(long& value);
    bool GetValue(double& value);
    // Text of the value; yes/no has no text form here (false).
    bool GetValue(QString& value, const QString& dateFormat = QString());
    bool GetValue(CDateTime& value);
    bool GetValue(QVariant& value);

    QString GetName() const { return m_strName; }
    void SetName(const QString& name) { m_strName = name; }
    int GetType() const { return m_nType; }
    void SetType(int type) { m_nType = type; }
    long GetSize() const { return m_nSize; }
    void SetSize(long size) { m_nSize = size; }
    int GetDirection() const { return m_nDirection; }
    void SetDirection(int direction) { m_nDirection = direction; }
    void SetPrecision(int precision) { m_nPrecision = precision & 0xFF; }
    void SetScale(int scale) { m_nScale = scale & 0xFF; }
    int GetPrecision() const { return m_nPrecision; }
    int GetScale() const { return m_nScale; }

    const QVariant& Value() const { return m_value; }

    QString GetLastErrorString() const { return m_strLastError; }
    std::uint32_t GetLastError() const { return m_dwLastError; }

private:
    void EnsureSize(long size) {
        if (m_nSize == 0)
            m_nSize = size;
    }

    QString m_strName;
    int m_nType;
    long m_nSize;
    int m_nDirection;
    int m_nPrecision = 0;
    int m_nScale = 0;
    QVariant m_value;
    QString m_strLastError;
    std::uint32_t m_dwLastError = 0;
};
