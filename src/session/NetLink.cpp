#include "session/NetLink.h"

#include "session/AnsiCodec.h"
#include "session/LinkSocket.h"
#include "session/NetLinkException.h"
#include "session/SocketException.h"

#include "db/ADODatabase.h"
#include "db/ADORecordset.h"
#include "platform/OrvoSettings.h"
#include "platform/TrcLogger.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kReceiveSize = 2048;
// No reply of the protocol comes near this; a peer that sends more is not the server.
constexpr size_t kMaxReply = 4 * 1024 * 1024;
// After a receive that filled the buffer more is almost surely on its way: it gets at least this.
constexpr int kFullBufferGraceMs = 200;
constexpr int kDefaultTimeoutMs = 5000;
// How often the parse of a long list looks at the clock.
constexpr int kValuesPerClockCheck = 4096;

const QString kTagOk = QStringLiteral("<OK>");

// The server's address and port from table Sistema of the session configuration.
// The password comes from the settings and goes to the connection alone, never
// into the connection string, which the database layer shows in its errors.
void ReadServerAddress(const QString& path, std::chrono::milliseconds timeout, QString& address, int& port) {
    CADODatabase db;
    // A configuration locked by someone else is waited for no longer than the server would be.
    db.SetConnectionTimeout(static_cast<long>(std::max<long long>(1, (timeout.count() + 999) / 1000)));
    // Only read: nothing is written to the configuration or beside it.
    db.SetReadOnly(true);
    db.Open(QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0; Data Source=%1;").arg(path), QString(),
            COrvoSettings::Value(QStringLiteral("NetConfigPassword")).toString());
    CADORecordset rs(&db);
    rs.Open(QStringLiteral("SELECT * FROM Sistema"), CADORecordset::openQuery);
    if (rs.IsEof())
        throw CADOException(0, QStringLiteral("A tabela Sistema não tem registos."));
    rs.GetFieldValueString(QStringLiteral("IPAddress"), address);
    rs.GetFieldValueInt(QStringLiteral("IPPort"), port);
    rs.Close();
}

// Never empty, and no longer than the 15 characters of a Windows computer name.
QString ComputerName() {
    char buffer[256] = {};
    QString name;
    if (::gethostname(buffer, sizeof buffer - 1) == 0)
        name = QString::fromLocal8Bit(buffer);
    if (name.isEmpty())
        name = QStringLiteral("localhost");
    return name.left(15);
}

QString UserName() {
    QString name;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
        name = QString::fromLocal8Bit(found->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    // An account without a name (a bare uid in a container) still needs one the server can show.
    if (name.isEmpty())
        name = QStringLiteral("uid%1").arg(::geteuid());
    return name.left(256);
}

} // namespace

int CNetLink::TimeoutSetting() {
    bool ok = false;
    const int ms = COrvoSettings::Value(QStringLiteral("NetTimeout"), kDefaultTimeoutMs).toInt(&ok);
    return ok ? std::clamp(ms, 10, 600000) : kDefaultTimeoutMs;
}

int CNetLink::GraceMs(int timeoutMs) {
    return std::clamp(timeoutMs / 20, 5, 250);
}

CNetLink::CNetLink(const QString& dataFolder, int version, const QString& appFolder)
    : version(version), dataFolder(dataFolder), appFolder(appFolder),
      timeout(std::chrono::milliseconds(TimeoutSetting())) {
    Connect(dataFolder);
}

CNetLink::~CNetLink() {
    if (socket && id.load() > 0) {
        try {
            SendData(QStringLiteral("<DELUSER>%1/>").arg(id.load()));
        } catch (const CNetLinkException&) {
            // Leaving anyway: the server drops the user when the connection closes.
        }
    }
}

void CNetLink::Connect(const QString& folder) {
    const QString path = COrvoSettings::StripTrailingSeparators(folder) + QStringLiteral("/vkrpnet");
    try {
        ReadServerAddress(path, timeout, serverAddress, serverPort);
    } catch (const CADOException& e) {
        CTrcLogger::Log(3, "CNetLink::Connect(): %s", e.GetErrorMessage().toUtf8().constData());
        throw CNetLinkException(NetLinkConfig, e.GetErrorMessage());
    }
    if (!socket) {
        auto created = std::make_unique<CLinkSocket>();
        try {
            created->Connect(serverAddress.toStdString(), serverPort, timeout);
        } catch (const CSocketException& e) {
            CTrcLogger::Log(3, "CNetLink::Connect(): %s (%s:%d, error %d)", e.GetText().c_str(),
                            serverAddress.toUtf8().constData(), serverPort, created->LastError());
            throw CNetLinkException(NetLinkConnect, QString::fromStdString(e.GetText()));
        }
        socket = std::move(created);
    }
    computerName = ComputerName();
    userName = UserName();
    Login();
}

void CNetLink::Login() {
    for (const QString& value : {computerName, appFolder, userName}) {
        if (!IsSafeValue(value)) {
            CTrcLogger::Log(3, "CNetLink::Connect(): refused login value with '<' or '>': %s",
                            value.toUtf8().constData());
            throw CNetLinkException(NetLinkConnect,
                                    QStringLiteral("Nome inválido para o servidor: %1").arg(value));
        }
    }
    const QString request = QStringLiteral("<LOGIN><C>%1/><A>%2/><B>%3/><V>%4/>/>")
                                .arg(computerName, appFolder, userName, QString::number(version));
    QString reply = SendData(request);
    if (GetReplyTag(reply) == kTagOk) {
        QString rest = reply;
        const QString value = TakeTagValue(rest, QStringLiteral("<I>"));
        id = value.isEmpty() ? 0 : static_cast<int>(ToUnsigned(value));
        return;
    }
    QString refusal = TakeTagValue(reply, QStringLiteral("<NOK>"));
    const QString tag = GetReplyTag(refusal);
    const QChar reason = tag.size() >= 2 ? tag.at(1) : QChar();
    if (reason == QLatin1Char('U'))
        throw CNetLinkException(NetLinkUserExists);
    if (reason == QLatin1Char('V'))
        throw CNetLinkException(NetLinkVersion);
    if (reason == QLatin1Char('X'))
        throw CNetLinkException(NetLinkConnect, ExclusiveHolderDetail());
    CTrcLogger::Log(3, "CNetLink::Connect(): login refused: %s", reply.toUtf8().constData());
    SendData(QStringLiteral("<DELUSER>%1/>").arg(id.load()));
}

// Who holds the database in exclusive mode, from the first entry of the user list.
QString CNetLink::ExclusiveHolderDetail() {
    QString reply = SendData(QStringLiteral("<USERLIST>/>"));
    const QString entry = TakeTagValue(reply, QStringLiteral("<U>"));
    const QStringList parts = entry.split(QLatin1Char(';'));
    if (parts.size() < 3)
        return QString();
    return QStringLiteral("Base de dados em modo exclusivo pelo utilizador: %1, no computador: %2")
        .arg(parts.at(0), parts.at(1));
}

bool CNetLink::IsLoggedIn() const {
    return socket && id.load() > 0;
}

void CNetLink::RequireLogin() const {
    if (!IsLoggedIn())
        throw CNetLinkException(NetLinkNoConnection);
}

void CNetLink::FailExchange(const QString& request, const char* what, int error) {
    CTrcLogger::Log(3, "CNetLink::SendData(): %s: %s. Error no: %d", what, request.toUtf8().constData(),
                    error);
    CTrcLogger::Log(3, "CNetLink::SendData(): General failure, exception throwed. Error no: %d", error);
    throw CNetLinkException(NetLinkNoConnection);
}

QString CNetLink::SendData(const QString& request) {
    return Exchange(request, nullptr);
}

// Bytes that came after an earlier reply had been taken as complete belong to no request: they
// are dropped, never read as the reply to the next one.
void CNetLink::DiscardLateBytes(const QString& request) {
    char buffer[kReceiveSize];
    size_t dropped = 0;
    for (;;) {
        size_t received = 0;
        const auto status = socket->Receive(buffer, sizeof buffer, 0, received);
        if (status == CLinkSocket::ReadStatus::Data) {
            dropped += received;
            continue;
        }
        if (status == CLinkSocket::ReadStatus::Timeout)
            break;
        broken = true;
        FailExchange(request, "Connection lost before sending",
                     status == CLinkSocket::ReadStatus::Closed ? ECONNRESET : socket->LastError());
    }
    if (dropped > 0)
        CTrcLogger::Log(2, "CNetLink::SendData(): %zu bytes of an earlier reply dropped", dropped);
}

QString CNetLink::Exchange(const QString& request, CLinkSocket::Clock::time_point* deadlineOut) {
    std::lock_guard exchange(exchangeLock);
    if (!socket)
        return QString();
    if (broken)
        FailExchange(request, "Connection lost before sending", ENOTCONN);

    const auto deadline = CLinkSocket::Clock::now() + timeout;
    if (deadlineOut)
        *deadlineOut = deadline;
    std::string bytes;
    if (request.isEmpty() || !CAnsiCodec::ToAnsi(request, bytes))
        FailExchange(request, "Error in writing data", EILSEQ);
    DiscardLateBytes(request);
    bool sent = false;
    {
        std::lock_guard send(socket->sendLock);
        sent = socket->SendAll(bytes.data(), bytes.size(), deadline);
    }
    if (!sent) {
        broken = true;
        FailExchange(request, "Error in writing data", socket->LastError());
    }

    // The protocol has no length and no end marker: "<OK>" may be followed by values at any
    // time. A reply that does not end with ">" is still arriving; one that does is complete
    // once nothing more has come for the grace period, which must pass before the deadline.
    const int grace = GraceMs(static_cast<int>(timeout.count()));
    std::string raw;
    char buffer[kReceiveSize];
    bool lastFull = false;
    for (;;) {
        const int left = CLinkSocket::MillisecondsLeft(deadline);
        const bool mayBeComplete = !raw.empty() && raw.back() == '>';
        const int quiet = lastFull ? std::max(grace, kFullBufferGraceMs) : grace;
        const int wait = mayBeComplete ? std::min(quiet, left) : left;
        size_t received = 0;
        const auto status = socket->Receive(buffer, sizeof buffer, wait, received);
        if (status == CLinkSocket::ReadStatus::Data) {
            raw.append(buffer, received);
            lastFull = received == sizeof buffer;
            if (raw.size() > kMaxReply) {
                broken = true;
                FailExchange(request, "Reply too long", EMSGSIZE);
            }
            continue;
        }
        if (status == CLinkSocket::ReadStatus::Timeout) {
            if (mayBeComplete && wait == quiet)
                break;
            // The deadline came first: whatever was read may not be the whole reply.
            broken = true;
            FailExchange(request, "No complete reply in time", ETIMEDOUT);
        }
        // Closed or failed: what arrived whole is still the reply, but nothing more will.
        broken = true;
        if (status == CLinkSocket::ReadStatus::Closed && mayBeComplete)
            break;
        FailExchange(request, "Connection lost while reading",
                     status == CLinkSocket::ReadStatus::Closed ? ECONNRESET : socket->LastError());
    }
    return CAnsiCodec::FromAnsi(raw.data(), raw.size());
}

void CNetLink::HeartBeat() {
    if (!IsLoggedIn())
        return;
    const QString request = QStringLiteral("<HB>%1/>").arg(id.load());
    CTrcLogger::Log(1, "CNetLink::HeartBeat(): %s", request.toUtf8().constData());
    QString reply;
    try {
        reply = SendData(request);
    } catch (const CNetLinkException&) {
        id = -1;
        throw;
    }
    if (GetReplyTag(reply) != kTagOk) {
        id = -1;
        throw CNetLinkException(NetLinkNoConnection);
    }
}

QStringList CNetLink::CollectValues(const QString& request, const QString& tag) {
    RequireLogin();
    CLinkSocket::Clock::time_point deadline;
    const QString reply = Exchange(request, &deadline);
    QStringList values;
    if (GetReplyTag(reply) != kTagOk)
        return values;
    // The reading of the values counts in the exchange's time too.
    qsizetype offset = 0;
    for (int n = 1;; ++n) {
        QString value = TakeTagValue(reply, tag, offset);
        if (value.isEmpty())
            break;
        values << value;
        if (n % kValuesPerClockCheck == 0 && CLinkSocket::Clock::now() > deadline) {
            CTrcLogger::Log(3, "CNetLink::SendData(): reply of %s not read in time (%d values)",
                            request.toUtf8().constData(), n);
            throw CNetLinkException(NetLinkNoConnection);
        }
    }
    return values;
}

unsigned CNetLink::ToUnsigned(const QString& text) {
    // Leading decimal digits, as the server's numbers are read everywhere else.
    unsigned long long value = 0;
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        negative = text.at(i++) == QLatin1Char('-');
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        value = value * 10 + static_cast<unsigned>(text.at(i).unicode() - '0');
        if (value > UINT_MAX)
            value = UINT_MAX;
    }
    const auto result = static_cast<unsigned>(value);
    return negative ? 0u - result : result;
}

bool CNetLink::GetOnlineUserIds(QList<unsigned>* ids) {
    for (const QString& v : CollectValues(QStringLiteral("<IDLIST>/>"), QStringLiteral("<I>")))
        ids->append(ToUnsigned(v));
    return true;
}

bool CNetLink::GetOnlineUsers(QStringList* users) {
    users->append(CollectValues(QStringLiteral("<USERLIST>/>"), QStringLiteral("<U>")));
    return true;
}

bool CNetLink::GetUsersOperations(QList<unsigned>* operations) {
    for (const QString& v : CollectValues(QStringLiteral("<OPLIST>/>"), QStringLiteral("<O>")))
        operations->append(ToUnsigned(v));
    return true;
}

bool CNetLink::GetClassList(QStringList* classes, int userId, int term, int kind) {
    classes->append(
        CollectValues(QStringLiteral("<LISTCLASSES><E>%1/><I>%2/><M>%3/>/>")
                          .arg(QString::number(term), QString::number(userId), QString::number(kind)),
                      QStringLiteral("<T>")));
    return true;
}

bool CNetLink::GetClassListOtherUsers(QStringList* classes, int term) {
    classes->append(
        CollectValues(QStringLiteral("<OTHERCLASSES><E>%1/>/>").arg(term), QStringLiteral("<T>")));
    return true;
}

bool CNetLink::GetClassLockedList(QStringList* classes, int term) {
    classes->append(CollectValues(QStringLiteral("<LISTLOCKED><E>%1/>/>").arg(term), QStringLiteral("<T>")));
    return true;
}

bool CNetLink::GetClassUsersList(QList<unsigned>* ids, const QString& className, int term) {
    const QString request =
        QStringLiteral("<CLASSUSERS><E>%1/><T>%2/>/>").arg(QString::number(term), className);
    for (const QString& v : CollectValues(request, QStringLiteral("<I>")))
        ids->append(ToUnsigned(v));
    return true;
}

bool CNetLink::GetRoomUsersList(QList<unsigned>* ids, const QString& room, int term) {
    const QString request = QStringLiteral("<ROOMUSERS><E>%1/><S>%2/>/>").arg(QString::number(term), room);
    for (const QString& v : CollectValues(request, QStringLiteral("<I>")))
        ids->append(ToUnsigned(v));
    return true;
}

QString CNetLink::GetReplyTag(const QString& reply) {
    const qsizetype open = reply.indexOf(QLatin1Char('<'));
    const qsizetype close = reply.indexOf(QLatin1Char('>'));
    if (open < 0 || close < 0 || close < open)
        return QString();
    return reply.mid(open, close - open + 1);
}

QString CNetLink::TakeTagValue(QString& text, const QString& tag) {
    qsizetype offset = 0;
    QString value = TakeTagValue(text, tag, offset);
    if (offset > 0)
        text.remove(0, offset);
    return value;
}

QString CNetLink::TakeTagValue(const QString& text, const QString& tag, qsizetype& offset) {
    const qsizetype at = text.indexOf(tag, offset);
    const qsizetype end = text.indexOf(QStringLiteral("/>"), offset);
    if (at < 0 || end < 0)
        return QString();
    const qsizetype valueStart = at + tag.size();
    QString value = end > valueStart ? text.mid(valueStart, end - valueStart) : QString();
    offset = end + 2;
    return value;
}

bool CNetLink::IsSafeValue(const QString& value) {
    return !value.contains(QLatin1Char('<')) && !value.contains(QLatin1Char('>'));
}
