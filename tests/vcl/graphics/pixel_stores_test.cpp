// The block kernels store exactly their block, whatever its width: every
// width around the vector steps (4, 8, 64 and 128 pixels), on a surface whose
// pixels outside the block must keep their guard value. Both builds of the
// kernels run where the processor has AVX2, the narrow one everywhere.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "vcl/graphics/pixel_stores.h"

using namespace vcl;

namespace {

constexpr uint32_t Guard = 0xDEADBEEFu;
constexpr size_t Stride = 140, Rows = 3, Left = 5;
constexpr size_t WidestBlock = 134;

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

struct TBuild {
    const char* Name;
    const detail::TBlockKernels* Kernels;
};

std::vector<TBuild> KernelBuilds()
{
    std::vector<TBuild> builds{{"narrow", &detail::NarrowBlockKernels}};
    if (detail::WideStores())
        builds.push_back({"wide", &detail::WideBlockKernels});
    return builds;
}

TEST(PixelBlocksTest, FillAndCopyStoreTheBlockAndNothingBesideIt)
{
    for (const TBuild& build : KernelBuilds()) {
        SCOPED_TRACE(build.Name);
        for (size_t width = 0; width <= WidestBlock; ++width) {
            TGuardedSurface filled;
            build.Kernels->Fill(filled.Block(width), 0xFF123456u);
            filled.Expect(width, [](size_t, size_t) { return 0xFF123456u; });

            TGuardedSurface copied;
            const std::vector<uint32_t> source = Source(width);
            build.Kernels->Copy(copied.Block(width), source.data(), width);
            copied.Expect(width, SourcePixel);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

// A cell with the grid line right of it: each row's last pixel takes the
// line's colour, whatever the width, and nothing beside the block changes.
TEST(PixelBlocksTest, FillEndedGivesEachRowsLastPixelItsOwnColour)
{
    constexpr uint32_t Cell = 0xFF123456u, Line = 0xFF808080u;
    for (const TBuild& build : KernelBuilds()) {
        SCOPED_TRACE(build.Name);
        for (size_t width = 0; width <= WidestBlock; ++width) {
            TGuardedSurface filled;
            build.Kernels->FillEnded(filled.Block(width), Cell, Line);
            filled.Expect(width, [width](size_t X, size_t) { return X + 1 == width ? Line : Cell; });
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }
}

// The inline row helpers that code outside the kernels uses.
TEST(PixelBlocksTest, RowHelpersStoreTheRowAndNothingAfterIt)
{
    for (size_t width = 0; width <= WidestBlock; ++width) {
        const std::vector<uint32_t> source = Source(width);

        TGuardedSurface rows;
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

// A line of text on its box: the copied part wherever it lies in the
// block, the rest of the block filled, each at widths around the vector
// steps; and the same with each row's last pixel in a line's colour.
TEST(PixelBlocksTest, CopyInFillCopiesTheInnerPartAndFillsTheRest)
{
    constexpr uint32_t Background = 0xFF00FF00u, Line = 0xFF808080u;
    for (size_t width : {0, 1, 3, 4, 7, 8, 9, 29, 63, 64, 70, 127, 128, 134})
        for (size_t left = 0; left <= width; left += (width > 12 ? 5 : 1))
            for (size_t right = left; right <= width; right += (width > 12 ? 3 : 1))
                for (size_t top = 0; top <= Rows; ++top)
                    for (size_t bottom = top; bottom <= Rows; ++bottom) {
                        const std::vector<uint32_t> source = Source(right - left);
                        const TRect inner{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right),
                                          static_cast<int>(bottom)};
                        for (const TBuild& build : KernelBuilds()) {
                            TGuardedSurface surface;
                            build.Kernels->CopyInFill(surface.Block(width), inner, source.data() + top * (right - left),
                                                      right - left, Background);
                            surface.Expect(width, [&](size_t X, size_t Y) {
                                const bool copied = X >= left && X < right && Y >= top && Y < bottom;
                                return copied ? SourcePixel(X - left, Y) : Background;
                            });
                            if (right < width) {   // with a grid line in the last column
                                TGuardedSurface ended;
                                build.Kernels->CopyInFillEnded(ended.Block(width), inner,
                                                               source.data() + top * (right - left), right - left,
                                                               Background, Line);
                                ended.Expect(width, [&](size_t X, size_t Y) {
                                    const bool copied = X >= left && X < right && Y >= top && Y < bottom;
                                    return copied ? SourcePixel(X - left, Y) : X + 1 == width ? Line : Background;
                                });
                            }
                            if (::testing::Test::HasFatalFailure())
                                FAIL() << build.Name << ", inner " << left << "," << top << " to " << right << ","
                                       << bottom;
                        }
                    }
}

}   // namespace
