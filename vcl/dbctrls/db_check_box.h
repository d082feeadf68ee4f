#pragma once
// TDBCheckBox: a check box bound to one field of a data source.
//   field value                          box
//   true (a boolean or number not 0)     checked
//   false, 0                             unchecked
//   a text: ValueChecked / ValueUnchecked  checked / unchecked (case ignored)
//   null, or any other text              grayed with AllowGrayed, else unchecked
// A person's click asks for edit mode first (nothing changes where the data
// set cannot be edited, or while ReadOnly), moves the state on and writes
// the field at once: a boolean or number field true or false, a text field
// ValueChecked or ValueUnchecked, null for grayed. A write that fails puts
// the field's state back and raises.
#include <string>

#include "vcl/data/data_source.h"
#include "vcl/data/field_data_link.h"
#include "vcl/widgets/check_box.h"

namespace vcl {

class TDBCheckBox : public TCheckBox {
public:
    explicit TDBCheckBox(TComponent* AOwner);
    ~TDBCheckBox() override;

    const std::string& DataField() const { return FDataLink->FieldName(); }
    void SetDataField(const std::string& Value) { FDataLink->SetFieldName(Value); }
    TDataSource* DataSource() const { return FDataLink->DataSource(); }
    void SetDataSource(TDataSource* Value);
    bool ReadOnly() const { return FDataLink->ReadOnly(); }
    void SetReadOnly(bool Value) { FDataLink->SetReadOnly(Value); }
    const std::string& ValueChecked() const { return FValueChecked; }
    void SetValueChecked(const std::string& Value);
    const std::string& ValueUnchecked() const { return FValueUnchecked; }
    void SetValueUnchecked(const std::string& Value);
    TField* Field() const { return FDataLink->Field(); }

    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    void Toggle() override;
    void Dispatch(TMessage& Message) override;

private:
    void DataChange();
    void UpdateData();
    TCheckBoxState FieldState() const;

    TFieldDataLink* FDataLink = nullptr;   // owned
    std::string FValueChecked = "True";
    std::string FValueUnchecked = "False";
};

// Registers TDBCheckBox with its published properties once.
void RegisterDBCheckBoxClasses();

}   // namespace vcl
