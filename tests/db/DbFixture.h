#pragma once

#include "db/ADODatabase.h"
#include "db/ADOXCatalog.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A new, empty database file in a temporary folder, open on db.
class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("Orvo.mdb"));
        CADOXCatalog catalog;
        ASSERT_TRUE(catalog.CreateDatabase(path));
        db.Open(QStringLiteral("Provider=Microsoft.ACE.OLEDB.16.0;Data Source=%1;").arg(path));
    }

    QTemporaryDir dir;
    QString path;
    CADODatabase db;
};
