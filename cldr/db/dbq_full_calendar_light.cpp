#include "cldr/db/dbq_full_calendar_light.h"

#include <cmath>

#include "vcl/data/connection.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format.h"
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

void RegisterAll()
{
    using C = TDBQFullCalendarLight;
    RegisterClass<C, TDBFullCalendarLight>("TDBQFullCalendarLight")
        .Property("LookUpTable", &C::LookUpTable, &C::SetLookUpTable, static_cast<TTable*>(nullptr))
        .Property("LookUpField", &C::LookUpField, &C::SetLookUpField, std::string())
        .Property("Quoted", &C::Quoted, &C::SetQuoted, false);
}

} // namespace

void RegisterDBQFullCalendarLightClasses()
{
    static const bool registered = (RegisterDBFullCalendarLightClasses(), RegisterAll(), true);
    (void)registered;
}

TDBQFullCalendarLight::TDBQFullCalendarLight(TComponent* AOwner) : TDBFullCalendarLight(AOwner)
{
    FQuery = new TQuery(this);   // owned: freed by the destructor
    FRedrawTimer = new TTimer(this);
    FRedrawTimer->SetInterval(2u * FAutoRepeat);   // taken once: later AutoRepeat values do not reach it
    FRedrawTimer->SetOnTimer([this](TObject* Sender) { Redraw(Sender); });
    FRedrawTimer->SetEnabled(true);
    FQuoted = false;
}

TDBQFullCalendarLight::~TDBQFullCalendarLight()
{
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
    FLookUpTable = Value;
    if (Value)
        Value->FreeNotification(this);
    FMonthCache.Clear();
}

void TDBQFullCalendarLight::SetLookUpField(const std::string& Value)
{
    if (Value == FLookUpField)
        return;
    FLookUpField = Value;
    FMonthCache.Clear();
}

void TDBQFullCalendarLight::SetQuoted(bool Value)
{
    if (Value == FQuoted)
        return;
    FQuoted = Value;
    FMonthCache.Clear();
}

void TDBQFullCalendarLight::Notification(TComponent* AComponent, TOperation Operation)
{
    TDBFullCalendarLight::Notification(AComponent, Operation);
    if (Operation == opRemove && FLookUpTable && AComponent == FLookUpTable) {
        FLookUpTable = nullptr;
        FMonthCache.Clear();
    }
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
        const TDateParts shown = DecodeDate(FDate);
        if (shown.Month != FShownMonth || shown.Year != FShownYear) {
            try {
                CreaQuery();
            } catch (...) {
                FShownMonth = shown.Month;
                FShownYear = shown.Year;
                throw;
            }
            FShownMonth = shown.Month;
            FShownYear = shown.Year;
        }
    }
    TDBFullCalendarLight::Change();
    Invalidate();
}

void TDBQFullCalendarLight::Redraw(TObject*)
{
    if (!FRedrawTimer)
        return;
    const TDateParts shown = DecodeDate(FDate);
    if (shown.Month == FShownMonth && shown.Year == FShownYear)
        return;
    if (FQuery->Active())
        return;   // a run is in progress
    CreaQuery();
    FShownMonth = shown.Month;
    FShownYear = shown.Year;
}

std::string TDBQFullCalendarLight::QueryText(bool QuotedForm) const
{
    const TDateParts shown = DecodeDate(FDate);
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

void TDBQFullCalendarLight::CreaQuery()
{
    if (FQuery->Active())
        return;   // re-entered from a handler that the row loop called
    const TDateParts shown = DecodeDate(FDate);
    const TDateTime start = EncodeDate(shown.Year, shown.Month, 1);
    if (!FLookUpTable || FLookUpField.empty() || ComponentState().Contains(csDesigning) ||
        ComponentState().Contains(csLoading))
        return;
    if (!IsUsableName(FLookUpField) || !IsUsableName(FLookUpTable->TableName()))
        return;
    TDayFlags days{};
    if (FMonthCache.DateState(start, days)) {
        for (int day = 1; day <= 31; ++day) {
            if (days[static_cast<size_t>(day - 1)])
                AddDate(start + day - 1);
        }
        return;
    }
    days.fill(0);
    if (RunQuery(start, days))
        FMonthCache.AddDate(start, days);   // a month whose query did not run is asked again next time
}

// Opening is the one step whose failure is caught: it flips the form for
// the next month and counts.
bool TDBQFullCalendarLight::OpenQuery(bool QuotedForm)
{
    if (FFailCount >= 3 && !FLookUpTable->Active())
        return false;
    try {
        FQuery->Open();
        return true;
    } catch (const vcl::Exception&) {
        ++FFailCount;
        FQuoted = !QuotedForm;
        return false;
    }
}

bool TDBQFullCalendarLight::RunQuery(TDateTime Start, TDayFlags& Days)
{
    FQuery->Close();
    FQuery->SetDatabaseName(FLookUpTable->DatabaseName());
    FQuery->SetSessionName(FLookUpTable->SessionName());
    FQuery->SQL()->Clear();
    FQuery->SQL()->Add(QueryText(false));
    auto* memo = new TMemo(this);   // owned; freed before the run ends
    FMemo = memo;
    const auto dropMemo = [this, memo] {
        memo->Hide();
        FMemo = nullptr;
        delete memo;
        FQuery->Close();
    };
    bool ran = false;
    try {
        memo->SetText("");
        memo->SetTop(FCalendar->Top());
        memo->SetLeft(FCalendar->Left());
        memo->SetWidth(FCalendar->Width());
        memo->SetHeight(FCalendar->Height());
        memo->SetParent(this);
        memo->Show();
        if (!FQuoted) {
            ran = OpenQuery(false);
        } else {
            FQuery->Close();
            FQuery->SQL()->Clear();
            FQuery->SQL()->Add(QueryText(true));
            ran = OpenQuery(true);
        }
        while (!FQuery->Eof()) {
            TField* value = FQuery->Fields(0);
            if (!value->IsNull()) {
                const TDateTime day = value->AsDateTime();
                const int index = DayIndex(day, Start);
                if (index >= 1 && index <= 31) {   // nothing lit outside the month
                    AddDate(day);
                    Days[static_cast<size_t>(index - 1)] = 1;
                }
            }
            FQuery->Next();
        }
    } catch (...) {
        dropMemo();
        throw;
    }
    dropMemo();
    return ran;
}

} // namespace cldr
