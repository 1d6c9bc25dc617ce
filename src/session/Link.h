#pragma once

#include "session/NetLinkException.h"
#include "session/OrvoLinkApi.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CNetLink;

// The session object of one running copy of the program. Networked, it owns
// the client of the coordination server, which logs in while the object is
// constructed; otherwise every call returns its neutral result at once, so the
// program calls it the same way with one user or with several.
//
// Only the constructor and HeartBeat throw (CNetLinkException); every other
// call turns a failure into its result. List calls append to the caller's array.
class ORVOLINK_API CLink {
public:
    // Networked when the "MultiUser" setting is on and dataFolder is not empty.
    CLink(const QString& appFolder, int version, const QString& dataFolder);
    ~CLink();
    CLink(const CLink&) = delete;
    CLink& operator=(const CLink&) = delete;

    bool IsNET() const { return networked; }
    void HeartBeat();
    // 0 without a client; -1 after a login refused for no known reason or a failed heartbeat.
    int GetId() const;
    QString GetComputerName() const;
    QString GetUserName() const;

    // Each entry: user name, computer name and session start, separated by ";".
    bool GetOnlineUsers(QStringList* users);
    bool GetOnlineUserIds(QList<unsigned>* ids);
    bool GetUsersOperations(QList<unsigned>* operations);

    // Whether the server allows a lock now; always without networking. Networked, false
    // without a valid session or when the server does not answer "<OK>".
    bool CanLockAccess();
    bool SetExclusiveAccess(bool exclusive);
    // 0 none, 1 tables, 2 assignment, 3 timetable.
    bool SetOperationMode(int mode);
    bool SetLockedClasses(const QStringList* classes, int term);
    bool ResetLockedClasses(const QStringList* classes, int term);
    bool SetClassEdit(const QStringList* classes, int term);
    bool ResetClassEdit(const QStringList* classes, int term);
    bool SetRoomEdit(const QString& room, int term);
    bool ResetRoomEdit(const QString& room, int term);

    // kind 0 asked with the session's own id: the classes this user locked through timetable windows.
    bool GetClassList(QStringList* classes, int userId, int term, int kind);
    bool GetClassListOtherUsers(QStringList* classes, int term);
    bool GetClassLockedList(QStringList* classes, int term);
    bool GetClassUsersList(QList<unsigned>* ids, const QString& className, int term);
    bool GetRoomUsersList(QList<unsigned>* ids, const QString& room, int term);

    // The setting that makes a session networked, off when absent.
    static bool MultiUserSetting();

private:
    bool SendSetter(const char* method, const QString& request, const QStringList& values);
    bool ValuesAreSafe(const char* method, const QStringList& values) const;
    template <typename Call> bool ForwardList(const char* method, const QStringList& values, Call call);
    static QString ClassListRequest(const char* tag, const QStringList* classes, int term);

    std::unique_ptr<CNetLink> client;
    bool networked = false;
    int version = 0;
};
