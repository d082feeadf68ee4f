// Month and day names in the scripts of seven locales, as a person there
// sees them: the month combo dropped down, the month grid with its day
// names, an edit holding a long date name. Written to
// $QORV_TEST_OUTPUT/script_gallery.png, one band per locale; the test also
// checks that no name in any band is drawn with a missing-glyph box.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/font_coverage.h"
#include "tests/support/form_test.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/canvas.h"
#include "vcl/sysutils/datetime.h"
#include "vcl/sysutils/format_settings.h"
#include "vcl/widgets/calendar.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/panel.h"

using namespace vcl;

namespace {

constexpr int BandWidth = 560, BandHeight = 262;
struct TLocale {
    const char* Name;
    const char* Language;   // for fontconfig
    const char* Package;    // the Debian package with a face for it
};
constexpr TLocale Locales[] = {
    {"ja_JP", "ja", "fonts-wqy-microhei"}, {"zh_CN", "zh-cn", "fonts-wqy-microhei"},
    {"ko_KR", "ko", "fonts-wqy-microhei"}, {"ar_EG", "ar", "fonts-dejavu-core"},
    {"he_IL", "he", "fonts-dejavu-core"},  {"th_TH", "th", "fonts-tlwg-loma-ttf"},
    {"hi_IN", "hi", "fonts-lohit-deva"},
};

class ScriptGalleryTest : public TFormTest {
protected:
    ScriptGalleryTest() : TFormTest(BandWidth, BandHeight) {}

    // The form as it shows Settings' names.
    void ShowLocale(const std::string& Locale, const TFormatSettings& Settings)
    {
        const TFormatSettingsScope scope(Settings);
        auto* title = new TPanel(Form());
        title->SetParent(Form());
        title->SetBounds(4, 4, 120, 24);
        title->SetCaption(Locale);
        auto* combo = new TComboBox(Form());
        combo->SetParent(Form());
        combo->SetStyle(csDropDownList);
        combo->SetBounds(4, 34, 150, combo->Height());
        combo->SetDropDownCount(12);
        for (int month = 1; month <= 12; ++month)
            combo->Items()->Add(Settings.LongMonthNames[month]);
        combo->SetItemIndex(4);
        auto* calendar = new TCalendar(Form());
        calendar->SetParent(Form());
        calendar->SetBounds(170, 4, 380, 170);
        calendar->SetCalendarDate(EncodeDate(2024, 5, 15));
        auto* edit = new TEdit(Form());
        edit->SetParent(Form());
        edit->SetBounds(170, 184, 380, edit->Height());
        edit->SetText(Settings.LongDayNames[4] + " 15 " + Settings.LongMonthNames[5] + " 2024");
        ProcessMessages();
        ClickAt(combo, combo->Width() - 8, combo->Height() / 2);   // dropped down by a press on its button
        ProcessMessages();
        Clock().Advance(1000);
    }
};

// A name drawn alone, compared with the box the font draws for a character no face has.
bool DrawsABox(const std::string& Name)
{
    TBitmap name, box;
    for (TBitmap* b : {&name, &box}) {
        b->SetSize(240, 24);
        b->Canvas()->Brush()->SetStyle(bsClear);
    }
    box.Canvas()->TextOut(2, 2, "\U0010FFFD");
    const TPixelSurface& boxPixels = box.Surface();
    const int boxWidth = box.Canvas()->TextWidth("\U0010FFFD");
    // Any character of the name that draws exactly the box pattern.
    for (size_t pos = 0; pos < Name.size();) {
        size_t next = pos + 1;
        while (next < Name.size() && (static_cast<unsigned char>(Name[next]) & 0xC0) == 0x80)
            ++next;
        TBitmap one;
        one.SetSize(240, 24);
        one.Canvas()->Brush()->SetStyle(bsClear);
        one.Canvas()->TextOut(2, 2, Name.substr(pos, next - pos));
        bool same = one.Canvas()->TextWidth(Name.substr(pos, next - pos)) == boxWidth;
        for (int y = 0; same && y < 24; ++y)
            for (int x = 0; same && x < 240; ++x)
                same = one.Surface().At(x, y) == boxPixels.At(x, y);
        if (same)
            return true;
        pos = next;
    }
    return false;
}

TEST_F(ScriptGalleryTest, MonthAndDayNamesInSevenScripts)
{
    TPixelSurface gallery(BandWidth, BandHeight * static_cast<int>(std::size(Locales)));
    for (size_t i = 0; i < std::size(Locales); ++i) {
        const TLocale& locale = Locales[i];
        SCOPED_TRACE(locale.Name);
        const TFormatSettings settings = LoadLocaleSettings(locale.Name);
        ASSERT_NE(settings.LongMonthNames[1], "January") << "ICU has no data for " << locale.Name;
        if (vcl::test::HasFontFor(locale.Language)) {
            for (int month = 1; month <= 12; ++month)
                EXPECT_FALSE(DrawsABox(settings.LongMonthNames[month])) << settings.LongMonthNames[month];
            for (int day = 1; day <= 7; ++day)
                EXPECT_FALSE(DrawsABox(settings.ShortDayNames[day])) << settings.ShortDayNames[day];
        } else {
            std::cout << "no font for " << locale.Name << " (Debian: " << locale.Package
                      << "): its names are not checked\n";
        }
        ShowLocale(locale.Name, settings);
        for (int y = 0; y < BandHeight; ++y)
            std::copy_n(Form()->Pixels().Row(y), BandWidth, gallery.Row(static_cast<int>(i) * BandHeight + y));
        while (Form()->ComponentCount() > 0)
            delete Form()->Components(Form()->ComponentCount() - 1);
        ProcessMessages();
    }
    TBitmap picture;
    picture.SetSize(gallery.Width(), gallery.Height());
    picture.Surface() = std::move(gallery);
    picture.SaveToFile(TestOutputPath("script_gallery.png"));
}

}   // namespace
