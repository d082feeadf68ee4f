#pragma once
// Menus: TMenuItem, one command or a submenu, and TPopupMenu, the menu a
// control opens on a right click, the menu key or Shift+F10 (its PopupMenu).
// An open menu is a popup window of its own (popup_window.h) per level:
//   pointer on an item         -> highlighted; on one with a submenu, the submenu opens
//   release on an item         -> every level closes, then the item's OnClick
//   Up / Down                  -> the highlight moves, past separators, around the ends
//   Right, or Enter on a submenu item -> the submenu opens with its first item highlighted
//   Left, Escape               -> this level closes (a submenu), or the whole menu
//   Enter, Space               -> the highlighted item runs, as a click does
//   a letter marked with & in a caption -> that item runs (or opens)
//   a press outside, the focus gone to another program -> the menu closes, nothing runs
// Disabled items are shown grey and never run; a caption of "-" is a separator.
#include <cstdint>
#include <string>
#include <vector>

#include "vcl/classes/events.h"
#include "vcl/controls/control.h"
#include "vcl/controls/messages.h"

namespace vcl {

// A key with its modifiers, as the VCL stores a shortcut.
using TShortCut = WORD;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
// "Ctrl+S", "Shift+F10", "Del"; empty for 0.
std::string ShortCutToText(TShortCut ShortCut);

class TMenuWindow;
class TPopupMenu;

// One command of a menu, or a submenu of items.
class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* AOwner);
    // Frees its subitems too, and leaves the item it is in; an open menu
    // that holds it closes.
    ~TMenuItem() override;

    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    bool IsLine() const { return FCaption == "-"; }
    // Shown right of the caption; the menu does not act on it by itself.
    TShortCut ShortCut() const { return FShortCut; }
    void SetShortCut(TShortCut Value) { FShortCut = Value; }
    bool Checked() const { return FChecked; }
    void SetChecked(bool Value) { FChecked = Value; }
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value) { FEnabled = Value; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value) { FVisible = Value; }

    // The subitems: a menu item with some is a submenu.
    int Count() const { return static_cast<int>(FItems.size()); }
    TMenuItem* Items(int Index) const;
    // Takes Item out of the item it was in and puts it last here.
    void Add(TMenuItem* Item);
    // Takes Item out of this one; the caller frees it then.
    void Remove(TMenuItem* Item);
    TMenuItem* Parent() const { return FParent; }

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
    // Fires OnClick, as choosing the item does.
    virtual void Click();

    // Form files: an item is written inside the item or menu it is in.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

private:
    friend class TPopupMenu;

    std::string FCaption;
    TShortCut FShortCut = 0;
    bool FChecked = false;
    bool FEnabled = true;
    bool FVisible = true;
    std::vector<TMenuItem*> FItems;
    TMenuItem* FParent = nullptr;
    TPopupMenu* FMenu = nullptr;   // the menu whose top level this item is
    TNotifyEvent FOnClick;
};

// The menu a control opens on a right click, the menu key or Shift+F10.
class TPopupMenu : public TContextMenu {
public:
    explicit TPopupMenu(TComponent* AOwner);
    ~TPopupMenu() override;

    // The top level's items (the root item itself is never shown).
    TMenuItem* Items() { return &FItems; }
    // Opens at the screen point X, Y (to the left or above it without room).
    void Popup(int X, int Y);
    void PopupAt(TControl& Control, TPoint P) override;
    // Closes every level without running anything.
    void CloseMenu();
    bool IsOpen() const;
    // The control the menu was last opened over.
    TControl* PopupComponent() const { return FPopupComponent; }
    // Whether a right click opens it (code may still call Popup).
    bool AutoPopup() const { return FAutoPopup; }
    void SetAutoPopup(bool Value) { FAutoPopup = Value; }

    // Fires just before the menu shows, so it may change its items.
    const TNotifyEvent& OnPopup() const { return FOnPopup; }
    void SetOnPopup(TNotifyEvent Value) { FOnPopup = std::move(Value); }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

private:
    void OpenOver(TControl& Control, TPoint P);

    TMenuItem FItems{nullptr};
    TMenuWindow* FWindow = nullptr;   // owned, the top level while it exists
    TControl* FPopupComponent = nullptr;
    bool FAutoPopup = true;
    TNotifyEvent FOnPopup;
};

// Registers TMenuItem and TPopupMenu with their published properties once.
void RegisterMenuClasses();

}   // namespace vcl
