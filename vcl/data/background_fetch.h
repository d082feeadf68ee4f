#pragma once
// TBackgroundFetch: a data set's one job in flight on the worker of its
// database (query_worker.h). Starting another job, Cancel and destroying
// this give up the one in flight: nothing of it is delivered.
#include <cstdint>
#include <memory>
#include <string>

#include "vcl/data/query_worker.h"
#include "vcl/data/session.h"

namespace vcl {

class TBackgroundFetch {
public:
    // The worker of the session's database, made again when that changed
    // (the session's settings are taken when it is made).
    TQueryWorker& Worker(TSession& Session, const std::string& DatabaseName);
    // Gives up the job in flight and starts Work; Done runs on the loop.
    void Start(TQueryWorker& Worker, TQueryWorker::TWork Work, TQueryWorker::TDone Done);
    void Cancel();
    // A job was started and has not been delivered or given up.
    bool Fetching() const { return FJob != 0; }

private:
    std::unique_ptr<TQueryWorker> FWorker;
    std::string FWorkerDatabase;   // the session and database FWorker serves
    uint64_t FJob = 0;
};

}   // namespace vcl
