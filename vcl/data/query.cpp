#include "vcl/data/query.h"

#include <optional>
#include <utility>

#include "vcl/data/session.h"
#include "vcl/data/sql_text.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

// --- TParam, TParams ------------------------------------------------------

void TParam::SetValue(TDbValue Value)
{
    FValue = std::move(Value);
    FBound = true;
}

void TParam::SetAsDate(TDateTime Value)
{
    SetValue(DateTimeToIso(Value, ftDate));
}

void TParam::SetAsDateTime(TDateTime Value)
{
    SetValue(DateTimeToIso(Value, ftDateTime));
}

TParam* TParams::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + IntToStr(Index) + ")");
    return FItems[static_cast<size_t>(Index)].get();
}

TParam* TParams::FindParam(const std::string& Name) const
{
    for (const auto& param : FItems) {
        if (SameIdent(param->Name(), Name))
            return param.get();
    }
    return nullptr;
}

TParam* TParams::ParamByName(const std::string& Name) const
{
    if (TParam* param = FindParam(Name))
        return param;
    throw EDatabaseError("parameter '" + Name + "' not found");
}

void TParams::Rebuild(const std::vector<std::string>& Names)
{
    std::vector<std::unique_ptr<TParam>> items;
    for (const std::string& name : Names) {
        bool listed = false;
        for (const auto& item : items)
            listed = listed || SameIdent(item->Name(), name);
        if (listed)
            continue;
        std::unique_ptr<TParam> param;
        for (auto& old : FItems) {
            // The null test matters because an entry already moved into the new list leaves an
            // empty pointer here. Moving the object, not copying its value, keeps a TParam pointer
            // held by a caller valid as long as the name stays.
            if (old && SameIdent(old->Name(), name))
                param = std::move(old);
        }
        items.push_back(param ? std::move(param) : std::make_unique<TParam>(name));
    }
    // Destroys the parameters whose names are gone, so pointers to those end here. Names a, b, A
    // give two entries, a and b.
    FItems = std::move(items);
}

// --- TQuery ---------------------------------------------------------------

TQuery::TQuery(TComponent* AOwner) : TDataSet(AOwner)
{
    FSQL.SetOnChange([this](TObject*) { SQLChanged(); });
}

TQuery::~TQuery()
{
    CancelFetch();
    CloseForDestroy();
}

void TQuery::SQLChanged()
{
    CancelFetch();
    Close();
    // The parameters of the new text; the marker style does not matter here.
    FParams.Rebuild(PrepareSqlText(FSQL.Text(), enSQLite).ParamNames);
}

void TQuery::CheckInactive(const char* Property) const
{
    if (Active())
        DatabaseError(std::string("cannot change ") + Property + " of an open query");
}

void TQuery::SetDatabaseName(const std::string& Value)
{
    CheckInactive("DatabaseName");
    if (Value != FDatabaseName)
        CancelFetch();
    FDatabaseName = Value;
}

void TQuery::SetSessionName(const std::string& Value)
{
    CheckInactive("SessionName");
    if (Value != FSessionName)
        CancelFetch();
    FSessionName = Value;
}

std::shared_ptr<TDbConnection> TQuery::OpenConnection() const
{
    return SessionByName(FSessionName).Connection(FDatabaseName);
}

std::string TQuery::Prepare(TEngine Engine, std::vector<TDbValue>& Values)
{
    TSqlText text = PrepareSqlText(FSQL.Text(), Engine);
    FEngineText = text.Text;
    for (const std::string& name : text.ParamNames) {
        const TParam* param = FParams.FindParam(name);
        if (!param || !param->Bound())
            DatabaseError("no value for parameter '" + name + "'");
        Values.push_back(param->Value());
    }
    return std::move(text.Text);
}

void TQuery::ExecSQL()
{
    CheckInactive("the text");
    std::shared_ptr<TDbConnection> connection = OpenConnection();
    std::vector<TDbValue> values;
    const std::string text = Prepare(connection->Engine(), values);
    FRowsAffected = connection->Execute(text, values);
}

void TQuery::OpenInBackground()
{
    Close();
    TSession& session = SessionByName(FSessionName);
    std::vector<TDbValue> values;
    std::string text = Prepare(session.EngineOf(FDatabaseName), values);
    BackgroundFetch().Start(Worker(), ReadRowsWork(std::move(text), std::move(values)), [this](TQueryResult& Result) {
        const std::string error = Result.Error;
        if (error.empty())
            FFetchedRows = MakeResultCursor(std::move(Result));
        OpenFetched(error);
        FFetchedRows.reset();
    });
}

TQueryWorker& TQuery::Worker()
{
    return BackgroundFetch().Worker(SessionByName(FSessionName), FDatabaseName);
}

std::vector<TColumnInfo> TQuery::InternalOpen()
{
    std::shared_ptr<TDbConnection> connection;
    std::unique_ptr<TDbCursor> cursor = std::move(FFetchedRows);
    if (!cursor) {
        connection = OpenConnection();
        std::vector<TDbValue> values;
        const std::string text = Prepare(connection->Engine(), values);
        cursor = connection->Open(text, values);
    }
    if (cursor->Columns().empty())
        DatabaseError("the query gives no rows (run such a statement with ExecSQL)");
    FConnection = std::move(connection);
    FCursor = std::move(cursor);
    FColumns = FCursor->Columns();
    FRows.clear();
    FPos = 0;
    // A column of no declared type (an expression) takes the type of its
    // first value.
    if (FetchRow()) {
        for (size_t i = 0; i < FColumns.size(); ++i) {
            if (FColumns[i].DataType != ftUnknown)
                continue;
            const TDbValue& value = FRows[0].Values[i];
            FColumns[i].DataType = std::holds_alternative<int64_t>(value)  ? ftInteger
                                   : std::holds_alternative<double>(value) ? ftFloat
                                                                           : ftString;
        }
    }
    for (TColumnInfo& column : FColumns) {
        if (column.DataType == ftUnknown)
            column.DataType = ftString;
    }
    return FColumns;
}

void TQuery::InternalClose()
{
    // The cursor goes before the connection it was opened on, since this may be the connection's
    // last owner.
    FCursor.reset();
    FConnection.reset();
    FRows.clear();
    if (FRows.capacity() > 4096)   // a large result gives its memory back; a small one is kept for the next
        FRows.shrink_to_fit();
    FPos = 0;
}

bool TQuery::FetchRow()
{
    if (!FCursor)
        return false;
    if (!FCursor->Next()) {
        FCursor.reset();   // finished: no lock of the engine stays held
        return false;
    }
    TRecord record;
    record.Values.reserve(FColumns.size());
    for (size_t i = 0; i < FColumns.size(); ++i)
        record.Values.push_back(FCursor->Value(static_cast<int>(i)));
    FRows.push_back(std::move(record));
    return true;
}

bool TQuery::InternalFirst(TRecord& Record)
{
    if (FRows.empty() && !FetchRow())
        return false;
    FPos = 0;
    Record = FRows[0];
    return true;
}

bool TQuery::InternalLast(TRecord& Record)
{
    // Reads the whole remaining result into memory, since the end is known only when the cursor
    // runs out.
    while (FetchRow()) {
    }
    if (FRows.empty())
        return false;
    FPos = FRows.size() - 1;
    Record = FRows[FPos];
    return true;
}

bool TQuery::InternalNext(TRecord& Record)
{
    // With one row buffered and FPos 0, 1 >= 1 forces a fetch, and FPos becomes 1. After a step
    // back to 0 with two rows held, 1 >= 2 is false and the row comes from the buffer. At the end
    // FPos stays on the last row.
    if (FPos + 1 >= FRows.size() && !FetchRow())
        return false;
    Record = FRows[++FPos];
    return true;
}

bool TQuery::InternalPrior(TRecord& Record)
{
    if (FPos == 0)
        return false;
    Record = FRows[--FPos];
    return true;
}

int TQuery::InternalRecordCount()
{
    // Counting also buffers every remaining row, but leaves FPos alone, so the current position is
    // kept.
    while (FetchRow()) {
    }
    return static_cast<int>(FRows.size());
}

}   // namespace vcl
