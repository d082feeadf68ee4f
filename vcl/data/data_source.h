#pragma once
// TDataSource: the point where data-aware controls meet a data set. It
// hears the data set's events and passes them on, first to its own handlers
// (OnStateChange, OnDataChange, OnUpdateData), then to each data link bound
// to it, in the order the links were bound:
//   data set event     source handler           link
//   state change       OnStateChange            ActiveChanged (opened or closed) or EditingChanged
//   data set change    OnDataChange(nullptr)    DataSetChanged
//   scroll             OnDataChange(nullptr)    DataSetScrolled
//   record change      OnDataChange(nullptr)    RecordChanged(nullptr)
//   field change       OnDataChange(field)      RecordChanged(field)
//   update record      OnUpdateData             UpdateData (through UpdateRecord)
// A disabled source (Enabled false) passes nothing on, and its links are
// inactive. A source destroyed while links are bound leaves them unbound.
#include <functional>
#include <vector>

#include "vcl/classes/component.h"
#include "vcl/classes/events.h"
#include "vcl/data/dataset.h"

namespace vcl {

class TDataLink;

// Sender is the data source or link; Field is the field written, or
// nullptr when the whole record may have changed.
using TDataChangeEvent = std::function<void(TObject* Sender, TField* Field)>;

class TDataSource : public TComponent {
public:
    explicit TDataSource(TComponent* AOwner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return FDataSet; }
    void SetDataSet(TDataSet* Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Whether a link's Edit may put a browsing data set into edit mode.
    bool AutoEdit() const { return FAutoEdit; }
    void SetAutoEdit(bool Value) { FAutoEdit = Value; }
    // The data set's state, dsInactive without one or while disabled.
    TDataSetState State() const;
    // Puts a browsing data set into edit mode, when AutoEdit allows.
    void Edit();

    const TDataChangeEvent& OnDataChange() const { return FOnDataChange; }
    void SetOnDataChange(TDataChangeEvent Value) { FOnDataChange = std::move(Value); }
    const TNotifyEvent& OnStateChange() const { return FOnStateChange; }
    void SetOnStateChange(TNotifyEvent Value) { FOnStateChange = std::move(Value); }
    const TNotifyEvent& OnUpdateData() const { return FOnUpdateData; }
    void SetOnUpdateData(TNotifyEvent Value) { FOnUpdateData = std::move(Value); }

private:
    friend class TDataSet;
    friend class TDataLink;

    void DataEvent(TDataEvent Event, TField* Field);
    void AddLink(TDataLink* Link);
    void RemoveLink(TDataLink* Link);
    void NotifyLinksOfState();

    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    bool FAutoEdit = true;
    std::vector<TDataLink*> FLinks;
    TDataChangeEvent FOnDataChange;
    TNotifyEvent FOnStateChange;
    TNotifyEvent FOnUpdateData;
};

// The tie of one consumer (a control, a grid) to a data source; an object,
// so that it is the Sender of its notices. Descendants
// override the notices they care about.
class TDataLink : public TPersistent {
public:
    TDataLink() = default;
    virtual ~TDataLink();
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;

    TDataSource* DataSource() const { return FDataSource; }
    // Raises EDatabaseError while DataSourceFixed is set.
    void SetDataSource(TDataSource* Value);
    // A source that its owner (a container of controls) chose, which the
    // link's user may not replace.
    bool DataSourceFixed() const { return FDataSourceFixed; }
    void SetDataSourceFixed(bool Value) { FDataSourceFixed = Value; }
    TDataSet* DataSet() const;
    // Bound to an enabled source whose data set is open.
    bool Active() const { return FActive; }
    // Active, the data set in edit or insert mode, and the link not read-only.
    virtual bool Editing() const { return FEditing; }
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value);

    // Asks the source to put the data set into edit mode; true when the
    // link is editing afterwards.
    virtual bool Edit();
    // Puts the link's value into the record now (UpdateData).
    void UpdateRecord();

protected:
    virtual void ActiveChanged() {}
    virtual void EditingChanged() {}
    virtual void DataSetChanged() { RecordChanged(nullptr); }
    virtual void DataSetScrolled() { DataSetChanged(); }
    virtual void RecordChanged(TField*) {}
    virtual void UpdateData() {}

private:
    friend class TDataSource;
    void DataEvent(TDataEvent Event, TField* Field);
    // Compares Active and Editing with the source's state and announces changes.
    void UpdateState();

    TDataSource* FDataSource = nullptr;
    bool FDataSourceFixed = false;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
};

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

} // namespace vcl
