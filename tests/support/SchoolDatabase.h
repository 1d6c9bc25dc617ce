#pragma once

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/DatabaseSchema.h"

#include <QTemporaryDir>
#include <QVariant>

#include <memory>
#include <stdexcept>

// A new school database in a temporary folder, made the way the program makes
// one (an empty file, the schema and its default rows), open on `db` and
// removed with the object. For tests that need real tables.
class SchoolDatabase {
public:
    SchoolDatabase() {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary folder");
        path = m_dir.filePath(QStringLiteral("Orvo.mdb"));
        CDatabaseSchema::CreateDatabaseFile(path);
        db = std::make_unique<CADODatabase>();
        db->Open(path);
    }

    CADODatabase* get() const { return db.get(); }

    // The first column of the first row of a query (null without rows).
    QVariant Scalar(const QString& sql, const QVariantList& params = QVariantList()) const {
        CADORecordset rs(db.get());
        rs.Open(sql, params);
        QVariant v;
        if (!rs.IsBof())
            rs.GetFieldValueByIndex(0, v);
        return v;
    }
    long long Count(const QString& table, const QString& where = QStringLiteral("1=1"),
                    const QVariantList& params = QVariantList()) const {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params)
            .toLongLong();
    }

private:
    QTemporaryDir m_dir; // first, so that it goes last, after the connection

public:
    QString path;
    std::unique_ptr<CADODatabase> db;
};
