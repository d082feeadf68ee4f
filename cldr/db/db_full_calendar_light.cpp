#include "cldr/db/db_full_calendar_light.h"

#include <cmath>

#include "vcl/data/data_classes.h"
#include "vcl/data/data_link_message.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format_settings.h"
#include "vcl/sysutils/scope_guards.h"

namespace cldr {

using namespace vcl;

namespace {

void RegisterAll()
{
    using C = TDBFullCalendarLight;
    RegisterClass<C, TFullCalendarLight>("TDBFullCalendarLight")
        .Property("DataField", &C::DataField, &C::SetDataField, std::string())
        .Property("DataSource", &C::DataSource, &C::SetDataSource, static_cast<TDataSource*>(nullptr))
        .Property("ReadOnly", &C::ReadOnly, &C::SetReadOnly, false);
}

// The field's date; false for null and for a value that is no date.
bool FieldDate(const TField& Field, TDateTime& Value)
{
    if (Field.IsNull())
        return false;
    try {
        Value = Field.AsDateTime();
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

}   // namespace

void RegisterDBFullCalendarLightClasses()
{
    // The comma expression registers the data classes and the base calendar before this class, and
    // the static initialiser runs it once.
    static const bool registered = (RegisterDataClasses(), RegisterFullCalendarLightClasses(), RegisterAll(), true);
    (void)registered;
}

TDBFullCalendarLight::TDBFullCalendarLight(TComponent* AOwner) : TFullCalendarLight(AOwner)
{
    FDataLink = new TFieldDataLink();   // owned: freed by the destructor
    FDataLink->SetControl(this);
    FDataLink->SetOnDataChange([this](TObject* Sender) { DataChange(Sender); });
    FDataLink->SetOnUpdateData([this](TObject* Sender) { UpdateData(Sender); });
}

TDBFullCalendarLight::~TDBFullCalendarLight()
{
    delete FDataLink;
    FDataLink = nullptr;
}

void TDBFullCalendarLight::SetDataSource(TDataSource* Value)
{
    if (!(FDataLink->DataSourceFixed() && ComponentState().Contains(csLoading)))
        FDataLink->SetDataSource(Value);
    if (Value)
        Value->FreeNotification(this);
}

void TDBFullCalendarLight::Notification(TComponent* AComponent, TOperation Operation)
{
    TFullCalendarLight::Notification(AComponent, Operation);
    // Lets go of a source that is being removed, so the link does not keep a pointer to it.
    if (FDataLink && Operation == opRemove && AComponent == FDataLink->DataSource())
        SetDataSource(nullptr);
}

void TDBFullCalendarLight::Dispatch(TMessage& Message)
{
    if (Message.Msg == CM_GETDATALINK) {
        SetDataLinkResult(Message, FDataLink);
        return;
    }
    TFullCalendarLight::Dispatch(Message);
}

bool TDBFullCalendarLight::CanWrite() const
{
    return FDataLink && FDataLink->Field() && FDataLink->CanModify();
}

bool TDBFullCalendarLight::EmptyDateAllowed() const
{
    return FDataLink->Field() != nullptr;
}

bool TDBFullCalendarLight::DatePending() const
{
    if (!CanWrite() || (DateEmpty() == FFollowedEmpty && (DateEmpty() || Date() == FFollowedDate)))
        return false;
    TDateTime stored = 0;
    const bool holdsDate = FieldDate(*FDataLink->Field(), stored);
    return DateEmpty() ? holdsDate : !holdsDate || stored != Date();
}

// A null field, or one whose value is no date, shows an empty date and
// stays as it is until the date is moved, so browsing never writes. However
// the move ends, the calendar has followed the field as it stands now.
void TDBFullCalendarLight::DataChange(TObject*)
{
    const TScopeExit followed([this] {
        FSelfChange = false;
        FFollowedDate = Date();
        FFollowedEmpty = DateEmpty();
    });
    TField* field = FDataLink->Field();
    if (!field || FSelfChange)
        return;
    FFollowing = true;
    const TScopeExit endFollowing([this] { FFollowing = false; });
    TDateTime stored = 0;
    if (!FieldDate(*field, stored)) {
        if (!DateEmpty())
            ClearDate();
    } else if (DateEmpty() || stored != std::floor(Date())) {
        SetDate(stored);
    }
}

void TDBFullCalendarLight::UpdateData(TObject*)
{
    if (FSelfChange && CanWrite())
        WriteField(TWrite::FieldOnly);
}

void TDBFullCalendarLight::Change()
{
    TFullCalendarLight::Change();
    if (FFollowing || !DatePending())
        return;
    WriteField(TWrite::EnterEditMode);
}

// Edit mode first when asked (its result is not consulted: the data set
// decides whether the write takes). Entering edit mode announces the record
// again: FSelfChange keeps that notice from putting the field's old date
// back before the write.
void TDBFullCalendarLight::WriteField(TWrite Mode)
{
    RollBackOnFailure(
        [this, Mode] {
            if (Mode != TWrite::FieldOnly) {
                FSelfChange = true;
                FDataLink->Edit();
                FDataLink->Modified();
            }
            if (TField* field = FDataLink->Field()) {
                if (DateEmpty())
                    field->Clear();
                else
                    field->SetAsDateTime(Date());
            }
            if (Mode == TWrite::UpdateRecord)
                FDataLink->UpdateRecord();
        },
        [this] {
            FSelfChange = false;   // the next record's notice must move the calendar
            FDataLink->Reset();
        });
}

void TDBFullCalendarLight::FocusDateEdit()
{
    if (DateEdit()->CanFocus())
        SetFocus();
}

void TDBFullCalendarLight::KeyPress(char& Key)
{
    if (FDataLink->Field()) {
        if (Key == 27) {
            FDataLink->Reset();
            DateShow();   // a typed text not yet read gives way to the date too
            FocusDateEdit();
            Key = 0;
        } else if ((Key >= '0' && Key <= '9') || Key == vcl::DateSeparator()) {
            FDataLink->Edit();
        }
    }
    TFullCalendarLight::KeyPress(Key);
}

void TDBFullCalendarLight::EditKeyPress(TObject* Sender, char& Key)
{
    KeyPress(Key);
    if (Key != 0)
        TFullCalendarLight::EditKeyPress(Sender, Key);
}

void TDBFullCalendarLight::Edit1Exit(TObject* Sender)
{
    if (Sender != DateEdit() || DateEdit()->Focused()) {
        TFullCalendarLight::Edit1Exit(Sender);
        return;
    }
    RollBackOnFailure([this, Sender] { TFullCalendarLight::Edit1Exit(Sender); }, [this] { FocusDateEdit(); });
}

void TDBFullCalendarLight::CMExit(TMessage& Message)
{
    if (DatePending())
        RollBackOnFailure([this] { WriteField(TWrite::UpdateRecord); }, [this] { FocusDateEdit(); });
    TFullCalendarLight::CMExit(Message);
}

}   // namespace cldr
