// The package information and version resources, the UTF-16 text of
// resources, and the 4-bit bitmap writer the palette pictures use.
#include <gtest/gtest.h>

#include "vcl/designer/package_format.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/bmp_codec.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

namespace {

TEST(PackageFormatTest, PackageInfoReadsBackAndRefusesBrokenData)
{
    const TPackageInfo info{true, false, {"rtl", "vcl40"}, {"unit1", "unit2"}};
    const std::vector<uint8_t> bytes = EncodePackageInfo(info);
    EXPECT_EQ(DecodePackageInfo(bytes), info);
    EXPECT_EQ(bytes[0], 1);   // design time only
    for (size_t cut : {size_t{0}, size_t{3}, size_t{8}, bytes.size() - 1}) {
        SCOPED_TRACE(cut);
        EXPECT_THROW(DecodePackageInfo(std::span(bytes).first(cut)), EReadError);
    }
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_THROW(DecodePackageInfo(longer), EReadError);
    std::vector<uint8_t> huge = bytes;
    huge[4] = 0xFF;   // a count far beyond the data
    huge[7] = 0x7F;
    EXPECT_THROW(DecodePackageInfo(huge), EReadError);
}

TEST(PackageFormatTest, VersionInfoIsTheWindowsLayout)
{
    TVersionInfo info;
    info.FileVersion = {1, 2, 3, 4};
    info.ProductVersion = {5, 6, 7, 8};
    info.StringTables = {{"040904B0", {{"FileVersion", "1.2.3.4"}, {"Comments", ""}, {"ProductName", "Qörv"}}}};
    info.Translations = {{0x0409, 0x04B0}};
    const std::vector<uint8_t> bytes = EncodeVersionInfo(info);
    EXPECT_EQ(DecodeVersionInfo(bytes), info);
    // wLength, wValueLength 52 (VS_FIXEDFILEINFO), wType 0, "VS_VERSION_INFO" in UTF-16.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, static_cast<int>(bytes.size()));
    EXPECT_EQ(bytes[2] | bytes[3] << 8, 52);
    EXPECT_EQ(Utf16ToUtf8(std::span(bytes).subspan(6, 30)), "VS_VERSION_INFO");
    const size_t fixed = 40;   // 6 + 32 bytes of key and terminator, aligned to 4
    EXPECT_EQ(bytes[fixed] | bytes[fixed + 1] << 8 | bytes[fixed + 2] << 16 | bytes[fixed + 3] << 24, 0xFEEF04BD);
    EXPECT_THROW(DecodeVersionInfo(std::span(bytes).first(60)), EReadError);
    EXPECT_EQ(VersionToString(info.ProductVersion), "5.6.7.8");
}

TEST(PackageFormatTest, Utf16CoversTheWholeRange)
{
    const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x93\x85";   // a, é, €, a calendar emoji
    const std::vector<uint8_t> bytes = Utf8ToUtf16(text);
    EXPECT_EQ(bytes.size(), 2u * 5);   // the emoji takes a surrogate pair
    EXPECT_EQ(Utf16ToUtf8(bytes), text);
    EXPECT_THROW(Utf8ToUtf16("\xC3"), EConvertError);
    EXPECT_THROW(Utf8ToUtf16("\x80"), EConvertError);
}

TEST(Bmp4Test, WritesA16ColourImageThatReadsBack)
{
    const auto& vga = VgaPalette();
    TPixelSurface pixels(5, 3, vga[3]);
    pixels.At(0, 0) = vga[15];
    pixels.At(4, 2) = vga[9];
    pixels.At(1, 1) = vga[12];
    const std::vector<uint8_t> bmp = EncodeBmp4(pixels, vga);
    const auto u16 = [&](size_t At) { return bmp[At] | bmp[At + 1] << 8; };
    const auto u32 = [&](size_t At) { return static_cast<uint32_t>(u16(At) | u16(At + 2) << 16); };
    EXPECT_EQ(u16(28), 4);                          // bits per pixel
    EXPECT_EQ(u32(30), 0u);                         // BI_RGB: uncompressed
    EXPECT_EQ(u32(46), 16u);                        // colours used
    EXPECT_EQ(u32(10), 14u + 40 + 64);              // pixels after the palette
    EXPECT_EQ(bmp.size(), 14u + 40 + 64 + 3 * 4);   // rows of 5 nibbles padded to 4 bytes
    EXPECT_EQ(bmp[14 + 40 + 3 * 4 + 1], 0x80);      // palette entry 3 (olive) as blue, green, red
    EXPECT_EQ(bmp[14 + 40 + 3 * 4 + 2], 0x80);
    EXPECT_EQ(bmp[118], 0x33);   // bottom row first: olive, olive
    EXPECT_EQ(bmp[120], 0x90);   // ... red in the high nibble of the fifth pixel
    const TPixelSurface back = DecodeBmp(bmp, "test");
    EXPECT_EQ(back.Pixels(), pixels.Pixels());

    pixels.At(2, 2) = 0xFF123456;
    EXPECT_THROW(EncodeBmp4(pixels, vga), EInvalidGraphic);
}

}   // namespace
