#include "cldr/design/date_property.h"

#include "cldr/dates/date_rules.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/format_settings.h"

namespace cldr {

std::string TDateProperty::GetValue()
{
    return vcl::FormatDateTime(AlignDateFormat(vcl::ShortDateFormat()), GetFloatValue());
}

// The held value is not stored again on a failure: with several calendars
// selected that would write the first one's date into all of them.
void TDateProperty::SetValue(const std::string& Value)
{
    vcl::TDateTime date = 0;
    try {
        date = SetProperDate(Value);
    } catch (const std::exception& e) {
        Refuse(e.what());   // unreadable text: every calendar keeps its date, and the inspector shows nothing
        return;
    }
    SetFloatValue(date);
}

std::string TDateProperty::AlignDateFormat(const std::string& Format) const
{
    return cldr::AlignDateFormat(Format);
}

vcl::TDateTime TDateProperty::SetProperDate(const std::string& Text) const
{
    return cldr::SetProperDate(Text, vcl::Date());
}

}   // namespace cldr
