// Labels and group boxes: the size a label's text needs, wrapped or not,
// its accelerator focusing another control, and the group box's caption,
// accelerator and the room it leaves aligned children.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tests/support/form_test.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/widgets/button.h"
#include "vcl/widgets/check_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/group_box.h"
#include "vcl/widgets/label.h"
#include "vcl/widgets/widgets_classes.h"

using namespace vcl;

namespace {

// Builds controls on the fixture's form, sends them keys or paints them, and compares the result
// with sizes measured from the form's own font. Expected widths and heights therefore come from
// the font engine at run time, and no test relies on the pixel size of a given font. The
// accelerator tests give one control the focus first and then look at where it went, and the form
// file test writes the form to text and reads it into a second form.
class LabelTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        // The form reader has to make objects from the class names in the text, so the classes are
        // registered before a test reads a form back.
        RegisterWidgetsClasses();
    }
    TLabel* AddLabel(const std::string& Caption)
    {
        auto* label = new TLabel(Form());
        label->SetParent(Form());
        label->SetBounds(10, 10, 100, 20);
        // The caption comes last: with AutoSize on, it replaces the 100 by 20 set above with the
        // size of the text.
        label->SetCaption(Caption);
        return label;
    }
    // Measures the string exactly as given, ampersands included, so callers pass the text as
    // shown: "Customer" for the caption "&Customer". It holds for labels that use the form's font.
    int Width(const std::string& Text) { return FontEngine().TextWidth(*Form()->Font(), Text); }
    int LineHeight() { return FontEngine().Metrics(*Form()->Font()).LineHeight(); }
};

TEST_F(LabelTest, AutoSizeFitsTheTextAsShown)
{
    struct Case {
        const char* Caption;
        const char* Widest;   // the row that sets the width
        int Rows;
    };
    // A single & marks the accelerator and takes no width, && shows as one &, and a line break
    // starts a row. The empty caption has no width but keeps the height of one row.
    const Case cases[] = {
        {"Customer", "Customer", 1},
        {"&Customer", "Customer", 1},
        {"Fish && chips", "Fish & chips", 1},
        {"Ship date\nof the order", "of the order", 2},
        {"", "", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        TLabel* label = AddLabel(c.Caption);
        EXPECT_EQ(label->Width(), Width(c.Widest));
        EXPECT_EQ(label->Height(), c.Rows * LineHeight());
        delete label;
    }
}

TEST_F(LabelTest, WordWrapKeepsTheWidthAndGrowsDownAsTheWidthShrinks)
{
    TLabel* label = AddLabel("The order is shipped on the date below");
    label->SetWordWrap(true);
    // Exactly wide enough for the first four words, so "on the date below" makes the second row.
    label->SetWidth(Width("The order is shipped"));
    EXPECT_EQ(label->Width(), Width("The order is shipped"));
    EXPECT_EQ(label->Height(), 2 * LineHeight());
    label->SetWidth(Width("shipped on"));
    EXPECT_EQ(label->Height(), 4 * LineHeight());   // The order is | shipped on | the date | below
    // The caption "x" would need one row; the height staying at four shows that the new text no
    // longer resizes the label.
    label->SetAutoSize(false);
    label->SetCaption("x");
    EXPECT_EQ(label->Height(), 4 * LineHeight());   // without AutoSize the size stays
}

TEST_F(LabelTest, TheAcceleratorFocusesTheFocusControlAndAFreedOneIsForgotten)
{
    TLabel* label = AddLabel("&Name:");
    auto* edit = new TEdit(Form());
    edit->SetParent(Form());
    edit->SetBounds(120, 10, 100, 24);
    auto* button = new TButton(Form());
    button->SetParent(Form());
    button->SetBounds(10, 50, 75, 25);
    // The button holds the focus so that an accelerator that does nothing can be told from one
    // that moves the focus.
    button->SetFocus();

    PressKey('N', {ssAlt});
    EXPECT_TRUE(button->Focused());   // no FocusControl: nothing happens
    label->SetFocusControl(edit);
    TypeText("n");   // the key alone, while a button has the focus
    EXPECT_TRUE(edit->Focused());
    button->SetFocus();
    // The & is now an ordinary character: Alt+N finds no accelerator, and the label grows by the
    // width of the &.
    label->SetShowAccelChar(false);
    PressKey('N', {ssAlt});
    EXPECT_TRUE(button->Focused());
    EXPECT_EQ(label->Width(), Width("&Name:"));   // shown as it stands

    // The label must drop its pointer when the edit goes, or the next Alt+N would reach a deleted
    // control.
    delete edit;
    EXPECT_EQ(label->FocusControl(), nullptr);
    // Turns the accelerator on again; without this the key press below would prove nothing about
    // the missing control.
    label->SetShowAccelChar(true);
    PressKey('N', {ssAlt});   // nothing left to focus, and no crash
    EXPECT_TRUE(button->Focused());
}

TEST_F(LabelTest, AFormFileKeepsTheFocusControlReference)
{
    TLabel* label = AddLabel("&Name:");
    label->SetName("NameLabel");
    label->SetAlignment(taRightJustify);
    auto* edit = new TEdit(Form());
    edit->SetName("NameEdit");
    edit->SetParent(Form());
    label->SetFocusControl(edit);
    const std::string text = WriteComponentToText(Form());
    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    auto* labelCopy = dynamic_cast<TLabel*>(copy.FindComponent("NameLabel"));
    ASSERT_NE(labelCopy, nullptr) << text;
    // The reference must lead to the edit inside the copy, not to the one on the original form.
    EXPECT_EQ(labelCopy->FocusControl(), copy.FindComponent("NameEdit"));
    EXPECT_EQ(labelCopy->Alignment(), taRightJustify);
    EXPECT_EQ(labelCopy->Width(), Width("Name:"));
}

// Columns of a label's ink, from the left edge of the label.
TEST_F(LabelTest, AlignmentPlacesEachRow)
{
    TLabel* label = AddLabel("ab\nabcdef");
    // With AutoSize on, the label would shrink to its text and leave no spare width in which to
    // see the alignment.
    label->SetAutoSize(false);
    label->SetBounds(10, 10, 100, 2 * LineHeight());
    label->SetFont(Form()->Font());
    // Paints the form and searches column by column from the left, within the first row's height,
    // for a pixel unlike the background. The result is the offset of the leftmost ink of "ab" from
    // the label's edge, or -1 if the row is blank.
    const auto firstInk = [&] {
        TBitmap shot;
        Form()->PaintTo(shot);
        for (int x = 0; x < label->Width(); ++x)
            for (int y = 0; y < LineHeight(); ++y)
                if (PixelToColor(shot.Surface().At(label->Left() + x, label->Top() + y)) != ColorToRGB(clBtnFace))
                    return x;
        return -1;
    };
    // The gap the first letter leaves before its ink, which the other alignments carry along. With
    // a text width of 14 and a gap of 1, right alignment puts the ink near 100 - 14 + 1 = 87 and
    // centring near 43 + 1 = 44.
    const int left = firstInk();
    label->SetAlignment(taRightJustify);
    EXPECT_NEAR(firstInk(), 100 - Width("ab") + left, 1);
    label->SetAlignment(taCenter);
    EXPECT_NEAR(firstInk(), (100 - Width("ab")) / 2 + left, 1);
}

TEST_F(LabelTest, AGroupBoxGivesAlignedChildrenItsInsideAndItsAcceleratorFocusesTheFirstInside)
{
    auto* group = new TGroupBox(Form());
    group->SetParent(Form());
    group->SetBounds(10, 10, 200, 120);
    group->SetCaption("&Shipping");
    auto* fill = new TLabel(Form());
    fill->SetAutoSize(false);
    fill->SetParent(group);
    fill->SetAlign(alClient);
    // The 200 by 120 box keeps 2 pixels at the left, right and bottom, giving 198 and 118, and one
    // caption line at the top.
    EXPECT_EQ(fill->BoundsRect(), TRect(2, LineHeight(), 198, 118));
    group->Font()->SetSize(14);   // a taller caption pushes the children down
    EXPECT_EQ(fill->Top(), FontEngine().Metrics(*group->Font()).LineHeight());
    delete fill;

    auto* disabled = new TCheckBox(Form());
    disabled->SetParent(group);
    // The first child cannot take the focus, so the accelerator has to pass over it to the next
    // one.
    disabled->SetEnabled(false);
    auto* express = new TCheckBox(Form());
    express->SetParent(group);
    express->SetTop(30);
    auto* outside = new TEdit(Form());
    outside->SetParent(Form());
    outside->SetBounds(10, 150, 100, 24);
    outside->SetFocus();
    PressKey('S', {ssAlt});
    EXPECT_TRUE(express->Focused());
    EXPECT_FALSE(express->Checked());   // focused, not pressed
}

}   // namespace
