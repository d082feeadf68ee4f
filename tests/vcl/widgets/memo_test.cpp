// TMemo: Lines and Text as one content, multi-line editing by keys, and
// painting clipped to the box.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/controls/text_input.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/canvas.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/widgets/memo.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

class MemoTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        FMemo = new TMemo(Form());
        FMemo->SetParent(Form());
        FMemo->SetBounds(10, 10, 150, 80);
        FMemo->SetOnChange([this](TObject*) { FLog.push_back(FMemo->Text()); });
        ProcessMessages();
    }

    int LineHeight()
    {
        TCanvas canvas;
        canvas.Font()->Assign(FMemo->Font());
        return canvas.TextHeight("Ag");
    }
    // The text starts 3 pixels in from each side: the frame and a margin.
    void ClickLine(int Row, int X = 3)
    {
        Clock().Advance(1000);
        ClickAt(FMemo, X, 3 + Row * LineHeight() + LineHeight() / 2);
    }

    TMemo* FMemo = nullptr;
    std::vector<std::string> FLog;
};

TEST_F(MemoTest, LinesAndTextAreOneContent)
{
    FMemo->SetText("one\r\ntwo\rthree");
    EXPECT_EQ(FMemo->Text(), "one\ntwo\nthree");
    TStrings& lines = *FMemo->Lines();
    ASSERT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines.Strings(1), "two");
    lines.Add("four");
    lines.SetStrings(0, "ONE");
    lines.Delete(1);
    lines.Insert(0, "zero");
    EXPECT_EQ(FMemo->Text(), "zero\nONE\nthree\nfour");
    EXPECT_THROW(lines.Strings(4), EListError);
    EXPECT_THROW(lines.Delete(-1), EListError);
    EXPECT_EQ(FLog, (std::vector<std::string>{"one\ntwo\nthree", "one\ntwo\nthree\nfour", "ONE\ntwo\nthree\nfour",
                                              "ONE\nthree\nfour", "zero\nONE\nthree\nfour"}));
    FLog.clear();
    lines.SetText("a\nb\n");   // one change for the whole update
    EXPECT_EQ(FLog, (std::vector<std::string>{"a\nb"}));
    FMemo->SetText("last\n");   // a closing line break starts no line
    EXPECT_EQ(lines.Count(), 1);
    lines.Clear();
    EXPECT_EQ(FMemo->Text(), "");
    EXPECT_EQ(lines.Count(), 0);
    FLog.clear();
    lines.Clear();   // what changes nothing fires nothing
    lines.Add("same");
    lines.SetStrings(0, "same");
    EXPECT_EQ(FLog, (std::vector<std::string>{"same"}));
}

TEST_F(MemoTest, TypingAndKeysEditAcrossLines)
{
    ClickLine(0);
    TypeText("abcd");
    PressKey(VK_RETURN);
    TypeText("ab");
    EXPECT_EQ(FMemo->Text(), "abcd\nab");
    struct Step {
        WORD Key;
        TShiftState Shift;
        const char* Typed;
        const char* Text;
    };
    const Step steps[] = {
        {VK_UP, {}, "X", "abXcd\nab"},
        {VK_DOWN, {}, "Y", "abXcd\nabY"},   // the end of the shorter line below
        {VK_HOME, {}, "<", "abXcd\n<abY"},
        {VK_HOME, {}, "\b", "abXcd<abY"},   // Backspace at a line's start joins the lines
        {VK_END, {}, "!", "abXcd<abY!"},
        {VK_RETURN, {}, "z", "abXcd<abY!\nz"},
        {VK_HOME, {ssCtrl}, "^", "^abXcd<abY!\nz"},
        {VK_END, {ssCtrl}, "$", "^abXcd<abY!\nz$"},
        {VK_UP, {}, "", "^abXcd<abY!\nz$"},
        {VK_END, {}, "", "^abXcd<abY!\nz$"},
        {VK_DELETE, {}, "", "^abXcd<abY!z$"},   // Delete at a line's end joins them too
    };
    for (const Step& s : steps) {
        PressKey(s.Key, s.Shift);
        TypeText(s.Typed);
        EXPECT_EQ(FMemo->Text(), s.Text) << "key " << s.Key;
    }
}

TEST_F(MemoTest, UpAndDownKeepTheirPlaceAcrossShortLines)
{
    FMemo->SetText("aaaaaa\naa\naaaaaa");
    ClickLine(0);
    for (int i = 0; i < 5; ++i)
        PressKey(VK_RIGHT);
    PressKey(VK_DOWN);   // to the end of "aa"
    EXPECT_EQ(FMemo->SelStart(), 9);
    PressKey(VK_DOWN);   // back to the fifth place
    EXPECT_EQ(FMemo->SelStart(), 15);
    PressKey(VK_UP, {ssShift});
    PressKey(VK_UP, {ssShift});
    EXPECT_EQ(FMemo->SelText(), "a\naa\naaaaa");
    TypeText("|");
    EXPECT_EQ(FMemo->Text(), "aaaaa|a");
}

TEST_F(MemoTest, ClickPlacesTheCaretOnTheLineUnderIt)
{
    FMemo->SetText("first\nsecond\nthird");
    ClickLine(1, 140);   // right of the text: the end of the line
    TypeText("!");
    ClickLine(2);
    TypeText(">");
    EXPECT_EQ(FMemo->Text(), "first\nsecond!\n>third");
}

TEST_F(MemoTest, LinesAreClippedToTheBoxAndScrollToTheCaret)
{
    FMemo->SetHeight(3 * LineHeight() + 6);   // three lines show
    std::string text;
    for (char c = 'a'; c <= 'j'; ++c)
        text += std::string(1, c) + "\n";
    FMemo->SetText(text + "k");
    // Below the box the form stays bare, though ten more lines follow.
    const int below = FMemo->Top() + FMemo->Height();
    for (int y = below; y < below + 40; y += 3)
        EXPECT_PIXEL(*Form(), FMemo->Left() + 5, y, clBtnFace);
    FMemo->SetFocus();
    PressKey(VK_END, {ssCtrl});   // the last line comes into view at the bottom
    ClickLine(0);
    TypeText("#");
    EXPECT_EQ(FMemo->Lines()->Strings(8), "#i");
    Application()->MouseWheel(FMemo, 20, 20, 120);   // three lines up
    ClickLine(0);
    TypeText("@");
    EXPECT_EQ(FMemo->Lines()->Strings(5), "@f");
}

TEST_F(MemoTest, ReadOnlyShowsButDoesNotEdit)
{
    FMemo->SetReadOnly(true);
    FMemo->Lines()->Add("kept");
    ClickLine(0);
    TypeText("x");
    PressKey(VK_RETURN);
    PressKey(VK_BACK);
    EXPECT_EQ(FMemo->Text(), "kept");
}

TEST_F(MemoTest, LinesTravelThroughAFormFile)
{
    RegisterMemoClasses();
    Form()->SetName("Form1");
    FMemo->SetName("Notes");
    FMemo->SetText("It's one\n\nthree");
    FMemo->SetReadOnly(true);
    FMemo->SetWordWrap(false);

    const std::string text = WriteComponentToText(Form());
    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    auto* notes = dynamic_cast<TMemo*>(copy.FindComponent("Notes"));
    ASSERT_NE(notes, nullptr) << text;
    EXPECT_EQ(notes->Text(), "It's one\n\nthree");
    EXPECT_TRUE(notes->ReadOnly());
    EXPECT_FALSE(notes->WordWrap());
    EXPECT_EQ(notes->BoundsRect(), FMemo->BoundsRect());
}

// A line wider than the box goes on in the rows below it, broken after a
// space; a word wider than the box breaks inside it. Clicks and Up and Down
// go by rows, and the lines stay what they were.
TEST_F(MemoTest, LongLinesWrapIntoTheRowsBelow)
{
    ASSERT_TRUE(FMemo->WordWrap());   // the default
    FMemo->SetText("alpha beta gamma delta epsilon zeta eta theta iota kappa\nnext");
    ClickLine(1);   // the second row: still the first line
    TypeText("#");
    const size_t mark = FMemo->Text().find('#');
    EXPECT_EQ(FMemo->Lines()->Count(), 2);
    EXPECT_LT(mark, FMemo->Lines()->Strings(0).size());
    EXPECT_EQ(FMemo->Text()[mark - 1], ' ') << FMemo->Text();   // the row began after a space
    PressKey(VK_HOME, {ssCtrl});
    PressKey(VK_DOWN);   // a row down, not a line
    TypeText("+");
    EXPECT_LT(FMemo->Text().find('+'), FMemo->Lines()->Strings(0).size());

    FMemo->SetText(std::string(60, 'x'));   // one word, far wider than the box
    ClickLine(1);
    TypeText("|");
    const size_t cut = FMemo->Text().find('|');
    EXPECT_GT(cut, 5u);
    EXPECT_LT(cut, 55u);
}

// Without WordWrap a line is one row: the text follows the caret sideways,
// and the scroll bar along the bottom scrolls it, a step by its arrows and
// as far as its thumb is dragged.
TEST_F(MemoTest, WithoutWordWrapALineScrollsSideways)
{
    FMemo->SetWordWrap(false);
    std::string digits;
    for (int i = 0; i < 10; ++i)
        digits += "0123456789";
    FMemo->SetText(digits + "\nshort");
    ProcessMessages();
    const int barTop = FMemo->Height() - 2 - TMemo::ScrollBarHeight;
    const TPoint arrowFace = FMemo->ClientToScreen({2 + 3, barTop + 3});
    const TPoint trackEnd = FMemo->ClientToScreen({FMemo->Width() - 2 - TMemo::ScrollBarHeight - 2, barTop + 8});
    EXPECT_PIXEL(*Form(), arrowFace.X, arrowFace.Y, clBtnFace);
    const TPoint trackStart = FMemo->ClientToScreen({2 + TMemo::ScrollBarHeight + 2, barTop + 8});
    EXPECT_PIXEL(*Form(), trackEnd.X, trackEnd.Y, clBtnHighlight);   // the thumb stands at the left
    EXPECT_FALSE(PixelIs(*Form(), trackStart.X, trackStart.Y, clBtnHighlight));
    ClickLine(1);
    TypeText("!");
    EXPECT_EQ(FMemo->Lines()->Strings(1), "!short");   // the second row is the second line

    PressKey(VK_UP);
    PressKey(VK_END);   // the end of the long line comes into view
    ClickLine(0);       // at the box's left edge: far into the line
    TypeText("<");
    EXPECT_GT(FMemo->Text().find('<'), 70u);

    PressKey(VK_HOME, {ssCtrl});   // back to the start, then three steps right
    const TPoint rightArrow = {FMemo->Width() - 2 - 8, barTop + 8};
    for (int i = 0; i < 3; ++i) {
        Clock().Advance(1000);
        ClickAt(FMemo, rightArrow.X, rightArrow.Y);
    }
    ProcessMessages();
    EXPECT_PIXEL(*Form(), trackStart.X, trackStart.Y, clBtnHighlight);   // the thumb moved right
    ClickLine(0);
    TypeText(">");
    EXPECT_GT(FMemo->Text().find('>'), 0u);

    // The thumb dragged to the track's right end shows the line's end.
    PressKey(VK_HOME, {ssCtrl});
    PressMouse(FMemo, 2 + TMemo::ScrollBarHeight + 4, barTop + 8);
    Application()->MouseMove(FMemo, FMemo->Width(), barTop + 8, {ssLeft});
    ReleaseMouse(FMemo, FMemo->Width(), barTop + 8);
    ClickLine(0);
    TypeText("^");
    EXPECT_GT(FMemo->Text().find('^'), 80u);
}

// What a memo shows after edits in a line of several pieces is what the
// same text shows set anew: the layout kept and redone piece by piece
// matches a fresh one, wrapped and not.
TEST_F(MemoTest, EditsInALongLineShowAsTheSameTextSetAnew)
{
    std::string line;
    while (line.size() < 5000)
        line += "lorem ipsum dolor sit amet ";
    auto* fresh = new TMemo(Form());
    fresh->SetParent(Form());
    fresh->SetBounds(165, 10, 150, 80);
    auto* elsewhere = new TEdit(Form());   // takes the focus, so that no caret shows
    elsewhere->SetParent(Form());
    elsewhere->SetBounds(10, 120, 100, 20);
    auto select = [this](int Start, int Length) {
        FMemo->SetSelStart(Start);
        FMemo->SetSelLength(Length);
    };
    struct Edit {
        const char* Name;
        std::function<void()> Make;
    };
    const Edit edits[] = {
        {"typing at a piece's end",
         [&] {
             select(1020, 0);
             TypeText("wxyz wxyz ");
         }},
        {"a deletion across pieces",
         [&] {
             select(1000, 1500);
             PressKey(VK_DELETE);
         }},
        {"a line break typed in",
         [&] {
             select(2500, 0);
             PressKey(VK_RETURN);
         }},
        {"Backspace joining the lines",
         [&] {
             select(static_cast<int>(line.size()) + 1, 0);
             PressKey(VK_BACK);
         }},
        {"lines pasted in",
         [&] {
             SetClipboardText("one\ntwo two\n");
             select(3000, 7);
             PressKey('V', {ssCtrl});
         }},
        {"a deletion undone",
         [&] {
             select(900, 3000);
             PressKey(VK_BACK);
             PressKey('Z', {ssCtrl});
         }},
        {"a line put in code",
         [&] {
             FMemo->Lines()->Insert(1, "inserted");
             FMemo->Lines()->SetStrings(0, line + "x");
         }},
    };
    for (const bool wrap : {true, false}) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(testing::Message() << edit.Name << (wrap ? ", wrapped" : ""));
            FMemo->SetWordWrap(wrap);
            fresh->SetWordWrap(wrap);
            FMemo->SetText(line + "\n" + line);
            FMemo->SetFocus();
            ProcessMessages();
            edit.Make();
            ProcessMessages();
            fresh->SetText(FMemo->Text());
            elsewhere->SetFocus();
            const int caret = FMemo->SelStart();
            for (TMemo* memo : {FMemo, fresh}) {   // both scrolled from the top to the caret
                memo->SetSelStart(0);
                memo->SetSelStart(caret);
            }
            ProcessMessages();
            TBitmap shown;
            Form()->PaintTo(shown);
            int differing = 0;
            for (int y = 0; y < 80; ++y)
                for (int x = 0; x < 150; ++x)
                    differing += shown.Surface().At(10 + x, 10 + y) != shown.Surface().At(165 + x, 10 + y);
            EXPECT_EQ(differing, 0);
        }
    }
}

// Undo keeps the bytes an edit changed, within a bound: a paste of 9 MB is
// kept, a second one makes the first go, and typing after them is kept too.
TEST_F(MemoTest, UndoIsBoundedByTheBytesItKeeps)
{
    std::string lines;
    while (lines.size() < (9u << 20))
        lines += "a line of the pasted text, one of many\n";
    FMemo->SetFocus();
    SetClipboardText(lines);
    PressKey('V', {ssCtrl});
    TypeText("first");
    PressKey('V', {ssCtrl});
    TypeText("second");
    SetClipboardText({});
    PressKey('Z', {ssCtrl});   // "second"
    PressKey('Z', {ssCtrl});   // the second paste
    PressKey('Z', {ssCtrl});   // "first"
    EXPECT_EQ(FMemo->Text(), lines);
    EXPECT_FALSE(FMemo->CanUndo());   // the first paste was let go
    PressKey('Y', {ssCtrl});
    PressKey('Y', {ssCtrl});
    EXPECT_EQ(FMemo->Text().size(), 2 * lines.size() + 5);
}

}   // namespace
