/*
 * Derives a list's scroll bar from its rectangle and three row numbers. The arrows are cut from
 * the ends, the track is what they leave and the thumb lies in it; Press and Paint share these
 * rectangles, so clicks match the picture. Press and Drag change nothing in the bar: they return a
 * row that can fall outside 0..MaxTop, so clamping is left to the caller.
 */
#include "vcl/widgets/scroll_bar.h"

#include <algorithm>

#include "vcl/widgets/button_control.h"

namespace vcl {

void DrawArrow(TCanvas& Canvas, const TRect& Rect, int Rows, bool Up, TColor Color)
{
    // The widest row takes 2 * Rows - 1 pixels, so a Rect 5 wide allows at most 3 rows.
    Rows = std::max(1, std::min(Rows, (Rect.Width() + 1) / 2));
    const int cx = Rect.Left + (Rect.Width() - 1) / 2;
    const int top = Rect.Top + (Rect.Height() - Rows) / 2;
    Canvas.Brush()->SetColor(Color);
    for (int row = 0; row < Rows; ++row) {
        const int half = Up ? row : Rows - 1 - row;
        Canvas.FillRect({cx - half, top + row, cx + half + 1, top + row + 1});
    }
}

int TVScrollBar::MaxTop() const
{
    return std::max(0, Count - Rows);
}

TRect TVScrollBar::UpArrow() const
{
    // Below twice Width in height the arrows share the bar: at height 20 each gets 10 and the
    // track is empty.
    return {Bar.Left, Bar.Top, Bar.Right, Bar.Top + std::min(Width, Bar.Height() / 2)};
}

TRect TVScrollBar::DownArrow() const
{
    return {Bar.Left, Bar.Bottom - std::min(Width, Bar.Height() / 2), Bar.Right, Bar.Bottom};
}

TRect TVScrollBar::Track() const
{
    return {Bar.Left, UpArrow().Bottom, Bar.Right, DownArrow().Top};
}

TRect TVScrollBar::Thumb() const
{
    const TRect track = Track();
    // A 200 pixel track with 10 of 50 rows shown gives a thumb of 40. The outer min keeps it in a
    // track shorter than 8 pixels.
    const int length = std::min(track.Height(), std::max(8, track.Height() * Rows / std::max(Count, 1)));
    const int top = track.Top + (MaxTop() > 0 ? (track.Height() - length) * Top / MaxTop() : 0);
    return {track.Left, top, track.Right, top + length};
}

int TVScrollBar::Press(TPoint P, int& Grab) const
{
    Grab = -1;
    const TRect thumb = Thumb();
    if (UpArrow().Contains(P))
        return Top - 1;
    if (DownArrow().Contains(P))
        return Top + 1;
    if (thumb.Contains(P)) {
        Grab = P.Y - thumb.Top;
        return Top;
    }
    return P.Y < thumb.Top ? Top - Rows : Top + Rows;
}

int TVScrollBar::Drag(int Y, int Grab) const
{
    const TRect track = Track();
    const int room = track.Height() - Thumb().Height();
    // Inverts Thumb: with 160 pixels of room and MaxTop 40, a thumb moved 80 down gives row 20.
    return room > 0 ? (Y - Grab - track.Top) * MaxTop() / room : Top;
}

void TVScrollBar::Paint(TCanvas& Canvas) const
{
    const TRect track = Track();
    Canvas.Brush()->SetColor(clBtnFace);
    Canvas.FillRect(track);
    const TColor light = ColorToRGB(clBtnHighlight);
    for (int y = track.Top; y < track.Bottom; ++y) {
        for (int x = track.Left + (y + track.Left) % 2; x < track.Right; x += 2)
            Canvas.SetPixel(x, y, light);
    }
    for (bool up : {true, false}) {
        TRect arrow = up ? UpArrow() : DownArrow();
        DrawButtonFace(Canvas, arrow, false);
        DrawArrow(Canvas, arrow, 4, up, MaxTop() > 0 ? clBtnText : clGrayText);
    }
    TRect thumb = Thumb();
    if (!thumb.IsEmpty())
        DrawButtonFace(Canvas, thumb, false);
}

}   // namespace vcl
