#pragma once
// TDBFullCalendarLight: the self-fitting calendar bound to one date field of
// a data source. It follows the field (a scroll or a change of the field
// moves it) and writes the field when its date is moved:
//
//   the record or the field changes  -> the calendar shows the field's date
//                                       (null, or a value that is no date:
//                                       an empty date, nothing written)
//   a person or SetDate moves it     -> edit mode, the date written at once
//   the date edit emptied, then      -> edit mode, the field set to null
//     Enter or leaving it
//   Escape in the date edit          -> the field's date shown again
//   a digit or the date separator    -> edit mode
//   the focus leaves the calendar    -> a date still pending is written and
//                                       put into the record
//
// A read-only calendar, or one whose data set cannot be modified, follows
// its field and writes nothing. A write that fails puts the field's date
// back in the calendar and raises to whoever moved it; when the focus was
// leaving, by Tab or by a click on another control, it comes back to the
// date edit (and the click goes no further).
//
// Two people on one record: when the row changed since this calendar's data
// set read it, the post fails with "the record was changed by another user"
// and the calendar goes on showing its moved date, still in edit mode; a
// Cancel then shows the date now on disk, a Refresh and a post again writes
// the moved date over it.
#include <cstdint>
#include <string>

#include "cldr/controls/full_calendar_light.h"
#include "vcl/data/data_source.h"
#include "vcl/data/field_data_link.h"

namespace cldr {

class TDBFullCalendarLight : public TFullCalendarLight {
public:
    explicit TDBFullCalendarLight(vcl::TComponent* AOwner);
    ~TDBFullCalendarLight() override;

    const std::string& DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const std::string& Value) { FDataLink->SetFieldName(Value); }
    vcl::TDataSource* DataSource() const { return FDataLink->DataSource(); }
    // Kept while loading when the link's source is fixed; asks the source
    // for a free notification.
    void SetDataSource(vcl::TDataSource* Value);
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }
    // The bound field, nullptr while the link has none.
    vcl::TField* Field() const { return FDataLink->Field(); }
    vcl::TFieldDataLink* DataLink() const { return FDataLink; }

    // The link's OnDataChange: the calendar moves to the field's date.
    void DataChange(vcl::TObject* Sender);
    // The link's OnUpdateData: repeats a write whose echo has not arrived.
    void UpdateData(vcl::TObject* Sender);

    // The inherited change (OnChange), then the write of a moved date.
    void Change() override;
    // Keys typed in the date edit reach KeyPress before the edit's own handling.
    void EditKeyPress(vcl::TObject* Sender, char& Key) override;
    // A typed date read as the focus leaves the edit is written within the
    // exit; a failing write brings the focus back to the date edit.
    void Edit1Exit(vcl::TObject* Sender) override;

protected:
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
    void Dispatch(vcl::TMessage& Message) override;
    // Escape: the field's date back, the focus to the date edit, the key
    // swallowed; a digit or the date separator: edit mode. Then OnKeyPress.
    void KeyPress(char& Key) override;
    // Writes a pending date and updates the record before the focus leaves.
    void CMExit(vcl::TMessage& Message) override;

    // A bound field may be emptied from the date edit.
    bool EmptyDateAllowed() const override;
    // The link has a field that this calendar may write.
    bool CanWrite() const;
    // The calendar's date (or its empty date) was moved since it last
    // followed the field, and differs from the field's value.
    bool DatePending() const;
    // Stores the date in the field (null for an empty date): alone (the
    // record asks for the value), after asking for edit mode and marking the
    // link modified (a change), or that and then put into the record (the
    // focus leaving). On failure the field's date comes back and the
    // exception goes on.
    enum class TWrite : uint8_t { FieldOnly, EnterEditMode, UpdateRecord };
    void WriteField(TWrite Mode);
    // Gives the date edit the focus, where it can take it.
    void FocusDateEdit();

    vcl::TFieldDataLink* FDataLink = nullptr;   // owned
    bool FSelfChange = false;
    // Where the last DataChange left the calendar: the date that stands
    // for the field's value, or an empty date.
    vcl::TDateTime FFollowedDate = 0;
    bool FFollowedEmpty = false;
    bool FFollowing = false;   // inside DataChange's own move
};

// Registers TDBFullCalendarLight with its published properties (after the
// self-fitting calendar and the data layer) once; later calls do nothing.
void RegisterDBFullCalendarLightClasses();

}   // namespace cldr
