#pragma once
// Source-over blending of one colour onto surface pixels (0xAARRGGBB),
// shared by text and bitmap drawing, and the count of pixels the drawing
// primitives store.
#include <cstddef>
#include <cstdint>

namespace vcl {

// Pixels stored by the drawing primitives (fills, copies, glyph and bitmap
// spans), counted per span: a benchmark divides it by a window's area to
// tell how often a paint writes each pixel.
struct TPixelWrites {
    static inline uint64_t Count = 0;
    static void Add(long long Pixels) { Count += static_cast<uint64_t>(Pixels); }
};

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

} // namespace detail

// Rgb is 0x00RRGGBB, Alpha its opacity 0..255.
inline void BlendPixel(uint32_t& Pixel, uint32_t Rgb, unsigned Alpha)
{
    Pixel = detail::Blended(Pixel, Rgb, Alpha > 255 ? 255 : Alpha);
}

// Blends Rgb over Count pixels, each with its own coverage (0..255): one
// straight loop that the compiler turns into vector code.
inline void BlendSpan(uint32_t* Pixels, const uint8_t* Coverage, size_t Count, uint32_t Rgb)
{
    for (size_t i = 0; i < Count; ++i)
        Pixels[i] = detail::Blended(Pixels[i], Rgb, Coverage[i]);
    TPixelWrites::Add(static_cast<long long>(Count));
}

} // namespace vcl
