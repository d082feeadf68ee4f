#include "vcl/graphics/png_codec.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "vcl/graphics/bitmap.h"

namespace vcl {

namespace {

constexpr long long MaxPixels = 1LL << 28;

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

} // namespace

bool IsPngData(std::span<const uint8_t> Data)
{
    return Data.size() >= 8 && png_sig_cmp(Data.data(), 0, 8) == 0;
}

TPixelSurface DecodePng(std::span<const uint8_t> Data, const std::string& Name)
{
    TPngImage png;
    png_image& image = png.Image;
    if (!png_image_begin_read_from_memory(&image, Data.data(), Data.size()))
        throw EInvalidGraphic(Name + ": " + image.message);
    if (image.width == 0 || image.height == 0 ||
        static_cast<long long>(image.width) * image.height > MaxPixels)
        throw EInvalidGraphic(Name + ": the image is too large");
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
        throw EInvalidGraphic(Name + ": " + image.message);
    TPixelSurface pixels(static_cast<int>(image.width), static_cast<int>(image.height));
    const uint8_t* in = bytes.data();
    for (uint32_t& p : pixels.Pixels()) {
        p = static_cast<uint32_t>(in[3]) << 24 | static_cast<uint32_t>(in[0]) << 16 |
            static_cast<uint32_t>(in[1]) << 8 | in[2];
        in += 4;
    }
    return pixels;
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

} // namespace vcl
