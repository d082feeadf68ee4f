#pragma once
// Source-over blending of one colour onto a surface pixel (0xAARRGGBB),
// shared by text and bitmap drawing.
#include <cstdint>

namespace vcl {

// Rgb is 0x00RRGGBB, Alpha its opacity 0..255.
inline void BlendPixel(uint32_t& Pixel, uint32_t Rgb, unsigned Alpha)
{
    if (Alpha >= 255) {
        Pixel = 0xFF000000u | Rgb;
        return;
    }
    const unsigned inverse = 255 - Alpha;
    auto channel = [&](int Shift) {
        const unsigned d = (Pixel >> Shift) & 0xFF, s = (Rgb >> Shift) & 0xFF;
        return ((s * Alpha + d * inverse + 127) / 255) << Shift;
    };
    const unsigned a = Alpha + ((Pixel >> 24) * inverse + 127) / 255;
    Pixel = a << 24 | channel(16) | channel(8) | channel(0);
}

} // namespace vcl
