/*
 * Shows a field's text as a label caption. The field data link calls DataChange, which formats the
 * current field and sets the caption; a new DisplayFormat takes the same path. The link is created
 * in the constructor and freed in the destructor, and the accessors in between use it without a
 * null check.
 */
#include "vcl/dbctrls/db_text.h"

#include "vcl/controls/controls_classes.h"
#include "vcl/data/data_classes.h"
#include "vcl/data/data_link_message.h"
#include "vcl/dbctrls/field_format.h"
#include "vcl/widgets/widgets_classes.h"

namespace vcl {

namespace {

// The caption is the field's: it is not published.
void RegisterAll()
{
    using C = TDBText;
    auto text = RegisterClass<C, TCustomControl>("TDBText");
    PublishStandardProperties(text, clBtnFace, false)
        .Property("Alignment", &TLabel::Alignment, &TLabel::SetAlignment, taLeftJustify)
        .Property("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize, false)
        .Property("DataField", &C::DataField, &C::SetDataField, std::string())
        .Property("DataSource", &C::DataSource, &C::SetDataSource, static_cast<TDataSource*>(nullptr))
        .Property("DisplayFormat", &C::DisplayFormat, &C::SetDisplayFormat, std::string())
        .Property("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap, false);
    PublishStandardEvents(text, TKeyEvents::Without);
}

}   // namespace

void RegisterDBTextClasses()
{
    static const bool registered = (RegisterWidgetsClasses(), RegisterDataClasses(), RegisterAll(), true);
    (void)registered;
}

TDBText::TDBText(TComponent* AOwner) : TLabel(AOwner)
{
    SetAutoSize(false);
    SetShowAccelChar(false);
    // Set after AutoSize is turned off, so that the label keeps 65 by 17 instead of fitting its
    // caption.
    SetBounds(Left(), Top(), 65, 17);
    FDataLink = new TFieldDataLink();   // owned: freed by the destructor
    FDataLink->SetControl(this);
    // The handler captures this, so the link must not live longer than the label; the destructor
    // deletes it.
    FDataLink->SetOnDataChange([this](TObject*) { DataChange(); });
}

TDBText::~TDBText()
{
    delete FDataLink;
    FDataLink = nullptr;
}

void TDBText::SetDataSource(TDataSource* Value)
{
    SetControlDataSource(*FDataLink, *this, Value);
}

void TDBText::Notification(TComponent* AComponent, TOperation Operation)
{
    TLabel::Notification(AComponent, Operation);
    ReleaseRemovedDataSource(FDataLink, AComponent, Operation);
}

void TDBText::Dispatch(TMessage& Message)
{
    if (AnswerDataLink(Message, FDataLink))
        return;
    TLabel::Dispatch(Message);
}

void TDBText::SetDisplayFormat(const std::string& Value)
{
    FDisplayFormat = Value;
    // A new format changes no data, so the caption is rebuilt here rather than left until the next
    // notice.
    DataChange();
}

void TDBText::DataChange()
{
    TField* field = FDataLink->Field();
    // Without a field the caption is cleared, so no text of an earlier record or source remains.
    SetCaption(field ? FormatFieldText(*field, FDisplayFormat) : std::string());
}

}   // namespace vcl
