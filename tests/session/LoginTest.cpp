/*
 * Opens sessions against a scripted coordination server and checks what a login sends and what
 * each kind of answer leads to. Opening reads the server's address from the vkrpnet database in
 * the data folder, connects and sends the login at once, so replies, faults and configuration
 * changes have to be in place before Open(). The answer then decides between three outcomes: a
 * session with an id, a session without one that refuses later requests, or an exception carrying
 * a code and a text. The server's request log grows over all the sessions of a test, so counts are
 * totals or are compared with an earlier size.
 */
#include "SessionFixture.h"
#include "support/Espera.h"

#include <QFile>

#include <string>

namespace {

using Fault = FakeCoordServer::Fault;

TEST_F(SessionTest, LoginSendsNamesFolderAndVersion) {
    // A field opens with its tag and ends at "/>", so this answer carries the id 17.
    server.SetReply("<LOGIN>", "<OK><I>17/>");
    auto link = Open();
    EXPECT_TRUE(link->IsNET());
    EXPECT_EQ(link->GetId(), 17);
    const QString computer = link->GetComputerName();
    EXPECT_FALSE(computer.isEmpty());
    EXPECT_LE(computer.size(), 15);
    EXPECT_FALSE(link->GetUserName().isEmpty());
    const std::string expected = "<LOGIN><C>" + computer.toStdString() + "/><A>/opt/orvo/><B>" +
                                 link->GetUserName().toStdString() + "/><V>18/>/>";
    // The whole received stream is compared, so an extra request or a changed field order fails as
    // well. The folder is sent with a closing slash.
    EXPECT_EQ(server.Received(), expected);
    // The configuration is only read: nothing is left beside it.
    EXPECT_FALSE(QFile::exists(DataFolder() + QStringLiteral("/vkrpnet-wal")));
}

TEST_F(SessionTest, GoodbyeOnDestructionOnlyWithAnId) {
    server.SetReply("<LOGIN>", "<OK><I>17/>");
    Open().reset();
    // The goodbye reaches the server on its own time after the session is gone, so the test waits
    // for the second request, login plus goodbye, before looking at the last one.
    ASSERT_TRUE(server.WaitForRequests(2, static_cast<int>(LimiteEspera.count())));
    EXPECT_EQ(server.Requests().back(), "<DELUSER>17/>");

    server.SetReply("<LOGIN>", "<OK>");
    Open().reset();
    // The log goes on from the first session: two requests there and one login here make three. A
    // goodbye without an id would be the fourth.
    ASSERT_TRUE(server.WaitForRequests(3, static_cast<int>(LimiteEspera.count())));
    EXPECT_EQ(FakeCoordServer::TagOf(server.Requests().back()), "<LOGIN>");
    EXPECT_EQ(server.Requests().size(), 3u);
}

struct RefusalCase {
    const char* reply;
    NetLinkCode code;
};

TEST_F(SessionTest, LoginRefusalsRaiseTheirCodes) {
    const RefusalCase cases[] = {
        {"<NOK><U>/>/>", NetLinkUserExists},
        {"<NOK><V>/>/>", NetLinkVersion},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        server.SetReply("<LOGIN>", c.reply);
        const auto error = Thrown([&] { Open(); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->GetCode(), c.code);
        // These refusals give the fixed text alone, with no detail line after it.
        EXPECT_EQ(error->GetError(), CNetLinkException::FixedText(c.code));
    }
}

TEST_F(SessionTest, ExclusiveRefusalNamesTheHolder) {
    server.SetReply("<LOGIN>", "<NOK><X>/>/>");
    // After the <X> refusal the client asks for the user list to find out who holds the database.
    // Only the first entry is named; its third field is left out of the message. The byte E3 is ã
    // in Windows-1252, so the expected name also checks the decoding.
    server.SetReply("<USERLIST>", "<OK><U>Jo\xE3o;SECRETARIA;2024-09-16 08:00/><U>rui;PC2;x/>");
    const auto error = Thrown([&] { Open(); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->GetCode(), NetLinkConnect);
    EXPECT_EQ(error->GetError(),
              CNetLinkException::FixedText(NetLinkConnect) +
                  QStringLiteral(
                      "\nBase de dados em modo exclusivo pelo utilizador: João, no computador: SECRETARIA"));
    EXPECT_EQ(server.Requests().back(), "<USERLIST>/>");

    // An entry without the three fields gives no detail line.
    server.SetReply("<USERLIST>", "<OK><U>ana/>");
    const auto bare = Thrown([&] { Open(); });
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->GetError(), CNetLinkException::FixedText(NetLinkConnect));
}

TEST_F(SessionTest, UnknownRefusalLeavesASessionWithoutId) {
    // A refusal with an unknown reason, or with none, raises nothing. The client takes the id -1
    // and sends a goodbye with it straight away, before the session is destroyed.
    for (const char* reply : {"<NOK><Q>/>/>", "<NOK>/>"}) {
        SCOPED_TRACE(reply);
        server.SetReply("<LOGIN>", reply);
        const size_t before = server.Requests().size();
        auto link = Open();
        ASSERT_TRUE(server.WaitForRequests(before + 2, static_cast<int>(LimiteEspera.count())));
        EXPECT_EQ(server.Requests().back(), "<DELUSER>-1/>");
        EXPECT_EQ(link->GetId(), -1);

        // Taken only after the goodbye has arrived, since otherwise its late arrival would look
        // like a request sent by one of the calls below.
        const size_t sent = server.Requests().size();
        QStringList classes{QStringLiteral("7A")};
        QStringList list;
        EXPECT_FALSE(link->SetLockedClasses(&classes, 5));
        EXPECT_FALSE(link->SetRoomEdit(QStringLiteral("S1"), 5));
        EXPECT_FALSE(link->SetOperationMode(3));
        EXPECT_FALSE(link->CanLockAccess()) << "no session, no lock";
        EXPECT_FALSE(link->GetClassLockedList(&list, 5));
        EXPECT_FALSE(link->GetOnlineUsers(&list));
        EXPECT_NO_THROW(link->HeartBeat());
        link.reset();
        EXPECT_EQ(server.Requests().size(), sent) << "nothing is sent without an id";
    }
}

TEST_F(SessionTest, LoginWithoutIdRefusesLaterRequests) {
    server.SetReply("<LOGIN>", "<OK>");
    auto link = Open();
    // An accepted login without an id field leaves 0, unlike the -1 of an unknown refusal. Both
    // block later requests, but here no goodbye is sent.
    EXPECT_EQ(link->GetId(), 0);
    QList<unsigned> ids;
    EXPECT_FALSE(link->SetRoomEdit(QStringLiteral("S1"), 5));
    EXPECT_FALSE(link->GetOnlineUserIds(&ids));
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(SessionTest, LockAccessFailsClosedWithoutASession) {
    struct Case {
        const char* name;
        const char* loginReply;
        bool heartbeatFails;
    };
    const Case cases[] = {
        {"refused login", "<NOK><Q>/>/>", false},
        {"login without an id", "<OK>", false},
        {"failed heartbeat", "<OK><I>5/>", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetReply("<LOGIN>", c.loginReply);
        // Set for every case but used only by the third, where a good login is followed by a
        // refused heartbeat. That throws once, and from then on the session counts as lost.
        server.SetReply("<HB>", "<NOK>");
        auto link = Open();
        if (c.heartbeatFails) {
            EXPECT_THROW(link->HeartBeat(), CNetLinkException);
        }
        const size_t sent = server.Requests().size();
        // The lock is refused locally, without asking the server, as the unchanged request count
        // shows.
        EXPECT_FALSE(link->CanLockAccess());
        EXPECT_EQ(server.Requests().size(), sent);
    }
    // Networked without a data folder there is no client at all: no lock either.
    CLink semPasta(QStringLiteral("/opt/orvo"), 18, QString());
    EXPECT_TRUE(semPasta.IsNET());
    EXPECT_FALSE(semPasta.CanLockAccess());
}

TEST_F(SessionTest, ConfigurationAndAddressFailures) {
    struct Case {
        const char* name;
        std::function<void()> prepare;
        NetLinkCode code;
        QString detail; // what the text must contain
    };
    // The cases run in this order on the same data folder, each preparing what the previous one
    // left behind. WriteConfig has to cope with the damaged file of the second case.
    const Case cases[] = {
        {"missing configuration", [&] { QFile::remove(DataFolder() + QStringLiteral("/vkrpnet")); },
         NetLinkConfig, QStringLiteral("vkrpnet")},
        {"not a database",
         [&] {
             QFile file(DataFolder() + QStringLiteral("/vkrpnet"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
             file.write(QByteArray(4096, 'x'));
         },
         NetLinkConfig, QString()},
        {"host name", [&] { WriteConfig("localhost", server.Port()); }, NetLinkConnect,
         QStringLiteral("Unable to solve this address")},
        {"nobody listening", [&] { WriteConfig("127.0.0.1", 1); }, NetLinkConnect,
         QStringLiteral("connect() failed")},
        {"port out of range", [&] { WriteConfig("127.0.0.1", 70000); }, NetLinkConnect,
         QStringLiteral("connect() failed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        const auto error = Thrown([&] { Open(); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->GetCode(), c.code);
        // The text is the fixed sentence for the code, a line break, then the detail.
        EXPECT_TRUE(error->GetError().startsWith(CNetLinkException::FixedText(c.code) + QLatin1Char('\n')))
            << error->GetError().toStdString();
        EXPECT_TRUE(error->GetError().contains(c.detail)) << error->GetError().toStdString();
    }
    EXPECT_EQ(server.Connections(), 0u);
}

TEST_F(SessionTest, ConfigurationWithoutRowIsAConfigurationError) {
    const QByteArray path = (DataFolder() + QStringLiteral("/vkrpnet")).toUtf8();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.constData(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM Sistema", nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before Open() so that the client finds the deletion complete and no other connection
    // on the file. The database is valid and has its table, only the row is gone.
    sqlite3_close(db);
    const auto error = Thrown([&] { Open(); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->GetCode(), NetLinkConfig);
}

TEST_F(SessionTest, SilentServerAtLoginFailsInsteadOfHanging) {
    server.SetFault("<LOGIN>", Fault::Silence);
    const auto error = Thrown([&] { Open(); });
    ASSERT_TRUE(error.has_value());
    // The connection itself worked, so running out of patience has its own code and is not
    // reported as NetLinkConnect.
    EXPECT_EQ(error->GetCode(), NetLinkNoConnection);
}

} // namespace
