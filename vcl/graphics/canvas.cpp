#include "vcl/graphics/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/graphics/pixel_blend.h"

namespace vcl {

namespace {

// Where a drawing operation may write: the context's surface, its origin,
// and its clip cut to the surface (surface coordinates).
struct TTarget {
    TPixelSurface* Surface = nullptr;
    TPoint Origin;
    TRect Clip;

    explicit TTarget(HDC DC) : Surface(DC->Surface), Origin(DC->Origin), Clip(DC->Clip.Intersect(Surface->Bounds())) {}

    TPoint ToSurface(int X, int Y) const { return {X + Origin.X, Y + Origin.Y}; }
    TRect ToSurface(const TRect& R) const { return R.Offset(Origin.X, Origin.Y); }

    void Fill(const TRect& R, uint32_t Pixel) const
    {
        const TRect r = R.Intersect(Clip);
        for (int y = r.Top; y < r.Bottom; ++y)
            std::fill(Surface->Row(y) + r.Left, Surface->Row(y) + r.Right, Pixel);
    }
    void Plot(int X, int Y, uint32_t Pixel) const
    {
        if (Clip.Contains({X, Y}))
            Surface->At(X, Y) = Pixel;
    }
};

// On/off runs of the dashed pen styles, in pixels, starting with "on".
struct TDashPattern {
    int Runs[6];
    int Count;
    int Length;
};

constexpr TDashPattern DashPatterns[] = {
    {{1}, 1, 1},                    // psSolid
    {{6, 2}, 2, 8},                 // psDash
    {{1, 1}, 2, 2},                 // psDot
    {{6, 2, 1, 2}, 4, 11},          // psDashDot
    {{6, 2, 1, 2, 1, 2}, 6, 14},    // psDashDotDot
};

// Line coordinates are kept within this range, so that the exact stepping
// below never overflows; points beyond it are far outside any surface.
constexpr int CoordinateLimit = 1 << 28;

TPoint Limited(TPoint P)
{
    return {std::clamp(P.X, -CoordinateLimit, CoordinateLimit), std::clamp(P.Y, -CoordinateLimit, CoordinateLimit)};
}

// A pen resolved for drawing: its pixel, its square footprint, its dashes,
// and how far into the dash pattern the figure has come.
struct TPenTip {
    uint32_t Pixel;
    int Width;
    const TDashPattern& Dashes;
    long long Phase = 0;

    explicit TPenTip(const TPen& Pen)
        : Pixel(ColorToPixel(Pen.Color())), Width(std::max(1, Pen.Width())),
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
    void Stamp(const TTarget& Target, int X, int Y) const
    {
        if (Width == 1) {
            Target.Plot(X, Y, Pixel);
            return;
        }
        const int offset = (Width - 1) / 2;
        Target.Fill(Bounds(X - offset, Y - offset, Width, Width), Pixel);
    }
};

// The pixels of the line from A towards B (surface coordinates), B itself
// excluded: step i along the major axis meets the minor axis at i * slope,
// rounded half up. Only the steps that can reach the clip are visited.
void DrawLine(const TTarget& Target, TPoint A, TPoint B, TPenTip& Tip)
{
    A = Limited(A);
    B = Limited(B);
    const long long dx = static_cast<long long>(B.X) - A.X, dy = static_cast<long long>(B.Y) - A.Y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const long long major = std::llabs(xMajor ? dx : dy), minor = std::llabs(xMajor ? dy : dx);
    if (major == 0)
        return;
    const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1, minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const long long majorStart = xMajor ? A.X : A.Y, minorStart = xMajor ? A.Y : A.X;
    const long long low = (xMajor ? Target.Clip.Left : Target.Clip.Top) - Tip.Width,
                    high = (xMajor ? Target.Clip.Right : Target.Clip.Bottom) + Tip.Width;
    long long first = majorSign > 0 ? low - majorStart : majorStart - high;
    long long last = majorSign > 0 ? high - majorStart : majorStart - low;
    first = std::max(first, 0LL);
    last = std::min(last, major - 1);
    for (long long i = first; i <= last; ++i) {
        if (!Tip.On(i))
            continue;
        const long long m = majorStart + majorSign * i;
        const long long n = minorStart + minorSign * ((2 * i * minor + major) / (2 * major));
        Tip.Stamp(Target, static_cast<int>(xMajor ? m : n), static_cast<int>(xMajor ? n : m));
    }
    Tip.Phase += major;
}

// Fills the pixels whose centres lie inside the polygon, by the winding rule.
void FillPolygon(const TTarget& Target, const std::vector<TPoint>& Points, uint32_t Pixel)
{
    const auto [low, high] =
        std::minmax_element(Points.begin(), Points.end(), [](TPoint a, TPoint b) { return a.Y < b.Y; });
    const int top = std::max(low->Y, Target.Clip.Top), bottom = std::min(high->Y, Target.Clip.Bottom);
    struct TCrossing {
        double X;
        int Direction;
    };
    std::vector<TCrossing> crossings;
    for (int y = top; y < bottom; ++y) {
        const double centre = y + 0.5;
        crossings.clear();
        for (size_t i = 0; i < Points.size(); ++i) {
            const TPoint p = Points[i], q = Points[(i + 1) % Points.size()];
            if ((p.Y < centre) == (q.Y < centre))
                continue;
            const double x = p.X + (centre - p.Y) * (static_cast<double>(q.X) - p.X) / (static_cast<double>(q.Y) - p.Y);
            crossings.push_back({x, q.Y > p.Y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(), [](const TCrossing& a, const TCrossing& b) { return a.X < b.X; });
        int winding = 0;
        for (size_t i = 0; i + 1 < crossings.size(); ++i) {
            winding += crossings[i].Direction;
            if (winding == 0)
                continue;
            const double clipLeft = Target.Clip.Left, clipRight = Target.Clip.Right;
            const int left = static_cast<int>(std::clamp(std::ceil(crossings[i].X - 0.5), clipLeft, clipRight));
            const int right = static_cast<int>(std::clamp(std::ceil(crossings[i + 1].X - 0.5), clipLeft, clipRight));
            if (left < right)
                std::fill(Target.Surface->Row(y) + left, Target.Surface->Row(y) + right, Pixel);
        }
    }
}

std::vector<TPoint> ToSurface(const TTarget& Target, std::span<const TPoint> Points)
{
    std::vector<TPoint> result;
    result.reserve(Points.size());
    for (TPoint p : Points)
        result.push_back(Target.ToSurface(p.X, p.Y));
    return result;
}

TRect Normalized(int X1, int Y1, int X2, int Y2)
{
    return {std::min(X1, X2), std::min(Y1, Y2), std::max(X1, X2), std::max(Y1, Y2)};
}

// A frame Thickness pixels wide just inside R.
void FillFrame(const TTarget& Target, const TRect& R, int Thickness, uint32_t Pixel)
{
    const int across = std::min(Thickness, R.Width() / 2 + 1), down = std::min(Thickness, R.Height() / 2 + 1);
    Target.Fill({R.Left, R.Top, R.Right, R.Top + down}, Pixel);
    Target.Fill({R.Left, R.Bottom - down, R.Right, R.Bottom}, Pixel);
    Target.Fill({R.Left, R.Top + down, R.Left + across, R.Bottom - down}, Pixel);
    Target.Fill({R.Right - across, R.Top + down, R.Right, R.Bottom - down}, Pixel);
}

} // namespace

void TCanvas::Changed()
{
    if (FOnChange)
        FOnChange(this);
}

void TCanvas::LineTo(int X, int Y)
{
    if (HandleAllocated() && FPen.Style() != psClear) {
        const TTarget target(FHandle);
        TPenTip tip(FPen);
        DrawLine(target, target.ToSurface(FPenPos.X, FPenPos.Y), target.ToSurface(X, Y), tip);
        Changed();
    }
    FPenPos = {X, Y};
}

void TCanvas::FillRect(const TRect& R)
{
    if (!HandleAllocated() || FBrush.Style() == bsClear)
        return;
    const TTarget target(FHandle);
    target.Fill(target.ToSurface(R), ColorToPixel(FBrush.Color()));
    Changed();
}

void TCanvas::FrameRect(const TRect& R)
{
    if (!HandleAllocated() || FBrush.Style() == bsClear || R.IsEmpty())
        return;
    const TTarget target(FHandle);
    FillFrame(target, target.ToSurface(R), 1, ColorToPixel(FBrush.Color()));
    Changed();
}

void TCanvas::Rectangle(int X1, int Y1, int X2, int Y2)
{
    const TRect bounds = Normalized(X1, Y1, X2, Y2);
    if (!HandleAllocated() || bounds.IsEmpty())
        return;
    const TTarget target(FHandle);
    const TRect r = target.ToSurface(bounds);
    if (FBrush.Style() != bsClear)
        target.Fill(r, ColorToPixel(FBrush.Color()));
    if (FPen.Style() != psClear) {
        TPenTip tip(FPen);
        if (FPen.Style() == psSolid || tip.Width > 1 || r.Width() < 2 || r.Height() < 2) {
            FillFrame(target, r, tip.Width, tip.Pixel);
        } else {
            const TPoint corners[] = {{r.Left, r.Top}, {r.Right - 1, r.Top}, {r.Right - 1, r.Bottom - 1},
                                      {r.Left, r.Bottom - 1}};
            for (int i = 0; i < 4; ++i)
                DrawLine(target, corners[i], corners[(i + 1) % 4], tip);
        }
    }
    Changed();
}

void TCanvas::Polygon(std::span<const TPoint> Points)
{
    if (!HandleAllocated() || Points.empty())
        return;
    const TTarget target(FHandle);
    const std::vector<TPoint> points = ToSurface(target, Points);
    if (FBrush.Style() != bsClear && points.size() >= 3)
        FillPolygon(target, points, ColorToPixel(FBrush.Color()));
    if (FPen.Style() != psClear) {
        TPenTip tip(FPen);
        for (size_t i = 0; i < points.size(); ++i)
            DrawLine(target, points[i], points[(i + 1) % points.size()], tip);
    }
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> Points)
{
    if (Points.empty())
        return;
    if (HandleAllocated() && FPen.Style() != psClear) {
        const TTarget target(FHandle);
        const std::vector<TPoint> points = ToSurface(target, Points);
        TPenTip tip(FPen);
        for (size_t i = 0; i + 1 < points.size(); ++i)
            DrawLine(target, points[i], points[i + 1], tip);
        Changed();
    }
}

void TCanvas::DrawFocusRect(const TRect& R)
{
    if (!HandleAllocated() || R.IsEmpty())
        return;
    const TTarget target(FHandle);
    const TRect r = target.ToSurface(R);
    auto invert = [&](int X, int Y) {
        if ((X + Y) % 2 == 0 && target.Clip.Contains({X, Y}))
            target.Surface->At(X, Y) ^= 0x00FFFFFFu;
    };
    for (int x = r.Left; x < r.Right; ++x) {
        invert(x, r.Top);
        if (r.Bottom - 1 > r.Top)
            invert(x, r.Bottom - 1);
    }
    for (int y = r.Top + 1; y < r.Bottom - 1; ++y) {
        invert(r.Left, y);
        if (r.Right - 1 > r.Left)
            invert(r.Right - 1, y);
    }
    Changed();
}

void TCanvas::TextOut(int X, int Y, const std::string& Text)
{
    const TSize extent = TextExtent(Text);
    if (HandleAllocated()) {
        const TTarget target(FHandle);
        const TPoint origin = target.ToSurface(X, Y);
        if (FBrush.Style() != bsClear)
            target.Fill(Bounds(origin.X, origin.Y, extent.cx, extent.cy), ColorToPixel(FBrush.Color()));
        FontEngine().DrawText(*target.Surface, target.Clip, origin, FFont, Text);
        Changed();
    }
    FPenPos = {X + extent.cx, Y};
}

void TCanvas::TextRect(const TRect& R, int X, int Y, const std::string& Text)
{
    if (!HandleAllocated())
        return;
    const TTarget target(FHandle);
    const TRect box = target.ToSurface(R).Intersect(target.Clip);
    if (FBrush.Style() != bsClear)
        target.Fill(box, ColorToPixel(FBrush.Color()));
    if (!box.IsEmpty())
        FontEngine().DrawText(*target.Surface, box, target.ToSurface(X, Y), FFont, Text);
    Changed();
}

int TCanvas::TextWidth(const std::string& Text)
{
    return FontEngine().TextWidth(FFont, Text);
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
        DrawBitmap(Bounds(X, Y, Bitmap->Width(), Bitmap->Height()), *Bitmap);
}

void TCanvas::StretchDraw(const TRect& R, const TBitmap* Bitmap)
{
    if (Bitmap)
        DrawBitmap(R, *Bitmap);
}

void TCanvas::DrawBitmap(const TRect& Dest, const TBitmap& Bitmap)
{
    if (!HandleAllocated() || Bitmap.Empty() || Dest.IsEmpty())
        return;
    const TTarget target(FHandle);
    const TRect dest = target.ToSurface(Dest);
    const TRect visible = dest.Intersect(target.Clip);
    // A bitmap drawn onto its own canvas reads from a copy.
    const TPixelSurface copy = &Bitmap.Surface() == target.Surface ? Bitmap.Surface() : TPixelSurface();
    const TPixelSurface& source = copy.Width() ? copy : Bitmap.Surface();
    for (int y = visible.Top; y < visible.Bottom; ++y) {
        const int sy = static_cast<int>(static_cast<long long>(y - dest.Top) * source.Height() / dest.Height());
        const uint32_t* from = source.Row(sy);
        uint32_t* to = target.Surface->Row(y);
        for (int x = visible.Left; x < visible.Right; ++x) {
            const uint32_t pixel = from[static_cast<long long>(x - dest.Left) * source.Width() / dest.Width()];
            if (const unsigned alpha = pixel >> 24)
                BlendPixel(to[x], pixel & 0x00FFFFFFu, alpha);
        }
    }
    Changed();
}

TColor TCanvas::Pixel(int X, int Y) const
{
    if (!HandleAllocated())
        return clNone;
    const TPoint p = FHandle->ToSurface(TPoint{X, Y});
    return FHandle->Surface->Bounds().Contains(p) ? PixelToColor(FHandle->Surface->At(p.X, p.Y)) : clNone;
}

void TCanvas::SetPixel(int X, int Y, TColor Color)
{
    if (!HandleAllocated())
        return;
    const TTarget target(FHandle);
    const TPoint p = target.ToSurface(X, Y);
    target.Plot(p.X, p.Y, ColorToPixel(Color));
    Changed();
}

TRect TCanvas::ClipRect() const
{
    if (!HandleAllocated())
        return {};
    const TTarget target(FHandle);
    return target.Clip.IsEmpty() ? TRect{} : target.Clip.Offset(-target.Origin.X, -target.Origin.Y);
}

void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width)
{
    TBrush* brush = Canvas->Brush();
    const TColor savedColor = brush->Color();
    const TBrushStyle savedStyle = brush->Style();
    for (int ring = 0; ring < Width; ++ring) {
        const TRect r = Rect.Inflate(-ring, -ring);
        if (r.IsEmpty())
            break;
        brush->SetColor(TopColor);
        Canvas->FillRect({r.Left, r.Top, r.Right - 1, r.Top + 1});
        Canvas->FillRect({r.Left, r.Top + 1, r.Left + 1, r.Bottom - 1});
        brush->SetColor(BottomColor);
        Canvas->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
        Canvas->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom - 1});
    }
    brush->SetColor(savedColor);
    brush->SetStyle(savedStyle);
    if (Width > 0)
        Rect = Rect.Inflate(-Width, -Width);
}

} // namespace vcl
