#pragma once

#include "session/OrvoLinkApi.h"

#include <QString>

// Why the session client failed. The values are fixed: callers and the trace
// log refer to them by number.
enum NetLinkCode {
    NetLinkConfig = 0,       // the session configuration cannot be read
    NetLinkConnect = 1,      // no connection to the server, or the login was refused
    NetLinkUserExists = 2,   // this user is already registered with the server
    NetLinkNoConnection = 3, // not logged in, or an exchange with the server failed
    NetLinkVersion = 4,      // the server and the program have different versions
};

// The error of the session client: the fixed text of its code, optionally
// followed by a line with the detail. Thrown by value, caught by reference.
class ORVOLINK_API CNetLinkException {
public:
    CNetLinkException() = default;
    explicit CNetLinkException(NetLinkCode code);
    CNetLinkException(NetLinkCode code, const QString& detail);
    CNetLinkException(const CNetLinkException& other) = default;
    CNetLinkException& operator=(const CNetLinkException& other) = default;
    virtual ~CNetLinkException();

    QString GetError() const { return text; }
    NetLinkCode GetCode() const { return code; }

    // The fixed user-facing text of a code.
    static QString FixedText(NetLinkCode code);

private:
    QString text;
    NetLinkCode code = NetLinkConfig;
};
