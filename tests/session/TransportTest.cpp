#include "SessionFixture.h"

#include <atomic>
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
