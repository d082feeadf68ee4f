// TMemo: Lines and Text as one content, multi-line editing by keys, and
// painting clipped to the box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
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
    lines.SetText("a\nb\n");             // one change for the whole update
    EXPECT_EQ(FLog, (std::vector<std::string>{"a\nb"}));
    FMemo->SetText("last\n");            // a closing line break starts no line
    EXPECT_EQ(lines.Count(), 1);
    lines.Clear();
    EXPECT_EQ(FMemo->Text(), "");
    EXPECT_EQ(lines.Count(), 0);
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
        {VK_DOWN, {}, "Y", "abXcd\nabY"},     // the end of the shorter line below
        {VK_HOME, {}, "<", "abXcd\n<abY"},
        {VK_HOME, {}, "\b", "abXcd<abY"},     // Backspace at a line's start joins the lines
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
    PressKey(VK_DOWN);                   // to the end of "aa"
    EXPECT_EQ(FMemo->SelStart(), 9);
    PressKey(VK_DOWN);                   // back to the fifth place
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
    ClickLine(1, 140);                   // right of the text: the end of the line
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
    PressKey(VK_END, {ssCtrl});          // the last line comes into view at the bottom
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

    const std::string text = WriteComponentToText(Form());
    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    auto* notes = dynamic_cast<TMemo*>(copy.FindComponent("Notes"));
    ASSERT_NE(notes, nullptr) << text;
    EXPECT_EQ(notes->Text(), "It's one\n\nthree");
    EXPECT_TRUE(notes->ReadOnly());
    EXPECT_EQ(notes->BoundsRect(), FMemo->BoundsRect());
}

} // namespace
