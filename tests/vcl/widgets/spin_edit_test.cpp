// TSpinEdit stepped by held buttons on the manual clock, by keys and by the
// wheel; its range, and texts that are no numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/spin_edit.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// Steps one spin edit with pointer, keys and wheel, and logs its text at every change. Time passes
// only when a test moves the clock, so the number of repeats is exact.
class SpinEditTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        FSpin = new TSpinEdit(Form());
        FSpin->SetParent(Form());
        FSpin->SetBounds(10, 10, 100, FSpin->Height());
        // Runs for changes made by code as well as by the user, so a test that sets a starting
        // value clears the log before it counts.
        FSpin->SetOnChange([this](TObject*) { FLog.push_back(FSpin->Text()); });
        ProcessMessages();
    }

    // Points on the buttons: right of the text, inside the 2-pixel frame.
    TPoint UpButton() const { return {FSpin->Width() - 9, 4}; }
    // Five up from the bottom is inside the frame and in the lower button, as 4 down from the top
    // is in the upper one.
    TPoint DownButton() const { return {FSpin->Width() - 9, FSpin->Height() - 5}; }
    // The clock in slices of 50 ms, the loop run after each.
    void Hold(int Milliseconds)
    {
        // The slices let each repeat run at its own time, as 400 and 100 are both multiples of 50.
        // Hold(0) does nothing, and a time between two slices is rounded up, so 120 would pass 150
        // ms.
        for (int t = 0; t < Milliseconds; t += 50) {
            Clock().Advance(50);
            ProcessMessages();
        }
    }

    TSpinEdit* FSpin = nullptr;
    std::vector<std::string> FLog;
};

TEST_F(SpinEditTest, HeldButtonStepsAtOnceThenAfter400ThenEvery100)
{
    struct Case {
        bool Up;
        int HoldMs, Steps;
    };
    // The press gives one step, 400 ms a second, and each further 100 ms one more. For 1000 ms
    // that is 1 + 1 + 600 / 100 = 8, and for 2000 ms 1 + 1 + 16 = 18.
    const Case cases[] = {
        {true, 0, 1}, {true, 350, 1}, {true, 400, 2}, {false, 500, 3}, {true, 1000, 8}, {false, 2000, 18},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.Up ? "up " : "down ") << c.HoldMs << " ms");
        FSpin->SetValue(0);
        const TPoint p = c.Up ? UpButton() : DownButton();
        Application()->MouseDown(FSpin, p.X, p.Y);
        Hold(c.HoldMs);
        Application()->MouseUp(FSpin, p.X, p.Y);
        Hold(1000);   // nothing after the release
        // The value may go below zero because the test sets no range.
        EXPECT_EQ(FSpin->Value(), c.Up ? c.Steps : -c.Steps);
        Clock().Advance(1000);
    }
}

TEST_F(SpinEditTest, PointerOffTheHeldButtonPausesTheRepeat)
{
    const TPoint up = UpButton();
    Application()->MouseDown(FSpin, up.X, up.Y);   // 1
    Hold(400);                                     // 2
    // The button is still held, but the 300 ms spent here add no step. Back on the button, 200 ms
    // give two steps, so the wait of 400 ms does not start over.
    Application()->MouseMove(FSpin, 10, up.Y);     // over the text
    Hold(300);
    EXPECT_EQ(FSpin->Value(), 2);
    Application()->MouseMove(FSpin, up.X, up.Y);
    Hold(200);   // 3, 4
    Application()->MouseUp(FSpin, up.X, up.Y);
    EXPECT_EQ(FLog, (std::vector<std::string>{"1", "2", "3", "4"}));
}

TEST_F(SpinEditTest, HeldButtonLooksPressedWhileThePointerIsOnIt)
{
    const TPoint up = UpButton();
    // The top left pixel of the upper button, just inside the frame. It is light while the button
    // is up and dark while it looks pressed.
    const TPoint edge = FSpin->ClientToScreen({FSpin->Width() - 2 - TSpinEdit::ButtonWidth, 2});
    EXPECT_PIXEL(*Form(), edge.X, edge.Y, cl3DLight);
    Application()->MouseDown(FSpin, up.X, up.Y);
    EXPECT_PIXEL(*Form(), edge.X, edge.Y, clBtnShadow);
    Application()->MouseMove(FSpin, 10, up.Y);
    EXPECT_PIXEL(*Form(), edge.X, edge.Y, cl3DLight);
    Application()->MouseMove(FSpin, up.X, up.Y);
    EXPECT_PIXEL(*Form(), edge.X, edge.Y, clBtnShadow);
    Application()->MouseUp(FSpin, up.X, up.Y);
    EXPECT_PIXEL(*Form(), edge.X, edge.Y, cl3DLight);
}

TEST_F(SpinEditTest, KeysAndWheelStepWithinTheRange)
{
    FSpin->SetMinValue(1);
    FSpin->SetMaxValue(5);
    FSpin->SetValue(3);
    FSpin->SetIncrement(2);
    FSpin->SetFocus();
    // Setting the value to 3 has already been logged.
    FLog.clear();
    PressKey(VK_UP);
    PressKey(VK_UP);   // 5 stays 5: no change
    PressKey(VK_DOWN);
    // The first notch goes from 3 to 1. The second would give -1, is held at 1 and so logs
    // nothing, and the notch the other way returns to 3.
    Application()->MouseWheel(FSpin, 10, 5, -120);
    Application()->MouseWheel(FSpin, 10, 5, -120);
    Application()->MouseWheel(FSpin, 10, 5, 120);
    EXPECT_EQ(FLog, (std::vector<std::string>{"5", "3", "1", "3"}));
}

TEST_F(SpinEditTest, ValueIsClampedOnlyWhileMinAndMaxDiffer)
{
    struct Case {
        int Min, Max, Set;
        const char* Text;
    };
    // Equal limits mean no limit, whatever their value: with 7 and 7, both 100 and -100 are kept.
    const Case cases[] = {
        {1, 5, 9, "5"},
        {1, 5, -2, "1"},
        {1, 5, 4, "4"},
        {0, 0, -3, "-3"},
        {7, 7, 100, "100"},
        {7, 7, -100, "-100"},
        {2018, 2030, 2031, "2030"},
        {-10, -5, 0, "-5"},
    };
    for (const Case& c : cases) {
        // The limits change one at a time, and in between the minimum can be above the maximum, as
        // when 2018 is set while the maximum is still 7. The value is set last, so only the final
        // range decides the text.
        FSpin->SetMinValue(c.Min);
        FSpin->SetMaxValue(c.Max);
        FSpin->SetValue(c.Set);
        EXPECT_EQ(FSpin->Text(), c.Text) << c.Min << ".." << c.Max << " set " << c.Set;
    }
}

TEST_F(SpinEditTest, SettingValueFiresChangeWhenTheTextChanges)
{
    FSpin->SetValue(5);
    FSpin->SetValue(5);
    // "05" already reads as 5, yet setting 5 rewrites it and fires the event, because it is the
    // text that is compared and not the number.
    FSpin->SetText("05");
    FSpin->SetValue(5);
    EXPECT_EQ(FLog, (std::vector<std::string>{"5", "05", "5"}));
}

TEST_F(SpinEditTest, TextThatIsNoNumberReadsAsMinValue)
{
    FSpin->SetMinValue(10);
    FSpin->SetMaxValue(20);
    struct Case {
        const char* Text;
        int Value;
    };
    // Reading does not clamp, so "99" gives 99 although the maximum is 20. Spaces around a number
    // are ignored, those inside it are not, and a number too large for an int counts as none.
    const Case cases[] = {
        {"abc", 10},  {"", 10},    {"-", 10},  {"15x", 10},         {"1 5", 10},
        {" 15 ", 15}, {"+12", 12}, {"99", 99}, {"99999999999", 10},
    };
    for (const Case& c : cases) {
        FSpin->SetText(c.Text);
        EXPECT_EQ(FSpin->Value(), c.Value) << '"' << c.Text << '"';
    }
    FSpin->SetText("abc");
    FSpin->SetFocus();
    PressKey(VK_UP);   // from the value it reads as
    EXPECT_EQ(FSpin->Text(), "11");
}

TEST_F(SpinEditTest, LeavingBringsATypedValueIntoTheRangeAndAnEmptiedOneBack)
{
    FSpin->SetMinValue(10);
    FSpin->SetMaxValue(20);
    FSpin->SetValue(15);
    std::string textOnExit;
    // Keeps the text as the handler sees it, to show that the correction comes before OnExit and
    // not after.
    FSpin->SetOnExit([&](TObject*) { textOnExit = FSpin->Text(); });
    struct Case {
        const char* Typed;
        const char* Left;
    };
    // In the last case the letter is refused while typing, which leaves "1-". That is no number,
    // so it becomes the minimum.
    const Case cases[] = {{"99", "20"}, {"3", "10"}, {"12", "12"}, {"1a-", "10"}};
    for (const Case& c : cases) {
        FSpin->SetFocus();   // selects all: typing replaces it
        TypeText(c.Typed);
        Form()->SetActiveControl(nullptr);
        EXPECT_EQ(FSpin->Text(), c.Left) << c.Typed;
        EXPECT_EQ(textOnExit, c.Left) << "already in range when OnExit runs";
    }
    FSpin->SetValue(17);
    FSpin->SetFocus();
    PressKey(VK_BACK);   // emptied to type anew, then left: the number shown last, not MinValue
    EXPECT_EQ(FSpin->Text(), "");
    Form()->SetActiveControl(nullptr);
    EXPECT_EQ(FSpin->Text(), "17");
}

TEST_F(SpinEditTest, OnlyDigitsAndSignsCanBeTyped)
{
    FSpin->SetText("");
    FSpin->SetFocus();
    // The letters, the point and the space are dropped one by one, and the characters around them
    // still go in.
    TypeText("-1a2.b3 ");
    EXPECT_EQ(FSpin->Text(), "-123");
}

TEST_F(SpinEditTest, ReadOnlyDoesNotStep)
{
    FSpin->SetValue(4);
    FSpin->SetReadOnly(true);
    // Both ways of stepping are tried, the key and the button. Either one getting through would
    // leave 5.
    FSpin->SetFocus();
    PressKey(VK_UP);
    const TPoint up = UpButton();
    ClickAt(FSpin, up.X, up.Y);
    EXPECT_EQ(FSpin->Value(), 4);
}

// An edit and a spin edit written and read back keep what differs from the
// defaults; the spin edit's value is read after its range.
TEST_F(SpinEditTest, EditsTravelThroughAFormFile)
{
    RegisterSpinEditClasses();
    Form()->SetName("Form1");
    FSpin->SetName("Year");
    FSpin->SetMinValue(2018);
    FSpin->SetMaxValue(2030);
    FSpin->SetIncrement(2);
    FSpin->SetValue(2024);
    auto* edit = new TEdit(Form());
    edit->SetParent(Form());
    edit->SetName("Date");
    edit->SetText("5/15/2024");
    edit->SetMaxLength(10);
    edit->SetAutoSelect(false);

    const std::string text = WriteComponentToText(Form());
    // AutoSize has its default value in both edits, so neither writes it. The copy still has it
    // on, from its constructor.
    EXPECT_EQ(text.find("AutoSize"), std::string::npos) << text;
    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    auto* year = dynamic_cast<TSpinEdit*>(copy.FindComponent("Year"));
    auto* date = dynamic_cast<TEdit*>(copy.FindComponent("Date"));
    ASSERT_NE(year, nullptr) << text;
    ASSERT_NE(date, nullptr) << text;
    EXPECT_EQ(year->Value(), 2024);
    EXPECT_EQ(year->MinValue(), 2018);
    EXPECT_EQ(year->MaxValue(), 2030);
    EXPECT_EQ(year->Increment(), 2);
    EXPECT_EQ(date->Text(), "5/15/2024");
    EXPECT_EQ(date->MaxLength(), 10);
    EXPECT_FALSE(date->AutoSelect());
    EXPECT_TRUE(date->AutoSize());
}

}   // namespace
