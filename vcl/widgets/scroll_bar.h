#pragma once
// The vertical scroll bar of a list that shows Rows of its Count rows from
// Top: an arrow button at each end, a dithered track and a raised thumb
// whose length is the shown share of the rows (at least 8 pixels).
//   press on an arrow -> a row up / down | on the track -> a page up / down
//   press on the thumb, drag -> the rows follow the thumb
// A value: the list makes one from its state whenever it needs one.
#include "vcl/graphics/canvas.h"

namespace vcl {

// The vertical scroll bar a list draws and hit-tests from its rows.
struct TVScrollBar {
    static constexpr int Width = 16;

    TRect Bar;
    int Count = 0, Rows = 1, Top = 0;

    int MaxTop() const;
    TRect UpArrow() const;
    TRect DownArrow() const;
    TRect Track() const;
    TRect Thumb() const;
    // The top a press at P asks for; Grab becomes where the thumb was
    // taken (from its top) when the press is on it, -1 otherwise.
    int Press(TPoint P, int& Grab) const;
    // The top for the thumb dragged to Y after a press that took it at Grab.
    int Drag(int Y, int Grab) const;
    void Paint(TCanvas& Canvas) const;
};

// A solid triangle of Rows rows centred in Rect, pointing up or down.
void DrawArrow(TCanvas& Canvas, const TRect& Rect, int Rows, bool Up, TColor Color);

}   // namespace vcl
