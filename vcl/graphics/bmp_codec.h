#pragma once
// Windows bitmap files: reads uncompressed 1, 4 and 8-bit palette images,
// 16 and 32-bit images (plain or with channel masks) and 24-bit images,
// bottom-up or top-down; writes 24-bit and 4-bit palette bottom-up images.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vcl/graphics/device_context.h"

namespace vcl {

bool IsBmpData(std::span<const uint8_t> Data);
// Raises EInvalidGraphic, with Name in the message, for data it cannot read.
TPixelSurface DecodeBmp(std::span<const uint8_t> Data, const std::string& Name);
std::vector<uint8_t> EncodeBmp(const TPixelSurface& Pixels);

// The 16 colours of the VGA palette as surface pixels (0xFFRRGGBB), in their
// standard order: black, maroon, green, olive ... white.
const std::array<uint32_t, 16>& VgaPalette();
// A 4-bit, uncompressed, bottom-up image with the 16-entry Palette. Every
// pixel must be one of the palette's colours (EInvalidGraphic otherwise).
std::vector<uint8_t> EncodeBmp4(const TPixelSurface& Pixels, const std::array<uint32_t, 16>& Palette);

}   // namespace vcl
