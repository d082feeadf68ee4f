// The panel: bevels, caption placement, colour from the parent, and a
// picture of nested panels.
#include <gtest/gtest.h>

#include <filesystem>

#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/widgets/panel.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// Puts panels on the fixture's form and judges them by the pixels the form paints, so a test sees
// the result of bevels, colours and captions together.
class PanelTest : public TFormTest {
protected:
    // Owned by the form, as a form file expects.
    TPanel* AddPanel(TWinControl* Parent, const TRect& R)
    {
        auto* panel = new TPanel(Form());
        panel->SetBoundsRect(R);
        panel->SetParent(Parent);
        return panel;
    }

    // Columns of the panel's client area (in form coordinates) holding a
    // pixel that is neither the panel's colour nor a bevel's.
    std::pair<int, int> TextColumns(TPanel* Panel)
    {
        // Paints the whole form and looks through the panel column by column. The first column
        // with a foreign pixel sets both ends, and later ones move only the right end. If there is
        // none, both stay -1.
        TBitmap shot;
        Form()->PaintTo(shot);
        const TPoint origin = Panel->ClientOrigin();
        int first = -1, last = -1;
        // The margin of 2 pixels keeps a bevel of that width or less out of the result. A wider
        // bevel, or an inner one behind a border, would be counted as text.
        for (int x = 2; x < Panel->Width() - 2; ++x) {
            for (int y = 2; y < Panel->Height() - 2; ++y) {
                const TColor c = PixelToColor(shot.Surface().At(origin.X + x, origin.Y + y));
                // The panel's colour may be a system colour, so it is resolved to plain RGB before
                // it is compared with a pixel.
                if (c != ColorToRGB(Panel->Color())) {
                    if (first < 0)
                        first = x;
                    last = x;
                    // One foreign pixel is enough for a column.
                    break;
                }
            }
        }
        return {first, last};
    }
};

TEST_F(PanelTest, BevelsAreLightTopLeftAndDarkBottomRightWhenRaised)
{
    auto* panel = AddPanel(Form(), Bounds(0, 0, 10, 10));
    // At 60 by 40 the last client pixel is (59, 39), which the probes on the dark edges rely on.
    panel->SetBounds(10, 10, 60, 40);
    struct Probe {
        int X, Y;
        TColor Color;
    };
    // BevelWidth applies to the outer and the inner bevel, and BorderWidth is the gap between the
    // two.
    struct Case {
        const char* What;
        TBevelCut Outer, Inner;
        int BevelWidth, BorderWidth;
        std::vector<Probe> Probes;   // in the panel's client coordinates
    };
    const TColor hi = clBtnHighlight, lo = clBtnShadow, face = clBtnFace;
    // In "border between" the outer bevel takes pixel 0, the border pixels 1 to 3 and the inner
    // bevel pixel 4. From the other corner that is 59 - 4 = 55 and 39 - 4 = 35. In "two pixels
    // wide" the bevel covers pixels 0 and 1, so the face begins at 2.
    const Case cases[] = {
        {"raised",
         bvRaised,
         bvNone,
         1,
         0,
         {{0, 0, hi},
          {30, 0, hi},
          {0, 20, hi},
          {59, 39, lo},
          {59, 20, lo},
          {30, 39, lo},
          {1, 1, face},
          {58, 38, face}}},
        {"lowered", bvLowered, bvNone, 1, 0, {{0, 0, lo}, {30, 0, lo}, {59, 39, hi}, {30, 39, hi}, {1, 1, face}}},
        {"none", bvNone, bvNone, 1, 0, {{0, 0, face}, {59, 39, face}}},
        {"raised around lowered",
         bvRaised,
         bvLowered,
         1,
         0,
         {{0, 0, hi}, {1, 1, lo}, {1, 20, lo}, {58, 38, hi}, {59, 39, lo}, {2, 2, face}}},
        {"two pixels wide", bvRaised, bvNone, 2, 0, {{1, 1, hi}, {58, 38, lo}, {2, 2, face}}},
        {"border between",
         bvRaised,
         bvLowered,
         1,
         3,
         {{0, 0, hi}, {1, 1, face}, {3, 3, face}, {4, 4, lo}, {55, 35, hi}}},
    };
    // The same panel goes through all the cases. Each sets all four properties, so nothing is left
    // over from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        panel->SetBevelOuter(c.Outer);
        panel->SetBevelInner(c.Inner);
        panel->SetBevelWidth(c.BevelWidth);
        panel->SetBorderWidth(c.BorderWidth);
        ProcessMessages();   // each change repaints
        for (const Probe& p : c.Probes)
            EXPECT_PIXEL(*Form(), 10 + p.X, 10 + p.Y, p.Color) << "at " << p.X << "," << p.Y;
    }
}

TEST_F(PanelTest, NewPanelIsARaisedButtonFaceOf185By41)
{
    AddPanel(Form(), Bounds(5, 5, 185, 41));
    // Only the position is set, so the size is the one the constructor gave.
    auto* fresh = new TPanel(Form());
    fresh->SetParent(Form());
    fresh->SetLeft(5);
    fresh->SetTop(60);
    EXPECT_PIXEL(*Form(), 5, 60, clBtnHighlight);
    // The last column of a panel 185 wide is 184 and the last row of one 41 high is 40. The pixel
    // one column further on must already be the form's.
    EXPECT_PIXEL(*Form(), 5 + 184, 60 + 40, clBtnShadow);
    EXPECT_PIXEL(*Form(), 5 + 185, 60 + 40, clBtnFace);   // the form beyond it
    EXPECT_PIXEL(*Form(), 5 + 92, 60 + 20, clBtnFace);
}

TEST_F(PanelTest, CaptionStandsWhereAlignmentSaysInTheFontColour)
{
    auto* panel = AddPanel(Form(), Bounds(10, 10, 200, 40));
    // White under black text makes the letters stand out from the panel's colour, which
    // TextColumns depends on.
    panel->SetColor(clWhite);
    panel->Font()->SetColor(clBlack);
    panel->Font()->SetSize(12);
    EXPECT_EQ(TextColumns(panel), std::make_pair(-1, -1));   // no caption, nothing drawn

    panel->SetCaption("May 2024");
    const auto [first, last] = TextColumns(panel);
    ASSERT_GT(first, 0);
    const int width = last - first + 1;
    // Equal space on both sides: a text 80 pixels wide would start at 60. The 3 pixels of
    // tolerance are there because the columns measured are those of drawn pixels, not of the
    // text's nominal width.
    EXPECT_NEAR(first, (200 - width) / 2, 3);   // centred by default

    panel->SetAlignment(taLeftJustify);
    // The search starts at column 2, so the text may begin only at 2 or 3.
    EXPECT_LE(TextColumns(panel).first, 3);   // just inside the bevel
    panel->SetAlignment(taRightJustify);
    // The last column searched is 197, so the text has to end at 196 or 197.
    EXPECT_GE(TextColumns(panel).second, 196);

    // Some pixel of the text is the font colour itself.
    TBitmap shot;
    Form()->PaintTo(shot);
    // Goes over the panel's whole area in form coordinates and stops at the first pixel that is
    // exactly black.
    bool black = false;
    for (int x = 10; x < 210 && !black; ++x) {
        for (int y = 10; y < 50 && !black; ++y)
            black = PixelToColor(shot.Surface().At(x, y)) == clBlack;
    }
    EXPECT_TRUE(black);
}

TEST_F(PanelTest, PanelWithParentColorTakesItsParentsColour)
{
    auto* outer = AddPanel(Form(), Bounds(10, 10, 100, 60));
    auto* inner = AddPanel(outer, Bounds(10, 10, 40, 30));
    // Set before the outer panel gets a colour, and that colour is then changed twice. The inner
    // panel must follow each change, not just copy the colour once.
    inner->SetParentColor(true);
    outer->SetColor(clTeal);
    // The middle of the inner panel: both offsets of 10, then half of its 40 by 30.
    EXPECT_PIXEL(*Form(), 10 + 10 + 20, 10 + 10 + 15, clTeal);
    outer->SetColor(clMaroon);
    EXPECT_PIXEL(*Form(), 10 + 10 + 20, 10 + 10 + 15, clMaroon);
}

// Writes nested_panels.png to the test output: a framed title bar, a
// sunken list of rows and a status line, all panels.
TEST_F(PanelTest, NestedPanelsMakeAPicture)
{
    Form()->SetBounds(0, 0, 320, 240);
    Form()->Font()->SetSize(10);
    auto* frame = AddPanel(Form(), Bounds(8, 8, 304, 224));
    frame->SetBevelWidth(2);
    auto* title = AddPanel(frame, Bounds(6, 6, 292, 36));
    title->SetCaption("Qorv Calendar - May 2024");
    title->SetColor(clNavy);
    title->Font()->SetColor(clWhite);
    title->Font()->SetSize(12);
    auto* list = AddPanel(frame, Bounds(6, 48, 292, 140));
    list->SetBevelOuter(bvLowered);
    list->SetColor(clWindow);
    const char* rows[] = {"Mon 13  Planning", "Tue 14  Review", "Wed 15  Release"};
    // The rows start at 8, 50 and 92 and are 36 high, so the last ends at 128, inside the list's
    // 140. The third alone gets the yellow colour and the inner bevel.
    for (int i = 0; i < 3; ++i) {
        auto* row = AddPanel(list, Bounds(8, 8 + i * 42, 276, 36));
        row->SetCaption(rows[i]);
        row->SetAlignment(taLeftJustify);
        row->SetBorderWidth(6);
        row->SetBevelInner(i == 2 ? bvLowered : bvNone);
        row->SetColor(i == 2 ? clYellow : clBtnFace);
    }
    auto* status = AddPanel(frame, Bounds(6, 194, 292, 24));
    status->SetCaption("3 dates lighted");
    status->SetBevelOuter(bvLowered);
    status->SetAlignment(taRightJustify);

    EXPECT_PIXEL(*Form(), 8, 8, clBtnHighlight);            // frame, raised
    // The title starts at 8 + 6 = 14 in the form, since a child's position counts from the panel's
    // corner and not from inside its bevel. One pixel further is past the title's own bevel.
    EXPECT_PIXEL(*Form(), 8 + 6 + 1, 8 + 6 + 20, clNavy);   // title bar
    EXPECT_PIXEL(*Form(), 8 + 6, 8 + 48, clBtnShadow);      // list, sunken
    const std::string path = TestOutputPath("nested_panels.png");
    Form()->SaveToFile(path);
    // The picture is for looking at. The test itself asks only that the file holds more than a
    // trivial amount of data.
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

// Written and read back, panels keep their places and what differs from
// the defaults, and a form file holds no more than that.
TEST_F(PanelTest, PanelsTravelThroughAFormFileNestedInTheirParents)
{
    // The reader has to make panels from the class name in the text, so the class is registered
    // first.
    RegisterPanelClasses();
    Form()->SetName("Form1");
    auto* outer = AddPanel(Form(), Bounds(8, 8, 200, 100));
    outer->SetName("Outer");
    outer->SetCaption("It's May");
    outer->SetBevelOuter(bvLowered);
    outer->SetColor(clYellow);
    auto* inner = AddPanel(outer, Bounds(0, 0, 50, 30));
    inner->SetName("Inner");
    // Aligned to the top, the panel gives up its width of 50 for the 200 of its parent and keeps
    // its height of 30.
    inner->SetAlign(alTop);
    inner->Font()->SetSize(14);
    inner->SetParentColor(true);

    const std::string text = WriteComponentToText(Form());
    EXPECT_NE(text.find("object Inner: TPanel"), std::string::npos) << text;
    EXPECT_EQ(text.find("BevelInner"), std::string::npos) << text;                      // defaults stay out
    // The first and the last find agree when the word stands in the text no more than once, so a
    // second panel writing it would fail here.
    EXPECT_EQ(text.find("ParentFont"), text.rfind("ParentFont")) << text;               // only Inner's
    EXPECT_EQ(text.find("Color = clYellow"), text.rfind("Color = clYellow")) << text;   // Inner follows Outer

    TForm copy(nullptr);
    ReadComponentInto(&copy, text);
    // The form owns both panels but is the parent of only one. The other must come back inside it.
    ASSERT_EQ(copy.ControlCount(), 1);
    auto* outerCopy = dynamic_cast<TPanel*>(copy.Controls(0));
    ASSERT_NE(outerCopy, nullptr);
    EXPECT_EQ(outerCopy->Caption(), "It's May");
    EXPECT_EQ(outerCopy->BevelOuter(), bvLowered);
    EXPECT_EQ(outerCopy->Color(), clYellow);
    EXPECT_EQ(outerCopy->BoundsRect(), Bounds(8, 8, 200, 100));
    ASSERT_EQ(outerCopy->ControlCount(), 1);
    auto* innerCopy = dynamic_cast<TPanel*>(outerCopy->Controls(0));
    ASSERT_NE(innerCopy, nullptr);
    EXPECT_EQ(innerCopy->Owner(), &copy);
    EXPECT_EQ(innerCopy->Font()->Size(), 14);
    EXPECT_EQ(innerCopy->BoundsRect(), Bounds(0, 0, 200, 30));   // aligned to the top
    // This colour was not written for the inner panel. It comes from the outer one through
    // ParentColor.
    EXPECT_EQ(innerCopy->Color(), clYellow);
}

}   // namespace
