// The block kernels, built twice on x86: once for every processor and once
// with AVX2's 32-byte stores, which halve the stores of the short rows a
// grid of cells is made of. The build is chosen when the program starts.
#include "vcl/graphics/device_context.h"

namespace vcl {

namespace {

// The row pointer steps by Stride until it meets the address Rows strides on, so a block of no
// rows stores nothing.
template <size_t Bytes>
[[gnu::always_inline]] inline void FillBlockWith(const TPixelBlock& Block, uint32_t Pixel)
{
    uint32_t* row = Block.First;
    uint32_t* const end = row + Block.Rows * Block.Stride;
    const size_t stride = Block.Stride;
    if (Block.Width == 1) {   // a grid or frame line down: no row loop per pixel
        for (; row != end; row += stride)
            *row = Pixel;
        return;
    }
    // The plan depends on the width alone, so one serves all the rows. With 16-byte stores, 10
    // pixels take vectors at 0 and 4 and a last one at 6, which overlaps the second but ends with
    // the row.
    const detail::TRowStores<Bytes> stores(Block.Width);
    for (; row != end; row += stride)
        stores.Fill(row, Pixel);
}

template <size_t Bytes>
[[gnu::always_inline]] inline void CopyBlockWith(const TPixelBlock& Block, const uint32_t* From, size_t FromStride)
{
    uint32_t* row = Block.First;
    uint32_t* const end = row + Block.Rows * Block.Stride;
    const size_t stride = Block.Stride;
    const detail::TRowStores<Bytes> stores(Block.Width);
    for (; row != end; row += stride, From += FromStride)
        stores.Copy(row, From);
}

template <size_t Bytes>
[[gnu::always_inline]] inline void CopyBlockInFillWith(const TPixelBlock& Block, size_t Before, const uint32_t* From,
                                                       size_t FromStride, size_t Count, uint32_t Pixel)
{
    uint32_t* row = Block.First;
    uint32_t* const end = row + Block.Rows * Block.Stride;
    const size_t stride = Block.Stride;
    // Before + Count must not exceed Width: the right part is a size_t difference and would wrap
    // to a huge count. Width 20, Before 3 and Count 12 leave 5 pixels.
    const detail::TRowStores<Bytes> before(Before), copied(Count), after(Block.Width - Before - Count);
    for (; row != end; row += stride, From += FromStride) {
        before.Fill(row, Pixel);
        copied.Copy(row + Before, From);
        after.Fill(row + Before + Count, Pixel);
    }
}

#if defined(__x86_64__) || defined(__i386__)
// The attribute allows AVX2 in the marked functions alone. The templates are always_inline so that
// their bodies are compiled inside these functions, under the same setting.
#define QORV_WIDE_STORES __attribute__((target("avx2")))
constexpr size_t WideBytes = 32;
// The CPU data must be set up before it is queried, as this may run ahead of other initialisers. A
// call made before this line has run reads false and takes the 16-byte build.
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

QORV_WIDE_STORES void CopyBlockWide(const TPixelBlock& Block, const uint32_t* From, size_t FromStride)
{
    CopyBlockWith<WideBytes>(Block, From, FromStride);
}

QORV_WIDE_STORES void CopyBlockInFillWide(const TPixelBlock& Block, size_t Before, const uint32_t* From,
                                          size_t FromStride, size_t Count, uint32_t Pixel)
{
    CopyBlockInFillWith<WideBytes>(Block, Before, From, FromStride, Count, Pixel);
}

} // namespace

void FillBlock(const TPixelBlock& Block, uint32_t Pixel)
{
    // The test stays outside the wide function, so a processor without AVX2 never enters code
    // built for it.
    if (HasWideStores)
        FillBlockWide(Block, Pixel);
    else
        FillBlockWith<16>(Block, Pixel);
}

void CopyBlock(const TPixelBlock& Block, const uint32_t* From, size_t FromStride)
{
    if (HasWideStores)
        CopyBlockWide(Block, From, FromStride);
    else
        CopyBlockWith<16>(Block, From, FromStride);
}

void CopyBlockInFill(const TPixelBlock& Block, size_t Before, const uint32_t* From, size_t FromStride, size_t Count,
                     uint32_t Pixel)
{
    if (HasWideStores)
        CopyBlockInFillWide(Block, Before, From, FromStride, Count, Pixel);
    else
        CopyBlockInFillWith<16>(Block, Before, From, FromStride, Count, Pixel);
}

} // namespace vcl
