/*
 * Runs a small TCP server on its own thread, which polls a wake pipe, the listening socket and the
 * clients. Bytes gather per client until IsComplete finds a whole request; HandleRequest then
 * copies the rule for its tag, lets DefaultReply update the state and sends the reply with the
 * fault the rule asks for. The mutex guards what the test and the server thread share: rules,
 * received, requests and the counters. Clients, users and holders belong to the server thread
 * alone until the destructor has joined it.
 */
#include "support/FakeCoordServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>

FakeCoordServer::FakeCoordServer() {
    listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below, so several
    // servers can run side by side.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener, 8) != 0 ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::pipe2(wakePipe, O_CLOEXEC) != 0)
        throw std::runtime_error("fake server: cannot listen");
    port = ntohs(address.sin_port);
    // Started last, because Run uses the listener and the wake pipe at once.
    thread = std::thread([this] { Run(); });
}

// The byte written makes poll return and Run leave. A reply still being delayed is finished first,
// since Run looks at the pipe only between rounds. The descriptors are closed after the join
// because the thread may use them until then.
FakeCoordServer::~FakeCoordServer() {
    const char stop = 'x';
    (void)!::write(wakePipe[1], &stop, 1);
    thread.join();
    for (Client& c : clients)
        ::close(c.fd);
    ::close(listener);
    ::close(wakePipe[0]);
    ::close(wakePipe[1]);
}

void FakeCoordServer::SetReply(const std::string& tag, const std::string& reply) {
    std::lock_guard lock(mutex);
    Rule& rule = rules[tag];
    // A flag apart from the text, so that an empty scripted reply still replaces the one from the
    // state.
    rule.scripted = true;
    rule.reply = reply;
}

// Changes only the fault fields: a reply given by SetReply stays, and without one the reply from
// the state goes out under the fault. The rule is read when a request is handled, so set it before
// the request is sent.
void FakeCoordServer::SetFault(const std::string& tag, Fault fault, int delayMs, size_t splitAt) {
    std::lock_guard lock(mutex);
    Rule& rule = rules[tag];
    rule.fault = fault;
    rule.delayMs = delayMs;
    rule.splitAt = splitAt;
}

std::string FakeCoordServer::Received() const {
    std::lock_guard lock(mutex);
    return received;
}

std::vector<std::string> FakeCoordServer::Requests() const {
    std::lock_guard lock(mutex);
    return requests;
}

size_t FakeCoordServer::Connections() const {
    std::lock_guard lock(mutex);
    return connections;
}

// The count runs from the server's start, and requests that came before the call count too: to
// wait for one more after three, ask for 4.
bool FakeCoordServer::WaitForRequests(size_t count, int waitMs) const {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, std::chrono::milliseconds(waitMs),
                            [&] { return requests.size() >= count; });
}

// Shares the condition variable with WaitForRequests. The server notifies when a request is
// recorded and again when it is handled, and each predicate checks its own count.
bool FakeCoordServer::WaitForHandled(size_t count, int waitMs) const {
    std::unique_lock lock(mutex);
    return arrived.wait_for(lock, std::chrono::milliseconds(waitMs), [&] { return handled >= count; });
}

// Keeps the angle brackets, as the keys of rules do: "<LOGIN><B>ana/>/>" gives "<LOGIN>". Text
// without a tag gives an empty string, which finds no rule unless one was set for it.
std::string FakeCoordServer::TagOf(const std::string& text) {
    const size_t open = text.find('<');
    const size_t close = text.find('>');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return std::string();
    return text.substr(open, close - open + 1);
}

// A request is one element: it is whole when every opened tag has met its "/>".
bool FakeCoordServer::IsComplete(const std::string& text, size_t& length) {
    // Depth of open tags. In "<LOGIN><B>ana/><C>pc/>/>" it goes 1, 2, 1, 2, 1, 0, so the request
    // ends with the last "/>" and length is 24; bytes after that belong to the next request.
    int open = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            ++open;
        } else if (text[i] == '/' && i + 1 < text.size() && text[i + 1] == '>') {
            ++i;
            if (--open == 0) {
                length = i + 1;
                return true;
            }
        }
    }
    return false;
}

// Each value runs from the tag to the next "/>": "<T>10A/><T>10B/>" with "<T>" gives 10A and 10B.
// A value without its end is left out.
std::vector<std::string> FakeCoordServer::Values(const std::string& request, const std::string& tag) {
    std::vector<std::string> values;
    size_t at = 0;
    while ((at = request.find(tag, at)) != std::string::npos) {
        at += tag.size();
        const size_t end = request.find("/>", at);
        if (end == std::string::npos)
            break;
        values.push_back(request.substr(at, end - at));
        at = end + 2;
    }
    return values;
}

void FakeCoordServer::SendAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a
        // closed connection into an error instead of a SIGPIPE that would end the test process.
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return;
        data += n;
        size -= static_cast<size_t>(n);
    }
}

void FakeCoordServer::Run() {
    for (;;) {
        // Rebuilt each round because clients come and go. Slots 0 and 1 are fixed, and the clients
        // start at 2.
        std::vector<pollfd> fds;
        fds.push_back({wakePipe[0], POLLIN, 0});
        fds.push_back({listener, POLLIN, 0});
        for (const Client& c : clients)
            fds.push_back({c.fd, POLLIN, 0});
        if (::poll(fds.data(), fds.size(), -1) < 0)
            continue;
        if (fds[0].revents)
            return;
        if (fds[1].revents & POLLIN) {
            const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd >= 0) {
                // Not in fds yet, so the new client is first read in the next round.
                clients.push_back({fd, 0, {}});
                std::lock_guard lock(mutex);
                ++connections;
            }
        }
        std::vector<int> closed;
        for (size_t i = 2; i < fds.size(); ++i) {
            if (!fds[i].revents)
                continue;
            auto it = std::find_if(clients.begin(), clients.end(),
                                   [&](const Client& c) { return c.fd == fds[i].fd; });
            char buffer[4096];
            const ssize_t n = ::recv(fds[i].fd, buffer, sizeof buffer, 0);
            // 0 means the peer closed and a negative value an error; both end the connection, and
            // an unfinished request in pending goes with it.
            if (n <= 0) {
                closed.push_back(fds[i].fd);
                continue;
            }
            {
                std::lock_guard lock(mutex);
                received.append(buffer, static_cast<size_t>(n));
            }
            it->pending.append(buffer, static_cast<size_t>(n));
            size_t length = 0;
            // One read may bring several requests or a piece of one. Whole ones are handled in
            // order, and the rest waits in pending for the next read.
            while (IsComplete(it->pending, length)) {
                const std::string request = it->pending.substr(0, length);
                it->pending.erase(0, length);
                {
                    // Recorded before it is handled, so WaitForRequests can return while a fault
                    // still holds the reply back.
                    std::lock_guard lock(mutex);
                    requests.push_back(request);
                }
                arrived.notify_all();
                HandleRequest(*it, request);
                {
                    std::lock_guard lock(mutex);
                    ++handled;
                }
                arrived.notify_all();
                // A Close fault has set fd to -1; requests still in pending are then neither
                // recorded nor answered.
                if (it->fd < 0) {
                    closed.push_back(fds[i].fd);
                    break;
                }
            }
        }
        for (int fd : closed) {
            // A client closed by a fault no longer carries its descriptor number, so it is found
            // by its negative fd.
            auto it = std::find_if(clients.begin(), clients.end(),
                                   [&](const Client& c) { return c.fd == fd || (c.fd < 0); });
            if (it == clients.end())
                continue;
            if (it->userId > 0)
                users.erase(it->userId);
            if (it->fd >= 0)
                ::close(it->fd);
            clients.erase(it);
        }
    }
}

void FakeCoordServer::HandleRequest(Client& client, const std::string& request) {
    // A copy, so the mutex is free during the sleeps below and the test can go on reading the
    // records and setting rules.
    Rule rule;
    {
        std::lock_guard lock(mutex);
        auto it = rules.find(TagOf(request));
        if (it != rules.end())
            rule = it->second;
    }
    // The state follows every request, scripted or not, so that a scripted
    // reply does not hide what the client asked for.
    const std::string stateReply = DefaultReply(client, request);
    const std::string reply = rule.scripted ? rule.reply : stateReply;
    switch (rule.fault) {
    case Fault::Silence:
        return;
    case Fault::Close:
        ::close(client.fd);
        client.fd = -1;
        return;
    case Fault::Delay:
        // This is the server's only thread, so the other clients wait as well.
        std::this_thread::sleep_for(std::chrono::milliseconds(rule.delayMs));
        break;
    case Fault::Split: {
        // Limited to the reply's size: with "<OK>" and splitAt 10, all 4 bytes go first and the
        // second send has nothing left.
        const size_t first = std::min(rule.splitAt, reply.size());
        SendAll(client.fd, reply.data(), first);
        std::this_thread::sleep_for(std::chrono::milliseconds(rule.delayMs));
        SendAll(client.fd, reply.data() + first, reply.size() - first);
        return;
    }
    case Fault::Drip:
        // The pause comes between bytes, so a 4-byte reply with a delay of 10 ms takes at least 30
        // ms.
        for (size_t i = 0; i < reply.size(); ++i) {
            if (i > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(rule.delayMs));
            SendAll(client.fd, reply.data() + i, 1);
        }
        return;
    case Fault::None:
        break;
    }
    SendAll(client.fd, reply.data(), reply.size());
}

std::string FakeCoordServer::DefaultReply(Client& client, const std::string& request) {
    const std::string tag = TagOf(request);
    auto first = [&](const char* t) {
        const auto v = Values(request, t);
        return v.empty() ? std::string() : v.front();
    };
    const std::string term = first("<E>");
    if (tag == "<LOGIN>") {
        // Ids only grow, so a client that logs in again gets a new one.
        client.userId = nextUserId++;
        users[client.userId] = {first("<B>"), first("<C>")};
        return "<OK><I>" + std::to_string(client.userId) + "/>";
    }
    if (tag == "<DELUSER>") {
        users.erase(client.userId);
        client.userId = 0;
        return "<OK>";
    }
    if (tag == "<IDLIST>" || tag == "<USERLIST>") {
        std::string reply = "<OK>";
        for (const auto& [id, user] : users)
            reply += tag == "<IDLIST>" ? "<I>" + std::to_string(id) + "/>"
                                       : "<U>" + user.name + ";" + user.computer + ";2024-09-16 08:00/>";
        return reply;
    }
    if (tag == "<LOCKCLASSES>" || tag == "<EDITCLASS>" || tag == "<RESETCLASSES>" || tag == "<CLOSECLASS>") {
        const bool add = tag == "<LOCKCLASSES>" || tag == "<EDITCLASS>";
        for (const std::string& name : Values(request, "<T>")) {
            // The term is part of the key, so the same class in two terms has separate holders.
            // Marking twice changes nothing, as the holders are a set.
            auto& holders = classHolders[term + "|" + name];
            if (add)
                holders.insert(client.userId);
            else
                holders.erase(client.userId);
        }
        return "<OK>";
    }
    if (tag == "<EDITROOM>" || tag == "<CLOSEROOM>") {
        auto& holders = roomHolders[term + "|" + first("<S>")];
        if (tag == "<EDITROOM>")
            holders.insert(client.userId);
        else
            holders.erase(client.userId);
        return "<OK>";
    }
    if (tag == "<CLASSUSERS>" || tag == "<ROOMUSERS>") {
        const auto& map = tag == "<CLASSUSERS>" ? classHolders : roomHolders;
        const std::string key = term + "|" + first(tag == "<CLASSUSERS>" ? "<T>" : "<S>");
        std::string reply = "<OK>";
        if (auto it = map.find(key); it != map.end())
            for (int id : it->second)
                reply += "<I>" + std::to_string(id) + "/>";
        return reply;
    }
    if (tag == "<OTHERCLASSES>" || tag == "<LISTLOCKED>" || tag == "<LISTCLASSES>") {
        // LISTCLASSES asks about the user named in the request, the other two about the
        // connection's own user.
        const int own = tag == "<LISTCLASSES>" ? std::atoi(first("<I>").c_str()) : client.userId;
        std::string reply = "<OK>";
        for (const auto& [key, holders] : classHolders) {
            // Comparing with the separator included keeps term "1" from matching "12|10A". Classes
            // whose holders have all left stay in the map with an empty set and are skipped.
            if (key.compare(0, term.size() + 1, term + "|") != 0 || holders.empty())
                continue;
            const bool mine = holders.count(own) > 0;
            // With own id 1, holders {1} give 1 > 1, false; {1, 2} give 2 > 1 and {2} gives 1 > 0,
            // both true.
            const bool others = holders.size() > (mine ? 1u : 0u);
            if ((tag == "<OTHERCLASSES>" && others) || (tag == "<LISTCLASSES>" && mine) ||
                tag == "<LISTLOCKED>")
                reply += "<T>" + key.substr(term.size() + 1) + "/>";
        }
        return reply;
    }
    // A tag with no branch above is simply accepted.
    return "<OK>";
}
