// The block kernels store exactly their block, whatever its width: every
// width around the vector steps (4, 8 and 64 pixels), on a surface whose
// pixels outside the block must keep their guard value.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vcl/graphics/device_context.h"

using namespace vcl;

namespace {

constexpr uint32_t Guard = 0xDEADBEEFu;
constexpr size_t Stride = 90, Rows = 3, Left = 5;

struct TGuardedSurface {
    std::vector<uint32_t> Pixels = std::vector<uint32_t>(Stride * (Rows + 2), Guard);
    TPixelBlock Block(size_t Width) { return {Pixels.data() + Stride + Left, Stride, Width, Rows}; }
    // What the pixel at (X, Y) of the surface should hold: Inside(x, y) within the block, Guard around it.
    template <class TInside>
    void Expect(size_t Width, const TInside& Inside) const
    {
        for (size_t y = 0; y < Rows + 2; ++y)
            for (size_t x = 0; x < Stride; ++x) {
                const bool inside = y >= 1 && y <= Rows && x >= Left && x < Left + Width;
                ASSERT_EQ(Pixels[y * Stride + x], inside ? Inside(x - Left, y - 1) : Guard)
                    << "width " << Width << " at " << x << "," << y;
            }
    }
};

uint32_t SourcePixel(size_t X, size_t Y)
{
    return 0xFF000000u | static_cast<uint32_t>(Y << 8 | X);
}

std::vector<uint32_t> Source(size_t Width)
{
    std::vector<uint32_t> source(Width * Rows + 1);
    for (size_t y = 0; y < Rows; ++y)
        for (size_t x = 0; x < Width; ++x)
            source[y * Width + x] = SourcePixel(x, y);
    return source;
}

TEST(PixelBlocksTest, FillAndCopyStoreTheBlockAndNothingBesideIt)
{
    for (size_t width = 0; width <= 70; ++width) {
        TGuardedSurface filled;
        FillBlock(filled.Block(width), 0xFF123456u);
        filled.Expect(width, [](size_t, size_t) { return 0xFF123456u; });

        TGuardedSurface copied;
        const std::vector<uint32_t> source = Source(width);
        CopyBlock(copied.Block(width), source.data(), width);
        copied.Expect(width, SourcePixel);

        TGuardedSurface rows;   // the inline row helpers that code outside the kernels uses
        FillPixels(rows.Pixels.data() + Stride + Left, width, 0xFF654321u);
        CopyPixels(rows.Pixels.data() + 2 * Stride + Left, source.data(), width);
        for (size_t x = 0; x < width; ++x) {
            ASSERT_EQ(rows.Pixels[Stride + Left + x], 0xFF654321u) << width;
            ASSERT_EQ(rows.Pixels[2 * Stride + Left + x], SourcePixel(x, 0)) << width;
        }
        ASSERT_EQ(rows.Pixels[Stride + Left + width], Guard) << width;
        ASSERT_EQ(rows.Pixels[2 * Stride + Left + width], Guard) << width;
    }
}

} // namespace
