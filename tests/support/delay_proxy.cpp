#include "tests/support/delay_proxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <deque>
#include <stdexcept>

namespace qorv_test {

namespace {

using TClock = std::chrono::steady_clock;

uint32_t ReadInt32(const std::string& Bytes, size_t At)
{
    uint32_t value = 0;
    std::memcpy(&value, Bytes.data() + At, 4);
    return ntohl(value);
}

// The codes of the untyped messages a client may send first.
constexpr uint32_t CancelRequestCode = 80877102;
constexpr uint32_t ProtocolVersion3 = 196608;

void SetNoDelay(int Socket)
{
    const int on = 1;
    ::setsockopt(Socket, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

}   // namespace

// One connection: the client's socket, the server's, and what each
// direction holds back.
struct TDelayProxy::TLink {
    struct TChunk {
        TClock::time_point Due;
        std::string Bytes;   // empty: the sender hung up
    };
    struct TDirection {
        int From = -1;
        int To = -1;
        std::deque<TChunk> Held;
        bool ReadEnded = false;
        bool Closed = false;
    };

    TDirection Up, Down;   // client to server, server to client
    // The client's messages as they reach the server: untyped ones (SSL
    // request, startup, cancel request) until the startup, typed ones after.
    std::string Parsed;
    bool Typed = false;

    ~TLink()
    {
        ::close(Up.From);
        ::close(Up.To);
    }

    // Reads what From offers into the held chunks (an empty one when it hung up).
    static void Read(TDirection& Direction, int DelayMs)
    {
        char buffer[65536];
        const ssize_t got = ::read(Direction.From, buffer, sizeof buffer);
        const auto due = TClock::now() + std::chrono::milliseconds(DelayMs);
        if (got <= 0) {
            Direction.ReadEnded = true;
            Direction.Held.push_back({due, {}});
            return;
        }
        Direction.Held.push_back({due, std::string(buffer, static_cast<size_t>(got))});
    }

    // Passes on the chunks that are due; gives each one passed upward to Seen.
    template <class TSeen>
    static void Deliver(TDirection& Direction, TClock::time_point Now, const TSeen& Seen)
    {
        while (!Direction.Closed && !Direction.Held.empty() && Direction.Held.front().Due <= Now) {
            const TChunk chunk = std::move(Direction.Held.front());
            Direction.Held.pop_front();
            if (chunk.Bytes.empty()) {
                ::shutdown(Direction.To, SHUT_WR);
                Direction.Closed = true;
                return;
            }
            Seen(chunk.Bytes);
            for (size_t sent = 0; sent < chunk.Bytes.size();) {
                const ssize_t n = ::send(Direction.To, chunk.Bytes.data() + sent, chunk.Bytes.size() - sent,
                                         MSG_NOSIGNAL);
                if (n <= 0) {
                    Direction.Closed = true;
                    Direction.ReadEnded = true;
                    return;
                }
                sent += static_cast<size_t>(n);
            }
        }
    }

    // Notes the statements and cancel requests in the bytes the server gets.
    template <class TStatement, class TCancel>
    void Parse(const std::string& Bytes, const TStatement& Statement, const TCancel& Cancel)
    {
        Parsed += Bytes;
        for (;;) {
            const size_t header = Typed ? 5 : 8;
            if (Parsed.size() < header)
                return;
            const size_t length = ReadInt32(Parsed, Typed ? 1 : 0) + (Typed ? 1 : 0);
            if (Parsed.size() < length)
                return;
            if (!Typed) {
                const uint32_t code = ReadInt32(Parsed, 4);
                if (code == CancelRequestCode)
                    Cancel();
                Typed = code == ProtocolVersion3;
            } else if (Parsed[0] == 'Q') {
                Statement(std::string(Parsed.c_str() + 5));
            } else if (Parsed[0] == 'P') {   // a statement's name, then its text
                const char* name = Parsed.c_str() + 5;
                Statement(std::string(name + std::strlen(name) + 1));
            }
            Parsed.erase(0, length);
        }
    }
};

TDelayProxy::TDelayProxy(const std::string& ServerAddress, int DelayMs) : FDelayMs(DelayMs)
{
    // postgresql://user@host:port/database?...
    const size_t authority = ServerAddress.find("://") + 3;
    const size_t path = ServerAddress.find('/', authority);
    const size_t at = ServerAddress.rfind('@', path);
    const size_t hostStart = at == std::string::npos || at < authority ? authority : at + 1;
    const size_t colon = ServerAddress.find(':', hostStart);
    if (colon == std::string::npos || colon > path)
        throw std::runtime_error("no host:port in " + ServerAddress);
    FServerHost = ServerAddress.substr(hostStart, colon - hostStart);
    FServerPort = std::stoi(ServerAddress.substr(colon + 1, path - colon - 1));

    FListener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (FListener < 0 || ::bind(FListener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(FListener, 16) != 0 || ::getsockname(FListener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("no loopback socket for the proxy");
    FStopSignal = ::eventfd(0, EFD_CLOEXEC);
    FAddress = ServerAddress.substr(0, hostStart) + "127.0.0.1:" + std::to_string(ntohs(address.sin_port)) +
               ServerAddress.substr(path);
    FThread = std::thread([this] { Serve(); });
}

TDelayProxy::~TDelayProxy()
{
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(FStopSignal, &one, sizeof one);
    FThread.join();
    FLinks.clear();
    ::close(FListener);
    ::close(FStopSignal);
}

std::vector<std::string> TDelayProxy::Statements() const
{
    const std::lock_guard lock(FLock);
    return FStatements;
}

int TDelayProxy::StatementsStartingWith(const std::string& Prefix) const
{
    const std::lock_guard lock(FLock);
    int count = 0;
    for (const std::string& statement : FStatements)
        count += statement.starts_with(Prefix) ? 1 : 0;
    return count;
}

void TDelayProxy::Noted(const std::string& Statement)
{
    const std::lock_guard lock(FLock);
    FStatements.push_back(Statement);
}

void TDelayProxy::Accept()
{
    const int client = ::accept4(FListener, nullptr, nullptr, SOCK_CLOEXEC);
    if (client < 0)
        return;
    const int server = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(FServerPort));
    ::inet_pton(AF_INET, FServerHost == "localhost" ? "127.0.0.1" : FServerHost.c_str(), &address.sin_addr);
    if (server < 0 || ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(client);
        if (server >= 0)
            ::close(server);
        return;
    }
    SetNoDelay(client);
    SetNoDelay(server);
    auto link = std::make_unique<TLink>();
    link->Up.From = link->Down.To = client;
    link->Up.To = link->Down.From = server;
    FLinks.push_back(std::move(link));
}

void TDelayProxy::Serve()
{
    for (;;) {
        // Sleep until the next chunk is due, or something comes.
        auto wake = TClock::now() + std::chrono::seconds(1);
        std::vector<pollfd> waits{{FStopSignal, POLLIN, 0}, {FListener, POLLIN, 0}};
        std::vector<TLink::TDirection*> reading;
        for (const auto& link : FLinks) {
            for (TLink::TDirection* direction : {&link->Up, &link->Down}) {
                if (!direction->Held.empty())
                    wake = std::min(wake, direction->Held.front().Due);
                if (!direction->ReadEnded) {
                    waits.push_back({direction->From, POLLIN, 0});
                    reading.push_back(direction);
                }
            }
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(wake - TClock::now()).count();
        ::poll(waits.data(), waits.size(), static_cast<int>(std::max<int64_t>(0, left)));
        if (waits[0].revents)
            return;
        if (waits[1].revents & POLLIN)
            Accept();
        for (size_t i = 0; i < reading.size(); ++i) {
            if (waits[i + 2].revents)
                TLink::Read(*reading[i], FDelayMs);
        }
        const auto now = TClock::now();
        for (const auto& link : FLinks) {
            TLink& l = *link;
            TLink::Deliver(l.Up, now, [&](const std::string& Bytes) {
                l.Parse(
                    Bytes, [this](const std::string& Statement) { Noted(Statement); }, [this] { ++FCancels; });
            });
            TLink::Deliver(l.Down, now, [](const std::string&) {});
        }
        std::erase_if(FLinks, [](const std::unique_ptr<TLink>& Link) { return Link->Up.Closed && Link->Down.Closed; });
    }
}

}   // namespace qorv_test
