#pragma once
// TDataSet: rows of a table or a query, one of them current, read and
// changed through fields (field.h), announced to data sources (data_source.h).
//
// States: dsInactive (closed), dsBrowse (open), dsEdit (the current record
// is being changed), dsInsert (a new record is being made).
//
// Moving: First, Next, Prior, Last, MoveBy. Eof is true after Next found no
// further record (or the data set is empty or closed), Bof after First or
// after Prior found none. A move away from a record in edit or insert mode
// posts it first (and gives it up unchanged when nothing was written).
//
// Data events, in the order data sources and links hear them (each source
// in the order it was bound; its own handler first, then its links in the
// order they were bound):
//   Open            state change (dsBrowse), data set change
//   Close           state change (dsInactive); the fields are freed after it
//   First .. MoveBy [posting, as for Post], scroll (only when a record is reached)
//   Edit            state change (dsEdit), record change
//   Insert, Append  [posting], state change (dsInsert), data set change
//   a field written field change (with the field)
//   Post            update record, then the write; state change (dsBrowse), data set change
//   Cancel          state change (dsBrowse), data set change
//   Delete          state change (dsBrowse) when it was editing, data set change
// A Post whose write fails raises EDatabaseError and leaves the state and
// the record's values as they were, so the user can try again. A post that
// has committed succeeds, whatever happens after the commit.
//
// Two users on one record: UpdateMode (db_types.h) decides what a post
// compares. A row that another user changed or deleted since it was read
// fails the post with EDatabaseError "the record was changed by another
// user" (or "... not found again ...") and keeps the edit; Cancel then shows
// the row as it is now, and Refresh takes it as the row this edit started
// from, so that posting again is a deliberate overwrite.
// Close in edit or insert mode gives up the change, as Cancel does.
//
// Opening in the background (OpenInBackground of TTable and TQuery): the
// worker of the data set's database reads what opening needs, then the data
// set opens on the loop and fires OnFetched; a failure fires OnFetched with
// the engine's words and leaves it closed. Open, Close, CancelFetch and
// destroying the data set give up an open in flight: nothing of it is
// delivered.
//
// A data set destroyed while data sources point at it leaves them unbound
// (DataSet() nullptr), and their links inactive.
//
// Links that show many records at once (a grid) ask for a window of them
// (TDataLink::SetBufferCount): the data set keeps that many records around
// the current one, read when the current record leaves the window, and
// never more, so a table of any size is shown holding one window. A move
// within the window reads nothing; Insert opens a row at the current
// record's place; a post, a delete, a cancel or a refresh read the window
// again around the current record, keeping its place.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "vcl/classes/component.h"
#include "vcl/data/background_fetch.h"
#include "vcl/data/connection.h"
#include "vcl/data/db_types.h"
#include "vcl/data/field.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

class TDataSource;
class TStrings;

class TDataSet : public TComponent {
public:
    // Error: the engine's words when a background open failed, nullptr when the data set opened.
    using TFetchedEvent = std::function<void(TObject* Sender, const EDatabaseError* Error)>;

    ~TDataSet() override;

    bool Active() const { return FState != dsInactive; }
    // While the data set is read from a form file the value is kept and
    // applied by Loaded, once every property is set.
    void SetActive(bool Value);
    // In the designer a form whose data set cannot open is still read: the
    // data set stays closed and this says why (empty when it opened).
    const std::string& DesignOpenError() const { return FDesignOpenError; }
    // What the form asks for: a data set the designer could not open stays
    // Active in the form it saves, so that a database out of reach while
    // designing does not switch the program's data off.
    bool ActiveInForm() const { return Active() || !FDesignOpenError.empty(); }
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    TDataSetState State() const { return FState; }

    void First();
    void Next();
    void Prior();
    void Last();
    // Moves Distance records on (back when negative); gives how many it moved.
    int MoveBy(int Distance);
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    bool IsEmpty() const { return FEmpty; }
    // 1-based number of the current record; 0 when closed or empty.
    int RecNo() const;
    int RecordCount() const;

    TFields* Fields() { return &FFields; }
    TField* Fields(int Index) const { return FFields.Fields(Index); }
    int FieldCount() const { return FFields.Count(); }
    // Raises EDatabaseError "field 'X' not found" when there is none.
    TField* FieldByName(const std::string& FieldName) const;
    TField* FindField(const std::string& FieldName) const { return FFields.FindField(FieldName); }
    void GetFieldNames(TStrings* List) const;

    // Each raises EDatabaseError on a closed data set, and the changing ones
    // on a data set that cannot be modified. Edit on an empty data set
    // appends. Post outside edit and insert mode raises.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    // Posts a record in edit or insert mode (or gives it up when nothing was written).
    void CheckBrowseMode();
    // Asks the links to put their values into the record (update record).
    void UpdateRecord();
    // A field was written since the record entered edit or insert mode.
    bool Modified() const { return FModified; }

    TUpdateMode UpdateMode() const { return FUpdateMode; }
    void SetUpdateMode(TUpdateMode Value) { FUpdateMode = Value; }
    // Reads the current record again from the engine. In edit mode the
    // values this edit wrote stay, the others show the row as it is now, and
    // the next post compares with it. Raises EDatabaseError when the row is
    // gone; in edit mode the edit then stays.
    void Refresh();

    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);
    // Open, not read-only, and the data set kind allows writing.
    bool CanModify() const;

    void Loaded() override;

    // A background open was started and has not been delivered or given up.
    bool Fetching() const { return FFetch.Fetching(); }
    void CancelFetch() { FFetch.Cancel(); }
    const TFetchedEvent& OnFetched() const { return FOnFetched; }
    void SetOnFetched(TFetchedEvent Value) { FOnFetched = std::move(Value); }

protected:
    explicit TDataSet(TComponent* AOwner);

    TBackgroundFetch& BackgroundFetch() { return FFetch; }
    // The end of a background open, on the loop: opens (InternalOpen takes
    // what the worker read) unless Error says why the worker read nothing,
    // then fires OnFetched.
    void OpenFetched(const std::string& Error);

    // One row: its column values and, for tables, the key that finds it again.
    struct TRecord {
        std::vector<TDbValue> Values;
        std::vector<TDbValue> Key;
    };

    // What a kind of data set supplies. InternalOpen gives the columns;
    // the moves put the record they reach into Record and say whether there
    // was one (a failed move leaves the position as it was).
    virtual std::vector<TColumnInfo> InternalOpen() = 0;
    virtual void InternalClose() = 0;
    virtual bool InternalFirst(TRecord& Record) = 0;
    virtual bool InternalLast(TRecord& Record) = 0;
    virtual bool InternalNext(TRecord& Record) = 0;
    virtual bool InternalPrior(TRecord& Record) = 0;
    virtual int InternalRecordCount() = 0;
    // The number of the current record when moves alone cannot tell it.
    virtual int InternalRecNo() { return 0; }
    virtual bool InternalCanModify() const { return false; }
    // Writes Record (Assigned: the fields written; Original: the row as it
    // was read, compared as UpdateMode says) and updates it from the engine
    // (defaults, key). The new record becomes the current one.
    virtual void InternalPost(TRecord& Record, const TRecord& Original, const std::vector<bool>& Assigned,
                              bool Inserting);
    // Reads the current record again into Record; false when its row is gone.
    virtual bool InternalRefresh(TRecord& Record);
    // Deletes the current record; puts the one that takes its place into
    // Record, false when none is left.
    virtual bool InternalDelete(TRecord& Record);

    // Close from the destructor of a kind of data set, while its Internal
    // functions still exist.
    void CloseForDestroy();
    // Raises EDatabaseError "<what>: <name>" naming the data set.
    [[noreturn]] void DatabaseError(const std::string& Message) const;
    // Raises the error of a row that another user deleted or gave a new key.
    [[noreturn]] void RecordNotFound() const;
    std::string DisplayName() const;

private:
    friend class TField;
    friend class TDataSource;
    friend class TDataLink;

    void DoOpen();
    void DoClose();
    void SetState(TDataSetState Value);
    void DataEvent(TDataEvent Event, TField* Field = nullptr);
    void CheckActive() const;
    void CheckCanModify() const;
    // A move's result becomes the current record.
    bool Moved(bool Found, TRecord& Record);
    void ReadSavedAgain();
    const TDbValue& FieldValue(int Index) const;
    void SetFieldValue(TField* Field, TDbValue Value);
    void AddDataSource(TDataSource* Source);
    void RemoveDataSource(TDataSource* Source);

    // The window of records shown by the links (see the top of this file).
    // Reads it anew with the current record at ActiveRow where the records
    // before it allow; the internal cursor comes back to the current record.
    void Resync(int ActiveRow);
    // Up to Count records after (or before) the current one, nearest first,
    // leaving the internal cursor where it was.
    std::vector<TRecord> ReadBeside(int Count, bool Forward);
    // After a move of Moved records over Passed (the nearest to the current
    // record last): the current record's row in the window, or a window that
    // holds it at the edge it went past, made of what was read anyway.
    void FollowInWindow(int Moved, std::deque<TRecord>& Passed);
    // The new record of Insert takes the current one's row.
    void OpenRowForInsert();
    // The most records any link asks to see (1 without such links).
    void UpdateBufferCount();

    TDataSetState FState = dsInactive;
    TFields FFields;
    TRecord FRecord;    // the current record (being edited in dsEdit, dsInsert)
    TRecord FSaved;     // the record as it was before Edit or Insert
    TRecord FScratch;   // what a move fills in
    bool FSavedEmpty = false;
    std::vector<bool> FAssigned;   // fields written since Edit or Insert
    bool FModified = false;
    bool FPostFailed = false;   // a post of this edit failed: Cancel reads the row again
    TUpdateMode FUpdateMode = upWhereAll;
    bool FBof = true;
    bool FEof = true;
    bool FEmpty = true;
    mutable int FRecNo = 0;   // -1: not known from the moves
    bool FReadOnly = false;
    bool FStreamedActive = false;
    std::string FDesignOpenError;
    std::vector<TDataSource*> FDataSources;
    std::vector<TRecord> FBuffers;   // the window, in order; the current record's row stands for FRecord
    int FActiveRecord = 0;           // the current record's row in FBuffers
    int FBufferCount = 1;
    int FDisplayRecord = -1;   // a row of FBuffers that the fields read instead; -1: the current record
    TBackgroundFetch FFetch;
    TFetchedEvent FOnFetched;
};

}   // namespace vcl
