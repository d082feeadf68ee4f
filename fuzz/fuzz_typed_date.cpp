// Typed dates under several short date patterns: the readers either give a
// date or raise EConvertError; nothing else.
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

// A refusal is an answer; any other exception escapes and is a finding.
template <typename TRead>
void ReadOrRefuse(TRead Read)
{
    try {
        Read();
    } catch (const vcl::EConvertError&) {
        return;
    }
}

}   // namespace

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
    ReadOrRefuse([&] { cldr::CorrectString_toDate(text, pivot); });
    ReadOrRefuse([&] { cldr::SetProperDate(text, pivot); });
    vcl::TDateTime value = 0;
    cldr::StringIsDataVal(text, value);
    return 0;
}
