/*
 * Stands between the program and CNetLink, the client of the coordination server. Setters build a
 * request text and go through SendSetter, which wants an "<OK>" reply; list queries go through
 * ForwardList to the client method of the same name. Both helpers check caller-given names first
 * and turn CNetLinkException into false. Without a client, setters and most queries report success
 * and do nothing, so single-user work is not held up.
 */
#include "session/Link.h"

#include "session/NetLink.h"

#include "platform/OrvoSettings.h"
#include "platform/TrcLogger.h"

namespace {

const QString kOk = QStringLiteral("<OK>");

// For the tag "<EDITROOM>", room "A1" and term 3 this gives "<EDITROOM><E>3/><S>A1/>/>". The three
// texts go into one arg() call, so a "%1" inside a room name is not replaced in turn.
QString RoomRequest(const char* tag, const QString& room, int term) {
    return QStringLiteral("%1<E>%2/><S>%3/>/>").arg(QLatin1String(tag), QString::number(term), room);
}

} // namespace

bool CLink::MultiUserSetting() {
    return COrvoSettings::Value(QStringLiteral("MultiUser"), false).toBool();
}

// The setting is read once, here, so a later change does not affect this object. Networked with an
// empty dataFolder leaves client null: setters then return true, but CanLockAccess returns false.
CLink::CLink(const QString& appFolder, int version, const QString& dataFolder)
    : networked(MultiUserSetting()), version(version) {
    if (networked && !dataFolder.isEmpty())
        client = std::make_unique<CNetLink>(dataFolder, version, appFolder);
}

// Out of line: the client's type is complete only here. Its destructor says goodbye.
CLink::~CLink() = default;

void CLink::HeartBeat() {
    if (client)
        client->HeartBeat();
}

int CLink::GetId() const {
    return client ? client->GetId() : 0;
}

QString CLink::GetComputerName() const {
    return client ? client->GetComputerName() : QString();
}

QString CLink::GetUserName() const {
    return client ? client->GetUserName() : QString();
}

// The angle brackets delimit the fields of a request, so a name holding one would change the
// message's structure. The first such name is logged and refuses the whole call.
bool CLink::ValuesAreSafe(const char* method, const QStringList& values) const {
    for (const QString& value : values) {
        if (!CNetLink::IsSafeValue(value)) {
            CTrcLogger::Log(3, "CLink::%s(): refused name with '<' or '>': %s", method,
                            value.toUtf8().constData());
            return false;
        }
    }
    return true;
}

// The order of the tests matters: no client means single-user work and counts as success, while a
// client without a valid session is a failure. Only a reply tag of exactly "<OK>" gives true.
bool CLink::SendSetter(const char* method, const QString& request, const QStringList& values) {
    if (!client)
        return true;
    if (!client->IsLoggedIn() || !ValuesAreSafe(method, values))
        return false;
    try {
        return CNetLink::GetReplyTag(client->SendData(request)) == kOk;
    } catch (const CNetLinkException&) {
        return false;
    }
}

// Classes "7A" and "7B" in term 2 with the tag "<LOCKCLASSES>" give
// "<LOCKCLASSES><E>2/><T>7A/><T>7B/>/>". A null list and an empty one build the same request, with
// no class fields at all.
QString CLink::ClassListRequest(const char* tag, const QStringList* classes, int term) {
    QString request = QStringLiteral("%1<E>%2/>").arg(QLatin1String(tag), QString::number(term));
    if (classes) {
        for (const QString& name : *classes)
            request += QStringLiteral("<T>") + name + QStringLiteral("/>");
    }
    return request + QStringLiteral("/>");
}

bool CLink::CanLockAccess() {
    if (!networked)
        return true;
    // Networked, only a server that answers for a valid session can allow it: without one
    // (no client, login refused or without an id, a failed heartbeat) nobody may lock.
    if (!client || !client->IsLoggedIn())
        return false;
    try {
        return CNetLink::GetReplyTag(client->SendData(QStringLiteral("<LOCKACCESS>/>"))) == kOk;
    } catch (const CNetLinkException&) {
        // The server could not confirm it: no exclusive work may start.
        return false;
    }
}

bool CLink::SetExclusiveAccess(bool exclusive) {
    return SendSetter("SetExclusiveAccess", QStringLiteral("<MODE>%1/>").arg(exclusive ? 1 : 0), {});
}

bool CLink::SetOperationMode(int mode) {
    return SendSetter("SetOperationMode", QStringLiteral("<OPTYPE>%1/>").arg(mode), {});
}

bool CLink::SetLockedClasses(const QStringList* classes, int term) {
    // The names are passed again beside the finished request because the request has brackets of
    // its own, so only the separate names can be checked for them.
    return SendSetter("SetLockedClasses", ClassListRequest("<LOCKCLASSES>", classes, term),
                      classes ? *classes : QStringList());
}

bool CLink::ResetLockedClasses(const QStringList* classes, int term) {
    return SendSetter("ResetLockedClasses", ClassListRequest("<RESETCLASSES>", classes, term),
                      classes ? *classes : QStringList());
}

bool CLink::SetClassEdit(const QStringList* classes, int term) {
    return SendSetter("SetClassEdit", ClassListRequest("<EDITCLASS>", classes, term),
                      classes ? *classes : QStringList());
}

bool CLink::ResetClassEdit(const QStringList* classes, int term) {
    return SendSetter("ResetClassEdit", ClassListRequest("<CLOSECLASS>", classes, term),
                      classes ? *classes : QStringList());
}

bool CLink::SetRoomEdit(const QString& room, int term) {
    return SendSetter("SetRoomEdit", RoomRequest("<EDITROOM>", room, term), {room});
}

bool CLink::ResetRoomEdit(const QString& room, int term) {
    return SendSetter("ResetRoomEdit", RoomRequest("<CLOSEROOM>", room, term), {room});
}

// Runs the client call only after the names pass the check. Only CNetLinkException becomes false;
// any other exception goes on to the caller. The lambdas capture by reference, which holds because
// call() runs before this returns.
template <typename Call> bool CLink::ForwardList(const char* method, const QStringList& values, Call call) {
    if (!ValuesAreSafe(method, values))
        return false;
    try {
        return call();
    } catch (const CNetLinkException&) {
        return false;
    }
}

bool CLink::GetOnlineUsers(QStringList* users) {
    // Having no client is a failure here and in GetOnlineUserIds, unlike the queries further down:
    // there is no server to say who is online.
    if (!client || !users)
        return false;
    return ForwardList("GetOnlineUsers", {}, [&] { return client->GetOnlineUsers(users); });
}

bool CLink::GetOnlineUserIds(QList<unsigned>* ids) {
    if (!client || !ids)
        return false;
    return ForwardList("GetOnlineUserIds", {}, [&] { return client->GetOnlineUserIds(ids); });
}

bool CLink::GetUsersOperations(QList<unsigned>* operations) {
    // The client is tested before the pointer, so without one even a null list returns true, and a
    // list that was given stays untouched. The queries below keep the same order.
    if (!client)
        return true;
    if (!operations)
        return false;
    return ForwardList("GetUsersOperations", {}, [&] { return client->GetUsersOperations(operations); });
}

bool CLink::GetClassList(QStringList* classes, int userId, int term, int kind) {
    if (!client)
        return true;
    if (!classes)
        return false;
    // Only numbers come from the caller here, so there are no names to check.
    return ForwardList("GetClassList", {}, [&] { return client->GetClassList(classes, userId, term, kind); });
}

bool CLink::GetClassListOtherUsers(QStringList* classes, int term) {
    if (!client)
        return true;
    if (!classes)
        return false;
    return ForwardList("GetClassListOtherUsers", {},
                       [&] { return client->GetClassListOtherUsers(classes, term); });
}

bool CLink::GetClassLockedList(QStringList* classes, int term) {
    if (!client)
        return true;
    if (!classes)
        return false;
    return ForwardList("GetClassLockedList", {}, [&] { return client->GetClassLockedList(classes, term); });
}

bool CLink::GetClassUsersList(QList<unsigned>* ids, const QString& className, int term) {
    if (!client)
        return true;
    if (!ids)
        return false;
    // The class name comes from the caller, so it goes through the bracket check before the client
    // sees it.
    return ForwardList("GetClassUsersList", {className},
                       [&] { return client->GetClassUsersList(ids, className, term); });
}

bool CLink::GetRoomUsersList(QList<unsigned>* ids, const QString& room, int term) {
    if (!client)
        return true;
    if (!ids)
        return false;
    return ForwardList("GetRoomUsersList", {room}, [&] { return client->GetRoomUsersList(ids, room, term); });
}
