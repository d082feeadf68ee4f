// TListBox driven by clicks, keys and the wheel: single, extended and
// simple multiple selection, scrolling, items that come and go under a
// selection, owner drawing and form files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/form_test.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/widgets/list_box.h"
#include "vcl/widgets/widgets_classes.h"

using namespace vcl;

namespace {

// Drives one list of ten names, five of them in view, through clicks, keys, the wheel and its
// scroll bar. Selection() turns the selected items and the focused one into a short string, so a
// whole state is compared at once, and FClicks counts the OnClick events. Tests made of steps run
// them in order on the same list, so a step's expected state depends on those before it.
class ListBoxTest : public TFormTest {
protected:
    ListBoxTest() : TFormTest(320, 320) {}

    void SetUp() override
    {
        TFormTest::SetUp();
        RegisterWidgetsClasses();
        FList = new TListBox(Form());
        FList->SetName("Orders");
        FList->SetParent(Form());
        // The 2 * 2 is the two-pixel edge above and below the rows. With ten items and five whole
        // rows, the largest TopIndex is 10 - 5 = 5, which the scrolling tests rely on.
        FList->SetBounds(10, 10, 150, 2 * 2 + 5 * FList->ItemHeight());   // five rows
        // Cleo stands before Carl, so the list is not in alphabetical order, and two names share a
        // first letter for the search by typing.
        for (const char* name : {"Ada", "Bob", "Cleo", "Carl", "Dora", "Eve", "Finn", "Gus", "Hal", "Ida"})
            FList->Items()->Add(name);
        FList->SetOnClick([this](TObject*) { ++FClicks; });
        FList->SetFocus();
    }

    // The row's middle, for clicks.
    TPoint Row(int Index) const
    {
        // The point is in the list's own coordinates, so a caller that looks at a picture of the
        // form has to convert it.
        const TRect r = FList->ItemRect(Index);
        return {r.Left + 20, r.Top + r.Height() / 2};
    }
    void ClickItem(int Index, TShiftState Shift = {})
    {
        // Time passes between clicks so that two on the same row, as in the Ctrl+click steps, do
        // not count as a double click.
        Clock().Advance(1000);
        const TPoint p = Row(Index);
        Application()->Click(FList, p.X, p.Y, mbLeft, Shift);
    }
    // "Ada Cleo*" : the selected items, * on the focused one.
    std::string Selection() const
    {
        std::string s;
        for (int i = 0; i < FList->Count(); ++i) {
            // A focused item is listed even when it is not selected, and then gets a - before its
            // *: "Ada Bob Carl-*" means two selected items and the focus on a third.
            if (FList->Selected(i) || i == FList->ItemIndex())
                s += (s.empty() ? "" : " ") + FList->Items()->Strings(i) + (FList->Selected(i) ? "" : "-") +
                     (i == FList->ItemIndex() ? "*" : "");
        }
        return s;
    }

    TListBox* FList = nullptr;
    int FClicks = 0;
};

// Each step from the state the one before left; - marks an item focused, not selected.
TEST_F(ListBoxTest, OneSelectedItemFollowsClicksKeysAndLetters)
{
    struct Step {
        const char* What;
        std::function<void()> Act;
        const char* Selection;
        int TopIndex;
    };
    // Page Down moves by 5 - 1 = 4 rows, from Carl at 3 to Gus at 7, and the list scrolls just
    // enough to show it in the last row: 7 - 4 = 3. A letter searches from the item after the
    // current one and goes round at the end, without regard to case.
    const std::vector<Step> steps = {
        {"click", [&] { ClickItem(2); }, "Cleo*", 0},
        {"Down", [&] { PressKey(VK_DOWN); }, "Carl*", 0},
        {"Page Down: a page less one row", [&] { PressKey(VK_NEXT); }, "Gus*", 3},
        {"End", [&] { PressKey(VK_END); }, "Ida*", 5},
        {"Down at the end", [&] { PressKey(VK_DOWN); }, "Ida*", 5},
        {"Home", [&] { PressKey(VK_HOME); }, "Ada*", 0},
        {"letter c", [&] { TypeText("c"); }, "Cleo*", 0},
        {"c again: the next", [&] { TypeText("c"); }, "Carl*", 0},
        {"c again: round to the first", [&] { TypeText("C"); }, "Cleo*", 0},
        {"a letter no item starts with", [&] { TypeText("z"); }, "Cleo*", 0},
        {"Shift+click in a single list", [&] { ClickItem(4, {ssShift}); }, "Dora*", 0},
        {"Up", [&] { PressKey(VK_UP); }, "Carl*", 0},
    };
    int changes = 0;
    std::string last = Selection();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        step.Act();
        EXPECT_EQ(Selection(), step.Selection);
        EXPECT_EQ(FList->TopIndex(), step.TopIndex);
        // Ten of the twelve steps change the selection; Down at the end and the letter z do not.
        // The count is taken from what is seen, so it stays right when steps are added.
        changes += Selection() != last;
        last = Selection();
    }
    EXPECT_EQ(FClicks, changes);   // OnClick for each change, none for a key that moved nothing
    // The top stands at 0 here, so bringing item 7 into the last of five rows makes it 3.
    FList->SetItemIndex(7);        // code fires nothing, and scrolls to it
    EXPECT_EQ(FClicks, changes);
    EXPECT_EQ(FList->TopIndex(), 3);
}

TEST_F(ListBoxTest, ExtendedSelectionTakesRangesFromTheAnchorAndCtrlToggles)
{
    FList->SetMultiSelect(true);
    struct Step {
        const char* What;
        std::function<void()> Act;
        const char* Selection;
    };
    // A range runs from the anchor to the clicked item and replaces the earlier selection: with
    // the anchor at Bob, Shift+click on Carl takes 1 to 3, and on Ada 0 to 1. Ctrl+click moves the
    // anchor even when it deselects, so Shift+Down then takes Carl and Dora and drops Ada and Bob.
    const std::vector<Step> steps = {
        {"click", [&] { ClickItem(1); }, "Bob*"},
        {"Shift+click", [&] { ClickItem(3, {ssShift}); }, "Bob Cleo Carl*"},
        {"Shift+click back over the anchor", [&] { ClickItem(0, {ssShift}); }, "Ada* Bob"},
        {"Ctrl+click adds", [&] { ClickItem(3, {ssCtrl}); }, "Ada Bob Carl*"},
        {"Ctrl+click again removes", [&] { ClickItem(3, {ssCtrl}); }, "Ada Bob Carl-*"},
        {"Shift+Down from the new anchor", [&] { PressKey(VK_DOWN, {ssShift}); }, "Carl Dora*"},
        {"Ctrl+Down moves the focus only", [&] { PressKey(VK_DOWN, {ssCtrl}); }, "Carl Dora Eve-*"},
        {"Ctrl+Space toggles the focused item", [&] { PressKey(VK_SPACE, {ssCtrl}); }, "Carl Dora Eve*"},
        {"Down alone selects one again", [&] { PressKey(VK_DOWN); }, "Finn*"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        step.Act();
        EXPECT_EQ(Selection(), step.Selection);
    }
    EXPECT_EQ(FList->SelCount(), 1);
    FList->SetMultiSelect(false);   // back to one: the focused item alone
    EXPECT_EQ(Selection(), "Finn*");
}

TEST_F(ListBoxTest, SimpleMultipleSelectionTogglesByClickAndSpace)
{
    FList->SetMultiSelect(true);
    // Now a plain click toggles its item and leaves the others alone, where extended selection
    // would start afresh.
    FList->SetExtendedSelect(false);
    ClickItem(0);
    ClickItem(2);
    EXPECT_EQ(Selection(), "Ada Cleo*");
    PressKey(VK_DOWN);   // moves the focus only
    PressKey(VK_SPACE);
    EXPECT_EQ(Selection(), "Ada Cleo Carl*");
    // Deselects Ada but still moves the focus to it.
    ClickItem(0);
    EXPECT_EQ(Selection(), "Ada-* Cleo Carl");
}

TEST_F(ListBoxTest, ItemsInsertedOrDeletedKeepTheSelectionWithItsItems)
{
    FList->SetMultiSelect(true);
    ClickItem(2);
    ClickItem(4, {ssCtrl});   // Cleo and Dora, the focus on Dora
    // Cleo moves from 2 to 3 and Dora from 4 to 5, and the selection and focus must move with
    // them.
    FList->Items()->Insert(0, "Abe");
    EXPECT_EQ(Selection(), "Cleo Dora*");
    FList->Items()->Delete(1);   // Ada
    EXPECT_EQ(Selection(), "Cleo Dora*");
    // The list is now Abe, Bob, Cleo, Carl, Dora; the selected state travels with Cleo to 0, and
    // Abe arrives at 2 unselected.
    FList->Items()->Exchange(0, 2);   // Abe <-> Cleo
    EXPECT_EQ(FList->Items()->Strings(0), "Cleo");
    EXPECT_TRUE(FList->Selected(0));
    EXPECT_FALSE(FList->Selected(2));
    // The selected state goes with the deleted item and does not pass to Eve, who takes its index;
    // Cleo alone stays selected.
    FList->Items()->Delete(4);   // Dora, the focused item
    EXPECT_EQ(FList->SelCount(), 1);
    FList->Items()->Clear();
    EXPECT_EQ(FList->ItemIndex(), -1);
    EXPECT_EQ(FList->SelCount(), 0);
    EXPECT_THROW(FList->Selected(0), EListError);
    EXPECT_THROW(FList->Items()->Delete(0), EListError);   // nothing to delete, nothing moves
}

TEST_F(ListBoxTest, ScrollsByWheelAndScrollBarAndKeepsTheLastPageFull)
{
    // One notch down scrolls three rows. The second would reach 6 but stops at 5, where the last
    // page is full.
    Application()->MouseWheel(FList, 20, 20, -120);
    EXPECT_EQ(FList->TopIndex(), 3);
    Application()->MouseWheel(FList, 20, 20, -120);
    EXPECT_EQ(FList->TopIndex(), 5);   // ten items, five rows
    // Leaves out the two-pixel edge. The scroll bar takes the right 16 pixels of what remains, so
    // 8 in from the right is its middle.
    const TRect inner = FList->ClientRect().Inflate(-2, -2);
    const int barX = inner.Right - 8;
    ClickAt(FList, barX, inner.Top + 4);   // the up arrow
    EXPECT_EQ(FList->TopIndex(), 4);
    ClickAt(FList, barX, inner.Bottom - 4);
    EXPECT_EQ(FList->TopIndex(), 5);
    // The thumb dragged to the top of the track.
    const TRect thumb = TVScrollBar{{inner.Right - 16, inner.Top, inner.Right, inner.Bottom}, 10, 5, 5}.Thumb();
    // Grabs the thumb just below its upper end and pulls it past the track's start, which must
    // stop at the first item.
    PressMouse(FList, barX, thumb.Top + 2);
    Application()->MouseMove(FList, barX, inner.Top);
    ReleaseMouse(FList, barX, inner.Top);
    EXPECT_EQ(FList->TopIndex(), 0);
    EXPECT_EQ(FClicks, 0);                                         // scrolling selects nothing
    FList->SetHeight(FList->Height() + 5 * FList->ItemHeight());   // all fit: the top comes back
    // With ten rows in view the largest top is 10 - 10 = 0, so a request for 3 is cut to 0.
    FList->SetTopIndex(3);
    EXPECT_EQ(FList->TopIndex(), 0);
}

TEST_F(ListBoxTest, OwnerDrawingPaintsTheShownRowsWithTheirState)
{
    FList->SetStyle(lbOwnerDrawFixed);
    FList->SetItemIndex(1);
    // The whole vector is compared, so a row drawn twice or out of order fails the test too.
    std::vector<std::string> drawn;
    FList->SetOnDrawItem([&](TWinControl*, int Index, const TRect& Rect, TOwnerDrawState State) {
        drawn.push_back(std::to_string(Index) + (State.Contains(odSelected) ? "s" : "") +
                        (State.Contains(odFocused) ? "f" : ""));
        // Row 3 gets a colour of its own, so the pixel checked below shows that its painting
        // landed in its own place.
        FList->Canvas()->Brush()->SetColor(Index == 3 ? clRed : clLime);
        FList->Canvas()->FillRect(Rect);
    });
    Form()->Invalidate();
    TBitmap shot;
    Form()->PaintTo(shot);
    // Five rows and the part of the sixth in the list's height.
    EXPECT_EQ(drawn, (std::vector<std::string>{"0", "1sf", "2", "3", "4"}));
    const TPoint p = FList->ClientToScreen(Row(3));
    EXPECT_PIXEL(shot, p.X, p.Y, clRed);
}

TEST_F(ListBoxTest, AFormFileKeepsItemsSelectionModeAndIndex)
{
    FList->SetMultiSelect(true);
    // Under multiple selection this index is the focused item, and it has to survive the file
    // together with the mode.
    FList->SetItemIndex(6);
    const std::string text = WriteComponentToText(Form());
    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    auto* list = dynamic_cast<TListBox*>(copy.FindComponent("Orders"));
    // Stops the test here on failure, since the lines below use the pointer, and prints the form
    // text to show what was written.
    ASSERT_NE(list, nullptr) << text;
    EXPECT_EQ(list->Count(), 10);
    EXPECT_EQ(list->Items()->Strings(9), "Ida");
    EXPECT_TRUE(list->MultiSelect());
    EXPECT_EQ(list->ItemIndex(), 6);
    EXPECT_EQ(text.find("ItemHeight"), std::string::npos) << text;   // the font's, not stored
}

}   // namespace
