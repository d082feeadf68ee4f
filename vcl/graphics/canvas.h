#pragma once
// A canvas draws through a device context with GDI's rules:
//   rectangles include Left/Top and exclude Right/Bottom;
//   LineTo draws up to its end point but not the point itself;
//   Rectangle fills with the brush and outlines with the pen inside X1..X2-1, Y1..Y2-1;
//   Polygon fills with the brush (winding rule, pixel centres inside the
//   outline) and outlines with the pen through every vertex;
//   everything is clipped to the context's Clip, and coordinates may lie
//   anywhere (what falls outside the surface is simply not drawn).
// Without a handle a canvas draws nothing, but it still measures text.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vcl/classes/component.h"
#include "vcl/classes/events.h"
#include "vcl/graphics/brush.h"
#include "vcl/graphics/colors.h"
#include "vcl/graphics/device_context.h"
#include "vcl/graphics/font.h"
#include "vcl/graphics/pen.h"
#include "vcl/graphics/types.h"

namespace vcl {

class TBitmap;
struct TTextInk;

// Where TextRect puts a line in its rectangle: left and top unless told.
enum TTextFormats : uint8_t { tfCenter, tfRight, tfVerticalCenter, tfBottom };
using TTextFormat = TSet<TTextFormats, 4>;

// One cell of a grid row (TCanvas::DrawGridRow): Rect filled with Color,
// Text (none when empty) centred in it in the canvas's font in TextColor,
// and, when Raised, a one-pixel bevel: clBtnHighlight on the top and left,
// clBtnShadow on the bottom and right.
struct TGridCell {
    TRect Rect;
    TColor Color = clWindow;
    TColor TextColor = clWindowText;
    std::string_view Text{};
    bool Raised = false;
};

// The lines of a grid row: one Width pixels wide right of each cell, over
// the cell's rows, and one as high below the row, from the first cell's
// left side to the last line's right side. Width 0 or Color clNone: none.
struct TGridLines {
    int Width = 0;
    TColor Color = clNone;
};

// Draws lines, shapes, text and bitmaps through a device context, by GDI's rules.
class TCanvas : public TPersistent {
public:
    TCanvas() = default;
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The canvas does not own the context; it must outlive its use here.
    HDC Handle() const { return FHandle; }
    void SetHandle(HDC Value) { FHandle = Value; }
    bool HandleAllocated() const { return FHandle != nullptr && FHandle->Surface != nullptr; }

    TFont* Font() { return &FFont; }
    TPen* Pen() { return &FPen; }
    TBrush* Brush() { return &FBrush; }

    TPoint PenPos() const { return FPenPos; }
    void SetPenPos(TPoint Value) { FPenPos = Value; }
    void MoveTo(int X, int Y) { FPenPos = {X, Y}; }
    void LineTo(int X, int Y);

    void FillRect(const TRect& R);
    // A row of a grid: each cell as FillRect, a centred TextRect and Frame3D
    // would draw it, the line right of it, then the line below the row, in
    // whatever stores the canvas finds fastest. The brush and the font are
    // left in the last cell's colours.
    void DrawGridRow(std::span<const TGridCell> Cells, const TGridLines& Lines);
    void FrameRect(const TRect& R);   // a 1-pixel frame in the brush colour
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void Polygon(std::span<const TPoint> Points);
    void Polyline(std::span<const TPoint> Points);   // the last point is not drawn
    // The dotted focus frame; drawing it twice at the same place removes it.
    void DrawFocusRect(const TRect& R);

    // The text's line box has its top-left corner at (X, Y); the box is
    // filled with the brush unless bsClear. Moves PenPos to (X + width, Y).
    void TextOut(int X, int Y, const std::string& Text);
    // Fills R with the brush unless bsClear, then draws Text at (X, Y) with
    // nothing outside R.
    void TextRect(const TRect& R, int X, int Y, std::string_view Text);
    // The same with the line placed in R by Format; centred, it is moved by
    // half the room R leaves, rounded toward zero.
    void TextRect(const TRect& R, std::string_view Text, TTextFormat Format);
    int TextWidth(const std::string& Text);
    int TextHeight(const std::string& Text);   // the font's line height, the same for every text
    TSize TextExtent(const std::string& Text);

    // Copies the bitmap's pixels with its top-left corner at (X, Y); pixels
    // that are not opaque are blended over what lies below.
    void Draw(int X, int Y, const TBitmap* Bitmap);
    // Scales the bitmap to fill R (nearest pixel).
    void StretchDraw(const TRect& R, const TBitmap* Bitmap);

    // The colour at a point of the surface (clNone outside it or without a handle).
    TColor Pixel(int X, int Y) const;
    void SetPixel(int X, int Y, TColor Color);
    // The clip rectangle in logical coordinates (empty without a handle).
    TRect ClipRect() const;

    // Fired after every drawing operation that may have changed pixels.
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

private:
    friend void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

    void Changed();
    void DrawGridCell(const TGridCell& Cell, std::optional<uint32_t> RightLine);
    void DrawBitmap(long long Left, long long Top, long long Right, long long Bottom, const TBitmap& Bitmap);
    const TTextInk* SolidBrushInk(std::string_view Text);
    // R's box with Text in it, and the column right of R in RightLine when given.
    void DrawTextBox(const TRect& R, long long X, long long Y, std::string_view Text, const TTextInk* Ink,
                     std::optional<uint32_t> RightLine = std::nullopt);
    void DrawTextWithoutInk(const TRect& R, long long X, long long Y, std::string_view Text);

    HDC FHandle = nullptr;
    TFont FFont;
    TPen FPen;
    TBrush FBrush;
    TPoint FPenPos;
    TNotifyEvent FOnChange;
};

// Draws Width rings around Rect, each with its top and left edges in
// TopColor and its bottom and right edges in BottomColor (the bottom colour
// owns the top-right and bottom-left corners), then shrinks Rect by Width on
// every side. Leaves the canvas's pen and brush as they were.
void Frame3D(TCanvas* Canvas, TRect& Rect, TColor TopColor, TColor BottomColor, int Width);

// Fills Outer except Hole with the brush: the bars above, below, left and
// right of Hole, for a face whose middle is painted by something else.
void FillAround(TCanvas* Canvas, const TRect& Outer, const TRect& Hole);

}   // namespace vcl
