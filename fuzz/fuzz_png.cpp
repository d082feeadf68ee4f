// PNG data: decodes into pixels or raises EInvalidGraphic. What decodes
// must write as PNG and read back at the same size. The chunks' checksums
// are put right first, or nearly every mutation would stop at the first
// one it touches.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/png_codec.h"

namespace {

uint32_t BigEndian(const uint8_t* P)
{
    return uint32_t{P[0]} << 24 | uint32_t{P[1]} << 16 | uint32_t{P[2]} << 8 | P[3];
}

void FixChecksums(std::vector<uint8_t>& Data)
{
    for (size_t at = 8; at + 12 <= Data.size();) {
        const uint32_t length = BigEndian(&Data[at]);
        if (length > Data.size() - at - 12)
            return;
        const uLong crc = crc32(0, &Data[at + 4], static_cast<uInt>(length + 4));
        uint8_t* out = &Data[at + 8 + length];
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

}   // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    std::vector<uint8_t> bytes(Data, Data + Size);
    FixChecksums(bytes);
    vcl::TPixelSurface pixels;
    try {
        pixels = vcl::DecodePng(bytes, "fuzz.png");
    } catch (const vcl::EInvalidGraphic&) {
        return 0;
    }
    if (static_cast<size_t>(pixels.Width()) * pixels.Height() != pixels.Pixels().size())
        std::abort();
    if (pixels.Width() > 0 && pixels.Height() > 0 && static_cast<size_t>(pixels.Width()) * pixels.Height() < 1 << 20) {
        const vcl::TPixelSurface back = vcl::DecodePng(vcl::EncodePng(pixels), "round trip");
        if (back.Width() != pixels.Width() || back.Height() != pixels.Height())
            std::abort();
    }
    return 0;
}
