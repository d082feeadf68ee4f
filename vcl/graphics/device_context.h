#pragma once
// A device context: where drawing lands. It names a 32-bit pixel surface (a
// bitmap, or a form's back buffer), the origin of the drawing coordinates on
// it, and the clip rectangle in surface coordinates. A window's context
// (GetDC) has its origin at the window's client area in the form's buffer and
// its clip at the part of the window its parents leave visible, less the
// windows of its children (Exclude), which paint themselves.
#include <algorithm>
#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

#include "vcl/graphics/types.h"

namespace vcl {

// Pixels are 0xAARRGGBB, rows top to bottom, no padding.
class TPixelSurface {
public:
    TPixelSurface() = default;
    TPixelSurface(int AWidth, int AHeight, uint32_t Fill = 0xFFFFFFFF) { Resize(AWidth, AHeight, Fill); }
    // Takes over pixels already decoded, AWidth * AHeight of them.
    TPixelSurface(int AWidth, int AHeight, std::vector<uint32_t>&& Pixels)
        : FWidth(AWidth), FHeight(AHeight), FPixels(std::move(Pixels))
    {
        assert(AWidth >= 0 && AHeight >= 0 &&
               FPixels.size() == static_cast<size_t>(AWidth) * static_cast<size_t>(AHeight));
    }

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    uint32_t* Row(int Y) { return FPixels.data() + static_cast<size_t>(Y) * FWidth; }
    const uint32_t* Row(int Y) const { return FPixels.data() + static_cast<size_t>(Y) * FWidth; }
    uint32_t& At(int X, int Y) { return Row(Y)[X]; }
    uint32_t At(int X, int Y) const { return Row(Y)[X]; }
    std::vector<uint32_t>& Pixels() { return FPixels; }
    const std::vector<uint32_t>& Pixels() const { return FPixels; }
    TRect Bounds() const { return {0, 0, FWidth, FHeight}; }

    void Resize(int AWidth, int AHeight, uint32_t Fill = 0xFFFFFFFF)
    {
        FWidth = AWidth > 0 ? AWidth : 0;
        FHeight = AHeight > 0 ? AHeight : 0;
        FPixels.assign(static_cast<size_t>(FWidth) * FHeight, Fill);
    }

    // Takes the new size without filling: the storage is reused (it grows
    // geometrically and never shrinks), so a window dragged through sizes
    // allocates nothing once it was at its largest. Rows keep their pixels
    // only while the width stays; new pixels are transparent black.
    void Reshape(int AWidth, int AHeight)
    {
        FWidth = AWidth > 0 ? AWidth : 0;
        FHeight = AHeight > 0 ? AHeight : 0;
        const size_t count = static_cast<size_t>(FWidth) * FHeight;
        if (count > FPixels.capacity())
            FPixels.reserve(std::max(count, FPixels.capacity() + FPixels.capacity() / 2));
        FPixels.resize(count);
    }

private:
    int FWidth = 0, FHeight = 0;
    std::vector<uint32_t> FPixels;
};

// Where a canvas draws: a pixel surface, the origin of its coordinates and the clip.
struct TDeviceContext {
    TPixelSurface* Surface = nullptr;
    TPoint Origin;   // surface position of logical (0, 0)
    TRect Clip;      // surface coordinates; nothing is drawn outside it
    // Parts of Clip where nothing is drawn either (surface coordinates).
    std::vector<TRect> Exclude{};
    // The disjoint parts of Clip (cut to the surface) that Exclude leaves,
    // worked out once by FindClipPieces when the context is made rather
    // than at every drawing call; only read while Exclude is not empty.
    std::vector<TRect> Pieces{};
    // Logical + Origin is the surface position; the sum may leave int's
    // range, so drawing code works it out in 64 bits (see canvas.cpp).
};

using HDC = TDeviceContext*;

// GDI raster operation for BitBlt; only the plain copy is drawn.
enum : uint32_t { SRCCOPY = 0x00CC0020 };

}   // namespace vcl
