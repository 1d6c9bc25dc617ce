/*
 * Gives each test its own school database, with Scalar and Count passed on to it for reading
 * results back past the table classes.
 */
#pragma once

#include "support/SchoolDatabase.h"

#include <gtest/gtest.h>

// A fresh school database for each test.
class SchoolDbFixture : public ::testing::Test {
protected:
    QVariant Scalar(const QString& sql, const QVariantList& params = QVariantList()) {
        return school.Scalar(sql, params);
    }
    long long Count(const QString& table, const QString& where = QStringLiteral("1=1"),
                    const QVariantList& params = QVariantList()) {
        return school.Count(table, where, params);
    }

    SchoolDatabase school;
    // Another name for school.db, not a second owner.
    std::unique_ptr<CADODatabase>& db = school.db;
};
