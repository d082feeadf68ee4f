// Typed dates under several short date patterns: the readers either give a
// date, reject the text by their code, or raise EConvertError; nothing else.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cldr/dates/date_rules.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/format_settings.h"

namespace {

struct TPattern {
    const char* Format;
    char Separator;
};

constexpr TPattern patterns[] = {{"M/d/yy", '/'}, {"dd.MM.yy", '.'}, {"yyyy-MM-dd", '-'}, {"d.M", '.'}, {"yy", '/'}};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    if (Size < 1)
        return 0;
    const TPattern& pattern = patterns[Data[0] % std::size(patterns)];
    vcl::TFormatSettings settings;
    settings.ShortDateFormat = pattern.Format;
    settings.DateSeparator = pattern.Separator;
    vcl::TFormatSettingsScope scope(settings);
    const std::string text(reinterpret_cast<const char*>(Data + 1), Size - 1);
    const vcl::TDateTime pivot = vcl::EncodeDate(1999, 6, 1);
    int code = 0;
    try {
        cldr::CorrectString_toDate(pivot, text, code, pivot);
    } catch (const vcl::EConvertError&) {
    }
    try {
        cldr::SetProperDate(text, code, pivot);
    } catch (const vcl::EConvertError&) {
    }
    vcl::TDateTime value = 0;
    cldr::StringIsDataVal(text, value);
    return 0;
}
