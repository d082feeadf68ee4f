#pragma once
// TCustomMemo / TMemo: several lines of editable UTF-8 text in a sunken
// box, clipped to it. Lines are the lines of Text, which separates them
// with "\n" (a "\r\n" or "\r" set in code becomes "\n"); Lines is a view on
// Text, so a change of either shows in both and fires OnChange.
//
// Editing is the edit's (see edit.h), with lines:
//   Enter               a line break (not when ReadOnly); never the form's default button
//   Up, Down            a row up / down, near the same place across
//   Page Up, Page Down  as many rows as the box shows
//   Home, End           to the start / end of the line (Ctrl: of the text)
//   the wheel           scrolls three rows a notch (with Shift, sideways
//                       when lines do not wrap)
// WordWrap (the default): a line wider than the box goes on in the rows
// below it, broken after a space, or inside a word wider than the box.
// Without it a line is one row, a scroll bar along the bottom scrolls the
// text sideways, and the text follows the caret sideways too. The text
// scrolls to keep the caret in view. Text set in code puts the caret at the
// start; a line added at the end in code (Lines->Add) puts it at the start
// of that line, so a log shows its newest line.
//
// What an edit costs follows the bytes it changes and the rows shown, not
// the length of the text or of its line: the text is changed in place, the
// lines' starts are kept and moved, and a line is laid out in pieces of
// about a kilobyte, each measured and wrapped by itself; the pieces of the
// lines shown are kept until their line changes, and then only the pieces
// that changed are laid out again.
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vcl/classes/strings.h"
#include "vcl/widgets/edit.h"

namespace vcl {

class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    TStrings* Lines();
    const TStrings* Lines() const;
    void SetLines(const TStrings* Value);

    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);

    // The height of the scroll bar shown along the bottom without WordWrap.
    static constexpr int ScrollBarHeight = 16;

protected:
    TRect EditRect() const override;
    size_t CaretForNewText() const override { return 0; }
    void EditKey(WORD& Key, TShiftState Shift) override;
    void EditChar(char Key) override;
    bool WantsKey(char Key) const override { return Key == '\r'; }
    // The clipboard's text whole, its line breaks made "\n".
    std::string PastedText(std::string_view Clipboard) const override;
    void ScrollToCaret() override;
    size_t PosAtPoint(TPoint P) override;
    void Paint() override;
    void PaintText(TCanvas& Canvas, const TRect& Area) override;
    TRect CaretRect() const override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void WMSize(TMessage& Message) override;

private:
    class TMemoLines;
    // A piece of an unwrapped line, measured by itself: its bytes (from
    // the line's start) and its width.
    struct TPiece {
        size_t Begin = 0, End = 0;
        int Width = 0;
    };
    // Unwrapped, a line's pieces side by side; wrapped, where its rows
    // begin (from the line's start, the first at 0).
    struct TLineLayout {
        std::vector<TPiece> Pieces;
        std::vector<size_t> Rows;
    };
    // A row shown: a line, and a row of it (always 0 without WordWrap).
    struct TRowPos {
        int Line = 0, Row = 0;
        auto operator<=>(const TRowPos&) const = default;
    };
    // Bytes of the text shown side by side in a row, X pixels from its left end.
    struct TRun {
        size_t Begin = 0, End = 0;
        int X = 0, Width = 0;
    };
    // The thumb of the scroll bar and the range it moves in.
    struct TThumb {
        int Left = 0, Right = 0, TrackLeft = 0, TrackRight = 0;
    };

    // ---- lines and their layout
    int LineCount() const { return static_cast<int>(FLineStarts.size()); }
    size_t LineStart(int Line) const { return FLineStarts[static_cast<size_t>(Line)]; }
    // The end of a line, before its "\n".
    size_t LineEnd(int Line) const;
    std::string_view LineText(int Line) const;
    int LineOfByte(size_t Pos) const;
    // The lines Lines holds: the last one when it is empty stands for no line.
    int StringCount() const;
    // Replaces text in code as a change of Lines does: the edit's caret and
    // undo are reset as for any text set in code.
    void ReplaceLines(size_t Pos, size_t Count, std::string_view Value);
    void MoveLineStarts(const TTextChange& Change);
    void FindLineStarts();
    void ForgetLayouts(int FromLine);
    const TLineLayout& Layout(int Line) const;
    std::vector<TPiece> Pieces(std::string_view Line, size_t Begin) const;
    // The start of the row after the one that begins at Begin (the line's
    // end when the rest fits); Guess is how many bytes to measure first.
    size_t NextRow(std::string_view Line, size_t Begin, size_t Guess) const;
    // Appends the rows of Line that follow the row at Rows.back().
    void WrapFrom(std::string_view Line, std::vector<size_t>& Rows) const;
    void UpdateLayout(TLineLayout& Layout, std::string_view Line, size_t Pos, size_t Removed, size_t Inserted) const;
    void UpdateRows(std::vector<size_t>& Rows, std::string_view Line, size_t Pos, size_t Removed,
                    size_t Inserted) const;

    // ---- rows
    int RowCount(int Line) const;
    TRowPos RowOfByte(size_t Pos) const;
    TRowPos StepRows(TRowPos From, int Rows) const;
    TRowPos LastTop() const;
    std::vector<TRun> RowRuns(TRowPos Row) const;
    std::string_view RunText(const TRun& Run) const;
    int XInRow(const std::vector<TRun>& Runs, size_t Pos) const;
    size_t PosInRow(TRowPos Row, int X) const;
    int RowWidth(const std::vector<TRun>& Runs) const;
    // Rows the box shows at once, at least 1.
    int VisibleLines() const;
    // The caret moved by Rows rows, near the x where vertical moves began.
    void MoveLines(int Rows, bool Extend);
    void PaintRow(TCanvas& Canvas, const TRect& Area, TRowPos Row, int Top);

    // ---- the scroll bar
    TRect ScrollBarRect() const;
    TThumb Thumb() const;
    // The widest of the rows shown, and the width scrolled to so far.
    int ScrollRange() const;
    void ScrollSideways(int Pixels);
    void PressScrollBar(int X);
    void PaintScrollBar(TCanvas& Canvas);

    std::unique_ptr<TMemoLines> FLines;
    std::vector<size_t> FLineStarts{0};                      // the first byte of every line
    mutable std::unordered_map<int, TLineLayout> FLayouts;   // by line, until it changes
    std::optional<TTextChange> FLinesChange;                 // the change Lines is making
    bool FWordWrap = true;
    TRowPos FTop;          // the first row shown
    int FGoalX = -1;       // the x that Up and Down aim for; -1 until one of them
    int FThumbGrip = -1;   // while the thumb is dragged: where it was taken, from its left
};

// The memo whose properties are published: the class forms and the palette name.
class TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
};

// Registers TCustomMemo and TMemo with their published properties once.
void RegisterMemoClasses();

}   // namespace vcl
