/*
 * Keeps a tree of menu items and shows it as popup windows, one for each open level. Opening goes
 * through OpenOver, which closes the menu, fires OnPopup and only then lets the top window collect
 * the visible items, so a handler can still change them. Layout fixes the rows at that moment, and
 * painting and hit testing both read them. Mouse and keys lead to Highlight, OpenSubmenu or
 * Choose, and Choose closes every level before the item's OnClick runs. Closed windows are hidden
 * and kept for the next opening.
 */
#include "vcl/widgets/menus.h"

#include <algorithm>

#include "vcl/classes/typinfo.h"
#include "vcl/controls/application.h"
#include "vcl/controls/popup_window.h"
#include "vcl/graphics/font_engine.h"

namespace vcl {

namespace {

// Two rings of one pixel each, drawn by Paint; Layout keeps the rows clear of them.
constexpr int FrameWidth = 2;
constexpr int CheckWidth = 20;    // the column left of the captions that holds the check marks
constexpr int ArrowWidth = 16;    // the column right of them that holds the submenu arrows
constexpr int ShortCutGap = 24;   // between a caption and its shortcut
constexpr int LineRowHeight = 8;

std::string KeyName(WORD Key)
{
    // The virtual key codes of letters and digits are their upper-case ASCII codes, so the code
    // itself is the name.
    if ((Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9'))
        return std::string(1, static_cast<char>(Key));
    if (Key >= VK_F1 && Key <= VK_F12) {
        std::string name = "F";   // appended, not "F" + ...: GCC 12 warns falsely on that at -O2
        // The F keys have consecutive codes: VK_F5 - VK_F1 + 1 gives 5, so "F5".
        return name += std::to_string(Key - VK_F1 + 1);
    }
    switch (Key) {
    case VK_BACK: return "BkSp";
    case VK_TAB: return "Tab";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Esc";
    case VK_SPACE: return "Space";
    case VK_PRIOR: return "PgUp";
    case VK_NEXT: return "PgDn";
    case VK_END: return "End";
    case VK_HOME: return "Home";
    case VK_LEFT: return "Left";
    case VK_UP: return "Up";
    case VK_RIGHT: return "Right";
    case VK_DOWN: return "Down";
    case VK_INSERT: return "Ins";
    case VK_DELETE: return "Del";
    // An empty name makes ShortCutToText return nothing, and the menu then shows no shortcut.
    default: return {};
    }
}

// The caption as shown: "&" marks the next letter as the item's key, "&&" is one "&".
std::string ShownCaption(const std::string& Caption)
{
    std::string shown;
    for (size_t i = 0; i < Caption.size(); ++i) {
        // Skipping one "&" and copying what follows handles both cases: "&Open" gives "Open" and
        // "R&&D" gives "R&D". An "&" at the very end has nothing to mark and is shown as it is.
        if (Caption[i] == '&' && i + 1 < Caption.size())
            ++i;
        shown += Caption[i];
    }
    return shown;
}

// The upper-case letter or digit after a single "&", 0 when none.
char AcceleratorOf(const std::string& Caption)
{
    for (size_t i = 0; i + 1 < Caption.size(); ++i) {
        if (Caption[i] != '&')
            continue;
        if (Caption[i + 1] == '&') {
            // Steps over both characters of "&&", or the second one would be taken for a mark on
            // the letter after it.
            ++i;
            continue;
        }
        const char c = Caption[i + 1];
        // Upper case, because PopupKey compares it with a virtual key code: "Save &as" gives 'A'.
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return 0;
}

// Where the marked letter stands in the shown caption; npos when none is marked.
size_t AcceleratorPlace(const std::string& Caption)
{
    size_t shown = 0;
    // i walks the written caption and shown the displayed one; a "&&" moves i by two but shown by
    // one. In "R&&D &x" the mark is found with shown at 4, where "R&D x" has its x.
    for (size_t i = 0; i + 1 < Caption.size(); ++i, ++shown) {
        if (Caption[i] != '&')
            continue;
        if (Caption[i + 1] != '&')
            return shown;
        ++i;
    }
    return std::string::npos;
}

}   // namespace

std::string ShortCutToText(TShortCut ShortCut)
{
    // The low byte is the key and the high bits are the modifiers: 0x6053 is scShift + scCtrl +
    // 'S' and reads "Shift+Ctrl+S".
    const std::string key = KeyName(static_cast<WORD>(ShortCut & 0xFF));
    if (key.empty())
        return {};
    std::string text;
    if (ShortCut & scShift)
        text += "Shift+";
    if (ShortCut & scCtrl)
        text += "Ctrl+";
    if (ShortCut & scAlt)
        text += "Alt+";
    return text + key;
}

// ---- items

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

// An open menu that shows the item closes first: its windows keep no item that is gone.
TMenuItem::~TMenuItem()
{
    Destroying();
    // Only a menu's root item has FMenu set, so the walk goes up to the root to find the menu,
    // however deep this item is.
    for (const TMenuItem* p = this; p; p = p->FParent) {
        if (p->FMenu)
            p->FMenu->CloseMenu();
    }
    // Each subitem's destructor calls Remove on this item, which shortens FItems; without that the
    // loop would not end.
    while (!FItems.empty())
        delete FItems.back();   // each leaves FItems as it goes
    if (FParent)
        FParent->Remove(this);
}

TMenuItem* TMenuItem::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError("Menu item index " + std::to_string(Index) + " is outside 0.." + std::to_string(Count() - 1));
    return FItems[static_cast<size_t>(Index)];
}

void TMenuItem::Add(TMenuItem* Item)
{
    // Checked before anything changes, so a refused Add leaves both items where they were. A cycle
    // would make the walks up FParent endless.
    for (const TMenuItem* p = this; p; p = p->FParent) {
        if (p == Item)
            throw EInvalidOperation("A menu item cannot hold itself or an item it is in");
    }
    // Also runs when Item is already in this one, which moves it to the end instead of listing it
    // twice.
    if (Item->FParent)
        Item->FParent->Remove(Item);
    FItems.push_back(Item);
    Item->FParent = this;
}

void TMenuItem::Remove(TMenuItem* Item)
{
    std::erase(FItems, Item);
    // The parent is cleared only if it is this item, so a call on the wrong parent does not detach
    // Item from its real one.
    if (Item->FParent == this)
        Item->FParent = nullptr;
}

void TMenuItem::Click()
{
    CallEvent(FOnClick, this);
}

void TMenuItem::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    // Walks a copy, so Proc may add or remove items. Only items owned by Root are passed on.
    for (TMenuItem* item : std::vector<TMenuItem*>(FItems)) {
        if (item->Owner() == Root)
            Proc(item);
    }
}

TComponent* TMenuItem::GetParentComponent() const
{
    if (!FParent)
        return nullptr;
    // An item of the top level names the menu as its parent, since the root item that really holds
    // it is an internal part of the menu. SetParentComponent does the reverse and adds to the
    // menu's root.
    return FParent->FMenu ? static_cast<TComponent*>(FParent->FMenu) : FParent;
}

void TMenuItem::SetParentComponent(TComponent* Value)
{
    if (auto* item = dynamic_cast<TMenuItem*>(Value))
        item->Add(this);
    else if (auto* menu = dynamic_cast<TPopupMenu*>(Value))
        menu->Items()->Add(this);
}

// ---- one open level of a menu

class TMenuWindow : public TPopupWindow {
public:
    // ParentLevel is null for the top level; PopupKey uses that to tell whether Left and Escape
    // close a submenu or the menu.
    TMenuWindow(TComponent* AOwner, TPopupMenu& Menu, TMenuWindow* ParentLevel)
        : TPopupWindow(AOwner, wkPopupMenu), FMenu(Menu), FParentLevel(ParentLevel)
    {
        SetColor(clMenu);
    }

    // Shows Item's visible subitems beside Anchor (Control's client coordinates).
    void Open(TMenuItem& Item, TControl& Control, const TRect& Anchor, TPopupSide Side);
    // Hides this level and those below it.
    void CloseLevel();

    bool HoldsKeyboard() const override { return true; }
    void PopupKey(WORD Key, TShiftState Shift) override;

protected:
    void Paint() override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    // The index in FShown of the row at P, or -1 over the frame.
    int RowAt(TPoint P) const;
    // Only separators are passed over. A disabled item can be highlighted, but Choose and
    // OpenSubmenu do nothing with it. Row must be a valid index.
    bool Selectable(int Row) const { return !FShown[static_cast<size_t>(Row)]->IsLine(); }
    void Highlight(int Row);
    void MoveHighlight(int Step);
    // Opens the submenu of Row's item; with Select, its first item is highlighted.
    void OpenSubmenu(int Row, bool Select);
    void CloseSubmenu();
    // The item of Row runs (every level closes first), or its submenu opens.
    void Choose(int Row);
    TSize Layout();
    void PaintRow(TCanvas& Canvas, int Row);

    TPopupMenu& FMenu;
    TMenuWindow* FParentLevel;
    TMenuWindow* FSubmenu = nullptr;   // owned: the level below, made on first use
    // The item whose subitems are shown. It stays set after the level closes, so OpenSubmenu
    // trusts it only together with Visible().
    TMenuItem* FItem = nullptr;
    // Collected by Open, so an item added or hidden while the level is open shows its change at
    // the next opening.
    std::vector<TMenuItem*> FShown;   // the visible subitems, in order
    std::vector<TRect> FRows;         // where each is, kept from the last opening
    // The widest caption of the level; it puts all the shortcuts in one column.
    int FCaptionWidth = 0;
    // An index in FShown, or -1 when no row is highlighted.
    int FHighlight = -1;
};

void TMenuWindow::Open(TMenuItem& Item, TControl& Control, const TRect& Anchor, TPopupSide Side)
{
    FItem = &Item;
    FShown.clear();
    for (int i = 0; i < Item.Count(); ++i) {
        if (Item.Items(i)->Visible())
            FShown.push_back(Item.Items(i));
    }
    FHighlight = -1;
    // With no visible subitem there is nothing to show, and the window is not popped up.
    if (FShown.empty())
        return;
    Popup(Control, Anchor, Layout(), Side);
    Invalidate();
}

TSize TMenuWindow::Layout()
{
    TCanvas canvas;   // the window's canvas takes the font only while it paints
    canvas.Font()->Assign(*Font());
    const int itemHeight = FontEngine().Metrics(*Font()).LineHeight() + 6;
    int shortCutWidth = 0;
    FCaptionWidth = 0;
    FRows.clear();
    int top = FrameWidth;
    for (const TMenuItem* item : FShown) {
        const int height = item->IsLine() ? LineRowHeight : itemHeight;
        // The right edge waits at 0 until every row is measured, because all rows share the width
        // of the widest.
        FRows.push_back({FrameWidth, top, 0, top + height});
        top += height;
        if (item->IsLine())
            continue;
        FCaptionWidth = std::max(FCaptionWidth, canvas.TextWidth(ShownCaption(item->Caption())));
        const std::string shortCut = ShortCutToText(item->ShortCut());
        // The gap is counted only when some item has a shortcut; otherwise the shortcut column
        // takes no room.
        if (!shortCut.empty())
            shortCutWidth = std::max(shortCutWidth, ShortCutGap + canvas.TextWidth(shortCut));
    }
    // With captions up to 60 pixels and shortcuts up to 40, the width is 4 + 20 + 60 + (24 + 40) +
    // 16 = 164, and the rows end at 162.
    const int width = 2 * FrameWidth + CheckWidth + FCaptionWidth + shortCutWidth + ArrowWidth;
    for (TRect& row : FRows)
        row.Right = width - FrameWidth;
    return {width, top + FrameWidth};
}

void TMenuWindow::CloseLevel()
{
    // Deeper levels go first: CloseSubmenu calls CloseLevel on the window below, and so on down to
    // the last one.
    CloseSubmenu();
    Hide();
}

void TMenuWindow::CloseSubmenu()
{
    if (FSubmenu)
        FSubmenu->CloseLevel();
}

int TMenuWindow::RowAt(TPoint P) const
{
    for (size_t i = 0; i < FRows.size(); ++i) {
        if (FRows[i].Contains(P))
            return static_cast<int>(i);
    }
    return -1;
}

void TMenuWindow::Highlight(int Row)
{
    if (Row == FHighlight)
        return;
    FHighlight = Row;
    Invalidate();
}

void TMenuWindow::MoveHighlight(int Step)
{
    const int count = static_cast<int>(FShown.size());
    int row = FHighlight;
    // At most one try for each row, so a level with nothing but separators ends the loop with the
    // highlight unchanged.
    for (int tries = 0; tries < count; ++tries) {
        // Without a highlight, Down starts at the first row and Up at the last. Adding count keeps
        // the remainder from going negative: Up from row 0 of 5 gives (0 - 1 + 5) % 5 = 4.
        row = row < 0 ? (Step > 0 ? 0 : count - 1) : (row + Step + count) % count;
        if (Selectable(row)) {
            Highlight(row);
            return;
        }
    }
}

void TMenuWindow::OpenSubmenu(int Row, bool Select)
{
    TMenuItem* item = FShown[static_cast<size_t>(Row)];
    // Every pointer move within a row comes through here, so a submenu already showing this item
    // is left as it is.
    if (FSubmenu && FSubmenu->Visible() && FSubmenu->FItem == item)
        return;
    // Done before the test for subitems, so that moving to a plain or disabled item closes the
    // submenu of the row left.
    CloseSubmenu();
    if (item->Count() == 0 || !item->Enabled())
        return;
    if (!FSubmenu)
        FSubmenu = new TMenuWindow(this, FMenu, this);   // owned: freed with this level
    const TRect row = FRows[static_cast<size_t>(Row)];
    // The anchor starts FrameWidth above the row because the submenu's own first row lies that far
    // below its top; this lets the two rows line up. psRight asks for the side beside this level.
    FSubmenu->Open(*item, *this, {0, row.Top - FrameWidth, Width(), row.Bottom + FrameWidth}, psRight);
    if (Select)
        FSubmenu->MoveHighlight(1);
}

void TMenuWindow::Choose(int Row)
{
    TMenuItem* item = FShown[static_cast<size_t>(Row)];
    if (item->IsLine() || !item->Enabled())
        return;
    if (item->Count() > 0) {
        OpenSubmenu(Row, true);
        return;
    }
    // Closing the levels may have side effects that free the item, so the guard is asked before
    // Click. The handler in turn may free the menu and this window with it: nothing here, or after
    // a call of Choose, may touch a member.
    const TAliveGuard alive(item);
    FMenu.CloseMenu();
    if (alive)
        item->Click();
}

// ---- input

void TMenuWindow::MouseMove(TShiftState Shift, int X, int Y)
{
    TPopupWindow::MouseMove(Shift, X, Y);
    const int row = RowAt({X, Y});
    if (row < 0)
        return;
    // A separator clears the highlight but leaves an open submenu alone. Over the frame the
    // highlight stays as it was.
    Highlight(Selectable(row) ? row : -1);
    if (Selectable(row))
        OpenSubmenu(row, false);
}

void TMenuWindow::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TPopupWindow::MouseDown(Button, Shift, X, Y);
    const int row = RowAt({X, Y});
    if (row >= 0 && Selectable(row))
        OpenSubmenu(row, false);
}

// A release on an item runs it; on a separator or the frame it does nothing.
void TMenuWindow::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TPopupWindow::MouseUp(Button, Shift, X, Y);
    const int row = RowAt({X, Y});
    // Items with subitems are left out, as the press has already opened theirs. Choose turns away
    // separators and disabled items.
    if (row >= 0 && FShown[static_cast<size_t>(row)]->Count() == 0)
        Choose(row);
}

void TMenuWindow::PopupKey(WORD Key, TShiftState)
{
    switch (Key) {
    case VK_UP: MoveHighlight(-1); return;
    case VK_DOWN: MoveHighlight(1); return;
    case VK_RIGHT:
        if (FHighlight >= 0)
            OpenSubmenu(FHighlight, true);
        return;
    case VK_LEFT:
        // On the top level Left does nothing, as there is no level to go back to.
        if (FParentLevel)
            CloseLevel();
        return;
    case VK_ESCAPE:
        if (FParentLevel)
            CloseLevel();
        else
            FMenu.CloseMenu();
        return;
    case VK_RETURN:
    case VK_SPACE:
        if (FHighlight >= 0)
            Choose(FHighlight);
        return;
    default: break;
    }
    for (size_t i = 0; i < FShown.size(); ++i) {
        // Letter and digit keys arrive as upper-case codes, the form AcceleratorOf returns. The
        // first item with that letter wins, even when it is disabled and Choose then does nothing.
        if (AcceleratorOf(FShown[i]->Caption()) == static_cast<char>(Key)) {
            Highlight(static_cast<int>(i));
            Choose(static_cast<int>(i));
            return;
        }
    }
}

// ---- painting: a raised frame, then per row a groove, or check mark | caption | shortcut | arrow

void TMenuWindow::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect frame = ClientRect();
    // Frame3D shrinks the rectangle it is given, so the second ring falls just inside the first.
    Frame3D(&canvas, frame, cl3DLight, cl3DDkShadow, 1);
    Frame3D(&canvas, frame, clBtnHighlight, clBtnShadow, 1);
    for (size_t row = 0; row < FShown.size(); ++row)
        PaintRow(canvas, static_cast<int>(row));
}

void TMenuWindow::PaintRow(TCanvas& Canvas, int Row)
{
    const TMenuItem& item = *FShown[static_cast<size_t>(Row)];
    const TRect r = FRows[static_cast<size_t>(Row)];
    const bool highlighted = Row == FHighlight;
    Canvas.Brush()->SetColor(highlighted ? clHighlight : clMenu);
    Canvas.FillRect(r);
    if (item.IsLine()) {
        // The groove is a dark line with a light one below it: in a row 8 high they lie at offsets
        // 3 and 4.
        const int middle = r.Top + r.Height() / 2 - 1;
        Canvas.Brush()->SetColor(clBtnShadow);
        Canvas.FillRect({r.Left + 1, middle, r.Right - 1, middle + 1});
        Canvas.Brush()->SetColor(clBtnHighlight);
        Canvas.FillRect({r.Left + 1, middle + 1, r.Right - 1, middle + 2});
        return;
    }
    // Disabled is tested first, so a disabled item stays grey under the highlight too.
    const TColor ink = !item.Enabled() ? clGrayText : highlighted ? clHighlightText : clMenuText;
    Canvas.Brush()->SetColor(ink);
    const int middle = r.Top + r.Height() / 2;
    if (item.Checked()) {   // a tick: a short stroke down, a long one up
        const int x = r.Left + 6;
        for (int i = 0; i < 7; ++i) {
            // Columns 0 to 2 go down from middle - 1 to middle + 1, columns 3 to 6 climb from
            // middle to middle - 3. Each is 3 pixels high, which gives the stroke its thickness.
            const int y = i < 3 ? middle - 1 + i : middle + 1 - (i - 2);
            Canvas.FillRect({x + i, y, x + i + 1, y + 3});
        }
    }
    if (item.Count() > 0) {   // a solid triangle pointing right
        const int x = r.Right - ArrowWidth + 5;
        // The columns are 7, 5, 3 and 1 pixels high, each centred on middle.
        for (int i = 0; i < 4; ++i)
            Canvas.FillRect({x + i, middle - 3 + i, x + i + 1, middle + 4 - i});
    }
    // The marks were filled with the ink colour. The brush must be back at the row's colour before
    // the text, or the text would be drawn on a background of its own colour.
    Canvas.Brush()->SetColor(highlighted ? clHighlight : clMenu);
    Canvas.Font()->SetColor(ink);
    const std::string caption = ShownCaption(item.Caption());
    const int top = r.Top + (r.Height() - Canvas.TextHeight(caption)) / 2;
    const int left = r.Left + CheckWidth;
    Canvas.TextRect({left, r.Top, left + FCaptionWidth, r.Bottom}, left, top, caption);
    const std::string shortCut = ShortCutToText(item.ShortCut());
    if (!shortCut.empty()) {
        const int right = r.Right - ArrowWidth;
        // Aligned to the right, ending where the arrow column begins.
        Canvas.TextRect({left + FCaptionWidth, r.Top, right, r.Bottom}, right - Canvas.TextWidth(shortCut), top,
                        shortCut);
    }
    if (const size_t marked = AcceleratorPlace(item.Caption());
        marked < caption.size()) {   // the item's key, underlined
        const int x = left + Canvas.TextWidth(caption.substr(0, marked));
        const int y = top + FontEngine().Metrics(*Canvas.Font()).Ascent + 1;
        Canvas.Brush()->SetColor(ink);
        Canvas.FillRect({x, y, x + Canvas.TextWidth(caption.substr(marked, 1)), y + 1});
    }
}

// ---- the popup menu

TPopupMenu::TPopupMenu(TComponent* AOwner) : TContextMenu(AOwner)
{
    // Marks the root item; this is how any item finds its menu by walking up its parents.
    FItems.FMenu = this;
}

void TPopupMenu::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    TContextMenu::GetChildren(Proc, Root);
    // The top-level items are listed as the menu's own children, without the root item.
    FItems.GetChildren(Proc, Root);
}

TPopupMenu::~TPopupMenu()
{
    Destroying();
    // The root item is a member and is destroyed after this body. With FMenu cleared, its items no
    // longer call CloseMenu on a menu that is half gone.
    FItems.FMenu = nullptr;   // its items go after the menu's windows
    delete std::exchange(FWindow, nullptr);
    // Otherwise the control would later notify a menu that no longer exists.
    if (FPopupComponent)
        FPopupComponent->RemoveFreeNotification(this);
}

void TPopupMenu::Notification(TComponent* AComponent, TOperation Operation)
{
    TContextMenu::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    // The window may be freed from elsewhere, as a component its owner frees; forgetting it lets
    // OpenOver make a new one.
    if (AComponent == FWindow)
        FWindow = nullptr;
    if (AComponent == FPopupComponent) {
        FPopupComponent = nullptr;
        // A menu does not stay open over a control that is gone.
        CloseMenu();
    }
}

void TPopupMenu::PopupAt(TControl& Control, TPoint P)
{
    // AutoPopup holds back only this path; Popup goes straight to OpenOver.
    if (FAutoPopup)
        OpenOver(Control, P);
}

void TPopupMenu::Popup(int X, int Y)
{
    TForm* form = Application()->ActiveForm();
    if (!form)
        return;
    // From screen to form coordinates: with the form's origin at (100, 50), the point (130, 90)
    // becomes (30, 40).
    const TPoint origin = Application()->Backend().ScreenOrigin(*form);
    OpenOver(*form, {X - origin.X, Y - origin.Y});
}

void TPopupMenu::OpenOver(TControl& Control, TPoint P)
{
    CloseMenu();
    if (FPopupComponent != &Control) {
        if (FPopupComponent)
            FPopupComponent->RemoveFreeNotification(this);
        FPopupComponent = &Control;
        // Registered before OnPopup fires, so that a handler which frees the control makes
        // Notification clear FPopupComponent.
        Control.FreeNotification(this);
    }
    const TAliveGuard alive(this);
    CallEvent(FOnPopup, this);
    // The handler may have freed the menu or the control. The guard comes first, since
    // FPopupComponent can be read only while the menu exists.
    if (!alive || !FPopupComponent)
        return;
    if (!FWindow)
        FWindow = new TMenuWindow(this, *this, nullptr);   // owned: freed with the menu
    // An anchor without width or height: the menu opens at the point itself.
    FWindow->Open(FItems, Control, {P.X, P.Y, P.X, P.Y}, psBelow);
}

void TPopupMenu::CloseMenu()
{
    if (FWindow)
        FWindow->CloseLevel();
}

bool TPopupMenu::IsOpen() const
{
    // The window outlives each closing, so its existence alone does not mean that the menu is
    // open.
    return FWindow && FWindow->Visible();
}

void RegisterMenuClasses()
{
    // The initialiser of a local static runs once, at the first call. The last argument of a plain
    // property is its default and has to agree with the field's initial value in the header.
    static const bool registered = [] {
        RegisterClass<TMenuItem, TComponent>("TMenuItem")
            .Property("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption, std::string())
            .Property("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked, false)
            .Property("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled, true)
            .Property("ShortCut", &TMenuItem::ShortCut, &TMenuItem::SetShortCut, TShortCut{0})
            .Property("Visible", &TMenuItem::Visible, &TMenuItem::SetVisible, true)
            .Property("OnClick", &TMenuItem::OnClick, &TMenuItem::SetOnClick);
        RegisterClass<TPopupMenu, TComponent>("TPopupMenu")
            .Property("AutoPopup", &TPopupMenu::AutoPopup, &TPopupMenu::SetAutoPopup, true)
            .Property("OnPopup", &TPopupMenu::OnPopup, &TPopupMenu::SetOnPopup);
        return true;
    }();
    (void)registered;
}

}   // namespace vcl
