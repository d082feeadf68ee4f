/*
 * Turns BMP bytes into a pixel surface and back. Decoding runs through a short-lived TBmpReader:
 * ReadHeaders fills FLayout with size, depth, masks and palette, Read checks these against each
 * other and against the data's length, and ReadRow then converts one row at a time. The byte
 * readers do no bounds checks, so a call to Need has to cover a range before it is read. Both
 * encoders start from BmpHeaders and append what follows in file order: the palette if there is
 * one, then rows from the bottom up, padded to four bytes.
 */
#include "vcl/graphics/bmp_codec.h"

#include <algorithm>
#include <bit>

#include "vcl/graphics/bitmap.h"

namespace vcl {

namespace {

constexpr size_t FileHeaderSize = 14;
constexpr uint32_t CoreHeaderSize = 12, InfoHeaderSize = 40;
constexpr uint32_t BI_RGB = 0, BI_BITFIELDS = 3, BI_ALPHABITFIELDS = 6;

// Little-endian, without a bounds check: the caller has to have passed the end of the range to
// Need.
uint32_t Read16(std::span<const uint8_t> Data, size_t At)
{
    return static_cast<uint32_t>(Data[At] | Data[At + 1] << 8);
}

uint32_t Read32(std::span<const uint8_t> Data, size_t At)
{
    return Read16(Data, At) | Read16(Data, At + 2) << 16;
}

// An opaque pixel from blue, green, red bytes (palette entries and 24-bit pixels).
uint32_t FromBgr(const uint8_t* Bytes)
{
    return 0xFF000000u | static_cast<uint32_t>(Bytes[2]) << 16 | static_cast<uint32_t>(Bytes[1]) << 8 | Bytes[0];
}

void Write16(std::vector<uint8_t>& Out, uint32_t Value)
{
    Out.push_back(static_cast<uint8_t>(Value));
    Out.push_back(static_cast<uint8_t>(Value >> 8));
}

void Write32(std::vector<uint8_t>& Out, uint32_t Value)
{
    Write16(Out, Value & 0xFFFF);
    Write16(Out, Value >> 16);
}

// One channel of a masked pixel, widened to 8 bits. A mask's bits need not
// be contiguous: they are gathered, highest first, into one value of as
// many bits, so no bit of another channel can leak in.
struct TChannel {
    uint32_t Mask = 0;
    int Shift = 0;
    int Bits = 0;
    bool Contiguous = true;

    explicit TChannel(uint32_t AMask) : Mask(AMask)
    {
        // A zero mask must skip this: countr_zero would give 32, and shifting a 32-bit value by 32
        // is undefined.
        if (Mask) {
            Shift = std::countr_zero(Mask);
            Bits = std::popcount(Mask);
            // The mask is one run when the ones counted from its lowest set bit are all it has.
            // 0x7C00 gives Shift 10, Bits 5 and a run of 5; 0b101 has two bits but a run of 1, so
            // Gather takes the slow path.
            Contiguous = std::popcount(Mask >> Shift) == std::countr_one(Mask >> Shift);
        }
    }
    uint32_t Gather(uint32_t Pixel) const
    {
        if (Contiguous)
            return (Pixel & Mask) >> Shift;
        uint32_t value = 0;
        // With mask 0b101 and pixel 0b100, bit 2 makes value 1 and bit 0 shifts it to 0b10; the
        // unmasked bit 1 adds nothing.
        for (int bit = 31; bit >= 0; --bit) {
            if (Mask >> bit & 1)
                value = value << 1 | (Pixel >> bit & 1);
        }
        return value;
    }
    uint32_t Extract(uint32_t Pixel) const
    {
        if (!Mask)
            return 0;
        const uint32_t value = Gather(Pixel);
        // Wide channels lose their low bits: a 10-bit 1023 becomes 1023 >> 2 = 255.
        if (Bits >= 8)
            return value >> (Bits - 8);
        // Narrow channels are scaled with rounding so that the highest value reaches 255. For 5
        // bits top is 31, and 16 becomes (4080 + 15) / 31 = 132. The return for a zero mask above
        // keeps top from being 0 here.
        const uint32_t top = (1u << Bits) - 1;
        return (value * 255 + top / 2) / top;
    }
};

// The parts of the headers the decoder needs.
struct TBmpLayout {
    long long Width = 0, Height = 0;   // Height > 0: bottom-up rows
    int BitCount = 0;
    uint32_t Compression = BI_RGB;
    uint32_t Masks[4] = {};          // red, green, blue, alpha
    std::vector<uint32_t> Palette;   // 0xFFRRGGBB
    size_t PixelOffset = 0;
};

class TBmpReader {
public:
    // Keeps a view of the data and a reference to the name, so both must outlive the reader;
    // DecodeBmp uses it within a single expression.
    TBmpReader(std::span<const uint8_t> Data, const std::string& Name) : FData(Data), FName(Name) {}
    TPixelSurface Read();

private:
    [[noreturn]] void Fail(const std::string& What) const { throw EInvalidGraphic(FName + ": " + What); }
    // End is the offset just past the last byte wanted, so a range that ends exactly with the data
    // passes.
    void Need(size_t End) const
    {
        if (End > FData.size())
            Fail("the bitmap file is truncated");
    }
    void ReadHeaders();
    void ReadMasks(size_t At, size_t HeaderSize);
    void ReadPalette(size_t At, size_t EntrySize, uint32_t Used);
    uint32_t PaletteColor(uint32_t Index) const;
    void ReadRow(size_t At, uint32_t* Out) const;

    std::span<const uint8_t> FData;
    const std::string& FName;
    TBmpLayout FLayout;
};

void TBmpReader::ReadHeaders()
{
    Need(FileHeaderSize + 4);
    if (FData[0] != 'B' || FData[1] != 'M')
        Fail("not a bitmap file");
    FLayout.PixelOffset = Read32(FData, 10);
    const uint32_t headerSize = Read32(FData, FileHeaderSize);
    const size_t info = FileHeaderSize;
    // The short header has unsigned 16-bit sizes, so its rows are bottom-up, and palette entries
    // of three bytes. It has no compression or colour count field: Compression stays BI_RGB, and
    // the 0 passed as Used asks for a full palette.
    if (headerSize == CoreHeaderSize) {
        Need(info + CoreHeaderSize);
        FLayout.Width = Read16(FData, info + 4);
        FLayout.Height = Read16(FData, info + 6);
        FLayout.BitCount = static_cast<int>(Read16(FData, info + 10));
        if (FLayout.BitCount <= 8)
            ReadPalette(info + CoreHeaderSize, 3, 0);
        return;
    }
    if (headerSize < InfoHeaderSize)
        Fail("unknown bitmap header");
    Need(info + InfoHeaderSize);
    // The sizes are signed here: a negative height marks top-down rows and has to keep its sign
    // until Read picks the row order.
    FLayout.Width = static_cast<int32_t>(Read32(FData, info + 4));
    FLayout.Height = static_cast<int32_t>(Read32(FData, info + 8));
    FLayout.BitCount = static_cast<int>(Read16(FData, info + 14));
    FLayout.Compression = Read32(FData, info + 16);
    const uint32_t used = Read32(FData, info + 32);
    size_t tables = info + headerSize;
    if (FLayout.Compression == BI_BITFIELDS || FLayout.Compression == BI_ALPHABITFIELDS) {
        ReadMasks(info, headerSize);
        // Masks after a plain header push the tables back by three or four 32-bit values; in a
        // longer header they are already part of headerSize.
        if (headerSize == InfoHeaderSize)
            tables += FLayout.Compression == BI_ALPHABITFIELDS ? 16 : 12;
    } else if (FLayout.Compression != BI_RGB) {
        Fail("compressed bitmap files are not supported");
    }
    if (FLayout.BitCount <= 8)
        ReadPalette(tables, 4, used);
}

// The masks stand inside a V4/V5 header, or right after a plain one.
void TBmpReader::ReadMasks(size_t At, size_t HeaderSize)
{
    const size_t from = At + InfoHeaderSize;
    // A header of 52 bytes ends after the blue mask, so a fourth mask is read just from longer
    // ones or for BI_ALPHABITFIELDS. Otherwise the alpha mask stays 0, which ReadRow treats as
    // opaque.
    const int count = HeaderSize > InfoHeaderSize + 12 || FLayout.Compression == BI_ALPHABITFIELDS ? 4 : 3;
    Need(from + 4 * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        FLayout.Masks[i] = Read32(FData, from + 4 * static_cast<size_t>(i));
}

void TBmpReader::ReadPalette(size_t At, size_t EntrySize, uint32_t Used)
{
    // Runs before Read has checked the depth, so odd depths such as 3 arrive here too. The callers
    // let through at most 8 bits, which limits the table to 256 entries. A Used of 0 or above the
    // full size means a full table: 300 at 8 bits gives 256.
    const uint32_t full = 1u << FLayout.BitCount;
    const uint32_t count = Used == 0 || Used > full ? full : Used;
    Need(At + EntrySize * count);
    FLayout.Palette.resize(count);
    for (uint32_t i = 0; i < count; ++i)
        FLayout.Palette[i] = FromBgr(FData.data() + At + EntrySize * i);
}

uint32_t TBmpReader::PaletteColor(uint32_t Index) const
{
    // A palette may be shorter than the depth allows: index 12 in a 4-bit image with 10 entries
    // becomes opaque black instead of a read past the table.
    return Index < FLayout.Palette.size() ? FLayout.Palette[Index] : 0xFF000000u;
}

void TBmpReader::ReadRow(size_t At, uint32_t* Out) const
{
    const uint8_t* row = FData.data() + At;
    const int width = static_cast<int>(FLayout.Width);
    const int bits = FLayout.BitCount;
    if (bits <= 8) {
        const int perByte = 8 / bits;
        const uint32_t mask = (1u << bits) - 1;
        for (int x = 0; x < width; ++x) {
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1
            // by 0; at 1 bit, x = 10 is in byte 1, shifted by 8 - 3 = 5.
            const int shift = 8 - bits * (x % perByte + 1);
            Out[x] = PaletteColor((row[x / perByte] >> shift) & mask);
        }
        return;
    }
    if (bits == 24) {
        for (int x = 0; x < width; ++x, row += 3)
            Out[x] = FromBgr(row);
        return;
    }
    const bool masked = FLayout.Compression != BI_RGB;
    // Layouts for images without masks: 8 bits a channel at 32 bits, 5 bits a channel at 16. The
    // zero alpha masks leave the spare top bits unread.
    const uint32_t plain32[4] = {0xFF0000, 0xFF00, 0xFF, 0}, plain16[4] = {0x7C00, 0x3E0, 0x1F, 0};
    const uint32_t* masks = masked ? FLayout.Masks : bits == 32 ? plain32 : plain16;
    const TChannel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    for (int x = 0; x < width; ++x) {
        const size_t at = At + static_cast<size_t>(x) * static_cast<size_t>(bits / 8);
        const uint32_t pixel = bits == 32 ? Read32(FData, at) : Read16(FData, at);
        // Extract returns 0 for a missing mask, which as alpha would make the pixel transparent,
        // hence the explicit 255.
        const uint32_t a = alpha.Mask ? alpha.Extract(pixel) : 255;
        Out[x] = a << 24 | red.Extract(pixel) << 16 | green.Extract(pixel) << 8 | blue.Extract(pixel);
    }
}

TPixelSurface TBmpReader::Read()
{
    ReadHeaders();
    const int bits = FLayout.BitCount;
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        Fail("bitmaps of " + std::to_string(bits) + " bits per pixel are not supported");
    if (bits != 16 && bits != 32 && FLayout.Compression != BI_RGB)
        Fail("channel masks need 16 or 32 bits per pixel");
    // Widened before llabs, so the lowest 32-bit height can be negated, and the product of two
    // such sizes still fits in 64 bits.
    const long long width = FLayout.Width, height = std::llabs(FLayout.Height);
    if (width <= 0 || height == 0 || width * height > MaxImagePixels)
        Fail("the bitmap size " + std::to_string(width) + " x " + std::to_string(FLayout.Height) + " is not valid");
    // Rows are padded to 32 bits: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 units, so
    // 16 bytes.
    const size_t stride = static_cast<size_t>((width * bits + 31) / 32 * 4);
    // Checked before the surface is allocated, so a short file that claims a large size fails
    // without taking the memory. It also covers each read in ReadRow, which makes no checks of its
    // own.
    Need(FLayout.PixelOffset + stride * static_cast<size_t>(height));
    TPixelSurface pixels(static_cast<int>(width), static_cast<int>(height));
    for (int y = 0; y < static_cast<int>(height); ++y) {
        // In a bottom-up file of height 3, surface row 0 comes from file row 2.
        const int fileRow = FLayout.Height > 0 ? static_cast<int>(height) - 1 - y : y;
        ReadRow(FLayout.PixelOffset + stride * static_cast<size_t>(fileRow), pixels.Row(y));
    }
    // Many writers leave the alpha channel of a masked image at zero: such an image is opaque.
    auto& all = pixels.Pixels();
    // A single pixel with nonzero alpha is enough to keep the whole channel as read.
    if (FLayout.Masks[3] && std::all_of(all.begin(), all.end(), [](uint32_t p) { return (p >> 24) == 0; })) {
        for (uint32_t& p : all)
            p |= 0xFF000000u;
    }
    return pixels;
}

}   // namespace

// Looks at the signature alone; a damaged file can pass here and is refused by DecodeBmp.
bool IsBmpData(std::span<const uint8_t> Data)
{
    return Data.size() >= 2 && Data[0] == 'B' && Data[1] == 'M';
}

TPixelSurface DecodeBmp(std::span<const uint8_t> Data, const std::string& Name)
{
    return TBmpReader(Data, Name).Read();
}

namespace {

// The file and info headers of an uncompressed bottom-up BMP of Colours
// palette entries (0: none), with room reserved for the rest of the file.
std::vector<uint8_t> BmpHeaders(int Width, int Height, uint16_t BitCount, size_t ImageSize, uint32_t Colours)
{
    // The pixel data's offset: 54 without a palette, 54 + 64 = 118 with 16 entries. The caller
    // must append exactly Colours entries of four bytes before the first row, or this field points
    // to the wrong place.
    const uint32_t offset = FileHeaderSize + InfoHeaderSize + size_t{Colours} * 4;
    constexpr uint32_t PixelsPerMetre = 3780;   // 96 pixels per inch
    std::vector<uint8_t> out;
    out.reserve(offset + ImageSize);
    out.push_back('B');
    out.push_back('M');
    Write32(out, static_cast<uint32_t>(offset + ImageSize));
    Write32(out, 0);
    Write32(out, offset);
    Write32(out, InfoHeaderSize);
    Write32(out, static_cast<uint32_t>(Width));
    Write32(out, static_cast<uint32_t>(Height));   // bottom-up
    Write16(out, 1);
    Write16(out, BitCount);
    Write32(out, BI_RGB);
    Write32(out, static_cast<uint32_t>(ImageSize));
    Write32(out, PixelsPerMetre);
    Write32(out, PixelsPerMetre);
    Write32(out, Colours);
    Write32(out, Colours);
    return out;
}

}   // namespace

std::vector<uint8_t> EncodeBmp(const TPixelSurface& Pixels)
{
    const int width = Pixels.Width(), height = Pixels.Height();
    // For a width of 5, the 15 colour bytes round up to 16, and the resize after each row adds the
    // one zero byte.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) / 4 * 4;
    std::vector<uint8_t> out = BmpHeaders(width, height, 24, stride * static_cast<size_t>(height), 0);
    for (int y = height - 1; y >= 0; --y) {
        const uint32_t* row = Pixels.Row(y);
        for (int x = 0; x < width; ++x) {
            // Blue, green, red; the alpha byte is dropped, so transparency does not survive a
            // save.
            out.push_back(static_cast<uint8_t>(row[x]));
            out.push_back(static_cast<uint8_t>(row[x] >> 8));
            out.push_back(static_cast<uint8_t>(row[x] >> 16));
        }
        out.resize(out.size() + stride - static_cast<size_t>(width) * 3, 0);
    }
    return out;
}

const std::array<uint32_t, 16>& VgaPalette()
{
    // Built at the first call and shared by later ones, so the returned reference stays valid. The
    // entries carry full alpha, as the lookup in EncodeBmp4 requires.
    static const std::array<uint32_t, 16> palette = {
        0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
        0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
    };
    return palette;
}

std::vector<uint8_t> EncodeBmp4(const TPixelSurface& Pixels, const std::array<uint32_t, 16>& Palette)
{
    const int width = Pixels.Width(), height = Pixels.Height();
    const size_t stride = (static_cast<size_t>(width) + 7) / 8 * 4;   // two pixels a byte, rows of 32 bits
    std::vector<uint8_t> out = BmpHeaders(width, height, 4, stride * static_cast<size_t>(height), 16);
    for (uint32_t colour : Palette) {   // blue, green, red, reserved
        out.push_back(static_cast<uint8_t>(colour));
        out.push_back(static_cast<uint8_t>(colour >> 8));
        out.push_back(static_cast<uint8_t>(colour >> 16));
        out.push_back(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        const uint32_t* row = Pixels.Row(y);
        std::vector<uint8_t> line(stride, 0);
        for (int x = 0; x < width; ++x) {
            // Alpha is ignored by forcing it to 255 before the search; a palette entry without
            // 0xFF on top could therefore not match. Of equal entries the first is used.
            const uint32_t pixel = row[x] | 0xFF000000u;
            const auto found = std::find(Palette.begin(), Palette.end(), pixel);
            if (found == Palette.end())
                throw EInvalidGraphic("pixel " + std::to_string(x) + "," + std::to_string(y) +
                                      " has a colour outside the 16-colour palette");
            const auto index = static_cast<uint8_t>(found - Palette.begin());
            // The even pixel takes the high half of the byte, the order ReadRow expects. Index 3
            // at x = 2 puts 0x30 into byte 1, and x = 3 fills the low half; the OR relies on line
            // starting as zeros.
            line[static_cast<size_t>(x) / 2] |= static_cast<uint8_t>(x % 2 == 0 ? index << 4 : index);
        }
        out.insert(out.end(), line.begin(), line.end());
    }
    return out;
}

}   // namespace vcl
