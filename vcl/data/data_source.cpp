#include "vcl/data/data_source.h"

#include <algorithm>

#include "vcl/sysutils/exceptions.h"

namespace vcl {

// --- TDataSource ----------------------------------------------------------

TDataSource::TDataSource(TComponent* AOwner) : TComponent(AOwner) {}

TDataSource::~TDataSource()
{
    Destroying();
    SetDataSet(nullptr);
    while (!FLinks.empty())
        FLinks.back()->SetDataSource(nullptr);
}

void TDataSource::SetDataSet(TDataSet* Value)
{
    if (Value == FDataSet)
        return;
    if (FDataSet)
        FDataSet->RemoveDataSource(this);
    FDataSet = Value;
    if (FDataSet)
        FDataSet->AddDataSource(this);
    NotifyLinksOfState();
}

void TDataSource::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    NotifyLinksOfState();
}

TDataSetState TDataSource::State() const
{
    return FDataSet && FEnabled ? FDataSet->State() : dsInactive;
}

void TDataSource::Edit()
{
    if (FAutoEdit && State() == dsBrowse)
        FDataSet->Edit();
}

void TDataSource::NotifyLinksOfState()
{
    const std::vector<TDataLink*> links = FLinks;
    for (TDataLink* link : links) {
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
            link->UpdateState();
    }
}

void TDataSource::DataEvent(TDataEvent Event, TField* Field)
{
    if (!FEnabled)
        return;
    switch (Event) {
    case deUpdateState:
        if (FOnStateChange)
            FOnStateChange(this);
        break;
    case deUpdateRecord:
        if (FOnUpdateData)
            FOnUpdateData(this);
        break;
    default:
        if (FOnDataChange)
            FOnDataChange(this, Field);
        break;
    }
    const std::vector<TDataLink*> links = FLinks;
    for (TDataLink* link : links) {
        if (std::find(FLinks.begin(), FLinks.end(), link) != FLinks.end())
            link->DataEvent(Event, Field);
    }
}

void TDataSource::AddLink(TDataLink* Link)
{
    FLinks.push_back(Link);
}

void TDataSource::RemoveLink(TDataLink* Link)
{
    FLinks.erase(std::remove(FLinks.begin(), FLinks.end(), Link), FLinks.end());
}

// --- TDataLink ------------------------------------------------------------

TDataLink::~TDataLink()
{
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

// --- TFieldDataLink -------------------------------------------------------

void TFieldDataLink::SetFieldName(const std::string& Value)
{
    if (Value == FFieldName)
        return;
    FFieldName = Value;
    UpdateField();
}

void TFieldDataLink::UpdateField()
{
    TField* field = nullptr;
    if (Active() && !FFieldName.empty())
        field = DataSet()->FindField(FFieldName);
    if (field == FField)
        return;
    FField = field;
    EditingChanged();
    RecordChanged(nullptr);
}

bool TFieldDataLink::CanModify() const
{
    return !ReadOnly() && FField && FField->CanModify();
}

bool TFieldDataLink::Edit()
{
    if (CanModify())
        TDataLink::Edit();
    return FFieldEditing;
}

void TFieldDataLink::ActiveChanged()
{
    UpdateField();
    if (FOnActiveChange)
        FOnActiveChange(this);
}

void TFieldDataLink::EditingChanged()
{
    const bool editing = TDataLink::Editing() && CanModify();
    if (editing == FFieldEditing)
        return;
    FFieldEditing = editing;
    FModified = false;
    if (FOnEditingChange)
        FOnEditingChange(this);
}

void TFieldDataLink::RecordChanged(TField* Field)
{
    if (Field && Field != FField)
        return;
    if (FOnDataChange)
        FOnDataChange(this);
    FModified = false;
}

void TFieldDataLink::UpdateData()
{
    if (!FModified)
        return;
    if (FField && FOnUpdateData)
        FOnUpdateData(this);
    FModified = false;
}

} // namespace vcl
