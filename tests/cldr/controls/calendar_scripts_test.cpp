// The self-fitting calendar in the scripts of seven locales, as a person
// there sees it: month names in its list (dropped down), day names in its
// grid, the date in its edit. Written to $QORV_TEST_OUTPUT/calendar_scripts.png,
// one column per locale.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "cldr/controls/full_calendar_light.h"
#include "tests/support/form_test.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/datetime.h"
#include "vcl/sysutils/format_settings.h"

using namespace vcl;
using cldr::TFullCalendarLight;

namespace {

constexpr int ColumnWidth = 380, ColumnHeight = 470;
constexpr const char* Locales[] = {"ja_JP", "zh_CN", "ko_KR", "ar_EG", "he_IL", "th_TH", "hi_IN"};

class CalendarScriptsTest : public TFormTest {
protected:
    CalendarScriptsTest() : TFormTest(ColumnWidth, ColumnHeight) {}
};

// Each calendar takes its names from the settings in force when it is made,
// and shows them in the list, the grid's first row and the edit.
TEST_F(CalendarScriptsTest, NamesComeFromTheLocaleInEveryPart)
{
    TPixelSurface picture(ColumnWidth * static_cast<int>(std::size(Locales)), ColumnHeight);
    for (size_t i = 0; i < std::size(Locales); ++i) {
        SCOPED_TRACE(Locales[i]);
        const TFormatSettings settings = LoadLocaleSettings(Locales[i]);
        const TFormatSettingsScope scope(settings);
        auto* calendar = new TFullCalendarLight(Form());
        calendar->SetParent(Form());
        calendar->SetBounds(4, 4, 280, 250);   // widened to what its font needs
        calendar->SetDate(EncodeDate(2024, 5, 15));
        for (int day : {3, 17, 24})
            calendar->AddDate(EncodeDate(2024, 5, day));
        ProcessMessages();

        ASSERT_EQ(calendar->MonthCombo()->Items()->Count(), 12);
        for (int month = 1; month <= 12; ++month)
            EXPECT_EQ(calendar->MonthCombo()->Items()->Strings(month - 1), settings.LongMonthNames[month]);
        for (int col = 0; col < 7; ++col)   // weeks from Monday: ShortDayNames counts from Sunday
            EXPECT_EQ(calendar->Calendar()->GetCellText(col, 0), settings.ShortDayNames[(col + 1) % 7 + 1]);
        EXPECT_EQ(calendar->DateEdit()->Text(), DateToStr(EncodeDate(2024, 5, 15)));

        TComboBox* combo = calendar->MonthCombo();
        ClickAt(combo, combo->Width() - 8, combo->Height() / 2);   // dropped down by a press on its button
        ProcessMessages();
        for (int y = 0; y < ColumnHeight; ++y)
            std::copy_n(Form()->Pixels().Row(y), ColumnWidth, picture.Row(y) + static_cast<int>(i) * ColumnWidth);
        delete calendar;
        ProcessMessages();
    }
    TBitmap bitmap;
    bitmap.SetSize(picture.Width(), picture.Height());
    bitmap.Surface() = std::move(picture);
    bitmap.SaveToFile(TestOutputPath("calendar_scripts.png"));
}

}   // namespace
