/*
 * Checks the calls made after login: the exact bytes each one sends, how its answer is read, which
 * names are refused before sending, and how the marks of two sessions meet on one server. A call
 * builds a request of tagged fields, each ending in "/>", in Windows-1252; the fake server logs it
 * and answers, and the answer becomes a bool or entries added to the caller's list. Sessions with
 * no client behind them are covered too, where calls give fixed results. The server's log starts
 * with the login, so each test takes its size after Open() and looks only at what follows.
 */
#include "SessionFixture.h"
#include "support/Espera.h"

#include <QFile>

#include <string>

namespace {

// Every call of the session object with the neutral results it gives without a client. Only
// the lock is refused when the session should be networked: no session, no lock.
void ExpectNeutral(CLink& link) {
    // The lists go in with one entry each, so that a call which cleared or added to them would
    // show in the last two checks.
    QStringList classes{QStringLiteral("7A")};
    QStringList texts{QStringLiteral("antes")};
    QList<unsigned> numbers{9};
    EXPECT_EQ(link.GetId(), 0);
    EXPECT_TRUE(link.GetComputerName().isEmpty());
    EXPECT_TRUE(link.GetUserName().isEmpty());
    EXPECT_NO_THROW(link.HeartBeat());
    // The one result that depends on the setting: true for a single-user session, false for a
    // networked one that has no client.
    EXPECT_EQ(link.CanLockAccess(), !link.IsNET());
    EXPECT_TRUE(link.SetExclusiveAccess(true));
    EXPECT_TRUE(link.SetOperationMode(2));
    EXPECT_TRUE(link.SetLockedClasses(&classes, 5));
    EXPECT_TRUE(link.ResetLockedClasses(&classes, 5));
    EXPECT_TRUE(link.SetClassEdit(&classes, 5));
    EXPECT_TRUE(link.ResetClassEdit(&classes, 5));
    EXPECT_TRUE(link.SetRoomEdit(QStringLiteral("S1"), 5));
    EXPECT_TRUE(link.ResetRoomEdit(QStringLiteral("S1"), 5));
    EXPECT_TRUE(link.GetUsersOperations(&numbers));
    EXPECT_TRUE(link.GetClassList(&texts, 1, 5, 0));
    EXPECT_TRUE(link.GetClassListOtherUsers(&texts, 5));
    EXPECT_TRUE(link.GetClassLockedList(&texts, 5));
    EXPECT_TRUE(link.GetClassUsersList(&numbers, QStringLiteral("7A"), 5));
    EXPECT_TRUE(link.GetRoomUsersList(&numbers, QStringLiteral("S1"), 5));
    // Who is online cannot be answered without a server, so these two report failure, unlike the
    // other queries, which report success and add nothing.
    EXPECT_FALSE(link.GetOnlineUsers(&texts));
    EXPECT_FALSE(link.GetOnlineUserIds(&numbers));
    EXPECT_EQ(texts, QStringList{QStringLiteral("antes")});
    EXPECT_EQ(numbers, QList<unsigned>{9});
}

TEST_F(SessionTest, WithoutTheSettingNothingGoesOverTheNetwork) {
    // The setting is changed before each link is built, because it is the constructor that decides
    // whether to read the configuration and connect.
    COrvoSettings::SetUserValue(QStringLiteral("MultiUser"), false);
    {
        CLink link(QStringLiteral("/opt/orvo"), 18, DataFolder());
        EXPECT_FALSE(link.IsNET());
        ExpectNeutral(link);
    }
    // Networked but without a data folder: still no client.
    COrvoSettings::SetUserValue(QStringLiteral("MultiUser"), true);
    {
        CLink link(QStringLiteral("/opt/orvo"), 18, QString());
        EXPECT_TRUE(link.IsNET());
        ExpectNeutral(link);
    }
    // Without the setting a missing configuration is never read.
    COrvoSettings::SetUserValue(QStringLiteral("MultiUser"), false);
    QFile::remove(DataFolder() + QStringLiteral("/vkrpnet"));
    // The data folder is given but its configuration is gone. A networked session would fail with
    // NetLinkConfig at this point.
    EXPECT_NO_THROW(CLink(QStringLiteral("/opt/orvo"), 18, DataFolder()));
    EXPECT_EQ(server.Connections(), 0u);
}

TEST_F(SessionTest, EveryRequestIsSentAsTheServerReadsIt) {
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    auto link = Open();
    const QStringList two{QStringLiteral("7A"), QStringLiteral("8B")};
    const QStringList none;
    QStringList texts;
    QList<unsigned> numbers;
    struct Case {
        std::function<bool()> call;
        std::string request;
    };
    // The order of the fields is fixed by the server, not by the parameters: GetClassList takes
    // the user 5 before the term 12, yet sends <E>12 first and <I>5 second. An empty class list is
    // still sent, with the term alone.
    const Case cases[] = {
        {[&] { return link->SetLockedClasses(&two, 5); }, "<LOCKCLASSES><E>5/><T>7A/><T>8B/>/>"},
        {[&] { return link->SetLockedClasses(&none, 5); }, "<LOCKCLASSES><E>5/>/>"},
        {[&] { return link->ResetLockedClasses(&two, 5); }, "<RESETCLASSES><E>5/><T>7A/><T>8B/>/>"},
        {[&] { return link->SetClassEdit(&two, 6); }, "<EDITCLASS><E>6/><T>7A/><T>8B/>/>"},
        {[&] { return link->ResetClassEdit(&two, 6); }, "<CLOSECLASS><E>6/><T>7A/><T>8B/>/>"},
        {[&] { return link->SetRoomEdit(QStringLiteral("Lab 2"), 5); }, "<EDITROOM><E>5/><S>Lab 2/>/>"},
        {[&] { return link->ResetRoomEdit(QStringLiteral("Lab 2"), 5); }, "<CLOSEROOM><E>5/><S>Lab 2/>/>"},
        {[&] { return link->CanLockAccess(); }, "<LOCKACCESS>/>"},
        {[&] { return link->SetExclusiveAccess(true); }, "<MODE>1/>"},
        {[&] { return link->SetExclusiveAccess(false); }, "<MODE>0/>"},
        {[&] { return link->SetOperationMode(3); }, "<OPTYPE>3/>"},
        {[&] { return link->GetOnlineUserIds(&numbers); }, "<IDLIST>/>"},
        {[&] { return link->GetOnlineUsers(&texts); }, "<USERLIST>/>"},
        {[&] { return link->GetUsersOperations(&numbers); }, "<OPLIST>/>"},
        {[&] { return link->GetClassList(&texts, 5, 12, 1); }, "<LISTCLASSES><E>12/><I>5/><M>1/>/>"},
        {[&] { return link->GetClassListOtherUsers(&texts, 12); }, "<OTHERCLASSES><E>12/>/>"},
        {[&] { return link->GetClassLockedList(&texts, 12); }, "<LISTLOCKED><E>12/>/>"},
        {[&] { return link->GetClassUsersList(&numbers, QStringLiteral("7A"), 12); },
         "<CLASSUSERS><E>12/><T>7A/>/>"},
        {[&] { return link->GetRoomUsersList(&numbers, QStringLiteral("S1"), 12); },
         "<ROOMUSERS><E>12/><S>S1/>/>"},
        {[&] {
             // HeartBeat returns nothing and reports failure by throwing, so it is wrapped to fit
             // the table. It sends the id received at login, 5.
             link->HeartBeat();
             return true;
         },
         "<HB>5/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        // Received() is one growing text over the whole connection, so the request of this case is
        // what follows the length noted here.
        const size_t before = server.Received().size();
        EXPECT_TRUE(c.call());
        EXPECT_EQ(server.Received().substr(before), c.request);
    }
}

TEST_F(SessionTest, SettersAnswerWhatTheServerSays) {
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    auto link = Open();
    const QStringList classes{QStringLiteral("7A")};
    struct Case {
        const char* reply;
        bool result;
    };
    // Only an answer that begins with exactly "<OK>" counts as yes. Text after it is ignored,
    // lower case is not accepted, and an "<OK>" further along does not count.
    for (const Case& c : {Case{"<OK>", true}, Case{"<OK><T>x/>", true}, Case{"<NOK>", false},
                          Case{"<ok>", false}, Case{"/><OK>", false}}) {
        SCOPED_TRACE(c.reply);
        // Four calls stand for the rest: a class list, a room, a mode and the lock. All of them
        // get the same answer in each round.
        for (const char* tag : {"<LOCKCLASSES>", "<EDITROOM>", "<MODE>", "<LOCKACCESS>"})
            server.SetReply(tag, c.reply);
        EXPECT_EQ(link->SetLockedClasses(&classes, 5), c.result);
        EXPECT_EQ(link->SetRoomEdit(QStringLiteral("S1"), 5), c.result);
        EXPECT_EQ(link->SetExclusiveAccess(true), c.result);
        EXPECT_EQ(link->CanLockAccess(), c.result);
    }
}

TEST_F(SessionTest, ListRepliesAreReadUpToTheFirstEmptyValue) {
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    auto link = Open();
    struct Case {
        const char* reply;
        QStringList expected;
    };
    // Reading stops at the first value that is empty or under another tag: in the first case 8B is
    // lost after the empty <T>, and in the last one the leading <X> hides 7A. The fourth name is
    // split into two literals because A is a hex digit and would otherwise be taken into the
    // escape.
    const Case cases[] = {
        {"<OK><T>7A/><T>/><T>8B/>", {QStringLiteral("7A")}},
        {"<OK><T>7A/><T>8B/>", {QStringLiteral("7A"), QStringLiteral("8B")}},
        {"<OK><T>7\xBA"
         "A/>",
         {QStringLiteral("7ºA")}},
        {"<OK>", {}},
        {"<NOK><T>7A/>", {}},
        {"<OK><X>1/><T>7A/>", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        server.SetReply("<LISTLOCKED>", c.reply);
        QStringList classes{QStringLiteral("antes")};
        // The call returns true even for "<NOK>", so a caller cannot tell a refusal from an empty
        // list by the result.
        EXPECT_TRUE(link->GetClassLockedList(&classes, 5));
        // Values are added after what the list already holds. A caller that reuses a list must
        // clear it first.
        EXPECT_EQ(classes, QStringList{QStringLiteral("antes")} + c.expected);
    }

    server.SetReply("<IDLIST>", "<OK><I>3/><I>12/><I>x/>");
    QList<unsigned> ids{1};
    EXPECT_TRUE(link->GetOnlineUserIds(&ids));
    // A value that is not a number is not skipped but becomes 0, so "x" still takes a place in the
    // list.
    EXPECT_EQ(ids, (QList<unsigned>{1, 3, 12, 0}));
}

TEST_F(SessionTest, TextsTravelInWindows1252) {
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    auto link = Open();
    // Each accented letter becomes one byte on the wire: º is BA, ç is E7 and ã is E3. In UTF-8
    // each would take two.
    const QStringList classes{QStringLiteral("7ºA"), QStringLiteral("Educação")};
    const size_t before = server.Received().size();
    EXPECT_TRUE(link->SetClassEdit(&classes, 5));
    EXPECT_EQ(server.Received().substr(before), "<EDITCLASS><E>5/><T>7\xBA"
                                                "A/><T>Educa\xE7\xE3o/>/>");

    // A name the code page cannot carry is not sent, and the connection stays usable.
    const QStringList greek{QStringLiteral("Ω1")};
    const size_t sent = server.Received().size();
    EXPECT_FALSE(link->SetClassEdit(&greek, 5));
    EXPECT_EQ(server.Received().size(), sent);
    EXPECT_TRUE(link->SetClassEdit(&classes, 5));
}

TEST_F(SessionTest, NamesThatWouldChangeTheRequestAreRefused) {
    server.SetReply("<LOGIN>", "<OK><I>5/>");
    auto link = Open();
    // Sent as it stands, this single name would read on the server as two classes, 7A and 8B,
    // since "/>" ends a field and "<T>" opens the next.
    const QString forged = QStringLiteral("7A/><T>8B");
    const QStringList classes{QStringLiteral("7A"), forged};
    QList<unsigned> ids;
    const size_t before = server.Received().size();
    // One bad name refuses the whole list, though the 7A before it is fine: no partial request
    // goes out.
    EXPECT_FALSE(link->SetLockedClasses(&classes, 5));
    EXPECT_FALSE(link->ResetClassEdit(&classes, 5));
    EXPECT_FALSE(link->SetRoomEdit(QStringLiteral("S1><S>S2"), 5));
    EXPECT_FALSE(link->ResetRoomEdit(QStringLiteral("<S>"), 5));
    EXPECT_FALSE(link->GetClassUsersList(&ids, forged, 5));
    // A lone ">" is enough for a refusal, and queries are checked like setters. Here they return
    // false, not the true they give for an answer without entries.
    EXPECT_FALSE(link->GetRoomUsersList(&ids, QStringLiteral("S1>"), 5));
    EXPECT_EQ(server.Received().size(), before);
    EXPECT_TRUE(ids.isEmpty());
    // A slash alone is an ordinary character of a name.
    const QStringList slash{QStringLiteral("7A/B")};
    EXPECT_TRUE(link->SetLockedClasses(&slash, 5));
}

TEST_F(SessionTest, TwoUsersSeeEachOthersMarks) {
    // No login reply is scripted in this test, so the server gives out the ids itself and keeps
    // real marks for both sessions.
    auto ana = Open();
    auto rui = Open();
    ASSERT_GT(ana->GetId(), 0);
    ASSERT_GT(rui->GetId(), 0);
    ASSERT_NE(ana->GetId(), rui->GetId());
    // GetId() is signed because it can be -1, while the id lists are unsigned. The checks above
    // make sure the conversion changes nothing.
    const unsigned anaId = static_cast<unsigned>(ana->GetId());
    const unsigned ruiId = static_cast<unsigned>(rui->GetId());

    const QStringList classes{QStringLiteral("7A")};
    ASSERT_TRUE(ana->SetLockedClasses(&classes, 5));
    ASSERT_TRUE(ana->SetRoomEdit(QStringLiteral("S1"), 5));

    QList<unsigned> holders;
    EXPECT_TRUE(rui->GetClassUsersList(&holders, QStringLiteral("7A"), 5));
    EXPECT_EQ(holders, QList<unsigned>{anaId});
    QStringList others;
    EXPECT_TRUE(rui->GetClassListOtherUsers(&others, 5));
    // The same mark is seen from both sides: for rui it is a class of another user, while ana
    // finds it by asking for her own id.
    EXPECT_EQ(others, QStringList{QStringLiteral("7A")});
    QList<unsigned> roomUsers;
    EXPECT_TRUE(rui->GetRoomUsersList(&roomUsers, QStringLiteral("S1"), 5));
    EXPECT_EQ(roomUsers, QList<unsigned>{anaId});
    QStringList own;
    EXPECT_TRUE(ana->GetClassList(&own, ana->GetId(), 5, 0));
    EXPECT_EQ(own, QStringList{QStringLiteral("7A")});
    // Another term holds nothing.
    holders.clear();
    EXPECT_TRUE(rui->GetClassUsersList(&holders, QStringLiteral("7A"), 6));
    EXPECT_TRUE(holders.isEmpty());

    ASSERT_TRUE(ana->ResetLockedClasses(&classes, 5));
    holders.clear();
    EXPECT_TRUE(rui->GetClassUsersList(&holders, QStringLiteral("7A"), 5));
    EXPECT_TRUE(holders.isEmpty());

    QList<unsigned> online;
    EXPECT_TRUE(rui->GetOnlineUserIds(&online));
    // The ids come in the order of login.
    EXPECT_EQ(online, (QList<unsigned>{anaId, ruiId}));
    QStringList users;
    EXPECT_TRUE(rui->GetOnlineUsers(&users));
    ASSERT_EQ(users.size(), 2);
    // Only the start of the entry is compared, user and computer, because the field after them is
    // not known in advance.
    EXPECT_TRUE(users.at(0).startsWith(ana->GetUserName() + QLatin1Char(';') + ana->GetComputerName() +
                                       QLatin1Char(';')));

    // Destroying ana's session sends exactly one more request, its goodbye. The test waits for it
    // to arrive, since rui's question travels on another connection and could otherwise be
    // answered first, with ana still in the list.
    const size_t before = server.Requests().size();
    ana.reset();
    ASSERT_TRUE(server.WaitForRequests(before + 1, static_cast<int>(LimiteEspera.count())));
    online.clear();
    EXPECT_TRUE(rui->GetOnlineUserIds(&online));
    EXPECT_EQ(online, QList<unsigned>{ruiId});
}

} // namespace
