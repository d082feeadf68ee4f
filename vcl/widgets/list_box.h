#pragma once
// TListBox: a sunken white box that shows Items one a row, scrolling with
// a scroll bar (scroll_bar.h) when they do not fit.
//
// One item selected (MultiSelect off): a click, Up, Down, Page Up, Page
// Down, Home, End, or a typed letter (the next item that starts with it)
// selects that item, which is ItemIndex.
// MultiSelect with ExtendedSelect (the default):
//   click, keys as above      -> that item alone
//   Shift + click or key      -> the items from the anchor (the last item
//                                chosen alone) to that one
//   Ctrl + click              -> that item toggles and becomes the anchor
//   Ctrl + keys               -> the focus moves, the selection stays;
//                                Space toggles the focused item
// MultiSelect without ExtendedSelect: a click or Space toggles an item,
// the keys move the focus only.
// ItemIndex is the item with the focus; it shows a dotted focus frame
// while the list has the focus. Selected items show in clHighlight. Every
// change a person makes fires OnClick; changes in code fire nothing. A
// double click on an item fires OnDblClick. The wheel scrolls three rows.
// Items inserted or deleted keep the selection with the items around them.
// Style lbOwnerDrawFixed: OnDrawItem paints each row, with the canvas's
// brush and font set for the row's state; the focus frame is drawn after.
#include <cstdint>
#include <functional>
#include <vector>

#include "vcl/classes/set.h"
#include "vcl/classes/string_list.h"
#include "vcl/classes/typinfo.h"
#include "vcl/controls/custom_control.h"
#include "vcl/widgets/scroll_bar.h"

namespace vcl {

enum TListBoxStyle : uint8_t { lbStandard, lbOwnerDrawFixed };
enum TOwnerDrawStateFlag : uint8_t { odSelected, odFocused, odDisabled };
using TOwnerDrawState = TSet<TOwnerDrawStateFlag, 3>;
using TDrawItemEvent = std::function<void(TWinControl* Control, int Index, const TRect& Rect, TOwnerDrawState State)>;

// The list box: Items one a row, with the selection and a scroll bar.
class TCustomListBox : public TCustomControl {
public:
    explicit TCustomListBox(TComponent* AOwner);
    ~TCustomListBox() override;

    TStrings* Items();
    const TStrings* Items() const;
    void SetItems(const TStrings* Value) { Items()->Assign(Value); }
    int Count() const;

    // The focused item, -1 for none; setting it selects it alone.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    // Raises EListError for an index outside the items.
    bool Selected(int Index) const;
    void SetSelected(int Index, bool Value);
    int SelCount() const;
    void ClearSelection();
    void SelectAll();

    bool MultiSelect() const { return FMultiSelect; }
    void SetMultiSelect(bool Value);
    bool ExtendedSelect() const { return FExtendedSelect; }
    void SetExtendedSelect(bool Value) { FExtendedSelect = Value; }

    // The first row shown; clamped so that the last page is full.
    int TopIndex() const { return FTopIndex; }
    void SetTopIndex(int Value);
    // Pixels a row; 0 (the default) takes the font's line height plus 2.
    int ItemHeight() const;
    void SetItemHeight(int Value);
    static int FontItemHeight(const TFont& Font);
    TListBoxStyle Style() const { return FStyle; }
    void SetStyle(TListBoxStyle Value);
    // The item shown at P (client coordinates), -1 where none is.
    int ItemAtPos(TPoint P) const;
    TRect ItemRect(int Index) const;

    const TDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
    void SetOnDrawItem(TDrawItemEvent Value) { FOnDrawItem = std::move(Value); }

protected:
    void Paint() override;
    void EraseBackground(HDC DC) override;
    // Draws one row: OnDrawItem for an owner-drawn list, else the item's text.
    virtual void DrawItem(int Index, const TRect& Rect, TOwnerDrawState State);
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;

private:
    class TItems;
    friend class TItems;

    // The rows that fit, at least 1.
    int Rows() const;
    TRect InnerRect() const;
    TRect ItemsRect() const;
    bool HasScrollBar() const { return Count() > Rows(); }
    TVScrollBar ScrollBar() const;
    void ItemsChanged();
    void ItemInserted(int Index);
    void ItemDeleted(int Index);
    // Moves the focus to Index (clamped) as a person's key or click does,
    // selecting as the modifiers say; fires OnClick when anything changed.
    void ChooseItem(int Index, TShiftState Shift, bool Toggle);
    void SelectRange(int From, int To);
    void ScrollIntoView(int Index);
    int FindByLetter(char Letter) const;

    TItems* FItems;   // owned
    std::vector<bool> FSelected;
    int FItemIndex = -1;
    int FAnchor = -1;
    int FTopIndex = 0;
    int FItemHeight = 0;
    int FThumbGrab = -1;
    bool FSelecting = false;   // the left button is held on the items
    bool FMultiSelect = false;
    bool FExtendedSelect = true;
    TListBoxStyle FStyle = lbStandard;
    TDrawItemEvent FOnDrawItem;
};

class TListBox : public TCustomListBox {
public:
    using TCustomListBox::TCustomListBox;
};

template <>
struct TTypeInfoOf<TListBoxStyle> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TDrawItemEvent> {
    static const TTypeInfo* Get();
};

// Registers TCustomListBox and TListBox (after the layers below) once; later calls do nothing.
void RegisterListBoxClasses();

}   // namespace vcl
