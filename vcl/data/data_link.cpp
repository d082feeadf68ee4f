/*
 * Ties one consumer to a data source and turns the source's events into the link's virtual
 * notices. SetDataSource keeps both sides in step, and UpdateState compares the source's state
 * with the remembered FActive and FEditing, so a notice goes out only on a real change.
 */
#include "vcl/data/data_link.h"

#include "vcl/data/data_source.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

TDataLink::~TDataLink()
{
    // Only the source's list is corrected here; no notice is sent, as a descendant's overrides are
    // already gone.
    if (FDataSource)
        FDataSource->RemoveLink(this);
}

void TDataLink::SetDataSource(TDataSource* Value)
{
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
    if (!FReadOnly && FDataSource)
        FDataSource->Edit();
    return FEditing;
}

void TDataLink::UpdateRecord()
{
    // While set, a deUpdateRecord event does not start UpdateData again; it is cleared on an
    // exception too, or the link would ignore later requests.
    FUpdating = true;
    try {
        UpdateData();
    } catch (...) {
        FUpdating = false;
        throw;
    }
    FUpdating = false;
}

void TDataLink::UpdateState()
{
    const TDataSetState state = FDataSource ? FDataSource->State() : dsInactive;
    const bool active = state != dsInactive;
    // Each flag is stored before its notice, so a handler reads the new value. When a data set
    // being edited closes, ActiveChanged comes first, then EditingChanged.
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

} // namespace vcl
