#pragma once
// TDBQFullCalendarLight: the field-bound calendar that also lights every day
// of the shown month on which LookUpField of LookUpTable holds a value. Each
// month is asked once, by one query for the month's distinct values:
//
//   select distinct w.F from T w where (w.F>="m/1/y")and((w.F<"m'/1/y'"))
//
// (with Quoted, the names in double quotes), and its days are kept in a
// month cache; a later visit replays them from there. A name that is not a
// plain identifier is always quoted, any double quote in it doubled. A
// timer (twice AutoRepeat)
// looks at the shown month and queries a month that was reached without a
// query. Nothing is asked in the designer.
//
// What the cache holds follows the table:
//   Refresh                        -> every month forgotten, the shown one asked again
//   a post or delete through any   -> the months of the old and the new value
//   data set of this process on       forgotten; the shown month asked again
//   the same database and table       on the next pass of the loop
//   AutoRefresh (ms, 0: off)       -> the database's data version looked at that
//                                     often (in qmBackground by the worker of the
//                                     month queries); a new version refreshes, an
//                                     unchanged one costs no query
// A forgotten month's days are put out in the grid until it is asked again.
//
// Failures: a form of the query that fails to open is followed at once by
// the other form, and the one that worked is kept (Quoted) for the next
// months; when both fail, the month stays unlit and uncached, and the
// engine's words reach the application's OnException once per visit of the
// month. FailCount counts every failed open; after three of them a month is
// asked only while the lookup table is open. A value that does not read as
// a date is skipped (UnreadableCount), the rest of the month lit.
//
// QueryMode says how a month's query waits for the database:
//   qmWait (default) -> the month change runs the query and waits for its
//                       rows, the blank memo over the grid meanwhile
//   qmBackground     -> the new month is painted on the next pass of the
//                       loop (with its cached lights, if any), and only then
//                       is its query sent to a worker (query_worker.h); the
//                       rows light the month when they come. Moving to
//                       another month gives up the query of the month left,
//                       so a held arrow asks only the months it stops on
//                       long enough. The memo covers the grid meanwhile only
//                       with CoverWhileQuerying.
// The failures above hold in both modes.
#include <functional>
#include <memory>
#include <string>

#include "cldr/db/db_full_calendar_light.h"
#include "cldr/dates/cache_months.h"
#include "vcl/controls/timer.h"
#include "vcl/data/query.h"
#include "vcl/data/table.h"
#include "vcl/data/table_writes.h"

namespace cldr {

enum TQueryMode : uint8_t { qmWait, qmBackground };

class TDBQFullCalendarLight : public TDBFullCalendarLight {
public:
    explicit TDBQFullCalendarLight(vcl::TComponent* AOwner);
    ~TDBQFullCalendarLight() override;

    // Changing the table, the field or Quoted forgets every month; the shown
    // month is asked again on the next pass of the loop.
    vcl::TTable* LookUpTable() const { return FLookUpTable; }
    void SetLookUpTable(vcl::TTable* Value);
    const std::string& LookUpField() const { return FLookUpField; }
    void SetLookUpField(const std::string& Value);
    bool Quoted() const { return FQuoted; }
    void SetQuoted(bool Value);
    // Milliseconds between two looks at the database's data version; 0 (the
    // default) looks never.
    int AutoRefresh() const { return FAutoRefresh; }
    void SetAutoRefresh(int Value);

    // Leaving qmBackground gives up the query in flight; the shown month is
    // then asked again on the next pass of the loop.
    TQueryMode QueryMode() const { return FQueryMode; }
    void SetQueryMode(TQueryMode Value);
    bool CoverWhileQuerying() const { return FCoverWhileQuerying; }
    void SetCoverWhileQuerying(bool Value) { FCoverWhileQuerying = Value; }

    // Forgets every month and lights the shown one from a new query.
    void Refresh();
    // Lights the shown month: from the cache, or by its query.
    void CreaQuery();
    // The timer's tick: queries a month reached without a query.
    void Redraw(vcl::TObject* Sender);

    void Change() override;
    void Loaded() override;

    // For tests and diagnostics.
    int FailCount() const { return FFailCount; }
    // Values of the lookup field, over the calendar's life, that did not
    // read as a date and lit nothing.
    int UnreadableCount() const { return FUnreadableCount; }
    const TCacheMonths& MonthCache() const { return FMonthCache; }
    vcl::TQuery* Query() const { return FQuery; }
    vcl::TTimer* RedrawTimer() const { return FRedrawTimer; }
    vcl::TTimer* RefreshTimer() const { return FRefreshTimer; }
    // The memo that covers the grid while a query runs, nullptr otherwise.
    vcl::TWinControl* QueryMemo() const { return FMemo; }
    // The query text of the shown month in the form Quoted selects.
    std::string QueryText(bool QuotedForm) const { return QueryTextOf(Date(), QuotedForm); }
    // qmBackground: a month's query has been sent and its rows have not come yet.
    bool Querying() const { return FQuery->Fetching(); }

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
    void Dispatch(vcl::TMessage& Message) override;

private:
    std::string QueryTextOf(vcl::TDateTime MonthDate, bool QuotedForm) const;
    // The blank memo over the grid, and its removal (nothing when there is none).
    void CoverGrid();
    void DropCover();

    // qmBackground: sends the month's query; its rows light the month when
    // they come (MonthFetched), in the form that worked last, else the other.
    void AskInBackground(vcl::TDateTime Start);
    void SendMonthQuery(bool QuotedForm);
    void MonthFetched(const vcl::EDatabaseError* Error);
    // Gives up the month's query in flight, if there is one.
    void CancelMonthQuery();

    enum class TRun : uint8_t { Ran, NotAsked, Failed };
    // Runs the month's query from Start and lights its rows; the mask of
    // the days found goes to Days, the engine's words of a failure to Error.
    TRun RunQuery(vcl::TDateTime Start, TDayFlags& Days, std::string& Error);
    // Opens the query in one form: false when it failed (Error says why) or
    // was not to be opened.
    bool OpenQuery(bool QuotedForm, std::string& Error);
    void LightRows(vcl::TDateTime Start, TDayFlags& Days);
    void LightValue(const vcl::TField& Value, vcl::TDateTime Start, TDayFlags& Days);
    // Tells the application, once per visit of the month, that it stays unlit.
    void ReportFailure(const std::string& Error);

    bool CanAsk() const;
    // Puts out the month's days in the grid and drops it from the cache.
    void ForgetMonth(vcl::TDateTime Date);
    void ForgetAllMonths();
    // The shown month is asked again on the next pass of the loop.
    void PostRequery();
    // A write made through a data set of this process.
    void TableWritten(const vcl::TTableWrite& Write);
    // Forgets the month of a value before or after a write; every month when
    // the value names none.
    void ForgetMonthOfValue(const vcl::TDbValue& Value);
    // The AutoRefresh timer's tick: the version is read on the loop in
    // qmWait, by the month query's worker in qmBackground.
    void CheckDataVersion();
    // A version read: an unchanged one costs nothing, any other (an empty
    // one too) forgets every month and asks the shown one again.
    void VersionRead(const std::string& Version);
    std::string DataVersion() const;
    void AskDataVersion(std::function<void(const std::string& Version)> Then);
    // The query on the lookup table's database (it is closed).
    void AimQuery();
    // The worker of the query on that database; nullptr when its session is gone.
    vcl::TQueryWorker* QueryWorker();
    void RecordShownMonth(int Month, int Year);

    int FFailCount = 0;
    bool FQuoted = false;
    TCacheMonths FMonthCache;
    vcl::TQuery* FQuery = nullptr;          // owned
    vcl::TTimer* FRedrawTimer = nullptr;    // owned
    vcl::TTimer* FRefreshTimer = nullptr;   // owned; runs while AutoRefresh is set
    vcl::TWinControl* FMemo = nullptr;      // only while a query runs
    int FShownMonth = 0;
    int FShownYear = 0;
    std::string FLookUpField;
    vcl::TTable* FLookUpTable = nullptr;   // not owned; cleared when it goes away
    int FAutoRefresh = 0;
    int FUnreadableCount = 0;
    std::string FSeenVersion;        // the data version when the cache was last known good
    bool FFailureReported = false;   // this visit of the shown month
    bool FRequeryPosted = false;
    std::unique_ptr<vcl::TTableWriteListener> FWriteListener;
    TQueryMode FQueryMode = qmWait;
    bool FCoverWhileQuerying = false;
    vcl::TDateTime FAskedMonth = 0;   // qmBackground: the month whose query is in flight
    bool FAskedQuoted = false;        // the form it was sent in
    bool FOtherFormTried = false;     // the month's first form failed: this is the other
    std::string FAskError;            // the first failure's words
};

// Registers TDBQFullCalendarLight with its published properties (after the
// field-bound calendar) once; later calls do nothing.
void RegisterDBQFullCalendarLightClasses();

}   // namespace cldr

namespace vcl {
template <>
struct TTypeInfoOf<cldr::TQueryMode> {
    static const TTypeInfo* Get();
};
}   // namespace vcl
