// The demo's gallery driven as a person uses it: clicks on days, a held
// arrow, a typed date. It checks that the layers work together.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "apps/demo/gallery.h"
#include "cldr/cldr.h"
#include "vcl/controls/application.h"
#include "vcl/controls/messages.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/memo.h"
#include "vcl/widgets/panel.h"
#include "vcl/widgets/spin_edit.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

class GalleryTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();   // today is 15 May 2024, dates read as M/d/yyyy
        FGallery = demo::CreateGalleryForm(Date());
        FGallery->Show();
        ProcessMessages();
    }
    void TearDown() override
    {
        FGallery.reset();
        TFormTest::TearDown();
    }

    template <class T>
    T* Child(const std::string& Name)
    {
        auto* child = dynamic_cast<T*>(FGallery->FindComponent(Name));
        EXPECT_NE(child, nullptr) << Name;
        return child;
    }
    cldr::TCalendarLighted* Grid() { return Child<cldr::TCalendarLighted>("Grid"); }

    // The centre of the grid's cell that shows Day.
    TPoint DayCell(int Day)
    {
        for (int row = 1; row < 7; ++row)
            for (int col = 0; col < 7; ++col)
                if (Grid()->GetCellText(col, row) == std::to_string(Day)) {
                    const TRect cell = Grid()->CellRect(col, row);
                    return {cell.Left + cell.Width() / 2, cell.Top + cell.Height() / 2};
                }
        ADD_FAILURE() << "no cell shows day " << Day;
        return {};
    }

    std::string LastLogLine()
    {
        const TStrings* lines = Child<TMemo>("Log")->Lines();
        return lines->Count() ? lines->Strings(lines->Count() - 1) : std::string();
    }

    std::unique_ptr<TForm> FGallery;
};

TEST_F(GalleryTest, ClickingADayLightsItAndClickingAgainPutsItOut)
{
    const TDateTime day = EncodeDate(2024, 5, 20);
    const TPoint cell = DayCell(20);
    ClickAt(Grid(), cell.X, cell.Y);
    ProcessMessages();
    EXPECT_TRUE(Grid()->DateIsInList(day));
    EXPECT_EQ(LastLogLine(), "5/20/2024 lighted");

    Clock().Advance(1000);   // not a double click
    ClickAt(Grid(), cell.X, cell.Y);
    ProcessMessages();
    EXPECT_FALSE(Grid()->DateIsInList(day));
    EXPECT_EQ(LastLogLine(), "5/20/2024 put out");
}

TEST_F(GalleryTest, HeldArrowStepsOneMonthAtOnceThenOnePerPeriod)
{
    auto* next = Child<cldr::TButPanel>("NextMonth");
    PressMouse(next);                         // May -> June at once
    for (int i = 0; i < 2; ++i) {             // July, August: one per 300 ms
        Clock().Advance(300);
        ProcessMessages();
    }
    ReleaseMouse(next);
    Clock().Advance(1000);
    ProcessMessages();
    EXPECT_EQ(Grid()->CalendarDate(), EncodeDate(2024, 8, 15));
    EXPECT_EQ(Child<TPanel>("Title")->Caption(), "August 2024");
    EXPECT_EQ(Child<TComboBox>("MonthCombo")->ItemIndex(), 7);
    EXPECT_EQ(Child<TEdit>("DateEdit")->Text(), "8/15/2024");
}

TEST_F(GalleryTest, EnterReadsTheTypedDateAndRejectsOtherText)
{
    auto* edit = Child<TEdit>("DateEdit");
    ClickAt(edit, 5, 5);
    PressKey('A', {ssCtrl});
    TypeText("1/31/25");
    PressKey(VK_RETURN);
    ProcessMessages();
    EXPECT_EQ(Grid()->CalendarDate(), EncodeDate(2025, 1, 31));
    EXPECT_EQ(Child<TSpinEdit>("YearSpin")->Value(), 2025);
    EXPECT_EQ(LastLogLine(), "read Friday, 31 January 2025");

    PressKey('A', {ssCtrl});
    TypeText("2/30/25");
    PressKey(VK_RETURN);
    ProcessMessages();
    EXPECT_EQ(Grid()->CalendarDate(), EncodeDate(2025, 1, 31));
    EXPECT_EQ(LastLogLine(), "'2/30/25' is no date");
}

} // namespace
