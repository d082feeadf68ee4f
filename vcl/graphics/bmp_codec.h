#pragma once
// Windows bitmap files: reads uncompressed 1, 4 and 8-bit palette images,
// 16 and 32-bit images (plain or with channel masks) and 24-bit images,
// bottom-up or top-down; writes 24-bit bottom-up images.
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

} // namespace vcl
