#pragma once

#include <chrono>
#include <mutex>
#include <string>

#include <netinet/in.h>

// One IPv4 TCP connection to the coordination server. The socket is non-blocking
// and every wait is bounded, so that a silent or vanished server can never
// hold the program.
class CLinkSocket {
public:
    using Clock = std::chrono::steady_clock;

    enum class ReadStatus { Data, Timeout, Closed, Failed };

    // The whole milliseconds until the deadline; 0 once it has passed.
    static int MillisecondsLeft(Clock::time_point deadline);

    CLinkSocket() = default;
    ~CLinkSocket();
    CLinkSocket(const CLinkSocket&) = delete;
    CLinkSocket& operator=(const CLinkSocket&) = delete;

    // Creates the socket and connects to a dotted IPv4 address. Throws
    // CSocketException with "socket() failed", "Unable to solve this address"
    // or "connect() failed".
    void Connect(const std::string& address, int port, std::chrono::milliseconds timeout);

    // Sends every byte before the deadline. False on a failure; the error number is in LastError.
    bool SendAll(const char* data, size_t size, Clock::time_point deadline);

    // Waits at most waitMs for data and reads up to size bytes into buffer.
    ReadStatus Receive(char* buffer, size_t size, int waitMs, size_t& received);

    int LastError() const { return lastError; }

    // Held around each send.
    std::mutex sendLock;

private:
    void Close();

    int handle = -1;
    sockaddr_in address{};
    int lastError = 0;
};
