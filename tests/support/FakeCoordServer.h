#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

// A stand-in for the coordination server on 127.0.0.1 at an ephemeral port,
// served by its own thread. Every request is recorded byte for byte. Replies
// come from a script per request tag, else from a small state of its own:
// users that log in get ids 1, 2, ..., and classes and rooms marked by one
// connection are seen by the others. Faults are set per tag.
class FakeCoordServer {
public:
    enum class Fault {
        None,
        Silence, // read the request, never answer
        Close,   // close the connection instead of answering
        Delay,   // answer after delayMs
        Split,   // send the first splitAt bytes, wait delayMs, send the rest
        Drip,    // send the reply one byte at a time, delayMs apart
    };

    FakeCoordServer();
    ~FakeCoordServer();
    FakeCoordServer(const FakeCoordServer&) = delete;
    FakeCoordServer& operator=(const FakeCoordServer&) = delete;

    int Port() const { return port; }

    // Raw reply bytes (Windows-1252) for every request with this tag, e.g. "<LOGIN>".
    void SetReply(const std::string& tag, const std::string& reply);
    void SetFault(const std::string& tag, Fault fault, int delayMs = 0, size_t splitAt = 0);

    // Everything received, in arrival order, and the complete requests.
    std::string Received() const;
    std::vector<std::string> Requests() const;
    size_t Connections() const;
    // Waits until at least count requests have arrived; false after waitMs.
    bool WaitForRequests(size_t count, int waitMs) const;
    // Waits until at least count requests have been handled: their reply sent whole, however
    // slowly a fault sends it (none for a silence or a close); false after waitMs.
    bool WaitForHandled(size_t count, int waitMs) const;

    // The first tag of a request or reply, e.g. "<LOCKCLASSES>".
    static std::string TagOf(const std::string& text);

private:
    struct Client {
        int fd = -1;
        int userId = 0;
        std::string pending;
    };
    struct User {
        std::string name, computer;
    };
    struct Rule {
        bool scripted = false;
        std::string reply;
        Fault fault = Fault::None;
        int delayMs = 0;
        size_t splitAt = 0;
    };

    void Run();
    void HandleRequest(Client& client, const std::string& request);
    std::string DefaultReply(Client& client, const std::string& request);
    static bool IsComplete(const std::string& text, size_t& length);
    static std::vector<std::string> Values(const std::string& request, const std::string& tag);
    static void SendAll(int fd, const char* data, size_t size);

    int listener = -1;
    int port = 0;
    int wakePipe[2] = {-1, -1};
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable arrived;
    std::string received;
    std::vector<std::string> requests;
    size_t handled = 0;
    size_t connections = 0;
    std::map<std::string, Rule> rules;

    // State, touched only by the server thread.
    std::vector<Client> clients;
    int nextUserId = 1;
    std::map<int, User> users;
    std::map<std::string, std::set<int>> classHolders; // "term|class" -> user ids
    std::map<std::string, std::set<int>> roomHolders;  // "term|room" -> user ids
};
