// TEdit driven as a person drives it: clicks, typed text, keys, the clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/graphics/canvas.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/panel.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// Simulates clicks, typing, key presses and clock time against one edit, then checks its text,
// selection, pixels and events. The fixture builds a fresh edit on the form for each of its tests
// and sends change and key events to a single log, so their relative order can be asserted. Click
// positions come from measuring a text prefix in the control's own font, so no glyph width is
// hard-coded. Keyboard tests must first give the edit focus, by a click or SetFocus, and the clock
// has to move on between clicks that should count as separate ones.
int TextWidthIn(const TControl& Control, const std::string& Text)
{
    TCanvas canvas;
    canvas.Font()->Assign(Control.Font());
    return canvas.TextWidth(Text);
}

int TextHeightOf(const TFont& Font)
{
    TCanvas canvas;
    canvas.Font()->Assign(&Font);
    return canvas.TextHeight("Ag");
}

// How many pixels inside the control's 2-pixel frame have exactly Color.
int CountPixels(TForm& Form, const TControl& Control, TColor Color)
{
    // The whole form is painted, not just the control, so control coordinates must be shifted by
    // the control's origin before they index the bitmap. Using a screen position for this works
    // only while the form's surface begins at the screen origin.
    TBitmap snapshot;
    Form.PaintTo(snapshot);
    const TPoint origin = Control.ClientToScreen({0, 0});
    const uint32_t pixel = ColorToPixel(Color);
    int count = 0;
    for (int y = 2; y < Control.Height() - 2; ++y) {
        for (int x = 2; x < Control.Width() - 2; ++x) {
            // Forcing the top byte to FF leaves only the lower 24 bits to decide the match. The
            // comparison is exact, so a blended pixel at a glyph's edge is not counted.
            if ((snapshot.Surface().At(origin.X + x, origin.Y + y) | 0xFF000000u) == pixel)
                ++count;
        }
    }
    return count;
}

// The text starts 3 pixels in: a 2-pixel frame and a 1-pixel margin.
constexpr int TextLeft = 3;

class EditTest : public TFormTest {
protected:
    // The base SetUp has to run first because the edit is created on Form(). The handlers are
    // attached before the test body runs, so a SetText there is logged as well; tests that care
    // only about later events clear FLog first.
    void SetUp() override
    {
        TFormTest::SetUp();
        FEdit = new TEdit(Form());
        FEdit->SetParent(Form());
        // Passing the edit's current height back keeps the height it gave itself, while position
        // and width become fixed.
        FEdit->SetBounds(10, 10, 150, FEdit->Height());
        FEdit->SetOnChange([this](TObject*) { FLog.push_back("change " + FEdit->Text()); });
        // This handler only reads Key. A test that installs its own OnKeyPress replaces it, and
        // the log then holds change entries alone.
        FEdit->SetOnKeyPress([this](TObject*, char& Key) { FLog.push_back("key " + Name(Key)); });
        ProcessMessages();
    }

    // Turns control characters into readable log entries. Ctrl+A arrives as character code 1. The
    // handler sees one char at a time, so a multi-byte character would be logged byte by byte.
    static std::string Name(char Key)
    {
        switch (Key) {
        case '\r': return "Enter";
        case '\b': return "Backspace";
        case 1: return "Ctrl+A";
        default: return std::string(1, Key);
        }
    }

    // A click at the right end: focuses the edit and puts the caret at the end.
    void ClickIntoEdit() { ClickAt(FEdit, FEdit->Width() - 5, FEdit->Height() / 2); }
    // A click on the character boundary after Prefix.
    void ClickAfter(const std::string& Prefix, TShiftState Shift = {})
    {
        // The prefix is measured from the start of the text, so the position is right only while
        // the edit is not scrolled. With "abc d" the click lands on boundary 5.
        Application()->Click(FEdit, TextLeft + TextWidthIn(*FEdit, Prefix), FEdit->Height() / 2, mbLeft, Shift);
    }

    // Created with the form as owner, so the fixture never deletes it.
    TEdit* FEdit = nullptr;
    std::vector<std::string> FLog;
};

TEST_F(EditTest, TypingAndEditingFireKeyPressThenChangeInOrder)
{
    ClickIntoEdit();
    ASSERT_TRUE(FEdit->Focused());
    TypeText("abc");
    PressKey(VK_LEFT);
    PressKey(VK_LEFT);
    TypeText("X");   // aXbc
    PressKey(VK_HOME);
    TypeText("0");   // 0aXbc
    PressKey(VK_END);
    PressKey(VK_BACK);   // 0aXb
    PressKey(VK_HOME);
    PressKey(VK_DELETE);   // aXb: Delete types no character
    PressKey(VK_END, {ssShift});
    TypeText("z");   // the selection replaced
    PressKey('A', {ssCtrl});
    TypeText("q");
    // Caret moves leave no entry, and Delete gives a change without a key. Replacing a selection
    // gives one change with the final text: typing z over "aXb" logs "change z", with no entry for
    // an empty text in between.
    const std::vector<std::string> expected = {
        "key a",      "change a",    "key b",    "change ab",    "key c",         "change abc",
        "key X",      "change aXbc", "key 0",    "change 0aXbc", "key Backspace", "change 0aXb",
        "change aXb", "key z",       "change z", "key Ctrl+A",   "key q",         "change q",
    };
    EXPECT_EQ(FLog, expected);
}

TEST_F(EditTest, ShiftMovesExtendAndPlainMovesCollapseTheSelection)
{
    FEdit->SetText("hello world");
    ClickIntoEdit();
    struct Step {
        WORD Key;
        TShiftState Shift;
        int SelStart, SelLength;
    };
    // Steps build on each other, starting with the caret at 11. Shift+Left gives 10+1 and Ctrl
    // extends it to the start of "world", 6+5. A plain Left then collapses to the left edge, 6,
    // without moving further, and a plain Right collapses to the right edge. The last step shows
    // that Ctrl+Right stops at the end of "hello", before the space.
    const Step steps[] = {
        {VK_LEFT, {ssShift}, 10, 1}, {VK_LEFT, {ssShift, ssCtrl}, 6, 5},
        {VK_LEFT, {}, 6, 0},         {VK_HOME, {ssShift}, 0, 6},
        {VK_RIGHT, {ssShift}, 1, 5}, {VK_RIGHT, {}, 6, 0},
        {VK_END, {ssShift}, 6, 5},   {VK_RIGHT, {}, 11, 0},
        {VK_HOME, {}, 0, 0},         {VK_RIGHT, {ssCtrl, ssShift}, 0, 5},
    };
    for (const Step& s : steps) {
        PressKey(s.Key, s.Shift);
        // Built after the key press, so a failure message shows the selection actually reached.
        SCOPED_TRACE(testing::Message() << "key " << s.Key << " -> " << FEdit->SelStart() << "+" << FEdit->SelLength());
        EXPECT_EQ(FEdit->SelStart(), s.SelStart);
        EXPECT_EQ(FEdit->SelLength(), s.SelLength);
    }
    EXPECT_EQ(FEdit->SelText(), "hello");
    // Drops the entry logged by SetText, leaving only what Backspace causes.
    FLog.clear();
    PressKey(VK_BACK);
    EXPECT_EQ(FEdit->Text(), " world");
    EXPECT_EQ(FLog, (std::vector<std::string>{"key Backspace", "change  world"}));
}

TEST_F(EditTest, EnterReachesKeyPressAndInsertsNothing)
{
    ClickIntoEdit();
    TypeText("ab");
    FLog.clear();
    PressKey(VK_RETURN);
    EXPECT_EQ(FLog, (std::vector<std::string>{"key Enter"}));
    EXPECT_EQ(FEdit->Text(), "ab");
}

TEST_F(EditTest, KeyPressHandlerChangesOrSwallowsTheKeyBeforeItActs)
{
    FEdit->SetOnKeyPress([](TObject*, char& Key) {
        if (Key >= 'a' && Key <= 'z')
            Key = static_cast<char>(Key - 'a' + 'A');
        // Zero means no key, so nothing is inserted or erased. For "a1b2" the letters become A and
        // B while both digits vanish, leaving "AB" and two changes.
        if ((Key >= '0' && Key <= '9') || Key == '\b')
            Key = 0;
    });
    ClickIntoEdit();
    TypeText("a1b2");
    PressKey(VK_BACK);   // swallowed
    EXPECT_EQ(FEdit->Text(), "AB");
    EXPECT_EQ(FLog, (std::vector<std::string>{"change A", "change AB"}));
}

TEST_F(EditTest, MaxLengthStopsTypingInCharacters)
{
    FEdit->SetMaxLength(3);
    ClickIntoEdit();
    TypeText("abcd");
    EXPECT_EQ(FEdit->Text(), "abc");
    // Selecting "b" frees one place in a full text: x fills it, and y finds three characters again
    // and is refused.
    FEdit->SetSelStart(1);
    FEdit->SetSelLength(1);
    TypeText("xy");   // x takes b's place; no room for y
    EXPECT_EQ(FEdit->Text(), "axc");

    FEdit->SetText("");
    TypeText("äöüß");   // two bytes each, one character each
    EXPECT_EQ(FEdit->Text(), "äöü");

    FEdit->SetText("longer than three");   // code is not limited
    EXPECT_EQ(FEdit->Text(), "longer than three");
}

TEST_F(EditTest, ReadOnlyKeepsTheTextButStillSelects)
{
    FEdit->SetText("fixed");
    FEdit->SetReadOnly(true);
    ClickIntoEdit();
    FLog.clear();
    TypeText("x");
    PressKey(VK_BACK);
    PressKey(VK_HOME);
    PressKey(VK_DELETE);
    // Home left the caret at 0, so two extending steps select "fi". Selection keys keep working
    // although Backspace and Delete were refused.
    PressKey(VK_RIGHT, {ssShift});
    PressKey(VK_RIGHT, {ssShift});
    EXPECT_EQ(FEdit->Text(), "fixed");
    EXPECT_EQ(FEdit->SelText(), "fi");
    EXPECT_EQ(FLog, (std::vector<std::string>{"key x", "key Backspace"}));   // OnKeyPress still hears them
}

TEST_F(EditTest, CaretMovesByCharactersNotBytes)
{
    FEdit->SetText("aä€b");   // 1, 2, 3 and 1 bytes
    ClickIntoEdit();
    // Positions count characters: Home is 0, Right 1, and Shift+Right selects ä as 1 to 2. The
    // next plain Right only collapses to 2, so the following Shift+Right takes €. Deleting it
    // leaves the caret at 2, where Backspace removes ä in one step.
    PressKey(VK_HOME);
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT, {ssShift});
    EXPECT_EQ(FEdit->SelText(), "ä");
    EXPECT_EQ(FEdit->SelStart(), 1);
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT, {ssShift});
    EXPECT_EQ(FEdit->SelText(), "€");
    EXPECT_EQ(FEdit->SelStart(), 2);
    PressKey(VK_DELETE);
    EXPECT_EQ(FEdit->Text(), "aäb");
    PressKey(VK_BACK);
    EXPECT_EQ(FEdit->Text(), "ab");
    TypeText("日本");
    EXPECT_EQ(FEdit->Text(), "a日本b");
    EXPECT_EQ(FEdit->SelStart(), 3);
}

TEST_F(EditTest, SwallowedLeadByteDropsTheWholeCharacter)
{
    FEdit->SetOnKeyPress([](TObject*, char& Key) {
        // The cast matters where char is signed, since the byte would otherwise be negative and
        // never equal 0xC3. The € sign starts with a different byte and passes. Were only the lead
        // byte dropped, a stray continuation byte would break the UTF-8 text.
        if (static_cast<unsigned char>(Key) == 0xC3)   // the lead byte of ä and ö
            Key = 0;
    });
    ClickIntoEdit();
    TypeText("aäbö€");
    EXPECT_EQ(FEdit->Text(), "ab€");
}

TEST_F(EditTest, ChangeFiresForEveryNewTextAndOnlyThen)
{
    FEdit->SetText("one");
    FEdit->SetText("one");
    FEdit->SetText("two");
    FEdit->SetSelStart(0);
    FEdit->SetSelLength(1);
    FEdit->SetSelText("T");
    FEdit->SetSelStart(0);
    FEdit->SetSelLength(1);
    FEdit->SetSelText("T");   // the same text: no change, the caret after it
    EXPECT_EQ(FEdit->SelStart(), 1);
    EXPECT_EQ(FEdit->SelLength(), 0);
    EXPECT_EQ(FLog, (std::vector<std::string>{"change one", "change two", "change Two"}));
}

TEST_F(EditTest, ClickPlacesTheCaretShiftClickExtendsDoubleClickTakesAWord)
{
    FEdit->SetText("abc def");
    ClickAfter("abc d");
    EXPECT_TRUE(FEdit->Focused());
    EXPECT_EQ(FEdit->SelStart(), 5);
    EXPECT_EQ(FEdit->SelLength(), 0);   // the click undoes the select-all of the focus
    // Moves time on so that the next click is not paired with this one as a double click.
    Clock().Advance(1000);
    // The anchor stays at 5 from the first click and the caret goes to 1, so the selection is "bc
    // d".
    ClickAfter("a", {ssShift});
    EXPECT_EQ(FEdit->SelText(), "bc d");
    Clock().Advance(1000);
    Application()->DoubleClick(FEdit, TextLeft + TextWidthIn(*FEdit, "abc de"), FEdit->Height() / 2);
    EXPECT_EQ(FEdit->SelText(), "def");
    Clock().Advance(1000);
    TypeText("!");
    EXPECT_EQ(FEdit->Text(), "abc !");
}

TEST_F(EditTest, DraggingSelects)
{
    FEdit->SetText("drag me");
    const int y = FEdit->Height() / 2;
    // The press sets the anchor at 1 and the move carries the caret to 4, which selects "rag".
    Application()->MouseDown(FEdit, TextLeft + TextWidthIn(*FEdit, "d"), y);
    Application()->MouseMove(FEdit, TextLeft + TextWidthIn(*FEdit, "drag"), y, {ssLeft});
    Application()->MouseUp(FEdit, TextLeft + TextWidthIn(*FEdit, "drag"), y);
    Application()->MouseMove(FEdit, TextLeft, y);   // moves after the release select nothing
    EXPECT_EQ(FEdit->SelText(), "rag");
}

TEST_F(EditTest, FocusByKeyboardSelectsAll)
{
    auto* other = new TEdit(Form());
    other->SetParent(Form());
    other->SetTop(60);
    FEdit->SetText("all of it");
    other->SetFocus();
    PressKey(VK_TAB, {ssShift});
    ASSERT_TRUE(FEdit->Focused());
    EXPECT_EQ(FEdit->SelText(), "all of it");
    TypeText("new");
    EXPECT_EQ(FEdit->Text(), "new");
}

TEST_F(EditTest, EnterAndExitFollowTheFocus)
{
    auto* other = new TEdit(Form());
    other->SetParent(Form());
    // Placed lower so that the two edits do not overlap and each click reaches the intended one.
    other->SetTop(60);
    FEdit->SetOnEnter([this](TObject*) { FLog.push_back("enter 1"); });
    FEdit->SetOnExit([this](TObject*) { FLog.push_back("exit 1"); });
    other->SetOnEnter([this](TObject*) { FLog.push_back("enter 2"); });
    ClickIntoEdit();
    ClickAt(other, 5, 5);
    // A second click in an edit that already has focus must not log another "enter 2".
    ClickAt(other, 8, 5);
    PressKey(VK_TAB);
    EXPECT_EQ(FLog, (std::vector<std::string>{"enter 1", "exit 1", "enter 2", "enter 1"}));
}

TEST_F(EditTest, LongTextScrollsToKeepTheCaretInView)
{
    FEdit->SetWidth(60);
    ClickIntoEdit();
    TypeText("abcdefghijklmnopqrstuvwxyz");
    const int y = FEdit->Height() / 2;
    // The right end of the box shows the end of the text, the left end a later letter than 'a'.
    Clock().Advance(1000);
    ClickAt(FEdit, FEdit->Width() - 4, y);
    EXPECT_EQ(FEdit->SelStart(), 26);
    Clock().Advance(1000);
    ClickAt(FEdit, TextLeft, y);
    EXPECT_GT(FEdit->SelStart(), 10);
    // Home scrolls the text back to its start, which makes the prefix measurement for the next
    // click valid again.
    PressKey(VK_HOME);
    Clock().Advance(1000);
    ClickAt(FEdit, TextLeft + TextWidthIn(*FEdit, "ab"), y);
    EXPECT_EQ(FEdit->SelStart(), 2);
}

TEST_F(EditTest, CaretBlinksOnTheClockOnlyWhileFocused)
{
    // An empty edit: the caret is the only dark thing in it.
    const TPoint caret = FEdit->ClientToScreen({TextLeft, FEdit->Height() / 2});
    EXPECT_PIXEL(*Form(), caret.X, caret.Y, clWindow);
    ClickIntoEdit();
    const TColor expected[] = {clWindowText, clWindow, clWindowText, clWindow};
    for (TColor c : expected) {
        ProcessMessages();
        EXPECT_PIXEL(*Form(), caret.X, caret.Y, c);
        // Each pass checks first and then lets one blink period go by, so the colours alternate
        // and the caret is due to show again after the fourth pass.
        Clock().Advance(TCustomEdit::CaretBlinkTime);
    }
    ProcessMessages();   // shown again; typing restarts a full shown period
    Clock().Advance(400);
    ProcessMessages();
    // A space followed by Backspace restarts the blink without leaving dark pixels or moving the
    // caret from the left margin. The two waits add up to 800, yet the caret still shows because
    // only 400 have passed since the typing.
    TypeText(" ");
    PressKey(VK_BACK);
    Clock().Advance(400);
    ProcessMessages();
    EXPECT_PIXEL(*Form(), caret.X, caret.Y, clWindowText);

    Form()->SetActiveControl(nullptr);
    for (int i = 0; i < 3; ++i) {
        ProcessMessages();
        EXPECT_PIXEL(*Form(), caret.X, caret.Y, clWindow);
        Clock().Advance(TCustomEdit::CaretBlinkTime);
    }
}

TEST_F(EditTest, SunkenFrameWhiteBoxAndDisabledLook)
{
    FEdit->SetText("IIII");
    const TPoint o = FEdit->ClientToScreen({0, 0});
    const int w = FEdit->Width(), h = FEdit->Height();
    struct Probe {
        int X, Y;
        TColor Color;
    };
    // The outer ring is shadow at the top and left and highlight at the bottom and right, with a
    // second ring inside it. The probe at w - 4 lies within the frame and to the right of the
    // short text, so it sees plain background.
    const Probe frame[] = {
        {0, 0, clBtnShadow},       {w / 2, 0, clBtnShadow},        {0, h / 2, clBtnShadow},
        {1, 1, cl3DDkShadow},      {w - 1, h - 1, clBtnHighlight}, {w - 1, h / 2, clBtnHighlight},
        {w - 2, h - 2, cl3DLight}, {w - 4, h / 2, clWindow},
    };
    for (const Probe& p : frame)
        EXPECT_PIXEL(*Form(), o.X + p.X, o.Y + p.Y, p.Color);
    EXPECT_GT(CountPixels(*Form(), *FEdit, clWindowText), 0);

    FEdit->SetEnabled(false);
    EXPECT_PIXEL(*Form(), o.X + w - 4, o.Y + h / 2, clBtnFace);
    EXPECT_EQ(CountPixels(*Form(), *FEdit, clWindowText), 0);
    EXPECT_GT(CountPixels(*Form(), *FEdit, clGrayText), 0);
}

// Runs without the form fixture, so it selects the fixed font file itself and must switch back to
// the system fonts at the end.
TEST(EditHeight, FollowsTheFontAlsoWithoutAParent)
{
    UseFixedFontFile(TFormTest::FontFile);
    for (int size : {6, 8, 12, 20, 36}) {
        SCOPED_TRACE(size);
        auto edit = std::make_unique<TEdit>(nullptr);
        edit->Font()->SetName("Arial");
        edit->Font()->SetSize(size);
        EXPECT_EQ(edit->Height(), TextHeightOf(*edit->Font()) + 8);
    }
    auto fixed = std::make_unique<TEdit>(nullptr);
    // Auto-sizing is turned off before the height and font are set; otherwise the font change
    // would replace the 50.
    fixed->SetAutoSize(false);
    fixed->SetHeight(50);
    fixed->Font()->SetSize(20);
    EXPECT_EQ(fixed->Height(), 50);
    UseSystemFonts();
}

TEST_F(EditTest, HeightFollowsTheParentsFont)
{
    auto* panel = new TPanel(Form());
    panel->SetParent(Form());
    auto* edit = new TEdit(Form());
    edit->SetParent(panel);
    // The font changes after the edit is already on the panel, so the edit, which sets no font of
    // its own, has to follow a later change in its parent.
    panel->Font()->SetSize(16);
    EXPECT_EQ(edit->Height(), TextHeightOf(*panel->Font()) + 8);
}

}   // namespace
