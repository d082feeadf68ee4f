/*
 * Navigates and edits the rows of a data set on top of Internal methods that descendants supply.
 * The current record is FRecord; FBuffers is a window of neighbouring rows, sized by the widest
 * bound link, with FActiveRecord as the current record's place in it. Opening, posting, cancelling
 * and deleting settle record and window before the state changes and the sources hear of it. An
 * edit keeps the original row in FSaved and marks written fields in FAssigned until Post or Cancel
 * ends it.
 */
#include "vcl/data/dataset.h"

#include <algorithm>
#include <deque>
#include <iterator>
#include <optional>

#include "vcl/classes/strings.h"
#include "vcl/data/data_link.h"
#include "vcl/data/data_source.h"
#include "vcl/data/table_writes.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

TDataSet::TDataSet(TComponent* AOwner) : TComponent(AOwner) {}

TDataSet::~TDataSet()
{
    // A kind of data set closes itself (CloseForDestroy) while its part of
    // the object lives; here only the sources are let go, before the
    // members they reach are destroyed.
    Destroying();
    // Each SetDataSet(nullptr) removes its source from the list, which ends the loop. It also
    // recounts the window, and on a data set still open that could call read methods of a
    // descendant part already gone.
    while (!FDataSources.empty())
        FDataSources.back()->SetDataSet(nullptr);
}

std::string TDataSet::DisplayName() const
{
    return Name().empty() ? ClassName() : Name();
}

void TDataSet::DatabaseError(const std::string& Message) const
{
    throw EDatabaseError(Message + ": " + DisplayName());
}

void TDataSet::RecordNotFound() const
{
    DatabaseError("the record was not found again: another user deleted it or changed its key");
}

void TDataSet::SetActive(bool Value)
{
    // While the form is read, properties arrive in file order and others may still be missing, so
    // the value is only noted for Loaded.
    if (ComponentState().Contains(csLoading)) {
        FStreamedActive = Value;
        return;
    }
    FDesignOpenError.clear();   // a value given now replaces the one that could not be applied
    CancelFetch();              // opened or closed here and now: a background open is given up
    if (Value == Active())
        return;
    if (Value)
        DoOpen();
    else
        DoClose();
}

void TDataSet::OpenFetched(const std::string& Error)
{
    // Kept outside the try so that the handler runs after the catch: what the handler raises is
    // not taken for a failed open. The pointer it gets is valid only during the call; nullptr
    // means the open succeeded.
    std::optional<EDatabaseError> error;
    if (!Error.empty()) {
        error.emplace(Error);
    } else {
        try {
            Open();
        } catch (const EDatabaseError& e) {
            error = e;
        }
    }
    if (FOnFetched)
        FOnFetched(this, error ? &*error : nullptr);
}

void TDataSet::Loaded()
{
    TComponent::Loaded();
    if (!FStreamedActive)
        return;
    FStreamedActive = false;
    FDesignOpenError.clear();
    // At run time a failed open goes to the caller. In the designer the message is kept instead,
    // so a form whose database is unreachable can still be loaded.
    if (!ComponentState().Contains(csDesigning)) {
        Open();
        return;
    }
    try {
        Open();
    } catch (const Exception& e) {
        FDesignOpenError = e.Message();
    }
}

void TDataSet::DoOpen()
{
    // Stands outside the try: if InternalOpen itself fails, there is nothing here to undo. Once it
    // has succeeded, any later failure must be paired with InternalClose.
    const std::vector<TColumnInfo> columns = InternalOpen();
    try {
        FFields.Clear();
        for (size_t i = 0; i < columns.size(); ++i)
            FFields.Add(CreateField(this, columns[i].Name, columns[i].DataType, static_cast<int>(i)));
        FRecord = {};
        FEmpty = !InternalFirst(FRecord);
    } catch (...) {
        FFields.Clear();
        InternalClose();
        throw;
    }
    // An empty data set still holds one null per column, so values and fields stay the same in
    // number.
    if (FEmpty)
        FRecord.Values.assign(columns.size(), std::monostate());
    FBof = true;
    FEof = FEmpty;
    FRecNo = FEmpty ? 0 : 1;
    FModified = false;
    Resync(0);
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
}

void TDataSet::DoClose()
{
    FModified = false;
    // The state goes first, so listeners learn of the closing while fields and records still
    // exist.
    SetState(dsInactive);
    InternalClose();
    FFields.Clear();
    FRecord = {};
    FSaved = {};
    FBuffers.clear();
    FActiveRecord = 0;
    FDisplayRecord = -1;
    FBof = FEof = FEmpty = true;
    FRecNo = 0;
}

void TDataSet::CloseForDestroy()
{
    if (!Active())
        return;
    try {
        DoClose();
    } catch (...) {   // a destructor raises nothing; closing frees what it can
    }
}

void TDataSet::SetState(TDataSetState Value)
{
    if (FState == Value)
        return;
    FState = Value;
    DataEvent(deUpdateState);
}

void TDataSet::DataEvent(TDataEvent Event, TField* Field)
{
    // A handler may unbind a source: walk a copy, skipping the ones gone.
    const std::vector<TDataSource*> sources = FDataSources;
    for (TDataSource* source : sources) {
        if (std::find(FDataSources.begin(), FDataSources.end(), source) != FDataSources.end())
            source->DataEvent(Event, Field);
    }
}

void TDataSet::CheckActive() const
{
    if (!Active())
        DatabaseError("cannot perform this operation on a closed data set");
}

void TDataSet::CheckCanModify() const
{
    if (!CanModify())
        DatabaseError("cannot modify a read-only data set");
}

bool TDataSet::CanModify() const
{
    return Active() && !FReadOnly && InternalCanModify();
}

void TDataSet::SetReadOnly(bool Value)
{
    // An edit in progress is given up before the flag is set, as it could no longer be posted.
    if (Value && (FState == dsEdit || FState == dsInsert))
        Cancel();
    FReadOnly = Value;
}

// The record a move filled becomes the current one; the one it replaces is
// kept as the next move's buffer, so moving allocates nothing once warm.
bool TDataSet::Moved(bool Found, TRecord& Record)
{
    if (Found)
        std::swap(FRecord, Record);
    return Found;
}

void TDataSet::First()
{
    CheckActive();
    // Ends a pending edit by posting or cancelling it before the position moves; if the post
    // raises, the move does not happen.
    CheckBrowseMode();
    TRecord& record = FScratch;
    FEmpty = !Moved(InternalFirst(record), record);
    FBof = true;
    FEof = FEmpty;
    FRecNo = FEmpty ? 0 : 1;
    Resync(0);
    if (!FEmpty)
        DataEvent(deDataSetScroll);
}

void TDataSet::Last()
{
    CheckActive();
    CheckBrowseMode();
    TRecord& record = FScratch;
    FEmpty = !Moved(InternalLast(record), record);
    FEof = true;
    FBof = FEmpty;
    // -1 stands for a number not known yet; RecNo asks InternalRecNo for it when somebody wants
    // it.
    FRecNo = FEmpty ? 0 : -1;
    // Asks for the current record at the bottom of the window, with the rows before it above.
    Resync(FBufferCount - 1);
    if (!FEmpty)
        DataEvent(deDataSetScroll);
}

int TDataSet::MoveBy(int Distance)
{
    CheckActive();
    CheckBrowseMode();
    int moved = 0;
    TRecord& record = FScratch;
    if (FEmpty)
        return 0;
    if (FBuffers.size() > 1)   // the row left behind shows the record as it is now
        FBuffers[static_cast<size_t>(FActiveRecord)] = FRecord;
    // The records moved over, the nearest to the new current one last: those
    // of them the window can show, so that leaving it reads nothing again.
    std::deque<TRecord> passed;
    // Called after Moved has swapped, so From holds the record just left. At most FBufferCount - 1
    // are kept: with a window of 3, moving from record 1 to 6 leaves 4 and 5 here.
    const auto pass = [&](TRecord& From) {
        if (FBufferCount == 1)
            return;
        passed.push_back(std::move(From));
        if (static_cast<int>(passed.size()) >= FBufferCount)
            passed.pop_front();
    };
    // Only one of the two loops runs, depending on the sign of Distance. FEof is set by a step
    // that fails, not by reaching the last record, so a loop over Next still sees that record.
    while (moved < Distance) {
        if (!Moved(InternalNext(record), record)) {
            FEof = true;
            break;
        }
        pass(record);
        ++moved;
        FBof = false;
        if (FRecNo > 0)
            ++FRecNo;
    }
    while (moved > Distance) {
        if (!Moved(InternalPrior(record), record)) {
            FBof = true;
            break;
        }
        pass(record);
        --moved;
        FEof = false;
        if (FRecNo > 0)
            --FRecNo;
    }
    // The result may be nearer to zero than Distance; when nothing moved, no scroll is announced.
    if (moved != 0) {
        FollowInWindow(moved, passed);
        DataEvent(deDataSetScroll);
    }
    return moved;
}

void TDataSet::Next()
{
    MoveBy(1);
}

void TDataSet::Prior()
{
    MoveBy(-1);
}

int TDataSet::RecNo() const
{
    if (!Active() || FEmpty)
        return 0;
    // A row being inserted has no number until it is posted.
    if (FState == dsInsert)
        return 0;
    if (FRecNo < 0)
        FRecNo = const_cast<TDataSet*>(this)->InternalRecNo();
    return FRecNo;
}

int TDataSet::RecordCount() const
{
    CheckActive();
    return const_cast<TDataSet*>(this)->InternalRecordCount();
}

TField* TDataSet::FieldByName(const std::string& FieldName) const
{
    if (TField* field = FindField(FieldName))
        return field;
    DatabaseError("field '" + FieldName + "' not found");
}

void TDataSet::GetFieldNames(TStrings* List) const
{
    List->Clear();
    for (int i = 0; i < FieldCount(); ++i)
        List->Add(Fields(i)->FieldName());
}

const TDbValue& TDataSet::FieldValue(int Index) const
{
    static const TDbValue null;
    // A grid painting its rows points FDisplayRecord at another row of the window. A row outside
    // the window falls back to the current record, and an index outside the values reads as null.
    const bool otherRow = FDisplayRecord >= 0 && FDisplayRecord != FActiveRecord &&
                          static_cast<size_t>(FDisplayRecord) < FBuffers.size();
    const TRecord& record = otherRow ? FBuffers[static_cast<size_t>(FDisplayRecord)] : FRecord;
    if (Index < 0 || static_cast<size_t>(Index) >= record.Values.size())
        return null;
    return record.Values[static_cast<size_t>(Index)];
}

void TDataSet::SetFieldValue(TField* Field, TDbValue Value)
{
    CheckActive();
    if (FReadOnly || !InternalCanModify())
        DatabaseError("cannot modify a read-only data set");
    if (FState != dsEdit && FState != dsInsert)
        DatabaseError("field '" + Field->FieldName() +
                      "' cannot be written: the data set is not in edit or insert mode");
    if (Field->ReadOnly())
        DatabaseError("field '" + Field->FieldName() + "' cannot be modified");
    // The field is marked as assigned even when the new value equals the old one. The marks tell
    // InternalPost what was written and let Refresh keep those values.
    const auto index = static_cast<size_t>(Field->Index());
    FRecord.Values[index] = std::move(Value);
    FAssigned[index] = true;
    FModified = true;
    DataEvent(deFieldChange, Field);
}

void TDataSet::Edit()
{
    CheckActive();
    if (FState == dsEdit || FState == dsInsert)
        return;
    CheckCanModify();
    // There is no row to edit, so editing an empty data set begins a new record.
    if (FEmpty) {
        Append();
        return;
    }
    // The copy serves twice: Cancel restores it, and InternalPost gets it as the row that was
    // read.
    FSaved = FRecord;
    FSavedEmpty = false;
    FAssigned.assign(FRecord.Values.size(), false);
    FModified = false;
    FPostFailed = false;
    SetState(dsEdit);
    DataEvent(deRecordChange);
}

void TDataSet::Insert()
{
    CheckActive();
    // Finishing the earlier edit may change FRecord and FEmpty, so both are saved only after it.
    CheckBrowseMode();
    CheckCanModify();
    FSaved = FRecord;
    FSavedEmpty = FEmpty;
    FRecord = {};
    FRecord.Values.assign(static_cast<size_t>(FieldCount()), std::monostate());
    FAssigned.assign(FRecord.Values.size(), false);
    FModified = false;
    FPostFailed = false;
    // Uses FSaved and FSavedEmpty, so it must follow their assignment, and it precedes the state
    // change so that listeners find the blank row in place.
    OpenRowForInsert();
    SetState(dsInsert);
    DataEvent(deDataSetChange);
}

void TDataSet::Append()
{
    // Records keep the order of their keys, so a new one goes where its key
    // puts it whichever way it was begun.
    Insert();
}

void TDataSet::UpdateRecord()
{
    if (FState != dsEdit && FState != dsInsert)
        DatabaseError("the data set is not in edit or insert mode");
    DataEvent(deUpdateRecord);
}

void TDataSet::Post()
{
    CheckActive();
    // Raises outside edit and insert mode, and lets links put in values still held by their
    // controls. That can set FModified, so the flag is read only afterwards.
    UpdateRecord();
    const bool inserting = FState == dsInsert;
    if (FModified || inserting) {
        // On failure the state and the values stay, for another try.
        TRecord record = FRecord;
        // InternalPost works on a copy of the record, so an exception leaves FRecord as the user
        // typed it. FPostFailed makes a later Cancel read the row again.
        try {
            InternalPost(record, FSaved, FAssigned, inserting);
        } catch (...) {
            FPostFailed = true;
            throw;
        }
        FRecord = std::move(record);
        // Announced only after the write succeeded; an insert has no old values to give.
        AnnounceTableWrite(*this, inserting ? nullptr : &FSaved.Values, &FRecord.Values);
        FEmpty = false;
        // The new row's key decides where it lands, so its number has to be asked for again.
        if (inserting)
            FRecNo = -1;
    }
    FModified = false;
    FBof = FEof = false;
    Resync(FActiveRecord);
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
}

void TDataSet::Cancel()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    if (FState == dsInsert)
        FEmpty = FSavedEmpty;
    // Without a failed post the saved copy is good enough, and cancelling reads the edited row no
    // second time.
    if (FState == dsEdit && FPostFailed)
        ReadSavedAgain();
    FRecord = std::move(FSaved);
    FSaved = {};
    if (FRecord.Values.empty())
        FRecord.Values.assign(static_cast<size_t>(FieldCount()), std::monostate());
    FModified = false;
    Resync(FActiveRecord);
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
}

// After a failed post the row may have been changed by another user: the
// edit given up shows it as it is now, or as it was read when it cannot be
// read again (gone, or the engine unreachable).
void TDataSet::ReadSavedAgain()
{
    try {
        // When the row is not found, FSaved stays untouched and the cancel shows the values as
        // they were read.
        if (InternalRefresh(FScratch))
            std::swap(FSaved, FScratch);
    } catch (const EDatabaseError&) {
    }
}

void TDataSet::Refresh()
{
    CheckActive();
    if (FState == dsInsert || FEmpty)
        return;   // no row read yet to read again
    TRecord& record = FScratch;
    if (!InternalRefresh(record))
        RecordNotFound();
    if (FState == dsBrowse) {
        std::swap(FRecord, record);
        Resync(FActiveRecord);
        DataEvent(deDataSetChange);
        return;
    }
    // Edit mode: the values this edit wrote over the row as it is now.
    for (size_t i = 0; i < record.Values.size(); ++i) {
        if (!FAssigned[i])
            FRecord.Values[i] = record.Values[i];
    }
    // The fresh row becomes the base of the edit. If this edit wrote NAME and another user changed
    // CITY, the record now has the typed NAME and the new CITY, and Cancel restores the other
    // user's row.
    FRecord.Key = record.Key;
    std::swap(FSaved, record);
    FPostFailed = false;
    DataEvent(deRecordChange);
}

void TDataSet::CheckBrowseMode()
{
    if (FState != dsEdit && FState != dsInsert)
        return;
    // Links deliver their values first, since only then does FModified tell whether there is
    // anything to post. An untouched insert is therefore cancelled and stores no blank row.
    UpdateRecord();
    if (FModified)
        Post();
    else
        Cancel();
}

void TDataSet::Delete()
{
    CheckActive();
    // The new record was never stored, so deleting it means dropping it.
    if (FState == dsInsert) {
        Cancel();
        return;
    }
    if (FEmpty)
        DatabaseError("cannot delete from an empty data set");
    CheckCanModify();
    // Puts back the stored values, so that the row deleted and the values announced are those
    // read, not the typed ones.
    if (FState == dsEdit) {
        FRecord = FSaved;
        FModified = false;
    }
    TRecord record;
    const std::vector<TDbValue> deleted = FRecord.Values;
    // True when another record takes the deleted one's place and was filled into record; false
    // when none is left.
    const bool left = InternalDelete(record);
    AnnounceTableWrite(*this, &deleted, nullptr);
    FEmpty = !left;
    if (left)
        FRecord = std::move(record);
    else
        FRecord.Values.assign(static_cast<size_t>(FieldCount()), std::monostate());
    FRecNo = left ? -1 : 0;
    FBof = FEof = FEmpty;
    Resync(FActiveRecord);
    SetState(dsBrowse);
    DataEvent(deDataSetChange);
}

// The three defaults below serve kinds of data set that do not override them. DatabaseError
// throws, so no result is returned.
void TDataSet::InternalPost(TRecord&, const TRecord&, const std::vector<bool>&, bool)
{
    DatabaseError("cannot modify a read-only data set");
}

bool TDataSet::InternalRefresh(TRecord&)
{
    DatabaseError("this data set cannot read a record again");
}

bool TDataSet::InternalDelete(TRecord&)
{
    DatabaseError("cannot modify a read-only data set");
}

// Rebuilds the window around FRecord, with the current record at ActiveRow where the data allows.
// Example: 5 rows, ActiveRow 2, record 10 of 11. Two rows are read above (9, 8) and only one below
// (11); 3 is less than 4, so three are read above instead. The window is 7 to 11 and FActiveRecord
// is 3.
void TDataSet::Resync(int ActiveRow)
{
    FBuffers.clear();
    FActiveRecord = 0;
    FDisplayRecord = -1;
    if (FEmpty)
        return;
    const int most = FBufferCount - 1;
    std::vector<TRecord> before = ReadBeside(std::min(ActiveRow, most), false);
    std::vector<TRecord> after = ReadBeside(most - static_cast<int>(before.size()), true);
    // Fewer rows above than ActiveRow means the first record was reached, and reading upward again
    // would find no more.
    if (static_cast<int>(before.size() + after.size()) < most && static_cast<int>(before.size()) == ActiveRow)
        before = ReadBeside(most - static_cast<int>(after.size()), false);   // near the end: more above
    const int above = static_cast<int>(before.size());
    const int below = static_cast<int>(after.size());
    FBuffers.reserve(before.size() + after.size() + 1);
    // ReadBeside gives the nearest row first, so the rows above go in reversed.
    for (int i = above; i-- > 0;)
        FBuffers.push_back(std::move(before[static_cast<size_t>(i)]));
    FBuffers.push_back(FRecord);
    for (int i = 0; i < below; ++i)
        FBuffers.push_back(std::move(after[static_cast<size_t>(i)]));
    FActiveRecord = above;
}

std::vector<TDataSet::TRecord> TDataSet::ReadBeside(int Count, bool Forward)
{
    std::vector<TRecord> rows;
    for (int i = 0; i < Count; ++i) {
        TRecord record;
        if (!(Forward ? InternalNext(record) : InternalPrior(record)))
            break;
        rows.push_back(std::move(record));
    }
    // Steps back once per row read, which returns the cursor to the current record. This relies on
    // a failed InternalNext or InternalPrior leaving the position where it was.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (Forward)
            InternalPrior(FScratch);
        else
            InternalNext(FScratch);
    }
    return rows;
}

void TDataSet::FollowInWindow(int Moved, std::deque<TRecord>& Passed)
{
    if (FBufferCount == 1)
        return;   // the one row stands for the current record
    FDisplayRecord = -1;
    // Inside the window only the index changes, and no row is read or copied.
    const int row = FActiveRecord + Moved;
    if (row >= 0 && row < static_cast<int>(FBuffers.size())) {
        FActiveRecord = row;
        return;
    }
    // Past the bottom: the window ends with the current record, above it the
    // records passed, above those the old window's rows before the move.
    // Past the top, the mirror image.
    const auto oldActive = static_cast<size_t>(FActiveRecord);
    const auto room = static_cast<size_t>(FBufferCount - 1);
    std::deque<TRecord> rows;
    // The old current row is skipped here because Passed already brings it. With rows 1, 2, 3 and
    // the current record moving from 3 to 4, rows becomes 1, 2, 3, loses 1 to fit the room of 2,
    // and ends as 2, 3, 4.
    if (Moved > 0) {
        for (size_t i = 0; i < oldActive; ++i)
            rows.push_back(std::move(FBuffers[i]));
        for (TRecord& record : Passed)
            rows.push_back(std::move(record));
        while (rows.size() > room)
            rows.pop_front();
        rows.push_back(FRecord);
        FActiveRecord = static_cast<int>(rows.size()) - 1;
    } else {
        // With rows 4, 5, 6 and a move from 4 to 3, this keeps 5 and 6, puts 4 before them, drops
        // 6 and ends as 3, 4, 5.
        for (size_t i = FBuffers.size(); i-- > oldActive + 1;)
            rows.push_front(std::move(FBuffers[i]));
        for (TRecord& record : Passed)
            rows.push_front(std::move(record));
        while (rows.size() > room)
            rows.pop_back();
        rows.push_front(FRecord);
        FActiveRecord = 0;
    }
    FBuffers.assign(std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
}

// Rows below the new one move down; the last one leaves the window.
void TDataSet::OpenRowForInsert()
{
    // An empty data set has no row to keep. Otherwise the current row is refreshed from FSaved
    // before the blank one is put in its place, which leaves FActiveRecord pointing at the blank
    // row.
    if (FSavedEmpty)
        FBuffers.clear();
    else
        FBuffers[static_cast<size_t>(FActiveRecord)] = FSaved;
    FBuffers.insert(FBuffers.begin() + FActiveRecord, TRecord{});
    if (static_cast<int>(FBuffers.size()) > FBufferCount)
        FBuffers.pop_back();
}

void TDataSet::UpdateBufferCount()
{
    // At least one row is kept, even with no link bound, for the current record.
    int wanted = 1;
    for (const TDataSource* source : FDataSources) {
        for (const TDataLink* link : source->FLinks)
            wanted = std::max(wanted, link->BufferCount());
    }
    if (wanted == FBufferCount)
        return;
    FBufferCount = wanted;
    // During an insert the new row is not stored yet, so reading around it must wait for the
    // Resync of Post or Cancel. The clamp keeps the current record in a shrunken window: row 4
    // becomes row 2 when 5 rows shrink to 3.
    if (Active() && FState != dsInsert)
        Resync(std::min(FActiveRecord, wanted - 1));
}

void TDataSet::AddDataSource(TDataSource* Source)
{
    // A source is listed once, so it hears each event once.
    if (std::find(FDataSources.begin(), FDataSources.end(), Source) == FDataSources.end())
        FDataSources.push_back(Source);
}

void TDataSet::RemoveDataSource(TDataSource* Source)
{
    FDataSources.erase(std::remove(FDataSources.begin(), FDataSources.end(), Source), FDataSources.end());
}

}   // namespace vcl
