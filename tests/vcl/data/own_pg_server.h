#pragma once
// A PostgreSQL server of a test's own (TOwnPgServer), for tests that stop
// it: stopping the run's shared server would fail every other test. Built
// where QORV_PG_SERVER_SCRIPT names pg_server.sh.
#include <string>

// Runs pg_server.sh: Command is start, restart or stop, Folder the server's; gives
// the script's output ("ok" when it printed nothing), empty when it failed.
std::string PgServerScript(const std::string& Command, const std::string& Folder);
// Fast shutdown of the server of Folder: it ends every session at once.
bool StopPgServer(const std::string& Folder);

struct TOwnPgServer {
    TOwnPgServer() = default;
    TOwnPgServer(const TOwnPgServer&) = delete;
    TOwnPgServer& operator=(const TOwnPgServer&) = delete;
    // Starts it; gives its address, empty when it could not be started.
    std::string Start();
    // Stops it, if it runs, and removes its folder.
    ~TOwnPgServer();
    std::string Folder() const { return FTemp + "/server"; }

    std::string FTemp;
};
