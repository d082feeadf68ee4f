// TPopupMenu opened over controls by a right click and the menu key, driven
// with the pointer and the keys through its submenus, placed on the screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/controls/popup_window.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/menus.h"
#include "vcl/widgets/panel.h"
#include "vcl/widgets/widgets_classes.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

//   &Open   Ctrl+O
//   -
//   Disabled
//   &More  >  &First, Second
//   &Checked (checked)
class MenuTest : public TFormTest {
protected:
    // Builds the controls and the menu that the tests below address by position. Counting from 0,
    // the top rows are &Open, the separator, Disabled, &More and &Checked, so an item added or
    // moved here changes TopRows and the row numbers the tests pass. The panel and the edit share
    // one menu.
    void SetUp() override
    {
        TFormTest::SetUp();
        FPanel = new TPanel(Form());
        FPanel->SetParent(Form());
        FPanel->SetBounds(10, 10, 200, 150);
        FInner = new TPanel(Form());   // no menu of its own: it opens its parent's
        FInner->SetParent(FPanel);
        FInner->SetBounds(20, 20, 60, 40);
        FEdit = new TEdit(Form());
        FEdit->SetParent(Form());
        FEdit->SetBounds(10, 180, 100, 0);
        FMenu = new TPopupMenu(Form());
        Add(FMenu->Items(), "&Open")->SetShortCut(scCtrl | 'O');
        Add(FMenu->Items(), "-");
        Add(FMenu->Items(), "Disabled")->SetEnabled(false);
        TMenuItem* more = Add(FMenu->Items(), "&More");
        Add(more, "&First");
        Add(more, "Second");
        Add(FMenu->Items(), "&Checked")->SetChecked(true);
        FPanel->SetPopupMenu(FMenu);
        FEdit->SetPopupMenu(FMenu);
        // Logs a press of either button that reaches the panel itself, so a test can tell a press
        // the menu kept from one it let through.
        FPanel->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int, int) { FLog.push_back("press"); });
        ProcessMessages();
    }

    // The handler keeps its own copy of the caption because it runs long after this call has
    // returned. The log therefore holds captions as written, ampersand included.
    TMenuItem* Add(TMenuItem* Parent, const std::string& Caption)
    {
        auto* item = new TMenuItem(Form());
        item->SetCaption(Caption);
        item->SetOnClick([this, Caption](TObject*) { FLog.push_back(Caption); });
        Parent->Add(item);
        return item;
    }

    // The open levels, top first.
    std::vector<TPopupWindow*> Levels() const { return Application()->Popups(); }
    // The middle of row Row of an open level (rows of text 6 pixels taller
    // than the line, separators 8 pixels, inside a 2-pixel frame).
    TPoint RowPoint(const std::vector<int>& Heights, int Row)
    {
        // Skips the frame, then the rows above. With heights 20, 8, 20, 20, 20, row 3 starts at 2
        // + 20 + 8 + 20 = 50 and its middle is 60.
        int top = 2;
        for (int i = 0; i < Row; ++i)
            top += Heights[static_cast<size_t>(i)];
        return {30, top + Heights[static_cast<size_t>(Row)] / 2};
    }
    // Measured on the canvas of the top level, so a menu must be open before this, TopRows or a
    // click on a row is used.
    int TextRow() const { return Levels().front()->Canvas()->TextHeight("Ag") + 6; }
    std::vector<int> TopRows() const { return {TextRow(), 8, TextRow(), TextRow(), TextRow()}; }
    // Heights must describe the level clicked: TopRows for the menu itself, two text rows for the
    // submenu. The clock moves on a second first, which keeps this click apart in time from the
    // one before.
    void ClickRow(TPopupWindow* Level, const std::vector<int>& Heights, int Row)
    {
        const TPoint p = RowPoint(Heights, Row);
        Clock().Advance(1000);
        Application()->MouseMove(Level, p.X, p.Y);
        ClickAt(Level, p.X, p.Y);
    }
    void RightClick(TControl* Control)
    {
        Clock().Advance(1000);
        ClickAt(Control, 5, 5, mbRight);
    }

    TPanel* FPanel = nullptr;
    // Null once the test that deletes the control has run its second pass.
    TPanel* FInner = nullptr;
    TEdit* FEdit = nullptr;
    TPopupMenu* FMenu = nullptr;
    // Captions of the items run and "press" for the panel, in the order they happened.
    std::vector<std::string> FLog;
};

TEST_F(MenuTest, RightClickOpensTheMenuAndAReleaseOnAnEnabledItemRunsIt)
{
    RightClick(FInner);
    ASSERT_EQ(Levels().size(), 1u);
    EXPECT_EQ(FMenu->PopupComponent(), FInner);
    TPopupWindow* menu = Levels().front();
    // The click is 5 pixels into the inner panel, which stands at 20 in a panel at 10, so the
    // menu's left edge is expected at 35.
    EXPECT_EQ(menu->Left(), FInner->Left() + FPanel->Left() + 5) << "opens at the pointer";

    ClickRow(menu, TopRows(), 2);   // the disabled item
    ClickRow(menu, TopRows(), 1);   // the separator
    EXPECT_TRUE(FMenu->IsOpen());
    ClickRow(menu, TopRows(), 0);
    EXPECT_FALSE(FMenu->IsOpen());
    EXPECT_EQ(FLog, (std::vector<std::string>{"&Open"})) << "the presses in the menu reached no control";

    FLog.clear();
    RightClick(FPanel);
    Clock().Advance(1000);
    ClickAt(FPanel, 190, 140);   // outside the menu: it closes, and the press goes no further
    EXPECT_FALSE(FMenu->IsOpen());
    // The one entry comes from the right click that opened the menu. The click that closed it
    // would have added a second.
    EXPECT_EQ(FLog, (std::vector<std::string>{"press"}));
}

TEST_F(MenuTest, PointerOnASubmenuItemOpensItBesideTheRow)
{
    RightClick(FPanel);
    TPopupWindow* menu = Levels().front();
    const TPoint more = RowPoint(TopRows(), 3);
    // Moving the pointer is enough: the submenu is expected at once, with neither a click nor time
    // passing on the clock.
    Application()->MouseMove(menu, more.X, more.Y);
    ASSERT_EQ(Levels().size(), 2u);
    TPopupWindow* submenu = Levels().back();
    EXPECT_EQ(submenu->Left(), menu->Left() + menu->Width());
    // Taking half a row from the row's middle gives its top, and 2 more allow for the submenu's
    // own frame, so its first row lines up with the row that opened it.
    EXPECT_EQ(submenu->Top(), menu->Top() + RowPoint(TopRows(), 3).Y - TextRow() / 2 - 2);
    const TPoint line = RowPoint(TopRows(), 1);
    Clock().Advance(1000);
    ClickAt(menu, line.X, line.Y);   // a press on the level above closes the submenu only
    EXPECT_EQ(Levels(), std::vector<TPopupWindow*>{menu});
    Application()->MouseMove(menu, more.X, more.Y);
    ASSERT_EQ(Levels().size(), 2u);
    ClickRow(submenu, {TextRow(), TextRow()}, 1);
    EXPECT_EQ(FLog, (std::vector<std::string>{"press", "Second"})) << "the right press, then the item";
    EXPECT_TRUE(Levels().empty());
}

// An item freed, or the control the menu opened over, while the menu shows
// its level: the menu closes and the loop goes on.
TEST_F(MenuTest, ClosesWhenAnItemItShowsOrItsControlGoes)
{
    // The order of the two passes matters. The first deletes "Second" but leaves "&First", so
    // &More still has a submenu to open in the second pass, and the control that every pass clicks
    // is deleted last.
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way == 0 ? "an item of the open submenu" : "the control");
        RightClick(FInner);
        const TPoint more = RowPoint(TopRows(), 3);
        Application()->MouseMove(Levels().front(), more.X, more.Y);
        ASSERT_EQ(Levels().size(), 2u);
        if (way == 0)
            delete FMenu->Items()->Items(3)->Items(1);
        else
            delete std::exchange(FInner, nullptr);
        EXPECT_FALSE(FMenu->IsOpen());
        EXPECT_TRUE(Levels().empty());
        ProcessMessages();
    }
}

// The menu holds the keys while open: none of them reaches the edit.
TEST_F(MenuTest, KeysDriveTheMenuAndNeverReachTheFocusedControl)
{
    // An empty Runs means that the keys run no item.
    struct Case {
        const char* Name;
        std::vector<WORD> Keys;
        const char* Runs;
    };
    // With nothing highlighted, Down goes to the first item and Up to the last, so two Ups reach
    // &More. In the second case the Downs stop at &Open, Disabled and &More, where Space runs
    // nothing. If Disabled were skipped, the third Down would reach &Checked and Space would run
    // it.
    const Case cases[] = {
        {"Down, Enter", {VK_DOWN, VK_RETURN}, "&Open"},
        {"Down past the separator and the disabled item is still a stop", {VK_DOWN, VK_DOWN, VK_DOWN, VK_SPACE}, ""},
        {"Up wraps to the last", {VK_UP, VK_RETURN}, "&Checked"},
        {"Right opens the submenu on its first item", {VK_UP, VK_UP, VK_RIGHT, VK_RETURN}, "&First"},
        {"Left closes only the submenu", {VK_UP, VK_UP, VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN}, "&Checked"},
        {"the marked letter runs its item", {'C'}, "&Checked"},
        {"a marked letter opens a submenu, another runs in it", {'M', 'F'}, "&First"},
        {"Escape closes without running", {VK_DOWN, VK_ESCAPE}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // One menu and one edit serve all the cases, so the log, the focus and the text are set
        // afresh for each.
        FLog.clear();
        FEdit->SetFocus();
        FEdit->SetText("");
        PressKey(VK_APPS);
        ASSERT_TRUE(FMenu->IsOpen());
        EXPECT_EQ(FMenu->PopupComponent(), FEdit);
        for (WORD key : c.Keys)
            PressKey(key);
        // A probe for where typing goes: to the edit if the keys closed the menu, to the menu if
        // it is still open.
        TypeText("x");
        EXPECT_EQ(FLog, c.Runs[0] ? std::vector<std::string>{c.Runs} : std::vector<std::string>{});
        FMenu->CloseMenu();
        // Two cases run nothing, but only Escape closes the menu, and it is told apart by the word
        // in its name. Renaming that case changes what is expected here. In the other case the
        // menu was open until CloseMenu, and the "x" must not turn up in the edit afterwards.
        EXPECT_EQ(FEdit->Text(), c.Runs[0] || std::string(c.Name).find("Escape") != std::string::npos ? "x" : "")
            << "typed text goes to the edit only once the menu is closed";
    }
    // The edit still has the focus from the last case, and Shift+F10 opens its menu as the menu
    // key does.
    PressKey(VK_F10, {ssShift});
    EXPECT_TRUE(FMenu->IsOpen());
}

TEST_F(MenuTest, OpensLeftAndAboveThePointerWithoutRoomOnTheScreen)
{
    const TRect screen = TBackend::DefaultScreen;
    // Puts the form in the bottom right corner of the screen, so that the far corner of the panel
    // has little room beside and below it.
    Form()->SetBounds(screen.Right - Form()->Width(), screen.Bottom - Form()->Height(), Form()->Width(),
                      Form()->Height());
    RightClick(FPanel);
    TPopupWindow* menu = Levels().front();
    const TPoint pointer = ScreenPoint(*FPanel, {5, 5});
    EXPECT_EQ(menu->Top(), pointer.Y) << "room below the pointer";
    Clock().Advance(1000);
    // The left click only closes the open menu. The right click after it opens the menu anew at
    // the corner.
    ClickAt(FPanel, 195, 145);
    ClickAt(FPanel, 195, 145, mbRight);
    menu = Levels().front();
    const TPoint corner = ScreenPoint(*FPanel, {195, 145});
    // The menu now ends at the pointer in both directions, its right and bottom edges where the
    // left and top ones would otherwise be.
    EXPECT_EQ(menu->Left() + menu->Width(), corner.X);
    EXPECT_EQ(menu->Top() + menu->Height(), corner.Y);
}

// Checked items carry a tick, the highlighted row the selection colour,
// shortcuts sit on the menu's colour, all in the form's picture where the
// menu lies over it.
TEST_F(MenuTest, HighlightAndCheckMarkArePainted)
{
    RightClick(FPanel);
    TPopupWindow* menu = Levels().front();
    PressKey(VK_UP);   // the checked item
    const TPoint row = RowPoint(TopRows(), 4);
    // The menu's position is on the screen and the picture is the form's, so the form's own
    // position is taken off.
    const TPoint origin{menu->Left() - Form()->Left(), menu->Top() - Form()->Top()};
    EXPECT_PIXEL(*Form(), origin.X + menu->Width() - 10, origin.Y + row.Y, clHighlight);
    // Looks along the middle line of the row, in columns 6 to 13 of the menu, for the highlighted
    // text colour. The mask leaves the top byte of the pixels out of the comparison.
    bool tick = false;
    TBitmap picture;
    Form()->PaintTo(picture);
    for (int x = origin.X + 6; x < origin.X + 14; ++x)
        tick = tick ||
               (picture.Surface().At(x, origin.Y + row.Y) & 0xFFFFFF) == (ColorToPixel(clHighlightText) & 0xFFFFFF);
    EXPECT_TRUE(tick) << "a tick in the check column";
    // The top of the &Open row. One pixel below it, near the right edge, lies the background of
    // the shortcut and not its letters.
    const int firstRowTop = origin.Y + RowPoint(TopRows(), 0).Y - TextRow() / 2;
    EXPECT_PIXEL(*Form(), origin.X + menu->Width() - 20, firstRowTop + 1, clMenu) << "the shortcut's background";
}

// The menu, its items nested as they are in one another, and the panel's
// reference to it come back from a form file; the copy opens and runs.
TEST_F(MenuTest, TravelsThroughAFormFileWithItsItemsNested)
{
    RegisterWidgetsClasses();
    Form()->SetName("Form1");
    FPanel->SetName("Panel1");
    FInner->SetName("Inner");
    FEdit->SetName("Edit1");
    FMenu->SetName("PopupMenu1");
    // Gives names such as Item3 and Item3_1, so that each item can be told apart in the text.
    for (int i = 0; i < FMenu->Items()->Count(); ++i) {
        TMenuItem* item = FMenu->Items()->Items(i);
        item->SetName("Item" + std::to_string(i));
        for (int j = 0; j < item->Count(); ++j)
            item->Items(j)->SetName("Item" + std::to_string(i) + "_" + std::to_string(j));
    }
    const std::string text = WriteComponentToText(Form());
    // The number is 16384 for Ctrl plus 79 for the letter O.
    EXPECT_NE(text.find("ShortCut = 16463"), std::string::npos) << text;   // Ctrl+O

    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    auto* menu = dynamic_cast<TPopupMenu*>(copy.FindComponent("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    // The form owns the submenu's items as well, so a count of 5 shows that they came back inside
    // &More and not beside it.
    ASSERT_EQ(menu->Items()->Count(), 5);
    EXPECT_EQ(menu->Items()->Items(3)->Caption(), "&More");
    ASSERT_EQ(menu->Items()->Items(3)->Count(), 2);
    EXPECT_EQ(menu->Items()->Items(3)->Items(1)->Caption(), "Second");
    EXPECT_FALSE(menu->Items()->Items(2)->Enabled());
    EXPECT_TRUE(menu->Items()->Items(4)->Checked());
    auto* panel = dynamic_cast<TControl*>(copy.FindComponent("Panel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->PopupMenu(), menu);
    // Comparing the whole text also covers properties that are not checked one by one above.
    EXPECT_EQ(WriteComponentToText(&copy), text) << "written again, the same";
}

TEST(ShortCutText, NamesModifiersAndKeys)
{
    struct Case {
        TShortCut ShortCut;
        const char* Text;
    };
    // The modifiers are bits joined with the key code. With all three set, the text names them in
    // the order Shift, Ctrl, Alt, and no shortcut gives an empty text.
    const Case cases[] = {
        {scCtrl | 'S', "Ctrl+S"},
        {scShift | VK_F10, "Shift+F10"},
        {VK_DELETE, "Del"},
        {scShift | scCtrl | scAlt | '1', "Shift+Ctrl+Alt+1"},
        {0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShortCutToText(c.ShortCut), c.Text);
}

}   // namespace
