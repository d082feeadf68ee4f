/*
 * Keeps a scrolling list of strings with a selection mark for each, and turns keys, mouse and
 * wheel into changes of both. TItems reports each edit to the list, which moves FSelected,
 * FItemIndex and FAnchor along before change notifications go out. FSelected must have one entry
 * for each item, since painting and selecting index it directly. Most user input ends in
 * ChooseItem, which applies the modifiers and fires Click, while setters called from code change
 * the state silently. Layout is computed afresh from the client size, the row height and
 * FTopIndex, which SetTopIndex clamps.
 */
#include "vcl/widgets/list_box.h"

#include <algorithm>
#include <string>

#include "vcl/controls/controls_classes.h"
#include "vcl/graphics/font_engine.h"

namespace vcl {

namespace {

constexpr int WheelRows = 3;    // rows one notch of the wheel scrolls
constexpr int FrameWidth = 2;   // the sunken frame

// Gives the property a plain function to point at, as Items is overloaded on const.
TStrings* PublishedItems(TCustomListBox& List)
{
    return List.Items();
}

void RegisterAll()
{
    RegisterClass<TCustomListBox, TCustomControl>("TCustomListBox");
    // Items before ItemIndex: the index is read with the items in place.
    auto list = RegisterClass<TListBox, TCustomListBox>("TListBox");
    // ItemHeight reads back the height in effect rather than the 0 that means automatic, so its
    // Stored test compares with the font's height. Items has no setter: the strings are reached
    // through the object that the getter returns.
    PublishStandardProperties(list, clWindow, true)
        .Property("ExtendedSelect", &TCustomListBox::ExtendedSelect, &TCustomListBox::SetExtendedSelect, true)
        .Property("ItemHeight", &TCustomListBox::ItemHeight, &TCustomListBox::SetItemHeight, 0)
        .Stored([](TCustomListBox& L) { return L.ItemHeight() != TCustomListBox::FontItemHeight(*L.Font()); })
        .Property("MultiSelect", &TCustomListBox::MultiSelect, &TCustomListBox::SetMultiSelect, false)
        .Property("Style", &TCustomListBox::Style, &TCustomListBox::SetStyle, lbStandard)
        .Property("Items", &PublishedItems, nullptr)
        .Property("ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex, -1);
    PublishStandardEvents(list, TKeyEvents::With)
        .Property("OnDrawItem", &TCustomListBox::OnDrawItem, &TCustomListBox::SetOnDrawItem);
}

// Changes only A to Z and leaves other bytes as they are, whatever the locale.
char LowerAscii(char C)
{
    return C >= 'A' && C <= 'Z' ? static_cast<char>(C - 'A' + 'a') : C;
}

}   // namespace

// The items, keeping each item's selection with it as others come and go.
// The list hears of a change only once the selection follows it.
class TCustomListBox::TItems : public TStringList {
public:
    explicit TItems(TCustomListBox& List) : FList(List) {}

    void Insert(int Index, const std::string& S) override
    {
        // Holding back the notification matters: ItemsChanged would first pad FSelected at its
        // end, and ItemInserted would then add a second entry. With three items and the last
        // selected, inserting at 0 must turn 0,0,1 into 0,0,0,1, not into five marks.
        Held([&] { TStringList::Insert(Index, S); });
        FList.ItemInserted(Index);
        Changed();
    }
    void Delete(int Index) override
    {
        Held([&] { TStringList::Delete(Index); });
        // Runs after the string is gone, so Count() in ItemDeleted is already the new count.
        FList.ItemDeleted(Index);
        Changed();
    }
    void Exchange(int Index1, int Index2) override
    {
        Held([&] { TStringList::Exchange(Index1, Index2); });
        std::vector<bool>& selected = FList.FSelected;
        // Elements of a vector<bool> are proxies, not bool references, hence its own static swap.
        if (Index1 != Index2 && static_cast<size_t>(std::max(Index1, Index2)) < selected.size())
            std::vector<bool>::swap(selected[static_cast<size_t>(Index1)], selected[static_cast<size_t>(Index2)]);
        Changed();
    }

protected:
    void Changed() override
    {
        // The base class reports from inside the held change; the override that made the change
        // calls Changed again once the marks are right.
        if (FHeld)
            return;
        TStringList::Changed();
        FList.ItemsChanged();
    }

private:
    // Runs one base class edit with notifications off. If it throws, the flag is lifted and the
    // exception goes on, so the caller skips both the selection update and Changed.
    template <class F>
    void Held(const F& Change)
    {
        FHeld = true;
        try {
            Change();
        } catch (...) {
            FHeld = false;   // nothing changed: the selection stands as it was
            throw;
        }
        FHeld = false;
    }

    TCustomListBox& FList;
    bool FHeld = false;
};

const TTypeInfo* TTypeInfoOf<TListBoxStyle>::Get()
{
    // The names stand in the order of the enumerators, lbStandard being 0.
    static const TTypeInfo info = TTypeInfo::Enumeration("TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed"});
    return &info;
}

const TTypeInfo* TTypeInfoOf<TDrawItemEvent>::Get()
{
    static const TTypeInfo info = TTypeInfo::Method<TDrawItemEvent>("TDrawItemEvent");
    return &info;
}

void RegisterListBoxClasses()
{
    static const bool registered = (RegisterControlsClasses(), RegisterAll(), true);
    (void)registered;
}

// TItems only stores the reference here, so it may be given the list before the list is fully
// built.
TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomControl(AOwner), FItems(new TItems(*this))
{
    SetControlStyle({csDoubleClicks});   // OnClick tells of a changed selection, not of a press
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    SetBounds(0, 0, 121, 97);
}

TCustomListBox::~TCustomListBox()
{
    delete FItems;
}

TStrings* TCustomListBox::Items()
{
    return FItems;
}

const TStrings* TCustomListBox::Items() const
{
    return FItems;
}

int TCustomListBox::Count() const
{
    return FItems->Count();
}

// ---- selection

void TCustomListBox::SetItemIndex(int Value)
{
    // With five items, 9 becomes 4 and -7 becomes -1. An empty list clamps everything to -1, which
    // selects nothing.
    Value = std::clamp(Value, -1, Count() - 1);
    std::fill(FSelected.begin(), FSelected.end(), false);
    FItemIndex = FAnchor = Value;
    if (Value >= 0)
        FSelected[static_cast<size_t>(Value)] = true;
    ScrollIntoView(Value);
    Invalidate();
}

bool TCustomListBox::Selected(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FSelected[static_cast<size_t>(Index)];
}

void TCustomListBox::SetSelected(int Index, bool Value)
{
    // Selected also checks the range and throws, so the code below can index FSelected with no
    // test of its own.
    if (Selected(Index) == Value)
        return;
    if (!FMultiSelect) {   // one selected item: it is the ItemIndex
        SetItemIndex(Value ? Index : -1);
        return;
    }
    FSelected[static_cast<size_t>(Index)] = Value;
    Invalidate();
}

int TCustomListBox::SelCount() const
{
    return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), true));
}

void TCustomListBox::ClearSelection()
{
    std::fill(FSelected.begin(), FSelected.end(), false);
    // With MultiSelect the focus stays where it is; a single selection has no focused item apart
    // from the selected one.
    if (!FMultiSelect)
        FItemIndex = -1;
    Invalidate();
}

void TCustomListBox::SelectAll()
{
    if (!FMultiSelect)
        return;
    std::fill(FSelected.begin(), FSelected.end(), true);
    Invalidate();
}

// Turned off, the list keeps the focused item selected alone.
void TCustomListBox::SetMultiSelect(bool Value)
{
    if (Value == FMultiSelect)
        return;
    FMultiSelect = Value;
    // If the focused item isn't selected, the list ends with nothing selected, even when other
    // items were.
    if (!Value)
        SetItemIndex(FItemIndex >= 0 && FSelected[static_cast<size_t>(FItemIndex)] ? FItemIndex : -1);
}

// Replaces the whole selection with the rows between both ends, inclusive and in either order:
// From 6 and To 3 mark 3 to 6. Both ends must be valid indexes.
void TCustomListBox::SelectRange(int From, int To)
{
    std::fill(FSelected.begin(), FSelected.end(), false);
    for (int i = std::min(From, To); i <= std::max(From, To); ++i)
        FSelected[static_cast<size_t>(i)] = true;
}

void TCustomListBox::ChooseItem(int Index, TShiftState Shift, bool Toggle)
{
    // Clamping needs an upper bound of at least 0, which an empty list can't give.
    if (Count() == 0)
        return;
    Index = std::clamp(Index, 0, Count() - 1);
    // A copy taken before the change, so that Click fires only if the marks or the focus really
    // differ.
    const std::vector<bool> before = FSelected;
    const int focusBefore = FItemIndex;
    FItemIndex = Index;
    const size_t at = static_cast<size_t>(Index);
    if (!FMultiSelect) {   // NOLINT(bugprone-branch-clone): a plain click in an extended list, last, selects alike
        SelectRange(Index, Index);
        FAnchor = Index;
    } else if (!FExtendedSelect || Toggle) {
        if (Toggle)
            FSelected[at] = !FSelected[at];
        FAnchor = Index;
    } else if (Shift.Contains(ssShift)) {
        // The anchor stays put, so later Shift choices stretch from the same item: with the anchor
        // at 2, choosing 5 marks 2 to 5, and then choosing 1 marks 1 to 2.
        SelectRange(FAnchor >= 0 ? FAnchor : Index, Index);
    } else if (!Shift.Contains(ssCtrl)) {
        SelectRange(Index, Index);
        FAnchor = Index;
    }
    ScrollIntoView(Index);
    Invalidate();
    // Comes last, so a handler sees the selection, focus and scroll position already settled.
    if (FSelected != before || FItemIndex != focusBefore)
        Click();
}

// ---- items

void TCustomListBox::ItemInserted(int Index)
{
    FSelected.insert(FSelected.begin() + std::min<std::ptrdiff_t>(Index, std::ssize(FSelected)), false);
    // An index at or after the new row moves down with its item: 3 becomes 4 after an insert at 1
    // and stays 3 after one at 5. The -1 for none is below any row and stays.
    for (int* index : {&FItemIndex, &FAnchor})
        if (*index >= Index)
            ++*index;
}

void TCustomListBox::ItemDeleted(int Index)
{
    if (Index < std::ssize(FSelected))
        FSelected.erase(FSelected.begin() + Index);
    for (int* index : {&FItemIndex, &FAnchor}) {
        // With MultiSelect the focus passes to the item that took the place, or to the new last
        // one: deleting row 4 of five leaves Count() at 4 and gives 3. A single selection is lost
        // instead.
        if (*index == Index)
            *index = FMultiSelect ? std::min(Index, Count() - 1) : -1;
        else if (*index > Index)
            --*index;
    }
}

// Items added, cleared or read in at once: the marks follow by place.
void TCustomListBox::ItemsChanged()
{
    // After a single insert or delete the size already matches and this does nothing; after bulk
    // changes it adds unselected marks or cuts them at the end.
    FSelected.resize(static_cast<size_t>(Count()), false);
    FItemIndex = std::min(FItemIndex, Count() - 1);
    FAnchor = std::min(FAnchor, Count() - 1);
    // Setting the same value again is not idle: it clamps the top row to the new count.
    SetTopIndex(FTopIndex);
    Invalidate();
}

// ---- layout

int TCustomListBox::FontItemHeight(const TFont& Font)
{
    // The 2 extra pixels leave one above and one below the text, which DrawItem starts one pixel
    // down.
    return FontEngine().Metrics(Font).LineHeight() + 2;
}

int TCustomListBox::ItemHeight() const
{
    return FItemHeight > 0 ? FItemHeight : FontItemHeight(*Font());
}

void TCustomListBox::SetItemHeight(int Value)
{
    // Negative heights become 0, so the row height follows the font again. Rows and ItemAtPos
    // divide by the result of ItemHeight.
    FItemHeight = std::max(Value, 0);
    SetTopIndex(FTopIndex);
    Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle Value)
{
    FStyle = Value;
    Invalidate();
}

TRect TCustomListBox::InnerRect() const
{
    const TRect client = ClientRect();
    TRect inner = client.Inflate(-FrameWidth, -FrameWidth);
    // A client too small for the frame gives a rectangle of no size at its corner, so no later sum
    // meets a negative width or height.
    return inner.IsEmpty() ? TRect{client.Left, client.Top, client.Left, client.Top} : inner;
}

int TCustomListBox::Rows() const
{
    // Counts whole rows only: 93 pixels with 15 pixel rows give 6. The minimum of 1 keeps paging
    // and scrolling meaningful in a tiny list.
    return std::max(1, InnerRect().Height() / ItemHeight());
}

TRect TCustomListBox::ItemsRect() const
{
    TRect r = InnerRect();
    // HasScrollBar depends on Rows, which measures InnerRect and not this rectangle; otherwise the
    // two would call each other without end.
    if (HasScrollBar())
        r.Right = std::max(r.Left, r.Right - TVScrollBar::Width);
    return r;
}

TVScrollBar TCustomListBox::ScrollBar() const
{
    const TRect inner = InnerRect();
    // The bar is a temporary value built from the current state; the list itself keeps just
    // FTopIndex and FThumbGrab between calls.
    return {{ItemsRect().Right, inner.Top, inner.Right, inner.Bottom}, Count(), Rows(), FTopIndex};
}

void TCustomListBox::SetTopIndex(int Value)
{
    // With 20 items and 6 rows the top can be 14 at most; when everything fits it is 0.
    Value = std::clamp(Value, 0, std::max(0, Count() - Rows()));
    if (Value == FTopIndex)
        return;
    FTopIndex = Value;
    Invalidate();
}

void TCustomListBox::ScrollIntoView(int Index)
{
    if (Index < 0)
        return;
    // Scrolls no further than needed: with 6 rows and the top at 0, item 8 gives a top of 3, so
    // rows 3 to 8 show.
    if (Index < FTopIndex)
        SetTopIndex(Index);
    else if (Index >= FTopIndex + Rows())
        SetTopIndex(Index - Rows() + 1);
}

int TCustomListBox::ItemAtPos(TPoint P) const
{
    const TRect items = ItemsRect();
    if (!items.Contains(P))
        return -1;
    // A part row at the bottom counts as an item too. With the top row 3, rows of 15 pixels and
    // P.Y 38 below the edge, the item is 3 + 2 = 5.
    const int index = FTopIndex + (P.Y - items.Top) / ItemHeight();
    return index < Count() ? index : -1;
}

TRect TCustomListBox::ItemRect(int Index) const
{
    const TRect items = ItemsRect();
    // Not clipped: a row above the top one lies above the list, and Paint does the cutting.
    const int top = items.Top + (Index - FTopIndex) * ItemHeight();
    return {items.Left, top, items.Right, top + ItemHeight()};
}

// ---- input

int TCustomListBox::FindByLetter(char Letter) const
{
    const char wanted = LowerAscii(Letter);
    for (int step = 1; step <= Count(); ++step) {
        // Starts after the focused item and comes to it last, so repeating a letter steps through
        // the matches. With five items and the focus at 3 the order is 4, 0, 1, 2, 3; with no
        // focus it starts at 0.
        const int index = (std::max(FItemIndex, -1) + step) % Count();
        const std::string item = FItems->Strings(index);
        if (!item.empty() && LowerAscii(item[0]) == wanted)
            return index;
    }
    return -1;
}

void TCustomListBox::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // One row less than fits, so a row of the old page stays in view: 6 rows move by 5.
    const int page = std::max(1, Rows() - 1);
    int target;
    switch (Key) {
    case VK_UP: target = FItemIndex - 1; break;
    case VK_DOWN: target = FItemIndex + 1; break;
    case VK_PRIOR: target = FItemIndex - page; break;
    case VK_NEXT: target = FItemIndex + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    case VK_SPACE:
        if (FMultiSelect && FItemIndex >= 0 && (!FExtendedSelect || Shift.Contains(ssCtrl))) {
            ChooseItem(FItemIndex, {}, true);
            Key = 0;
        }
        return;
    default: return;
    }
    Key = 0;
    // Here the arrows move the focus alone: the marks and FAnchor stay as they are and Click isn't
    // fired, unlike the route through ChooseItem.
    const bool focusOnly = FMultiSelect && (!FExtendedSelect || Shift.Contains(ssCtrl)) && !Shift.Contains(ssShift);
    if (!focusOnly) {
        ChooseItem(std::max(target, 0), Shift, false);
        return;
    }
    FItemIndex = std::clamp(target, 0, std::max(Count() - 1, 0));
    ScrollIntoView(FItemIndex);
    Invalidate();
}

void TCustomListBox::KeyPress(char& Key)
{
    TCustomControl::KeyPress(Key);
    // The cast keeps bytes above 127 from counting as negative, and so as control characters,
    // where char is signed. Space is left alone because KeyDown deals with it.
    if (Key == ' ' || static_cast<unsigned char>(Key) < ' ')
        return;
    if (const int index = FindByLetter(Key); index >= 0)
        ChooseItem(index, {}, false);
    // The letter is used up even when no item starts with it.
    Key = 0;
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft)
        return;
    const TPoint p{X, Y};
    if (HasScrollBar() && ScrollBar().Bar.Contains(p)) {
        // Press gives the new top row and records a grabbed thumb in FThumbGrab, which MouseMove
        // then follows until MouseUp sets it back to -1.
        SetTopIndex(ScrollBar().Press(p, FThumbGrab));
        return;
    }
    const int index = ItemAtPos(p);
    if (index < 0)
        return;
    FSelecting = true;
    const bool toggle = FMultiSelect && (!FExtendedSelect || Shift.Contains(ssCtrl));
    ChooseItem(index, Shift, toggle);
}

// Dragging over the items moves a single selection, or stretches an extended one.
void TCustomListBox::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    if (FThumbGrab >= 0) {
        SetTopIndex(ScrollBar().Drag(Y, FThumbGrab));
        return;
    }
    // A list where clicks toggle ignores dragging, so sweeping over rows can't change them.
    if (!FSelecting || (FMultiSelect && !FExtendedSelect))
        return;
    const TRect items = ItemsRect();
    // Above the list the row must be -1 explicitly, as division rounds towards zero and -5 / 15
    // would give the first row. A pointer outside the rows thus picks an item just out of view,
    // and ChooseItem scrolls to it.
    const int row = Y < items.Top ? -1 : (Y - items.Top) / ItemHeight();
    const int index = std::clamp(FTopIndex + row, 0, Count() - 1);
    // The ssShift passed here stretches the selection from the anchor, whatever keys are really
    // held.
    if (index != FItemIndex)
        ChooseItem(index, FMultiSelect ? TShiftState{ssShift} : TShiftState{}, false);
}

void TCustomListBox::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        // The drag ends before the base class is told, so code it calls finds no drag under way.
        FThumbGrab = -1;
        FSelecting = false;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

bool TCustomListBox::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomControl::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    // Multiplying first keeps small turns: a delta of 40 gives 40 * 3 / 120 = 1 row, where
    // dividing first would give 0. A positive delta scrolls up.
    SetTopIndex(FTopIndex - WheelDelta * WheelRows / 120);
    return true;
}

void TCustomListBox::WMSetFocus(TMessage& Message)
{
    TCustomControl::WMSetFocus(Message);
    Invalidate();
}

void TCustomListBox::WMKillFocus(TMessage& Message)
{
    TCustomControl::WMKillFocus(Message);
    Invalidate();
}

void TCustomListBox::WMSize(TMessage& Message)
{
    TCustomControl::WMSize(Message);
    // A taller list holds more rows, so the top may have to move back: 20 items with the top at 14
    // go to 10 when 10 rows fit.
    SetTopIndex(FTopIndex);
}

void TCustomListBox::CMFontChanged(TMessage& Message)
{
    TCustomControl::CMFontChanged(Message);
    // Unless a fixed height is set, the font decides how many rows fit, and so the largest top
    // row.
    SetTopIndex(FTopIndex);
}

void TCustomListBox::CMEnabledChanged(TMessage& Message)
{
    TCustomControl::CMEnabledChanged(Message);
    Invalidate();
}

// ---- painting: sunken frame | rows | scroll bar

void TCustomListBox::EraseBackground(HDC) {}

// EraseBackground is empty, so the frame, the rows, the space below them and the scroll bar are
// all drawn from here.
void TCustomListBox::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect inner = ClientRect();
    Frame3D(&canvas, inner, clBtnShadow, clBtnHighlight, 1);
    Frame3D(&canvas, inner, cl3DDkShadow, cl3DLight, 1);
    const TRect items = ItemsRect();
    const TColor face = Enabled() ? Color() : clBtnFace;
    // Rounds up where Rows rounds down: 93 pixels with 15 pixel rows give 7, the last one cut off
    // by Intersect below.
    const int fit = (items.Height() + ItemHeight() - 1) / ItemHeight();   // with a part row at the bottom
    const int shown = std::min(fit, Count() - FTopIndex);
    const int bottom = items.Top + std::max(shown, 0) * ItemHeight();
    canvas.Brush()->SetColor(face);
    if (bottom < items.Bottom)
        canvas.FillRect({items.Left, bottom, items.Right, items.Bottom});
    for (int row = 0; row < shown; ++row) {
        const int index = FTopIndex + row;
        TOwnerDrawState state;
        if (FSelected[static_cast<size_t>(index)])
            state.Include(odSelected);
        if (index == FItemIndex && Focused())
            state.Include(odFocused);
        if (!Enabled())
            state.Include(odDisabled);
        const TRect r = ItemRect(index).Intersect(items);
        // A disabled list shows no highlight, though odSelected still reaches the drawing code.
        const bool highlight = state.Contains(odSelected) && Enabled();
        canvas.Brush()->SetColor(highlight ? clHighlight : face);
        // Set afresh for each row, since an OnDrawItem handler may have changed the canvas font
        // for the row before.
        canvas.Font()->Assign(*Font());
        canvas.Font()->SetColor(!Enabled() ? clGrayText : highlight ? clHighlightText : Font()->Color());
        DrawItem(index, r, state);
        if (state.Contains(odFocused))
            canvas.DrawFocusRect(r);
    }
    if (HasScrollBar())
        ScrollBar().Paint(canvas);
}

void TCustomListBox::DrawItem(int Index, const TRect& Rect, TOwnerDrawState State)
{
    // An owner-drawn list without a handler falls through to the plain text.
    if (FStyle == lbOwnerDrawFixed && FOnDrawItem) {
        Canvas()->FillRect(Rect);
        FOnDrawItem(this, Index, Rect, State);
        return;
    }
    Canvas()->TextRect(Rect, Rect.Left + 2, Rect.Top + 1, FItems->Strings(Index));
}

}   // namespace vcl
