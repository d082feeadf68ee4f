#include "vcl/data/query_worker.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "vcl/controls/application.h"
#include "vcl/controls/winapi.h"

namespace vcl {

namespace {

// The one message of a worker's window: a result has come.
constexpr UINT WM_QUERYDONE = WM_USER;

class TResultCursor : public TDbCursor {
public:
    explicit TResultCursor(TQueryResult Result) : FResult(std::move(Result)) {}
    const std::vector<TColumnInfo>& Columns() const override { return FResult.Columns; }
    bool Next() override { return ++FRow < FResult.Rows.size(); }
    TDbValue Value(int Column) const override { return FResult.Rows[FRow][static_cast<size_t>(Column)]; }

private:
    TQueryResult FResult;
    size_t FRow = static_cast<size_t>(-1);
};

}   // namespace

std::unique_ptr<TDbCursor> MakeResultCursor(TQueryResult Result)
{
    return std::make_unique<TResultCursor>(std::move(Result));
}

// What the loop and the worker's thread share; every field under Lock.
struct TQueryWorker::TShared {
    struct TJob {
        uint64_t Id;
        TWork Work;
    };
    struct TFinished {
        uint64_t Id;
        TQueryResult Result;
    };

    TSession::TConnectionMaker Maker;
    HWND Wnd = 0;
    std::mutex Lock;
    std::condition_variable Work;
    std::deque<TJob> Pending;
    std::deque<TFinished> Finished;
    uint64_t Running = 0;   // the statement the thread runs, 0 for none
    bool RunningCancelled = false;
    bool Stopping = false;
    // Made and used on the thread; the loop only interrupts it.
    std::shared_ptr<TDbConnection> Connection;
    std::thread Thread;
    std::atomic<bool> Ended{false};

    void Serve();
    TQueryResult Execute(const TJob& Job);
    // The thread's connection, made on first use; nullptr when the statement
    // was cancelled meanwhile.
    std::shared_ptr<TDbConnection> ConnectionFor();
};

void TQueryWorker::TShared::Serve()
{
    std::unique_lock lock(Lock);
    for (;;) {
        Work.wait(lock, [this] { return Stopping || !Pending.empty(); });
        if (Stopping)
            break;
        TJob job = std::move(Pending.front());
        Pending.pop_front();
        Running = job.Id;
        RunningCancelled = false;
        lock.unlock();
        TQueryResult result = Execute(job);
        lock.lock();
        Running = 0;
        if (Stopping)
            break;
        Finished.push_back({job.Id, std::move(result)});
        Application()->PostFromThread(Wnd, {WM_QUERYDONE, 0, 0, 0});
    }
    std::shared_ptr<TDbConnection> connection = std::move(Connection);
    lock.unlock();
    connection.reset();   // closed on the thread that used it
    Ended = true;
}

std::shared_ptr<TDbConnection> TQueryWorker::TShared::ConnectionFor()
{
    std::shared_ptr<TDbConnection> connection;
    {
        const std::lock_guard lock(Lock);
        connection = Connection;
    }
    if (!connection) {
        connection = Maker();   // raises as the session would
        const std::lock_guard lock(Lock);
        Connection = connection;
    }
    const std::lock_guard lock(Lock);
    return RunningCancelled ? nullptr : connection;
}

TQueryResult TQueryWorker::TShared::Execute(const TJob& Job)
{
    TQueryResult result;
    try {
        const std::shared_ptr<TDbConnection> connection = ConnectionFor();
        if (!connection)
            return result;
        Job.Work(connection, result);
    } catch (const std::exception& e) {
        result = {};
        result.Error = e.what();
    }
    return result;
}

namespace {

// The threads of destroyed workers: each ends once the statement it ran
// has (a cancelled one takes a server a round trip); nobody waits for that,
// and they are joined here, at the latest when the program ends.
template <class TShared>
class TEndingThreads {
public:
    ~TEndingThreads()
    {
        for (const auto& shared : FThreads)
            shared->Thread.join();
    }
    void Add(std::shared_ptr<TShared> Shared)
    {
        const std::lock_guard lock(FLock);
        std::erase_if(FThreads, [](const std::shared_ptr<TShared>& Ending) {
            if (!Ending->Ended)
                return false;
            Ending->Thread.join();
            return true;
        });
        FThreads.push_back(std::move(Shared));
    }

private:
    std::mutex FLock;
    std::vector<std::shared_ptr<TShared>> FThreads;
};

}   // namespace

TQueryWorker::TQueryWorker(TSession::TConnectionMaker Maker) : FShared(std::make_shared<TShared>())
{
    FShared->Maker = std::move(Maker);
    FWnd = AllocateHWnd([this](TMessage& Message) { Delivered(Message); });
    FShared->Wnd = FWnd;
    FShared->Thread = std::thread([shared = FShared] { shared->Serve(); });
}

TQueryWorker::~TQueryWorker()
{
    {
        const std::lock_guard lock(FShared->Lock);
        FShared->Stopping = true;
        FShared->Pending.clear();
        if (FShared->Running && FShared->Connection)
            FShared->Connection->Interrupt();
    }
    FShared->Work.notify_all();
    DeallocateHWnd(FWnd);
    static TEndingThreads<TShared> ending;
    ending.Add(std::move(FShared));
}

TQueryWorker::TWork ReadRowsWork(std::string Sql, std::vector<TDbValue> Params)
{
    return [Sql = std::move(Sql), Params = std::move(Params)](const std::shared_ptr<TDbConnection>& Connection,
                                                              TQueryResult& Result) {
        const std::unique_ptr<TDbCursor> cursor = Connection->Open(Sql, Params);
        Result.Columns = cursor->Columns();
        const int columns = static_cast<int>(Result.Columns.size());
        while (cursor->Next()) {
            std::vector<TDbValue>& row = Result.Rows.emplace_back();
            row.reserve(Result.Columns.size());
            for (int i = 0; i < columns; ++i)
                row.push_back(cursor->Value(i));
        }
    };
}

uint64_t TQueryWorker::Run(std::string Sql, std::vector<TDbValue> Params, TDone Done)
{
    return Run(ReadRowsWork(std::move(Sql), std::move(Params)), std::move(Done));
}

uint64_t TQueryWorker::Run(TWork Work, TDone Done)
{
    const uint64_t job = ++FLastJob;
    FWaiting[job] = std::move(Done);
    {
        const std::lock_guard lock(FShared->Lock);
        FShared->Pending.push_back({job, std::move(Work)});
    }
    FShared->Work.notify_one();
    return job;
}

void TQueryWorker::Cancel(uint64_t Job)
{
    if (FWaiting.erase(Job) == 0)
        return;
    const std::lock_guard lock(FShared->Lock);
    std::erase_if(FShared->Pending, [Job](const TShared::TJob& Pending) { return Pending.Id == Job; });
    if (FShared->Running != Job)
        return;
    FShared->RunningCancelled = true;
    if (FShared->Connection)
        FShared->Connection->Interrupt();
}

// One result per message, so that a Done which destroys the worker is the
// last thing done here.
void TQueryWorker::Delivered(TMessage& Message)
{
    if (Message.Msg != WM_QUERYDONE)
        return;
    TShared::TFinished finished;
    {
        const std::lock_guard lock(FShared->Lock);
        if (FShared->Finished.empty())
            return;
        finished = std::move(FShared->Finished.front());
        FShared->Finished.pop_front();
    }
    const auto waiting = FWaiting.find(finished.Id);
    if (waiting == FWaiting.end())
        return;   // cancelled
    const TDone done = std::move(waiting->second);
    FWaiting.erase(waiting);
    done(finished.Result);
}

}   // namespace vcl
