// A month view painted in full writes each pixel about once: a header
// panel with two arrow panels over the lighted grid, at the sizes the
// package is used at. The count comes from the drawing primitives; what a
// pixel more than once costs shows in the benchmarks.
#include <gtest/gtest.h>

#include "cldr/controls/but_panel.h"
#include "cldr/controls/calendar_lighted.h"
#include "vcl/graphics/pixel_stores.h"
#include "vcl/widgets/panel.h"
#include "tests/support/form_test.h"

using namespace vcl;
using cldr::TButPanel;
using cldr::TCalendarLighted;

namespace {

class PaintOnceTest : public TFormTest {
protected:
    // The view fills the form: header on top, the grid below.
    void Build(int Size)
    {
        Form()->SetBounds(0, 0, Size, Size);
        auto* header = new TPanel(Form());
        header->SetHeight(Size / 10);
        header->SetAlign(alTop);
        header->SetCaption("May 2024");
        header->SetParent(Form());
        Glyph.SetSize(8, 8);
        Glyph.Canvas()->Brush()->SetColor(clBlack);
        Glyph.Canvas()->FillRect({2, 2, 6, 6});
        for (TAlign align : {alLeft, alRight}) {
            auto* arrow = new TButPanel(Form());
            arrow->SetWidth(Size / 10);
            arrow->SetAlign(align);
            arrow->SetGlyph(&Glyph);
            arrow->SetParent(header);
        }
        Grid = new TCalendarLighted(Form());
        Grid->SetAlign(alClient);
        Grid->SetParent(Form());
        Grid->SetCalendarDate(EncodeDate(2024, 5, 15));
        for (int day = 1; day <= 31; day += 2)
            Grid->AddDate(EncodeDate(2024, 5, day));
        ProcessMessages();
    }

    TBitmap Glyph;
    TCalendarLighted* Grid = nullptr;
};

TEST_F(PaintOnceTest, FullRepaintWritesAtMostOnePointThreePixelsPerPixel)
{
    for (int size : {209, 400, 800}) {
        SCOPED_TRACE(size);
        Build(size);
        const uint64_t before = TPixelWrites::Count;
        Form()->Invalidate();
        ProcessMessages();
        const double perPixel = static_cast<double>(TPixelWrites::Count - before) / (size * size);
        EXPECT_GE(perPixel, 1.0);   // every pixel painted
        EXPECT_LE(perPixel, 1.3);
        while (Form()->ControlCount() > 0)
            delete Form()->Controls(0);
    }
}

} // namespace
