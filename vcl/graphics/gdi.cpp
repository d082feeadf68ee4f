#include "vcl/graphics/gdi.h"

#include <algorithm>
#include <vector>

namespace vcl {

bool BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, uint32_t Rop)
{
    if (Rop != SRCCOPY || !Dest || !Src || !Dest->Surface || !Src->Surface)
        return false;
    if (Width <= 0 || Height <= 0)
        return true;
    const TPixelSurface& source = *Src->Surface;
    TPixelSurface& target = *Dest->Surface;
    // The block in both surfaces' coordinates, cut first by the source
    // surface, then by the destination clip.
    const TRect from = Bounds(XSrc, YSrc, Width, Height).Offset(Src->Origin.X, Src->Origin.Y);
    const int shiftX = X + Dest->Origin.X - from.Left, shiftY = Y + Dest->Origin.Y - from.Top;
    const TRect readable = from.Intersect(source.Bounds());
    const TRect to = readable.Offset(shiftX, shiftY).Intersect(Dest->Clip).Intersect(target.Bounds());
    if (to.IsEmpty())
        return true;
    const int rowLength = to.Width();
    std::vector<uint32_t> rows;   // the source rows, when both blocks share one surface
    if (&source == &target) {
        rows.resize(static_cast<size_t>(rowLength) * static_cast<size_t>(to.Height()));
        for (int y = to.Top; y < to.Bottom; ++y)
            std::copy_n(source.Row(y - shiftY) + (to.Left - shiftX), rowLength,
                        rows.data() + static_cast<size_t>(y - to.Top) * static_cast<size_t>(rowLength));
    }
    for (int y = to.Top; y < to.Bottom; ++y) {
        const uint32_t* row = rows.empty()
                                  ? source.Row(y - shiftY) + (to.Left - shiftX)
                                  : rows.data() + static_cast<size_t>(y - to.Top) * static_cast<size_t>(rowLength);
        std::copy_n(row, rowLength, target.Row(y) + to.Left);
    }
    return true;
}

} // namespace vcl
