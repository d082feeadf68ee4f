#include "vcl/dbctrls/db_edit.h"

#include "vcl/controls/controls_classes.h"
#include "vcl/data/data_classes.h"
#include "vcl/data/data_link_message.h"
#include "vcl/dbctrls/field_format.h"
#include "vcl/widgets/widgets_classes.h"

namespace vcl {

namespace {

void RegisterAll()
{
    using C = TDBEdit;
    auto edit = RegisterClass<C, TCustomEdit>("TDBEdit")
                    .Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true)
                    .Property("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize, true);
    PublishStandardProperties(edit, clWindow, true)
        .Property("DataField", &C::DataField, &C::SetDataField, std::string())
        .Property("DataSource", &C::DataSource, &C::SetDataSource, static_cast<TDataSource*>(nullptr))
        .Property("DisplayFormat", &C::DisplayFormat, &C::SetDisplayFormat, std::string())
        .Property("EditFormat", &C::EditFormat, &C::SetEditFormat, std::string())
        .Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
        .Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false);
    PublishStandardEvents(edit, TKeyEvents::With)
        .Property("OnChange", &TCustomEdit::OnChange, &TCustomEdit::SetOnChange);
}

}   // namespace

void RegisterDBEditClasses()
{
    static const bool registered = (RegisterWidgetsClasses(), RegisterDataClasses(), RegisterAll(), true);
    (void)registered;
}

TDBEdit::TDBEdit(TComponent* AOwner) : TCustomEdit(AOwner)
{
    FDataLink = new TFieldDataLink();   // owned: freed by the destructor
    FDataLink->SetControl(this);
    FDataLink->SetOnDataChange([this](TObject*) { DataChange(); });
    FDataLink->SetOnUpdateData([this](TObject*) { UpdateData(); });
}

TDBEdit::~TDBEdit()
{
    delete FDataLink;
    FDataLink = nullptr;
}

void TDBEdit::SetDataSource(TDataSource* Value)
{
    SetControlDataSource(*FDataLink, *this, Value);
}

void TDBEdit::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomEdit::Notification(AComponent, Operation);
    ReleaseRemovedDataSource(FDataLink, AComponent, Operation);
}

void TDBEdit::Dispatch(TMessage& Message)
{
    if (AnswerDataLink(Message, FDataLink))
        return;
    TCustomEdit::Dispatch(Message);
}

void TDBEdit::SetReadOnly(bool Value)
{
    FDataLink->SetReadOnly(Value);
    TCustomEdit::SetReadOnly(Value);
}

void TDBEdit::SetDisplayFormat(const std::string& Value)
{
    FDisplayFormat = Value;
    ShowField();
}

void TDBEdit::SetEditFormat(const std::string& Value)
{
    FEditFormat = Value;
    ShowField();
}

void TDBEdit::ShowField()
{
    TField* field = FDataLink->Field();
    FShowing = true;
    SetText(field ? FormatFieldText(*field, Focused() ? FEditFormat : FDisplayFormat) : std::string());
    FShowing = false;
    FTyped = false;
}

void TDBEdit::DataChange()
{
    ShowField();
}

// An emptied text stores null, except in a text field.
void TDBEdit::UpdateData()
{
    TField* field = FDataLink->Field();
    if (!field)
        return;
    if (Text().empty() && field->DataType() != ftString)
        field->Clear();
    else
        field->SetAsString(Text());
}

void TDBEdit::Change()
{
    if (!FShowing) {
        FTyped = true;
        FDataLink->Modified();
    }
    TCustomEdit::Change();
}

bool TDBEdit::BeginChange()
{
    return FDataLink->Field() && FDataLink->Edit();
}

// Keys that change the text: deleting, cutting, pasting, undoing.
void TDBEdit::EditKey(WORD& Key, TShiftState Shift)
{
    const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
    if (Key == VK_ESCAPE && FDataLink->Field()) {
        FDataLink->Reset();
        SelectAll();
        Key = 0;
        return;
    }
    const bool changes = Key == VK_DELETE || (ctrl && (Key == 'X' || Key == 'V' || Key == 'Z' || Key == 'Y')) ||
                         (shift && Key == VK_INSERT);
    if (changes && !BeginChange()) {
        Key = 0;
        return;
    }
    TCustomEdit::EditKey(Key, Shift);
}

// Typed characters and Backspace (Ctrl+A, Ctrl+C and other control keys change nothing).
void TDBEdit::EditChar(char Key)
{
    const auto byte = static_cast<unsigned char>(Key);
    const bool changes = byte >= 32 || byte == '\b';
    if (changes && byte != 127 && !BeginChange())
        return;
    TCustomEdit::EditChar(Key);
}

void TDBEdit::WMSetFocus(TMessage& Message)
{
    if (FDataLink->Field() && !FTyped)
        ShowField();   // the edit text, before the edit selects it
    TCustomEdit::WMSetFocus(Message);
}

void TDBEdit::CMExit(TMessage& Message)
{
    try {
        FDataLink->UpdateRecord();
    } catch (...) {
        SelectAll();
        if (CanFocus())
            SetFocus();
        throw;
    }
    TCustomEdit::CMExit(Message);
    if (FDataLink->Field())
        ShowField();   // Focused() is already false: the display text
}

}   // namespace vcl
