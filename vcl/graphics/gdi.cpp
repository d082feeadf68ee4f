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
    // surface, then by the destination clip. Worked out in 64 bits, since
    // a position plus a size or an origin may leave int's range; what is
    // left after the cuts lies on the surfaces and fits in int again.
    const long long fromLeft = static_cast<long long>(XSrc) + Src->Origin.X;
    const long long fromTop = static_cast<long long>(YSrc) + Src->Origin.Y;
    const long long shiftX = static_cast<long long>(X) + Dest->Origin.X - fromLeft;
    const long long shiftY = static_cast<long long>(Y) + Dest->Origin.Y - fromTop;
    const TRect clip = Dest->Clip.Intersect(target.Bounds());
    const long long left = std::max({fromLeft, 0LL, clip.Left - shiftX});
    const long long top = std::max({fromTop, 0LL, clip.Top - shiftY});
    const long long right = std::min({fromLeft + Width, static_cast<long long>(source.Width()), clip.Right - shiftX});
    const long long bottom = std::min({fromTop + Height, static_cast<long long>(source.Height()), clip.Bottom - shiftY});
    if (left >= right || top >= bottom)
        return true;
    const TRect to{static_cast<int>(left + shiftX), static_cast<int>(top + shiftY), static_cast<int>(right + shiftX),
                   static_cast<int>(bottom + shiftY)};
    const int rowLength = to.Width();
    const int sourceLeft = static_cast<int>(left), sourceTop = static_cast<int>(top);
    std::vector<uint32_t> rows;   // the source rows, when both blocks share one surface
    if (&source == &target) {
        rows.resize(static_cast<size_t>(rowLength) * static_cast<size_t>(to.Height()));
        for (int y = to.Top; y < to.Bottom; ++y)
            std::copy_n(source.Row(sourceTop + (y - to.Top)) + sourceLeft, rowLength,
                        rows.data() + static_cast<size_t>(y - to.Top) * static_cast<size_t>(rowLength));
    }
    for (int y = to.Top; y < to.Bottom; ++y) {
        const uint32_t* row = rows.empty()
                                  ? source.Row(sourceTop + (y - to.Top)) + sourceLeft
                                  : rows.data() + static_cast<size_t>(y - to.Top) * static_cast<size_t>(rowLength);
        std::copy_n(row, rowLength, target.Row(y) + to.Left);
    }
    return true;
}

} // namespace vcl
