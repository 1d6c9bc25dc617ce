/*
 * Wraps one non-blocking IPv4 TCP socket and puts time limits on it by waiting in poll(). Connect
 * starts from a fresh handle and throws CSocketException on failure; SendAll and Receive report
 * failure in their results and leave the errno value in lastError. A handle below 0 means closed,
 * and both refuse it with ENOTCONN.
 */
#include "session/LinkSocket.h"

#include "session/SocketException.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// poll() that resumes after a signal without stretching the wait.
int PollFor(int handle, short events, int waitMs) {
    // The end time is fixed once: a 500 ms wait interrupted after 200 ms resumes with about 300
    // ms.
    const auto deadline = CLinkSocket::Clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        pollfd p{handle, events, 0};
        const int rc = ::poll(&p, 1, CLinkSocket::MillisecondsLeft(deadline));
        if (rc >= 0 || errno != EINTR)
            return rc;
    }
}

} // namespace

CLinkSocket::~CLinkSocket() {
    Close();
}

void CLinkSocket::Close() {
    if (handle >= 0)
        ::close(handle);
    // Resetting the handle makes a second Close harmless; the system may already have given the
    // old number to another file.
    handle = -1;
}

void CLinkSocket::Connect(const std::string& text, int port, std::chrono::milliseconds timeout) {
    Close();
    handle = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (handle < 0) {
        lastError = errno;
        throw CSocketException("socket() failed");
    }
    address = {};
    address.sin_family = AF_INET;
    // The cast keeps 16 bits, so 65537 would become port 1; the range check below stops that
    // before connect().
    address.sin_port = htons(static_cast<uint16_t>(port));
    // inet_pton takes only a numeric dotted address, so a host name ends in this exception.
    if (::inet_pton(AF_INET, text.c_str(), &address.sin_addr) != 1) {
        Close();
        throw CSocketException("Unable to solve this address");
    }
    // A port outside the TCP range would silently wrap to another one.
    if (port <= 0 || port > 65535) {
        Close();
        throw CSocketException("connect() failed");
    }
    int error =
        ::connect(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 ? 0 : errno;
    // On a non-blocking socket this is the usual answer: the connection is still being made and
    // poll() waits for its end.
    if (error == EINPROGRESS) {
        const int rc = PollFor(handle, POLLOUT, static_cast<int>(timeout.count()));
        if (rc == 0) {
            error = ETIMEDOUT;
        } else if (rc < 0) {
            error = errno;
        } else {
            // Writable only means the attempt has finished; SO_ERROR tells whether it succeeded,
            // with 0 for a connection.
            socklen_t length = sizeof error;
            if (::getsockopt(handle, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
                error = errno;
        }
    }
    if (error != 0) {
        lastError = error;
        Close();
        throw CSocketException("connect() failed");
    }
    // Requests and replies are small and answered at once: do not hold them back.
    const int on = 1;
    ::setsockopt(handle, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

// The deadline counts only when the send buffer is full and the call has to wait. After a false
// result part of the data may already have gone out, so the peer may hold half a message.
bool CLinkSocket::SendAll(const char* data, size_t size, Clock::time_point deadline) {
    if (handle < 0) {
        lastError = ENOTCONN;
        return false;
    }
    while (size > 0) {
        // send() may take less than asked: 600 of 1000 bytes leaves 400 for the next round.
        // MSG_NOSIGNAL turns a closed connection into an EPIPE error instead of a SIGPIPE that
        // would end the process.
        const ssize_t n = ::send(handle, data, size, MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const int rc = PollFor(handle, POLLOUT, CLinkSocket::MillisecondsLeft(deadline));
            if (rc > 0)
                continue;
            lastError = rc == 0 ? ETIMEDOUT : errno;
            return false;
        }
        lastError = n < 0 ? errno : EPIPE;
        return false;
    }
    return true;
}

// Reads first and waits only when nothing is there, so data already received comes back even with
// waitMs 0. One call may return less than a whole message. size must be above 0, since a zero-byte
// recv returns 0 and would read as Closed.
CLinkSocket::ReadStatus CLinkSocket::Receive(char* buffer, size_t size, int waitMs, size_t& received) {
    received = 0;
    if (handle < 0) {
        lastError = ENOTCONN;
        return ReadStatus::Failed;
    }
    for (;;) {
        const ssize_t n = ::recv(handle, buffer, size, 0);
        if (n > 0) {
            received = static_cast<size_t>(n);
            return ReadStatus::Data;
        }
        if (n == 0)
            return ReadStatus::Closed;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            lastError = errno;
            return ReadStatus::Failed;
        }
        const int rc = PollFor(handle, POLLIN, waitMs);
        if (rc == 0)
            return ReadStatus::Timeout;
        if (rc < 0) {
            lastError = errno;
            return ReadStatus::Failed;
        }
        // Readable (or hung up): the next recv tells which. Do not wait twice.
        waitMs = 0;
    }
}

int CLinkSocket::MillisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // A deadline already past gives 0, because poll() takes a negative time as waiting without
    // end.
    return left > 0 ? static_cast<int>(left) : 0;
}
