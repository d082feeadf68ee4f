#include "vcl/widgets/memo.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/controls/controls_classes.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/widgets/text_layout.h"

namespace vcl {

namespace {

constexpr int WheelLines = 3;              // rows one notch of the wheel scrolls
constexpr size_t PieceBytes = 1024;        // the bytes of a line laid out at once, about
constexpr size_t PieceBreakSearch = 128;   // how far back a piece looks for a space to end after
constexpr size_t KeptLayouts = 256;        // lines whose layout is kept across changes of the text

bool IsContinuationByte(char C)
{
    return (static_cast<unsigned char>(C) & 0xC0) == 0x80;
}

size_t PrevCharBoundary(std::string_view Text, size_t Pos)
{
    --Pos;
    while (Pos > 0 && IsContinuationByte(Text[Pos]))
        --Pos;
    return Pos;
}

std::string NormalizeBreaks(std::string_view Text)
{
    std::string out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] != '\r') {
            out += Text[i];
            continue;
        }
        out += '\n';
        if (i + 1 < Text.size() && Text[i + 1] == '\n')
            ++i;
    }
    return out;
}

// Where the piece of Line that begins at Begin ends: about PieceBytes on,
// after a space where one is near, always on a character boundary.
size_t PieceEnd(std::string_view Line, size_t Begin)
{
    if (Line.size() - Begin <= PieceBytes)
        return Line.size();
    size_t end = Begin + PieceBytes;
    while (end > Begin + 1 && IsContinuationByte(Line[end]))
        --end;
    const size_t from = end - std::min(end - Begin, PieceBreakSearch);
    const size_t space = Line.substr(from, end - from).rfind(' ');
    return space == std::string_view::npos ? end : from + space + 1;
}

}   // namespace

// ---- Lines: a view on the memo's text ---------------------------------------

// The strings are the lines of Text, a last line break starting no string
// of its own. Outside an update each change edits the text in place;
// between BeginUpdate and EndUpdate changes go into lines kept here and
// reach the memo at once at the end.
class TCustomMemo::TMemoLines : public TStrings {
public:
    explicit TMemoLines(TCustomMemo& Memo) : FMemo(Memo) {}

    int Count() const override { return FUpdating ? static_cast<int>(FKept.size()) : FMemo.StringCount(); }
    // A line added after the last one (Add, Append) brings the caret to the
    // start of that line, so that a memo fed by code shows its newest line.
    void Insert(int Index, const std::string& S) override
    {
        CheckIndex(Index, Count());
        if (FUpdating) {
            FAppended = FAppended || Index == Count();
            FKept.insert(FKept.begin() + Index, S);
            return;
        }
        if (Index < Count()) {
            FMemo.ReplaceLines(FMemo.LineStart(Index), 0, S + "\n");
            return;
        }
        const std::string& text = FMemo.Text();
        const bool open = text.empty() || text.back() == '\n';   // a line may start at the end
        FMemo.ReplaceLines(text.size(), 0, open ? S : "\n" + S);
        FollowEnd();
    }
    void Delete(int Index) override
    {
        CheckIndex(Index, Count() - 1);
        if (FUpdating) {
            FKept.erase(FKept.begin() + Index);
            return;
        }
        size_t begin = FMemo.LineStart(Index);
        const size_t end = Index + 1 < FMemo.LineCount() ? FMemo.LineStart(Index + 1) : FMemo.Text().size();
        if (Index + 1 >= FMemo.LineCount() && Index > 0)
            --begin;   // the last line goes with the break before it
        FMemo.ReplaceLines(begin, end - begin, {});
    }
    void Clear() override
    {
        if (FUpdating)
            FKept.clear();
        else
            FMemo.ReplaceLines(0, FMemo.Text().size(), {});
    }

protected:
    std::string Get(int Index) const override
    {
        CheckIndex(Index, Count() - 1);
        return FUpdating ? FKept[static_cast<size_t>(Index)] : std::string(FMemo.LineText(Index));
    }
    void Put(int Index, const std::string& S) override
    {
        CheckIndex(Index, Count() - 1);
        if (FUpdating) {
            FKept[static_cast<size_t>(Index)] = S;
            return;
        }
        const size_t begin = FMemo.LineStart(Index);
        FMemo.ReplaceLines(begin, FMemo.LineEnd(Index) - begin, S);
    }
    // Text set in code during an update is overwritten at its end.
    void SetUpdateState(bool Updating) override
    {
        if (Updating) {
            FKept.clear();
            for (int i = 0; i < FMemo.StringCount(); ++i)
                FKept.emplace_back(FMemo.LineText(i));
            FUpdating = true;
            return;
        }
        FUpdating = false;
        FMemo.SetText(Joined());
        FKept.clear();
        if (FAppended)
            FollowEnd();
        FAppended = false;
    }

private:
    static void CheckIndex(int Index, int Last)
    {
        if (Index < 0 || Index > Last)
            throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    }
    std::string Joined() const
    {
        size_t size = 0;
        for (const std::string& line : FKept)
            size += line.size() + 1;
        std::string text;
        text.reserve(size);
        for (size_t i = 0; i < FKept.size(); ++i) {
            if (i > 0)
                text += '\n';
            text += FKept[i];
        }
        return text;
    }
    // The caret to the start of the last line: that line in view, scrolled to its start.
    void FollowEnd()
    {
        const size_t last = FMemo.LineStart(FMemo.LineCount() - 1);
        FMemo.SetSelection(last, last);
    }

    TCustomMemo& FMemo;
    std::vector<std::string> FKept;
    bool FUpdating = false;
    bool FAppended = false;   // a line was added at the end inside BeginUpdate .. EndUpdate
};

namespace {

TStrings* PublishedLines(TCustomMemo& Memo)
{
    return Memo.Lines();
}

void RegisterAll()
{
    RegisterClass<TCustomMemo, TCustomEdit>("TCustomMemo");
    auto memo = RegisterClass<TMemo, TCustomMemo>("TMemo");
    PublishStandardProperties(memo, clWindow, true)
        .Property("Lines", &PublishedLines, nullptr)
        .Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
        .Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
        .Property("WordWrap", &TCustomMemo::WordWrap, &TCustomMemo::SetWordWrap, true);
    PublishStandardEvents(memo, TKeyEvents::With)
        .Property("OnChange", &TCustomEdit::OnChange, &TCustomEdit::SetOnChange);
}

}   // namespace

void RegisterMemoClasses()
{
    static const bool registered = (RegisterEditClasses(), RegisterAll(), true);
    (void)registered;
}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoLines>(*this))
{
    SetAutoSize(false);
    SetAutoSelect(false);
    SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

TStrings* TCustomMemo::Lines()
{
    return FLines.get();
}
const TStrings* TCustomMemo::Lines() const
{
    return FLines.get();
}
void TCustomMemo::SetLines(const TStrings* Value)
{
    FLines->Assign(Value);
}

void TCustomMemo::SetWordWrap(bool Value)
{
    if (Value == FWordWrap)
        return;
    FWordWrap = Value;
    ForgetLayouts(0);
    FTop = {FTop.Line, 0};
    SetScrollX(0);
    ScrollToCaret();
    Invalidate();
}

// ---- lines ------------------------------------------------------------------

size_t TCustomMemo::LineEnd(int Line) const
{
    return Line + 1 < LineCount() ? LineStart(Line + 1) - 1 : Text().size();
}

std::string_view TCustomMemo::LineText(int Line) const
{
    const size_t begin = LineStart(Line);
    return std::string_view(Text()).substr(begin, LineEnd(Line) - begin);
}

int TCustomMemo::LineOfByte(size_t Pos) const
{
    return static_cast<int>(std::upper_bound(FLineStarts.begin(), FLineStarts.end(), Pos) - FLineStarts.begin()) - 1;
}

int TCustomMemo::StringCount() const
{
    const std::string& text = Text();
    return LineCount() - (text.empty() || text.back() == '\n' ? 1 : 0);
}

void TCustomMemo::ReplaceLines(size_t Pos, size_t Count, std::string_view Value)
{
    if (std::string_view(Text()).substr(Pos, Count) == Value)
        return;   // no change, so nothing to announce
    FLinesChange = TTextChange{Pos, Count, Value.size()};
    ReplaceText(Pos, Count, Value);
}

// A change the memo knows the bytes of moves the line starts after it and
// lays out again only its own line; any other reads the text anew.
void TCustomMemo::CMTextChanged(TMessage& Message)
{
    std::optional<TTextChange> change = TakeTextChange();
    if (!change)
        change = std::exchange(FLinesChange, std::nullopt);
    if (change)
        MoveLineStarts(*change);
    else
        FindLineStarts();
    const std::string_view inserted = change ? std::string_view(Text()).substr(change->Pos, change->Inserted)
                                             : std::string_view(Text());
    if (inserted.find('\r') != std::string_view::npos) {
        SetText(NormalizeBreaks(Text()));   // that change is the one announced
        return;
    }
    TCustomEdit::CMTextChanged(Message);
}

void TCustomMemo::FindLineStarts()
{
    const std::string_view text = Text();
    FLineStarts.assign(1, 0);
    for (size_t pos = text.find('\n'); pos != std::string_view::npos; pos = text.find('\n', pos + 1))
        FLineStarts.push_back(pos + 1);
    ForgetLayouts(0);
}

void TCustomMemo::MoveLineStarts(const TTextChange& Change)
{
    const auto first = std::upper_bound(FLineStarts.begin(), FLineStarts.end(), Change.Pos);
    const auto last = std::upper_bound(first, FLineStarts.end(), Change.Pos + Change.Removed);
    const int line = static_cast<int>(first - FLineStarts.begin()) - 1;
    const bool joined = first != last;   // a line break went
    const auto next = FLineStarts.erase(first, last);
    const ptrdiff_t delta = static_cast<ptrdiff_t>(Change.Inserted) - static_cast<ptrdiff_t>(Change.Removed);
    for (auto it = next; it != FLineStarts.end(); ++it)
        *it = static_cast<size_t>(static_cast<ptrdiff_t>(*it) + delta);
    const std::string_view inserted = std::string_view(Text()).substr(Change.Pos, Change.Inserted);
    std::vector<size_t> added;
    for (size_t pos = inserted.find('\n'); pos != std::string_view::npos; pos = inserted.find('\n', pos + 1))
        added.push_back(Change.Pos + pos + 1);
    FLineStarts.insert(FLineStarts.begin() + (line + 1), added.begin(), added.end());

    if (joined || !added.empty()) {
        ForgetLayouts(line);   // the lines after it are others now
    } else if (const auto kept = FLayouts.find(line); kept != FLayouts.end()) {
        UpdateLayout(kept->second, LineText(line), Change.Pos - LineStart(line), Change.Removed, Change.Inserted);
    }
    ForgetLayouts(FLayouts.size() > KeptLayouts ? 0 : LineCount());
}

// The top row shown stays one that is there.
void TCustomMemo::ForgetLayouts(int FromLine)
{
    if (FromLine == 0)
        FLayouts.clear();
    else
        std::erase_if(FLayouts, [FromLine](const auto& Entry) { return Entry.first >= FromLine; });
    FTop.Line = std::min(FTop.Line, LineCount() - 1);
    FTop.Row = std::min(FTop.Row, RowCount(FTop.Line) - 1);
}

// ---- layout -------------------------------------------------------------------

const TCustomMemo::TLineLayout& TCustomMemo::Layout(int Line) const
{
    const auto kept = FLayouts.find(Line);
    if (kept != FLayouts.end())
        return kept->second;
    TLineLayout layout;
    const std::string_view text = LineText(Line);
    if (FWordWrap) {
        layout.Rows = {0};
        WrapFrom(text, layout.Rows);
    } else {
        layout.Pieces = Pieces(text, 0);
    }
    return FLayouts.emplace(Line, std::move(layout)).first->second;
}

// The pieces of Line from Begin (a piece boundary) to its end.
std::vector<TCustomMemo::TPiece> TCustomMemo::Pieces(std::string_view Line, size_t Begin) const
{
    std::vector<TPiece> pieces;
    do {
        const size_t end = PieceEnd(Line, Begin);
        pieces.push_back({Begin, end, TextWidth(Line.substr(Begin, end - Begin))});
        Begin = end;
    } while (Begin < Line.size());
    return pieces;
}

size_t TCustomMemo::NextRow(std::string_view Line, size_t Begin, size_t Guess) const
{
    return WrappedRowEnd(*Font(), Line, Begin, std::max(EditRect().Width(), 1), Guess);
}

void TCustomMemo::WrapFrom(std::string_view Line, std::vector<size_t>& Rows) const
{
    size_t guess = 64;
    for (size_t begin = Rows.back(); begin < Line.size();) {
        const size_t next = NextRow(Line, begin, 2 * guess);
        if (next >= Line.size())
            return;
        guess = next - begin;
        Rows.push_back(begin = next);
    }
}

// A change of Removed bytes at Pos (from the line's start) into Inserted:
// only the pieces or rows it touches are laid out again.
void TCustomMemo::UpdateLayout(TLineLayout& Layout, std::string_view Line, size_t Pos, size_t Removed,
                               size_t Inserted) const
{
    if (FWordWrap) {
        UpdateRows(Layout.Rows, Line, Pos, Removed, Inserted);
        return;
    }
    std::vector<TPiece>& pieces = Layout.Pieces;
    auto first = std::find_if(pieces.begin(), pieces.end(), [Pos](const TPiece& P) { return Pos <= P.End; });
    if (first == pieces.end())
        first = pieces.end() - 1;
    if (first != pieces.begin() && Pos == first->Begin)
        --first;   // a piece that ends with a space may take a character typed after it
    auto last = std::find_if(first, pieces.end(), [&](const TPiece& P) { return Pos + Removed <= P.End; });
    if (last == pieces.end())
        last = pieces.end() - 1;
    const ptrdiff_t delta = static_cast<ptrdiff_t>(Inserted) - static_cast<ptrdiff_t>(Removed);
    const size_t end = static_cast<size_t>(static_cast<ptrdiff_t>(last->End) + delta);
    std::vector<TPiece> redone = Pieces(Line.substr(0, end), first->Begin);
    for (auto it = last + 1; it != pieces.end(); ++it) {
        it->Begin = static_cast<size_t>(static_cast<ptrdiff_t>(it->Begin) + delta);
        it->End = static_cast<size_t>(static_cast<ptrdiff_t>(it->End) + delta);
    }
    const auto at = pieces.erase(first, last + 1);
    pieces.insert(at, redone.begin(), redone.end());
    if (pieces.size() > 1)   // a piece emptied by the change goes; an empty line keeps its one piece
        std::erase_if(pieces, [](const TPiece& P) { return P.Begin == P.End; });
}

// The rows are wrapped again from the row before the change (its last word
// may now fit there) until a row begins where one began before; the rows
// after that only move.
void TCustomMemo::UpdateRows(std::vector<size_t>& Rows, std::string_view Line, size_t Pos, size_t Removed,
                             size_t Inserted) const
{
    const auto changed = std::upper_bound(Rows.begin(), Rows.end(), Pos) - 1;
    const ptrdiff_t from = std::max<ptrdiff_t>(changed - Rows.begin() - 1, 0);
    const ptrdiff_t delta = static_cast<ptrdiff_t>(Inserted) - static_cast<ptrdiff_t>(Removed);
    std::vector<size_t> redone;
    auto kept = Rows.end();   // the first old row that begins a new one too
    size_t guess = 64;
    for (size_t begin = Rows[static_cast<size_t>(from)]; begin < Line.size();) {
        const size_t next = NextRow(Line, begin, 2 * guess);
        if (next >= Line.size())
            break;
        if (next > Pos + Inserted) {   // past the change: an old row may begin here
            const size_t old = static_cast<size_t>(static_cast<ptrdiff_t>(next) - delta);
            const auto same = std::lower_bound(Rows.begin() + from + 1, Rows.end(), old);
            if (same != Rows.end() && *same == old) {
                kept = same;
                break;
            }
        }
        guess = next - begin;
        redone.push_back(begin = next);
    }
    for (auto it = kept; it != Rows.end(); ++it)
        *it = static_cast<size_t>(static_cast<ptrdiff_t>(*it) + delta);
    const auto at = Rows.erase(Rows.begin() + from + 1, kept);
    Rows.insert(at, redone.begin(), redone.end());
}

// ---- rows -------------------------------------------------------------------

int TCustomMemo::RowCount(int Line) const
{
    return FWordWrap ? static_cast<int>(Layout(Line).Rows.size()) : 1;
}

TCustomMemo::TRowPos TCustomMemo::RowOfByte(size_t Pos) const
{
    const int line = LineOfByte(Pos);
    if (!FWordWrap)
        return {line, 0};
    const std::vector<size_t>& rows = Layout(line).Rows;
    const auto after = std::upper_bound(rows.begin(), rows.end(), Pos - LineStart(line));
    return {line, static_cast<int>(after - rows.begin()) - 1};
}

TCustomMemo::TRowPos TCustomMemo::StepRows(TRowPos From, int Rows) const
{
    for (; Rows > 0; --Rows) {
        if (From.Row + 1 < RowCount(From.Line))
            ++From.Row;
        else if (From.Line + 1 < LineCount())
            From = {From.Line + 1, 0};
        else
            break;
    }
    for (; Rows < 0; ++Rows) {
        if (From.Row > 0)
            --From.Row;
        else if (From.Line > 0)
            From = {From.Line - 1, RowCount(From.Line - 1) - 1};
        else
            break;
    }
    return From;
}

// The top that shows the last row at the bottom of the box.
TCustomMemo::TRowPos TCustomMemo::LastTop() const
{
    const int last = LineCount() - 1;
    return StepRows({last, RowCount(last) - 1}, 1 - VisibleLines());
}

// Wrapped, a row is one run; unwrapped, the line's pieces side by side.
std::vector<TCustomMemo::TRun> TCustomMemo::RowRuns(TRowPos Row) const
{
    const size_t lineStart = LineStart(Row.Line);
    const TLineLayout& layout = Layout(Row.Line);
    if (FWordWrap) {
        const size_t index = static_cast<size_t>(Row.Row);
        const size_t end = index + 1 < layout.Rows.size() ? lineStart + layout.Rows[index + 1] : LineEnd(Row.Line);
        TRun run{lineStart + layout.Rows[index], end, 0, 0};
        run.Width = TextWidth(RunText(run));
        return {run};
    }
    std::vector<TRun> runs;
    int x = 0;
    for (const TPiece& piece : layout.Pieces) {
        runs.push_back({lineStart + piece.Begin, lineStart + piece.End, x, piece.Width});
        x += piece.Width;
    }
    return runs;
}

std::string_view TCustomMemo::RunText(const TRun& Run) const
{
    return std::string_view(Text()).substr(Run.Begin, Run.End - Run.Begin);
}

// The run that holds Pos: the last one starting at or before it.
int TCustomMemo::XInRow(const std::vector<TRun>& Runs, size_t Pos) const
{
    auto run = std::find_if(Runs.rbegin(), Runs.rend(), [Pos](const TRun& R) { return R.Begin <= Pos; });
    const TRun& found = run == Runs.rend() ? Runs.front() : *run;
    return found.X + CaretX(RunText(found), std::min(Pos, found.End) - found.Begin);
}

size_t TCustomMemo::PosInRow(TRowPos Row, int X) const
{
    const std::vector<TRun> runs = RowRuns(Row);
    auto run = std::find_if(runs.begin(), runs.end(), [X](const TRun& R) { return X < R.X + R.Width; });
    const TRun& found = run == runs.end() ? runs.back() : *run;
    const size_t pos = found.Begin + PosInLine(RunText(found), X - found.X);
    // The end of a row that the line goes on from is the next row's start:
    // the caret stays before the row's last character instead.
    const bool goesOn = FWordWrap && found.End < LineEnd(Row.Line);
    return goesOn && pos == found.End && pos > found.Begin ? PrevCharBoundary(Text(), pos) : pos;
}

int TCustomMemo::RowWidth(const std::vector<TRun>& Runs) const
{
    return Runs.empty() ? 0 : Runs.back().X + Runs.back().Width;
}

TRect TCustomMemo::EditRect() const
{
    const int inset = FrameWidth() + 1;
    TRect area = ClientRect().Inflate(-inset, -inset);
    if (!FWordWrap)
        area.Bottom = std::max(area.Top, ScrollBarRect().Top);
    return area;
}

int TCustomMemo::VisibleLines() const
{
    return std::max(1, EditRect().Height() / std::max(LineHeight(), 1));
}

// Keeps the caret's row in the box and no blank rows below the last one,
// and, unwrapped, the caret inside the box sideways.
void TCustomMemo::ScrollToCaret()
{
    const TRowPos caret = RowOfByte(CaretByte());
    const int visible = VisibleLines();
    FTop = std::min(FTop, LastTop());
    if (caret < FTop) {
        FTop = caret;
    } else if (StepRows(FTop, visible - 1) < caret) {
        FTop = StepRows(caret, 1 - visible);
    }
    if (FWordWrap) {
        SetScrollX(0);
        return;
    }
    const std::vector<TRun> runs = RowRuns(caret);
    const int width = std::max(EditRect().Width(), 1);
    const int caretX = XInRow(runs, CaretByte());
    int scroll = ScrollX();
    if (caretX - scroll >= width)
        scroll = caretX - width + 1;
    if (caretX < scroll)
        scroll = caretX;
    SetScrollX(std::max(std::min(scroll, RowWidth(runs) - width + 1), 0));
}

size_t TCustomMemo::PosAtPoint(TPoint P)
{
    const TRect area = EditRect();
    const int height = std::max(LineHeight(), 1);
    const int rows = P.Y < area.Top ? -1 : (P.Y - area.Top) / height;
    return PosInRow(StepRows(FTop, rows), P.X - area.Left + ScrollX());
}

TRect TCustomMemo::CaretRect() const
{
    const TRowPos row = RowOfByte(CaretByte());
    const std::vector<TRun> runs = RowRuns(row);
    const TRect area = EditRect();
    int x = XInRow(runs, CaretByte());
    if (!CompositionText().empty()) {
        const std::string composition = CompositionText().substr(0, static_cast<size_t>(CompositionCursorBytes()));
        x += TextWidth(composition);
    }
    x += area.Left - ScrollX();
    int rowsAbove = 0;
    for (TRowPos p = FTop; p < row && rowsAbove <= VisibleLines(); p = StepRows(p, 1))
        ++rowsAbove;
    const int top = area.Top + (row < FTop ? -1 : rowsAbove) * LineHeight();
    return {x, top, x + 1, top + LineHeight()};
}

// ---- keys and mouse -----------------------------------------------------------

void TCustomMemo::MoveLines(int Rows, bool Extend)
{
    const TRowPos row = RowOfByte(CaretByte());
    if (FGoalX < 0)
        FGoalX = XInRow(RowRuns(row), CaretByte());
    MoveCaret(PosInRow(StepRows(row, Rows), FGoalX), Extend);
}

void TCustomMemo::EditKey(WORD& Key, TShiftState Shift)
{
    const bool extend = Shift.Contains(ssShift);
    switch (Key) {
    case VK_UP: MoveLines(-1, extend); break;
    case VK_DOWN: MoveLines(1, extend); break;
    case VK_PRIOR: MoveLines(-VisibleLines(), extend); break;
    case VK_NEXT: MoveLines(VisibleLines(), extend); break;
    case VK_HOME:
    case VK_END: {
        FGoalX = -1;
        if (Shift.Contains(ssCtrl)) {
            TCustomEdit::EditKey(Key, Shift);   // the start or end of the text
            return;
        }
        const int line = LineOfByte(CaretByte());
        MoveCaret(Key == VK_HOME ? LineStart(line) : LineEnd(line), extend);
        break;
    }
    default:
        FGoalX = -1;
        TCustomEdit::EditKey(Key, Shift);
        return;
    }
    Key = 0;
}

void TCustomMemo::EditChar(char Key)
{
    FGoalX = -1;
    TCustomEdit::EditChar(Key);   // Enter inserts nothing there
    if (Key == '\r')
        TypeText("\n", ekOther);   // a line break is an undo step of its own
}

std::string TCustomMemo::PastedText(std::string_view Clipboard) const
{
    return NormalizeBreaks(Clipboard);
}

void TCustomMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FGoalX = -1;
    if (!FWordWrap && Button == mbLeft && ScrollBarRect().Contains({X, Y})) {
        PressScrollBar(X);
        return;
    }
    TCustomEdit::MouseDown(Button, Shift, X, Y);
}

void TCustomMemo::MouseMove(TShiftState Shift, int X, int Y)
{
    if (FThumbGrip < 0) {
        TCustomEdit::MouseMove(Shift, X, Y);
        return;
    }
    const TThumb thumb = Thumb();
    const int travel = (thumb.TrackRight - thumb.TrackLeft) - (thumb.Right - thumb.Left);
    const int range = ScrollRange() - EditRect().Width();
    if (travel > 0 && range > 0)
        ScrollSideways((X - FThumbGrip - thumb.TrackLeft) * range / travel - ScrollX());
}

void TCustomMemo::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FThumbGrip = -1;
    TCustomEdit::MouseUp(Button, Shift, X, Y);
}

bool TCustomMemo::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    const int rows = -WheelDelta * WheelLines / 120;
    if (Shift.Contains(ssShift) && !FWordWrap) {
        ScrollSideways(rows * LineHeight());
        return true;
    }
    FTop = std::min(StepRows(FTop, rows), LastTop());
    Invalidate();
    return true;
}

void TCustomMemo::CMFontChanged(TMessage& Message)
{
    ForgetLayouts(0);
    TCustomEdit::CMFontChanged(Message);
}

void TCustomMemo::WMSize(TMessage& Message)
{
    if (FWordWrap)
        ForgetLayouts(0);   // the rows follow the width
    TCustomEdit::WMSize(Message);
}

// ---- the scroll bar: an arrow at each end, the track, the thumb -------------------

TRect TCustomMemo::ScrollBarRect() const
{
    const TRect inner = ClientRect().Inflate(-FrameWidth(), -FrameWidth());
    return {inner.Left, std::max(inner.Top, inner.Bottom - ScrollBarHeight), inner.Right, inner.Bottom};
}

// The thumb is as much of the track as the box shows of the range.
TCustomMemo::TThumb TCustomMemo::Thumb() const
{
    const TRect bar = ScrollBarRect();
    const int arrow = std::min(ScrollBarHeight, bar.Width() / 3);
    TThumb thumb{0, 0, bar.Left + arrow, bar.Right - arrow};
    const int track = thumb.TrackRight - thumb.TrackLeft;
    const int shown = std::max(EditRect().Width(), 1);
    const int range = std::max(ScrollRange(), shown);
    const int length = std::min(track, std::max(track * shown / range, 8));
    const int travel = track - length;
    thumb.Left = thumb.TrackLeft +
                 (range > shown ? static_cast<int>(static_cast<long long>(travel) * ScrollX() / (range - shown)) : 0);
    thumb.Right = thumb.Left + length;
    return thumb;
}

int TCustomMemo::ScrollRange() const
{
    int widest = ScrollX() + EditRect().Width();
    TRowPos row = FTop;
    for (int i = 0; i < VisibleLines(); ++i) {
        widest = std::max(widest, RowWidth(RowRuns(row)));
        const TRowPos next = StepRows(row, 1);
        if (next == row)
            break;
        row = next;
    }
    return widest;
}

void TCustomMemo::ScrollSideways(int Pixels)
{
    const int most = std::max(ScrollRange() - EditRect().Width(), 0);
    SetScrollX(std::clamp(ScrollX() + Pixels, 0, most));
    Invalidate();
}

// An arrow scrolls a step, the track beside the thumb a box's width; the thumb is taken to be dragged.
void TCustomMemo::PressScrollBar(int X)
{
    const TThumb thumb = Thumb();
    const int page = std::max(EditRect().Width() - LineHeight(), 1);
    if (X < thumb.TrackLeft)
        ScrollSideways(-LineHeight());
    else if (X >= thumb.TrackRight)
        ScrollSideways(LineHeight());
    else if (X < thumb.Left)
        ScrollSideways(-page);
    else if (X >= thumb.Right)
        ScrollSideways(page);
    else
        FThumbGrip = X - thumb.Left;
}

void TCustomMemo::PaintScrollBar(TCanvas& Canvas)
{
    const TRect bar = ScrollBarRect();
    const TThumb thumb = Thumb();
    Canvas.Brush()->SetColor(clBtnHighlight);   // the track, lighter than the buttons on it
    Canvas.FillRect(bar);
    auto button = [&](TRect R) {
        Frame3D(&Canvas, R, cl3DLight, cl3DDkShadow, 1);
        Frame3D(&Canvas, R, clBtnHighlight, clBtnShadow, 1);
        Canvas.Brush()->SetColor(clBtnFace);
        Canvas.FillRect(R);
        return R;
    };
    const TColor arrowColor = Enabled() ? clBtnText : clGrayText;
    for (const bool left : {true, false}) {
        const TRect r = button(left ? TRect{bar.Left, bar.Top, thumb.TrackLeft, bar.Bottom}
                                    : TRect{thumb.TrackRight, bar.Top, bar.Right, bar.Bottom});
        const int middleX = (r.Left + r.Right) / 2, middleY = (r.Top + r.Bottom) / 2;
        const int tip = left ? middleX - 2 : middleX + 2, back = left ? middleX + 1 : middleX - 1;
        const TPoint arrow[] = {{tip, middleY}, {back, middleY - 3}, {back, middleY + 3}};
        Canvas.Pen()->SetColor(arrowColor);
        Canvas.Brush()->SetColor(arrowColor);
        Canvas.Polygon(arrow);
    }
    button({thumb.Left, bar.Top, thumb.Right, bar.Bottom});
}

// ---- painting -----------------------------------------------------------------

void TCustomMemo::Paint()
{
    TCustomEdit::Paint();
    if (!FWordWrap)
        PaintScrollBar(*Canvas());
}

// The rows shown, from the top one down.
void TCustomMemo::PaintText(TCanvas& Canvas, const TRect& Area)
{
    Canvas.Brush()->SetColor(BackColor());
    Canvas.FillRect(Area);
    TRowPos row = FTop;
    for (int top = Area.Top; top < Area.Bottom; top += LineHeight()) {
        PaintRow(Canvas, Area, row, top);
        const TRowPos next = StepRows(row, 1);
        if (next == row)
            return;
        row = next;
    }
}

// The runs of a row that reach into the box, then their selected parts again
// in the highlight colours; a selected line break shows as a space's width
// of highlight. A composition shows in the run that holds the caret.
void TCustomMemo::PaintRow(TCanvas& Canvas, const TRect& Area, TRowPos Row, int Top)
{
    const int height = LineHeight();
    const bool showSelection = HasEditFocus() && SelectionBegin() != SelectionEnd() && CompositionText().empty();
    const std::vector<TRun> runs = RowRuns(Row);
    const int left = Area.Left - ScrollX();
    const bool lastRow = runs.back().End == LineEnd(Row.Line);
    for (const TRun& run : runs) {
        const int x = left + run.X;
        if (x >= Area.Right || x + run.Width < Area.Left)
            continue;
        const std::string_view text = RunText(run);
        Canvas.Font()->SetColor(TextColor());
        Canvas.Brush()->SetStyle(bsClear);
        if (!CompositionText().empty() && CaretByte() >= run.Begin && CaretByte() <= run.End &&
            (CaretByte() < run.End || &run == &runs.back())) {
            PaintComposition(Canvas, Area, x, Top, text.substr(0, CaretByte() - run.Begin),
                             text.substr(CaretByte() - run.Begin));
            continue;
        }
        Canvas.TextRect(Area, x, Top, text);
        const size_t begin = std::max(SelectionBegin(), run.Begin);
        const size_t end = std::min(SelectionEnd(), run.End);
        const bool breakSelected = lastRow && &run == &runs.back() && SelectionBegin() <= run.End &&
                                   SelectionEnd() > run.End;
        if (!showSelection || (begin >= end && !breakSelected))
            continue;
        const auto [fromX, toX] = SpanX(text, std::min(begin, run.End) - run.Begin, std::max(end, begin) - run.Begin);
        const int right = x + toX + (breakSelected ? TextWidth(" ") : 0);
        Canvas.Brush()->SetColor(clHighlight);
        Canvas.Font()->SetColor(clHighlightText);
        Canvas.TextRect(TRect{x + fromX, Top, right, Top + height}.Intersect(Area), x, Top, text);
    }
}

}   // namespace vcl
