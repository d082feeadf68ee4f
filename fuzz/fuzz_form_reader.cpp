// Form files: any text either reads into components or raises EReadError (or
// another toolkit error from a setter); nothing leaks, nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cldr/cldr.h"
#include "vcl/classes/form_reader.h"
#include "vcl/sysutils/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    cldr::RegisterPackageClasses();
    try {
        auto root = vcl::ReadComponentFromText(std::string(reinterpret_cast<const char*>(Data), Size));
    } catch (const vcl::Exception&) {
    }
    return 0;
}
