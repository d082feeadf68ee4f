// Form files: any text either reads into components or raises EReadError,
// which is all the reader promises; anything else (std::bad_alloc included)
// is a finding and ends the run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cldr/cldr.h"
#include "vcl/classes/form_reader.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/sysutils/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // One font file rather than fontconfig, whose caches outlive the run and read as leaks.
    static const bool registered = (cldr::RegisterPackageClasses(),
                                    vcl::UseFixedFontFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), true);
    (void)registered;
    try {
        auto root = vcl::ReadComponentFromText(std::string(reinterpret_cast<const char*>(Data), Size));
    } catch (const vcl::EReadError&) {
    }
    return 0;
}
