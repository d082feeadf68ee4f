// Anchors and size constraints: where controls go as their parent is
// resized in a sweep, shrunk and grown again, and what form files keep.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/form_test.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/widgets/panel.h"
#include "vcl/widgets/widgets_classes.h"

using namespace vcl;

namespace {

class AnchorsTest : public TFormTest {
protected:
    AnchorsTest() : TFormTest(400, 300) {}

    TPanel* AddPanel(TWinControl* Parent, const TRect& R, TAnchors Anchors)
    {
        auto* panel = new TPanel(Form());
        panel->SetParent(Parent);
        panel->SetBoundsRect(R);
        panel->SetAnchors(Anchors);
        return panel;
    }
};

// A 100 x 50 control at (20, 30) on a 400 x 300 form, the form then made
// DX wider and DY taller (negative: smaller).
TEST_F(AnchorsTest, EachCombinationFollowsTheEdgesItNamesThroughAResizeSweep)
{
    struct Case {
        const char* What;
        TAnchors Anchors;
        // Left, top, width, height as the change (DX, DY) moves them: base + factor * change / 2.
        int LeftPerTwo, TopPerTwo, WidthPerTwo, HeightPerTwo;
    };
    const Case cases[] = {
        {"left top", {akLeft, akTop}, 0, 0, 0, 0},
        {"right bottom", {akRight, akBottom}, 2, 2, 0, 0},
        {"left right", {akLeft, akRight, akTop}, 0, 0, 2, 0},
        {"all four", {akLeft, akTop, akRight, akBottom}, 0, 0, 2, 2},
        {"top bottom", {akLeft, akTop, akBottom}, 0, 0, 0, 2},
        {"none", {}, 1, 1, 0, 0},
        {"right only", {akRight, akTop}, 2, 0, 0, 0},
    };
    const int changes[][2] = {{0, 0}, {100, 60}, {-80, -40}, {300, 10}, {1, 1}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        TPanel* panel = AddPanel(Form(), Bounds(20, 30, 100, 50), c.Anchors);
        for (const auto& change : changes) {
            const int dx = change[0], dy = change[1];
            SCOPED_TRACE(testing::Message() << dx << ", " << dy);
            Form()->SetBounds(0, 0, 400 + dx, 300 + dy);
            EXPECT_EQ(panel->BoundsRect(), Bounds(20 + c.LeftPerTwo * dx / 2, 30 + c.TopPerTwo * dy / 2,
                                                  100 + c.WidthPerTwo * dx / 2, 50 + c.HeightPerTwo * dy / 2));
        }
        delete panel;
    }
}

TEST_F(AnchorsTest, ShrinkingBelowNothingAndGrowingBackGivesTheSameBounds)
{
    TPanel* stretched = AddPanel(Form(), Bounds(20, 30, 100, 50), {akLeft, akTop, akRight, akBottom});
    TPanel* corner = AddPanel(Form(), Bounds(300, 250, 80, 30), {akRight, akBottom});
    Form()->SetBounds(0, 0, 50, 40);   // narrower than the stretched one's margins
    EXPECT_EQ(stretched->Width(), 0);
    EXPECT_EQ(corner->Left(), -50);
    Form()->SetBounds(0, 0, 400, 300);
    EXPECT_EQ(stretched->BoundsRect(), Bounds(20, 30, 100, 50));
    EXPECT_EQ(corner->BoundsRect(), Bounds(300, 250, 80, 30));
    // Bounds set in code, on a resized parent, are the new base.
    Form()->SetBounds(0, 0, 500, 300);
    corner->SetLeft(100);
    Form()->SetBounds(0, 0, 400, 300);
    EXPECT_EQ(corner->Left(), 0);
}

TEST_F(AnchorsTest, NestedAnchorsAndAlignedSiblingsFollowTogether)
{
    TPanel* bar = AddPanel(Form(), Bounds(0, 0, 10, 40), {akLeft, akTop});
    bar->SetAlign(alTop);
    TPanel* frame = AddPanel(Form(), Bounds(10, 50, 380, 240), {akLeft, akTop, akRight, akBottom});
    TPanel* ok = AddPanel(frame, Bounds(290, 200, 80, 30), {akRight, akBottom});
    Form()->SetBounds(0, 0, 600, 400);
    EXPECT_EQ(bar->Width(), 600);
    EXPECT_EQ(frame->BoundsRect(), Bounds(10, 50, 580, 340));
    EXPECT_EQ(ok->BoundsRect(), Bounds(490, 300, 80, 30));
}

TEST_F(AnchorsTest, ConstraintsHoldEverySizeGivenAndApplyAtOnce)
{
    TPanel* panel = AddPanel(Form(), Bounds(20, 30, 100, 50), {akLeft, akTop, akRight, akBottom});
    panel->Constraints()->SetMinWidth(60);
    panel->Constraints()->SetMaxHeight(80);
    Form()->SetBounds(0, 0, 200, 400);   // anchoring asks for 0 x 150
    EXPECT_EQ(panel->Width(), 60);
    EXPECT_EQ(panel->Height(), 80);
    Form()->SetBounds(0, 0, 400, 300);   // back: the anchors' base still holds
    EXPECT_EQ(panel->BoundsRect(), Bounds(20, 30, 100, 50));
    panel->SetAlign(alClient);   // alignment is held too
    EXPECT_EQ(panel->Height(), 80);
    panel->SetAlign(alNone);
    panel->SetWidth(10);
    EXPECT_EQ(panel->Width(), 60);
    panel->Constraints()->SetMaxWidth(40);   // a maximum below the minimum gives way to it
    EXPECT_EQ(panel->Width(), 60);
    panel->Constraints()->SetMinWidth(0);
    EXPECT_EQ(panel->Width(), 40);   // the new bound applies at once

    Form()->Constraints()->SetMinWidth(300);
    Form()->SetBounds(0, 0, 100, 100);
    EXPECT_EQ(Form()->Width(), 300);
}

TEST_F(AnchorsTest, AFormFileKeepsAnchorsAndConstraintsAndTheFormResizesAsDesigned)
{
    RegisterWidgetsClasses();
    TPanel* panel = AddPanel(Form(), Bounds(300, 250, 80, 30), {akRight, akBottom});
    panel->SetName("OkPanel");
    panel->Constraints()->SetMinWidth(50);
    TPanel* plain = AddPanel(Form(), Bounds(10, 10, 80, 30), {akLeft, akTop});
    plain->SetName("Plain");
    const std::string text = WriteComponentToText(Form());
    EXPECT_NE(text.find("Anchors = [akRight, akBottom]"), std::string::npos) << text;
    EXPECT_NE(text.find("Constraints.MinWidth = 50"), std::string::npos) << text;
    EXPECT_EQ(text.find("Anchors"), text.rfind("Anchors")) << text;   // the default is not stored

    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    auto* panelCopy = dynamic_cast<TPanel*>(copy.FindComponent("OkPanel"));
    ASSERT_NE(panelCopy, nullptr);
    EXPECT_EQ(panelCopy->Anchors(), (TAnchors{akRight, akBottom}));
    EXPECT_EQ(panelCopy->Constraints()->MinWidth(), 50);
    copy.SetBounds(0, 0, 500, 350);
    EXPECT_EQ(panelCopy->BoundsRect(), Bounds(400, 300, 80, 30));
}

}   // namespace
