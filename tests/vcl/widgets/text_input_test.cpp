// The edits' clipboard, undo and input-method composition, driven through
// injected keys and input-method events as a person (and their input
// method) would drive them; and the memo's lines kept in step with its text.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/form_test.h"
#include "vcl/controls/headless_backend.h"
#include "vcl/controls/text_input.h"
#include "vcl/graphics/canvas.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/memo.h"
#include "vcl/widgets/spin_edit.h"

using namespace vcl;

namespace {

constexpr int TextLeft = 3;   // a 2-pixel frame and a 1-pixel margin

int TextWidthIn(const TControl& Control, const std::string& Text)
{
    TCanvas canvas;
    canvas.Font()->Assign(Control.Font());
    return canvas.TextWidth(Text);
}

class TextInputTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        FEdit = new TEdit(Form());
        FEdit->SetParent(Form());
        FEdit->SetBounds(10, 10, 200, FEdit->Height());
        FEdit->SetOnChange([this](TObject*) { ++FChanges; });
        FEdit->SetFocus();
        ProcessMessages();
    }
    // Text with Length characters from Start selected, changes not counted.
    void Select(const std::string& Text, int Start, int Length)
    {
        FEdit->SetText(Text);
        FEdit->SetSelStart(Start);
        FEdit->SetSelLength(Length);
        FChanges = 0;
    }

    TEdit* FEdit = nullptr;
    int FChanges = 0;
};

TEST_F(TextInputTest, ClipboardKeysCutCopyAndPaste)
{
    struct Case {
        const char* Name;
        WORD Key;
        TShiftState Shift;
        const char* Text;        // after the key
        const char* Clipboard;   // after the key
    };
    // "hello world" with "world" selected; the clipboard holds "there\nnext line".
    const Case cases[] = {
        {"Ctrl+C", 'C', {ssCtrl}, "hello world", "world"},
        {"Ctrl+Insert", VK_INSERT, {ssCtrl}, "hello world", "world"},
        {"Ctrl+X", 'X', {ssCtrl}, "hello ", "world"},
        {"Shift+Delete", VK_DELETE, {ssShift}, "hello ", "world"},
        {"Ctrl+V", 'V', {ssCtrl}, "hello there", "there\nnext line"},
        {"Shift+Insert", VK_INSERT, {ssShift}, "hello there", "there\nnext line"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetClipboardText("there\nnext line");
        Select("hello world", 6, 5);
        PressKey(c.Key, c.Shift);
        EXPECT_EQ(FEdit->Text(), c.Text);
        EXPECT_EQ(ClipboardText(), c.Clipboard);
        const bool copied = std::string(c.Text) == "hello world";
        EXPECT_EQ(FChanges, copied ? 0 : 1);
        EXPECT_EQ(FEdit->SelLength(), copied ? 5 : 0);
    }
}

TEST_F(TextInputTest, PasteKeepsTheRulesOfTyping)
{
    SetClipboardText("0123456789");
    Select("ab", 1, 0);
    FEdit->SetMaxLength(5);
    PressKey('V', {ssCtrl});
    EXPECT_EQ(FEdit->Text(), "a012b");   // only as much as MaxLength leaves room for
    FEdit->SetMaxLength(0);

    FEdit->SetReadOnly(true);
    Select("read only", 0, 4);
    PressKey('V', {ssCtrl});
    PressKey('X', {ssCtrl});
    EXPECT_EQ(FEdit->Text(), "read only");
    PressKey('C', {ssCtrl});
    EXPECT_EQ(ClipboardText(), "read");   // copying still works
    FEdit->SetReadOnly(false);

    // A spin edit takes only digits and signs; a memo takes every line.
    auto* spin = new TSpinEdit(Form());
    spin->SetParent(Form());
    spin->SetBounds(10, 40, 80, spin->Height());
    spin->SetFocus();
    SetClipboardText(" 1,234 ");
    PressKey('V', {ssCtrl});
    EXPECT_EQ(spin->Text(), "1234");
    auto* memo = new TMemo(Form());
    memo->SetParent(Form());
    memo->SetBounds(10, 70, 150, 80);
    memo->SetFocus();
    SetClipboardText("one\r\ntwo\rthree");
    PressKey(VK_INSERT, {ssShift});
    EXPECT_EQ(memo->Text(), "one\ntwo\nthree");
    EXPECT_EQ(memo->Lines()->Count(), 3);
}

TEST_F(TextInputTest, UndoAndRedoStepThroughEdits)
{
    FEdit->SetText("");
    TypeText("abc");   // one step: a run of typing
    PressKey(VK_LEFT);
    TypeText("X");   // a new step: the caret moved
    PressKey(VK_BACK);
    PressKey(VK_BACK);   // each deletion a step
    EXPECT_EQ(FEdit->Text(), "ac");
    struct Step {
        WORD Key;
        TShiftState Shift;
        const char* Text;
        int SelStart;
    };
    const Step steps[] = {
        {'Z', {ssCtrl}, "abc", 2},   // the second Backspace undone (caret restored)
        {'Z', {ssCtrl}, "abXc", 3}, {'Z', {ssCtrl}, "abc", 2},           {'Z', {ssCtrl}, "", 0},
        {'Z', {ssCtrl}, "", 0},   // nothing more to undo
        {'Y', {ssCtrl}, "abc", 2},  {'Z', {ssCtrl, ssShift}, "abXc", 3}, {'Y', {ssCtrl}, "abc", 2},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Text);
        PressKey(s.Key, s.Shift);
        EXPECT_EQ(FEdit->Text(), s.Text);
        EXPECT_EQ(FEdit->SelStart(), s.SelStart);
    }
    // A new edit drops what could be redone; text set in code drops the history.
    TypeText("!");
    PressKey('Y', {ssCtrl});
    EXPECT_EQ(FEdit->Text(), "ab!c");
    EXPECT_TRUE(FEdit->CanUndo());
    FEdit->SetText("set in code");
    EXPECT_FALSE(FEdit->CanUndo());
    PressKey('Z', {ssCtrl});
    EXPECT_EQ(FEdit->Text(), "set in code");
}

TEST_F(TextInputTest, UndoWorksInTheSpinEditAndTheMemo)
{
    auto* spin = new TSpinEdit(Form());
    spin->SetParent(Form());
    spin->SetBounds(10, 40, 80, spin->Height());
    spin->SetFocus();   // selects the "0"
    TypeText("42");
    EXPECT_EQ(spin->Value(), 42);
    PressKey('Z', {ssCtrl});
    EXPECT_EQ(spin->Text(), "0");
    PressKey('Y', {ssCtrl});
    EXPECT_EQ(spin->Value(), 42);

    auto* memo = new TMemo(Form());
    memo->SetParent(Form());
    memo->SetBounds(10, 70, 150, 80);
    memo->SetFocus();
    TypeText("one");
    PressKey(VK_RETURN);
    TypeText("two");
    SetClipboardText("pasted");
    PressKey('V', {ssCtrl});
    EXPECT_EQ(memo->Text(), "one\ntwopasted");
    PressKey('Z', {ssCtrl});
    EXPECT_EQ(memo->Text(), "one\ntwo");
    PressKey('Z', {ssCtrl});
    EXPECT_EQ(memo->Text(), "one\n");   // a line break ends a run of typing
    PressKey('Z', {ssCtrl});
    EXPECT_EQ(memo->Text(), "one");
    EXPECT_EQ(memo->Lines()->Count(), 1);
}

// Records where the edit asks the input method's window to open.
class TImeBackend : public THeadlessBackend {
public:
    void SetTextInputArea(TForm&, const TRect& Caret) override { Areas.push_back(Caret); }
    std::vector<TRect> Areas;
};

TEST_F(TextInputTest, CompositionShowsUnderlinedAtTheCaretUntilCommitted)
{
    auto backend = std::make_unique<TImeBackend>();
    TImeBackend& ime = *backend;
    Application()->SetBackend(std::move(backend));
    FEdit->SetText("ab");
    FEdit->SetSelStart(1);
    FChanges = 0;
    InputComposition("にほん", 2);
    ProcessMessages();
    EXPECT_EQ(FEdit->Text(), "ab");   // not part of the text yet
    EXPECT_EQ(FEdit->CompositionText(), "にほん");
    EXPECT_EQ(FChanges, 0);

    // Drawn as "a" + composition + "b", the composition underlined.
    const int ascent = FontEngine().Metrics(*FEdit->Font()).Ascent;
    const int top = (FEdit->Height() - FontEngine().Metrics(*FEdit->Font()).LineHeight()) / 2;
    const TPoint origin = FEdit->ClientToScreen({TextLeft, top + ascent + 1});
    const int left = TextWidthIn(*FEdit, "a"), right = TextWidthIn(*FEdit, "aにほん");
    const TPixelSurface& pixels = Form()->Pixels();
    const auto isText = [&](int X) { return (pixels.At(origin.X + X, origin.Y) | 0xFF000000u) == 0xFF000000u; };
    EXPECT_TRUE(isText(left));
    EXPECT_TRUE(isText((left + right) / 2));
    EXPECT_TRUE(isText(right - 1));
    EXPECT_FALSE(isText(right + 1));
    // The input method's window is placed at the caret: after "a" and two characters of the composition.
    ASSERT_FALSE(ime.Areas.empty());
    EXPECT_EQ(ime.Areas.back().Left, FEdit->ClientToScreen({TextLeft + TextWidthIn(*FEdit, "aにほ"), 0}).X);

    // Committed: the composition ends and its result comes as typed text.
    InputComposition("", 0);
    TypeText("日本");
    ProcessMessages();
    EXPECT_EQ(FEdit->Text(), "a日本b");
    EXPECT_EQ(FEdit->CompositionText(), "");
    EXPECT_EQ(FEdit->SelStart(), 3);
    PressKey('Z', {ssCtrl});
    EXPECT_EQ(FEdit->Text(), "ab");   // the committed word is one typing step

    // Cancelled: nothing is left of it.
    InputComposition("かな", 2);
    InputComposition("", 0);
    EXPECT_EQ(FEdit->Text(), "ab");
    EXPECT_EQ(FEdit->CompositionText(), "");
    Application()->SetBackend(nullptr);
}

TEST_F(TextInputTest, TheMemoShowsTheCompositionOnTheCaretsLine)
{
    auto* memo = new TMemo(Form());
    memo->SetParent(Form());
    memo->SetBounds(10, 70, 150, 80);
    memo->SetText("first\nab");
    memo->SetFocus();
    PressKey(VK_END, {ssCtrl});
    ProcessMessages();
    TBitmap before;
    Form()->PaintTo(before);
    InputComposition("かな", 2);
    ProcessMessages();
    TBitmap composing;
    Form()->PaintTo(composing);
    // The second line changed (composition and underline), the first did not.
    const int lineHeight = FontEngine().Metrics(*memo->Font()).LineHeight();
    const TPoint firstLine = memo->ClientToScreen({3, 3});
    int changedFirst = 0, changedSecond = 0;
    for (int y = 0; y < lineHeight; ++y) {
        for (int x = 0; x < 140; ++x) {
            changedFirst += before.Surface().At(firstLine.X + x, firstLine.Y + y) !=
                            composing.Surface().At(firstLine.X + x, firstLine.Y + y);
            changedSecond += before.Surface().At(firstLine.X + x, firstLine.Y + lineHeight + y) !=
                             composing.Surface().At(firstLine.X + x, firstLine.Y + lineHeight + y);
        }
    }
    EXPECT_EQ(memo->CompositionText(), "かな");
    EXPECT_TRUE(memo->Focused());
    EXPECT_EQ(changedFirst, 0);
    EXPECT_GT(changedSecond, 20);
    EXPECT_EQ(memo->Text(), "first\nab");
    TypeText("仮名");
    EXPECT_EQ(memo->Text(), "first\nab仮名");
    EXPECT_EQ(memo->CompositionText(), "");
}

// In right-to-left text the caret before a character is at its right edge:
// the text's start is at its right end, its end at its left end.
TEST_F(TextInputTest, ClicksInRightToLeftTextPlaceTheCaretWhereTheCharacterIs)
{
    FEdit->SetText("אבג");   // three letters, the first (א) drawn rightmost
    const int width = TextWidthIn(*FEdit, "אבג");
    struct Case {
        int X;
        int SelStart;
    };
    const Case cases[] = {{TextLeft, 3}, {TextLeft + width - 1, 0}, {TextLeft + width + 20, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.X);
        Clock().Advance(1000);   // single clicks
        ClickAt(FEdit, c.X, FEdit->Height() / 2);
        EXPECT_EQ(FEdit->SelStart(), c.SelStart);
    }
    // Mixed: "ab אב": a and b left to right, then the Hebrew word reversed.
    FEdit->SetText("ab אב");
    Clock().Advance(1000);
    ClickAt(FEdit, TextLeft + TextWidthIn(*FEdit, "ab ") + 1, FEdit->Height() / 2);
    EXPECT_EQ(FEdit->SelStart(), 5);   // the left end of the Hebrew word is the text's end
}

TEST_F(TextInputTest, MemoLinesFollowTheTextHoweverItChanges)
{
    auto* memo = new TMemo(Form());
    memo->SetParent(Form());
    memo->SetBounds(10, 70, 150, 80);
    TStrings& lines = *memo->Lines();
    memo->SetText("a\nb");
    EXPECT_EQ(lines.Count(), 2);
    memo->SetText("x\ny\nz");   // the kept lines are split again
    EXPECT_EQ(lines.Strings(2), "z");
    memo->SetFocus();
    PressKey(VK_END, {ssCtrl});
    TypeText("!");   // typed text too
    EXPECT_EQ(lines.Strings(2), "z!");
    lines.BeginUpdate();
    lines.Add("w");
    lines.SetStrings(0, "X");
    EXPECT_EQ(lines.Count(), 4);           // the update's own lines are read back
    EXPECT_EQ(memo->Text(), "x\ny\nz!");   // the memo hears of them at the end
    lines.EndUpdate();
    EXPECT_EQ(memo->Text(), "X\ny\nz!\nw");
    lines.Delete(1);
    EXPECT_EQ(memo->Text(), "X\nz!\nw");
}

}   // namespace
