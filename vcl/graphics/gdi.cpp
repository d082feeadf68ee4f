#include "vcl/graphics/gdi.h"

#include <algorithm>
#include <vector>

#include "vcl/graphics/pixel_stores.h"

namespace vcl {

void VisiblePieces(const TRect& Clip, const std::vector<TRect>& Exclude, std::vector<TRect>& Pieces)
{
    Pieces.clear();
    if (Clip.IsEmpty())
        return;
    Pieces.push_back(Clip);
    static thread_local std::vector<TRect> next;   // kept: a context is made at every paint
    for (const TRect& hole : Exclude) {
        next.clear();
        for (const TRect& r : Pieces) {
            const TRect cut = r.Intersect(hole);
            if (cut.IsEmpty()) {
                next.push_back(r);
                continue;
            }
            // Bands above and below the hole, then the parts left and right of it.
            if (r.Top < cut.Top)
                next.push_back({r.Left, r.Top, r.Right, cut.Top});
            if (cut.Bottom < r.Bottom)
                next.push_back({r.Left, cut.Bottom, r.Right, r.Bottom});
            if (r.Left < cut.Left)
                next.push_back({r.Left, cut.Top, cut.Left, cut.Bottom});
            if (cut.Right < r.Right)
                next.push_back({cut.Right, cut.Top, r.Right, cut.Bottom});
        }
        Pieces.swap(next);
        if (Pieces.empty())
            return;
    }
}

void FindClipPieces(TDeviceContext& DC)
{
    if (DC.Exclude.empty()) {   // the pieces are the clip itself, read from it
        DC.Pieces.clear();
        return;
    }
    VisiblePieces(DC.Clip.Intersect(DC.Surface->Bounds()), DC.Exclude, DC.Pieces);
}

void FillRect(HDC DC, const TRect& R, TColor Color)
{
    if (!DC || !DC->Surface)
        return;
    // Surface coordinates in 64 bits: a logical coordinate plus the origin may leave int's range.
    const long long left = static_cast<long long>(R.Left) + DC->Origin.X,
                    top = static_cast<long long>(R.Top) + DC->Origin.Y;
    const long long right = static_cast<long long>(R.Right) + DC->Origin.X;
    const long long bottom = static_cast<long long>(R.Bottom) + DC->Origin.Y;
    const uint32_t pixel = ColorToPixel(Color);
    ForEachClipPiece(*DC, [&](const TRect& Piece) {
        const long long l = std::max<long long>(left, Piece.Left), t = std::max<long long>(top, Piece.Top);
        const long long r = std::min<long long>(right, Piece.Right), b = std::min<long long>(bottom, Piece.Bottom);
        if (r <= l || b <= t)
            return;
        // Inside the piece: back in int's range.
        const TRect block{static_cast<int>(l), static_cast<int>(t), static_cast<int>(r), static_cast<int>(b)};
        FillBlock(BlockOf(*DC->Surface, block), pixel);
    });
}

void FillClip(HDC DC, TColor Color)
{
    if (!DC || !DC->Surface)
        return;
    const uint32_t pixel = ColorToPixel(Color);
    ForEachClipPiece(*DC, [&](const TRect& Piece) { FillBlock(BlockOf(*DC->Surface, Piece), pixel); });
}

namespace {

// The copy into one clip rectangle of Dest (surface coordinates).
void BlitPiece(HDC Dest, const TRect& DestClip, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc)
{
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
    const TRect clip = DestClip.Intersect(target.Bounds());
    const long long left = std::max({fromLeft, 0LL, clip.Left - shiftX});
    const long long top = std::max({fromTop, 0LL, clip.Top - shiftY});
    const long long right = std::min({fromLeft + Width, static_cast<long long>(source.Width()), clip.Right - shiftX});
    const long long bottom = std::min(
        {fromTop + Height, static_cast<long long>(source.Height()), clip.Bottom - shiftY});
    if (left >= right || top >= bottom)
        return;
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
    if (rows.empty())
        CopyBlock(BlockOf(target, to), source.Row(sourceTop) + sourceLeft, static_cast<size_t>(source.Width()));
    else
        CopyBlock(BlockOf(target, to), rows.data(), static_cast<size_t>(rowLength));
}

}   // namespace

bool BitBlt(HDC Dest, int X, int Y, int Width, int Height, HDC Src, int XSrc, int YSrc, uint32_t Rop)
{
    if (Rop != SRCCOPY || !Dest || !Src || !Dest->Surface || !Src->Surface)
        return false;
    if (Width <= 0 || Height <= 0)
        return true;
    if (Dest->Exclude.empty()) {
        BlitPiece(Dest, Dest->Clip, X, Y, Width, Height, Src, XSrc, YSrc);
        return true;
    }
    // Pieces of one surface would read what an earlier piece wrote: copy from a snapshot.
    TPixelSurface snapshot;
    TDeviceContext from = *Src;
    if (Src->Surface == Dest->Surface) {
        snapshot = *Src->Surface;
        from.Surface = &snapshot;
    }
    ForEachClipPiece(*Dest,
                     [&](const TRect& Piece) { BlitPiece(Dest, Piece, X, Y, Width, Height, &from, XSrc, YSrc); });
    return true;
}

}   // namespace vcl
