#pragma once
// PNG files through libpng. Pixels keep their alpha; an image whose pixels
// are all opaque is written without an alpha channel.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "vcl/graphics/device_context.h"

namespace vcl {

bool IsPngData(std::span<const uint8_t> Data);
// Raises EInvalidGraphic, with Name in the message, for data it cannot read.
TPixelSurface DecodePng(std::span<const uint8_t> Data, const std::string& Name);
// Raises EOutOfResources when libpng fails.
std::vector<uint8_t> EncodePng(const TPixelSurface& Pixels);

}   // namespace vcl
