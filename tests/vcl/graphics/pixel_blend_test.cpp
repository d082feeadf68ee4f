// Blending a colour over pixels: the span blend that text uses gives what
// the one-pixel blend gives, whatever the span's length and coverage.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "vcl/graphics/pixel_blend.h"

using namespace vcl;

namespace {

// Source over, each channel rounded from the exact quotient.
uint32_t Reference(uint32_t Pixel, uint32_t Rgb, unsigned Alpha)
{
    auto mix = [&](unsigned Source, unsigned Dest) { return (Source * Alpha + Dest * (255 - Alpha) + 127) / 255; };
    const unsigned a = mix(255, Pixel >> 24);
    const unsigned r = mix((Rgb >> 16) & 0xFF, (Pixel >> 16) & 0xFF);
    const unsigned g = mix((Rgb >> 8) & 0xFF, (Pixel >> 8) & 0xFF);
    const unsigned b = mix(Rgb & 0xFF, Pixel & 0xFF);
    return a << 24 | r << 16 | g << 8 | b;
}

TEST(PixelBlendTest, OnePixelMatchesTheExactQuotientForEveryAlpha)
{
    const uint32_t pixels[] = {0x00000000u, 0xFFFFFFFFu, 0x80402010u, 0xFF00FF00u, 0x01FE7F80u};
    const uint32_t colours[] = {0x000000u, 0xFFFFFFu, 0x123456u, 0xFF0080u};
    for (uint32_t pixel : pixels) {
        for (uint32_t rgb : colours) {
            for (unsigned alpha = 0; alpha <= 255; ++alpha) {
                uint32_t blended = pixel;
                BlendPixel(blended, rgb, alpha);
                ASSERT_EQ(blended, Reference(pixel, rgb, alpha)) << std::hex << pixel << " " << rgb << " " << alpha;
            }
        }
    }
}

// Lengths around the vector steps (pairs, blocks of eight), coverage random,
// all clear or all full in blocks, so that every path of the span meets every other.
TEST(PixelBlendTest, SpanGivesWhatOnePixelGivesForEveryLengthAndCoverage)
{
    std::mt19937 random(15);
    enum TCoverage { Random, Blocks, Halves };
    for (TCoverage kind : {Random, Blocks, Halves}) {
        for (size_t length = 0; length <= 35; ++length) {
            for (int trial = 0; trial < 40; ++trial) {
                std::vector<uint32_t> pixels(length + 1), expected(length + 1);
                std::vector<uint8_t> coverage(length + 1);
                const uint32_t rgb = random() & 0xFFFFFFu;
                for (size_t i = 0; i < length; ++i) {
                    pixels[i] = random();
                    coverage[i] = kind == Random   ? static_cast<uint8_t>(random())
                                  : kind == Blocks ? static_cast<uint8_t>((i / 8 + trial) % 2 ? 255 : 0)
                                                   : static_cast<uint8_t>(i < length / 2 ? 0 : 255);
                    expected[i] = Reference(pixels[i], rgb, coverage[i]);
                }
                pixels[length] = expected[length] = 0xDEADBEEFu;   // past the end: untouched
                BlendSpan(pixels.data(), coverage.data(), length, rgb);
                ASSERT_EQ(pixels, expected) << "length " << length << ", coverage kind " << kind;
            }
        }
    }
}

}   // namespace
