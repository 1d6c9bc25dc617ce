#pragma once

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "db/ADOXCatalog.h"
#include "db/DatabaseSchema.h"

#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

// A new school database in a temporary folder, made the way the program makes
// one: an empty file through the catalog, then the schema and its default rows.
class SchoolDbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Orvo.mdb"));
        CADOXCatalog catalog;
        catalog.CreateDatabase(path);
        db = std::make_unique<CADODatabase>();
        db->Open(path);
        CDatabaseSchema::CreateSchema(db.get());
    }

    // The first column of the first row of a query, as stored.
    QVariant Scalar(const QString& sql, const QVariantList& params = QVariantList()) {
        CADORecordset rs(db.get());
        rs.Open(sql, params);
        QVariant v;
        if (!rs.IsBof())
            rs.GetFieldValueByIndex(0, v);
        return v;
    }
    long long Count(const QString& table, const QString& where = QStringLiteral("1=1"),
                    const QVariantList& params = QVariantList()) {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where), params)
            .toLongLong();
    }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<CADODatabase> db;
};
