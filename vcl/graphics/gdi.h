#pragma once
// Bit copies between device contexts.
#include <cstdint>
#include <vector>

#include "vcl/graphics/colors.h"
#include "vcl/graphics/device_context.h"

namespace vcl {

// The parts of Clip outside every rectangle of Exclude, as disjoint
// rectangles (appended to Pieces, which is cleared first).
void VisiblePieces(const TRect& Clip, const std::vector<TRect>& Exclude, std::vector<TRect>& Pieces);

// Sets DC.Pieces from its clip, surface and exclusions; called whenever
// one of them changes.
void FindClipPieces(TDeviceContext& DC);

// Runs Draw(piece) for each disjoint rectangle of the context's clip (cut to
// its surface) that its exclusions leave.
template <class TDraw>
void ForEachClipPiece(const TDeviceContext& DC, const TDraw& Draw)
{
    if (DC.Exclude.empty()) {
        const TRect clip = DC.Clip.Intersect(DC.Surface->Bounds());
        if (!clip.IsEmpty())
            Draw(clip);
        return;
    }
    for (const TRect& piece : DC.Pieces)
        Draw(piece);
}

// GDI's FillRect: R (logical coordinates, anywhere) in one colour, inside
// the context's clip; a missing context or surface draws nothing.
void FillRect(HDC DC, const TRect& R, TColor Color);
// The whole of the context's clip in one colour: a window's background.
void FillClip(HDC DC, TColor Color);

// Copies the Width x Height block at (XSrc, YSrc) of Src to (X, Y) of Dest,
// each point in its context's logical coordinates. Only the part inside
// Dest's clip and inside Src's surface is written; the two may be the same
// context (overlapping blocks copy as if through a buffer). Only SRCCOPY is
// drawn; any other operation, or a missing context, returns false.
bool BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, uint32_t Rop);

}   // namespace vcl
