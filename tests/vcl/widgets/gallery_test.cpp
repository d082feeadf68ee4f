// The widgets side by side as a person sees them, written to
// $QORV_TEST_OUTPUT/gallery.png: one row per control, one column per state
// (normal, focused, disabled, and the combo dropped down).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "vcl/graphics/bitmap.h"
#include "vcl/sysutils/format_settings.h"
#include "vcl/widgets/calendar.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/memo.h"
#include "vcl/widgets/panel.h"
#include "vcl/widgets/spin_edit.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

constexpr int LabelWidth = 80;
constexpr int ColumnWidth = 210;
constexpr int TitleHeight = 24;
constexpr const char* Columns[] = {"normal", "focused", "disabled", "dropped down"};

class GalleryTest : public TFormTest {
protected:
    GalleryTest() : TFormTest(LabelWidth + 4 * ColumnWidth, 500) {}

    struct TRow {
        std::string Name;
        int Top, Height;
        std::vector<TWinControl*> States;   // normal, focused, disabled
    };

    // Height 0 keeps the control's own height.
    template <class T>
    T* Place(int Column, int Top, int Width, int Height)
    {
        auto* control = new T(Form());
        control->SetParent(Form());
        control->SetBounds(LabelWidth + Column * ColumnWidth + 10, Top, Width, Height > 0 ? Height : control->Height());
        return control;
    }

    // Three of a kind in the first three columns, set up by Setup, the third disabled.
    template <class T, class S>
    void AddRow(const std::string& Name, int Width, int Height, S Setup)
    {
        const int top = FNextTop;
        TRow row{Name, top, 0, {}};
        for (int column = 0; column < 3; ++column) {
            T* control = Place<T>(column, top, Width, Height);
            Setup(*control);
            row.States.push_back(control);
            row.Height = control->Height();
        }
        row.States[2]->SetEnabled(false);
        FNextTop = top + row.Height + 16;
        FRows.push_back(row);
    }

    // Titles and row names, drawn by the form.
    void PaintLabels()
    {
        TCanvas& canvas = *Form()->Canvas();
        canvas.Brush()->SetStyle(bsClear);
        canvas.Font()->SetColor(clBtnText);
        for (int c = 0; c < 4; ++c)
            canvas.TextOut(LabelWidth + c * ColumnWidth + 10, 4, Columns[c]);
        for (const TRow& row : FRows)
            canvas.TextOut(8, row.Top + 2, row.Name);
    }

    // The pixels of R from one snapshot into another.
    static void CopyRect(const TBitmap& From, TBitmap& To, const TRect& R)
    {
        const TRect r = R.Intersect(From.Surface().Bounds());
        for (int y = r.Top; y < r.Bottom; ++y) {
            for (int x = r.Left; x < r.Right; ++x)
                To.Surface().At(x, y) = From.Surface().At(x, y);
        }
    }

    int FNextTop = TitleHeight + 6;
    std::vector<TRow> FRows;
};

TEST_F(GalleryTest, EveryControlInEveryState)
{
    AddRow<TEdit>("TEdit", 180, 0, [](TEdit& e) { e.SetText("Edit text, 15/05/2024"); });
    TComboBox* dropped = nullptr;
    AddRow<TComboBox>("TComboBox", 180, 0, [&](TComboBox& c) {
        c.SetStyle(csDropDownList);
        c.SetDropDownCount(6);
        for (int m = 1; m <= 12; ++m)
            c.Items()->Add(LongMonthNames(m));
        c.SetItemIndex(4);
    });
    {
        dropped = Place<TComboBox>(3, FRows.back().Top, 180, 0);
        dropped->SetStyle(csDropDownList);
        dropped->SetDropDownCount(6);
        for (int m = 1; m <= 12; ++m)
            dropped->Items()->Add(LongMonthNames(m));
        dropped->SetItemIndex(8);
    }
    AddRow<TComboBox>("csDropDown", 180, 0, [](TComboBox& c) {
        c.Items()->SetCommaText("red,green,blue");
        c.SetText("typed text");
    });
    AddRow<TSpinEdit>("TSpinEdit", 90, 0, [](TSpinEdit& s) {
        s.SetMinValue(2018);
        s.SetMaxValue(2030);
        s.SetValue(2024);
    });
    AddRow<TMemo>("TMemo", 180, 70, [](TMemo& m) {
        m.Lines()->Add("First line of the memo");
        m.Lines()->Add("Second, a longer line that is clipped at the right");
        m.Lines()->Add("Third");
        m.Lines()->Add("Fourth");
        m.Lines()->Add("Fifth, clipped at the bottom");
    });
    AddRow<TPanel>("TPanel", 180, 41, [](TPanel& p) {
        p.SetCaption("Panel caption");
        p.SetBevelInner(bvLowered);
    });
    AddRow<TCalendar>("TCalendar", 190, 120, [](TCalendar& c) {
        c.SetCalendarDate(EncodeDate(2024, 5, 15));
        c.SetStartOfWeek(1);
    });
    Form()->SetHeight(FNextTop + 4);
    Form()->SetOnPaint([this](TObject*) { PaintLabels(); });

    // Nothing focused, the combo of the last column open.
    Form()->SetActiveControl(nullptr);
    dropped->SetDroppedDown(true);
    TBitmap gallery;
    Form()->PaintTo(gallery);

    // Each control of the second column focused in turn; a panel takes no focus.
    for (const TRow& row : FRows) {
        TWinControl* control = row.States[1];
        if (!control->TabStop())
            continue;
        control->SetFocus();
        ProcessMessages();
        TBitmap shot;
        Form()->PaintTo(shot);
        CopyRect(shot, gallery, control->BoundsRect());
    }
    EXPECT_TRUE(dropped->DroppedDown());

    const std::string path = TestOutputPath("gallery.png");
    gallery.SaveToFile(path);
    EXPECT_TRUE(std::filesystem::exists(path));
    // A few pixels that must hold: the focused combo's highlight, the open
    // list's frame below its combo, the disabled edit's face.
    const TWinControl* focusedCombo = FRows[1].States[1];
    EXPECT_PIXEL(gallery, focusedCombo->Left() + 6, focusedCombo->Top() + focusedCombo->Height() / 2, clHighlight);
    EXPECT_PIXEL(gallery, dropped->Left(), dropped->Top() + dropped->Height(), clWindowFrame);
    const TWinControl* disabledEdit = FRows[0].States[2];
    EXPECT_PIXEL(gallery, disabledEdit->Left() + disabledEdit->Width() - 5, disabledEdit->Top() + 5, clBtnFace);
}

}   // namespace
