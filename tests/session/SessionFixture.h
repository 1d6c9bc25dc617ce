/*
 * Lets a test drive a real CLink against a fake server. SetUp stores the settings and then writes
 * the server's address and port into a small SQLite file, and Open builds a link on the folder
 * that holds it. Settings and database share one temporary folder, which is removed with the
 * fixture.
 */
#pragma once

#include "support/FakeCoordServer.h"

#include "platform/OrvoSettings.h"
#include "session/Link.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <optional>

// A temporary data folder with a "vkrpnet" that points at a fake server, and
// settings that make the session networked with a short time-out.
class SessionTest : public ::testing::Test {
protected:
    static constexpr int kTimeoutMs = 400;

    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        COrvoSettings::SetConfigRoot(dir.path() + QStringLiteral("/settings"));
        COrvoSettings::SetUserValue(QStringLiteral("MultiUser"), true);
        COrvoSettings::SetUserValue(QStringLiteral("NetTimeout"), kTimeoutMs);
        WriteConfig("127.0.0.1", server.Port());
    }

    QString DataFolder() const { return dir.path(); }

    // The old file goes first, since CREATE TABLE would fail on a second call if the table were
    // still there.
    void WriteConfig(const char* address, int port) {
        const QString file = dir.path() + QStringLiteral("/vkrpnet");
        QFile::remove(file);
        const QByteArray path = file.toUtf8();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
        const std::string sql = std::string("CREATE TABLE Sistema (IPAddress TEXT, IPPort INTEGER);"
                                            "INSERT INTO Sistema VALUES ('") +
                                address + "', " + std::to_string(port) + ");";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    std::unique_ptr<CLink> Open() {
        return std::make_unique<CLink>(QStringLiteral("/opt/orvo"), 18, DataFolder());
    }

    // Returns a copy, so the error can be read after the catch block ends. Empty means nothing was
    // thrown; other exception types pass through.
    static std::optional<CNetLinkException> Thrown(const std::function<void()>& call) {
        try {
            call();
        } catch (const CNetLinkException& e) {
            return e;
        }
        return std::nullopt;
    }

    QTemporaryDir dir;
    FakeCoordServer server;
};
