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
    // A link came, went or asks to see another number of records.
    void LinkBuffersChanged();
    void NotifyLinksOfState();

    TDataSet* FDataSet = nullptr;
    bool FEnabled = true;
    bool FAutoEdit = true;
    std::vector<TDataLink*> FLinks;
    TDataChangeEvent FOnDataChange;
    TNotifyEvent FOnStateChange;
    TNotifyEvent FOnUpdateData;
};

}   // namespace vcl
