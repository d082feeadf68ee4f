#pragma once
// TQuery: the rows of an SQL text. SQL holds the text as the caller wrote
// it, line by line; Open and ExecSQL send it to the engine with two changes
// only (sql_text.h): double-quoted month/day/year dates become the engine's
// date literals, and :name parameters become the engine's markers, their
// values (Params) bound, never written into the text. EngineText is the
// text the engine was last sent, for diagnostics.
//
// A query reads its rows as it moves and keeps the rows it has read, so
// Prior and First work; its data set cannot be modified. On SQLite an open
// query holds the file's read lock until its last row has been read (Eof)
// or it closes. Changing SQL closes an open query and lists its parameters
// again; a name the new text keeps keeps its value when the text is changed
// at once (SetText), not line by line.
//
// OpenInBackground opens without waiting (dataset.h): the text runs on a
// worker of the query's own (query_worker.h), and once every row is there
// the query opens on the loop and fires OnFetched; a failure fires
// OnFetched with the engine's error and leaves the query closed. Opening
// again (either way), Close, CancelFetch, a change of the text or the
// database and destroying the query give up a fetch in flight: nothing of
// it is delivered.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes/string_list.h"
#include "vcl/data/connection.h"
#include "vcl/data/dataset.h"
#include "vcl/data/query_worker.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

// A value for one :name of a query's text.
class TParam {
public:
    explicit TParam(std::string AName) : FName(std::move(AName)) {}

    const std::string& Name() const { return FName; }
    // Assigned a value (null included) since it was made or cleared.
    bool Bound() const { return FBound; }
    bool IsNull() const { return IsNullValue(FValue); }
    const TDbValue& Value() const { return FValue; }
    void SetValue(TDbValue Value);
    // Binds null.
    void Clear() { SetValue(std::monostate()); }

    void SetAsString(const std::string& Value) { SetValue(Value); }
    void SetAsInteger(int64_t Value) { SetValue(Value); }
    void SetAsFloat(double Value) { SetValue(Value); }
    void SetAsBoolean(bool Value) { SetValue(int64_t{Value ? 1 : 0}); }
    // Dates are bound in the engines' ISO text: a day ("2001-12-01") for
    // SetAsDate, with the time of day for SetAsDateTime.
    void SetAsDate(TDateTime Value);
    void SetAsDateTime(TDateTime Value);

private:
    std::string FName;
    TDbValue FValue;
    bool FBound = false;
};

// The :name parameters of a query's text, in the order they first appear.
class TParams {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    TParam* Items(int Index) const;
    TParam* operator[](int Index) const { return Items(Index); }
    // Case-insensitive; nullptr when none.
    TParam* FindParam(const std::string& Name) const;
    // Raises EDatabaseError "parameter 'X' not found".
    TParam* ParamByName(const std::string& Name) const;
    // The names in first-use order; a kept name keeps its value.
    void Rebuild(const std::vector<std::string>& Names);

private:
    std::vector<std::unique_ptr<TParam>> FItems;
};

class TQuery : public TDataSet {
public:
    explicit TQuery(TComponent* AOwner);
    ~TQuery() override;

    TStrings* SQL() { return &FSQL; }
    TParams* Params() { return &FParams; }
    TParam* ParamByName(const std::string& Name) const { return FParams.ParamByName(Name); }
    int ParamCount() const { return FParams.Count(); }

    // Each raises EDatabaseError while the query is open.
    const std::string& DatabaseName() const { return FDatabaseName; }
    void SetDatabaseName(const std::string& Value);
    const std::string& SessionName() const { return FSessionName; }
    void SetSessionName(const std::string& Value);

    // Runs a statement that gives no rows (insert, update, delete, create ...).
    void ExecSQL();
    // Rows changed by the last ExecSQL.
    int64_t RowsAffected() const { return FRowsAffected; }
    // What the engine was last sent.
    const std::string& EngineText() const { return FEngineText; }

    void OpenInBackground();
    // The worker of the query's database, that background opens use; made
    // again when the database changed.
    TQueryWorker& Worker();

protected:
    std::vector<TColumnInfo> InternalOpen() override;
    void InternalClose() override;
    bool InternalFirst(TRecord& Record) override;
    bool InternalLast(TRecord& Record) override;
    bool InternalNext(TRecord& Record) override;
    bool InternalPrior(TRecord& Record) override;
    int InternalRecordCount() override;
    int InternalRecNo() override { return static_cast<int>(FPos) + 1; }

private:
    // The text for the engine and the values of its markers, in order.
    std::string Prepare(TEngine Engine, std::vector<TDbValue>& Values);
    std::shared_ptr<TDbConnection> OpenConnection() const;
    // Reads one more row into FRows; false at the end.
    bool FetchRow();
    void CheckInactive(const char* Property) const;
    void SQLChanged();

    TStringList FSQL;
    TParams FParams;
    std::string FDatabaseName;
    std::string FSessionName;
    std::string FEngineText;
    int64_t FRowsAffected = 0;

    std::shared_ptr<TDbConnection> FConnection;
    std::unique_ptr<TDbCursor> FCursor;
    std::vector<TColumnInfo> FColumns;
    std::vector<TRecord> FRows;   // the rows read so far
    size_t FPos = 0;

    std::unique_ptr<TDbCursor> FFetchedRows;   // what the open being done reads
};

}   // namespace vcl
