#pragma once
// How the toolkit stores pixels, inside vcl: the one place where drawing
// turns into memory writes. The fills, copies and lines of the canvas, the
// context's FillRect and BitBlt, and a window's background land here.
//
// The plan. A drawing call is cut to its clip and becomes a block: Rows
// rows of Width pixels, Stride apart (TPixelBlock). The block's row plan is
// worked out once, from Width alone, and then serves every row
// (TRowStores):
//   Width >= 16 vectors  Long     the C library's wide fill or copy: past
//                                 this a call costs less than the row
//   Width >= 1 vector    Vectors  whole vector stores from the row's start
//                                 and one more ending at its end, which
//                                 overlaps the one before: no pixel loop,
//                                 and a kernel instance for each count of
//                                 stores, so a row is a straight run
//   4..7 (32-byte build) Halves   two 16-byte stores, the second ending at
//                                 the row's end
//   1..3                 Singles  pixel stores; a block one pixel wide is
//                                 a line down, stored four rows a step
// A grid cell and the one-pixel line right of it are one block whose last
// column takes another pixel: the last vector of each row carries it, so
// the line costs no store of its own (FillBlock and CopyBlockInFill with
// LastColumn). A text box is one block too: its ink rows copied, the rest
// of the box filled around them, each pixel stored once (CopyBlockInFill).
//
// The builds. The kernels are built twice on x86: with 16-byte vectors for
// every processor, and with AVX2's 32-byte vectors, which halve the stores
// of the short rows a grid is made of (a full repaint of a month view runs
// about a tenth faster). The build is picked once when the program starts.
// Elsewhere only the 16-byte build exists.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "vcl/graphics/device_context.h"
#include "vcl/graphics/types.h"

namespace vcl {

// Pixels stored since the program started, counted here where they are
// stored (the functions below and the blends of pixel_blend.h), not by the
// drawing code above: a benchmark divides a paint's count by the window's
// area to tell how often the paint stores each pixel.
struct TPixelWrites {
    static inline uint64_t Count = 0;
    static void Add(size_t Pixels) { Count += Pixels; }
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
        case Long: std::wmemset(reinterpret_cast<wchar_t*>(To), static_cast<wchar_t>(Pixel), Count); break;
        case Vectors:
            for (size_t i = 0; i < Leading; ++i)
                std::memcpy(To + i * Lanes, &pixels, Bytes);
            std::memcpy(To + Last, &pixels, Bytes);
            break;
        case Halves: FillHalves(To, TPixelVector<16>{} + Pixel); break;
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
        case Long: std::memcpy(To, From, Count * sizeof(uint32_t)); break;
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
        case Halves: CopyHalves(To, From); break;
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
}   // namespace detail

namespace detail {
// Pixel stored at First and at Rows - 1 places below it, Stride pixels
// apart: a line down, four rows a step (a grid line's pixels are most of
// what the loop costs).
[[gnu::always_inline]] inline void StoreDown(uint32_t* First, size_t Stride, size_t Rows, uint32_t Pixel)
{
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
}   // namespace detail

// Stores Pixel Count times from Pixels on.
inline void FillPixels(uint32_t* Pixels, size_t Count, uint32_t Pixel)
{
    detail::TRowStores<16>(Count).Fill(Pixels, Pixel);
    TPixelWrites::Add(Count);
}

// Copies Count pixels between rows that do not overlap.
inline void CopyPixels(uint32_t* To, const uint32_t* From, size_t Count)
{
    detail::TRowStores<16>(Count).Copy(To, From);
    TPixelWrites::Add(Count);
}

// Pixel stored at First and at Rows - 1 places below it, Stride pixels
// apart: a line down.
inline void StorePixelsDown(uint32_t* First, size_t Stride, size_t Rows, uint32_t Pixel)
{
    detail::StoreDown(First, Stride, Rows, Pixel);
    TPixelWrites::Add(Rows);
}

// Pixel's colour turned to its opposite, its alpha kept: a dotted focus
// frame, which the same call at the same place removes.
inline void InvertPixel(uint32_t& Pixel)
{
    Pixel ^= 0x00FFFFFFu;
    TPixelWrites::Add(1);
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
}   // namespace detail

}   // namespace vcl
