/*
 * Holds the one settings object of the process and gives access to its fields. The accessors read
 * it on each call, so a change made through FormatSettings() or a scope shows at once.
 */
#include "vcl/sysutils/format_settings.h"

#include <cstdlib>
#include <utility>

namespace vcl {

TFormatSettings& FormatSettings()
{
    // Initialised once, on the first call; later changes to the environment variables have no
    // effect.
    static TFormatSettings current = LoadLocaleSettings(LocaleNameFromEnvironment());
    return current;
}

const std::string& ShortDateFormat()
{
    return FormatSettings().ShortDateFormat;
}
char DateSeparator()
{
    return FormatSettings().DateSeparator;
}
char TimeSeparator()
{
    return FormatSettings().TimeSeparator;
}
const std::string& ShortMonthNames(int Month)
{
    return FormatSettings().ShortMonthNames[Month];
}
const std::string& LongMonthNames(int Month)
{
    return FormatSettings().LongMonthNames[Month];
}
const std::string& ShortDayNames(int Day)
{
    return FormatSettings().ShortDayNames[Day];
}
const std::string& LongDayNames(int Day)
{
    return FormatSettings().LongDayNames[Day];
}
const std::string& MinDayNames(int Day)
{
    return FormatSettings().MinDayNames[Day];
}
const std::string& NarrowDayNames(int Day)
{
    return FormatSettings().NarrowDayNames[Day];
}
int TwoDigitYearCenturyWindow()
{
    return FormatSettings().TwoDigitYearCenturyWindow;
}

std::string LocaleNameFromEnvironment()
{
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable set to an empty text counts as unset, and the search goes on to the next.
        if (value && *value)
            return value;
    }
    return "";
}

// Swaps the whole settings value and keeps the old one, so nested scopes must end in reverse
// order.
TFormatSettingsScope::TFormatSettingsScope(TFormatSettings Settings)
    : FSaved(std::exchange(FormatSettings(), std::move(Settings)))
{
}

TFormatSettingsScope::~TFormatSettingsScope()
{
    // Edits made to the settings during the scope are discarded here.
    FormatSettings() = std::move(FSaved);
}

}   // namespace vcl
