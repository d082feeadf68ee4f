// TComboBox driven by clicks, keys and the wheel: opening, scrolling,
// choosing and closing its list, and which of that is the person's change.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/controls/popup_window.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/canvas.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/panel.h"
#include "vcl/sysutils/format_settings.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// The fixture holds one combo with the twelve month names, so item indexes are the month less one.
// Its events go into FLog as text in the order they fire, which lets a test compare which events
// came and in what sequence. The click helpers compute positions from the combo's bounds and font,
// and they hold for a list that opens downwards.
class ComboTest : public TFormTest {
protected:
    ComboTest() : TFormTest(320, 320) {}

    void SetUp() override
    {
        TFormTest::SetUp();
        FCombo = new TComboBox(Form());
        FCombo->SetParent(Form());
        // The height of 0 is not kept: the combo takes its height from its font, and the helpers
        // read it back from there.
        FCombo->SetBounds(10, 10, 150, 0);
        for (int m = 1; m <= 12; ++m)
            FCombo->Items()->Add(LongMonthNames(m));
        // The index and text are read while the event runs, so the log also shows that both are
        // already up to date by then.
        FCombo->SetOnChange([this](TObject*) {
            FLog.push_back("change " + std::to_string(FCombo->ItemIndex()) + " " + FCombo->Text());
        });
        FCombo->SetOnDropDown([this](TObject*) { FLog.push_back("drop"); });
        FCombo->SetOnCloseUp([this](TObject*) { FLog.push_back("close"); });
        // Handles what the setup left pending, so a test starts from a settled form.
        ProcessMessages();
    }

    // Works out the row height from outside: the text height in the combo's font plus 2 pixels. It
    // has to agree with the list's own row height, or clicks would land on other rows.
    int ItemHeight()
    {
        TCanvas canvas;
        canvas.Font()->Assign(FCombo->Font());
        return canvas.TextHeight("Ag") + 2;
    }
    // The list opens under the combo: a 1-pixel frame, then the rows. The
    // point lies right of the item texts, left of the scroll bar.
    TPoint RowPoint(int Row)
    {
        return {FCombo->Left() + 100, FCombo->Top() + FCombo->Height() + 1 + Row * ItemHeight() + ItemHeight() / 2};
    }
    // Row counts from the top of the visible part of the list, not from the first item, so after
    // scrolling the same row is another item.
    void ClickRow(int Row)
    {
        const TPoint p = RowPoint(Row);
        Clock().Advance(1000);   // a single click, not the second of a double one
        ClickAt(Form(), p.X, p.Y);
    }
    void ClickButton()
    {
        // Some tests click the button twice in a row; the second must count as a new click.
        Clock().Advance(1000);
        ClickAt(FCombo, FCombo->Width() - 8, FCombo->Height() / 2);
    }

    TComboBox* FCombo = nullptr;
    std::vector<std::string> FLog;
};

TEST_F(ComboTest, OpensAndClosesEveryWayAPersonExpects)
{
    auto* below = new TPanel(Form());   // a press meant for it closes the list instead
    below->SetParent(Form());
    below->SetBounds(200, 200, 100, 100);
    int belowPresses = 0;
    below->SetOnMouseDown([&](TObject*, TMouseButton, TShiftState, int, int) { ++belowPresses; });

    struct Way {
        const char* Name;
        std::function<void()> Open, Close;
    };
    // Each pair opens and closes the list by a different route. The functions capture by reference
    // and run later in the loop, when the combo and the panel still exist.
    const Way ways[] = {
        {"button, Escape", [&] { ClickButton(); }, [&] { PressKey(VK_ESCAPE); }},
        {"Alt+Down, click elsewhere", [&] { PressKey(VK_DOWN, {ssAlt}); }, [&] { ClickAt(below, 50, 50); }},
        {"F4, F4", [&] { PressKey(VK_F4); }, [&] { PressKey(VK_F4); }},
        {"button, button", [&] { ClickButton(); }, [&] { ClickButton(); }},
        {"button, click elsewhere", [&] { ClickButton(); }, [&] { ClickAt(below, 50, 50); }},
        {"F4, Alt+Up", [&] { PressKey(VK_F4); }, [&] { PressKey(VK_UP, {ssAlt}); }},
        {"F4, focus moves", [&] { PressKey(VK_F4); }, [&] { Form()->SetActiveControl(nullptr); }},
    };
    // The top-left pixel of the list's frame, just under the combo. It has the frame colour while
    // the list is open and the form's colour once it is gone.
    const TPoint listFrame{FCombo->Left(), FCombo->Top() + FCombo->Height()};
    for (const Way& w : ways) {
        SCOPED_TRACE(w.Name);
        // A close may have moved the focus away, as the last way does, and the keys reach the
        // combo only with it.
        FCombo->SetFocus();
        FLog.clear();
        w.Open();
        EXPECT_TRUE(FCombo->DroppedDown());
        EXPECT_PIXEL(*Form(), listFrame.X, listFrame.Y, clWindowFrame);
        w.Close();
        EXPECT_FALSE(FCombo->DroppedDown());
        EXPECT_PIXEL(*Form(), listFrame.X, listFrame.Y, clBtnFace);
        // Opening and closing without a choice gives one drop and one close, with no change
        // between them.
        EXPECT_EQ(FLog, (std::vector<std::string>{"drop", "close"}));
    }
    // Two of the ways press on the panel while the list is open; neither press may reach it.
    EXPECT_EQ(belowPresses, 0);
    Clock().Advance(1000);
    ClickAt(below, 50, 50);   // closed: presses reach the panel again
    EXPECT_EQ(belowPresses, 1);
}

TEST_F(ComboTest, ChangeFiresForThePersonsChoicesOnly)
{
    FCombo->SetItemIndex(2);   // code: no OnChange
    FCombo->SetText("May");
    FCombo->Items()->Add("Extra");
    EXPECT_TRUE(FLog.empty());
    EXPECT_EQ(FCombo->ItemIndex(), 4);

    ClickButton();
    ClickRow(6);         // the list opens at the top: row 6 is July
    PressKey(VK_DOWN);   // closed: one on
    PressKey(VK_UP);
    PressKey(VK_UP);
    PressKey(VK_F4);
    PressKey(VK_DOWN);
    PressKey(VK_DOWN);
    PressKey(VK_RETURN);   // highlight moved twice from June: August
    PressKey(VK_F4);
    PressKey(VK_DOWN);
    PressKey(VK_ESCAPE);   // no choice
    ClickButton();
    ClickRow(7);   // the chosen item again: no change
    const std::vector<std::string> expected = {
        "drop",          "change 6 July", "close",           "change 7 August", "change 6 July",
        "change 5 June", "drop",          "change 7 August", "close",           "drop",
        "close",         "drop",          "close",
    };
    EXPECT_EQ(FLog, expected);
}

TEST_F(ComboTest, KeysStopAtTheEndsOfTheItems)
{
    FCombo->SetStyle(csDropDownList);
    FCombo->SetFocus();
    PressKey(VK_DOWN);   // from no item: the first
    PressKey(VK_UP);
    PressKey(VK_END);
    PressKey(VK_DOWN);
    PressKey(VK_HOME);
    EXPECT_EQ(FLog, (std::vector<std::string>{"change 0 January", "change 11 December", "change 0 January"}));
}

TEST_F(ComboTest, TypedLetterChoosesTheNextItemStartingWithIt)
{
    FCombo->SetStyle(csDropDownList);
    FCombo->SetFocus();
    struct Step {
        char Letter;
        const char* Item;
    };
    // The search ignores case, starts after the current item and wraps round at the end. From July
    // (6) the next j is therefore January (0). A letter without a match leaves the item as it is.
    const Step steps[] = {
        {'m', "March"}, {'m', "May"}, {'J', "June"}, {'j', "July"}, {'j', "January"}, {'x', "January"},
    };
    for (const Step& s : steps) {
        TypeText(std::string(1, s.Letter));
        EXPECT_EQ(FCombo->Text(), s.Item) << s.Letter;
    }
}

TEST_F(ComboTest, MoreItemsThanDropDownCountScrollWithKeysWheelAndScrollBar)
{
    FCombo->SetDropDownCount(5);
    FCombo->SetFocus();
    const int bottom = FCombo->Top() + FCombo->Height() + 5 * ItemHeight() + 2;
    auto openAndChoose = [&](const std::function<void()>& Scroll, int Row) {
        PressKey(VK_F4);
        Scroll();
        ClickRow(Row);
        return FCombo->Text();
    };
    // Five rows: the row below them is no longer the list.
    PressKey(VK_F4);
    EXPECT_PIXEL(*Form(), FCombo->Left(), bottom - 1, clWindowFrame);
    EXPECT_PIXEL(*Form(), FCombo->Left(), bottom + 2, clBtnFace);
    PressKey(VK_ESCAPE);

    EXPECT_EQ(openAndChoose(
                  [&] {
                      for (int i = 0; i < 6; ++i)
                          PressKey(VK_DOWN);
                  },
                  4),
              "June")
        << "the highlight, kept in view, is on the last row";
    FCombo->SetItemIndex(0);
    EXPECT_EQ(openAndChoose([&] { Application()->MouseWheel(Form(), RowPoint(1).X, RowPoint(1).Y, -120); }, 0),
              "April");
    FCombo->SetItemIndex(0);
    PressKey(VK_F4);
    Application()->MouseWheel(Form(), RowPoint(1).X, RowPoint(1).Y, -120);
    PressKey(VK_RETURN);
    EXPECT_EQ(FCombo->Text(), "May") << "the highlight stayed under the pointer as the items moved";
    FCombo->SetItemIndex(0);
    const int barX = FCombo->Left() + FCombo->Width() - 8;
    EXPECT_EQ(openAndChoose(
                  [&] {
                      Clock().Advance(1000);
                      ClickAt(Form(), barX, bottom - 8);   // the down arrow: one row
                      Clock().Advance(1000);
                      ClickAt(Form(), barX, bottom - 8);
                  },
                  0),
              "March");
    FCombo->SetItemIndex(11);   // opens with the chosen item in view
    EXPECT_EQ(openAndChoose([] {}, 4), "December");
    FCombo->SetItemIndex(11);
    EXPECT_EQ(openAndChoose([&] { PressKey(VK_PRIOR); }, 0), "August");
}

// The list is a window of its own: above the form's other controls, past
// the form's edge where the screen has room, above the combo where it has none.
TEST_F(ComboTest, ListStandsAboveOtherControlsAndFlipsUpWithoutRoomOnTheScreen)
{
    auto* panel = new TPanel(Form());   // created later, so above the combo
    panel->SetParent(Form());
    panel->SetBounds(0, FCombo->Top() + FCombo->Height(), 320, 120);
    ClickButton();
    EXPECT_PIXEL(*Form(), RowPoint(3).X, RowPoint(3).Y, clWindow);
    ClickRow(3);
    EXPECT_EQ(FCombo->Text(), "April");

    const int listHeight = 8 * ItemHeight() + 2;
    FCombo->SetTop(Form()->ClientHeight() - FCombo->Height() - 5);
    ClickButton();
    ASSERT_EQ(Application()->Popups().size(), 1u);
    TPopupWindow* list = Application()->Popups().back();
    EXPECT_EQ(list->Top(), Form()->Top() + FCombo->Top() + FCombo->Height()) << "below, outside the form";
    EXPECT_PIXEL(*list, 0, listHeight - 1, clWindowFrame);
    Clock().Advance(1000);
    ClickAt(list, 100, listHeight - 1 - ItemHeight() / 2);   // the last row shown
    EXPECT_EQ(FCombo->Text(), "August");

    Form()->SetTop(TBackend::DefaultScreen.Bottom - Form()->Height());
    ClickButton();
    EXPECT_PIXEL(*Form(), FCombo->Left(), FCombo->Top() - listHeight, clWindowFrame);
    Clock().Advance(1000);
    ClickAt(Form(), FCombo->Left() + 100, FCombo->Top() - listHeight + 1 + ItemHeight() / 2);
    EXPECT_EQ(FCombo->Text(), "January");
}

// More rows than the screen holds: the list takes the room there is and
// scrolls to the rest, the highlight kept in view.
TEST_F(ComboTest, AListTallerThanTheScreenShowsWhatFitsAndScrolls)
{
    FCombo->Items()->Clear();
    for (int i = 0; i < 200; ++i)
        FCombo->Items()->Add("Item " + std::to_string(i));
    FCombo->SetDropDownCount(200);
    FCombo->SetStyle(csDropDownList);   // End reaches the last item
    FCombo->SetFocus();
    PressKey(VK_F4);
    ASSERT_EQ(Application()->Popups().size(), 1u);
    TPopupWindow* list = Application()->Popups().back();
    const int below = TBackend::DefaultScreen.Bottom - (Form()->Top() + FCombo->Top() + FCombo->Height());
    EXPECT_LE(list->Height(), below);
    EXPECT_GT(list->Height(), below - ItemHeight() - 2) << "as many rows as fit";
    PressKey(VK_END);
    EXPECT_PIXEL(*list, 100, list->Height() - 2 - ItemHeight() / 2, clHighlight)
        << "the last item, in view at the bottom";
    PressKey(VK_RETURN);
    EXPECT_EQ(FCombo->Text(), "Item 199");
}

TEST_F(ComboTest, PressDraggedIntoTheListChoosesWhereItIsReleased)
{
    FCombo->SetStyle(csDropDownList);
    // A press without a release. In this style the text part opens the list as the button does.
    Application()->MouseDown(FCombo, 20, FCombo->Height() / 2);
    EXPECT_TRUE(FCombo->DroppedDown());
    const TPoint row = RowPoint(2);
    // The button is still held: the move carries the press into the list, and the release on row 2
    // makes the choice and closes it.
    Application()->InputMouseMove(Form(), row, {});
    Application()->InputMouseUp(Form(), row, mbLeft, {});
    EXPECT_FALSE(FCombo->DroppedDown());
    EXPECT_EQ(FCombo->Text(), "March");
}

TEST_F(ComboTest, DropDownListTextChoosesTheItemOrNone)
{
    FCombo->SetStyle(csDropDownList);
    struct Case {
        const char* Text;
        int Index;
        const char* Shown;
    };
    const Case cases[] = {
        {"March", 2, "March"}, {"march", 2, "March"}, {"Nope", -1, ""}, {"December", 11, "December"}, {"", -1, ""},
    };
    for (const Case& c : cases) {
        FCombo->SetText(c.Text);
        EXPECT_EQ(FCombo->ItemIndex(), c.Index) << c.Text;
        EXPECT_EQ(FCombo->Text(), c.Shown) << c.Text;
    }
    FCombo->SetItemIndex(5);
    FCombo->SetItemIndex(12);   // no such item: none
    EXPECT_EQ(FCombo->Text(), "");
    FCombo->SetItemIndex(5);
    FCombo->Items()->Clear();
    EXPECT_EQ(FCombo->ItemIndex(), -1);
    EXPECT_EQ(FCombo->Text(), "");
    EXPECT_TRUE(FLog.empty());
}

TEST_F(ComboTest, DropDownTextIsTypedAndChosen)
{
    ClickAt(FCombo, 20, FCombo->Height() / 2);   // into the text
    ASSERT_TRUE(FCombo->Focused());
    TypeText("Ju");
    EXPECT_EQ(FCombo->ItemIndex(), -1);
    TypeText("ne");
    EXPECT_EQ(FCombo->ItemIndex(), 5);
    PressKey(VK_DOWN);   // the item after June, its text all selected
    TypeText("x");
    EXPECT_EQ(FLog, (std::vector<std::string>{"change -1 J", "change -1 Ju", "change -1 Jun", "change 5 June",
                                              "change 6 July", "change -1 x"}));
    FCombo->SetText("Code");
    EXPECT_EQ(FLog.size(), 6u);
}

TEST_F(ComboTest, StyleMayChangeInsideTheChangeOfTypedText)
{
    FCombo->SetOnChange([this](TObject*) { FCombo->SetStyle(csDropDownList); });
    ClickAt(FCombo, 20, FCombo->Height() / 2);
    TypeText("x");   // the typed text part is hidden while it types
    EXPECT_EQ(FCombo->Style(), csDropDownList);
    EXPECT_EQ(FCombo->Text(), "");
    TypeText("m");   // now a letter chooses
    EXPECT_EQ(FCombo->Text(), "March");
}

TEST_F(ComboTest, OnDropDownMayFillTheItemsItShows)
{
    FCombo->Items()->Clear();
    // The event has to come before the list is sized and shown, or the click on row 1 would find
    // no item there. The check on Count keeps a later opening from filling it again.
    FCombo->SetOnDropDown([this](TObject*) {
        if (FCombo->Items()->Count() == 0)
            FCombo->Items()->SetCommaText("red,green,blue");
    });
    ClickButton();
    ClickRow(1);
    EXPECT_EQ(FCombo->Text(), "green");
}

TEST_F(ComboTest, HeightFollowsTheFontOnly)
{
    FCombo->Font()->SetSize(16);
    EXPECT_EQ(FCombo->Height(), TCustomEdit::AutoHeight(*FCombo->Font()));
    const int height = FCombo->Height();
    // A height set by code gives way to the one the font asks for.
    FCombo->SetHeight(100);
    EXPECT_EQ(FCombo->Height(), height);
}

TEST_F(ComboTest, ClosesWhenDisabledHiddenOrFreedWhileOpen)
{
    for (int way = 0; way < 3; ++way) {
        FCombo->SetFocus();
        PressKey(VK_F4);
        ASSERT_TRUE(FCombo->DroppedDown());
        if (way == 0)
            FCombo->SetEnabled(false);
        else if (way == 1)
            FCombo->Hide();
        else
            Form()->Hide();   // the list is a window of its own: it goes with the form
        EXPECT_FALSE(FCombo->DroppedDown());
        EXPECT_TRUE(Application()->Popups().empty());
        FCombo->SetEnabled(true);
        FCombo->Show();
        Form()->Show();
    }
    FCombo->SetFocus();
    PressKey(VK_F4);
    delete FCombo;   // with its list
    FCombo = nullptr;
    Clock().Advance(1000);
    ClickAt(Form(), 20, 100);   // the mouse is nobody's now
    ProcessMessages();
}

// Items are read before Text and ItemIndex, so the chosen item survives the
// trip, also among items of the same text.
TEST_F(ComboTest, TravelsThroughAFormFile)
{
    // The reader creates components from the class names in the text, so the combo class has to be
    // registered before the text is read.
    RegisterComboBoxClasses();
    Form()->SetName("Form1");
    FCombo->SetName("Months");
    FCombo->SetStyle(csDropDownList);
    FCombo->SetDropDownCount(12);
    FCombo->SetItemIndex(4);
    auto* plain = new TComboBox(Form());
    plain->SetParent(Form());
    plain->SetName("Plain");
    // The first and the last item have the same text. Restoring by text alone would find index 0,
    // so index 2 shows that the index itself is kept.
    plain->Items()->SetCommaText("x,y,x");
    plain->SetItemIndex(2);

    const std::string text = WriteComponentToText(Form());
    EXPECT_NE(text.find("Style = csDropDownList"), std::string::npos) << text;
    // The first and last finds agree when the name occurs once: only the value of 12 is written.
    EXPECT_EQ(text.find("DropDownCount"), text.rfind("DropDownCount")) << text;   // Plain keeps the default

    // A second form without an owner, filled from the text, so the values checked below come from
    // the text and not from the live combos.
    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    auto* months = dynamic_cast<TComboBox*>(copy.FindComponent("Months"));
    auto* plainCopy = dynamic_cast<TComboBox*>(copy.FindComponent("Plain"));
    // These stop the test on a missing component, before the pointers are used.
    ASSERT_NE(months, nullptr);
    ASSERT_NE(plainCopy, nullptr);
    EXPECT_EQ(months->Style(), csDropDownList);
    EXPECT_EQ(months->DropDownCount(), 12);
    EXPECT_EQ(months->Items()->Count(), 12);
    EXPECT_EQ(months->ItemIndex(), 4);
    EXPECT_EQ(months->Text(), "May");
    EXPECT_EQ(plainCopy->Style(), csDropDown);
    EXPECT_EQ(plainCopy->ItemIndex(), 2);
    EXPECT_EQ(plainCopy->Text(), "x");
}

// A month name wider than a drop-down list's text area is cut after a letter and
// ended with an ellipsis, never cut through a letter nor run into the button:
// the area shows some beginning of the name and "…", drawn whole, and its last
// column stays clear. At a width of 70 "September" and "December" were cut
// mid-letter next to the button; at 150 they fit.
TEST_F(ComboTest, ATextTooWideForTheBoxEndsWithAnEllipsis)
{
    // The text area: inside the frame's two pixels and one of margin, up to
    // a pixel before the button; the text starts one pixel in.
    auto shows = [this](const std::string& Text) {
        const TRect area{3, 3, FCombo->Width() - 2 - TComboBox::ButtonWidth - 1, FCombo->Height() - 3};
        TBitmap alone;
        alone.SetSize(area.Width(), area.Height());
        alone.Canvas()->Font()->Assign(FCombo->Font());
        alone.Canvas()->Brush()->SetColor(clWindow);
        alone.Canvas()->TextRect({0, 0, area.Width(), area.Height()}, 1,
                                 (area.Height() - alone.Canvas()->TextHeight(Text)) / 2, Text);
        if (alone.Canvas()->TextWidth(Text) > area.Width() - 1)
            return false;   // would itself be cut
        TBitmap shown;
        Form()->PaintTo(shown);
        const TPoint origin = FCombo->ClientToScreen({area.Left, area.Top});
        for (int y = 0; y < area.Height(); ++y) {
            for (int x = 0; x < area.Width(); ++x)
                if ((shown.Surface().At(origin.X + x, origin.Y + y) & 0xFFFFFF) !=
                    (alone.Surface().At(x, y) & 0xFFFFFF))
                    return false;
            if (!PixelIs(shown, origin.X + area.Width() - 1, origin.Y + y, clWindow))
                return false;   // ink next to the button
        }
        return true;
    };
    struct Case {
        int Width, Month;
        bool Fits;
    };
    const Case cases[] = {{150, 9, true}, {150, 12, true}, {70, 9, false}, {70, 12, false}, {70, 5, true}};
    FCombo->SetStyle(csDropDownList);   // the style of the calendar's month combo
    for (const Case& c : cases) {
        const std::string name = LongMonthNames(c.Month);
        SCOPED_TRACE(testing::Message() << c.Width << " " << name);
        FCombo->SetWidth(c.Width);
        FCombo->SetItemIndex(c.Month - 1);
        ProcessMessages();
        if (c.Fits) {
            EXPECT_TRUE(shows(name));
            continue;
        }
        EXPECT_FALSE(shows(name));
        bool ellipsis = false;
        for (size_t letters = 1; letters < name.size() && !ellipsis; ++letters)
            ellipsis = shows(name.substr(0, letters) + "\u2026");
        EXPECT_TRUE(ellipsis) << "no beginning of the name ended with an ellipsis shows";
    }
}

}   // namespace
