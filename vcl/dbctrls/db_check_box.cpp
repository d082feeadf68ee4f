/*
 * Shows one data field as a check box and writes the user's choice back to it. State flows in two
 * directions through the data link: its data-change event runs DataChange, which sets the box from
 * FieldState, and its update-data event runs UpdateData, which stores the box's state in the
 * field. Toggle starts the second path and needs the data set in edit mode before the box moves.
 */
#include "vcl/dbctrls/db_check_box.h"

#include "vcl/controls/controls_classes.h"
#include "vcl/data/data_classes.h"
#include "vcl/data/data_link_message.h"
#include "vcl/classes/strings.h"
#include "vcl/widgets/widgets_classes.h"

namespace vcl {

namespace {

// The state is the field's: Checked and State are not published.
void RegisterAll()
{
    using C = TDBCheckBox;
    auto box = RegisterClass<C, TCustomCheckBox>("TDBCheckBox");
    PublishStandardProperties(box, clBtnFace, true)
        .Property("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed, false)
        .Property("Caption", &TControl::Caption, &TControl::SetCaption, std::string())
        .Property("DataField", &C::DataField, &C::SetDataField, std::string())
        .Property("DataSource", &C::DataSource, &C::SetDataSource, static_cast<TDataSource*>(nullptr))
        .Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false)
        .Property("ValueChecked", &C::ValueChecked, &C::SetValueChecked, std::string("True"))
        .Property("ValueUnchecked", &C::ValueUnchecked, &C::SetValueUnchecked, std::string("False"));
    PublishStandardEvents(box, TKeyEvents::With);
}

}   // namespace

void RegisterDBCheckBoxClasses()
{
    // The comma expression runs the other registrations before this class's own, and the static
    // makes repeated calls do it once.
    static const bool registered = (RegisterWidgetsClasses(), RegisterDataClasses(), RegisterAll(), true);
    (void)registered;
}

TDBCheckBox::TDBCheckBox(TComponent* AOwner) : TCheckBox(AOwner)
{
    FDataLink = new TFieldDataLink();   // owned: freed by the destructor
    FDataLink->SetControl(this);
    FDataLink->SetOnDataChange([this](TObject*) { DataChange(); });
    FDataLink->SetOnUpdateData([this](TObject*) { UpdateData(); });
}

TDBCheckBox::~TDBCheckBox()
{
    delete FDataLink;
    FDataLink = nullptr;
}

void TDBCheckBox::SetDataSource(TDataSource* Value)
{
    SetControlDataSource(*FDataLink, *this, Value);
}

void TDBCheckBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TCheckBox::Notification(AComponent, Operation);
    ReleaseRemovedDataSource(FDataLink, AComponent, Operation);
}

void TDBCheckBox::Dispatch(TMessage& Message)
{
    if (AnswerDataLink(Message, FDataLink))
        return;
    TCheckBox::Dispatch(Message);
}

// The same field text can mean another state under the new value, so the box is read again from
// the field at once.
void TDBCheckBox::SetValueChecked(const std::string& Value)
{
    FValueChecked = Value;
    DataChange();
}

void TDBCheckBox::SetValueUnchecked(const std::string& Value)
{
    FValueUnchecked = Value;
    DataChange();
}

// String fields are matched without regard to case, the checked value first: with "Y" and "N", "y"
// gives checked, "n" unchecked, and "X" or null gives grayed, or unchecked when AllowGrayed is
// off. If both values are equal, checked wins.
TCheckBoxState TDBCheckBox::FieldState() const
{
    const TField* field = FDataLink->Field();
    const TCheckBoxState other = AllowGrayed() ? cbGrayed : cbUnchecked;
    if (!field || field->IsNull())
        return other;
    if (field->DataType() == ftString) {
        const std::string text = field->AsString();
        if (CompareText(text, FValueChecked) == 0)
            return cbChecked;
        return CompareText(text, FValueUnchecked) == 0 ? cbUnchecked : other;
    }
    // A value that cannot be read as a boolean is shown like null instead of raising while the box
    // is being refreshed.
    try {
        return field->AsBoolean() ? cbChecked : cbUnchecked;
    } catch (const EConvertError&) {
        return other;
    }
}

void TDBCheckBox::DataChange()
{
    SetState(FieldState());
}

void TDBCheckBox::UpdateData()
{
    TField* field = FDataLink->Field();
    if (!field)
        return;
    // Grayed stands for null, so it is tested before Checked, which has only two answers.
    if (State() == cbGrayed)
        field->Clear();
    else if (field->DataType() == ftString)
        field->SetAsString(Checked() ? FValueChecked : FValueUnchecked);
    else
        field->SetAsBoolean(Checked());
}

void TDBCheckBox::Toggle()
{
    if (!FDataLink->Field()) {
        TCheckBox::Toggle();
        return;
    }
    if (!FDataLink->Edit())
        return;   // the data set cannot be edited: the box stays
    TCheckBox::Toggle();
    FDataLink->Modified();
    try {
        FDataLink->UpdateRecord();
    } catch (...) {
        // The rejected state must not stay pending in the link; the caller still gets the
        // exception.
        FDataLink->Reset();
        throw;
    }
}

}   // namespace vcl
