#include "vcl/graphics/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/graphics/gdi.h"
#include "vcl/graphics/pixel_blend.h"
#include "vcl/graphics/pixel_stores.h"

namespace vcl {

namespace {

// Surface coordinates are worked out in 64 bits: a logical coordinate plus
// the context's origin, or a rectangle's width, can leave int's range long
// before anything is clipped. Products of two such values use 128 bits.
__extension__ using TWideProduct = __int128;

struct TWidePoint {
    long long X = 0, Y = 0;
};

struct TWideRect {
    long long Left = 0, Top = 0, Right = 0, Bottom = 0;

    long long Width() const { return Right - Left; }
    long long Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
};

TWideRect Widen(const TRect& R)
{
    return {R.Left, R.Top, R.Right, R.Bottom};
}

int ClampToInt(long long Value)
{
    return static_cast<int>(
        std::clamp<long long>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The part of an ink placed for a line box at Origin that lies in Box (not
// empty): Inner in Box's own rows and columns, and its first pixel.
struct TInkInBox {
    TRect Inner;
    const uint32_t* From;
};

TInkInBox InkInBox(const TRect& Box, TWidePoint Origin, const TTextInk& Ink)
{
    // The ink's rows and columns inside the box (64 bits: the origin may lie anywhere).
    const long long inkLeft = Origin.X + Ink.Left, inkTop = Origin.Y + Ink.Top;
    long long left = std::max<long long>(inkLeft, Box.Left), top = std::max<long long>(inkTop, Box.Top);
    long long right = std::min<long long>(inkLeft + Ink.Width, Box.Right);
    long long bottom = std::min<long long>(inkTop + Ink.Height, Box.Bottom);
    const uint32_t* from = Ink.Pixels.data();
    if (right <= left || bottom <= top) {   // no ink in the box: every row is background
        left = right = Box.Left;
        top = bottom = Box.Bottom;
    } else {
        from += static_cast<size_t>(top - inkTop) * static_cast<size_t>(Ink.Width) +
                static_cast<size_t>(left - inkLeft);
    }
    // Inside the box from here on, so in int's range.
    return {{static_cast<int>(left - Box.Left), static_cast<int>(top - Box.Top), static_cast<int>(right - Box.Left),
             static_cast<int>(bottom - Box.Top)},
            from};
}

// Where a drawing operation may write: the context's surface, its origin,
// and its clip cut to the surface (surface coordinates).
struct TTarget {
    TPixelSurface* Surface = nullptr;
    TPoint Origin;
    TRect Clip;

    explicit TTarget(HDC DC) : Surface(DC->Surface), Origin(DC->Origin), Clip(DC->Clip.Intersect(Surface->Bounds())) {}
    // One piece of the context's clip (see ForEachClipPiece).
    TTarget(HDC DC, const TRect& Piece) : Surface(DC->Surface), Origin(DC->Origin), Clip(Piece) {}

    TWidePoint ToSurface(long long X, long long Y) const { return {X + Origin.X, Y + Origin.Y}; }
    TWideRect ToSurface(const TRect& R) const { return ToSurface(Widen(R)); }
    TWideRect ToSurface(const TWideRect& R) const
    {
        return {R.Left + Origin.X, R.Top + Origin.Y, R.Right + Origin.X, R.Bottom + Origin.Y};
    }
    // R cut to the clip; the result fits in int, as a part of the clip does.
    TRect Visible(const TWideRect& R) const
    {
        const long long left = std::max<long long>(R.Left, Clip.Left), top = std::max<long long>(R.Top, Clip.Top);
        const long long right = std::min<long long>(R.Right, Clip.Right),
                        bottom = std::min<long long>(R.Bottom, Clip.Bottom);
        if (right <= left || bottom <= top)
            return {};
        return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
    }

    void Fill(const TWideRect& R, uint32_t Pixel) const
    {
        const TRect r = Visible(R);
        FillBlock(BlockOf(*Surface, r), Pixel);
    }
    // Rows pixels down from First, one a row: a line down the surface.
    void StoreDown(uint32_t* First, size_t Rows, uint32_t Pixel) const
    {
        StorePixelsDown(First, static_cast<size_t>(Surface->Width()), Rows, Pixel);
    }
    // Row Y from column Left to Right (surface coordinates), clipped: one
    // row stored inline, without a block kernel's plan.
    void FillRow(long long Y, long long Left, long long Right, uint32_t Pixel) const
    {
        const TRect r = Visible({Left, Y, Right, Y + 1});
        if (!r.IsEmpty())
            FillPixels(Surface->Row(r.Top) + r.Left, static_cast<size_t>(r.Right - r.Left), Pixel);
    }
    // Column X from row Top to Bottom (surface coordinates), clipped.
    void FillColumn(long long X, long long Top, long long Bottom, uint32_t Pixel) const
    {
        const TRect r = Visible({X, Top, X + 1, Bottom});
        if (!r.IsEmpty())
            StoreDown(Surface->Row(r.Top) + r.Left, static_cast<size_t>(r.Height()), Pixel);
    }
    // One ring of a bevel (surface coordinates): the top and left edges in
    // TopLeft, the bottom and right ones, with the corners they share with
    // those, in BottomRight.
    void FillRing(const TWideRect& R, uint32_t TopLeft, uint32_t BottomRight) const
    {
        FillRow(R.Top, R.Left, R.Right - 1, TopLeft);
        FillRow(R.Bottom - 1, R.Left, R.Right, BottomRight);
        FillColumn(R.Left, R.Top + 1, R.Bottom - 1, TopLeft);
        FillColumn(R.Right - 1, R.Top, R.Bottom - 1, BottomRight);   // last: a ring one pixel wide is this colour
    }
    // R and the column right of it, that column in Edge: in the same stores
    // where both are visible (surface coordinates).
    void FillWithEdge(const TWideRect& R, uint32_t Pixel, uint32_t Edge) const
    {
        const TRect r = Visible({R.Left, R.Top, R.Right + 1, R.Bottom});
        if (r.IsEmpty())
            return;
        if (r.Right != R.Right + 1) {   // the edge is clipped away
            Fill(R, Pixel);
            return;
        }
        FillBlock(BlockOf(*Surface, r), Pixel, Edge);
    }
    // Box (on the surface, or empty) filled with the ink's background and
    // the ink placed for a line box at Origin, each pixel stored once:
    // DrawText over a fill of Box, pixel for pixel. With an Edge, the
    // column right of Box (on the surface) too, in the same row stores.
    void DrawInk(const TRect& Box, TWidePoint Origin, const TTextInk& Ink,
                 std::optional<uint32_t> Edge = std::nullopt) const
    {
        if (Box.IsEmpty())
            return;
        const TInkInBox ink = InkInBox(Box, Origin, Ink);
        const size_t inkStride = static_cast<size_t>(Ink.Width);
        if (Edge) {
            const TRect block{Box.Left, Box.Top, Box.Right + 1, Box.Bottom};
            CopyBlockInFill(BlockOf(*Surface, block), ink.Inner, ink.From, inkStride, Ink.Background, *Edge);
        } else {
            CopyBlockInFill(BlockOf(*Surface, Box), ink.Inner, ink.From, inkStride, Ink.Background);
        }
    }
    // The ink in R (surface coordinates, anywhere) with the column right of R in Edge.
    void DrawInkWithEdge(const TWideRect& R, TWidePoint Origin, const TTextInk& Ink, uint32_t Edge) const
    {
        const TRect withEdge = Visible({R.Left, R.Top, R.Right + 1, R.Bottom});
        const TRect box = Visible(R);
        if (withEdge.IsEmpty() || withEdge.Right != R.Right + 1)   // nothing, or no edge to draw
            DrawInk(box, Origin, Ink);
        else if (box.IsEmpty())   // only the edge shows
            StoreDown(Surface->Row(withEdge.Top) + withEdge.Right - 1, static_cast<size_t>(withEdge.Height()), Edge);
        else
            DrawInk(box, Origin, Ink, Edge);
    }
    void Plot(long long X, long long Y, uint32_t Pixel) const
    {
        if (X >= Clip.Left && X < Clip.Right && Y >= Clip.Top && Y < Clip.Bottom)
            FillPixels(&Surface->At(static_cast<int>(X), static_cast<int>(Y)), 1, Pixel);
    }
};

// On/off runs of the dashed pen styles, in pixels, starting with "on".
struct TDashPattern {
    int Runs[6];
    int Count;
    int Length;
};

constexpr TDashPattern DashPatterns[] = {
    {{1}, 1, 1},                   // psSolid
    {{6, 2}, 2, 8},                // psDash
    {{1, 1}, 2, 2},                // psDot
    {{6, 2, 1, 2}, 4, 11},         // psDashDot
    {{6, 2, 1, 2, 1, 2}, 6, 14},   // psDashDotDot
};

// A pen resolved for drawing: its pixel, its square footprint, its dashes,
// and how far into the dash pattern the figure has come.
struct TPenTip {
    uint32_t Pixel;
    int Width;
    const TDashPattern& Dashes;
    long long Phase = 0;

    explicit TPenTip(const TPen& Pen)
        : Pixel(ColorToPixel(Pen.Color())),
          Width(std::max(1, Pen.Width())),
          Dashes(DashPatterns[Width > 1 || Pen.Style() >= psClear ? psSolid : Pen.Style()])
    {
    }
    bool On(long long Step) const
    {
        long long pos = (Phase + Step) % Dashes.Length;
        for (int i = 0; i < Dashes.Count; ++i) {
            if (pos < Dashes.Runs[i])
                return i % 2 == 0;
            pos -= Dashes.Runs[i];
        }
        return true;
    }
    // The square a point of the line covers: Width wide, centred on it.
    long long Before() const { return (Width - 1) / 2; }
};

// The line from A towards B (surface coordinates), B itself excluded: step
// i along the major axis meets the minor axis at i * slope, rounded half up.
struct TLineSteps {
    bool XMajor;
    long long Major, Minor;   // lengths along each axis
    int MajorSign, MinorSign;
    long long MajorStart, MinorStart;

    TLineSteps(TWidePoint A, TWidePoint B)
    {
        const long long dx = B.X - A.X, dy = B.Y - A.Y;
        XMajor = std::llabs(dx) >= std::llabs(dy);
        Major = std::llabs(XMajor ? dx : dy);
        Minor = std::llabs(XMajor ? dy : dx);
        MajorSign = (XMajor ? dx : dy) < 0 ? -1 : 1;
        MinorSign = (XMajor ? dy : dx) < 0 ? -1 : 1;
        MajorStart = XMajor ? A.X : A.Y;
        MinorStart = XMajor ? A.Y : A.X;
    }
    long long MajorAt(long long Step) const { return MajorStart + MajorSign * Step; }
    long long MinorAt(long long Step) const
    {
        const TWideProduct twice = static_cast<TWideProduct>(2) * Step * Minor + Major;
        return MinorStart + MinorSign * static_cast<long long>(twice / (static_cast<TWideProduct>(2) * Major));
    }
    // The steps whose major coordinate lies in Low..High, cut to the line.
    std::pair<long long, long long> StepsBetween(long long Low, long long High) const
    {
        long long first = MajorSign > 0 ? Low - MajorStart : MajorStart - High;
        long long last = MajorSign > 0 ? High - MajorStart : MajorStart - Low;
        return {std::max(first, 0LL), std::min(last, Major - 1)};
    }
};

// A line of a pen one pixel wide, dashed or not: only the steps that can
// reach the clip are visited.
void DrawThinLine(const TTarget& Target, const TLineSteps& Line, TPenTip& Tip)
{
    const TRect& clip = Target.Clip;
    const auto [first, last] = Line.XMajor ? Line.StepsBetween(clip.Left, clip.Right - 1)
                                           : Line.StepsBetween(clip.Top, clip.Bottom - 1);
    for (long long i = first; i <= last; ++i) {
        if (!Tip.On(i))
            continue;
        const long long m = Line.MajorAt(i), n = Line.MinorAt(i);
        Target.Plot(Line.XMajor ? m : n, Line.XMajor ? n : m, Tip.Pixel);
    }
}

// A wide pen's line: the union of the squares stamped at every step, one
// span per column (x-major) or row (y-major) of the clip. Consecutive
// squares overlap, so each span is one run from the first square that
// covers it to the last; the work is bounded by the clipped pixels.
void DrawWideLine(const TTarget& Target, const TLineSteps& Line, const TPenTip& Tip)
{
    const TRect& clip = Target.Clip;
    const long long before = Tip.Before(), after = Tip.Width - 1 - before;
    const long long lineEnd = Line.MajorAt(Line.Major - 1);
    const long long lineLow = std::max<long long>(Line.XMajor ? clip.Left : clip.Top,
                                                  std::min(Line.MajorStart, lineEnd) - before);
    const long long lineHigh = std::min<long long>(Line.XMajor ? clip.Right : clip.Bottom,
                                                   std::max(Line.MajorStart, lineEnd) + after + 1);
    for (long long c = lineLow; c < lineHigh; ++c) {
        // The squares covering major coordinate c are centred on c - after .. c + before.
        const auto [first, last] = Line.StepsBetween(c - after, c + before);
        if (first > last)
            continue;
        const long long a = Line.MinorAt(first), b = Line.MinorAt(last);
        const long long low = std::min(a, b) - before, high = std::max(a, b) + after + 1;
        if (Line.XMajor)
            Target.Fill({c, low, c + 1, high}, Tip.Pixel);
        else
            Target.Fill({low, c, high, c + 1}, Tip.Pixel);
    }
}

void DrawLine(const TTarget& Target, TWidePoint A, TWidePoint B, TPenTip& Tip)
{
    const TLineSteps line(A, B);
    if (line.Major == 0)
        return;
    if (Tip.Width == 1)
        DrawThinLine(Target, line, Tip);
    else
        DrawWideLine(Target, line, Tip);
    Tip.Phase += line.Major;
}

// Fills the pixels whose centres lie inside the polygon, by the winding rule.
void FillPolygon(const TTarget& Target, const std::vector<TWidePoint>& Points, uint32_t Pixel)
{
    const auto [low, high] = std::minmax_element(Points.begin(), Points.end(),
                                                 [](TWidePoint a, TWidePoint b) { return a.Y < b.Y; });
    const long long top = std::max<long long>(low->Y, Target.Clip.Top);
    const long long bottom = std::min<long long>(high->Y, Target.Clip.Bottom);
    struct TCrossing {
        double X;
        int Direction;
    };
    std::vector<TCrossing> crossings;
    for (long long y = top; y < bottom; ++y) {
        const double centre = static_cast<double>(y) + 0.5;
        crossings.clear();
        for (size_t i = 0; i < Points.size(); ++i) {
            const TWidePoint p = Points[i], q = Points[(i + 1) % Points.size()];
            const double py = static_cast<double>(p.Y), qy = static_cast<double>(q.Y);
            if ((py < centre) == (qy < centre))
                continue;
            const double px = static_cast<double>(p.X), qx = static_cast<double>(q.X);
            crossings.push_back({px + (centre - py) * (qx - px) / (qy - py), q.Y > p.Y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const TCrossing& a, const TCrossing& b) { return a.X < b.X; });
        int winding = 0;
        uint32_t* row = Target.Surface->Row(static_cast<int>(y));
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].Direction;
            if (winding == 0)
                continue;
            const double clipLeft = Target.Clip.Left, clipRight = Target.Clip.Right;
            const int left = static_cast<int>(std::clamp(std::ceil(crossings[i].X - 0.5), clipLeft, clipRight));
            const int right = static_cast<int>(std::clamp(std::ceil(crossings[i + 1].X - 0.5), clipLeft, clipRight));
            if (left < right)
                FillPixels(row + left, static_cast<size_t>(right - left), Pixel);
        }
    }
}

std::vector<TWidePoint> ToSurface(const TTarget& Target, std::span<const TPoint> Points)
{
    std::vector<TWidePoint> result;
    result.reserve(Points.size());
    for (TPoint p : Points)
        result.push_back(Target.ToSurface(p.X, p.Y));
    return result;
}

TWideRect Normalized(int X1, int Y1, int X2, int Y2)
{
    return {std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
}

// A frame Thickness pixels wide just inside R.
void FillFrame(const TTarget& Target, const TWideRect& R, long long Thickness, uint32_t Pixel)
{
    const long long across = std::min(Thickness, R.Width() / 2 + 1), down = std::min(Thickness, R.Height() / 2 + 1);
    Target.Fill({R.Left, R.Top, R.Right, R.Top + down}, Pixel);
    Target.Fill({R.Left, R.Bottom - down, R.Right, R.Bottom}, Pixel);
    Target.Fill({R.Left, R.Top + down, R.Left + across, R.Bottom - down}, Pixel);
    Target.Fill({R.Right - across, R.Top + down, R.Right, R.Bottom - down}, Pixel);
}

// Texts longer than this are measured and drawn in pieces of about this
// size, so that no sum of advances leaves int's range (an advance is at most
// a few thousand pixels).
constexpr size_t TextPieceBytes = size_t{16} * 1024;

// The end of the piece of Text that starts at Begin: at most TextPieceBytes
// long, never inside a UTF-8 sequence.
size_t PieceEnd(std::string_view Text, size_t Begin)
{
    size_t end = std::min(Text.size(), Begin + TextPieceBytes);
    while (end < Text.size() && end > Begin + 1 && (static_cast<unsigned char>(Text[end]) & 0xC0) == 0x80)
        --end;
    return end;
}

long long WideTextWidth(const TFont& Font, std::string_view Text)
{
    if (Text.size() <= TextPieceBytes)
        return FontEngine().TextWidth(Font, Text);
    long long width = 0;
    for (size_t begin = 0; begin < Text.size();) {
        const size_t end = PieceEnd(Text, begin);
        width += FontEngine().TextWidth(Font, Text.substr(begin, end - begin));
        begin = end;
    }
    return width;
}

// Draws Text with its line box's top-left corner at Origin (surface
// coordinates, anywhere), only inside Clip. Pieces that cannot reach the
// clip are skipped, so the engine only sees positions near the surface.
void DrawWideText(TPixelSurface& Surface, const TRect& Clip, TWidePoint Origin, const TFont& Font,
                  std::string_view Text)
{
    if (Clip.IsEmpty())
        return;
    const long long lineHeight = FontEngine().Metrics(Font).LineHeight();
    const long long reach = 2 * lineHeight + 64;   // how far a glyph may stand out of its line box
    if (Origin.Y > Clip.Bottom + reach || Origin.Y + lineHeight + reach < Clip.Top)
        return;
    if (Text.size() <= TextPieceBytes) {   // one piece: the engine clips it itself
        if (Origin.X < Clip.Right + reach && Origin.X > -(1LL << 30))
            FontEngine().DrawText(Surface, Clip, {static_cast<int>(Origin.X), static_cast<int>(Origin.Y)}, Font, Text);
        return;
    }
    long long x = Origin.X;
    for (size_t begin = 0; begin < Text.size() && x < Clip.Right + reach;) {
        const size_t end = PieceEnd(Text, begin);
        const std::string_view piece = Text.substr(begin, end - begin);
        const long long width = FontEngine().TextWidth(Font, piece);
        if (x + width + reach >= Clip.Left)
            FontEngine().DrawText(Surface, Clip, {static_cast<int>(x), static_cast<int>(Origin.Y)}, Font, piece);
        x += width;
        begin = end;
    }
}

// A line's box: its width and the font's line height, from the ink when there is one.
TWidePoint LineExtent(const TFont& Font, std::string_view Text, const TTextInk* Ink)
{
    if (Ink)
        return {Ink->LineWidth, Ink->LineHeight};
    return {WideTextWidth(Font, Text), FontEngine().Metrics(Font).LineHeight()};
}

// Where a line of the given extent goes in R by Format (TextRect's rule).
TWidePoint PlaceLine(const TRect& R, TWidePoint Extent, TTextFormat Format)
{
    const TWideRect r = Widen(R);
    TWidePoint at{r.Left, r.Top};
    if (Format.Contains(tfCenter))
        at.X += (r.Width() - Extent.X) / 2;
    else if (Format.Contains(tfRight))
        at.X = r.Right - Extent.X;
    if (Format.Contains(tfVerticalCenter))
        at.Y += (r.Height() - Extent.Y) / 2;
    else if (Format.Contains(tfBottom))
        at.Y = r.Bottom - Extent.Y;
    return at;
}

// The dotted frame of DrawFocusRect inside one clip piece.
void InvertFocusFrame(const TTarget& target, const TWideRect& r)
{
    const TRect& clip = target.Clip;
    // Every other pixel, by the parity of x + y (negative sums alike).
    auto invertRow = [&](long long Y, long long From, long long To) {
        if (Y < clip.Top || Y >= clip.Bottom)
            return;
        uint32_t* row = target.Surface->Row(static_cast<int>(Y));
        for (long long x = std::max<long long>(From, clip.Left); x < std::min<long long>(To, clip.Right); ++x) {
            if ((x + Y) % 2 == 0)
                InvertPixel(row[x]);
        }
    };
    auto invertColumn = [&](long long X, long long From, long long To) {
        if (X < clip.Left || X >= clip.Right)
            return;
        for (long long y = std::max<long long>(From, clip.Top); y < std::min<long long>(To, clip.Bottom); ++y) {
            if ((X + y) % 2 == 0)
                InvertPixel(target.Surface->At(static_cast<int>(X), static_cast<int>(y)));
        }
    };
    invertRow(r.Top, r.Left, r.Right);
    if (r.Bottom - 1 > r.Top)
        invertRow(r.Bottom - 1, r.Left, r.Right);
    invertColumn(r.Left, r.Top + 1, r.Bottom - 1);
    if (r.Right - 1 > r.Left)
        invertColumn(r.Right - 1, r.Top + 1, r.Bottom - 1);
}

// The bitmap scaled into Dest (surface coordinates), inside one clip piece.
void BlendBitmap(const TTarget& target, const TWideRect& dest, const TPixelSurface& source)
{
    const TRect visible = target.Visible(dest);
    if (visible.IsEmpty())
        return;
    // The source pixel under a destination pixel, nearest first.
    auto sourceIndex = [](long long Offset, int SourceLength, long long DestLength) {
        return static_cast<int>(static_cast<TWideProduct>(Offset) * SourceLength / DestLength);
    };
    for (int y = visible.Top; y < visible.Bottom; ++y) {
        const uint32_t* from = source.Row(sourceIndex(y - dest.Top, source.Height(), dest.Height()));
        uint32_t* to = target.Surface->Row(y);
        for (int x = visible.Left; x < visible.Right; ++x) {
            const uint32_t pixel = from[sourceIndex(x - dest.Left, source.Width(), dest.Width())];
            if (const unsigned alpha = pixel >> 24)
                BlendPixel(to[x], pixel & 0x00FFFFFFu, alpha);
        }
    }
}

// Draw(target) once for each piece of the context's clip.
template <class TDraw>
void EachTarget(HDC DC, const TDraw& Draw)
{
    ForEachClipPiece(*DC, [&](const TRect& Piece) { Draw(TTarget(DC, Piece)); });
}

}   // namespace

void TCanvas::Changed()
{
    if (FOnChange)
        FOnChange(this);
}

void TCanvas::LineTo(int X, int Y)
{
    if (HandleAllocated() && FPen.Style() != psClear) {
        EachTarget(FHandle, [&](const TTarget& target) {
            TPenTip tip(FPen);
            DrawLine(target, target.ToSurface(FPenPos.X, FPenPos.Y), target.ToSurface(X, Y), tip);
        });
        Changed();
    }
    FPenPos = {X, Y};
}

void TCanvas::FillRect(const TRect& R)
{
    if (!HandleAllocated() || FBrush.Style() == bsClear)
        return;
    const uint32_t pixel = FBrush.Pixel();
    EachTarget(FHandle, [&](const TTarget& target) { target.Fill(target.ToSurface(R), pixel); });
    Changed();
}

// A line one pixel wide goes into the stores of its cell's rows, so each
// row of the cell and its line is one run of stores; a wider line is a
// block of its own, filled once the cells are drawn.
void TCanvas::DrawGridRow(std::span<const TGridCell> Cells, const TGridLines& Lines)
{
    if (!HandleAllocated() || Cells.empty())
        return;
    const bool lined = Lines.Width > 0 && Lines.Color != clNone;
    const uint32_t linePixel = ColorToPixel(Lines.Color);
    const std::optional<uint32_t> rightLine = lined && Lines.Width == 1 ? std::optional(linePixel) : std::nullopt;
    for (const TGridCell& cell : Cells)
        DrawGridCell(cell, rightLine);
    if (lined) {
        const TRect& first = Cells.front().Rect;
        const TRect& last = Cells.back().Rect;
        const long long width = Lines.Width;
        EachTarget(FHandle, [&](const TTarget& target) {
            if (!rightLine) {
                for (const TGridCell& cell : Cells) {
                    const TWideRect r = target.ToSurface(cell.Rect);
                    target.Fill({r.Right, r.Top, r.Right + width, r.Bottom}, linePixel);
                }
            }
            const TWideRect below = target.ToSurface(
                TWideRect{first.Left, last.Bottom, last.Right + width, last.Bottom + width});
            target.Fill(below, linePixel);
        });
    }
    Changed();
}

void TCanvas::DrawGridCell(const TGridCell& Cell, std::optional<uint32_t> RightLine)
{
    FBrush.SetColor(Cell.Color);
    FFont.SetColor(Cell.TextColor);
    const TRect& r = Cell.Rect;
    if (!Cell.Text.empty()) {
        const TTextInk* ink = SolidBrushInk(Cell.Text);
        const TWidePoint at = PlaceLine(r, LineExtent(FFont, Cell.Text, ink), {tfCenter, tfVerticalCenter});
        DrawTextBox(r, at.X, at.Y, Cell.Text, ink, RightLine);
    } else if (RightLine) {
        const uint32_t pixel = FBrush.Pixel();
        EachTarget(FHandle,
                   [&](const TTarget& target) { target.FillWithEdge(target.ToSurface(r), pixel, *RightLine); });
    } else {
        const uint32_t pixel = FBrush.Pixel();
        EachTarget(FHandle, [&](const TTarget& target) { target.Fill(target.ToSurface(r), pixel); });
    }
    if (Cell.Raised) {
        TRect bevel = r;
        Frame3D(this, bevel, clBtnHighlight, clBtnShadow, 1);
    }
}

void TCanvas::FrameRect(const TRect& R)
{
    if (!HandleAllocated() || FBrush.Style() == bsClear || R.IsEmpty())
        return;
    const uint32_t pixel = FBrush.Pixel();
    EachTarget(FHandle, [&](const TTarget& target) { FillFrame(target, target.ToSurface(R), 1, pixel); });
    Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    const TWideRect bounds = Normalized(X1, Y1, X2, Y2);
    if (!HandleAllocated() || bounds.IsEmpty())
        return;
    EachTarget(FHandle, [&](const TTarget& target) {
        const TWideRect r = target.ToSurface(bounds);
        if (FBrush.Style() != bsClear)
            target.Fill(r, FBrush.Pixel());
        if (FPen.Style() != psClear) {
            TPenTip tip(FPen);
            if (FPen.Style() == psSolid || tip.Width > 1 || r.Width() < 2 || r.Height() < 2) {
                FillFrame(target, r, tip.Width, tip.Pixel);
            } else {
                const TWidePoint corners[] = {{r.Left, r.Top},
                                              {r.Right - 1, r.Top},
                                              {r.Right - 1, r.Bottom - 1},
                                              {r.Left, r.Bottom - 1}};
                for (int i = 0; i < 4; ++i)
                    DrawLine(target, corners[i], corners[(i + 1) % 4], tip);
            }
        }
    });
    Changed();
}

void TCanvas::Polygon(std::span<const TPoint> Points)
{
    if (!HandleAllocated() || Points.empty())
        return;
    const std::vector<TWidePoint> points = ToSurface(TTarget(FHandle), Points);
    EachTarget(FHandle, [&](const TTarget& target) {
        if (FBrush.Style() != bsClear && points.size() >= 3)
            FillPolygon(target, points, FBrush.Pixel());
        if (FPen.Style() != psClear) {
            TPenTip tip(FPen);
            for (size_t i = 0; i < points.size(); ++i)
                DrawLine(target, points[i], points[(i + 1) % points.size()], tip);
        }
    });
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> Points)
{
    if (Points.empty())
        return;
    if (HandleAllocated() && FPen.Style() != psClear) {
        const std::vector<TWidePoint> points = ToSurface(TTarget(FHandle), Points);
        EachTarget(FHandle, [&](const TTarget& target) {
            TPenTip tip(FPen);
            for (size_t i = 0; i + 1 < points.size(); ++i)
                DrawLine(target, points[i], points[i + 1], tip);
        });
        Changed();
    }
}

// Only the parts of the four edges inside the clip are visited, so a huge
// rectangle costs no more than the clip's size.
void TCanvas::DrawFocusRect(const TRect& R)
{
    if (!HandleAllocated() || R.IsEmpty())
        return;
    EachTarget(FHandle, [&](const TTarget& target) { InvertFocusFrame(target, target.ToSurface(R)); });
    Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text)
{
    const long long width = WideTextWidth(FFont, Text);
    if (HandleAllocated()) {
        const long long height = TextHeight(Text);
        EachTarget(FHandle, [&](const TTarget& target) {
            const TWidePoint origin = target.ToSurface(X, Y);
            if (FBrush.Style() != bsClear)
                target.Fill({origin.X, origin.Y, origin.X + width, origin.Y + height}, FBrush.Pixel());
            DrawWideText(*target.Surface, target.Clip, origin, FFont, Text);
        });
        Changed();
    }
    FPenPos = {ClampToInt(X + width), Y};
}

// On a solid brush the text's ink comes from the engine's cache (with a handle).
inline const TTextInk* TCanvas::SolidBrushInk(std::string_view Text)
{
    return FBrush.Style() == bsClear ? nullptr : FontEngine().TextInk(FFont, Text, FBrush.Pixel());
}

void TCanvas::TextRect(const TRect& R, int X, int Y, std::string_view Text)
{
    if (!HandleAllocated())
        return;
    DrawTextBox(R, X, Y, Text, SolidBrushInk(Text));
    Changed();
}

void TCanvas::TextRect(const TRect& R, std::string_view Text, TTextFormat Format)
{
    if (!HandleAllocated())
        return;
    const TTextInk* ink = SolidBrushInk(Text);
    const TWidePoint at = PlaceLine(R, LineExtent(FFont, Text, ink), Format);
    DrawTextBox(R, at.X, at.Y, Text, ink);
    Changed();
}

// With a handle.
void TCanvas::DrawTextBox(const TRect& R, long long X, long long Y, std::string_view Text, const TTextInk* Ink,
                          std::optional<uint32_t> RightLine)
{
    if (Ink) {
        EachTarget(FHandle, [&](const TTarget& target) {
            const TWidePoint origin = target.ToSurface(X, Y);
            if (RightLine)
                target.DrawInkWithEdge(target.ToSurface(R), origin, *Ink, *RightLine);
            else
                target.DrawInk(target.Visible(target.ToSurface(R)), origin, *Ink);
        });
        return;
    }
    DrawTextWithoutInk(R, X, Y, Text);
    if (RightLine) {
        EachTarget(FHandle, [&](const TTarget& target) {
            const TWideRect r = target.ToSurface(R);
            target.Fill({r.Right, r.Top, r.Right + 1, r.Bottom}, *RightLine);
        });
    }
}

// Shaped and blended where it is drawn: a clear brush, or no ink kept.
void TCanvas::DrawTextWithoutInk(const TRect& R, long long X, long long Y, std::string_view Text)
{
    EachTarget(FHandle, [&](const TTarget& target) {
        const TRect box = target.Visible(target.ToSurface(R));
        if (FBrush.Style() != bsClear)
            target.Fill(Widen(box), FBrush.Pixel());
        DrawWideText(*target.Surface, box, target.ToSurface(X, Y), FFont, Text);
    });
}

int TCanvas::TextWidth(const std::string& Text)
{
    return ClampToInt(WideTextWidth(FFont, Text));
}

int TCanvas::TextHeight(const std::string&)
{
    return FontEngine().Metrics(FFont).LineHeight();
}

TSize TCanvas::TextExtent(const std::string& Text)
{
    return {TextWidth(Text), TextHeight(Text)};
}

void TCanvas::Draw(int X, int Y, const TBitmap* Bitmap)
{
    if (Bitmap)
        DrawBitmap(X, Y, static_cast<long long>(X) + Bitmap->Width(), static_cast<long long>(Y) + Bitmap->Height(),
                   *Bitmap);
}

void TCanvas::StretchDraw(const TRect& R, const TBitmap* Bitmap)
{
    if (Bitmap)
        DrawBitmap(R.Left, R.Top, R.Right, R.Bottom, *Bitmap);
}

void TCanvas::DrawBitmap(long long Left, long long Top, long long Right, long long Bottom, const TBitmap& Bitmap)
{
    const TWideRect bounds{Left, Top, Right, Bottom};
    if (!HandleAllocated() || Bitmap.Empty() || bounds.IsEmpty())
        return;
    // A bitmap drawn onto its own canvas reads from a copy.
    const TPixelSurface copy = &Bitmap.Surface() == FHandle->Surface ? Bitmap.Surface() : TPixelSurface();
    EachTarget(FHandle, [&](const TTarget& target) {
        BlendBitmap(target, target.ToSurface(bounds), copy.Width() ? copy : Bitmap.Surface());
    });
    Changed();
}

TColor TCanvas::Pixel(int X, int Y) const
{
    if (!HandleAllocated())
        return clNone;
    const TTarget target(FHandle);
    const TWidePoint p = target.ToSurface(X, Y);
    const TPixelSurface& surface = *FHandle->Surface;
    if (p.X < 0 || p.Y < 0 || p.X >= surface.Width() || p.Y >= surface.Height())
        return clNone;
    return PixelToColor(surface.At(static_cast<int>(p.X), static_cast<int>(p.Y)));
}

void TCanvas::SetPixel(int X, int Y, TColor Color)
{
    if (!HandleAllocated())
        return;
    EachTarget(FHandle, [&](const TTarget& target) {
        const TWidePoint p = target.ToSurface(X, Y);
        target.Plot(p.X, p.Y, ColorToPixel(Color));
    });
    Changed();
}

TRect TCanvas::ClipRect() const
{
    if (!HandleAllocated())
        return {};
    const TTarget target(FHandle);
    if (target.Clip.IsEmpty())
        return {};
    const TRect& clip = target.Clip;
    const long long dx = target.Origin.X, dy = target.Origin.Y;
    return {ClampToInt(clip.Left - dx), ClampToInt(clip.Top - dy), ClampToInt(clip.Right - dx),
            ClampToInt(clip.Bottom - dy)};
}

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width)
{
    // Rings past the middle of the rectangle would be empty.
    const long long across = static_cast<long long>(Rect.Right) - Rect.Left;
    const long long down = static_cast<long long>(Rect.Bottom) - Rect.Top;
    const long long rings = std::min<long long>(Width, (std::min(across, down) + 1) / 2);
    if (Canvas->HandleAllocated() && rings > 0) {
        const uint32_t top = ColorToPixel(TopColor), bottom = ColorToPixel(BottomColor);
        EachTarget(Canvas->Handle(), [&](const TTarget& target) {
            for (int ring = 0; ring < rings; ++ring)
                target.FillRing(target.ToSurface(Rect.Inflate(-ring, -ring)), top, bottom);
        });
        Canvas->Changed();
    }
    if (Width > 0) {
        Rect = {ClampToInt(static_cast<long long>(Rect.Left) + Width),
                ClampToInt(static_cast<long long>(Rect.Top) + Width),
                ClampToInt(static_cast<long long>(Rect.Right) - Width),
                ClampToInt(static_cast<long long>(Rect.Bottom) - Width)};
    }
}

void FillAround(TCanvas* Canvas, const TRect& Outer, const TRect& Hole)
{
    const TRect hole = Hole.Intersect(Outer);
    if (hole.IsEmpty()) {
        Canvas->FillRect(Outer);
        return;
    }
    Canvas->FillRect({Outer.Left, Outer.Top, Outer.Right, hole.Top});
    Canvas->FillRect({Outer.Left, hole.Top, hole.Left, hole.Bottom});
    Canvas->FillRect({hole.Right, hole.Top, Outer.Right, hole.Bottom});
    Canvas->FillRect({Outer.Left, hole.Bottom, Outer.Right, Outer.Bottom});
}

}   // namespace vcl
