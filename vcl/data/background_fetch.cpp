#include "vcl/data/background_fetch.h"

#include <utility>

namespace vcl {

TQueryWorker& TBackgroundFetch::Worker(TSession& Session, const std::string& DatabaseName)
{
    const std::string database = Session.SessionName() + '\n' + Session.ResolveDatabaseName(DatabaseName);
    if (!FWorker || database != FWorkerDatabase) {
        Cancel();
        FWorker = std::make_unique<TQueryWorker>(Session.ConnectionMaker(DatabaseName));
        FWorkerDatabase = database;
    }
    return *FWorker;
}

void TBackgroundFetch::Start(TQueryWorker& Worker, TQueryWorker::TWork Work, TQueryWorker::TDone Done)
{
    Cancel();
    FJob = Worker.Run(std::move(Work), [this, Done = std::move(Done)](TQueryResult& Result) {
        FJob = 0;
        Done(Result);
    });
}

void TBackgroundFetch::Cancel()
{
    if (FJob != 0)
        FWorker->Cancel(std::exchange(FJob, 0));
}

}   // namespace vcl
