#include "cldr/db/dbq_full_calendar_light.h"

#include <cmath>
#include <utility>

#include "vcl/controls/application.h"
#include "vcl/controls/winapi.h"
#include "vcl/data/connection.h"
#include "vcl/data/session.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format.h"
#include "vcl/sysutils/scope_guards.h"
#include "vcl/widgets/memo.h"

namespace cldr {

using namespace vcl;

namespace {

// The two texts of the month's query: names bare, and names in double quotes.
constexpr const char* PlainFormText =
    R"(select distinct w.%s from %s w where (w.%s>="%d/%d/%d")and((w.%s<"%d/%d/%d")))";
constexpr const char* QuotedFormText =
    R"(select distinct w."%s" from "%s" w where (w."%s">="%d/%d/%d")and((w."%s"<"%d/%d/%d")))";

// A name that can stand bare in the text: a letter or '_', then letters, digits or '_'.
bool IsPlainName(const std::string& Name)
{
    if (Name.empty())
        return false;
    for (size_t i = 0; i < Name.size(); ++i) {
        const char c = Name[i];
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9'))
            return false;
    }
    return true;
}

// A name for the plain form: bare when it is plain, else quoted in full.
std::string PlainFormName(const std::string& Name)
{
    return IsPlainName(Name) ? Name : QuoteName(Name);
}

// A name for the quoted form, whose text has the quotes: an inner quote doubled.
std::string QuotedFormName(const std::string& Name)
{
    const std::string quoted = QuoteName(Name);
    return quoted.substr(1, quoted.size() - 2);
}

// A name no engine can quote (empty, or holding a NUL) is no name to ask for.
bool IsUsableName(const std::string& Name)
{
    return !Name.empty() && Name.find('\0') == std::string::npos;
}

// The day a value falls on, counted from the month's start: day d from
// 0.0001 day before its midnight, so a midnight left a hair low by
// arithmetic still counts as its own day.
int DayIndex(TDateTime Value, TDateTime MonthStart)
{
    return static_cast<int>(std::floor(Value - MonthStart + 1.0001));
}

TDateTime MonthStartOf(TDateTime Date)
{
    const TDateParts parts = DecodeDate(Date);
    return EncodeDate(parts.Year, parts.Month, 1);
}

// A value of the lookup field as a date; false for one that reads as none.
bool ReadDate(const TField& Value, TDateTime& Date)
{
    try {
        Date = Value.AsDateTime();
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// A value as a written row holds it (ISO text); false for one that reads as no date.
bool ReadIsoDate(const std::string& Text, TDateTime& Date)
{
    try {
        Date = IsoToDateTime(Text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

// Private to this class: the shown month is to be asked again.
constexpr UINT CM_REQUERYMONTH = WM_USER + 1;

void RegisterAll()
{
    using C = TDBQFullCalendarLight;
    RegisterClass<C, TDBFullCalendarLight>("TDBQFullCalendarLight")
        .Property("LookUpTable", &C::LookUpTable, &C::SetLookUpTable, static_cast<TTable*>(nullptr))
        .Property("LookUpField", &C::LookUpField, &C::SetLookUpField, std::string())
        .Property("Quoted", &C::Quoted, &C::SetQuoted, false)
        .Property("AutoRefresh", &C::AutoRefresh, &C::SetAutoRefresh, 0)
        .Property("QueryMode", &C::QueryMode, &C::SetQueryMode, qmWait)
        .Property("CoverWhileQuerying", &C::CoverWhileQuerying, &C::SetCoverWhileQuerying, false);
}

}   // namespace

void RegisterDBQFullCalendarLightClasses()
{
    static const bool registered = (RegisterDBFullCalendarLightClasses(), RegisterAll(), true);
    (void)registered;
}

TDBQFullCalendarLight::TDBQFullCalendarLight(TComponent* AOwner) : TDBFullCalendarLight(AOwner)
{
    FQuery = new TQuery(this);   // owned: freed by the destructor
    FRedrawTimer = new TTimer(this);
    FRedrawTimer->SetInterval(2u * AutoRepeat());   // taken once: later AutoRepeat values do not reach it
    FRedrawTimer->SetOnTimer([this](TObject* Sender) { Redraw(Sender); });
    FRedrawTimer->SetEnabled(true);
    FRefreshTimer = new TTimer(this);
    FRefreshTimer->SetEnabled(false);
    FRefreshTimer->SetOnTimer([this](TObject*) { CheckDataVersion(); });
    FQuoted = false;
    FQuery->SetOnFetched([this](TObject*, const EDatabaseError* Error) { MonthFetched(Error); });
    FWriteListener = std::make_unique<TTableWriteListener>([this](const TTableWrite& Write) { TableWritten(Write); });
}

TDBQFullCalendarLight::~TDBQFullCalendarLight()
{
    FWriteListener.reset();
    FRefreshTimer->SetEnabled(false);
    delete FRefreshTimer;
    FRefreshTimer = nullptr;
    FRedrawTimer->SetEnabled(false);
    FRedrawTimer->SetOnTimer(nullptr);
    delete FRedrawTimer;
    FRedrawTimer = nullptr;
    FQuery->Close();
    delete FQuery;
    FQuery = nullptr;
    FMonthCache.Clear();
}

void TDBQFullCalendarLight::SetLookUpTable(TTable* Value)
{
    if (Value == FLookUpTable)
        return;
    if (FLookUpTable)
        FLookUpTable->RemoveFreeNotification(this);
    ForgetAllMonths();
    FLookUpTable = Value;
    if (Value)
        Value->FreeNotification(this);
    PostRequery();
}

void TDBQFullCalendarLight::SetLookUpField(const std::string& Value)
{
    if (Value == FLookUpField)
        return;
    ForgetAllMonths();
    FLookUpField = Value;
    PostRequery();
}

void TDBQFullCalendarLight::SetQuoted(bool Value)
{
    if (Value == FQuoted)
        return;
    ForgetAllMonths();
    FQuoted = Value;
    PostRequery();
}

void TDBQFullCalendarLight::SetQueryMode(TQueryMode Value)
{
    if (Value == FQueryMode)
        return;
    FQueryMode = Value;
    if (!Querying())
        return;
    CancelMonthQuery();
    PostRequery();
}

void TDBQFullCalendarLight::SetAutoRefresh(int Value)
{
    FAutoRefresh = std::max(0, Value);
    FRefreshTimer->SetEnabled(false);
    FRefreshTimer->SetInterval(static_cast<UINT>(FAutoRefresh));
    FRefreshTimer->SetEnabled(FAutoRefresh > 0);
}

void TDBQFullCalendarLight::Notification(TComponent* AComponent, TOperation Operation)
{
    TDBFullCalendarLight::Notification(AComponent, Operation);
    if (Operation == opRemove && FLookUpTable && AComponent == FLookUpTable) {
        CancelMonthQuery();
        FLookUpTable = nullptr;
        FMonthCache.Clear();
    }
}

void TDBQFullCalendarLight::Dispatch(TMessage& Message)
{
    if (Message.Msg != CM_REQUERYMONTH) {
        TDBFullCalendarLight::Dispatch(Message);
        return;
    }
    FRequeryPosted = false;
    // A month to ask shows before its query is sent; a cached one is lit
    // first and painted by this pass.
    const bool background = FQueryMode == qmBackground;
    if (background && !FMonthCache.DateIsInList(Date()))
        UpdateWindow(Handle());
    CreaQuery();
    if (background)
        Calendar()->Invalidate();   // lights replayed from the cache
}

void TDBQFullCalendarLight::Loaded()
{
    TDBFullCalendarLight::Loaded();
    CreaQuery();
    DataChange(this);
}

void TDBQFullCalendarLight::Change()
{
    if (FLookUpTable) {
        const TDateParts shown = DecodeDate(Date());
        if (shown.Month != FShownMonth || shown.Year != FShownYear) {
            const TScopeExit recordShown([this, shown] { RecordShownMonth(shown.Month, shown.Year); });
            FFailureReported = false;   // a new visit
            if (FQueryMode == qmBackground)
                PostRequery();   // asked once the new month is painted
            else
                CreaQuery();
        }
    }
    TDBFullCalendarLight::Change();
    if (FQueryMode == qmWait)
        Invalidate();   // the lights were set here (in the background they come later and repaint the grid)
}

void TDBQFullCalendarLight::RecordShownMonth(int Month, int Year)
{
    FShownMonth = Month;
    FShownYear = Year;
}

void TDBQFullCalendarLight::Redraw(TObject*)
{
    if (!FRedrawTimer)
        return;
    const TDateParts shown = DecodeDate(Date());
    if (shown.Month == FShownMonth && shown.Year == FShownYear)
        return;
    if (FQuery->Active())
        return;   // a run is in progress
    FFailureReported = false;
    CreaQuery();
    RecordShownMonth(shown.Month, shown.Year);
}

void TDBQFullCalendarLight::Refresh()
{
    ForgetAllMonths();
    FFailureReported = false;   // asked for: a failure is told again
    CreaQuery();
}

std::string TDBQFullCalendarLight::QueryTextOf(TDateTime MonthDate, bool QuotedForm) const
{
    const TDateParts shown = DecodeDate(MonthDate);
    const int nextMonth = shown.Month == 12 ? 1 : shown.Month + 1;
    const int nextYear = shown.Month == 12 ? shown.Year + 1 : shown.Year;
    const std::string& tableName = FLookUpTable ? FLookUpTable->TableName() : std::string();
    const auto name = [QuotedForm](const std::string& Name) {
        return QuotedForm ? QuotedFormName(Name) : PlainFormName(Name);
    };
    const std::string field = name(FLookUpField), table = name(tableName);
    return Format(QuotedForm ? QuotedFormText : PlainFormText,
                  {field, table, field, shown.Month, 1, shown.Year, field, nextMonth, 1, nextYear});
}

bool TDBQFullCalendarLight::CanAsk() const
{
    return FLookUpTable && !FLookUpField.empty() && !ComponentState().Contains(csDesigning) &&
           !ComponentState().Contains(csLoading) && IsUsableName(FLookUpField) &&
           IsUsableName(FLookUpTable->TableName());
}

void TDBQFullCalendarLight::CreaQuery()
{
    if (FQuery->Active())
        return;   // re-entered from a handler that the row loop called
    const TDateParts shown = DecodeDate(Date());
    const TDateTime start = EncodeDate(shown.Year, shown.Month, 1);
    if (Querying() && start == FAskedMonth)
        return;           // asked already; its rows are on their way
    CancelMonthQuery();   // a month left is not waited for
    if (!CanAsk())
        return;
    TDayFlags days{};
    if (FMonthCache.DateState(start, days)) {
        for (int day = 1; day <= 31; ++day) {
            if (days[static_cast<size_t>(day - 1)])
                AddDate(start + day - 1);
        }
        return;
    }
    if (FQueryMode == qmBackground) {
        AskInBackground(start);
        return;
    }
    days.fill(0);
    std::string error;
    switch (RunQuery(start, days, error)) {
    case TRun::Ran: FMonthCache.AddDate(start, days); break;
    case TRun::Failed: ReportFailure(error); break;   // not cached: asked again at the next visit
    case TRun::NotAsked: break;
    }
}

void TDBQFullCalendarLight::ReportFailure(const std::string& Error)
{
    if (FFailureReported)
        return;
    FFailureReported = true;
    Application()->HandleException(EDatabaseError("the days of field '" + FLookUpField + "' of table '" +
                                                  FLookUpTable->TableName() + "' cannot be read: " + Error));
}

// Opening is the one step whose failure is caught: it counts, and the other
// form is the one to try next.
bool TDBQFullCalendarLight::OpenQuery(bool QuotedForm, std::string& Error)
{
    if (FFailCount >= 3 && !FLookUpTable->Active())
        return false;
    FQuery->Close();
    FQuery->SQL()->Clear();
    FQuery->SQL()->Add(QueryText(QuotedForm));
    try {
        FQuery->Open();
        FQuoted = QuotedForm;
        return true;
    } catch (const vcl::Exception& e) {
        ++FFailCount;
        FQuoted = !QuotedForm;
        if (Error.empty())
            Error = e.Message();
        return false;
    }
}

TDBQFullCalendarLight::TRun TDBQFullCalendarLight::RunQuery(TDateTime Start, TDayFlags& Days, std::string& Error)
{
    FQuery->Close();
    AimQuery();
    if (FAutoRefresh > 0)
        FSeenVersion = DataVersion();   // before the query: a write from now on is seen at the next look
    const TScopeExit dropMemo([this] {
        DropCover();
        FQuery->Close();
    });
    CoverGrid();
    TRun run = TRun::NotAsked;
    const bool first = FQuoted;   // the form that worked last; the other one at once if it fails
    if (OpenQuery(first, Error) || OpenQuery(!first, Error))
        run = TRun::Ran;
    else if (!Error.empty())
        run = TRun::Failed;
    LightRows(Start, Days);
    return run;
}

void TDBQFullCalendarLight::CoverGrid()
{
    auto* memo = new TMemo(this);   // owned; freed by DropCover
    FMemo = memo;
    memo->SetText("");
    memo->SetTop(Calendar()->Top());
    memo->SetLeft(Calendar()->Left());
    memo->SetWidth(Calendar()->Width());
    memo->SetHeight(Calendar()->Height());
    memo->SetParent(this);
    memo->Show();
}

void TDBQFullCalendarLight::DropCover()
{
    if (!FMemo)
        return;
    FMemo->Hide();
    delete std::exchange(FMemo, nullptr);
}

void TDBQFullCalendarLight::AskInBackground(TDateTime Start)
{
    if (FAutoRefresh > 0)   // read ahead of the query, on its worker: a write from then on is seen at the next look
        AskDataVersion([this](const std::string& Version) { FSeenVersion = Version; });
    FAskedMonth = Start;
    FOtherFormTried = false;
    FAskError.clear();
    if (FCoverWhileQuerying)
        CoverGrid();
    SendMonthQuery(FQuoted);
}

// As in waiting: after three failed opens a month is asked only while the
// lookup table is open, and a month not asked stays uncached.
void TDBQFullCalendarLight::SendMonthQuery(bool QuotedForm)
{
    if (FFailCount >= 3 && !FLookUpTable->Active()) {
        DropCover();
        if (!FAskError.empty())
            ReportFailure(FAskError);
        return;
    }
    FQuery->Close();
    AimQuery();
    FQuery->SQL()->SetText(QueryTextOf(FAskedMonth, QuotedForm));   // one change: the text is read once
    FAskedQuoted = QuotedForm;
    try {
        FQuery->OpenInBackground();
    } catch (const EDatabaseError& e) {   // no such session: the form fails as an open would
        MonthFetched(&e);
    }
}

// The rows of the month asked, or why there are none; the month is left
// at once if the query was given up, so this is always the shown month.
void TDBQFullCalendarLight::MonthFetched(const EDatabaseError* Error)
{
    if (Error) {
        ++FFailCount;
        FQuoted = !FAskedQuoted;
        if (FAskError.empty())
            FAskError = Error->Message();
        if (!std::exchange(FOtherFormTried, true)) {
            SendMonthQuery(!FAskedQuoted);
            return;
        }
        DropCover();
        ReportFailure(FAskError);   // not cached: asked again at the next visit
        return;
    }
    FQuoted = FAskedQuoted;
    TDayFlags days{};
    {
        const TScopeExit done([this] {
            FQuery->Close();
            DropCover();
        });
        LightRows(FAskedMonth, days);
    }
    FMonthCache.AddDate(FAskedMonth, days);
    Calendar()->Invalidate();   // the lights came after the month was painted
}

void TDBQFullCalendarLight::CancelMonthQuery()
{
    if (!Querying())
        return;
    FQuery->CancelFetch();
    DropCover();
}

void TDBQFullCalendarLight::LightRows(TDateTime Start, TDayFlags& Days)
{
    while (!FQuery->Eof()) {
        LightValue(*FQuery->Fields(0), Start, Days);
        FQuery->Next();
    }
}

// Every value is lit as it is; a value outside the month has no flag to set,
// and one that reads as no date is only counted.
void TDBQFullCalendarLight::LightValue(const TField& Value, TDateTime Start, TDayFlags& Days)
{
    if (Value.IsNull())
        return;
    TDateTime day = 0;
    if (!ReadDate(Value, day)) {
        ++FUnreadableCount;
        return;
    }
    AddDate(day);
    const int index = DayIndex(day, Start);
    if (index >= 1 && index <= 31)
        Days[static_cast<size_t>(index - 1)] = 1;
}

void TDBQFullCalendarLight::ForgetMonth(TDateTime Date)
{
    if (Querying() && FAskedMonth == MonthStartOf(Date))
        CancelMonthQuery();   // its rows may have been read before the change
    TDayFlags days{};
    if (!FMonthCache.RemoveDate(Date, days))
        return;
    const TDateTime start = MonthStartOf(Date);
    for (int day = 1; day <= 31; ++day) {
        if (days[static_cast<size_t>(day - 1)])
            RemoveDate(start + day - 1);
    }
}

void TDBQFullCalendarLight::ForgetAllMonths()
{
    CancelMonthQuery();
    while (FMonthCache.Count() > 0)
        ForgetMonth(FMonthCache.Items(0).MonthStart);
}

void TDBQFullCalendarLight::PostRequery()
{
    if (FRequeryPosted || ComponentState().Contains(csLoading) || ComponentState().Contains(csDestroying))
        return;
    FRequeryPosted = PostMessage(Handle(), CM_REQUERYMONTH);
}

void TDBQFullCalendarLight::TableWritten(const TTableWrite& Write)
{
    if (!FLookUpTable || FLookUpField.empty() || !Write.Reaches(*FLookUpTable))
        return;
    if (Write.HasColumn(FLookUpField)) {
        ForgetMonthOfValue(Write.ValueBefore(FLookUpField));
        ForgetMonthOfValue(Write.ValueAfter(FLookUpField));
    } else {
        ForgetAllMonths();
    }
    PostRequery();
}

void TDBQFullCalendarLight::ForgetMonthOfValue(const TDbValue& Value)
{
    if (IsNullValue(Value))
        return;
    const auto* text = std::get_if<std::string>(&Value);
    TDateTime date = 0;
    if (text && ReadIsoDate(*text, date))
        ForgetMonth(date);
    else
        ForgetAllMonths();   // no month to name: every one may have changed
}

// The version of the lookup table's database, as the month's query sees it;
// empty when it cannot be had (then the next look refreshes, and the query
// tells what is wrong).
std::string TDBQFullCalendarLight::DataVersion() const
{
    try {
        return SessionByName(FLookUpTable->SessionName()).Connection(FLookUpTable->DatabaseName())->DataVersion();
    } catch (const vcl::Exception&) {
        return {};
    }
}

void TDBQFullCalendarLight::CheckDataVersion()
{
    if (!CanAsk() || FQuery->Active() || Querying())
        return;
    if (FQueryMode == qmWait) {
        VersionRead(DataVersion());
        return;
    }
    if (const TQueryWorker* worker = QueryWorker(); worker && worker->Busy())
        return;   // the last look, or a month's query, is still on its way
    AskDataVersion([this](const std::string& Version) { VersionRead(Version); });
}

void TDBQFullCalendarLight::VersionRead(const std::string& Version)
{
    if (!Version.empty() && Version == FSeenVersion)
        return;
    ForgetAllMonths();
    CreaQuery();
}

void TDBQFullCalendarLight::AimQuery()
{
    FQuery->SetDatabaseName(FLookUpTable->DatabaseName());
    FQuery->SetSessionName(FLookUpTable->SessionName());
}

TQueryWorker* TDBQFullCalendarLight::QueryWorker()
{
    AimQuery();
    try {
        return &FQuery->Worker();
    } catch (const EDatabaseError&) {   // no such session
        return nullptr;
    }
}

// The worker runs what it is given in turn, so the version is read between
// the statements given before and after it. Nothing comes after the
// calendar is destroyed: the worker goes with its query.
void TDBQFullCalendarLight::AskDataVersion(std::function<void(const std::string& Version)> Then)
{
    const auto read = [](const std::shared_ptr<TDbConnection>& Connection, TQueryResult& Result) {
        Result.Rows.push_back({Connection->DataVersion()});
    };
    TQueryWorker* worker = QueryWorker();
    if (!worker) {
        Then({});   // as an unreadable version: the month's query tells what is wrong
        return;
    }
    worker->Run(read, [Then = std::move(Then)](TQueryResult& Result) {
        Then(Result.Error.empty() ? std::get<std::string>(Result.Rows.at(0).at(0)) : std::string());
    });
}

}   // namespace cldr

namespace vcl {
const TTypeInfo* TTypeInfoOf<cldr::TQueryMode>::Get()
{
    static const TTypeInfo info = TTypeInfo::Enumeration("TQueryMode", {"qmWait", "qmBackground"});
    return &info;
}
}   // namespace vcl
