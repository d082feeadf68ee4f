// The block kernels of pixel_stores.h, in both builds, and the choice
// between them.
#include "vcl/graphics/pixel_stores.h"

#include <utility>

namespace vcl {

namespace {

// The vector stores of one row at 0, Lanes, 2 Lanes, ... (as many as the
// sequence holds), unrolled.
template <size_t Bytes, size_t... Store>
[[gnu::always_inline]] inline void StoreVectors(uint32_t* Row, const detail::TPixelVector<Bytes>& Pixels,
                                                std::index_sequence<Store...>)
{
    (std::memcpy(Row + Store * (Bytes / sizeof(uint32_t)), &Pixels, Bytes), ...);
}

template <size_t Bytes, size_t... Store>
[[gnu::always_inline]] inline void CopyVectors(uint32_t* Row, const uint32_t* From, std::index_sequence<Store...>)
{
    [[maybe_unused]] detail::TPixelVector<Bytes> pixels;
    ((std::memcpy(&pixels, From + Store * (Bytes / sizeof(uint32_t)), Bytes),
      std::memcpy(Row + Store * (Bytes / sizeof(uint32_t)), &pixels, Bytes)),
     ...);
}

// The helpers below take the block by value: the stores go through char
// copies, which may alias anything in memory, but not a local the compiler
// keeps in registers, so the loops do not load the block again at each row.

// Every row of a short block takes the same vector stores: Leading of them
// from its start, one more ending at its end, whose last lane may hold
// another pixel (TailEnd: a grid line beside a cell). Leading is a template
// argument, so that each row is a straight run of stores. Rows of few
// stores are unrolled, where the loop's own cost counts most; longer ones
// are not, which keeps the kernels' code small.
template <size_t Bytes, size_t Leading>
[[gnu::always_inline]] inline void FillVectorRow(uint32_t* Row, size_t Last, const detail::TPixelVector<Bytes>& Pixels,
                                                 const detail::TPixelVector<Bytes>& Tail)
{
    StoreVectors<Bytes>(Row, Pixels, std::make_index_sequence<Leading>{});
    std::memcpy(Row + Last, &Tail, Bytes);
}

template <size_t Bytes, size_t Leading>
[[gnu::always_inline]] inline void FillVectorRows(TPixelBlock Block, size_t Last, uint32_t Pixel, uint32_t TailEnd)
{
    const detail::TPixelVector<Bytes> pixels = detail::TPixelVector<Bytes>{} + Pixel;
    detail::TPixelVector<Bytes> tail = pixels;
    tail[Bytes / sizeof(uint32_t) - 1] = TailEnd;
    const size_t stride = Block.Stride;
    if constexpr (Leading < 8) {
#pragma GCC unroll 8
        for (size_t y = 0; y < Block.Rows; ++y)
            FillVectorRow<Bytes, Leading>(Block.First + y * stride, Last, pixels, tail);
    } else {
#pragma GCC unroll 1
        for (size_t y = 0; y < Block.Rows; ++y)
            FillVectorRow<Bytes, Leading>(Block.First + y * stride, Last, pixels, tail);
    }
}

template <size_t Bytes, size_t Leading>
[[gnu::always_inline]] inline void CopyVectorRow(uint32_t* Row, size_t Last, const uint32_t* From)
{
    CopyVectors<Bytes>(Row, From, std::make_index_sequence<Leading>{});
    CopyVectors<Bytes>(Row + Last, From + Last, std::make_index_sequence<1>{});
}

template <size_t Bytes, size_t Leading>
[[gnu::always_inline]] inline void CopyVectorRows(TPixelBlock Block, size_t Last, const uint32_t* From,
                                                  size_t FromStride)
{
    const size_t stride = Block.Stride;
    if constexpr (Leading < 8) {
#pragma GCC unroll 4
        for (size_t y = 0; y < Block.Rows; ++y)
            CopyVectorRow<Bytes, Leading>(Block.First + y * stride, Last, From + y * FromStride);
    } else {
#pragma GCC unroll 1
        for (size_t y = 0; y < Block.Rows; ++y)
            CopyVectorRow<Bytes, Leading>(Block.First + y * stride, Last, From + y * FromStride);
    }
}

// Runs the instance of FillVectorRows or CopyVectorRows for Stores.Leading:
// one instance for each count below InlineStores, the fold stopping at the
// one that matches. A row then is a straight run of stores; a loop over the
// stores instead costs a month view's repaint 5 to 10 %.
template <size_t Bytes, size_t... Leading>
[[gnu::always_inline]] inline void FillVectorRowsFor(TPixelBlock Block, const detail::TRowStores<Bytes>& Stores,
                                                     uint32_t Pixel, uint32_t TailEnd, std::index_sequence<Leading...>)
{
    (void)((Stores.Leading == Leading && (FillVectorRows<Bytes, Leading>(Block, Stores.Last, Pixel, TailEnd), true)) ||
           ...);
}

template <size_t Bytes, size_t... Leading>
[[gnu::always_inline]] inline void CopyVectorRowsFor(TPixelBlock Block, const detail::TRowStores<Bytes>& Stores,
                                                     const uint32_t* From, size_t FromStride,
                                                     std::index_sequence<Leading...>)
{
    (void)((Stores.Leading == Leading &&
            (CopyVectorRows<Bytes, Leading>(Block, Stores.Last, From, FromStride), true)) ||
           ...);
}

// Rows stored inline take fewer leading stores than this.
template <size_t Bytes>
using TLeadingStores = std::make_index_sequence<detail::TRowStores<Bytes>::InlineStores>;

// Rows of Width pixels (fewer than a vector's lanes), each pixel stored
// alone: a text's narrow margin, a bevel two pixels wide.
template <size_t Width>
[[gnu::always_inline]] inline void FillNarrowRows(TPixelBlock Block, uint32_t Pixel)
{
#pragma GCC unroll 8
    for (size_t y = 0; y < Block.Rows; ++y) {
        uint32_t* const row = Block.First + y * Block.Stride;
        for (size_t i = 0; i < Width; ++i)
            row[i] = Pixel;
    }
}

template <size_t Width>
[[gnu::always_inline]] inline void CopyNarrowRows(TPixelBlock Block, const uint32_t* From, size_t FromStride)
{
#pragma GCC unroll 4
    for (size_t y = 0; y < Block.Rows; ++y) {
        uint32_t* const row = Block.First + y * Block.Stride;
        const uint32_t* const from = From + y * FromStride;
        for (size_t i = 0; i < Width; ++i)
            row[i] = from[i];
    }
}

// Rows of 4 to 7 pixels in 32-byte builds (TRowStores' Halves), in a loop
// of their own rather than a switch at every row.
template <size_t Bytes>
[[gnu::always_inline]] inline void FillHalvesRows(TPixelBlock Block, detail::TRowStores<Bytes> Stores, uint32_t Pixel)
{
    const detail::TPixelVector<16> half = detail::TPixelVector<16>{} + Pixel;
#pragma GCC unroll 4
    for (size_t y = 0; y < Block.Rows; ++y)
        Stores.FillHalves(Block.First + y * Block.Stride, half);
}

template <size_t Bytes>
[[gnu::always_inline]] inline void CopyHalvesRows(TPixelBlock Block, detail::TRowStores<Bytes> Stores,
                                                  const uint32_t* From, size_t FromStride)
{
#pragma GCC unroll 4
    for (size_t y = 0; y < Block.Rows; ++y)
        Stores.CopyHalves(Block.First + y * Block.Stride, From + y * FromStride);
}

// The row plan's kind is chosen once for the block, not at every row.
template <size_t Bytes>
[[gnu::always_inline]] inline void FillBlockWith(TPixelBlock Block, uint32_t Pixel)
{
    const detail::TRowStores<Bytes> stores(Block.Width);
    switch (stores.Kind) {
    case stores.Vectors: FillVectorRowsFor(Block, stores, Pixel, Pixel, TLeadingStores<Bytes>{}); break;
    case stores.Singles:
        switch (Block.Width) {
        case 1: detail::StoreDown(Block.First, Block.Stride, Block.Rows, Pixel); break;
        case 2: FillNarrowRows<2>(Block, Pixel); break;
        case 3: FillNarrowRows<3>(Block, Pixel); break;
        default: break;   // empty
        }
        break;
    case stores.Halves: FillHalvesRows(Block, stores, Pixel); break;
    case stores.Long:
        for (size_t y = 0; y < Block.Rows; ++y)
            stores.Fill(Block.First + y * Block.Stride, Pixel);
        break;
    }
}

template <size_t Bytes>
[[gnu::always_inline]] inline void CopyBlockWith(TPixelBlock Block, const uint32_t* From, size_t FromStride)
{
    const detail::TRowStores<Bytes> stores(Block.Width);
    switch (stores.Kind) {
    case stores.Vectors: CopyVectorRowsFor(Block, stores, From, FromStride, TLeadingStores<Bytes>{}); break;
    case stores.Singles:
        switch (Block.Width) {
        case 1: CopyNarrowRows<1>(Block, From, FromStride); break;
        case 2: CopyNarrowRows<2>(Block, From, FromStride); break;
        case 3: CopyNarrowRows<3>(Block, From, FromStride); break;
        default: break;   // empty
        }
        break;
    case stores.Halves: CopyHalvesRows(Block, stores, From, FromStride); break;
    case stores.Long:
        for (size_t y = 0; y < Block.Rows; ++y)
            stores.Copy(Block.First + y * Block.Stride, From + y * FromStride);
        break;
    }
}

// The block with each row's last pixel in LastColumn: in the rows' own
// stores where they are vectors, else as a line down after them.
template <size_t Bytes>
[[gnu::always_inline]] inline void FillBlockWith(TPixelBlock Block, uint32_t Pixel, uint32_t LastColumn)
{
    const detail::TRowStores<Bytes> stores(Block.Width);
    if (stores.Kind == stores.Vectors) {
        FillVectorRowsFor(Block, stores, Pixel, LastColumn, TLeadingStores<Bytes>{});
    } else if (Block.Width > 0) {
        FillBlockWith<Bytes>({Block.First, Block.Stride, Block.Width - 1, Block.Rows}, Pixel);
        detail::StoreDown(Block.First + Block.Width - 1, Block.Stride, Block.Rows, LastColumn);
    }
}

// A part of a text box that reaches the box's right side: its rows end in
// LastColumn when the box is Ended.
template <size_t Bytes, bool Ended>
[[gnu::always_inline]] inline void FillToTheEnd(TPixelBlock Part, uint32_t Pixel, uint32_t LastColumn)
{
    if constexpr (Ended)
        FillBlockWith<Bytes>(Part, Pixel, LastColumn);
    else
        FillBlockWith<Bytes>(Part, Pixel);
}

// The bands above and below Inner, the margins beside it, Inner itself.
// Ended: each row's last pixel in LastColumn (a grid line beside a cell),
// Inner left of that column.
template <size_t Bytes, bool Ended>
[[gnu::always_inline]] inline void CopyBlockInFillWith(TPixelBlock Block, const TRect& Inner, const uint32_t* From,
                                                       size_t FromStride, uint32_t Pixel, uint32_t LastColumn)
{
    const size_t left = static_cast<size_t>(Inner.Left), right = static_cast<size_t>(Inner.Right);
    const size_t top = static_cast<size_t>(Inner.Top), bottom = static_cast<size_t>(Inner.Bottom);
    const size_t stride = Block.Stride, rows = bottom - top;
    FillToTheEnd<Bytes, Ended>({Block.First, stride, Block.Width, top}, Pixel, LastColumn);
    if (rows > 0) {
        uint32_t* const middle = Block.First + top * stride;
        FillBlockWith<Bytes>({middle, stride, left, rows}, Pixel);
        CopyBlockWith<Bytes>({middle + left, stride, right - left, rows}, From, FromStride);
        FillToTheEnd<Bytes, Ended>({middle + right, stride, Block.Width - right, rows}, Pixel, LastColumn);
    }
    if (bottom < Block.Rows)
        FillToTheEnd<Bytes, Ended>({Block.First + bottom * stride, stride, Block.Width, Block.Rows - bottom}, Pixel,
                                   LastColumn);
}

#if defined(__x86_64__) || defined(__i386__)
#define QORV_WIDE_STORES __attribute__((target("avx2")))
constexpr size_t WideBytes = 32;
const bool HasWideStores = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
#else
#define QORV_WIDE_STORES
constexpr size_t WideBytes = 16;
constexpr bool HasWideStores = false;
#endif

QORV_WIDE_STORES void FillBlockWide(const TPixelBlock& Block, uint32_t Pixel)
{
    FillBlockWith<WideBytes>(Block, Pixel);
}

QORV_WIDE_STORES void FillBlockEndedWide(const TPixelBlock& Block, uint32_t Pixel, uint32_t LastColumn)
{
    FillBlockWith<WideBytes>(Block, Pixel, LastColumn);
}

QORV_WIDE_STORES void CopyBlockWide(const TPixelBlock& Block, const uint32_t* From, size_t FromStride)
{
    CopyBlockWith<WideBytes>(Block, From, FromStride);
}

QORV_WIDE_STORES void CopyBlockInFillWide(const TPixelBlock& Block, const TRect& Inner, const uint32_t* From,
                                          size_t FromStride, uint32_t Pixel)
{
    CopyBlockInFillWith<WideBytes, false>(Block, Inner, From, FromStride, Pixel, Pixel);
}

QORV_WIDE_STORES void CopyBlockInFillEndedWide(const TPixelBlock& Block, const TRect& Inner, const uint32_t* From,
                                               size_t FromStride, uint32_t Pixel, uint32_t LastColumn)
{
    CopyBlockInFillWith<WideBytes, true>(Block, Inner, From, FromStride, Pixel, LastColumn);
}

void FillBlockNarrow(const TPixelBlock& Block, uint32_t Pixel)
{
    FillBlockWith<16>(Block, Pixel);
}

void FillBlockEndedNarrow(const TPixelBlock& Block, uint32_t Pixel, uint32_t LastColumn)
{
    FillBlockWith<16>(Block, Pixel, LastColumn);
}

void CopyBlockNarrow(const TPixelBlock& Block, const uint32_t* From, size_t FromStride)
{
    CopyBlockWith<16>(Block, From, FromStride);
}

void CopyBlockInFillNarrow(const TPixelBlock& Block, const TRect& Inner, const uint32_t* From, size_t FromStride,
                           uint32_t Pixel)
{
    CopyBlockInFillWith<16, false>(Block, Inner, From, FromStride, Pixel, Pixel);
}

void CopyBlockInFillEndedNarrow(const TPixelBlock& Block, const TRect& Inner, const uint32_t* From, size_t FromStride,
                                uint32_t Pixel, uint32_t LastColumn)
{
    CopyBlockInFillWith<16, true>(Block, Inner, From, FromStride, Pixel, LastColumn);
}

}   // namespace

namespace detail {
const TBlockKernels NarrowBlockKernels{FillBlockNarrow, FillBlockEndedNarrow, CopyBlockNarrow, CopyBlockInFillNarrow,
                                       CopyBlockInFillEndedNarrow};
const TBlockKernels WideBlockKernels{FillBlockWide, FillBlockEndedWide, CopyBlockWide, CopyBlockInFillWide,
                                     CopyBlockInFillEndedWide};

bool WideStores()
{
    return HasWideStores;
}
}   // namespace detail

void FillBlock(const TPixelBlock& Block, uint32_t Pixel)
{
    TPixelWrites::Add(Block.Width * Block.Rows);
    if (HasWideStores)
        FillBlockWide(Block, Pixel);
    else
        FillBlockNarrow(Block, Pixel);
}

void FillBlock(const TPixelBlock& Block, uint32_t Pixel, uint32_t LastColumn)
{
    TPixelWrites::Add(Block.Width * Block.Rows);
    if (HasWideStores)
        FillBlockEndedWide(Block, Pixel, LastColumn);
    else
        FillBlockEndedNarrow(Block, Pixel, LastColumn);
}

void CopyBlock(const TPixelBlock& Block, const uint32_t* From, size_t FromStride)
{
    TPixelWrites::Add(Block.Width * Block.Rows);
    if (HasWideStores)
        CopyBlockWide(Block, From, FromStride);
    else
        CopyBlockNarrow(Block, From, FromStride);
}

void CopyBlockInFill(const TPixelBlock& Block, const TRect& Inner, const uint32_t* From, size_t FromStride,
                     uint32_t Pixel)
{
    TPixelWrites::Add(Block.Width * Block.Rows);
    if (HasWideStores)
        CopyBlockInFillWide(Block, Inner, From, FromStride, Pixel);
    else
        CopyBlockInFillNarrow(Block, Inner, From, FromStride, Pixel);
}

void CopyBlockInFill(const TPixelBlock& Block, const TRect& Inner, const uint32_t* From, size_t FromStride,
                     uint32_t Pixel, uint32_t LastColumn)
{
    TPixelWrites::Add(Block.Width * Block.Rows);
    if (HasWideStores)
        CopyBlockInFillEndedWide(Block, Inner, From, FromStride, Pixel, LastColumn);
    else
        CopyBlockInFillEndedNarrow(Block, Inner, From, FromStride, Pixel, LastColumn);
}

}   // namespace vcl
