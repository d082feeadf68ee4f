// BMP data: decodes into pixels or raises EInvalidGraphic. What decodes
// must write as 24-bit BMP and read back at the same size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/bmp_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    vcl::TPixelSurface pixels;
    try {
        pixels = vcl::DecodeBmp(std::span<const uint8_t>(Data, Size), "fuzz.bmp");
    } catch (const vcl::EInvalidGraphic&) {
        return 0;
    }
    if (static_cast<size_t>(pixels.Width()) * pixels.Height() != pixels.Pixels().size())
        std::abort();
    if (pixels.Width() > 0 && pixels.Height() > 0 && static_cast<size_t>(pixels.Width()) * pixels.Height() < 1 << 20) {
        const vcl::TPixelSurface back = vcl::DecodeBmp(vcl::EncodeBmp(pixels), "round trip");
        if (back.Width() != pixels.Width() || back.Height() != pixels.Height())
            std::abort();
    }
    return 0;
}
