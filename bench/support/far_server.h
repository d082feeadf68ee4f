#pragma once
// What the benchmarks of a PostgreSQL server far away share: the server
// (QORV_TEST_PG_URL's, else one started for the run with the script
// QORV_PG_SERVER_SCRIPT names), a schema of the run's own on it, and the
// headless backend that notes when each frame is handed over.
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/support/sample_orders.h"
#include "vcl/controls/application.h"
#include "vcl/controls/headless_backend.h"
#include "vcl/data/session.h"

namespace bench {

using TClock = std::chrono::steady_clock;

inline double Ms(TClock::duration Time)
{
    return std::chrono::duration<double, std::milli>(Time).count();
}

inline double MsSince(TClock::time_point Start)
{
    return Ms(TClock::now() - Start);
}

// The run's server, stopped at exit when the run started it; empty when there is none.
inline std::string ServerAddress()
{
    static std::string folder;
    static const std::string address = []() -> std::string {
        if (const char* given = std::getenv("QORV_TEST_PG_URL"); given && *given)
            return given;
        chmod(TemporaryFolder().c_str(), 0755);   // the server's own account must reach its folder
        folder = TemporaryFolder() + "/server";
        const std::string start = std::string("'") + QORV_PG_SERVER_SCRIPT + "' start '" + folder + "'";
        FILE* pipe = popen(start.c_str(), "r");
        char line[512] = {};
        const bool read = pipe && fgets(line, sizeof line, pipe);
        if (!pipe || pclose(pipe) != 0 || !read)
            return {};
        std::atexit([] {
            const std::string stop = std::string("'") + QORV_PG_SERVER_SCRIPT + "' stop '" + folder + "'";
            [[maybe_unused]] const int status = std::system(stop.c_str());
        });
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
            text.pop_back();
        return text;
    }();
    return address;
}

// A schema of the run's own on the server (bench_<pid>, dropped at exit),
// filled by Fill with the address of the database in it; gives that
// address, empty when there is no server.
inline std::string MakeRunDatabase(const std::function<void(const std::string& Database)>& Fill)
{
    const std::string server = ServerAddress();
    if (server.empty())
        return {};
    const std::string schema = "bench_" + std::to_string(getpid());
    vcl::Session().Connection(server)->Execute("create schema " + schema);
    std::atexit([] {
        try {
            vcl::Session()
                .Connection(ServerAddress())
                ->Execute("drop schema bench_" + std::to_string(getpid()) + " cascade");
        } catch (const std::exception&) {   // a server gone already takes its schemas with it
        }
    });
    const std::string database = server + (server.find('?') == std::string::npos ? "?" : "&") +
                                 "options=-csearch_path%3D" + schema;
    Fill(database);
    return database;
}

// The headless backend, noting when each frame is handed over: the moment
// a person would see it.
class TFrameClock : public vcl::THeadlessBackend {
public:
    void Present(vcl::TForm&) override { FFrames.push_back(TClock::now()); }
    void Present(vcl::TForm& Form, const vcl::TRect&) override { Present(Form); }
    // The first frame after Since; Since itself when there was none.
    TClock::time_point FirstFrameAfter(TClock::time_point Since) const
    {
        for (const TClock::time_point frame : FFrames) {
            if (frame >= Since)
                return frame;
        }
        return Since;
    }
    TClock::time_point LastFrame() const { return FFrames.empty() ? TClock::now() : FFrames.back(); }
    void Forget() { FFrames.clear(); }

private:
    std::vector<TClock::time_point> FFrames;
};

// The application's backend from the first call on.
inline TFrameClock& Frames()
{
    static TFrameClock* frames = [] {
        auto made = std::make_unique<TFrameClock>();
        TFrameClock* kept = made.get();
        vcl::Application()->SetBackend(std::move(made));
        return kept;
    }();
    return *frames;
}

}   // namespace bench
