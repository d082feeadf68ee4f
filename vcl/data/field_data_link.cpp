/*
 * Looks the named field up again when the name or the active state changes, and narrows the data
 * set's notices to those that concern this field or a change still marked as modified.
 */
#include "vcl/data/field_data_link.h"

namespace vcl {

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
    // Set first, because EditingChanged asks CanModify, which reads FField.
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
    // Cleared after the handler, so a Modified call made while the control loads the value does
    // not count as an edit.
    FModified = false;
}

void TFieldDataLink::UpdateData()
{
    if (!FModified)
        return;
    if (FField && FOnUpdateData)
        FOnUpdateData(this);
    // Not reached when the handler raises, so the change stays marked for another try.
    FModified = false;
}

}   // namespace vcl
