#pragma once

#include "db/ADOXIndexDef.h"

#include <QString>

#include <vector>

// A table to create with CADOXCatalog::AddTable: its columns (by DataTypeEnum
// and defined size) and indexes.
class CADOXTableDef {
public:
    struct ColumnDef {
        QString name;
        int type = 0;
        long size = 0;
    };

    bool Create(const QString& name) {
        m_strName = name;
        return true;
    }
    bool AddField(const QString& name, int type, long size = 0);
    bool AddIndex(const CADOXIndexDef& index) {
        m_indexes.push_back(index);
        return true;
    }
    // False when the table has no column of that name.
    bool DeleteField(const QString& name);
    QString GetName() const { return m_strName; }

    const std::vector<ColumnDef>& GetColumns() const { return m_columns; }
    const std::vector<CADOXIndexDef>& GetIndexes() const { return m_indexes; }

    // The declared type of a column, in the names CADORecordset reads back.
    static QString DeclaredType(int type, long size);
    // CREATE TABLE followed by CREATE INDEX statements, identifiers quoted.
    QStringList BuildStatements() const;

private:
    QString m_strName;
    std::vector<ColumnDef> m_columns;
    std::vector<CADOXIndexDef> m_indexes;
};
