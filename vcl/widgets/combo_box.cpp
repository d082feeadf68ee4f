/*
 * Runs a combo box made of three parts: the field the combo paints itself, an edit part for typed
 * text, and a popup list created when first opened. The combo holds the keyboard focus and passes
 * keys to the open list, to its own closed-state handling or to the edit part. Text and FItemIndex
 * are kept in step whichever of them changes, with FQuietText and FFromCombo stopping an update
 * from coming back as a new change. A person's choice or typing ends in Change, while values set
 * in code fire no OnChange. Opening runs DropDown before the list is measured, and closing applies
 * the choice before CloseUp.
 */
#include "vcl/widgets/combo_box.h"

#include <algorithm>
#include <utility>

#include "vcl/controls/application.h"
#include "vcl/controls/controls_classes.h"
#include "vcl/controls/form.h"
#include "vcl/controls/popup_window.h"
#include "vcl/controls/winapi.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/widgets/button_control.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/scroll_bar.h"

namespace vcl {

namespace {

constexpr int WheelRows = 3;   // rows one notch of the wheel scrolls

// Folds only the 26 ASCII letters, whatever the locale; other bytes, those of UTF-8 sequences
// included, pass unchanged.
char LowerAscii(char C)
{
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

// Hands out the combo's own list. Its property is published without a setter, so the list is
// filled in place and not replaced.
TStrings* PublishedItems(TCustomComboBox& Combo)
{
    return Combo.Items();
}

// The order of the properties matters because csDropDownList drops a Text that no item has, so
// Items must be there first. ItemIndex comes last and can pick one of several equal items, where
// Text alone finds the first.
void RegisterAll()
{
    RegisterClass<TCustomComboBox, TCustomControl>("TCustomComboBox");
    // Style before Items before Text before ItemIndex: each is read with the ones before it in place.
    auto combo = RegisterClass<TComboBox, TCustomComboBox>("TComboBox");
    PublishStandardProperties(combo, clWindow, true)
        .Property("DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount, 8)
        .Property("Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle, csDropDown)
        .Property("Items", &PublishedItems, nullptr)
        .Property("Text", &TControl::Text, &TControl::SetText, std::string())
        .Property("ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex, -1);
    PublishStandardEvents(combo, TKeyEvents::With)
        .Property("OnChange", &TCustomComboBox::OnChange, &TCustomComboBox::SetOnChange)
        .Property("OnCloseUp", &TCustomComboBox::OnCloseUp, &TCustomComboBox::SetOnCloseUp)
        .Property("OnDropDown", &TCustomComboBox::OnDropDown, &TCustomComboBox::SetOnDropDown);
}

}   // namespace

const TTypeInfo* TTypeInfoOf<TComboBoxStyle>::Get()
{
    static const TTypeInfo info = TTypeInfo::Enumeration("TComboBoxStyle", {"csDropDown", "csDropDownList"});
    return &info;
}

void RegisterComboBoxClasses()
{
    static const bool registered = (RegisterControlsClasses(), RegisterAll(), true);
    (void)registered;
}

// ---- the typed text of csDropDown: an edit without a frame that reports
// to the combo, which keeps the focus and hands it the keys

class TCustomComboBox::TEditPart : public TCustomEdit {
public:
    explicit TEditPart(TCustomComboBox& Combo) : TCustomEdit(&Combo), FCombo(Combo)
    {
        // The combo sets this part's size in LayoutEditPart and is itself the tab stop.
        SetAutoSize(false);
        SetTabStop(false);
    }

    // Shows text that comes from the combo. The flag keeps Change from reporting it back, which
    // would fire the combo's OnChange for text nobody typed.
    void ShowText(const std::string& Value)
    {
        FFromCombo = true;
        SetText(Value);
        FFromCombo = false;
    }
    // These two open the edit's protected key handling to the combo, which receives the keyboard
    // messages.
    void ForwardKey(WORD& Key, TShiftState Shift) { EditKey(Key, Shift); }
    void ForwardChar(char Key) { EditChar(Key); }
    // Called by the combo from its own focus messages, as this part does not hold the focus
    // itself.
    void FocusChanged(bool Focused)
    {
        if (!Focused) {
            StopCaret();
            return;
        }
        SelectAll();
        StartCaret();
    }

protected:
    // The combo paints the frame round both the text and the button.
    int FrameWidth() const override { return 0; }
    // While the list is open the keys go to it first, so the edit does not present itself as
    // focused.
    bool HasEditFocus() const override { return FCombo.Focused() && !FCombo.FDroppedDown; }
    // A request to focus the edit is turned into focus for the combo.
    void FocusEdit() override
    {
        if (FCombo.CanFocus())
            FCombo.SetFocus();
    }
    void Change() override
    {
        const TAliveGuard alive(this);   // the combo's OnChange may free it, and this part with it
        if (!FFromCombo)
            FCombo.EditPartChanged(Text());
        if (alive)
            TCustomEdit::Change();
    }

private:
    TCustomComboBox& FCombo;
    bool FFromCombo = false;
};

// ---- the list window: a popup of its own under the combo (above it
// without room on the screen below); a press outside it closes it

class TCustomComboBox::TDropList : public TPopupWindow {
public:
    explicit TDropList(TCustomComboBox& Combo) : TPopupWindow(&Combo, wkPopupMenu), FCombo(Combo)
    {
        // Without csClickEvents and csDoubleClicks the list works from plain presses and releases,
        // handled below.
        SetControlStyle({});
    }

    void Open();
    void Close();
    // Closing from outside discards the highlight; the combo keeps its item and text.
    void Dismiss() override { FCombo.CloseList(false); }
    int Highlight() const { return FHighlight; }
    // Clamped to the items and scrolled into view.
    void MoveHighlight(int Index);
    // The smallest of the three limits, but at least 1, so an empty list still opens with one
    // blank row. With 20 items, a DropDownCount of 8 and room for 5, it is 5.
    int Rows() const { return std::max(1, std::min({Count(), FCombo.FDropDownCount, FFitRows})); }
    void ItemsChanged();

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;

private:
    int Count() const { return FCombo.FItems.Count(); }
    // One pixel above the text line and one below; PaintItems draws the text a pixel down to
    // match.
    int ItemHeight() const { return FontEngine().Metrics(*Font()).LineHeight() + 2; }
    // The highest first row that still fills the list: 20 items in 8 rows give 12.
    int MaxTop() const { return std::max(0, Count() - Rows()); }
    bool HasScrollBar() const { return Count() > Rows(); }
    TRect InnerRect() const { return ClientRect().Inflate(-1, -1); }
    TRect ItemsRect() const;
    // Built afresh from the present layout at each call, so it keeps no state; a thumb drag is
    // remembered in FThumbGrab.
    TVScrollBar ScrollBar() const;
    // The item shown at Y, -1 outside the items.
    int ItemAt(TPoint P) const;
    void ScrollTo(int Top);
    void PaintItems(TCanvas& Canvas);

    TCustomComboBox& FCombo;
    int FTop = 0;
    int FHighlight = -1;
    int FThumbGrab = -1;   // while the thumb is dragged: where it was taken, from its top
    int FFitRows = 1;      // the rows the screen has room for, above or below the combo
};

// As many rows as DropDownCount asks for and the screen has room for on
// the roomier side of the combo; the others scroll.
void TCustomComboBox::TDropList::Open()
{
    // The font comes first because ItemHeight, and with it the number of rows, is measured from
    // it.
    Font()->Assign(FCombo.Font());
    const TPoint top = ScreenPoint(FCombo, {0, 0});
    const TRect screen = Application()->Backend().ScreenRect(top);
    // For a screen from 0 to 768 and a combo 21 high at 700, there are 47 pixels below and 700
    // above, so 700 counts.
    const int room = std::max(screen.Bottom - top.Y - FCombo.Height(), top.Y - screen.Top);
    // The 2 is the frame's top and bottom line. This must be set before MoveHighlight, which
    // scrolls by Rows().
    FFitRows = std::max(1, (room - 2) / ItemHeight());
    FTop = 0;
    FHighlight = -1;
    if (FCombo.FItemIndex >= 0)
        MoveHighlight(FCombo.FItemIndex);
    Popup(FCombo, FCombo.ClientRect(), {FCombo.Width(), Rows() * ItemHeight() + 2}, psBelow);
}

void TCustomComboBox::TDropList::Close()
{
    FThumbGrab = -1;
    Hide();
}

void TCustomComboBox::TDropList::MoveHighlight(int Index)
{
    if (Count() == 0)
        return;
    // Clamping here lets the key handling pass positions beyond either end.
    FHighlight = std::clamp(Index, 0, Count() - 1);
    if (FHighlight < FTop)
        FTop = FHighlight;
    // Scrolls just far enough to make the item the last row: with 8 rows from 0, item 10 sets FTop
    // to 10 - 8 + 1 = 3.
    if (FHighlight >= FTop + Rows())
        FTop = FHighlight - Rows() + 1;
    Invalidate();
}

void TCustomComboBox::TDropList::ItemsChanged()
{
    // An emptied list gives -1, which is no highlight; FTop is pulled back if the items no longer
    // reach that far.
    FHighlight = std::min(FHighlight, Count() - 1);
    FTop = std::clamp(FTop, 0, MaxTop());
    Invalidate();
}

// Moves the rows only; the highlight stays on its item and may scroll out of view.
void TCustomComboBox::TDropList::ScrollTo(int Top)
{
    Top = std::clamp(Top, 0, MaxTop());
    if (Top == FTop)
        return;
    FTop = Top;
    Invalidate();
}

// ---- list layout: a 1-pixel frame, the rows, the scroll bar on the right

TRect TCustomComboBox::TDropList::ItemsRect() const
{
    TRect r = InnerRect();
    if (HasScrollBar())
        r.Right = std::max(r.Left, r.Right - TVScrollBar::Width);
    return r;
}

TVScrollBar TCustomComboBox::TDropList::ScrollBar() const
{
    const TRect inner = InnerRect();
    // The bar fills the strip ItemsRect leaves on the right; the numbers are the total, the rows
    // shown and the first of them.
    return {{ItemsRect().Right, inner.Top, inner.Right, inner.Bottom}, Count(), Rows(), FTop};
}

int TCustomComboBox::TDropList::ItemAt(TPoint P) const
{
    const TRect items = ItemsRect();
    if (!items.Contains(P))
        return -1;
    // With rows 15 high and FTop at 3, a point 32 pixels down is in row 2 and gives item 5. Blank
    // space below the last item gives -1.
    const int index = FTop + (P.Y - items.Top) / ItemHeight();
    return index < Count() ? index : -1;
}

// ---- list input

void TCustomComboBox::TDropList::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TPopupWindow::MouseDown(Button, Shift, X, Y);
    const TPoint p{X, Y};
    if (Button != mbLeft)
        return;
    if (!HasScrollBar() || !ScrollBar().Bar.Contains(p)) {
        // A press only highlights; the choice waits for the release, so the pointer can still move
        // to another item.
        if (const int index = ItemAt(p); index >= 0)
            MoveHighlight(index);
        return;
    }
    // This is where a drag can begin: Press sets FThumbGrab when the thumb is taken and returns
    // the row to scroll to.
    ScrollTo(ScrollBar().Press(p, FThumbGrab));
}

void TCustomComboBox::TDropList::MouseMove(TShiftState Shift, int X, int Y)
{
    TPopupWindow::MouseMove(Shift, X, Y);
    // The base call may have run a handler that closed the list.
    if (!Visible())
        return;
    // During a drag the pointer only scrolls, even when it strays over the items.
    if (FThumbGrab >= 0) {
        ScrollTo(ScrollBar().Drag(Y, FThumbGrab));
        return;
    }
    const int index = ItemAt({X, Y});
    if (index >= 0 && index != FHighlight)
        MoveHighlight(index);
}

// A release on an item chooses it: after a click in the list, or at the
// end of a drag from the combo into the list. Any other release keeps the
// list open.
void TCustomComboBox::TDropList::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TPopupWindow::MouseUp(Button, Shift, X, Y);
    if (!Visible() || Button != mbLeft)
        return;
    // Remembered before the reset, so that letting go of the thumb over an item does not choose
    // it.
    const bool dragging = FThumbGrab >= 0;
    FThumbGrab = -1;
    if (!dragging && ItemAt({X, Y}) >= 0)
        FCombo.CloseList(true);
}

// The highlight stays under the pointer as the items scroll past it.
bool TCustomComboBox::TDropList::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TPopupWindow::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    // A notch is 120, so one notch up scrolls 3 rows back. Multiplying before dividing lets
    // smaller steps count: a delta of 40 still moves one row.
    ScrollTo(FTop - WheelDelta * WheelRows / 120);
    if (const int index = ItemAt(MousePos); index >= 0)
        MoveHighlight(index);
    return true;
}

// ---- list painting

void TCustomComboBox::TDropList::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect frame = ClientRect();
    Frame3D(&canvas, frame, clWindowFrame, clWindowFrame, 1);
    PaintItems(canvas);
    if (HasScrollBar())
        ScrollBar().Paint(canvas);
}

void TCustomComboBox::TDropList::PaintItems(TCanvas& Canvas)
{
    const TRect items = ItemsRect();
    Canvas.Brush()->SetColor(clWindow);
    Canvas.FillRect(items);
    const int height = ItemHeight();
    for (int row = 0; row < Rows() && FTop + row < Count(); ++row) {
        const int index = FTop + row;
        const int top = items.Top + row * height;
        // Cut to the items' area, so a row that does not fit whole stays off the frame.
        const TRect r = TRect{items.Left, top, items.Right, top + height}.Intersect(items);
        const bool highlighted = index == FHighlight;
        Canvas.Brush()->SetColor(highlighted ? clHighlight : clWindow);
        Canvas.Font()->SetColor(highlighted ? clHighlightText : clWindowText);
        Canvas.TextRect(r, r.Left + 2, r.Top + 1, FCombo.FItems.Strings(index));
    }
}

// ---- the combo

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle({csClickEvents, csDoubleClicks});
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    // The height of 0 is a placeholder, as SetBounds works it out from the font. The edit part
    // does not exist yet at this call.
    SetBounds(0, 0, 145, 0);
    FItems.SetOnChange([this](TObject*) { ItemsChanged(); });
    CreateEditPart();
}

TCustomComboBox::~TCustomComboBox()
{
    // Unhooked first, so that tearing down the items cannot call ItemsChanged on a half-destroyed
    // combo.
    FItems.SetOnChange(nullptr);
    // The list refers back to the combo, so it goes while the combo's members still exist. FList
    // is already null while the list is being destroyed.
    delete std::exchange(FList, nullptr);
}

void TCustomComboBox::Notification(TComponent* AComponent, TOperation Operation)
{
    TCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // Both parts are owned components that can be freed from elsewhere; clearing the pointers
    // keeps the null checks in this class valid.
    if (AComponent == FList)
        FList = nullptr;
    if (AComponent == FEditPart)
        FEditPart = nullptr;
}

// The height asked for is ignored: it follows from the font, as for a single-line edit.
void TCustomComboBox::SetBounds(int ALeft, int ATop, int AWidth, int)
{
    TCustomControl::SetBounds(ALeft, ATop, AWidth, TCustomEdit::AutoHeight(*Font()));
    LayoutEditPart();
}

void TCustomComboBox::CMFontChanged(TMessage& Message)
{
    TCustomControl::CMFontChanged(Message);
    // A new font changes the automatic height; the 0 is ignored.
    SetBounds(Left(), Top(), Width(), 0);
}

void TCustomComboBox::WMSize(TMessage& Message)
{
    TCustomControl::WMSize(Message);
    LayoutEditPart();
}

// The 2 pixels are the two rings of the sunken frame drawn in Paint.
TRect TCustomComboBox::InnerRect() const
{
    return ClientRect().Inflate(-2, -2);
}

TRect TCustomComboBox::ButtonRect() const
{
    const TRect inner = InnerRect();
    // In a combo narrower than its button, the button shrinks rather than reaching over the left
    // frame.
    return {std::max(inner.Right - ButtonWidth, inner.Left), inner.Top, inner.Right, inner.Bottom};
}

void TCustomComboBox::CreateEditPart()
{
    FEditPart = new TEditPart(*this);   // owned: freed with this control
    FEditPart->SetParent(this);
    FEditPart->SetParentColor(true);
    // The part takes over the combo's present state here; later changes reach it through the
    // message handlers and SetStyle.
    FEditPart->SetEnabled(Enabled());
    FEditPart->SetVisible(FStyle == csDropDown);
    FEditPart->ShowText(Text());
    LayoutEditPart();
}

// Null in csDropDownList although the hidden part still exists, so a null check by the callers is
// also the test for the style.
TCustomComboBox::TEditPart* TCustomComboBox::EditPart() const
{
    return FStyle == csDropDown ? FEditPart : nullptr;
}

void TCustomComboBox::LayoutEditPart()
{
    // SetBounds also runs in the constructor, before the part is created.
    if (!FEditPart)
        return;
    const TRect inner = InnerRect();
    FEditPart->SetBounds(inner.Left, inner.Top, ButtonRect().Left - inner.Left, inner.Height());
}

// ---- items, index and text

void TCustomComboBox::SetItemIndex(int Value)
{
    // An index outside the items means no item, and the text is then emptied, typed text included.
    if (Value < -1 || Value >= FItems.Count())
        Value = -1;
    FItemIndex = Value;
    ShowItemText();
}

void TCustomComboBox::ShowItemText()
{
    // Set quietly, so that CMTextChanged does not look the index up again; with two equal items
    // the lookup would move the choice to the first.
    SetTextQuietly(FItemIndex >= 0 ? FItems.Strings(FItemIndex) : std::string());
    if (TEditPart* part = EditPart())
        part->SelectAll();
    Invalidate();
}

void TCustomComboBox::SetTextQuietly(const std::string& Value)
{
    // SetText comes back through CMTextChanged, which reads this flag and then leaves FItemIndex
    // alone.
    FQuietText = true;
    SetText(Value);
    FQuietText = false;
}

// Text set in code chooses the item that has it; csDropDownList shows
// nothing when none has it.
void TCustomComboBox::CMTextChanged(TMessage& Message)
{
    TCustomControl::CMTextChanged(Message);
    if (!FQuietText) {
        FItemIndex = FItems.IndexOf(Text());
        if (FStyle == csDropDownList) {
            // Sets the text to the matching item's, or to nothing. The quiet change comes back
            // through this method, which then updates the edit part and repaints.
            ShowItemText();
            return;
        }
    }
    // Text just typed is already in the part, so it is not set again, which would disturb the edit
    // in the middle of typing.
    if (FEditPart && FEditPart->Text() != Text())
        FEditPart->ShowText(Text());
    Invalidate();
}

void TCustomComboBox::ItemsChanged()
{
    // In csDropDownList the index leads and the text follows it; in csDropDown the text is left as
    // typed and the index is looked up anew.
    if (FStyle == csDropDownList) {
        if (FItemIndex >= FItems.Count())
            FItemIndex = -1;
        ShowItemText();
    } else {
        FItemIndex = FItems.IndexOf(Text());
    }
    if (FList)
        FList->ItemsChanged();
    Invalidate();
}

void TCustomComboBox::EditPartChanged(const std::string& Value)
{
    // Text and index are both in place before Change, so an OnChange handler reads a matching
    // pair. Change stays last because the handler may free the combo.
    SetTextQuietly(Value);
    FItemIndex = FItems.IndexOf(Value);
    Change();
}

void TCustomComboBox::ChooseItem(int Index)
{
    if (Index < 0 || Index >= FItems.Count())
        return;
    // The text is compared as well as the index, so choosing the current item still replaces a
    // text that differs from it. Only a real change reaches OnChange.
    if (Index == FItemIndex && Text() == FItems.Strings(Index))
        return;
    FItemIndex = Index;
    ShowItemText();
    Change();
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value)
{
    if (Value == FStyle)
        return;
    // Closed while FStyle still has its old value, so that CloseList repaints the part that was in
    // use.
    CloseList(false);
    FStyle = Value;
    if (FEditPart) {   // hidden, not freed: this may run inside its own handler
        FEditPart->SetVisible(Value == csDropDown);
        FEditPart->FocusChanged(Value == csDropDown && Focused());
    }
    // Typed text that matches no item is dropped here. Going the other way needs no step, as the
    // hidden part has been kept up to date with the text.
    if (Value == csDropDownList) {
        FItemIndex = FItems.IndexOf(Text());
        ShowItemText();
    }
    Invalidate();
}

void TCustomComboBox::SetDropDownCount(int Value)
{
    // At least one row, which also keeps the page step in ClosedKey from going negative.
    FDropDownCount = std::max(Value, 1);
}

// ---- events

void TCustomComboBox::Change()
{
    CallEvent(FOnChange, this);
}

void TCustomComboBox::DropDown()
{
    if (FOnDropDown)
        FOnDropDown(this);
}

void TCustomComboBox::CloseUp()
{
    if (FOnCloseUp)
        FOnCloseUp(this);
}

// ---- opening and closing

void TCustomComboBox::SetDroppedDown(bool Value)
{
    if (Value)
        OpenList();
    else
        CloseList(false);
}

void TCustomComboBox::OpenList()
{
    if (FDroppedDown || !GetParentForm(this) || !Showing() || !Enabled())
        return;
    // Runs before the list is measured, so an OnDropDown handler can still fill the items.
    DropDown();
    if (!FList)
        FList = new TDropList(*this);   // owned: freed with this control
    // Set before Open, so the combo already counts as open while the popup is being shown.
    FDroppedDown = true;
    FList->Open();
    if (TEditPart* part = EditPart())
        part->Invalidate();
    Invalidate();
}

void TCustomComboBox::CloseList(bool Choose)
{
    if (!FDroppedDown)
        return;
    // Cleared first, so that a nested call, from a lost focus or a handler for instance, returns
    // at once and CloseUp runs once per opening.
    FDroppedDown = false;
    // Read before Close; -1 stands for no highlight, and ChooseItem ignores it.
    const int chosen = FList ? FList->Highlight() : -1;
    if (FList)
        FList->Close();
    if (TEditPart* part = EditPart())
        part->Invalidate();
    Invalidate();
    if (Choose) {
        const TAliveGuard alive(this);   // OnChange may free the combo
        ChooseItem(chosen);
        if (!alive)
            return;
    }
    // OnCloseUp comes after OnChange, so its handler already sees the new item.
    CloseUp();
}

void TCustomComboBox::WMSetFocus(TMessage& Message)
{
    TCustomControl::WMSetFocus(Message);
    if (TEditPart* part = EditPart())
        part->FocusChanged(true);
    Invalidate();
}

void TCustomComboBox::WMKillFocus(TMessage& Message)
{
    TCustomControl::WMKillFocus(Message);
    // Losing the focus drops the highlight without choosing. Tab still chooses, because ListKey
    // closes the list before the focus moves.
    CloseList(false);
    if (TEditPart* part = EditPart())
        part->FocusChanged(false);
    Invalidate();
}

void TCustomComboBox::CMEnabledChanged(TMessage& Message)
{
    if (!Enabled())
        CloseList(false);
    if (FEditPart)
        FEditPart->SetEnabled(Enabled());
    TCustomControl::CMEnabledChanged(Message);
}

void TCustomComboBox::VisibleChanged()
{
    TCustomControl::VisibleChanged();
    // The popup is a window of its own and has to be closed separately when the combo is hidden.
    if (!Visible())
        CloseList(false);
}

// ---- input

void TCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    // In csDropDownList the whole field works as the button; in csDropDown a press on the text
    // belongs to the edit part.
    if (Button == mbLeft && (FStyle == csDropDownList || ButtonRect().Contains({X, Y}))) {
        if (!Focused() && CanFocus())
            SetFocus();
        SetDroppedDown(!FDroppedDown);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomComboBox::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // A key set to 0 was used up by the base or its OnKeyDown handler.
    if (Key == 0)
        return;
    // A key that neither the list nor the combo uses goes on to the edit part, if there is one.
    if (FDroppedDown ? ListKey(Key, Shift) : ClosedKey(Key, Shift))
        Key = 0;
    else if (TEditPart* part = EditPart())
        part->ForwardKey(Key, Shift);
}

// Keys of the open list; true when the key was used.
bool TCustomComboBox::ListKey(WORD Key, TShiftState Shift)
{
    // One row less than a full page, so a row stays in view as a landmark: with 8 rows, Page Down
    // moves by 7.
    const int page = FList->Rows() - 1;
    const int highlight = FList->Highlight();
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
        if (Shift.Contains(ssAlt)) {
            CloseList(true);
            return true;
        }
        // Without a highlight, either arrow starts at the first item.
        FList->MoveHighlight(highlight < 0 ? 0 : highlight + (Key == VK_UP ? -1 : 1));
        return true;
    case VK_PRIOR: FList->MoveHighlight(highlight - page); return true;
    case VK_NEXT: FList->MoveHighlight(highlight + page); return true;
    case VK_RETURN:
    case VK_F4: CloseList(true); return true;
    case VK_ESCAPE: CloseList(false); return true;
    case VK_TAB: CloseList(true); return false;   // and the focus moves on
    default: break;
    }
    // In csDropDown, Home and End are left to the edit part, where they move the caret.
    if (FStyle != csDropDownList || (Key != VK_HOME && Key != VK_END))
        return false;
    FList->MoveHighlight(Key == VK_HOME ? 0 : FItems.Count() - 1);
    return true;
}

// Keys of the closed combo; true when the key was used.
bool TCustomComboBox::ClosedKey(WORD Key, TShiftState Shift)
{
    if (Key == VK_F4 || ((Key == VK_DOWN || Key == VK_UP) && Shift.Contains(ssAlt))) {
        OpenList();
        return true;
    }
    const bool list = FStyle == csDropDownList;
    // This is -1 for an empty list. Down then gives -1 and Up gives 0; ChooseItem rejects both,
    // yet the key counts as used.
    const int last = FItems.Count() - 1;
    const int page = FDropDownCount - 1;
    int index = -1;
    switch (Key) {
    // From no item (-1), Up and Down both arrive at 0, the first item.
    case VK_UP: index = std::max(FItemIndex - 1, 0); break;
    case VK_DOWN: index = std::min(FItemIndex + 1, last); break;
    case VK_LEFT:
        // In csDropDown, Left and Right move the caret in the typed text.
        if (!list)
            return false;
        index = std::max(FItemIndex - 1, 0);
        break;
    case VK_RIGHT:
        if (!list)
            return false;
        index = std::min(FItemIndex + 1, last);
        break;
    // With a DropDownCount of 8 the step is 7: from item 10 Page Up goes to 3, and from item 3 to
    // 0.
    case VK_PRIOR: index = std::max(FItemIndex - page, 0); break;
    case VK_NEXT: index = std::min(FItemIndex + page, last); break;
    case VK_HOME:
        if (!list)
            return false;
        index = 0;
        break;
    case VK_END:
        if (!list)
            return false;
        index = last;
        break;
    default: return false;
    }
    ChooseItem(index);
    return true;
}

void TCustomComboBox::WMChar(TMessage& Message)
{
    TCustomControl::WMChar(Message);   // KeyPress and OnKeyPress first
    const char key = static_cast<char>(Message.WParam);
    if (key == 0)
        return;
    if (TEditPart* part = EditPart()) {
        part->ForwardChar(key);
        return;
    }
    // Control characters and the space start no search. The cast matters where char is signed:
    // bytes from 0x80 up would be negative and be skipped too.
    if (static_cast<unsigned char>(key) <= ' ')
        return;
    const int index = FindByLetter(key, FDroppedDown ? FList->Highlight() : FItemIndex);
    if (index < 0)
        return;
    // In the open list the letter only moves the highlight; when closed it chooses at once and
    // fires OnChange.
    if (FDroppedDown)
        FList->MoveHighlight(index);
    else
        ChooseItem(index);
}

int TCustomComboBox::FindByLetter(char Letter, int From) const
{
    const int count = FItems.Count();
    for (int step = 1; step <= count; ++step) {
        // Starts after From and wraps, reaching From itself last, so repeating a letter walks
        // through its items. For Ant, Bee, Ape and the letter a, From 0 gives 2 and From 2 gives
        // 0. A From of -1 starts at item 0, and an empty list never gets to the modulo.
        const int index = ((From < 0 ? -1 : From) + step) % count;
        const std::string item = FItems.Strings(index);
        if (!item.empty() && LowerAscii(item[0]) == LowerAscii(Letter))
            return index;
    }
    return -1;
}

// ---- painting

namespace {

// Where Text's ink ends, from where it is drawn (its width where no ink is kept).
int InkRight(TCanvas& Canvas, const std::string& Text)
{
    // Depends on the canvas's present font and brush colour, so Paint sets both before it asks for
    // a fitted text.
    const TTextInk* ink = FontEngine().TextInk(*Canvas.Font(), Text, ColorToPixel(Canvas.Brush()->Color()));
    return ink ? ink->Left + ink->Width : Canvas.TextWidth(Text);
}

// Text as its ink fits Width pixels: whole, or cut after a character and
// ended with an ellipsis (the ellipsis alone when not even one character fits).
std::string FittedText(TCanvas& Canvas, const std::string& Text, int Width)
{
    if (InkRight(Canvas, Text) <= Width)
        return Text;
    static const std::string ellipsis = "\u2026";
    for (size_t end = Text.size(); end > 0;) {
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so that no character is split: for
        // the bytes 61 C3 A9, end goes from 3 to 1 and leaves the one-byte letter.
        do
            --end;
        while (end > 0 && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80);
        std::string cut = Text.substr(0, end) + ellipsis;
        // The longest cut is tried first, so the first that fits keeps the most text; at 0 the
        // ellipsis is returned even if it is too wide.
        if (end == 0 || InkRight(Canvas, cut) <= Width)
            return cut;
    }
    // Reached only by an empty text with a negative width.
    return ellipsis;
}

}   // namespace

// sunken frame | text (highlighted while focused, csDropDownList) | button
void TCustomComboBox::EraseBackground(HDC) {}

void TCustomComboBox::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect inner = ClientRect();
    Frame3D(&canvas, inner, clBtnShadow, clBtnHighlight, 1);
    Frame3D(&canvas, inner, cl3DDkShadow, cl3DLight, 1);
    const TColor face = Enabled() ? Color() : clBtnFace;
    canvas.Brush()->SetColor(face);
    const TRect area{inner.Left + 1, inner.Top + 1, ButtonRect().Left - 1, inner.Bottom - 1};
    // The edit part draws the text itself, so only the face and the button are left to paint.
    if (EditPart()) {
        canvas.FillRect(inner);
        PaintButton(canvas);
        return;
    }
    // Fills just the margin between the frame and the text area, so those pixels are not painted
    // first in the face colour and then in the highlight.
    FillAround(&canvas, inner, area);   // the text fills the area
    PaintButton(canvas);
    const bool highlighted = Focused() && Enabled();
    canvas.Brush()->SetColor(highlighted ? clHighlight : face);
    canvas.Font()->SetColor(!Enabled() ? clGrayText : highlighted ? clHighlightText : Font()->Color());
    const int top = area.Top + (area.Height() - canvas.TextHeight(Text())) / 2;
    // A pixel clear of the button: the text starts a pixel in and ends a pixel before it.
    canvas.TextRect(area, area.Left + 1, top, FittedText(canvas, Text(), area.Width() - 2));
    if (highlighted)
        canvas.DrawFocusRect(area);
}

void TCustomComboBox::PaintButton(TCanvas& Canvas)
{
    TRect button = ButtonRect();
    // Empty when the combo is too narrow to leave room inside its frame.
    if (button.IsEmpty())
        return;
    DrawButtonFace(Canvas, button, FDroppedDown);
    if (FDroppedDown)
        button = button.Offset(1, 1);
    DrawArrow(Canvas, button, 4, false, Enabled() ? clBtnText : clGrayText);
}

}   // namespace vcl
