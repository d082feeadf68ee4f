/*
 * Turns clicks on a row of ten child buttons into calls on the linked data set. Notices from the
 * data set reach the navigator through its data link, and each one recomputes which buttons are
 * enabled from the current state. A click goes to BtnClick, which asks ButtonEnabled again, then
 * runs BeforeAction, the action and the click handler in that order. Layout is separate: it
 * depends only on the visible set and the client size.
 */
#include "vcl/dbctrls/db_navigator.h"

#include <array>

#include "vcl/controls/controls_classes.h"
#include "vcl/data/data_classes.h"
#include "vcl/data/data_link.h"
#include "vcl/data/data_link_message.h"
#include "vcl/widgets/button_control.h"
#include "vcl/widgets/dialogs.h"
#include "vcl/widgets/widgets_classes.h"

namespace vcl {

namespace {

void RegisterAll()
{
    using C = TDBNavigator;
    auto navigator = RegisterClass<C, TCustomControl>("TDBNavigator");
    // The defaults given here repeat what a new navigator starts with, such as true for
    // ConfirmDelete and all ten VisibleButtons; change both places together.
    PublishStandardProperties(navigator, clBtnFace, false)
        .Property("ConfirmDelete", &C::ConfirmDelete, &C::SetConfirmDelete, true)
        .Property("DataSource", &C::DataSource, &C::SetDataSource, static_cast<TDataSource*>(nullptr))
        .Property("VisibleButtons", &C::VisibleButtons, &C::SetVisibleButtons, AllNavButtons)
        .Property("BeforeAction", &C::BeforeAction, &C::SetBeforeAction)
        .Property("OnClick", &C::OnNavClick, &C::SetOnNavClick);
}

}   // namespace

const TTypeInfo* TTypeInfoOf<TNavigateBtn>::Get()
{
    // The names follow the enumerators, nbFirst 0 to nbRefresh 9. A new button also needs a hint,
    // a glyph, a case in ButtonEnabled and DoAction, and room in FButtons and TNavButtonSet, which
    // are both sized 10.
    static const TTypeInfo info = TTypeInfo::Enumeration("TNavigateBtn",
                                                         {"nbFirst", "nbPrior", "nbNext", "nbLast", "nbInsert",
                                                          "nbDelete", "nbEdit", "nbPost", "nbCancel", "nbRefresh"});
    return &info;
}

const TTypeInfo* TTypeInfoOf<TNavButtonSet>::Get()
{
    static const TTypeInfo info = TTypeInfo::Set("TNavButtonSet", TTypeInfoOf<TNavigateBtn>::Get());
    return &info;
}

const TTypeInfo* TTypeInfoOf<TNavClick>::Get()
{
    static const TTypeInfo info = TTypeInfo::Method<TNavClick>("TNavClick");
    return &info;
}

void RegisterDBNavigatorClasses()
{
    // The comma operator runs the calls left to right, so the lower layers are registered before
    // this class. A static initializer runs once; if it throws, the next call tries again.
    static const bool registered = (RegisterWidgetsClasses(), RegisterDataClasses(), RegisterAll(), true);
    (void)registered;
}

// Every notice of the data set may change which buttons are enabled.
class TDBNavigator::TNavLink : public TDataLink {
public:
    explicit TNavLink(TDBNavigator* Navigator) : FNavigator(Navigator) {}

protected:
    void ActiveChanged() override { FNavigator->UpdateButtons(); }
    void EditingChanged() override { FNavigator->UpdateButtons(); }
    void DataSetChanged() override { FNavigator->UpdateButtons(); }

private:
    TDBNavigator* FNavigator;
};

// One button: a face with the glyph of its action, grey while disabled.
class TDBNavigator::TNavButton : public TButtonControl {
public:
    TNavButton(TDBNavigator* Navigator, TNavigateBtn Kind)
        : TButtonControl(Navigator), FNavigator(Navigator), FKind(Kind)
    {
        // Indexed by Kind, so the order must be that of TNavigateBtn.
        static const char* const hints[] = {"First record",  "Prior record",  "Next record", "Last record",
                                            "Insert record", "Delete record", "Edit record", "Post edit",
                                            "Cancel edit",   "Refresh data"};
        // Keeps the Tab key from stopping at every button of the row.
        SetTabStop(false);
        SetHint(hints[Kind]);   // shown while the navigator's ShowHint holds
    }

protected:
    void Click() override
    {
        TButtonControl::Click();
        // The button decides nothing itself; BtnClick checks whether the action is allowed, so
        // clicks and direct calls follow the same rules.
        FNavigator->BtnClick(FKind);
    }

    void Paint() override
    {
        TCanvas& canvas = *Canvas();
        TRect face = ClientRect();
        DrawButtonFace(canvas, face, Pressed());
        // A pressed glyph moves one pixel right and down: on a face from 0 to 24 its centre goes
        // from 12 to 13.
        const int shift = Pressed() ? 1 : 0;
        PaintGlyph(canvas, face, (face.Left + face.Right) / 2 + shift, (face.Top + face.Bottom) / 2 + shift);
    }

private:
    void PaintGlyph(TCanvas& Canvas, const TRect& Face, int X, int Y)
    {
        const TColor ink = Enabled() ? clBtnText : clGrayText;
        // A polygon is filled with the brush and outlined with the pen, so both need the ink
        // colour.
        Canvas.Brush()->SetColor(ink);
        Canvas.Pen()->SetColor(ink);
        // Tip and Back are x positions, and their order gives the direction: nbPrior passes X - 2
        // and X + 2 and points left, nbNext swaps them and points right.
        const auto triangle = [&](int Tip, int Back) {   // points left when Tip < Back
            const std::array<TPoint, 3> points{TPoint{Back, Y - 4}, TPoint{Tip, Y}, TPoint{Back, Y + 4}};
            Canvas.Polygon(points);
        };
        switch (FKind) {
        case nbFirst:
            Canvas.FillRect({X - 5, Y - 4, X - 3, Y + 5});
            triangle(X - 2, X + 2);
            break;
        case nbPrior: triangle(X - 2, X + 2); break;
        case nbNext: triangle(X + 2, X - 2); break;
        case nbLast:
            triangle(X + 1, X - 3);
            Canvas.FillRect({X + 3, Y - 4, X + 5, Y + 5});
            break;
        case nbInsert:
            Canvas.FillRect({X - 5, Y - 1, X + 6, Y + 1});
            Canvas.FillRect({X - 1, Y - 5, X + 1, Y + 6});
            break;
        case nbDelete: Canvas.FillRect({X - 5, Y - 1, X + 6, Y + 1}); break;
        case nbEdit: {
            const std::array<TPoint, 3> points{TPoint{X - 4, Y + 2}, TPoint{X, Y - 2}, TPoint{X + 4, Y + 2}};
            Canvas.Polygon(points);
            break;
        }
        case nbPost:
        case nbCancel:
        case nbRefresh: {
            static const char* const glyphs[] = {"\u2713", "\u2717", "\u21BB"};
            // A clear brush lets the button face show behind the character; the solid style is put
            // back below for later drawing on this canvas.
            Canvas.Brush()->SetStyle(bsClear);
            Canvas.Font()->SetColor(ink);
            // Subtracting nbPost (7) maps nbPost, nbCancel and nbRefresh to 0, 1 and 2, so these
            // three must stay adjacent and in this order.
            Canvas.TextRect(Face, glyphs[FKind - nbPost], TTextFormat{tfCenter, tfVerticalCenter});
            Canvas.Brush()->SetStyle(bsSolid);
            break;
        }
        }
    }

    TDBNavigator* FNavigator;
    TNavigateBtn FKind;
};

TDBNavigator::TDBNavigator(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetColor(clBtnFace);
    FDataLink = new TNavLink(this);   // owned: freed by the destructor
    // All ten buttons must exist before the sizing and updating below, since LayoutButtons and
    // UpdateButtons use every slot without a null check.
    for (int i = nbFirst; i <= nbRefresh; ++i) {
        FButtons[i] = new TNavButton(this, static_cast<TNavigateBtn>(i));   // owned and parented: freed with this
        FButtons[i]->SetParent(this);
    }
    SetBounds(0, 0, 240, 25);
    LayoutButtons();
    UpdateButtons();
}

TDBNavigator::~TDBNavigator()
{
    // The link holds a plain pointer to this navigator, so it must not outlive it.
    delete FDataLink;
    FDataLink = nullptr;
}

TDataSource* TDBNavigator::DataSource() const
{
    return FDataLink->DataSource();
}

void TDBNavigator::SetDataSource(TDataSource* Value)
{
    SetControlDataSource(*FDataLink, *this, Value);
    // Done here as well, so the buttons are right whether or not the change of source brings a
    // notice.
    UpdateButtons();
}

void TDBNavigator::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    ReleaseRemovedDataSource(FDataLink, AComponent, Operation);
}

void TDBNavigator::Dispatch(TMessage& Message)
{
    // A message answered for the data link ends here; the others take the inherited path.
    if (AnswerDataLink(Message, FDataLink))
        return;
    TCustomControl::Dispatch(Message);
}

void TDBNavigator::SetVisibleButtons(TNavButtonSet Value)
{
    FVisibleButtons = Value;
    LayoutButtons();
}

void TDBNavigator::WMSize(TMessage& Message)
{
    // The inherited handling comes first, and the buttons are then laid out from the client size.
    TCustomControl::WMSize(Message);
    LayoutButtons();
}

// The width is shared out evenly; the pixels left over go one each to the first buttons.
void TDBNavigator::LayoutButtons()
{
    int shown = 0;
    for (int i = nbFirst; i <= nbRefresh; ++i)
        shown += FVisibleButtons.Contains(static_cast<TNavigateBtn>(i)) ? 1 : 0;
    // With no button shown both values are 0, which avoids a division by zero.
    const int width = shown ? ClientWidth() / shown : 0;
    int spare = shown ? ClientWidth() % shown : 0;
    int x = 0;
    for (int i = nbFirst; i <= nbRefresh; ++i) {
        const bool visible = FVisibleButtons.Contains(static_cast<TNavigateBtn>(i));
        FButtons[i]->SetVisible(visible);
        if (!visible)
            continue;
        // For example, 245 pixels and ten buttons give width 24 and spare 5: the first five get
        // 25, the rest 24, and the row ends exactly at 245. Hidden buttons are skipped above and
        // use up no spare pixel.
        const int w = width + (spare-- > 0 ? 1 : 0);
        FButtons[i]->SetBounds(x, 0, w, ClientHeight());
        x += w;
    }
}

TRect TDBNavigator::ButtonRect(TNavigateBtn Button) const
{
    const TNavButton* button = FButtons[Button];
    // The buttons are children of the navigator, so their bounds are already in its client
    // coordinates.
    return button->Visible() ? button->BoundsRect() : TRect{};
}

bool TDBNavigator::ButtonEnabled(TNavigateBtn Button) const
{
    // This test must come first: the code below uses the data set without a null check and relies
    // on the link being active.
    if (!FDataLink->Active() || !Enabled())
        return false;
    const TDataSet* dataSet = FDataLink->DataSet();
    const TDataSetState state = dataSet->State();
    const bool editing = state == dsEdit || state == dsInsert;
    // Either the data set or the link can forbid changes; both must allow them.
    const bool canModify = dataSet->CanModify() && !FDataLink->ReadOnly();
    switch (Button) {
    case nbFirst:
    case nbPrior: return !dataSet->Bof() && !dataSet->IsEmpty();
    case nbNext:
    case nbLast: return !dataSet->Eof();
    // Insert and Delete stay enabled during an edit, unlike Edit and Refresh. In dsEdit on a
    // modifiable set with records, Post, Cancel, Insert and Delete are on.
    case nbInsert: return canModify;
    case nbDelete: return canModify && !dataSet->IsEmpty();
    case nbEdit: return canModify && !editing;
    case nbPost:
    case nbCancel: return editing;
    case nbRefresh: return !editing;
    }
    return false;
}

void TDBNavigator::UpdateButtons()
{
    for (int i = nbFirst; i <= nbRefresh; ++i)
        FButtons[i]->SetEnabled(ButtonEnabled(static_cast<TNavigateBtn>(i)));
}

void TDBNavigator::BtnClick(TNavigateBtn Button)
{
    // Checked afresh, not read from the button, because a caller may come here directly and for a
    // hidden button.
    if (!ButtonEnabled(Button))
        return;
    // An exception from this handler leaves the function, so neither the action nor the click
    // handler runs; one from the action likewise skips the click handler.
    if (FBeforeAction)
        FBeforeAction(this, Button);
    DoAction(Button);
    if (FOnNavClick)
        FOnNavClick(this, Button);
}

void TDBNavigator::DoAction(TNavigateBtn Button)
{
    // No check is made here: BtnClick is the caller and has already found the button enabled,
    // which implies an active link.
    TDataSet* dataSet = FDataLink->DataSet();
    switch (Button) {
    case nbFirst: dataSet->First(); break;
    case nbPrior: dataSet->Prior(); break;
    case nbNext: dataSet->Next(); break;
    case nbLast: dataSet->Last(); break;
    case nbInsert: dataSet->Insert(); break;
    case nbDelete:
        // The dialog opens only when ConfirmDelete is set. Any answer but OK keeps the record, yet
        // BtnClick still fires the click handler afterwards.
        if (!FConfirmDelete || MessageDlg("Delete record?", mtConfirmation, mbOKCancel) == mrOk)
            dataSet->Delete();
        break;
    case nbEdit: dataSet->Edit(); break;
    case nbPost: dataSet->Post(); break;
    case nbCancel: dataSet->Cancel(); break;
    case nbRefresh: dataSet->Refresh(); break;
    }
}

}   // namespace vcl
