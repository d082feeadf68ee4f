#pragma once
// Hand-made PNG files for tests of what the decoders refuse: chunks with
// their CRCs, headers that claim any size, and image data deflated by zlib.
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace vcl::test {

// Big-endian builder for hand-made PNG files, CRCs included.
struct TPngBytes {
    std::vector<uint8_t> Data{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

    void Chunk(const char* Type, const std::vector<uint8_t>& Body)
    {
        const auto size = static_cast<uint32_t>(Body.size());
        for (int shift = 24; shift >= 0; shift -= 8)
            Data.push_back(static_cast<uint8_t>(size >> shift));
        std::vector<uint8_t> typed(Type, Type + 4);
        typed.insert(typed.end(), Body.begin(), Body.end());
        Data.insert(Data.end(), typed.begin(), typed.end());
        const uLong crc = crc32(0, typed.data(), static_cast<uInt>(typed.size()));
        for (int shift = 24; shift >= 0; shift -= 8)
            Data.push_back(static_cast<uint8_t>(crc >> shift));
    }
    void Header(uint32_t Width, uint32_t Height, uint8_t Depth, uint8_t ColorType)
    {
        std::vector<uint8_t> body;
        for (uint32_t v : {Width, Height})
            for (int shift = 24; shift >= 0; shift -= 8)
                body.push_back(static_cast<uint8_t>(v >> shift));
        body.insert(body.end(), {Depth, ColorType, 0, 0, 0});
        Chunk("IHDR", body);
    }
    // Rows of Width bytes each (grey, 8 bits) deflated as one stream: zeros
    // take a few hundred bytes per megapixel, noise does not shrink at all.
    void ZeroRows(uint32_t Width, uint32_t Rows) { GreyRows(Width, Rows, false); }
    void GreyRows(uint32_t Width, uint32_t Rows, bool Noise)
    {
        z_stream z{};
        deflateInit(&z, 9);
        std::vector<uint8_t> row(Width + 1, 0);   // the filter byte, then the pixels
        std::vector<uint8_t> out, buffer(1 << 16);
        uint32_t seed = 12345;
        for (uint32_t y = 0; y <= Rows; ++y) {
            for (size_t x = 1; Noise && x < row.size(); ++x)
                row[x] = static_cast<uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
            z.next_in = const_cast<Bytef*>(row.data());
            z.avail_in = y < Rows ? static_cast<uInt>(row.size()) : 0;
            const int flush = y < Rows ? Z_NO_FLUSH : Z_FINISH;
            do {
                z.next_out = buffer.data();
                z.avail_out = static_cast<uInt>(buffer.size());
                deflate(&z, flush);
                out.insert(out.end(), buffer.data(), buffer.data() + (buffer.size() - z.avail_out));
            } while (z.avail_out == 0);
        }
        deflateEnd(&z);
        Chunk("IDAT", out);
    }
    void End() { Chunk("IEND", {}); }
};

// The bytes as the hexadecimal digits a form file holds binary data in.
inline std::string HexDigits(const std::vector<uint8_t>& Bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (uint8_t b : Bytes) {
        text += digits[b >> 4];
        text += digits[b & 0x0F];
    }
    return text;
}

}   // namespace vcl::test
