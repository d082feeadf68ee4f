#pragma once
// Laying a control's text out in lines: steps between UTF-8 characters,
// word wrap to a width, and the & accelerators of captions ("&Yes" shows
// "Yes" with the Y underlined and answers Alt+Y; "&&" shows one "&").
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/controls/messages.h"
#include "vcl/graphics/canvas.h"
#include "vcl/graphics/font.h"

namespace vcl {

inline bool IsUtf8Continuation(char C)
{
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}
// The start of the character after the one at Pos (Text.size() at the end).
size_t NextCharBoundary(std::string_view Text, size_t Pos);

// Where the row of Line that starts at Begin ends when rows are Width
// pixels wide: after its last space (spaces may run past the edge), or
// after its last character that fits when one word is wider than that.
// Only the bytes that may make the row are measured: Guess of them, twice
// as many while they all fit.
size_t WrappedRowEnd(const TFont& Font, std::string_view Line, size_t Begin, int Width, size_t Guess = 64);
// Text's rows: its lines ("\n" ends one), each wrapped to Width pixels when
// Width > 0, without the spaces a wrapped row ends with.
std::vector<std::string_view> TextRows(const TFont& Font, std::string_view Text, int Width);

// A caption as shown: the text without its & marks, and the bytes of the
// character to underline (Mark == Text.size() when none is).
struct TCaptionText {
    std::string Text;
    size_t Mark = 0, MarkEnd = 0;
};
TCaptionText StripAccelerator(std::string_view Caption);
// The key that the caption's accelerator answers (an upper-case letter or a
// digit), 0 when it has none.
WORD AcceleratorKey(std::string_view Caption);
// Draws the line as TextRect(Clip, X, Y, ...) does, with the canvas's font
// and brush, and underlines the accelerator in the font's colour.
void DrawCaption(TCanvas& Canvas, const TRect& Clip, int X, int Y, const TCaptionText& Caption);

}   // namespace vcl
