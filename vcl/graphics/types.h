#pragma once
// Geometry shared by the graphics and window layers, in GDI's terms:
// a rectangle includes Left/Top and excludes Right/Bottom.
#include <algorithm>
#include <limits>

namespace vcl {

// A point in pixels.
struct TPoint {
    int X = 0, Y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// A width and height in pixels.
struct TSize {
    int cx = 0, cy = 0;
    friend bool operator==(const TSize&, const TSize&) = default;
};

namespace detail {
// A sum or difference of coordinates, held at int's ends instead of wrapping.
inline int Saturated(long long Value)
{
    return static_cast<int>(
        std::clamp<long long>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}   // namespace detail

// Sizes and moved rectangles saturate at int's ends: a rectangle may span
// more than INT_MAX, and drawing code clips in 64 bits anyway.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    int Width() const { return detail::Saturated(static_cast<long long>(Right) - Left); }
    int Height() const { return detail::Saturated(static_cast<long long>(Bottom) - Top); }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    TRect Offset(int DX, int DY) const
    {
        return {detail::Saturated(static_cast<long long>(Left) + DX),
                detail::Saturated(static_cast<long long>(Top) + DY),
                detail::Saturated(static_cast<long long>(Right) + DX),
                detail::Saturated(static_cast<long long>(Bottom) + DY)};
    }
    TRect Inflate(int DX, int DY) const
    {
        return {detail::Saturated(static_cast<long long>(Left) - DX),
                detail::Saturated(static_cast<long long>(Top) - DY),
                detail::Saturated(static_cast<long long>(Right) + DX),
                detail::Saturated(static_cast<long long>(Bottom) + DY)};
    }
    TRect Intersect(const TRect& R) const
    {
        TRect r{std::max(Left, R.Left), std::max(Top, R.Top), std::min(Right, R.Right), std::min(Bottom, R.Bottom)};
        return r.IsEmpty() ? TRect{} : r;
    }
    friend bool operator==(const TRect&, const TRect&) = default;
};

inline TRect Rect(int Left, int Top, int Right, int Bottom)
{
    return {Left, Top, Right, Bottom};
}
inline TRect Bounds(int Left, int Top, int Width, int Height)
{
    return {Left, Top, detail::Saturated(static_cast<long long>(Left) + Width),
            detail::Saturated(static_cast<long long>(Top) + Height)};
}

}   // namespace vcl
