#pragma once

#include <QString>
#include <QStringList>

// An index of a CADOXTableDef: its name, columns and kind.
class CADOXIndexDef {
public:
    bool Create(const QString& name) {
        m_strName = name;
        return true;
    }
    // The type and size of an index column are those of the table's column.
    bool AddField(const QString& name, int /*type*/ = 0, long /*size*/ = 0) {
        m_columns << name;
        return true;
    }
    void SetPrimaryKey(bool primary = true) { m_bPrimaryKey = primary; }
    void SetUnique(bool unique = true) { m_bUnique = unique; }

    QString GetName() const { return m_strName; }
    const QStringList& GetColumns() const { return m_columns; }
    bool IsPrimaryKey() const { return m_bPrimaryKey; }
    bool IsUnique() const { return m_bUnique; }

private:
    QString m_strName;
    QStringList m_columns;
    bool m_bPrimaryKey = false;
    bool m_bUnique = false;
};
