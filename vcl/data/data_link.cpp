/*
 * Ties one consumer to a data source and turns the source's events into virtual notices. Active
 * and Editing are cached copies of the source's state, and UpdateState announces only their
 * changes. The row methods map the link's own rows onto the data set's shared window of records,
 * with FFirstRecord as the offset between the two.
 */
#include "vcl/data/data_link.h"

#include <algorithm>

#include "vcl/data/data_source.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

TDataLink::~TDataLink()
{
    if (FDataSource)
        FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* Value)
{
    // Tested before the fixed check, so setting the same source again on a fixed link raises
    // nothing.
    if (Value == FDataSource)
        return;
    if (FDataSourceFixed)
        throw EDatabaseError("the data source of this link is fixed and cannot be changed");
    if (FDataSource)
        FDataSource->RemoveLink(this);
    FDataSource = Value;
    if (FDataSource)
        FDataSource->AddLink(this);
    UpdateState();
}

TDataSet* TDataLink::DataSet() const
{
    return FDataSource ? FDataSource->DataSet() : nullptr;
}

void TDataLink::SetReadOnly(bool Value)
{
    if (Value == FReadOnly)
        return;
    FReadOnly = Value;
    UpdateState();
}

bool TDataLink::Edit()
{
    // A successful Edit comes back through DataEvent and UpdateState before it returns, so
    // FEditing already holds the outcome.
    if (!FReadOnly && FDataSource)
        FDataSource->Edit();
    return FEditing;
}

void TDataLink::UpdateRecord()
{
    // Keeps a deUpdateRecord that arrives during UpdateData from asking this link again. The flag
    // must fall on failure too, or the link would ignore later requests.
    FUpdating = true;
    try {
        UpdateData();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TDataLink::SetBufferCount(int Value)
{
    Value = std::max(Value, 1);
    if (Value == FBufferCount)
        return;
    FBufferCount = Value;
    if (FDataSource)
        FDataSource->LinkBuffersChanged();
}

// Needs a bound data set, so callers test FActive first. With 3 rows shown from 0 and the current
// record at 4 of 5, the first row becomes 4 - 3 + 1 = 2. The last clamp avoids blank rows at the
// bottom, and gives 0 when the window holds fewer rows than the link shows.
int TDataLink::FirstRecord() const
{
    const TDataSet* dataSet = DataSet();
    const int active = dataSet->FActiveRecord;
    if (active < FFirstRecord)
        FFirstRecord = active;
    else if (active >= FFirstRecord + FBufferCount)
        FFirstRecord = active - FBufferCount + 1;
    const int rows = static_cast<int>(dataSet->FBuffers.size());
    FFirstRecord = std::max(0, std::min(FFirstRecord, rows - FBufferCount));
    return FFirstRecord;
}

int TDataLink::RecordCount() const
{
    if (!FActive)
        return 0;
    return std::min(FBufferCount, static_cast<int>(DataSet()->FBuffers.size()) - FirstRecord());
}

int TDataLink::ActiveRecord() const
{
    return FActive ? DataSet()->FActiveRecord - FirstRecord() : 0;
}

void TDataLink::SetActiveRecord(int Row)
{
    if (!FActive)
        return;
    TDataSet* dataSet = DataSet();
    const int record = FirstRecord() + Row;
    // -1 means that fields read the current record itself, not its copy in the window.
    dataSet->FDisplayRecord = record == dataSet->FActiveRecord ? -1 : record;
}

void TDataLink::UpdateState()
{
    const TDataSetState state = FDataSource ? FDataSource->State() : dsInactive;
    const bool active = state != dsInactive;
    if (active != FActive) {
        FActive = active;
        ActiveChanged();
    }
    const bool editing = active && !FReadOnly && (state == dsEdit || state == dsInsert);
    if (editing != FEditing) {
        FEditing = editing;
        EditingChanged();
    }
}

void TDataLink::DataEvent(TDataEvent Event, TField* Field)
{
    switch (Event) {
    case deUpdateState: UpdateState(); break;
    case deDataSetChange: DataSetChanged(); break;
    case deDataSetScroll: DataSetScrolled(); break;
    case deRecordChange: RecordChanged(nullptr); break;
    case deFieldChange: RecordChanged(Field); break;
    case deUpdateRecord:
        if (!FUpdating)   // a link already putting its value in is not asked again
            UpdateRecord();
        break;
    }
}

void SetControlDataSource(TDataLink& Link, TComponent& Control, TDataSource* Value)
{
    // A fixed link keeps its source while the form is read; outside loading the same attempt
    // raises.
    if (!(Link.DataSourceFixed() && Control.ComponentState().Contains(csLoading)))
        Link.SetDataSource(Value);
    if (Value)
        Value->FreeNotification(&Control);
}

void ReleaseRemovedDataSource(TDataLink* Link, TComponent* AComponent, TOperation Operation)
{
    if (Link && Operation == opRemove && AComponent == Link->DataSource() && !Link->DataSourceFixed())
        Link->SetDataSource(nullptr);
}

}   // namespace vcl
