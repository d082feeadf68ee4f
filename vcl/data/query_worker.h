#pragma once
// TQueryWorker: runs statements on a thread and a connection of its own, so
// that the loop never waits for a database. Each statement's result, every
// row read or the engine's error, comes back as a message on the loop, in
// the order the statements were given:
//   Run      -> queued; the thread runs one statement at a time
//   result   -> Done on the loop, once the loop takes the worker's message
//   Cancel   -> nothing is delivered for it; a statement running is stopped
//               in the engine (SQLite: sqlite3_interrupt, PostgreSQL: a
//               cancel request), so a result nobody wants does not run on
//   destroyed-> every statement cancelled; nothing is delivered afterwards
// The connection is made on the thread when the first statement comes, so
// connecting does not hold the loop up either; its failure is that
// statement's error.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "vcl/controls/messages.h"
#include "vcl/data/connection.h"
#include "vcl/data/session.h"

namespace vcl {

// The rows of a statement, read to the end, or why there are none.
struct TQueryResult {
    std::vector<TColumnInfo> Columns;
    std::vector<std::vector<TDbValue>> Rows;
    std::string Error;   // the engine's message; empty when it ran
};

// A cursor over rows already read (a worker's result).
std::unique_ptr<TDbCursor> MakeResultCursor(TQueryResult Result);

class TQueryWorker {
public:
    using TDone = std::function<void(TQueryResult& Result)>;
    // What a job does on the thread with the worker's connection: it puts
    // what it read into Result (or into state of its own, which the loop
    // reads once Done runs); what it raises becomes Result.Error.
    using TWork = std::function<void(const std::shared_ptr<TDbConnection>& Connection, TQueryResult& Result)>;

    explicit TQueryWorker(TSession::TConnectionMaker Maker);
    ~TQueryWorker();
    TQueryWorker(const TQueryWorker&) = delete;
    TQueryWorker& operator=(const TQueryWorker&) = delete;

    // Queues a statement (the engine's own text and marker values), whose
    // rows Done gets, or a job's own work; gives the number by which it can
    // be cancelled.
    uint64_t Run(std::string Sql, std::vector<TDbValue> Params, TDone Done);
    uint64_t Run(TWork Work, TDone Done);
    void Cancel(uint64_t Job);
    // A statement given has not delivered its result yet (nor been cancelled).
    bool Busy() const { return !FWaiting.empty(); }

private:
    struct TShared;
    void Delivered(TMessage& Message);

    std::shared_ptr<TShared> FShared;
    HWND FWnd = 0;                        // where the thread's messages come in
    std::map<uint64_t, TDone> FWaiting;   // statements whose result is still wanted
    uint64_t FLastJob = 0;
};

// The work of a statement: every row it gives, read into the result.
TQueryWorker::TWork ReadRowsWork(std::string Sql, std::vector<TDbValue> Params);

}   // namespace vcl
