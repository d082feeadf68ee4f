// Check boxes and radio buttons: what a person's presses do to their
// state, radio groups by parent with arrow keys and one tab stop, what a
// form file keeps, and how they look.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/form_test.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/widgets/check_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/panel.h"
#include "vcl/widgets/widgets_classes.h"

using namespace vcl;

namespace {

class CheckBoxTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        RegisterWidgetsClasses();
    }

    template <class T>
    T* Add(TWinControl* Parent, const std::string& Name, const std::string& Caption, int Top)
    {
        auto* c = new T(Form());
        c->SetName(Name);
        c->SetCaption(Caption);
        c->SetBounds(10, Top, 120, 17);
        c->SetParent(Parent);
        c->SetOnClick([this, c](TObject*) { FClicks.push_back(c->Name()); });
        return c;
    }

    std::vector<std::string> FClicks;
};

TEST_F(CheckBoxTest, APersonsPressMovesTheStateOnAndCodeFiresNothing)
{
    auto* box = Add<TCheckBox>(Form(), "Paid", "&Paid", 10);
    auto* edit = new TEdit(Form());
    edit->SetParent(Form());
    edit->SetBounds(10, 40, 100, 24);
    struct Step {
        const char* What;
        std::function<void()> Press;
        TCheckBoxState State;
    };
    const std::vector<Step> steps = {
        {"click", [&] { ClickAt(box, 5, 8); }, cbChecked},
        {"click on the caption", [&] { ClickAt(box, 60, 8); }, cbUnchecked},
        {"Space", [&] { PressKey(VK_SPACE); }, cbChecked},
        {"Alt+P from the edit",
         [&] {
             edit->SetFocus();
             PressKey('P', {ssAlt});
         },
         cbUnchecked},
        {"grayed allowed: checked",
         [&] {
             box->SetAllowGrayed(true);
             PressKey(VK_SPACE);
         },
         cbChecked},
        {"grayed allowed: grayed", [&] { PressKey(VK_SPACE); }, cbGrayed},
        {"grayed allowed: unchecked", [&] { PressKey(VK_SPACE); }, cbUnchecked},
        {"released outside",
         [&] {
             PressMouse(box, 5, 8);
             ReleaseMouse(box, 300, 8);
         },
         cbUnchecked},
    };
    int presses = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.What);
        Clock().Advance(1000);
        step.Press();
        EXPECT_EQ(box->State(), step.State);
        if (std::string(step.What) != "released outside")
            ++presses;
    }
    EXPECT_EQ(static_cast<int>(FClicks.size()), presses);
    EXPECT_TRUE(box->Focused());   // the accelerator focused it
    FClicks.clear();
    box->SetChecked(true);
    box->SetState(cbGrayed);
    EXPECT_TRUE(FClicks.empty());
}

TEST_F(CheckBoxTest, RadioButtonsAreGroupedByParentAndStepWithTheArrows)
{
    auto* panel = new TPanel(Form());
    panel->SetParent(Form());
    panel->SetBounds(150, 10, 150, 100);
    auto* red = Add<TRadioButton>(Form(), "Red", "&Red", 10);
    auto* green = Add<TRadioButton>(Form(), "Green", "&Green", 30);
    auto* blue = Add<TRadioButton>(Form(), "Blue", "&Blue", 50);
    auto* small = Add<TRadioButton>(panel, "Small", "&Small", 10);
    auto* large = Add<TRadioButton>(panel, "Large", "&Large", 30);
    const auto checked = [&] {
        std::string names;
        for (TRadioButton* r : {red, green, blue, small, large})
            if (r->Checked())
                names += r->Name() + " ";
        return names;
    };
    green->SetChecked(true);
    small->SetChecked(true);
    EXPECT_EQ(checked(), "Green Small ");
    ClickAt(blue, 5, 8);
    EXPECT_EQ(checked(), "Blue Small ");   // the panel's group is another
    ClickAt(blue, 5, 8);                   // a click on the checked one leaves it checked
    EXPECT_EQ(checked(), "Blue Small ");
    PressKey(VK_DOWN);   // wraps to the first
    EXPECT_EQ(checked(), "Red Small ");
    EXPECT_TRUE(red->Focused());
    green->SetEnabled(false);
    PressKey(VK_RIGHT);   // over the disabled one
    EXPECT_EQ(checked(), "Blue Small ");
    PressKey(VK_UP);
    EXPECT_EQ(checked(), "Red Small ");
    PressKey('L', {ssAlt});
    EXPECT_EQ(checked(), "Red Large ");
    EXPECT_TRUE(large->Focused());

    // Tab enters each group at its checked radio button.
    green->SetEnabled(true);
    red->SetFocus();
    PressKey(VK_TAB);
    EXPECT_TRUE(large->Focused());
    large->SetChecked(false);   // a group with none checked: each is a stop
    PressKey(VK_TAB);
    EXPECT_TRUE(red->Focused());
    PressKey(VK_TAB);   // round to the panel, made first
    EXPECT_TRUE(small->Focused());
    PressKey(VK_TAB);
    EXPECT_TRUE(large->Focused());
    // A checked radio button that joins a group takes the check from it.
    blue->SetParent(panel);
    blue->SetChecked(true);
    EXPECT_EQ(checked(), "Red Blue ");
}

TEST_F(CheckBoxTest, FormFilesKeepTheStateOnly)
{
    auto* box = Add<TCheckBox>(Form(), "Paid", "&Paid", 10);
    box->SetAllowGrayed(true);
    box->SetState(cbGrayed);
    auto* radio = Add<TRadioButton>(Form(), "Red", "&Red", 30);
    radio->SetChecked(true);
    const std::string text = WriteComponentToText(Form());
    const std::vector<std::string> names = StoredNames(text);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Checked"), 1) << text;   // the radio button's
    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    auto* boxCopy = dynamic_cast<TCheckBox*>(copy.FindComponent("Paid"));
    auto* radioCopy = dynamic_cast<TRadioButton*>(copy.FindComponent("Red"));
    ASSERT_TRUE(boxCopy && radioCopy) << text;
    EXPECT_EQ(boxCopy->State(), cbGrayed);
    EXPECT_TRUE(boxCopy->AllowGrayed());
    EXPECT_TRUE(radioCopy->Checked());
}

// The box's middle pixel, the tick's first column and the caption's focus frame.
TEST_F(CheckBoxTest, ShowsItsStateFocusAndDisabledLook)
{
    auto* box = Add<TCheckBox>(Form(), "Paid", "Paid", 10);
    const TPoint at = box->ClientOrigin();
    const int top = at.Y + (box->Height() - 13) / 2;
    EXPECT_PIXEL(*Form(), at.X + 3, top + 6, clWindow);
    box->SetChecked(true);
    EXPECT_PIXEL(*Form(), at.X + 3, top + 6, clWindowText);
    box->SetState(cbGrayed);
    EXPECT_PIXEL(*Form(), at.X + 3, top + 6, clGrayText);
    EXPECT_PIXEL(*Form(), at.X + 2, top + 2, clBtnFace);
    box->SetFocus();
    TBitmap shot;
    Form()->PaintTo(shot);
    int frame = 0;   // the dotted frame's pixels left of the caption
    for (int y = 0; y < box->Height(); ++y)
        frame += PixelToColor(shot.Surface().At(at.X + 16, at.Y + y)) != ColorToRGB(clBtnFace);
    EXPECT_GT(frame, 3);
    box->SetEnabled(false);
    EXPECT_PIXEL(*Form(), at.X + 3, top + 6, clGrayText);
}

}   // namespace
