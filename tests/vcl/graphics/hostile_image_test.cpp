// Crafted image files: headers that claim far more pixels than their data
// holds, decompression bombs, images beyond the pixel cap, and BMP channel
// masks with gaps. Each is refused with EInvalidGraphic or decoded exactly.
#include <gtest/gtest.h>
#include <png.h>

#include <chrono>
#include <csetjmp>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "tests/vcl/graphics/crafted_png.h"
#include "vcl/graphics/bitmap.h"

namespace vcl::test {
namespace {

// An image written through libpng's own row interface, so that any of its
// kinds (palette, grey, 16 bits, interlaced) can be made.
std::vector<uint8_t> WritePng(int Width, int Height, int Depth, int ColorType, bool Interlaced,
                              const std::vector<std::vector<uint8_t>>& Rows, const std::vector<png_color>& Palette = {},
                              const std::vector<uint8_t>& Alphas = {})
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports an error by jumping back to this point, where setjmp then returns non-zero.
    // The structures are freed and the empty result goes with a recorded test failure.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        ADD_FAILURE() << "libpng could not write the test image";
        return {};
    }
    png_set_write_fn(
        png, &out,
        [](png_structp P, png_bytep Bytes, size_t Length) {
            // The io pointer is the address of out passed to png_set_write_fn, so successive
            // pieces of the file are appended in order.
            auto* o = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(P));
            o->insert(o->end(), Bytes, Bytes + Length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(Width), static_cast<png_uint_32>(Height), Depth, ColorType,
                 Interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette and its alphas have to be set before png_write_info, which writes the chunks
    // that precede the image data.
    if (!Palette.empty())
        png_set_PLTE(png, info, Palette.data(), static_cast<int>(Palette.size()));
    if (!Alphas.empty())
        png_set_tRNS(png, info, Alphas.data(), static_cast<int>(Alphas.size()), nullptr);
    png_write_info(png, info);
    // png_write_image takes an array of row pointers and handles the interlace passes itself, so
    // callers supply plain full rows in either mode. The cast is needed only because the interface
    // takes non-const pointers.
    std::vector<png_bytep> rows;
    for (const auto& row : Rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

template <typename F>
double Seconds(F&& Step)
{
    // The steady clock cannot be set back during the measurement, unlike the wall clock.
    const auto start = std::chrono::steady_clock::now();
    Step();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(HostileImageTest, CraftedPngsAreRefusedBeforeTheirClaimsCostMemory)
{
    TPngBytes claim;   // 65 bytes that claim a gigabyte of pixels
    claim.Header(1000000, 268, 8, 6);
    claim.Chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    claim.End();
    TPngBytes claimWithinCap;   // as few bytes for 64 megapixels
    // 64000000 pixels stay below the limit of 67108864, so the size check lets this pass and the
    // refusal has to come from comparing the claim with the little data present.
    claimWithinCap.Header(8000, 8000, 8, 6);
    claimWithinCap.Chunk("IDAT", {0x78, 0x9C, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01});
    claimWithinCap.End();
    TPngBytes bomb;   // 268 megapixels of zeros in about 260 KB
    bomb.Header(16384, 16384, 8, 0);
    bomb.ZeroRows(16384, 16384);
    bomb.End();
    TPngBytes capped;   // just past the cap: 8192 x 8193
    // 8192 * 8192 is exactly the limit of 67108864, so a single extra row is the smallest step
    // beyond it at this width.
    capped.Header(8192, 8193, 8, 0);
    capped.ZeroRows(8192, 8193);
    capped.End();
    TPngBytes longChunk;   // a text chunk whose length claims 2 GB of a 60-byte file
    longChunk.Header(16, 16, 8, 0);
    longChunk.Chunk("zTXt", {'a', 0, 0, 0x78, 0x9C});
    // The signature takes 8 bytes and the header chunk 25 (length 4, type 4, body 13, CRC 4), so
    // the next chunk starts at 33. Its four length bytes become 0x7FFFFFFF. The CRC covers only
    // type and body, so it still matches.
    longChunk.Data[33] = 0x7F;   // its length field, after the signature and the header chunk
    longChunk.Data[34] = longChunk.Data[35] = longChunk.Data[36] = 0xFF;
    TPngBytes shortRows;   // 64 KB of noise: 8 of 8000 rows, enough data to look plausible
    shortRows.Header(8000, 8000, 8, 0);
    // Noise hardly compresses, so the eight rows stay near 8 * 8001 bytes. The file is then long
    // enough to get past a check on length alone, and the missing rows show up only while
    // decoding.
    shortRows.GreyRows(8000, 8, true);
    shortRows.End();

    struct Case {
        const char* Name;
        // A reference, so the builders above must outlive the table; this avoids copying the
        // files.
        const std::vector<uint8_t>& Bytes;
        const char* Complaint;
    };
    const Case cases[] = {
        {"claim", claim.Data, "beyond the limit"},
        {"claim within the cap", claimWithinCap.Data, "too short"},
        {"bomb", bomb.Data, "beyond the limit of 67108864 pixels"},
        {"capped", capped.Data, "beyond the limit"},
        {"short rows", shortRows.Data, ""},
        {"long chunk", longChunk.Data, "claims 2147483647 bytes"},
    };
    // Guards the test data itself: the files must stay tiny beside what their headers claim, or
    // the cases would prove nothing.
    EXPECT_LT(claim.Data.size(), 70u);
    EXPECT_LT(bomb.Data.size(), 300000u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap bitmap;
        // Gives the bitmap something to lose: after the refused load its width must still be 3.
        bitmap.SetSize(3, 3);
        const double seconds = Seconds([&] {
            try {
                bitmap.LoadFromBytes(c.Bytes, c.Name);
                // Reached only if the load returns normally. The handler below takes just
                // EInvalidGraphic, so another exception type also fails the test.
                ADD_FAILURE() << "no exception";
            } catch (const EInvalidGraphic& e) {
                EXPECT_NE(e.Message().find(c.Name), std::string::npos) << e.Message();
                EXPECT_NE(e.Message().find(c.Complaint), std::string::npos) << e.Message();
            }
        });
        EXPECT_LT(seconds, 5.0);   // no gigabyte filled first (generous: the machine is shared)
        EXPECT_EQ(bitmap.Width(), 3);
    }
}

// Every kind of PNG decodes to the same 32-bit pixels, interlaced or not:
// each row is decoded straight into the surface.
TEST(HostileImageTest, EveryKindOfPngDecodesToTheSamePixels)
{
    // An odd width leaves half a byte over in the 4-bit rows, and neither side is a multiple of 8,
    // so the interlaced images have incomplete blocks at their edges.
    const int width = 13, height = 11;
    auto expected = [](int X, int Y) {
        // Laid out as alpha, red, green, blue from the top byte down. At (2, 1) red is 38, green
        // 23 and blue 21, which gives 0xFF261715. The different factors make swapped channels or
        // axes visible.
        return 0xFF000000u | static_cast<uint32_t>(X * 19 % 256) << 16 | static_cast<uint32_t>(Y * 23 % 256) << 8 |
               static_cast<uint32_t>((X + Y) * 7 % 256);
    };
    std::vector<std::vector<uint8_t>> rgb(height), rgb16(height), rgba(height), gray(height), grayAlpha(height),
        palette(height);
    std::vector<png_color> colors;
    for (int i = 0; i < 16; ++i)
        colors.push_back(
            {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 16), static_cast<png_byte>(i * 3)});
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = expected(x, y);
            const uint8_t r = static_cast<uint8_t>(p >> 16), g = static_cast<uint8_t>(p >> 8),
                          b = static_cast<uint8_t>(p);
            rgb[static_cast<size_t>(y)].insert(rgb[static_cast<size_t>(y)].end(), {r, g, b});
            // Repeating the byte makes the 16-bit sample r * 257, which comes to r in 8 bits
            // whether the decoder drops the low byte or scales.
            rgb16[static_cast<size_t>(y)].insert(rgb16[static_cast<size_t>(y)].end(), {r, r, g, g, b, b});
            // Alpha runs from 0 in the first column to 120 in the last, so the fully transparent
            // case is included.
            rgba[static_cast<size_t>(y)].insert(rgba[static_cast<size_t>(y)].end(),
                                                {r, g, b, static_cast<uint8_t>(x * 10)});
            gray[static_cast<size_t>(y)].push_back(r);
            grayAlpha[static_cast<size_t>(y)].insert(grayAlpha[static_cast<size_t>(y)].end(),
                                                     {r, static_cast<uint8_t>(y * 20)});
        }
        // The left pixel sits in the high half of the byte: row 0 at x = 2 stores 0x23. The
        // thirteenth pixel has no neighbour, so the low half of the seventh byte is padding.
        for (int x = 0; x < width; x += 2)   // 4-bit indexes, two to a byte
            palette[static_cast<size_t>(y)].push_back(static_cast<uint8_t>((x + y) % 16 << 4 | (x + y + 1) % 16));
    }
    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
        std::function<uint32_t(int, int)> Pixel;
    };
    const auto opaque = [&](int X, int Y) { return expected(X, Y); };
    // The colour is expected unchanged beside its alpha, not multiplied by it, even in the first
    // column where alpha is 0.
    const auto withAlpha = [&](int X, int Y) {
        return (expected(X, Y) & 0x00FFFFFFu) | static_cast<uint32_t>(X * 10) << 24;
    };
    const auto grey = [&](int X, int Y) {
        const uint32_t v = expected(X, Y) >> 16 & 0xFF;
        return 0xFF000000u | v << 16 | v << 8 | v;
    };
    const auto greyAlpha = [&](int X, int Y) {
        return (grey(X, Y) & 0x00FFFFFFu) | static_cast<uint32_t>(Y * 20) << 24;
    };
    // Repeats the index formula used to pack the palette rows; the two must change together.
    const auto indexed = [&](int X, int Y) {
        const png_color c = colors[static_cast<size_t>((X + Y) % 16)];
        const uint32_t alpha = (X + Y) % 16 == 3 ? 0x40 : 0xFF;   // entry 3 is translucent
        return alpha << 24 | static_cast<uint32_t>(c.red) << 16 | static_cast<uint32_t>(c.green) << 8 | c.blue;
    };
    // One alpha for each of the 16 palette entries, opaque except entry 3, matching the test in
    // indexed.
    std::vector<uint8_t> alphas(16, 0xFF);
    alphas[3] = 0x40;
    const Case cases[] = {
        {"RGB", WritePng(width, height, 8, PNG_COLOR_TYPE_RGB, false, rgb), opaque},
        {"RGB interlaced", WritePng(width, height, 8, PNG_COLOR_TYPE_RGB, true, rgb), opaque},
        {"RGB 16 bits", WritePng(width, height, 16, PNG_COLOR_TYPE_RGB, false, rgb16), opaque},
        {"RGBA interlaced", WritePng(width, height, 8, PNG_COLOR_TYPE_RGBA, true, rgba), withAlpha},
        {"grey", WritePng(width, height, 8, PNG_COLOR_TYPE_GRAY, false, gray), grey},
        {"grey and alpha", WritePng(width, height, 8, PNG_COLOR_TYPE_GRAY_ALPHA, true, grayAlpha), greyAlpha},
        {"4-bit palette with tRNS", WritePng(width, height, 4, PNG_COLOR_TYPE_PALETTE, false, palette, colors, alphas),
         indexed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap bitmap;
        bitmap.LoadFromBytes(c.Bytes, c.Name);
        ASSERT_EQ(bitmap.Width(), width);
        ASSERT_EQ(bitmap.Height(), height);
        // Counting the mismatches gives one failure per image instead of up to 143, one for each
        // pixel.
        int wrong = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                wrong += bitmap.Surface().At(x, y) != c.Pixel(x, y);
        EXPECT_EQ(wrong, 0) << "first " << std::hex << bitmap.Surface().At(0, 0) << " for " << c.Pixel(0, 0);
    }
}

// Channel masks with gaps gather their own bits only: nothing of another
// channel leaks in, whatever lies between the mask's bits.
TEST(HostileImageTest, BmpMasksWithGapsDecodeOnlyTheirOwnBits)
{
    struct Case {
        const char* Name;
        // A zero alpha mask means the file has no alpha channel, and those cases expect an opaque
        // pixel.
        uint32_t Masks[4];   // red, green, blue, alpha
        uint32_t Stored;
        uint32_t Pixel;
    };
    // Mask 0x55 picks bits 6, 4, 2 and 0. Stored 0x44 has bits 6 and 2 set, which gather to 1010,
    // or 10 of 15, and scale to 170 = 0xAA. The split blue mask gathers eight bits, so its low
    // half alone gives 15 of 255 = 0x0F.
    const Case cases[] = {
        // Red takes every other bit of the low byte, green the bits between.
        {"interleaved, all red", {0x55, 0xAA, 0xFF00, 0}, 0x00000055, 0xFFFF0000},
        {"interleaved, all green", {0x55, 0xAA, 0xFF00, 0}, 0x000000AA, 0xFF00FF00},
        {"interleaved, red 1010", {0x55, 0xAA, 0xFF00, 0}, 0x00000044, 0xFFAA0000},
        {"split blue", {0x00FF0000, 0x0000FF00, 0xF000000F, 0}, 0xF000000F, 0xFF0000FF},
        {"split blue, low half", {0x00FF0000, 0x0000FF00, 0xF000000F, 0}, 0x0000000F, 0xFF00000F},
        {"contiguous", {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, 0x80123456, 0x80123456},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::vector<uint8_t> bmp;
        // BMP fields are little-endian, low byte first; u32 builds on this by writing the low half
        // before the high one.
        auto u16 = [&](uint32_t V) {
            bmp.push_back(static_cast<uint8_t>(V)), bmp.push_back(static_cast<uint8_t>(V >> 8));
        };
        auto u32 = [&](uint32_t V) { u16(V & 0xFFFF), u16(V >> 16); };
        bmp = {'B', 'M'};
        // The file size is left at 0, so the decoder must not depend on it. The last value is
        // where the pixels start: 14 bytes of file header plus 56 of image header.
        u32(0), u32(0), u32(14 + 56);
        // A 1 x 1 image of 32 bits per pixel, whose compression value 3 says that channel masks
        // are given. These fields take 40 bytes, and the four masks that follow complete the 56.
        u32(56), u32(1), u32(1), u16(1), u16(32), u32(3), u32(4), u32(2835), u32(2835), u32(0), u32(0);
        for (uint32_t mask : c.Masks)
            u32(mask);
        // One 32-bit pixel is a whole row, already a multiple of four bytes, so no padding is
        // needed.
        u32(c.Stored);
        TBitmap bitmap;
        bitmap.LoadFromBytes(bmp, c.Name);
        ASSERT_EQ(bitmap.Width(), 1);
        EXPECT_EQ(bitmap.Surface().At(0, 0), c.Pixel) << std::hex << bitmap.Surface().At(0, 0);
    }
}

}   // namespace
}   // namespace vcl::test
