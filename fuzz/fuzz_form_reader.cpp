// Form files: any text either reads into components or raises EReadError (or
// another toolkit error from a setter); nothing leaks, nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cldr.h"
#include "platform/classes/form_reader.h"
#include "platform/sysutils/exceptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    cldr::RegisterPackageClasses();
    try {
        auto root = vcl::ReadComponentFromText(std::string(reinterpret_cast<const char*>(Data), Size));
    } catch (const vcl::Exception&) {
    }
    return 0;
}
