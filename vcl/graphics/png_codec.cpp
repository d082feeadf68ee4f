#include "vcl/graphics/png_codec.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <utility>

#include "vcl/graphics/bitmap.h"

namespace vcl {

namespace {

// Frees what libpng holds for an image, on every way out.
struct TPngImage {
    png_image Image;
    TPngImage()
    {
        std::memset(&Image, 0, sizeof Image);
        Image.version = PNG_IMAGE_VERSION;
    }
    ~TPngImage() { png_image_free(&Image); }
    TPngImage(const TPngImage&) = delete;
    TPngImage& operator=(const TPngImage&) = delete;
};

// What libpng reads from and reports to while decoding. libpng reports an
// error by jumping back to the setjmp of Guarded below; nothing between the
// two frames may own a resource, so the steps given to Guarded only call
// libpng and write into memory that lives outside.
struct TPngSource {
    std::span<const uint8_t> Data;
    size_t Pos = 0;
    char Message[200] = "";
};

void ReadData(png_structp Png, png_bytep Out, size_t Length)
{
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(Png));
    if (Length > source->Data.size() - source->Pos)
        png_error(Png, "the image data ends early");
    std::memcpy(Out, source->Data.data() + source->Pos, Length);
    source->Pos += Length;
}

void Error(png_structp Png, png_const_charp Message)
{
    auto* source = static_cast<TPngSource*>(png_get_error_ptr(Png));
    std::snprintf(source->Message, sizeof source->Message, "%s", Message);
    png_longjmp(Png, 1);
}

void Warning(png_structp, png_const_charp) {}

// Runs Step; false when libpng reported an error on the way.
template <typename F>
bool Guarded(png_structp Png, F&& Step)
{
    if (setjmp(png_jmpbuf(Png)))
        return false;
    Step();
    return true;
}

// The read state libpng allocates, freed on every way out.
class TPngDecoder {
public:
    TPngDecoder(std::span<const uint8_t> Data, const std::string& Name) : FName(Name)
    {
        FSource.Data = Data;
        FPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &FSource, Error, Warning);
        FInfo = FPng ? png_create_info_struct(FPng) : nullptr;
        if (!FInfo)
            throw EOutOfResources(FName + ": libpng could not start");
        png_set_read_fn(FPng, &FSource, ReadData);
        // A compressed text or colour profile unpacks to at most 8 MB (or
        // the file's own size), however far its stream would expand.
        png_set_chunk_malloc_max(FPng, std::max<png_alloc_size_t>(Data.size(), 8u << 20));
    }
    ~TPngDecoder() { png_destroy_read_struct(&FPng, &FInfo, nullptr); }
    TPngDecoder(const TPngDecoder&) = delete;
    TPngDecoder& operator=(const TPngDecoder&) = delete;

    TPixelSurface Decode();

private:
    template <typename F>
    void Run(F&& Step)
    {
        if (!Guarded(FPng, Step))
            throw EInvalidGraphic(FName + ": " + FSource.Message);
    }
    void CheckSize(png_uint_32 Width, png_uint_32 Height, int Channels, int Depth) const;
    void SetTransforms(int ColorType, int Depth);

    const std::string& FName;
    TPngSource FSource;
    png_structp FPng = nullptr;
    png_infop FInfo = nullptr;
};

// The sum of the compressed image data's chunk lengths (what libpng will
// inflate), found by walking the chunks. A chunk that claims more bytes than
// the file has left is refused here: libpng would allocate its claimed
// length whole (up to 2 GB) before finding the data missing.
uint64_t CompressedDataLength(std::span<const uint8_t> Data, const std::string& Name)
{
    uint64_t total = 0;
    for (size_t at = 8; at + 12 <= Data.size();) {
        const uint32_t length = static_cast<uint32_t>(Data[at]) << 24 | static_cast<uint32_t>(Data[at + 1]) << 16 |
                                static_cast<uint32_t>(Data[at + 2]) << 8 | Data[at + 3];
        if (length > Data.size() - at - 12)
            throw EInvalidGraphic(Name + ": a chunk claims " + std::to_string(length) +
                                  " bytes, more than the file holds");
        if (std::memcmp(Data.data() + at + 4, "IDAT", 4) == 0)
            total += length;
        at += 12 + static_cast<size_t>(length);
    }
    return total;
}

// Refuses, before anything is allocated, an image beyond the pixel cap, and
// one whose compressed data could not hold its pixels: deflate expands at
// most 1032-fold, so a few bytes that claim a gigabyte are refused at once.
void TPngDecoder::CheckSize(png_uint_32 Width, png_uint_32 Height, int Channels, int Depth) const
{
    const uint64_t pixels = static_cast<uint64_t>(Width) * Height;
    if (Width == 0 || Height == 0 || pixels > static_cast<uint64_t>(MaxImagePixels))
        throw EInvalidGraphic(FName + ": the image size " + std::to_string(Width) + " x " + std::to_string(Height) +
                              " is beyond the limit of " + std::to_string(MaxImagePixels) + " pixels");
    const uint64_t rawBytes = pixels * static_cast<uint64_t>(Channels * Depth) / 8;
    if (rawBytes > CompressedDataLength(FSource.Data, FName) * 1032 + 1024)
        throw EInvalidGraphic(FName + ": the image data is too short for an image of " + std::to_string(Width) + " x " +
                              std::to_string(Height));
}

// Every kind of PNG becomes 8-bit blue, green, red, alpha bytes: a 32-bit
// 0xAARRGGBB pixel in memory, so rows decode straight into the surface.
// Colours are brought to sRGB from the gamma the file states, if any.
void TPngDecoder::SetTransforms(int ColorType, int Depth)
{
    png_set_gamma(FPng, PNG_DEFAULT_sRGB, PNG_DEFAULT_sRGB);
    png_set_expand(FPng);   // palette and low-bit grey to 8 bits, tRNS to alpha
    if (Depth == 16)
        png_set_scale_16(FPng);
    if (ColorType == PNG_COLOR_TYPE_GRAY || ColorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(FPng);
    png_set_bgr(FPng);
    if (!(ColorType & PNG_COLOR_MASK_ALPHA))
        png_set_add_alpha(FPng, 0xFF, PNG_FILLER_AFTER);
}

TPixelSurface TPngDecoder::Decode()
{
    CompressedDataLength(FSource.Data, FName);   // refuses chunks longer than the file first
    Run([&] { png_read_info(FPng, FInfo); });
    const png_uint_32 width = png_get_image_width(FPng, FInfo), height = png_get_image_height(FPng, FInfo);
    const int colorType = png_get_color_type(FPng, FInfo), depth = png_get_bit_depth(FPng, FInfo);
    CheckSize(width, height, png_get_channels(FPng, FInfo), depth);
    int passes = 1;
    Run([&] {
        SetTransforms(colorType, depth);
        passes = png_set_interlace_handling(FPng);
        png_read_update_info(FPng, FInfo);
    });
    if (png_get_rowbytes(FPng, FInfo) != static_cast<size_t>(width) * 4)
        throw EInvalidGraphic(FName + ": unexpected PNG row layout");
    // The surface's memory is reserved once and filled row by row as the
    // rows decode: pages are touched only for data that is really there,
    // and no second copy of the image is ever made. An interlaced image
    // revisits every row in each pass, so it is filled out at once.
    const size_t rowLength = width, rows = height;
    std::vector<uint32_t> pixels;
    pixels.reserve(rowLength * rows);
    if (passes > 1)
        pixels.resize(rowLength * rows);
    for (int pass = 0; pass < passes; ++pass) {
        for (size_t y = 0; y < rows; ++y) {
            if (passes == 1)
                pixels.resize(pixels.size() + rowLength);
            auto* row = reinterpret_cast<png_bytep>(pixels.data() + y * rowLength);
            Run([&] { png_read_row(FPng, row, nullptr); });
        }
    }
    return TPixelSurface(static_cast<int>(width), static_cast<int>(height), std::move(pixels));
}

}   // namespace

bool IsPngData(std::span<const uint8_t> Data)
{
    return Data.size() >= 8 && png_sig_cmp(Data.data(), 0, 8) == 0;
}

TPixelSurface DecodePng(std::span<const uint8_t> Data, const std::string& Name)
{
    return TPngDecoder(Data, Name).Decode();
}

std::vector<uint8_t> EncodePng(const TPixelSurface& Pixels)
{
    const auto& all = Pixels.Pixels();
    const bool opaque = std::all_of(all.begin(), all.end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
    const size_t channels = opaque ? 3 : 4;
    std::vector<uint8_t> bytes;
    bytes.reserve(all.size() * channels);
    for (uint32_t p : all) {
        bytes.push_back(static_cast<uint8_t>(p >> 16));
        bytes.push_back(static_cast<uint8_t>(p >> 8));
        bytes.push_back(static_cast<uint8_t>(p));
        if (!opaque)
            bytes.push_back(static_cast<uint8_t>(p >> 24));
    }
    TPngImage png;
    png_image& image = png.Image;
    image.width = static_cast<png_uint_32>(Pixels.Width());
    image.height = static_cast<png_uint_32>(Pixels.Height());
    image.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, bytes.data(), 0, nullptr))
        throw EOutOfResources(std::string("PNG encoding failed: ") + image.message);
    std::vector<uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, bytes.data(), 0, nullptr))
        throw EOutOfResources(std::string("PNG encoding failed: ") + image.message);
    out.resize(size);
    return out;
}

}   // namespace vcl
