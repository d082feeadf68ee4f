#pragma once
// TDataLink: how one consumer (a control, a grid) follows a data source.
#include "vcl/classes/component.h"
#include "vcl/data/dataset.h"

namespace vcl {

class TDataSource;

// An object, so that it is the Sender of its notices. Descendants override
// the notices they care about; the source calls them as data_source.h lists.
class TDataLink : public TPersistent {
public:
    TDataLink() = default;
    ~TDataLink() override;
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

    // How many records the link shows at once (a grid's rows; 1 unless
    // told): the data set keeps a window of at least that many around the
    // current record.
    int BufferCount() const { return FBufferCount; }
    void SetBufferCount(int Value);
    // The records the link sees now, at most BufferCount (fewer where the
    // data set holds fewer), and the current record's place among them;
    // 0 while the link is inactive.
    int RecordCount() const;
    int ActiveRecord() const;
    // Until it is set back to ActiveRecord, the fields read the record at
    // Row (0 .. RecordCount - 1) of those the link sees: how a grid paints
    // its rows. Writes always go to the current record.
    void SetActiveRecord(int Row);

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
    // The row of the data set's window shown first, moved as little as
    // keeps the current record in view.
    int FirstRecord() const;

    TDataSource* FDataSource = nullptr;
    bool FDataSourceFixed = false;
    bool FActive = false;
    bool FEditing = false;
    bool FReadOnly = false;
    bool FUpdating = false;
    int FBufferCount = 1;
    mutable int FFirstRecord = 0;
};

// What every data-aware control does with its link's source:
//   its DataSource setter   the source is kept while a form file is read
//                           when the link holds it fixed; a free
//                           notification is asked of the new source
//   its Notification        a source being destroyed is let go
void SetControlDataSource(TDataLink& Link, TComponent& Control, TDataSource* Value);
void ReleaseRemovedDataSource(TDataLink* Link, TComponent* AComponent, TOperation Operation);

}   // namespace vcl
