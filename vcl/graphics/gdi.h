#pragma once
// Bit copies between device contexts.
#include <cstdint>

#include "vcl/graphics/device_context.h"

namespace vcl {

// Copies the Width x Height block at (XSrc, YSrc) of Src to (X, Y) of Dest,
// each point in its context's logical coordinates. Only the part inside
// Dest's clip and inside Src's surface is written; the two may be the same
// context (overlapping blocks copy as if through a buffer). Only SRCCOPY is
// drawn; any other operation, or a missing context, returns false.
bool BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, uint32_t Rop);

} // namespace vcl
