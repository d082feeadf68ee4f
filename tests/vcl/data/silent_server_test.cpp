// PostgreSQL servers that never answer, played by a small socket of the
// test's own: one that takes the connection and says nothing, and one that
// lets the client in and then never answers a statement. Each fails with
// EDatabaseError after its bound instead of hanging.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <chrono>
#include <thread>

#include "tests/vcl/data/data_fixture.h"
#include "vcl/controls/timer.h"
#include "vcl/data/session.h"
#include "vcl/data/table.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

namespace {

// A listening socket on a free loopback port.
class TListener {
public:
    TListener()
    {
        FSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (FSocket < 0 || ::bind(FSocket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(FSocket, 4) != 0 || ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "no loopback socket";
        FPort = ntohs(address.sin_port);
    }
    ~TListener() { ::close(FSocket); }
    TListener(const TListener&) = delete;
    TListener& operator=(const TListener&) = delete;

    int Port() const { return FPort; }
    // The next connection, or -1 when none comes within a while.
    int Accept() const
    {
        pollfd waiting{FSocket, POLLIN, 0};
        return ::poll(&waiting, 1, 30000) == 1 ? ::accept(FSocket, nullptr, nullptr) : -1;
    }

private:
    int FSocket = -1;
    int FPort = 0;
};

bool ReadExactly(int Socket, char* Buffer, size_t Size)
{
    for (size_t done = 0; done < Size;) {
        const ssize_t got = ::read(Socket, Buffer + done, Size - done);
        if (got <= 0)
            return false;
        done += static_cast<size_t>(got);
    }
    return true;
}

// Plays a server that lets the client in (no password asked) and then
// reads whatever it is sent without ever answering, until it hangs up.
void LetInAndKeepSilent(const TListener& Listener)
{
    const int client = Listener.Accept();
    if (client < 0)
        return;
    char length[4];
    if (ReadExactly(client, length, 4)) {
        uint32_t size = 0;
        std::memcpy(&size, length, 4);
        std::string startup(ntohl(size) - 4, '\0');
        if (ReadExactly(client, startup.data(), startup.size())) {
            // AuthenticationOk, then ReadyForQuery (idle).
            const char reply[] = {'R', 0, 0, 0, 8, 0, 0, 0, 0, 'Z', 0, 0, 0, 5, 'I'};
            if (::write(client, reply, sizeof reply) == static_cast<ssize_t>(sizeof reply)) {
                char ignored[256];
                while (::read(client, ignored, sizeof ignored) > 0) {
                }
            }
        }
    }
    ::close(client);
}

std::string ConnectError(TSession& Through, const std::string& Address)
{
    try {
        Through.Connection(Address);
    } catch (const EDatabaseError& e) {
        return e.what();
    }
    return "<connected>";
}

}   // namespace

TEST(SilentServer, AServerThatTakesTheConnectionAndNeverAnswersFailsTheConnect)
{
    TListener listener;   // listens and never accepts: the kernel completes the connection
    const std::string address = "postgresql://nobody@127.0.0.1:" + std::to_string(listener.Port()) + "/none";
    TSession session(nullptr);
    // The bound the address sets, and the default bound of an address that sets none.
    for (const std::string& name : {address + "?connect_timeout=2", address}) {
        SCOPED_TRACE(name);
        const std::string message = ConnectError(session, name);
        EXPECT_NE(message.find("cannot connect to the PostgreSQL server"), std::string::npos) << message;
    }
}

TEST(SilentServer, AStatementTheServerNeverAnswersFailsAfterTheSessionsStatementTimeout)
{
    TListener listener;
    std::thread server([&] { LetInAndKeepSilent(listener); });
    TSession session(nullptr);
    session.SetStatementTimeout(300);
    // Connecting sets the connection's date style: the first statement, never answered.
    const std::string address = "postgresql://nobody@127.0.0.1:" + std::to_string(listener.Port()) +
                                "/none?sslmode=disable&gssencmode=disable";
    const std::string message = ConnectError(session, address);
    EXPECT_NE(message.find("did not answer within 300 ms"), std::string::npos) << message;
    server.join();   // the connection given up has hung up on the silent server
}

// Opened in the background, a table on the silent server fails within the
// address's connect bound, while the loop turns on: the error comes as the
// table's OnFetched and the table stays closed.
TEST(SilentServer, ATableOpenedInTheBackgroundReportsTheConnectFailureWithinItsBound)
{
    TListener listener;
    TTable table(nullptr);
    table.SetDatabaseName("postgresql://nobody@127.0.0.1:" + std::to_string(listener.Port()) +
                          "/none?connect_timeout=2");
    table.SetTableName("orders");
    std::string error;
    bool told = false;
    table.SetOnFetched([&](TObject*, const EDatabaseError* Error) {
        told = true;
        error = Error ? Error->Message() : "<opened>";
    });
    int ticks = 0;
    TTimer timer(nullptr);
    timer.SetInterval(50);
    timer.SetOnTimer([&](TObject*) { ++ticks; });
    timer.SetEnabled(true);
    table.OpenInBackground();
    ASSERT_TRUE(LoopUntil([&] { return told; }, std::chrono::seconds(6)));   // the bound, and room for a slow machine
    EXPECT_NE(error.find("cannot connect to the PostgreSQL server"), std::string::npos) << error;
    EXPECT_FALSE(table.Active());
    EXPECT_GE(ticks, 10) << "the loop turned while the connect waited";
}
