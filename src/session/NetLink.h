#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

class CLinkSocket;

// The client of the coordination server: reads the server's address from the
// session configuration "vkrpnet" in the data folder, connects, logs in, and
// then exchanges one request for one reply at a time until it is destroyed.
// Not exported: the program reaches it only through CLink.
class CNetLink {
public:
    // Connects and logs in; a CNetLinkException leaves no object behind.
    CNetLink(const QString& dataFolder, int version, const QString& appFolder);
    virtual ~CNetLink();
    CNetLink(const CNetLink&) = delete;
    CNetLink& operator=(const CNetLink&) = delete;

    void Connect(const QString& dataFolder);

    // One exchange: sends the request and returns the reply. An empty reply
    // without a socket. Throws code 3 when the request cannot be sent, the
    // server does not answer within the time-out, or the connection is lost.
    QString SendData(const QString& request);

    // Nothing without a login; a reply other than "<OK>" or a failed exchange
    // leaves the session without an id and throws code 3.
    void HeartBeat();

    // List requests: append the reply's values to the caller's array. Each
    // throws code 3 without a login.
    bool GetOnlineUserIds(QList<unsigned>* ids);
    bool GetOnlineUsers(QStringList* users);
    bool GetUsersOperations(QList<unsigned>* operations);
    bool GetClassList(QStringList* classes, int userId, int term, int kind);
    bool GetClassListOtherUsers(QStringList* classes, int term);
    bool GetClassLockedList(QStringList* classes, int term);
    bool GetClassUsersList(QList<unsigned>* ids, const QString& className, int term);
    bool GetRoomUsersList(QList<unsigned>* ids, const QString& room, int term);

    // Logged in: connected, with an id the server gave.
    bool IsLoggedIn() const;
    int GetId() const { return id.load(); }
    QString GetComputerName() const { return computerName; }
    QString GetUserName() const { return userName; }

    // The reply's first tag, from its first "<" to its first ">"; empty when
    // either is missing or the ">" comes first.
    static QString GetReplyTag(const QString& reply);
    // The value of the first element with the tag; cuts the text after the
    // "/>" that closes it.
    static QString TakeTagValue(QString& text, const QString& tag);
    // The same over the text from offset on, which moves past the "/>" instead
    // of the text being cut: a long list is read in one pass.
    static QString TakeTagValue(const QString& text, const QString& tag, qsizetype& offset);
    // A value placed inside a request must not open or close an element:
    // "7A/><T>8B" would lock a class nobody asked for.
    static bool IsSafeValue(const QString& value);

    // The exchange time-out in milliseconds: the "NetTimeout" setting.
    static int TimeoutSetting();
    // How long a reply that ends with ">" must stay quiet to be taken as whole:
    // a twentieth of the time-out, between 5 and 250 ms.
    static int GraceMs(int timeoutMs);

private:
    void Login();
    QString ExclusiveHolderDetail();
    void RequireLogin() const;
    [[noreturn]] void FailExchange(const QString& request, const char* what, int error);
    // SendData, also giving the exchange's deadline, which the reading of its reply keeps to.
    QString Exchange(const QString& request, std::chrono::steady_clock::time_point* deadline);
    void DiscardLateBytes(const QString& request);
    QStringList CollectValues(const QString& request, const QString& tag);
    static unsigned ToUnsigned(const QString& text);

    QString serverAddress;
    int serverPort = -1;
    std::unique_ptr<CLinkSocket> socket;
    std::atomic<int> id{-1};
    int version = 0;
    QString computerName;
    QString userName;
    QString dataFolder;
    QString appFolder;
    std::chrono::milliseconds timeout;
    // Set when a reply may still be on its way or the peer has gone: the
    // stream can no longer pair replies with requests.
    bool broken = false;
    std::mutex exchangeLock;
};
