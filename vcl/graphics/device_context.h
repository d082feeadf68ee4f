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
#include <cstring>
#include <cwchar>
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
        assert(AWidth >= 0 && AHeight >= 0 && FPixels.size() == static_cast<size_t>(AWidth) * static_cast<size_t>(AHeight));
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

namespace detail {
// Pixels stored Bytes at a time (16: four pixels, on every target the
// toolkit builds for; 32 in the kernels built for processors with AVX2).
template <size_t Bytes>
struct TPixelVectorOf;
template <>
struct TPixelVectorOf<16> {
    typedef uint32_t Type __attribute__((vector_size(16)));
};
template <>
struct TPixelVectorOf<32> {
    typedef uint32_t Type __attribute__((vector_size(32)));
};
template <size_t Bytes>
using TPixelVector = typename TPixelVectorOf<Bytes>::Type;

// How a row of Count pixels is stored, worked out once for all the rows of
// a block. Rows of InlineStores vectors and more (64 pixels in 16-byte
// vectors, 128 in 32-byte ones) go to the C library's wide fill or copy; a
// shorter row (a cell's, a text margin's) is stored inline a vector at a
// time, since a call costs more than the row itself there, the last store
// ending at the row's end and overlapping the one before. Rows shorter than
// a vector take two overlapping 16-byte stores, or single pixels.
template <size_t Bytes>
struct TRowStores {
    static constexpr size_t Lanes = Bytes / sizeof(uint32_t);
    static constexpr size_t InlineStores = 16;
    using TVector = TPixelVector<Bytes>;
    enum TKind { Singles, Halves, Vectors, Long };

    size_t Count, Leading = 0, Last = 0;   // vector stores at 0, Lanes, ... before the one at Last
    TKind Kind;

    explicit TRowStores(size_t ACount) : Count(ACount)
    {
        if (Count >= InlineStores * Lanes) {
            Kind = Long;
        } else if (Count >= Lanes) {
            Kind = Vectors;
            Last = Count - Lanes;
            Leading = (Last + Lanes - 1) / Lanes;
        } else {
            Kind = Lanes > 4 && Count >= 4 ? Halves : Singles;
        }
    }

    [[gnu::always_inline]] void Fill(uint32_t* To, uint32_t Pixel) const
    {
        static_assert(sizeof(wchar_t) == sizeof(uint32_t));
        const TVector pixels = TVector{} + Pixel;
        switch (Kind) {
        case Long:
            std::wmemset(reinterpret_cast<wchar_t*>(To), static_cast<wchar_t>(Pixel), Count);
            break;
        case Vectors:
            for (size_t i = 0; i < Leading; ++i)
                std::memcpy(To + i * Lanes, &pixels, Bytes);
            std::memcpy(To + Last, &pixels, Bytes);
            break;
        case Halves:
            FillHalves(To, TPixelVector<16>{} + Pixel);
            break;
        case Singles:
            for (size_t i = 0; i < Count; ++i)
                To[i] = Pixel;
            break;
        }
    }

    // From's row does not overlap To's.
    [[gnu::always_inline]] void Copy(uint32_t* To, const uint32_t* From) const
    {
        switch (Kind) {
        case Long:
            std::memcpy(To, From, Count * sizeof(uint32_t));
            break;
        case Vectors: {
            TVector pixels;
            for (size_t i = 0; i < Leading; ++i) {
                std::memcpy(&pixels, From + i * Lanes, Bytes);
                std::memcpy(To + i * Lanes, &pixels, Bytes);
            }
            std::memcpy(&pixels, From + Last, Bytes);
            std::memcpy(To + Last, &pixels, Bytes);
            break;
        }
        case Halves:
            CopyHalves(To, From);
            break;
        case Singles:
            for (size_t i = 0; i < Count; ++i)
                To[i] = From[i];
            break;
        }
    }

    // A row of Halves: two 16-byte stores, the second ending at the row's end.
    [[gnu::always_inline]] void FillHalves(uint32_t* To, const TPixelVector<16>& Half) const
    {
        std::memcpy(To, &Half, 16);
        std::memcpy(To + (Count - 4), &Half, 16);
    }
    [[gnu::always_inline]] void CopyHalves(uint32_t* To, const uint32_t* From) const
    {
        TPixelVector<16> first, last;
        std::memcpy(&first, From, 16);
        std::memcpy(&last, From + (Count - 4), 16);
        std::memcpy(To, &first, 16);
        std::memcpy(To + (Count - 4), &last, 16);
    }
};
} // namespace detail

// Stores Pixel Count times from Pixels on.
inline void FillPixels(uint32_t* Pixels, size_t Count, uint32_t Pixel)
{
    detail::TRowStores<16>(Count).Fill(Pixels, Pixel);
}

// Copies Count pixels between rows that do not overlap.
inline void CopyPixels(uint32_t* To, const uint32_t* From, size_t Count)
{
    detail::TRowStores<16>(Count).Copy(To, From);
}

// Pixel stored at First and at Rows - 1 places below it, Stride pixels
// apart: a line down.
inline void StorePixelsDown(uint32_t* First, size_t Stride, size_t Rows, uint32_t Pixel)
{
    // Four rows a step: a grid line's pixels are most of what the loop costs.
    uint32_t* pixel = First;
    for (size_t quads = Rows / 4; quads > 0; --quads, pixel += 4 * Stride) {
        pixel[0] = Pixel;
        pixel[Stride] = Pixel;
        pixel[2 * Stride] = Pixel;
        pixel[3 * Stride] = Pixel;
    }
    for (size_t rest = Rows % 4; rest > 0; --rest, pixel += Stride)
        *pixel = Pixel;
}

// A block of a surface: Rows rows of Width pixels from First on, each row
// Stride pixels after the one above. The block kernels below store with the
// widest vectors the processor has, picked once when the program starts.
struct TPixelBlock {
    uint32_t* First;
    size_t Stride, Width, Rows;
};

// R's pixels on Surface; R lies on the surface, or is empty.
inline TPixelBlock BlockOf(TPixelSurface& Surface, const TRect& R)
{
    const size_t stride = static_cast<size_t>(Surface.Width());
    if (R.IsEmpty())
        return {Surface.Pixels().data(), stride, 0, 0};
    return {Surface.Row(R.Top) + R.Left, stride, static_cast<size_t>(R.Width()), static_cast<size_t>(R.Height())};
}

void FillBlock(const TPixelBlock& Block, uint32_t Pixel);
// The same but for each row's last pixel, which takes LastColumn, in the
// row's own stores: a grid cell and the line right of it in one pass.
void FillBlock(const TPixelBlock& Block, uint32_t Pixel, uint32_t LastColumn);
// From holds Block's pixels, its rows FromStride apart, in other storage.
void CopyBlock(const TPixelBlock& Block, const uint32_t* From, size_t FromStride);
// Fills Block with Pixel but for Inner (in the block's own rows and columns,
// inside it), which is copied from From, rows FromStride apart: a line of
// text on its box, each pixel stored once.
void CopyBlockInFill(const TPixelBlock& Block, const TRect& Inner, const uint32_t* From, size_t FromStride,
                     uint32_t Pixel);
// The same with each row's last pixel in LastColumn; Inner lies left of that column.
void CopyBlockInFill(const TPixelBlock& Block, const TRect& Inner, const uint32_t* From, size_t FromStride,
                     uint32_t Pixel, uint32_t LastColumn);

namespace detail {
// Each build of the block kernels, for tests that run the one this
// processor does not pick; Wide is that processor's only when WideStores().
struct TBlockKernels {
    void (*Fill)(const TPixelBlock&, uint32_t);
    void (*FillEnded)(const TPixelBlock&, uint32_t, uint32_t);
    void (*Copy)(const TPixelBlock&, const uint32_t*, size_t);
    void (*CopyInFill)(const TPixelBlock&, const TRect&, const uint32_t*, size_t, uint32_t);
    void (*CopyInFillEnded)(const TPixelBlock&, const TRect&, const uint32_t*, size_t, uint32_t, uint32_t);
};
extern const TBlockKernels NarrowBlockKernels, WideBlockKernels;
bool WideStores();
} // namespace detail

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

} // namespace vcl
