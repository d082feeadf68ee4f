#pragma once
// A server far away, for tests and benchmarks: a TCP proxy on a free
// loopback port that forwards each connection to a PostgreSQL server and
// holds every byte back by DelayMs in each direction, so a round trip costs
// twice the delay more. It notes what reaches the server: the text of each
// statement (the protocol's Query and Parse messages) and each cancel
// request, at the moment they are passed on.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qorv_test {

class TDelayProxy {
public:
    // ServerAddress: a postgresql:// address naming host and port (127.0.0.1:5432).
    TDelayProxy(const std::string& ServerAddress, int DelayMs);
    ~TDelayProxy();
    TDelayProxy(const TDelayProxy&) = delete;
    TDelayProxy& operator=(const TDelayProxy&) = delete;

    // The server's address with the proxy's host and port in place of its own.
    std::string Address() const { return FAddress; }
    // Bytes read from now on are held back by the new delay.
    void SetDelay(int DelayMs) { FDelayMs = DelayMs; }
    int Delay() const { return FDelayMs; }

    // The statements that reached the server, oldest first.
    std::vector<std::string> Statements() const;
    // How many of them start with Prefix.
    int StatementsStartingWith(const std::string& Prefix) const;
    int CancelRequests() const { return FCancels; }

private:
    struct TLink;
    void Serve();
    void Accept();
    void Noted(const std::string& Statement);

    std::string FAddress;
    std::string FServerHost;
    int FServerPort = 0;
    int FListener = -1;
    int FStopSignal = -1;
    std::atomic<int> FDelayMs;
    std::atomic<int> FCancels{0};
    mutable std::mutex FLock;
    std::vector<std::string> FStatements;
    std::vector<std::unique_ptr<TLink>> FLinks;   // the proxy's thread only
    std::thread FThread;
};

}   // namespace qorv_test
