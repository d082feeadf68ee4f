/*
 * Checks that bitmaps survive the trip through PNG and BMP, on disk and as bytes in memory. One
 * small picture of known pixels is saved, loaded and compared, while BMP variants that are only
 * read here are assembled byte by byte from a header builder. Failing loads are run on a bitmap
 * that already holds the picture, so that the pixels left afterwards can be compared too. Files
 * live in a directory that the fixture creates before a test body and deletes after it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "tests/vcl/graphics/graphics_fixture.h"
#include "vcl/graphics/bitmap.h"

namespace vcl::test {
namespace {

// A scratch directory for the files of one test, removed afterwards.
class ImageFileTest : public testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's directory;
    // tests within one process use the same path in turn.
    ImageFileTest() : FDir(std::filesystem::temp_directory_path() / ("qorv-images-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(FDir);
    }
    ~ImageFileTest() override { std::filesystem::remove_all(FDir); }

    std::string File(const std::string& Name) const { return (FDir / Name).string(); }
    std::string Write(const std::string& Name, const std::vector<uint8_t>& Bytes) const
    {
        std::ofstream out(File(Name), std::ios::binary);
        out.write(reinterpret_cast<const char*>(Bytes.data()), static_cast<std::streamsize>(Bytes.size()));
        // The stream is closed when the function returns, so the bytes are flushed before the
        // caller opens the path.
        return File(Name);
    }

    // 5 x 3 (an odd width, so BMP rows carry padding) with distinct pixels.
    static void MakeImage(TBitmap& Bitmap, uint8_t Alpha = 0xFF)
    {
        Bitmap.SetSize(5, 3);
        // The factors keep each channel within a byte, so none spills into its neighbour: the
        // largest, at (4, 2), are red 200, green 200 and blue 57, giving 0xFFC8C839 when opaque.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                Bitmap.Surface().At(x, y) = static_cast<uint32_t>(Alpha) << 24 | static_cast<uint32_t>(x * 50) << 16 |
                                            static_cast<uint32_t>(y * 100) << 8 | static_cast<uint32_t>(x * y * 7 + 1);
    }

private:
    std::filesystem::path FDir;
};

// Little-endian builder for hand-made BMP files.
struct TBytes {
    std::vector<uint8_t> Data;
    TBytes& U8(uint32_t V) { return Data.push_back(static_cast<uint8_t>(V)), *this; }
    // U8 keeps only the low byte, so V needs no mask here: 0x1234 is stored as 34 12.
    TBytes& U16(uint32_t V) { return U8(V).U8(V >> 8); }
    TBytes& U32(uint32_t V) { return U16(V & 0xFFFF).U16(V >> 16); }
    // Writes 14 bytes of file header and 40 of info header, leaving both size fields 0. Offset
    // must count what the caller appends before the pixels, such as masks or a palette. A negative
    // Height is stored in two's complement, -2 as 0xFFFFFFFE.
    TBytes& Bmp(int Width, int Height, int Bits, uint32_t Compression, uint32_t Offset, uint32_t Colors = 0)
    {
        U8('B').U8('M').U32(0).U32(0).U32(Offset);
        U32(40).U32(static_cast<uint32_t>(Width)).U32(static_cast<uint32_t>(Height));
        U16(1).U16(static_cast<uint32_t>(Bits));
        return U32(Compression).U32(0).U32(2835).U32(2835).U32(Colors).U32(0);
    }
};

TEST_F(ImageFileTest, SavedFilesLoadBackPixelForPixel)
{
    struct Case {
        const char* Name;
        uint8_t Alpha;
    };
    // Only a PNG case is translucent: the BMP is written with 24 bits a pixel, which has no room
    // for alpha, so its pixels compare equal only when opaque.
    const Case cases[] = {{"opaque.png", 0xFF}, {"translucent.png", 0x80}, {"image.bmp", 0xFF}, {"UPPER.BMP", 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap original, loaded;
        MakeImage(original, c.Alpha);
        original.SaveToFile(File(c.Name));
        loaded.LoadFromFile(File(c.Name));
        EXPECT_EQ(loaded.Width(), 5);
        EXPECT_EQ(loaded.Height(), 3);
        EXPECT_EQ(loaded.Surface().Pixels(), original.Surface().Pixels());
    }
}

TEST_F(ImageFileTest, BmpWritesTwentyFourBitRowsBottomUp)
{
    TBitmap bitmap;
    MakeImage(bitmap);
    const std::vector<uint8_t> bytes = bitmap.SaveToBytes();
    ASSERT_EQ(bytes.size(), 54u + 3 * 16);   // 5 pixels of 3 bytes padded to 16
    EXPECT_EQ(bytes[28], 24);                // bits per pixel
    // The first row in the file is the bottom row: pixel (0, 2) is 00 C8 01.
    EXPECT_EQ(bytes[54], 0x01);
    // Bytes run blue, green, red, so this is green: y * 100 with y = 2.
    EXPECT_EQ(bytes[55], 200);
    EXPECT_EQ(bytes[56], 0x00);
    TBitmap back;
    back.LoadFromBytes(bytes);
    EXPECT_EQ(back.Surface().Pixels(), bitmap.Surface().Pixels());
}

TEST_F(ImageFileTest, ReadsFourBitPaletteBitmaps)
{
    // 3 x 2, bottom-up, a palette of four colours; rows padded to 4 bytes.
    TBytes bmp;
    bmp.Bmp(3, 2, 4, 0, 14 + 40 + 4 * 4, 4);
    bmp.U32(0x000000).U32(0x808000).U32(0xFF0000).U32(0x00FF00);   // black, olive, red, lime as BGRX
    // The high half of a byte is the left pixel: 0x12 0x30 gives indices 1, 2, 3 and one unused
    // half, then two bytes of padding.
    bmp.U8(0x12).U8(0x30).U8(0).U8(0);                             // bottom row: olive, red, lime
    bmp.U8(0x03).U8(0x20).U8(0).U8(0);                             // top row: black, lime, red
    TBitmap bitmap;
    bitmap.LoadFromFile(Write("palette.bmp", bmp.Data));
    ASSERT_EQ(bitmap.Width(), 3);
    ASSERT_EQ(bitmap.Height(), 2);
    TCanvas& c = *bitmap.Canvas();
    EXPECT_EQ(c.Pixel(0, 0), clBlack);
    EXPECT_EQ(c.Pixel(1, 0), clLime);
    EXPECT_EQ(c.Pixel(2, 0), clRed);
    EXPECT_EQ(c.Pixel(0, 1), clOlive);
    EXPECT_EQ(c.Pixel(1, 1), clRed);
    EXPECT_EQ(c.Pixel(2, 1), clLime);
}

TEST_F(ImageFileTest, ReadsThirtyTwoBitBitmapsTopDownAndMasked)
{
    struct Case {
        const char* Name;
        uint32_t Compression;
        uint32_t Masks[3];    // red, green, blue after the header, for BI_BITFIELDS
        uint32_t Pixels[2];   // as stored
    };
    const Case cases[] = {
        {"plain BGRX", 0, {}, {0x00FF0000, 0x000000FF}},
        {"masked RGBX", 3, {0x000000FF, 0x0000FF00, 0x00FF0000}, {0x000000FF, 0x00FF0000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBytes bmp;
        // The three masks take 12 bytes between header and pixels, which moves the pixels from 54
        // to 66.
        const uint32_t offset = 14 + 40 + (c.Compression ? 12 : 0);
        bmp.Bmp(1, -2, 32, c.Compression, offset);   // a negative height: top-down
        if (c.Compression)
            bmp.U32(c.Masks[0]).U32(c.Masks[1]).U32(c.Masks[2]);
        bmp.U32(c.Pixels[0]).U32(c.Pixels[1]);
        TBitmap bitmap;
        bitmap.LoadFromBytes(bmp.Data);
        ASSERT_EQ(bitmap.Height(), 2);
        // The top byte of both stored pixels is 0, so the opaque alpha expected here has to come
        // from the loader.
        EXPECT_EQ(bitmap.Surface().At(0, 0), 0xFFFF0000u);   // red, opaque
        EXPECT_EQ(bitmap.Surface().At(0, 1), 0xFF0000FFu);   // blue
    }
}

TEST_F(ImageFileTest, BadFilesRaiseNamingTheFileAndLeaveTheBitmap)
{
    TBitmap good;
    MakeImage(good);
    const std::vector<uint8_t> bmp = good.SaveToBytes();
    // Leaves 92 of 102 bytes: the header is whole, but the last stored row has only 6 of its 16.
    std::vector<uint8_t> truncated(bmp.begin(), bmp.end() - 10);
    std::vector<uint8_t> png;
    good.SaveToFile(File("good.png"));
    {
        std::ifstream in(File("good.png"), std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    png.resize(png.size() / 2);
    TBytes rle;
    rle.Bmp(2, 2, 8, 1, 54);
    TBytes huge;
    // The header claims 2^40 pixels, a count that wraps to 0 in 32 bits, and no pixel data follows
    // it.
    huge.Bmp(1 << 20, 1 << 20, 24, 0, 54);

    struct Case {
        const char* Name;
        std::vector<uint8_t> Bytes;
    };
    const Case cases[] = {
        {"truncated.bmp", truncated}, {"truncated.png", png},  {"text.bmp", {'h', 'e', 'l', 'l', 'o'}},
        {"rle.bmp", rle.Data},        {"huge.bmp", huge.Data}, {"empty.png", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TBitmap bitmap;
        MakeImage(bitmap);
        const std::string path = Write(c.Name, c.Bytes);
        try {
            bitmap.LoadFromFile(path);
            // Records the failure without leaving the test, so the pixels and the remaining cases
            // are still checked.
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message().find(path), std::string::npos) << e.Message();
        }
        EXPECT_EQ(bitmap.Surface().Pixels(), good.Surface().Pixels());
    }
    TBitmap bitmap;
    EXPECT_THROW(bitmap.LoadFromFile(File("missing.png")), EReadError);
    // An empty bitmap also raises EInvalidGraphic when saved, so without a picture the next check
    // would pass whatever the extension.
    MakeImage(bitmap);
    EXPECT_THROW(bitmap.SaveToFile(File("image.gif")), EInvalidGraphic);
    EXPECT_THROW(bitmap.SaveToFile(File("no/such/dir/image.png")), EOutOfResources);
}

TEST_F(ImageFileTest, AnEmptyBitmapTravelsAsNoBytes)
{
    TBitmap empty, bitmap;
    EXPECT_TRUE(empty.SaveToBytes().empty());
    // Filled first, so that Empty() below shows that loading no bytes cleared it.
    MakeImage(bitmap);
    bitmap.LoadFromBytes({});
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_THROW(empty.SaveToFile(File("empty.png")), EInvalidGraphic);
}

}   // namespace
}   // namespace vcl::test
