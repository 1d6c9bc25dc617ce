#include "SessionFixture.h"
#include "support/Espera.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using Fault = FakeCoordServer::Fault;

// A user-list reply of exactly `size` bytes holding one entry.
std::string ReplyOfSize(size_t size) {
    const std::string frame = "<OK><U>/>";
    return "<OK><U>" + std::string(size - frame.size(), 'u') + "/>";
}

// Two user entries; the first ends exactly at byte 2048.
std::string FullBufferThenMore() {
    return "<OK><U>" + std::string(2048 - 9, 'u') + "/><U>rui;PC2;09:00/>";
}

TEST_F(SessionTest, RepliesAroundTheReceiveSizeAreReadWhole) {
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    auto link = Open();
    for (size_t size : {2047u, 2048u, 2049u, 4096u, 4097u, 100000u}) {
        SCOPED_TRACE(size);
        server.SetReply("<USERLIST>", ReplyOfSize(size));
        QStringList users;
        ASSERT_TRUE(link->GetOnlineUsers(&users));
        ASSERT_EQ(users.size(), 1);
        EXPECT_EQ(static_cast<size_t>(users.at(0).size()), size - 9);
    }
    // The next exchange still pairs with its own reply.
    EXPECT_TRUE(link->SetOperationMode(1));
}

TEST_F(SessionTest, DelayedAndSplitRepliesAreWaitedFor) {
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    auto link = Open();
    struct Case {
        const char* name;
        std::string reply;
        Fault fault;
        int delayMs;
        size_t splitAt;
    };
    const std::string list = "<OK><U>ana;PC7;08:00/><U>rui;PC2;09:00/>";
    const Case cases[] = {
        {"delayed", list, Fault::Delay, kTimeoutMs / 4, 0},
        {"split inside a value", list, Fault::Split, kTimeoutMs / 4, 10},
        {"split inside a tag", list, Fault::Split, kTimeoutMs / 4, 2},
        {"split after a full buffer", ReplyOfSize(4096), Fault::Split, 50, 2048},
        // The first 2048 bytes end an element: only the grace after a full buffer finds the rest.
        {"full buffer ending an element", FullBufferThenMore(), Fault::Split, 50, 2048},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetReply("<USERLIST>", c.reply);
        server.SetFault("<USERLIST>", c.fault, c.delayMs, c.splitAt);
        QStringList users;
        ASSERT_TRUE(link->GetOnlineUsers(&users));
        if (c.reply == list)
            EXPECT_EQ(users, (QStringList{QStringLiteral("ana;PC7;08:00"), QStringLiteral("rui;PC2;09:00")}));
        else if (c.reply == FullBufferThenMore())
            EXPECT_EQ(users.size(), 2);
        else
            EXPECT_EQ(users.size(), 1);
    }
}

// "<OK>" may be followed by its values at any time: a reply is whole only once it has been
// quiet for the grace period, and what comes later is never read as the next reply.
TEST_F(SessionTest, ValuesThatFollowTheOkLaterAreWaitedFor) {
    // The grace is a twentieth of the time-out: 200 ms here, more than the server's pauses.
    COrvoSettings::SetUserValue(QStringLiteral("NetTimeout"), 4000);
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    server.SetReply("<IDLIST>", "<OK><I>5/>");
    auto link = Open();
    const std::string list = "<OK><U>ana;PC7;08:00/><U>rui;PC2;09:00/>";
    const QStringList both{QStringLiteral("ana;PC7;08:00"), QStringLiteral("rui;PC2;09:00")};
    struct Case {
        const char* name;
        Fault fault;
        int delayMs;
        size_t splitAt;
    };
    const Case cases[] = {
        {"values 100 ms after the <OK>", Fault::Split, 100, 4},
        {"split at the end of the first value", Fault::Split, 100, 22},
        {"one byte at a time", Fault::Drip, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetReply("<USERLIST>", list);
        server.SetFault("<USERLIST>", c.fault, c.delayMs, c.splitAt);
        QStringList users;
        ASSERT_TRUE(link->GetOnlineUsers(&users));
        EXPECT_EQ(users, both);
        // The connection still pairs each request with its own reply.
        QList<unsigned> ids;
        ASSERT_TRUE(link->GetOnlineUserIds(&ids));
        EXPECT_EQ(ids, QList<unsigned>{5});
    }
}

TEST_F(SessionTest, BytesThatComeAfterTheGraceAreNotTheNextReply) {
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    server.SetReply("<IDLIST>", "<OK><I>5/>");
    auto link = Open();
    // The fixture's short time-out gives a grace (20 ms) far below the server's pause.
    server.SetReply("<USERLIST>", "<OK><U>ana;PC7;08:00/>");
    server.SetFault("<USERLIST>", Fault::Split, 150, 4);
    QStringList users;
    EXPECT_TRUE(link->GetOnlineUsers(&users)); // taken as whole after the grace: nothing read
    EXPECT_TRUE(users.isEmpty());
    // The rest of the reply has been sent: it lies in the socket, late, before the next request.
    ASSERT_TRUE(server.WaitForHandled(server.Requests().size(), static_cast<int>(LimiteEspera.count())));
    QList<unsigned> ids;
    ASSERT_TRUE(link->GetOnlineUserIds(&ids));
    EXPECT_EQ(ids, QList<unsigned>{5});
    EXPECT_TRUE(link->SetOperationMode(1));
}

// Reading a long list costs in proportion to its length: a reply near the largest one taken
// comes back whole within the time-out, which bounds the whole exchange, reading included. (The
// old read copied the rest of the reply for every value: minutes for this one.) The time-out is
// generous so that a slow, loaded or instrumented build still makes it.
TEST_F(SessionTest, ALongListIsReadWithinTheTimeout) {
    constexpr int timeoutMs = 60000;
    COrvoSettings::SetUserValue(QStringLiteral("NetTimeout"), timeoutMs);
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    auto link = Open();
    std::string reply = "<OK>";
    const std::string value = "<T>7A/>";
    const size_t count = (39u * 1024 * 1024 / 10) / value.size(); // 3.9 MiB
    reply.reserve(4 + count * value.size());
    for (size_t i = 0; i < count; ++i)
        reply += value;
    server.SetReply("<LISTLOCKED>", reply);
    QStringList classes;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(link->GetClassLockedList(&classes, 5));
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    EXPECT_EQ(static_cast<size_t>(classes.size()), count);
    EXPECT_LT(elapsed.count(), timeoutMs + 2000);
    std::printf("[ figures  ] %zu values (%zu bytes) read in %lld ms\n", count, reply.size(),
                static_cast<long long>(elapsed.count()));
    EXPECT_TRUE(link->SetOperationMode(1));
}

TEST_F(SessionTest, FailedHeartbeatEndsTheSession) {
    struct Case {
        const char* name;
        Fault fault;
        const char* reply;
    };
    const Case cases[] = {
        {"refused", Fault::None, "<NOK>"},
        {"silent", Fault::Silence, "<OK>"},
        {"closed", Fault::Close, "<OK>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.SetReply("<LOGIN>", "<OK><I>5/>");
        server.SetReply("<HB>", "<OK>");
        server.SetFault("<HB>", Fault::None);
        auto link = Open();
        EXPECT_NO_THROW(link->HeartBeat());
        server.SetReply("<HB>", c.reply);
        server.SetFault("<HB>", c.fault);
        const auto error = Thrown([&] { link->HeartBeat(); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->GetCode(), NetLinkNoConnection);
        EXPECT_EQ(link->GetId(), -1);
        const size_t sent = server.Received().size();
        EXPECT_NO_THROW(link->HeartBeat());
        EXPECT_EQ(server.Received().size(), sent) << "the next heartbeat sends nothing";
    }
}

TEST_F(SessionTest, LockAccessIsDeniedWhenTheServerCannotConfirm) {
    for (Fault fault : {Fault::Silence, Fault::Close}) {
        server.SetReply("<LOGIN>", "<OK><I>5/>");
        server.SetFault("<LOCKACCESS>", Fault::None);
        auto link = Open();
        EXPECT_TRUE(link->CanLockAccess());
        server.SetFault("<LOCKACCESS>", fault);
        EXPECT_FALSE(link->CanLockAccess());
        // The connection can no longer pair replies with requests: everything after fails too.
        server.SetFault("<LOCKACCESS>", Fault::None);
        const size_t sent = server.Received().size();
        QStringList users;
        EXPECT_FALSE(link->CanLockAccess());
        EXPECT_FALSE(link->SetOperationMode(1));
        EXPECT_FALSE(link->GetOnlineUsers(&users));
        EXPECT_EQ(server.Received().size(), sent);
        const auto error = Thrown([&] { link->HeartBeat(); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->GetCode(), NetLinkNoConnection);
    }
}

TEST_F(SessionTest, ListsAndSettersFailWhenTheServerFallsSilent) {
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    auto link = Open();
    server.SetFault("<OTHERCLASSES>", Fault::Silence);
    QStringList classes{QStringLiteral("antes")};
    EXPECT_FALSE(link->GetClassListOtherUsers(&classes, 5));
    EXPECT_EQ(classes, QStringList{QStringLiteral("antes")});
    EXPECT_FALSE(link->SetExclusiveAccess(true));
}

TEST_F(SessionTest, ConcurrentCallersEachGetTheirOwnReply) {
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    server.SetReply("<CLASSUSERS>", "<OK><I>7/>");
    server.SetReply("<IDLIST>", "<OK><I>1/><I>2/>");
    auto link = Open();
    std::atomic<int> mismatches{0};
    auto worker = [&](bool classes) {
        for (int i = 0; i < 50; ++i) {
            QList<unsigned> ids;
            const bool ok = classes ? link->GetClassUsersList(&ids, QStringLiteral("7A"), 5)
                                    : link->GetOnlineUserIds(&ids);
            if (!ok || ids != (classes ? QList<unsigned>{7} : QList<unsigned>{1, 2}))
                ++mismatches;
        }
    };
    std::thread a(worker, true);
    std::thread b(worker, false);
    a.join();
    b.join();
    EXPECT_EQ(mismatches.load(), 0);
}

TEST_F(SessionTest, ARunawayReplyIsCutOff) {
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    auto link = Open();
    server.SetReply("<USERLIST>", ReplyOfSize(5 * 1024 * 1024));
    QStringList users;
    EXPECT_FALSE(link->GetOnlineUsers(&users));
    EXPECT_TRUE(users.isEmpty());
    EXPECT_FALSE(link->CanLockAccess());
}

} // namespace
