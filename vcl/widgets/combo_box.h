#pragma once
// TCustomComboBox / TComboBox: a text with a button that drops down a list
// of Items to choose from.
//   csDropDown      the text can be typed, or chosen from the list
//   csDropDownList  the text is always the chosen item ("" when none);
//                   setting Text chooses the item with that text, or none
//
// The list opens by a press on the button (anywhere for csDropDownList),
// by F4 or Alt+Down, and shows up to DropDownCount items (fewer where the
// screen has no room for them), with a scroll bar when there are more. It is a popup window of its own
// (popup_window.h), under the combo, or above it when the screen has no room below.
//   open:   Up / Down / Page Up / Page Down / Home / End move the highlight
//           (kept in view), the pointer highlights what it is on, the wheel
//           scrolls;
//           a click on an item or Enter chooses the highlighted item,
//           Escape, F4 and Alt+Up close, a press anywhere outside the list
//           closes it without choosing (and goes no further)
//   closed: Up / Down (Page Up / Page Down / Home / End) choose the item
//           before or after; a typed letter chooses the next item starting
//           with it (csDropDownList)
// OnChange fires when the person chooses another item or types in the
// text, never when code sets ItemIndex, Text or Items. Closing fires
//   OnChange (when the choice changed), then OnCloseUp;
// opening fires OnDropDown before the list shows, so it may fill Items.
// The height follows the font as an edit box's does; setting it otherwise
// has no effect.
#include <cstdint>

#include "vcl/classes/events.h"
#include "vcl/classes/string_list.h"
#include "vcl/classes/typinfo.h"
#include "vcl/controls/custom_control.h"

namespace vcl {

enum TComboBoxStyle : uint8_t { csDropDown, csDropDownList };

template <>
struct TTypeInfoOf<TComboBoxStyle> {
    static const TTypeInfo* Get();
};

class TCustomComboBox : public TCustomControl {
public:
    static constexpr int ButtonWidth = 16;

    explicit TCustomComboBox(TComponent* AOwner);
    ~TCustomComboBox() override;

    TStrings* Items() { return &FItems; }
    const TStrings* Items() const { return &FItems; }
    void SetItems(const TStrings* Value) { FItems.Assign(Value); }
    // -1 when no item is chosen; a value outside the items chooses none.
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    TComboBoxStyle Style() const { return FStyle; }
    void SetStyle(TComboBoxStyle Value);
    // The rows the open list shows at most; at least 1.
    int DropDownCount() const { return FDropDownCount; }
    void SetDropDownCount(int Value);
    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool Value);

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TNotifyEvent& OnDropDown() const { return FOnDropDown; }
    void SetOnDropDown(TNotifyEvent Value) { FOnDropDown = std::move(Value); }
    const TNotifyEvent& OnCloseUp() const { return FOnCloseUp; }
    void SetOnCloseUp(TNotifyEvent Value) { FOnCloseUp = std::move(Value); }

    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    // Fire OnChange, OnDropDown, OnCloseUp.
    virtual void Change();
    virtual void DropDown();
    virtual void CloseUp();

    void Paint() override;
    // Nothing: the frame and the face Paint fills cover every pixel.
    void EraseBackground(HDC DC) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void WMChar(TMessage& Message) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMSize(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void VisibleChanged() override;

private:
    class TEditPart;   // the typed text of csDropDown
    class TDropList;   // the list window

    TRect InnerRect() const;
    TRect ButtonRect() const;
    void PaintButton(TCanvas& Canvas);
    void LayoutEditPart();
    void CreateEditPart();
    // The typed text while the style has one, else nullptr.
    TEditPart* EditPart() const;

    // The text of the chosen item, without the rules for text set in code.
    void ShowItemText();
    void SetTextQuietly(const std::string& Value);
    void ItemsChanged();
    void EditPartChanged(const std::string& Value);
    // The person's choice: fires OnChange when it differs.
    void ChooseItem(int Index);
    void OpenList();
    void CloseList(bool Choose);
    bool ListKey(WORD Key, TShiftState Shift);
    bool ClosedKey(WORD Key, TShiftState Shift);
    // The next item after From whose text starts with Letter; -1 when none.
    int FindByLetter(char Letter, int From) const;

    TStringList FItems;
    int FItemIndex = -1;
    TComboBoxStyle FStyle = csDropDown;
    int FDropDownCount = 8;
    bool FDroppedDown = false;
    bool FQuietText = false;          // the text is being set by the combo itself
    TEditPart* FEditPart = nullptr;   // hidden for csDropDownList
    TDropList* FList = nullptr;
    TNotifyEvent FOnChange, FOnDropDown, FOnCloseUp;
};

// The combo box whose properties are published: the class forms and the palette name.
class TComboBox : public TCustomComboBox {
public:
    using TCustomComboBox::TCustomComboBox;
};

// Registers TCustomComboBox and TComboBox with their published properties once.
void RegisterComboBoxClasses();

}   // namespace vcl
