#include "apps/demo/gallery.h"

#include <string>
#include <vector>

#include "cldr/cldr.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/widgets/memo.h"

namespace demo {

namespace {

using namespace vcl;
using cldr::TCalendarLighted;
using cldr::TFullCalendarLight;

// The gallery: one self-fitting calendar at three sizes, the lighted grid
// alone and a log. A click on a day lights it or puts it out; every move of
// a calendar's date is logged.
class TGalleryForm : public TForm {
public:
    explicit TGalleryForm(TDateTime Today) : TForm(nullptr)
    {
        SetCaption("Qorv Calendar gallery");
        // Three columns; each calendar takes the width its font needs, so
        // the next column starts where it ends.
        constexpr int gap = 8, height = 330;
        auto* large = Calendar("Calendar", gap, gap, 100, height, Today);
        const int middle = large->Left() + large->Width() + gap;
        auto* medium = Calendar("MediumCalendar", middle, gap, 100, 226, Today);
        FLog = Child<TMemo>("Log", middle, medium->Top() + medium->Height() + gap, medium->Width(),
                            height - medium->Height() - gap);
        FLog->SetReadOnly(true);
        const int right = middle + medium->Width() + gap;
        auto* small = Calendar("SmallCalendar", right, gap, 100, 160, Today);
        FGrid = Child<TCalendarLighted>("Grid", right, small->Top() + small->Height() + gap, small->Width(),
                                        height - small->Height() - gap);
        FGrid->SetCalendarDate(Today);
        FGrid->SetOnDateClick([this](TObject*, TDateTime Date, TMouseButton) { ToggleDay(*FGrid, Date); });
        FGridShown = FGrid->CalendarDate();
        FGrid->SetOnChange([this](TObject*) {   // also fired by a change of the lighted days
            if (FGrid->CalendarDate() == FGridShown)
                return;
            FGridShown = FGrid->CalendarDate();
            Log("Grid shows " + FormatDateTime("d mmmm yyyy", FGridShown));
        });
        SetBounds(0, 0, right + small->Width() + gap, height + 2 * gap);
        const TDateParts today = DecodeDate(Today);
        for (int day : {3, 11, 12, 17, 24}) {
            const TDateTime lit = EncodeDate(today.Year, today.Month, day);
            for (TFullCalendarLight* calendar : FCalendars)
                calendar->AddDate(lit);
            FGrid->AddDate(lit);
        }
        Log("Click a day to light it or put it out.");
        Log("Type a date and press Enter to go there.");
    }

private:
    template <class T>
    T* Child(const std::string& Name, int Left, int Top, int Width, int Height)
    {
        auto* control = new T(this);   // owned: freed with the form
        control->SetName(Name);
        control->SetParent(this);
        control->SetBounds(Left, Top, Width, Height);
        return control;
    }

    TFullCalendarLight* Calendar(const std::string& Name, int Left, int Top, int Width, int Height, TDateTime Today)
    {
        auto* calendar = Child<TFullCalendarLight>(Name, Left, Top, Width, Height);
        NameParts(*calendar);
        calendar->SetDate(Today);
        FShown[FCalendars.size()] = calendar->Date();
        const size_t index = FCalendars.size();
        calendar->SetOnChange([this, calendar, index](TObject*) {
            if (calendar->Date() == FShown[index])
                return;   // the first paint's change, or one that went nowhere
            FShown[index] = calendar->Date();
            Log(calendar->Name() + " shows " + FormatDateTime("d mmmm yyyy", calendar->Date()));
        });
        calendar->SetOnDateClick(
            [this, calendar](TObject*, TDateTime Date, TMouseButton) { ToggleDay(*calendar, Date); });
        FCalendars.push_back(calendar);
        return calendar;
    }

    // The calendar's own parts get names, so scripts and tests can reach them.
    static void NameParts(TFullCalendarLight& Calendar)
    {
        Calendar.DateEdit()->SetName("DateEdit");
        Calendar.Calendar()->SetName("MonthGrid");
        Calendar.MonthCombo()->SetName("MonthCombo");
        Calendar.YearSpin()->SetName("YearSpin");
        const char* arrows[] = {"NextDay", "PrevDay", "NextMonth", "PrevMonth", "NextYear", "PrevYear"};
        for (int tag = 1; tag <= 6; ++tag)
            Calendar.Arrow(tag)->SetName(arrows[tag - 1]);
    }

    template <class TLighted>
    void ToggleDay(TLighted& Target, TDateTime Day)
    {
        const bool lit = Target.DateIsInList(Day);
        if (lit)
            Target.RemoveDate(Day);
        else
            Target.AddDate(Day);
        Log(DateToStr(Day) + (lit ? " put out" : " lighted"));
    }

    void Log(const std::string& Line) { FLog->Lines()->Add(Line); }

    std::vector<TFullCalendarLight*> FCalendars;
    TDateTime FShown[3] = {};
    TCalendarLighted* FGrid = nullptr;
    TDateTime FGridShown = 0;
    TMemo* FLog = nullptr;
};

} // namespace

std::unique_ptr<TForm> CreateGalleryForm(TDateTime Today)
{
    return std::make_unique<TGalleryForm>(Today);
}

TComponent* GalleryChild(const TForm& Gallery, const std::string& Path)
{
    const TComponent* at = &Gallery;
    size_t begin = 0;
    for (;;) {
        const size_t dot = Path.find('.', begin);
        at = at->FindComponent(Path.substr(begin, dot == std::string::npos ? std::string::npos : dot - begin));
        if (!at || dot == std::string::npos)
            return const_cast<TComponent*>(at);
        begin = dot + 1;
    }
}

} // namespace demo
