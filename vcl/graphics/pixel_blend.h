#pragma once
// Source-over blending of one colour onto surface pixels (0xAARRGGBB),
// shared by text and bitmap drawing; the blended pixels count as stored
// (TPixelWrites).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "vcl/graphics/pixel_stores.h"

namespace vcl {

namespace detail {

// V / 255 rounded down, exact for 0 <= V < 65536 + 255.
constexpr unsigned DivideBy255(unsigned V)
{
    return (V + 1 + (V >> 8)) >> 8;
}

// The blend without branches: alpha 0 leaves Pixel as it is and 255 gives
// the opaque colour, so a span needs no test per pixel.
constexpr uint32_t Blended(uint32_t Pixel, uint32_t Rgb, unsigned Alpha)
{
    const unsigned inverse = 255 - Alpha;
    const unsigned r = DivideBy255(((Rgb >> 16) & 0xFF) * Alpha + ((Pixel >> 16) & 0xFF) * inverse + 127);
    const unsigned g = DivideBy255(((Rgb >> 8) & 0xFF) * Alpha + ((Pixel >> 8) & 0xFF) * inverse + 127);
    const unsigned b = DivideBy255((Rgb & 0xFF) * Alpha + (Pixel & 0xFF) * inverse + 127);
    const unsigned a = Alpha + DivideBy255((Pixel >> 24) * inverse + 127);
    return a << 24 | r << 16 | g << 8 | b;
}

}   // namespace detail

// Rgb is 0x00RRGGBB, Alpha its opacity 0..255.
inline void BlendPixel(uint32_t& Pixel, uint32_t Rgb, unsigned Alpha)
{
    Pixel = detail::Blended(Pixel, Rgb, Alpha > 255 ? 255 : Alpha);
    TPixelWrites::Add(1);
}

namespace detail {

// Two pixels at a time as eight bytes, each channel widened to 16 bits: the
// arithmetic of Blended (the alpha channel is a channel whose source is
// 255) in lanes every vector unit has (SSE2, NEON), no lane overflowing.
using TBytes8 = uint8_t __attribute__((vector_size(8)));
using TWords8 = uint16_t __attribute__((vector_size(16)));

inline void BlendTwo(uint32_t* Pixels, const uint8_t* Coverage, const TWords8& Source)
{
    TBytes8 bytes;
    std::memcpy(&bytes, Pixels, sizeof bytes);
    const TWords8 d = __builtin_convertvector(bytes, TWords8);
    const uint16_t first = Coverage[0], second = Coverage[1];
    const TWords8 a = {first, first, first, first, second, second, second, second};
    TWords8 v = Source * a + d * (255 - a) + 127;
    v = (v + 1 + (v >> 8)) >> 8;
    bytes = __builtin_convertvector(v, TBytes8);
    std::memcpy(Pixels, &bytes, sizeof bytes);
}

}   // namespace detail

// Blends one colour over spans of pixels, each pixel with its own coverage
// (0..255): two pixels at a time in vector lanes, a pair of no coverage
// skipped and a pair of full coverage stored as the colour (glyphs have
// many of both). Gives what BlendPixel gives, pixel for pixel. Made once
// for a colour, it serves every row of a glyph.
class TSpanBlend {
public:
    explicit TSpanBlend(uint32_t Rgb) : FSolid(0xFF000000u | Rgb)
    {
        uint8_t bytes[4];   // in the pixels' byte order
        std::memcpy(bytes, &FSolid, sizeof bytes);
        for (int k = 0; k < 8; ++k)
            FLanes[k] = bytes[k % 4];
    }

    void operator()(uint32_t* Pixels, const uint8_t* Coverage, size_t Count) const
    {
        size_t i = 0, skipped = 0;
        for (; i + 2 <= Count; i += 2) {
            const unsigned first = Coverage[i], second = Coverage[i + 1];
            if ((first | second) == 0)
                skipped += 2;
            else if ((first & second) == 255)
                Pixels[i] = Pixels[i + 1] = FSolid;
            else
                detail::BlendTwo(Pixels + i, Coverage + i, FLanes);
        }
        if (i < Count) {
            if (Coverage[i] == 0) {
                ++skipped;
            } else {
                uint32_t last[2] = {Pixels[i], 0};
                const uint8_t coverage[2] = {Coverage[i], 0};
                detail::BlendTwo(last, coverage, FLanes);
                Pixels[i] = last[0];
            }
        }
        TPixelWrites::Add(Count - skipped);
    }

private:
    uint32_t FSolid;
    detail::TWords8 FLanes;
};

// One span blended with Rgb.
inline void BlendSpan(uint32_t* Pixels, const uint8_t* Coverage, size_t Count, uint32_t Rgb)
{
    const TSpanBlend blend{Rgb};
    blend(Pixels, Coverage, Count);
}

}   // namespace vcl
