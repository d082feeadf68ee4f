/*
 * Runs a PostgreSQL server in a temporary folder by way of a shell script. PgServerScript turns
 * the script's exit status and output into one string; StopPgServer bypasses the script and
 * signals the process named in postmaster.pid. Start must come first, as it makes the folder the
 * server lives in.
 */
#include "tests/vcl/data/own_pg_server.h"

#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "tests/vcl/data/data_fixture.h"

std::string PgServerScript(const std::string& Command, const std::string& Folder)
{
    const std::string line = std::string("'") + QORV_PG_SERVER_SCRIPT + "' " + Command + " '" + Folder + "' 2>&1";
    FILE* pipe = popen(line.c_str(), "r");
    if (!pipe)
        return {};
    std::string output;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    const int status = pclose(pipe);
    if (status != 0) {
        std::fprintf(stderr, "%s failed:\n%s", line.c_str(), output.c_str());
        return {};
    }
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    // Keeps a silent success apart from the empty string that means failure.
    return output.empty() ? "ok" : output;
}

bool StopPgServer(const std::string& Folder)
{
    std::ifstream pidFile(Folder + "/data/postmaster.pid");
    pid_t pid = 0;
    if (!(pidFile >> pid) || pid <= 0 || kill(pid, SIGINT) != 0)
        return false;
    // Signal 0 delivers nothing and just probes for the process: at most 600 waits of 50 ms, 30 s.
    for (int i = 0; i < 600 && kill(pid, 0) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return kill(pid, 0) != 0;
}

std::string TOwnPgServer::Start()
{
    FTemp = MakeTempFolder();
    chmod(FTemp.c_str(), 0755);   // the server's own account must reach its folder
    return PgServerScript("start", Folder());
}

TOwnPgServer::~TOwnPgServer()
{
    if (FTemp.empty())
        return;
    PgServerScript("stop", Folder());
    RemoveFolder(FTemp);
}
