#include "cldr/design/palette_bitmaps.h"

#include <algorithm>
#include <cstdlib>

#include "vcl/graphics/bmp_codec.h"

namespace cldr {

namespace {

constexpr int Size = 24;

// VGA palette indexes.
enum : uint8_t {
    Black = 0,
    Maroon = 1,
    Olive = 3,
    Navy = 4,
    Silver = 7,
    Gray = 8,
    Red = 9,
    Yellow = 11,
    Blue = 12,
    White = 15
};

// A picture of palette indexes; drawing outside it is clipped.
class TIndexPicture {
public:
    TIndexPicture() { std::fill_n(&FPixels[0][0], Size * Size, Olive); }

    void Put(int X, int Y, uint8_t Index)
    {
        if (X >= 0 && X < Size && Y >= 0 && Y < Size)
            FPixels[Y][X] = Index;
    }
    // Right and bottom edges excluded, as a canvas fills.
    void Fill(int Left, int Top, int Right, int Bottom, uint8_t Index)
    {
        for (int y = Top; y < Bottom; ++y)
            for (int x = Left; x < Right; ++x)
                Put(x, y, Index);
    }
    void Frame(int Left, int Top, int Right, int Bottom, uint8_t Index)
    {
        for (int x = Left; x < Right; ++x) {
            Put(x, Top, Index);
            Put(x, Bottom - 1, Index);
        }
        for (int y = Top; y < Bottom; ++y) {
            Put(Left, y, Index);
            Put(Right - 1, y, Index);
        }
    }
    // Shifts rows right by one pixel every Step rows counted from the bottom.
    void Tilt(int Step)
    {
        TIndexPicture tilted;
        for (int y = 0; y < Size; ++y) {
            const int shift = (Size - 1 - y) / Step;
            for (int x = 0; x < Size; ++x) {
                const uint8_t index = FPixels[y][x];
                if (index != Olive)
                    tilted.Put(x + shift - 2, y, index);
            }
        }
        *this = tilted;
    }
    vcl::TPixelSurface Surface() const
    {
        const auto& palette = vcl::VgaPalette();
        vcl::TPixelSurface surface(Size, Size);
        for (int y = 0; y < Size; ++y)
            for (int x = 0; x < Size; ++x)
                surface.At(x, y) = palette[FPixels[y][x]];
        return surface;
    }

private:
    uint8_t FPixels[Size][Size];
};

// A calendar leaf in the rectangle: rings, title band, a 4 x 3 grid of day
// cells, one lighted and the last column the weekend.
void DrawLeaf(TIndexPicture& P, int Left, int Top, int Right, int Bottom)
{
    P.Fill(Left, Top, Right, Bottom, White);
    P.Frame(Left, Top, Right, Bottom, Black);
    P.Fill(Left + 1, Top + 1, Right - 1, Top + 4, Navy);
    for (int x = Left + 3; x < Right - 2; x += (Right - Left - 5) / 2) {   // binding rings
        P.Put(x, Top - 2, Gray);
        P.Put(x, Top - 1, Black);
        P.Put(x, Top, Silver);
    }
    const int cellWidth = (Right - Left - 2) / 4, cellHeight = std::max(2, (Bottom - Top - 6) / 3);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 4; ++column) {
            const int x = Left + 1 + column * cellWidth + 1, y = Top + 5 + row * cellHeight;
            uint8_t index = column == 3 ? Red : Gray;
            if (row == 1 && column == 1)
                index = Yellow;
            P.Fill(x, y, x + cellWidth - 1, y + cellHeight - 1, index);
        }
    }
}

// The grey data window over the leaf: a title bar and three rows.
void DrawDataWindow(TIndexPicture& P, bool RedRows)
{
    P.Fill(10, 1, 23, 13, Silver);
    P.Frame(10, 1, 23, 13, Black);
    P.Fill(11, 2, 22, 4, Gray);
    for (int row = 0; row < 3; ++row) {
        const int y = 5 + row * 3;
        P.Fill(12, y, 21, y + 2, RedRows && row != 1 ? Red : White);
    }
}

TIndexPicture Draw(TPaletteMotif Motif)
{
    TIndexPicture picture;
    switch (Motif) {
    case TPaletteMotif::CalendarLighted: DrawLeaf(picture, 2, 4, 22, 22); break;
    case TPaletteMotif::FullCalendarLight:
        DrawLeaf(picture, 3, 3, 20, 17);
        picture.Tilt(4);
        picture.Fill(3, 18, 21, 22, White);   // the date edit under the leaf
        picture.Frame(3, 18, 21, 22, Black);
        picture.Fill(5, 19, 14, 21, Blue);
        picture.Put(1, 20, Maroon);   // the arrows on both sides
        picture.Put(22, 20, Maroon);
        break;
    case TPaletteMotif::DBFullCalendarLight:
    case TPaletteMotif::DBQFullCalendarLight:
        DrawLeaf(picture, 1, 9, 16, 23);
        DrawDataWindow(picture, Motif == TPaletteMotif::DBQFullCalendarLight);
        break;
    }
    picture.Put(0, Size - 1, Olive);   // the corner the palette takes as transparent
    return picture;
}

}   // namespace

vcl::TPixelSurface PalettePicture(TPaletteMotif Motif)
{
    return Draw(Motif).Surface();
}

std::vector<uint8_t> PaletteBitmap(TPaletteMotif Motif)
{
    return vcl::EncodeBmp4(PalettePicture(Motif), vcl::VgaPalette());
}

}   // namespace cldr
