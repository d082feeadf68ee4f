// A month view painted in full: a header panel with two arrow panels over
// the lighted grid, at the sizes the package is used at. A full repaint
// paints every pixel of the form, each as the first paint did; how often
// it stores each pixel, and what that costs, the paint benchmark measures.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cldr/controls/but_panel.h"
#include "cldr/controls/calendar_lighted.h"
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

TEST_F(PaintOnceTest, FullRepaintPaintsEveryPixelAsTheFirstPaintDid)
{
    constexpr uint32_t Unpainted = 0x00ABCDEFu;   // transparent: no control paints it
    for (int size : {209, 400, 800}) {
        SCOPED_TRACE(size);
        Build(size);
        const std::vector<uint32_t> first = Form()->Pixels().Pixels();
        std::vector<uint32_t>& pixels = Application()->WindowTable().Find(Form()->Handle())->Surface->Pixels();
        std::fill(pixels.begin(), pixels.end(), Unpainted);
        Form()->Invalidate();
        ProcessMessages();
        size_t differing = 0;
        for (size_t i = 0; i < first.size(); ++i)
            differing += pixels[i] != first[i];
        EXPECT_EQ(differing, 0u);
        EXPECT_EQ(std::count(first.begin(), first.end(), Unpainted), 0);
        while (Form()->ControlCount() > 0)
            delete Form()->Controls(0);
    }
}

}   // namespace
