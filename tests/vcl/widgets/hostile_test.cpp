// Controls given values from a form file (or code) at the ends of int's
// range: each is held to a sane bound and the form shows, paints and takes
// a click without any arithmetic overflowing (the suite runs under UBSan).
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "vcl/classes/form_reader.h"
#include "vcl/graphics/font.h"
#include "vcl/widgets/calendar.h"
#include "vcl/widgets/panel.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

class HostileValuesTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        RegisterPanelClasses();
        RegisterCalendarClasses();
    }

    // Reads one object into the form, paints the form, clicks the control
    // and paints again.
    TControl* ReadShowAndClick(const std::string& Object)
    {
        ReadComponentInto(Form(), "object Form1: TForm\n" + Object + "end\n");
        EXPECT_GE(Form()->ControlCount(), 1);
        TControl* control = Form()->Controls(Form()->ControlCount() - 1);
        ProcessMessages();
        TBitmap shot;
        Form()->PaintTo(shot);
        ClickAt(control, 5, 5);
        Clock().Advance(1000);
        ProcessMessages();
        return control;
    }
};

TEST_F(HostileValuesTest, FormValuesAtIntsEndsAreHeldToSaneBounds)
{
    struct Case {
        const char* Object;
        std::function<void(TControl*)> Check;
    };
    const auto font = [](TControl* C) { return C->Font(); };
    const Case cases[] = {
        {"object P: TPanel\n Font.Height = -2147483648\n Caption = 'x'\n end\n",
         [&](TControl* c) { EXPECT_EQ(font(c)->Height(), -TFont::MaxHeight); }},
        {"object P: TPanel\n Font.Height = 2147483647\n Caption = 'x'\n end\n",
         [&](TControl* c) { EXPECT_EQ(font(c)->Height(), TFont::MaxHeight); }},
        {"object P: TPanel\n Font.Size = 1610612736\n Caption = 'x'\n end\n",
         [&](TControl* c) {
             EXPECT_EQ(font(c)->Height(), -TFont::MaxHeight);
             EXPECT_EQ(font(c)->Size(), TFont::MaxSize);
         }},
        {"object P: TPanel\n Font.Size = 2147483647\n end\n",
         [&](TControl* c) { EXPECT_LT(font(c)->Height(), 0) << "an em height stays an em height"; }},
        {"object P: TPanel\n Font.Size = -2147483648\n end\n", [&](TControl* c) { EXPECT_GT(font(c)->Height(), 0); }},
        {"object P: TPanel\n BorderWidth = 2147483647\n BevelWidth = 2147483647\n BevelInner = bvLowered\n"
         " Caption = 'x'\n end\n",
         [](TControl* c) { EXPECT_LT(dynamic_cast<TPanel*>(c)->BorderWidth(), 1 << 30); }},
        {"object P: TPanel\n Left = 2147483647\n Top = -2147483648\n end\n",
         [](TControl* c) {
             EXPECT_EQ(c->Left(), (1 << 30) - 1);
             EXPECT_EQ(c->Top(), -((1 << 30) - 1));
             EXPECT_GT(c->BoundsRect().Right, c->Left());
         }},
        {"object P: TPanel\n Left = 2147483000\n Width = 2147483647\n Height = 2147483647\n Caption = 'x'\n end\n",
         [](TControl* c) { EXPECT_EQ(c->Width(), (1 << 30) - 1); }},
        {"object P: TPanel\n Left = -2147483648\n Width = 2147483647\n Height = 30\n BorderWidth = 3\n Caption = 'x'\n "
         "end\n",
         [](TControl* c) { EXPECT_EQ(c->BoundsRect().Right, 0); }},
        {"object C: TCalendar\n GridLineWidth = 2147483647\n end\n",
         [](TControl* c) { EXPECT_LE(dynamic_cast<TCalendar*>(c)->GridLineWidth(), 1 << 24); }},
        {"object C: TCalendar\n Left = 2147483647\n Top = 2147483647\n Width = 2147483647\n end\n", [](TControl*) {}},
        {"object C: TCalendar\n Left = -2147483648\n Width = 2147483647\n Height = 2147483647\n GridLineWidth = 9\n "
         "end\n",
         [](TControl*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Object);
        TControl* control = ReadShowAndClick(c.Object);
        c.Check(control);
        delete control;
    }
}

// Controls nested far out sum their positions beyond int; the sum is held,
// and the inner control is simply not visible.
TEST_F(HostileValuesTest, NestedControlsFarOutStayOffTheSurface)
{
    auto* outer = new TPanel(Form());
    outer->SetParent(Form());
    outer->SetBounds(INT_MAX, INT_MAX, INT_MAX, INT_MAX);
    auto* inner = new TPanel(Form());
    inner->SetParent(outer);
    inner->SetBounds(INT_MAX, INT_MAX, 50, 50);
    auto* grid = new TCalendar(Form());
    grid->SetParent(inner);
    grid->SetGridLineWidth(INT_MAX);
    ProcessMessages();
    const TPoint origin = grid->ClientOrigin();
    EXPECT_GT(origin.X, 1 << 29);
    EXPECT_GT(grid->ClientToScreen({INT_MAX, INT_MAX}).X, 0);
    EXPECT_LT(grid->ScreenToClient({INT_MIN, INT_MIN}).X, 0);
    grid->Repaint();
    TBitmap shot;
    Form()->PaintTo(shot);
    EXPECT_EQ(PixelToColor(shot.Surface().At(300, 200)), ColorToRGB(Form()->Color()));
}

// Cells and lines at their bound, and cell indexes far outside the grid,
// give rectangles and hit tests without overflow.
TEST_F(HostileValuesTest, GridGeometryAtItsBoundsStaysInRange)
{
    auto* grid = new TCalendar(Form());
    grid->SetParent(Form());
    grid->SetBounds(0, 0, 300, 200);
    grid->SetGridLineWidth(INT_MAX);
    grid->SetDefaultRowHeight(INT_MAX);
    const TRect far = grid->CellRect(INT_MAX, INT_MAX);
    EXPECT_LE(far.Left, far.Right);
    EXPECT_EQ(far.Right, INT_MAX);
    const TRect before = grid->CellRect(INT_MIN, INT_MIN);
    EXPECT_EQ(before.Left, INT_MIN);
    int col = 0, row = 0;
    EXPECT_FALSE(grid->MouseToCell(INT_MAX, INT_MAX, col, row));   // beyond the seventh cell and line
    EXPECT_TRUE(grid->MouseToCell(100, 150, col, row));
    EXPECT_EQ(col, 0);   // one cell and line wider and taller than the control
    EXPECT_EQ(row, 0);
    ProcessMessages();
    ClickAt(grid, 150, 150);
    Clock().Advance(1000);
    ProcessMessages();
    TBitmap shot;
    Form()->PaintTo(shot);
}

}   // namespace
