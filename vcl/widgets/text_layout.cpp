/*
 * Breaks text into rows and handles caption accelerators, counting in bytes but stepping by whole
 * UTF-8 characters. TextRows splits at line ends and calls WrappedRowEnd repeatedly for the
 * wrapped rows. StripAccelerator yields the shown text and the marked byte range, on which both
 * AcceleratorKey and DrawCaption rely.
 */
#include "vcl/widgets/text_layout.h"

#include <algorithm>

#include "vcl/graphics/font_engine.h"

namespace vcl {

size_t NextCharBoundary(std::string_view Text, size_t Pos)
{
    ++Pos;
    while (Pos < Text.size() && IsUtf8Continuation(Text[Pos]))
        ++Pos;
    return std::min(Pos, Text.size());
}

size_t WrappedRowEnd(const TFont& Font, std::string_view Line, size_t Begin, int Width, size_t Guess)
{
    for (size_t length = std::max<size_t>(Guess, 16);; length *= 2) {
        size_t end = std::min(Begin + length, Line.size());
        // Backs off to a character's start so that the measured piece does not end inside one.
        while (end < Line.size() && end > Begin + 1 && IsUtf8Continuation(Line[end]))
            --end;
        const std::string_view text = Line.substr(Begin, end - Begin);
        const std::vector<int> x = FontEngine().CaretPositions(Font, text);
        size_t lastBreak = 0, lastFit = 0;
        // Offsets count from Begin. With 10 pixel characters and Width 50, "hello world" sets
        // lastBreak to 6 after the space, and the "w" ending at 70 returns 6. A first character
        // wider than Width is still taken, so each row of a nonempty line advances.
        for (size_t pos = text.empty() ? 0 : NextCharBoundary(text, 0); pos > 0; pos = NextCharBoundary(text, pos)) {
            if (text[pos - 1] == ' ')
                lastBreak = lastFit = pos;
            else if (x[pos] - x[0] > Width && lastFit > 0)
                return Begin + (lastBreak > 0 ? lastBreak : lastFit);
            else
                lastFit = pos;
            if (pos >= text.size())
                break;
        }
        if (end >= Line.size())
            return Line.size();
    }
}

std::vector<std::string_view> TextRows(const TFont& Font, std::string_view Text, int Width)
{
    std::vector<std::string_view> rows;
    for (size_t begin = 0;;) {
        const size_t lineEnd = std::min(Text.find('\n', begin), Text.size());
        const std::string_view line = Text.substr(begin, lineEnd - begin);
        size_t rowBegin = 0;
        // Running the body at least once gives an empty line its own row: "a\n\nb" makes three.
        // The rows are views into Text, which must outlive them.
        do {
            const size_t rowEnd = Width > 0 ? WrappedRowEnd(Font, line, rowBegin, Width) : line.size();
            std::string_view row = line.substr(rowBegin, rowEnd - rowBegin);
            // Only rows cut by wrapping lose their trailing spaces; the last row of a line keeps
            // them.
            if (rowEnd < line.size())
                row = row.substr(0, row.find_last_not_of(' ') + 1);
            rows.push_back(row);
            rowBegin = rowEnd;
        } while (rowBegin < line.size());
        if (lineEnd >= Text.size())
            return rows;
        begin = lineEnd + 1;
    }
}

TCaptionText StripAccelerator(std::string_view Caption)
{
    TCaptionText caption;
    caption.Mark = caption.MarkEnd = std::string::npos;
    for (size_t i = 0; i < Caption.size(); ++i) {
        if (Caption[i] == '&' && i + 1 < Caption.size()) {
            ++i;
            // The first mark wins, though later single marks are removed too. "Save && &Exit"
            // becomes "Save & Exit" with Mark 7 and MarkEnd 8; a lone "&" at the end stays as
            // text.
            if (Caption[i] != '&' && caption.Mark == std::string::npos) {
                caption.Mark = caption.Text.size();
                caption.MarkEnd = caption.Mark + (NextCharBoundary(Caption, i) - i);
            }
        }
        caption.Text += Caption[i];
    }
    if (caption.Mark == std::string::npos)
        caption.Mark = caption.MarkEnd = caption.Text.size();
    return caption;
}

WORD AcceleratorKey(std::string_view Caption)
{
    const TCaptionText caption = StripAccelerator(Caption);
    // Rejects both an empty range, meaning no mark, and a character of several bytes.
    if (caption.MarkEnd != caption.Mark + 1)
        return 0;
    const char c = caption.Text[caption.Mark];
    if (c >= 'a' && c <= 'z')
        return static_cast<WORD>(c - 'a' + 'A');
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? static_cast<WORD>(c) : 0;
}

void DrawCaption(TCanvas& Canvas, const TRect& Clip, int X, int Y, const TCaptionText& Caption)
{
    Canvas.TextRect(Clip, X, Y, Caption.Text);
    if (Caption.Mark >= Caption.MarkEnd)
        return;
    const TFont& font = *Canvas.Font();
    const std::vector<int> x = FontEngine().CaretPositions(font, Caption.Text);
    // In right-to-left text the later caret can stand to the left, hence the min and max.
    const int left = std::min(x[Caption.Mark], x[Caption.MarkEnd]),
              right = std::max(x[Caption.Mark], x[Caption.MarkEnd]);
    const int baseline = Y + FontEngine().Metrics(font).Ascent + 1;
    const TColor brush = Canvas.Brush()->Color();
    const TBrushStyle style = Canvas.Brush()->Style();
    Canvas.Brush()->SetColor(font.Color());
    Canvas.FillRect(TRect{X + left, baseline, X + right, baseline + 1}.Intersect(Clip));
    // The style goes back last because in the VCL setting a brush's colour makes a clear brush
    // solid.
    Canvas.Brush()->SetColor(brush);
    Canvas.Brush()->SetStyle(style);
}

}   // namespace vcl
