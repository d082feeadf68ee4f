// The demo:
//   qorv_demo             the gallery in a window (where there is a display),
//                         else the locale's date settings, sample readings and
//                         the gallery saved as gallery.png
//   qorv_demo --png FILE  the gallery saved as FILE (PNG), no window
//   qorv_demo TEXT...     how each typed date is read (exit status 1 when one is rejected)
// Before any of these:
//   --today YYYY-MM-DD    the gallery starts on this date instead of today
//   --orders DATABASE     the gallery's orders in this SQLite file or on this
//                         postgresql:// server instead of the default file
//   --layout              once the gallery's window shows, one line per named
//                         child on standard output, "layout NAME LEFT TOP WIDTH
//                         HEIGHT" in the window's client coordinates (a month
//                         grid's days too, as NAME.DayN), then "layout end"
//                         (how a test driving the window finds them)
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "apps/demo/gallery.h"
#include "apps/shared/desktop.h"
#include "cldr/dates/date_rules.h"
#include "cldr/db/package_classes.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format_settings.h"

namespace {

// Reads Text as the calendar's date edit does, with today as the pivot;
// false when the text is rejected.
bool ShowTypedDate(const std::string& Text)
{
    const vcl::TDateTime today = vcl::Date();
    const std::string format = cldr::AlignDateFormat(vcl::ShortDateFormat());
    std::cout << "  '" << Text << "' -> ";
    try {
        const vcl::TDateTime date = cldr::CorrectString_toDate(Text, today);
        std::cout << vcl::FormatDateTime(format, date) << " (" << vcl::FormatDateTime("dddd", date) << ")\n";
        return true;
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
        for (const std::string& text :
             {vcl::DateToStr(vcl::Date()), vcl::DateToStr(vcl::EncodeDate(2005, 3, 5)), std::string("5.3.05"),
              std::string("3/5/05"), std::string("2005-03-05"), std::string("31.4.1999"), std::string("abc")})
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

struct TOptions {
    vcl::TDateTime Today = vcl::Date();
    bool Layout = false;
    std::string Orders;   // empty: the default file
};

// Takes the leading options out of Args; false (with a message) for a bad one.
bool ReadOptions(std::vector<std::string>& Args, TOptions& Options)
{
    while (!Args.empty() && (Args[0] == "--today" || Args[0] == "--layout" || Args[0] == "--orders")) {
        if (Args[0] == "--layout") {
            Options.Layout = true;
            Args.erase(Args.begin());
            continue;
        }
        if (Args[0] == "--orders") {
            if (Args.size() < 2) {
                std::cerr << "--orders needs a SQLite file or a postgresql:// address\n";
                return false;
            }
            Options.Orders = Args[1];
            Args.erase(Args.begin(), Args.begin() + 2);
            continue;
        }
        int year = 0, month = 0, day = 0;
        char rest = 0;
        try {
            if (Args.size() < 2 || std::sscanf(Args[1].c_str(), "%d-%d-%d%c", &year, &month, &day, &rest) != 3)
                throw vcl::EConvertError("not YYYY-MM-DD");
            Options.Today = vcl::EncodeDate(year, month, day);
        } catch (const vcl::EConvertError& e) {
            std::cerr << "--today needs a date as YYYY-MM-DD: " << e.Message() << "\n";
            return false;
        }
        Args.erase(Args.begin(), Args.begin() + 2);
    }
    return true;
}

int SaveGallery(const std::string& Path, const TOptions& Options)
{
    const auto form = demo::CreateGalleryForm(Options.Today, Options.Orders);
    return apps::SavePicture(*form, Path, "Gallery");
}

int ShowGallery(const TOptions& Options)
{
    const auto form = demo::CreateGalleryForm(Options.Today, Options.Orders);
    return apps::RunWindow(*form, Options.Layout);
}

}   // namespace

int main(int argc, char** argv)
{
    std::cout << "Qorv Calendar demo\n";
    cldr::RegisterPackageClasses();
    std::vector<std::string> args(argv + 1, argv + argc);
    TOptions options;
    if (!ReadOptions(args, options))
        return 2;
    if (args.size() == 2 && args[0] == "--png")
        return SaveGallery(args[1], options);
    if (!args.empty())
        return DateDemo(args);
    if (apps::UseWindows())
        return ShowGallery(options);
    DateDemo(args);
    return SaveGallery("gallery.png", options);
}
