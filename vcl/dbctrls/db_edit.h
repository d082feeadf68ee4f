#pragma once
// TDBEdit: an edit box bound to one field of a data source.
//   the record or the field changes -> the field's text: by EditFormat while
//                                      the edit has the focus, by
//                                      DisplayFormat otherwise (field_format.h;
//                                      empty: the field's own text; null: "")
//   a key that changes the text     -> edit mode first; where the data set
//                                      cannot be edited the key is swallowed
//   Escape                          -> the field's text again, all selected
//   the focus leaves                -> the text is written into the field (an
//                                      emptied text stores null, except in a
//                                      text field); a text the field refuses
//                                      raises and the focus stays
// The record is posted by the data set (a move, a navigator's Post); the
// edit only puts its text into the field. ReadOnly: follows the field and
// never writes it.
#include <string>

#include "vcl/data/data_source.h"
#include "vcl/data/field_data_link.h"
#include "vcl/widgets/edit.h"

namespace vcl {

class TDBEdit : public TCustomEdit {
public:
    explicit TDBEdit(TComponent* AOwner);
    ~TDBEdit() override;

    const std::string& DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const std::string& Value) { FDataLink->SetFieldName(Value); }
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value);
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool Value);
    const std::string& DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const std::string& Value);
    const std::string& EditFormat() const { return FEditFormat; }
    void SetEditFormat(const std::string& Value);
    // The bound field, nullptr while the link has none.
    TField* Field() const { return FDataLink->Field(); }

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Change() override;
    void EditKey(WORD& Key, TShiftState Shift) override;
    void EditChar(char Key) override;
    void Dispatch(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void CMExit(TMessage& Message) override;

private:
    // The field's text as the edit shows it now (focused or not).
    void ShowField();
    void DataChange();
    void UpdateData();
    // Asks for edit mode; false when the field cannot be written now.
    bool BeginChange();

    TFieldDataLink* FDataLink = nullptr;   // owned
    std::string FDisplayFormat;
    std::string FEditFormat;
    bool FShowing = false;   // the edit's text is being set from the field
    bool FTyped = false;     // the text was changed since it was set from the field
};

// Registers TDBEdit with its published properties once.
void RegisterDBEditClasses();

}   // namespace vcl
