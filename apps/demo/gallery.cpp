#include "apps/demo/gallery.h"

#include <algorithm>
#include <string>

#include "cldr/cldr.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/format_settings.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/memo.h"
#include "vcl/widgets/panel.h"
#include "vcl/widgets/spin_edit.h"

namespace demo {

namespace {

using namespace vcl;
using cldr::TButPanel;
using cldr::TCalendarLighted;

// A blue arrow on the panel colour, 16 pixels square, pointing left or right.
void DrawArrow(TBitmap& Glyph, bool Left)
{
    constexpr int size = 16;
    Glyph.SetSize(size, size);
    TCanvas& canvas = *Glyph.Canvas();
    canvas.Brush()->SetColor(clBtnFace);
    canvas.FillRect({0, 0, size, size});
    canvas.Pen()->SetColor(clGray);
    canvas.Brush()->SetColor(clBlue);
    const TPoint left[] = {{3, size / 2 - 1}, {10, 0}, {10, size - 2}};
    const TPoint right[] = {{10, size / 2 - 1}, {3, 0}, {3, size - 2}};
    canvas.Polygon(Left ? left : right);
}

// The gallery: the lighted grid with month arrows, a date edit, a month list,
// a year spin edit and a log of what happened. Clicking a day lights it or
// puts it out; Enter in the edit reads a typed date.
class TGalleryForm : public TForm {
public:
    explicit TGalleryForm(TDateTime Today) : TForm(nullptr)
    {
        SetCaption("Qorv Calendar gallery");
        SetBounds(0, 0, 520, 262);
        CreateChildren();
        const TDateParts today = DecodeDate(Today);
        for (int day : {3, 11, 12, 17, 24})
            FGrid->AddDate(EncodeDate(today.Year, today.Month, day));
        ShowDate(Today);
    }

private:
    void CreateChildren()
    {
        FTitle = Child<TPanel>("Title", 8, 8, 229, 30);
        FTitle->SetBevelOuter(bvLowered);
        Arrow("PrevMonth", 12, 11, true);
        Arrow("NextMonth", 208, 11, false);
        FGrid = Child<TCalendarLighted>("Grid", 8, 44, 229, 209);
        FGrid->SetOnDateClick([this](TObject*, TDateTime Date, TMouseButton) { ToggleDay(Date); });
        FGrid->SetOnChange([this](TObject*) { ShowDate(FGrid->CalendarDate()); });

        FDateEdit = Child<TEdit>("DateEdit", 252, 12, 160, 22);
        FDateEdit->SetOnKeyPress([this](TObject*, char& Key) {
            if (Key == '\r')
                ReadTypedDate();
        });
        FMonthCombo = Child<TComboBox>("MonthCombo", 252, 44, 160, 22);
        FMonthCombo->SetStyle(csDropDownList);
        FMonthCombo->SetDropDownCount(12);
        for (int month = 1; month <= 12; ++month)
            FMonthCombo->Items()->Add(LongMonthNames(month));
        FMonthCombo->SetOnChange([this](TObject*) { MoveTo(FMonthCombo->ItemIndex() + 1, FGrid->GetDateElement(1)); });
        FYearSpin = Child<TSpinEdit>("YearSpin", 420, 44, 88, 22);
        FYearSpin->SetMinValue(1900);
        FYearSpin->SetMaxValue(2100);
        FYearSpin->SetOnChange([this](TObject*) { MoveTo(FGrid->GetDateElement(2), FYearSpin->Value()); });
        FLog = Child<TMemo>("Log", 252, 76, 256, 177);
        FLog->SetReadOnly(true);
        Log("Click a day to light it or put it out.");
        Log("Type a date and press Enter to go there.");
    }

    template <class T>
    T* Child(const std::string& Name, int Left, int Top, int Width, int Height)
    {
        auto* control = new T(this);   // owned: freed with the form
        control->SetName(Name);
        control->SetParent(this);
        control->SetBounds(Left, Top, Width, Height);
        return control;
    }

    void Arrow(const std::string& Name, int Left, int Top, bool PointsLeft)
    {
        auto* arrow = Child<TButPanel>(Name, Left, Top, 21, 24);
        TBitmap glyph;
        DrawArrow(glyph, PointsLeft);
        arrow->SetGlyph(&glyph);
        arrow->SetOnTick([this, PointsLeft](TObject*) { StepMonth(PointsLeft ? -1 : 1); });
    }

    void ToggleDay(TDateTime Day)
    {
        const bool lit = FGrid->DateIsInList(Day);
        if (lit)
            FGrid->RemoveDate(Day);
        else
            FGrid->AddDate(Day);
        Log(DateToStr(Day) + (lit ? " put out" : " lighted"));
    }

    void StepMonth(int Delta)
    {
        int month = FGrid->GetDateElement(2) + Delta;
        int year = FGrid->GetDateElement(1);
        if (month < 1 || month > 12) {
            year += month < 1 ? -1 : 1;
            month = month < 1 ? 12 : 1;
        }
        MoveTo(month, year);
    }

    // The same day in another month, clipped to the month's length.
    void MoveTo(int Month, int Year)
    {
        const int day = std::min(FGrid->GetDateElement(3), DaysInAMonth(Year, Month));
        ShowDate(EncodeDate(Year, Month, day));
    }

    void ReadTypedDate()
    {
        int code = 0;
        try {
            const TDateTime typed = cldr::CorrectString_toDate(FShown, FDateEdit->Text(), code, FShown);
            if (code == 0) {
                ShowDate(typed);
                Log("read " + FormatDateTime("dddd, d mmmm yyyy", typed));
                return;
            }
        } catch (const EConvertError&) {
        }
        Log("'" + FDateEdit->Text() + "' is no date");
    }

    // Brings every child into line with Value; their change events see the
    // date already shown and do nothing.
    void ShowDate(TDateTime Value)
    {
        if (Value == FShown)
            return;
        FShown = Value;
        FGrid->SetCalendarDate(Value);
        FTitle->SetCaption(FormatDateTime("mmmm yyyy", Value));
        FDateEdit->SetText(DateToStr(Value));
        FMonthCombo->SetItemIndex(FGrid->GetDateElement(2) - 1);
        FYearSpin->SetValue(FGrid->GetDateElement(1));
    }

    void Log(const std::string& Line) { FLog->Lines()->Add(Line); }

    TPanel* FTitle = nullptr;
    TCalendarLighted* FGrid = nullptr;
    TEdit* FDateEdit = nullptr;
    TComboBox* FMonthCombo = nullptr;
    TSpinEdit* FYearSpin = nullptr;
    TMemo* FLog = nullptr;
    TDateTime FShown = -1;
};

} // namespace

std::unique_ptr<TForm> CreateGalleryForm(TDateTime Today)
{
    return std::make_unique<TGalleryForm>(Today);
}

} // namespace demo
