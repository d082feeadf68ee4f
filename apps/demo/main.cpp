// The demo:
//   qorv_demo             the gallery in a window (where there is a display),
//                         else the locale's date settings, sample readings and
//                         the gallery saved as gallery.png
//   qorv_demo --png FILE  the gallery saved as FILE (PNG), no window
//   qorv_demo TEXT...     how each typed date is read (exit status 1 when one is rejected)
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "apps/demo/gallery.h"
#include "cldr/controls/package_classes.h"
#include "cldr/dates/date_rules.h"
#include "vcl/controls/application.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format_settings.h"
#include "vcl/version.h"
#if QORV_HAS_DESKTOP_BACKEND
#include "vcl/controls/sdl_backend.h"
#endif

namespace {

// Reads Text as the calendar's date edit does, with today as the fallback
// and the pivot; false when the text is rejected.
bool ShowTypedDate(const std::string& Text)
{
    const vcl::TDateTime today = vcl::Date();
    const std::string format = cldr::AlignDateFormat(vcl::ShortDateFormat());
    std::cout << "  '" << Text << "' -> ";
    try {
        int code = 0;
        const vcl::TDateTime date = cldr::CorrectString_toDate(today, Text, code, today);
        if (code == 0) {
            std::cout << vcl::FormatDateTime(format, date) << " (" << vcl::FormatDateTime("dddd", date) << ")\n";
            return true;
        }
        std::cout << "rejected: not day, month and year as " << vcl::ShortDateFormat() << "\n";
    } catch (const vcl::EConvertError& e) {
        std::cout << "rejected: " << e.Message() << "\n";
    }
    return false;
}

void ShowLocale()
{
    const std::string locale = vcl::LocaleNameFromEnvironment();
    std::cout << "Locale: " << (locale.empty() ? "(none set: en-US)" : locale) << "\n"
              << "Short date pattern: " << vcl::ShortDateFormat() << ", separator '" << vcl::DateSeparator() << "'\n"
              << "Months:";
    for (int month = 1; month <= 12; ++month)
        std::cout << ' ' << vcl::LongMonthNames(month);
    std::cout << "\nDays:";
    for (int day = 1; day <= 7; ++day)
        std::cout << ' ' << vcl::ShortDayNames(day);
    std::cout << "\n";
}

int DateDemo(const std::vector<std::string>& Texts)
{
    bool allRead = true;
    if (Texts.empty()) {
        ShowLocale();
        std::cout << "Sample readings (today " << vcl::DateToStr(vcl::Date()) << "):\n";
        std::vector<std::string> samples;
        for (const std::string& text : {vcl::DateToStr(vcl::Date()), vcl::DateToStr(vcl::EncodeDate(2005, 3, 5)),
                                        std::string("5.3.05"), std::string("3/5/05"), std::string("2005-03-05"),
                                        std::string("31.4.1999"), std::string("abc")})
            if (std::find(samples.begin(), samples.end(), text) == samples.end())   // the locale's own may repeat one
                samples.push_back(text);
        for (const std::string& text : samples)
            ShowTypedDate(text);
        return 0;
    }
    std::cout << "Typed dates, read by " << vcl::ShortDateFormat() << ":\n";
    for (const std::string& text : Texts)
        allRead = ShowTypedDate(text) && allRead;
    return allRead ? 0 : 1;
}

bool UseWindows()
{
#if QORV_HAS_DESKTOP_BACKEND
    std::string reason;
    if (vcl::UseDesktopBackend(&reason))
        return true;
    std::cout << "No window: " << reason << "\n";
#else
    std::cout << "No window: this build has no desktop backend (SDL2 was not found)\n";
#endif
    return false;
}

int SaveGallery(const std::string& Path)
{
    const auto form = demo::CreateGalleryForm(vcl::Date());
    form->Show();
    vcl::Application()->ProcessMessages();
    form->SaveToFile(Path);
    std::cout << "Gallery saved as " << std::filesystem::absolute(Path).string() << "\n";
    return 0;
}

int ShowGallery()
{
    const auto form = demo::CreateGalleryForm(vcl::Date());
    vcl::Application()->SetMainForm(form.get());
    form->Show();
    vcl::Application()->Run();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    std::cout << "Qorv Calendar demo\n";
    cldr::RegisterPackageClasses();
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "--png")
        return SaveGallery(args[1]);
    if (!args.empty())
        return DateDemo(args);
    if (UseWindows())
        return ShowGallery();
    DateDemo(args);
    return SaveGallery("gallery.png");
}
