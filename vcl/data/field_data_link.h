#pragma once
// TFieldDataLink: the data link of a control that shows one field.
#include <string>

#include "vcl/classes/events.h"
#include "vcl/data/data_link.h"

namespace vcl {

// The link of a control that shows one field. Field is the data set's field
// of FieldName while the link is active, else nullptr. Its notices, with
// the link itself as Sender:
//   OnDataChange     the record or the bound field changed (also on Reset)
//   OnUpdateData     the data set wants the control's value, and the link
//                    was marked Modified since the last data change
//   OnEditingChange  Editing changed
//   OnActiveChange   Active changed
class TFieldDataLink : public TDataLink {
public:
    TFieldDataLink() = default;

    const std::string& FieldName() const { return FFieldName; }
    void SetFieldName(const std::string& Value);
    TField* Field() const { return FField; }
    // The control that owns the link (for whoever asks the link about it).
    TComponent* Control() const { return FControl; }
    void SetControl(TComponent* Value) { FControl = Value; }
    // The field can be written through this link now.
    bool CanModify() const;

    bool Edit() override;
    // The data set is editing and the field can be written through this link.
    bool Editing() const override { return FFieldEditing; }
    // Marks the control's value as changed, for the next UpdateRecord.
    void Modified() { FModified = true; }
    // Forgets a change and tells the control to show the field again (OnDataChange).
    void Reset() { RecordChanged(nullptr); }

    const TNotifyEvent& OnDataChange() const { return FOnDataChange; }
    void SetOnDataChange(TNotifyEvent Value) { FOnDataChange = std::move(Value); }
    const TNotifyEvent& OnUpdateData() const { return FOnUpdateData; }
    void SetOnUpdateData(TNotifyEvent Value) { FOnUpdateData = std::move(Value); }
    const TNotifyEvent& OnEditingChange() const { return FOnEditingChange; }
    void SetOnEditingChange(TNotifyEvent Value) { FOnEditingChange = std::move(Value); }
    const TNotifyEvent& OnActiveChange() const { return FOnActiveChange; }
    void SetOnActiveChange(TNotifyEvent Value) { FOnActiveChange = std::move(Value); }

protected:
    void ActiveChanged() override;
    void EditingChanged() override;
    void RecordChanged(TField* Field) override;
    void UpdateData() override;

private:
    void UpdateField();

    std::string FFieldName;
    TField* FField = nullptr;
    TComponent* FControl = nullptr;
    bool FModified = false;
    bool FFieldEditing = false;
    TNotifyEvent FOnDataChange;
    TNotifyEvent FOnUpdateData;
    TNotifyEvent FOnEditingChange;
    TNotifyEvent FOnActiveChange;
};

}   // namespace vcl
