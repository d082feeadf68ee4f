#pragma once
// TDBQFullCalendarLight: the field-bound calendar that also lights every day
// of the shown month on which LookUpField of LookUpTable holds a value. Each
// month is asked once, by one query for the month's distinct values:
//
//   select distinct w.F from T w where (w.F>="m/1/y")and((w.F<"m'/1/y'"))
//
// (with Quoted, the names in double quotes), and its days are kept in a
// month cache; a later visit replays them from there. A query that fails
// to open flips Quoted for the next month, leaves its month unlit and
// uncached, and counts; after three failures a month is asked only while
// the lookup table is open. A name that is not a plain identifier is
// always quoted, any double quote in it doubled. While a query runs, a
// blank memo covers the grid. A timer (twice AutoRepeat) looks at the shown
// month and queries a month that was reached without a query. Nothing is
// asked in the designer.
#include <string>

#include "cldr/db/db_full_calendar_light.h"
#include "cldr/dates/cache_months.h"
#include "vcl/controls/timer.h"
#include "vcl/data/query.h"
#include "vcl/data/table.h"

namespace cldr {

class TDBQFullCalendarLight : public TDBFullCalendarLight {
public:
    explicit TDBQFullCalendarLight(vcl::TComponent* AOwner);
    ~TDBQFullCalendarLight() override;

    // Changing the table, the field or Quoted empties the month cache.
    vcl::TTable* LookUpTable() const { return FLookUpTable; }
    void SetLookUpTable(vcl::TTable* Value);
    const std::string& LookUpField() const { return FLookUpField; }
    void SetLookUpField(const std::string& Value);
    bool Quoted() const { return FQuoted; }
    void SetQuoted(bool Value);

    // Lights the shown month: from the cache, or by its query.
    void CreaQuery();
    // The timer's tick: queries a month reached without a query.
    void Redraw(vcl::TObject* Sender);

    void Change() override;
    void Loaded() override;

    // For tests and diagnostics.
    int FailCount() const { return FFailCount; }
    const TCacheMonths& MonthCache() const { return FMonthCache; }
    vcl::TQuery* Query() const { return FQuery; }
    vcl::TTimer* RedrawTimer() const { return FRedrawTimer; }
    // The memo that covers the grid while a query runs, nullptr otherwise.
    vcl::TWinControl* QueryMemo() const { return FMemo; }
    // The query text of the shown month in the form Quoted selects.
    std::string QueryText(bool QuotedForm) const;

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

private:
    // Runs the month's query from Start and lights its rows; the mask of
    // the days found goes to Days. False when the query did not run.
    bool RunQuery(vcl::TDateTime Start, TDayFlags& Days);
    bool OpenQuery(bool QuotedForm);

    int FFailCount = 0;
    bool FQuoted = false;
    TCacheMonths FMonthCache;
    vcl::TQuery* FQuery = nullptr;         // owned
    vcl::TTimer* FRedrawTimer = nullptr;   // owned
    vcl::TWinControl* FMemo = nullptr;     // only while a query runs
    int FShownMonth = 0;
    int FShownYear = 0;
    std::string FLookUpField;
    vcl::TTable* FLookUpTable = nullptr;   // not owned; cleared when it goes away
};

// Registers TDBQFullCalendarLight with its published properties (after the
// field-bound calendar) once; later calls do nothing.
void RegisterDBQFullCalendarLightClasses();

} // namespace cldr
