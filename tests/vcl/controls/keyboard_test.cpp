// Keys reach the focused control; KeyPress runs before a character takes effect.
#include <gtest/gtest.h>

#include <memory>

#include "tests/vcl/controls/probe.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// Keeps the characters that survive KeyPress, as an edit would insert them.
class TTypist : public TProbe {
public:
    using TProbe::TProbe;
    std::string Typed;

protected:
    // The inherited handler runs first, because that is where OnKeyPress may rewrite the character
    // in WParam. A zero left there means it was swallowed, and nothing is added.
    void WMChar(TMessage& Message) override
    {
        TProbe::WMChar(Message);
        if (Message.WParam)
            Typed += static_cast<char>(Message.WParam);
    }
};

class KeyboardTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        FTypist = new TTypist(Form(), Bounds(10, 10, 100, 20));
        FTypist->SetFocus();
    }

    TTypist* FTypist = nullptr;
};

TEST_F(KeyboardTest, KeyPressMayChangeOrSwallowTheCharacter)
{
    FTypist->SetOnKeyPress([](TObject*, char& Key) {
        if (Key == 'a')
            Key = 'b';
        if (Key == 'x')
            Key = 0;
    });
    // The 'a' becomes 'b', both 'x' are dropped, and 'c' and '1' pass unchanged, which leaves
    // "bc1".
    TypeText("axcx1");
    EXPECT_EQ(FTypist->Typed, "bc1");
}

TEST_F(KeyboardTest, KeyComesAsDownCharUp)
{
    struct Case {
        WORD Key;
        TShiftState Shift;
        int Char;   // -1: no WM_CHAR
    };
    const Case cases[] = {
        {VK_RETURN, {}, 13}, {'A', {}, 'a'},    {'A', {ssShift}, 'A'}, {'C', {ssCtrl}, 3},
        {'5', {}, '5'},      {VK_LEFT, {}, -1}, {VK_DELETE, {}, -1},   {'A', {ssAlt}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.Key);
        // Drops the messages of the case before, so the sequence holds this key alone.
        FTypist->Received.clear();
        TShiftState shiftInKeyDown;
        FTypist->SetOnKeyDown([&](TObject*, WORD&, TShiftState Shift) { shiftInKeyDown = Shift; });
        PressKey(c.Key, c.Shift);
        std::vector<UINT> kinds;
        for (const TMessage& m : FTypist->Received) {
            // Other messages, such as paints, may be recorded as well; only the three key kinds
            // count for the order.
            if (m.Msg == WM_KEYDOWN || m.Msg == WM_CHAR || m.Msg == WM_KEYUP)
                kinds.push_back(m.Msg);
        }
        if (c.Char < 0) {
            EXPECT_EQ(kinds, (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
        } else {
            EXPECT_EQ(kinds, (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
            EXPECT_EQ(FTypist->Last(WM_CHAR).WParam, static_cast<WPARAM>(c.Char));
        }
        EXPECT_EQ(FTypist->Last(WM_KEYDOWN).WParam, c.Key);
        EXPECT_EQ(shiftInKeyDown, c.Shift);
    }
}

TEST_F(KeyboardTest, TypedTextKeepsItsUtf8Bytes)
{
    // Typed grows by one char per WM_CHAR, so the text matches only if each UTF-8 byte comes as
    // its own message: two for the umlaut, three for the euro sign.
    TypeText("Jän 5€");
    EXPECT_EQ(FTypist->Typed, "Jän 5€");
}

TEST_F(KeyboardTest, KeyDownMaySwallowTheKeyItself)
{
    FTypist->SetOnKeyDown([](TObject*, WORD& Key, TShiftState) {
        if (Key == VK_TAB)
            Key = 0;   // keeps the focus here
    });
    auto* other = new TProbe(Form(), Bounds(10, 40, 100, 20));
    other->SetTabStop(true);
    FTypist->SetTabStop(true);
    PressKey(VK_TAB);
    EXPECT_EQ(Form()->ActiveControl(), FTypist);
    // With the handler gone the same key moves the focus, which shows that the zeroed key alone
    // had held it.
    FTypist->SetOnKeyDown(nullptr);
    PressKey(VK_TAB);
    EXPECT_EQ(Form()->ActiveControl(), other);
}

// The dialog gets "ok" while shown, and closing it sends "1" to the main form's typist. Shown
// again it takes "2" without a new SetFocus, so it remembers its focused control.
TEST_F(KeyboardTest, KeysGoToTheActiveFormAndBackWhenItCloses)
{
    auto dialog = std::make_unique<TForm>(nullptr);
    auto* field = new TTypist(dialog.get(), Bounds(0, 0, 50, 20));
    dialog->Show();
    field->SetFocus();
    TypeText("ok");
    dialog->Close();
    TypeText("1");
    dialog->Show();
    TypeText("2");
    EXPECT_EQ(field->Typed, "ok2");
    // Destroying the dialog while it is active hands the keys back just as Close did, so "3" joins
    // "1".
    dialog.reset();
    TypeText("3");
    EXPECT_EQ(FTypist->Typed, "13");
}

}   // namespace
