#include "vcl/widgets/memo.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/controls/controls_classes.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

constexpr int WheelLines = 3;   // lines one notch of the wheel scrolls

// A line of the text: from Begin up to its "\n" or the end of the text.
struct TLineSpan {
    size_t Begin = 0, End = 0;
};

// Every line the box shows; an empty text, or one that ends with "\n",
// has an empty last line for the caret.
std::vector<TLineSpan> LineSpans(std::string_view Text)
{
    std::vector<TLineSpan> spans;
    for (size_t begin = 0;;) {
        const size_t end = Text.find('\n', begin);
        if (end == std::string_view::npos) {
            spans.push_back({begin, Text.size()});
            return spans;
        }
        spans.push_back({begin, end});
        begin = end + 1;
    }
}

int LineOf(const std::vector<TLineSpan>& Spans, size_t Pos)
{
    const auto it = std::find_if(Spans.begin(), Spans.end(), [Pos](const TLineSpan& S) { return Pos <= S.End; });
    return static_cast<int>((it == Spans.end() ? Spans.end() - 1 : it) - Spans.begin());
}

std::string_view LineText(std::string_view Text, const TLineSpan& Span)
{
    return Text.substr(Span.Begin, Span.End - Span.Begin);
}

std::string NormalizeBreaks(std::string Text)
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

// The memo's text as a list of lines: the strings are the lines of Text,
// a last line break starting no string of its own. The lines are split
// from the text once and kept until the text changes, so reading them one
// by one is linear. Changes between BeginUpdate and EndUpdate go into the
// kept lines only and reach the memo at once at the end.
class TMemoStrings : public TStrings {
public:
    explicit TMemoStrings(TCustomMemo& Memo) : FMemo(Memo) {}

    // The memo's text changed: the kept lines no longer hold (while an
    // update runs, the lines being built win at its end).
    void TextChanged()
    {
        if (!FUpdating)
            FFresh = false;
    }

    int Count() const override { return static_cast<int>(Lines().size()); }
    // A line added after the last one (Add, Append) brings the caret to the
    // start of that line, so that a memo fed by code shows its newest line.
    void Insert(int Index, const std::string& S) override
    {
        std::vector<std::string>& lines = Lines();
        CheckIndex(Index, static_cast<int>(lines.size()));
        const bool appended = Index == static_cast<int>(lines.size());
        lines.insert(lines.begin() + Index, S);
        Store();
        if (appended && FUpdating)
            FAppended = true;
        else if (appended)
            FollowEnd();
    }
    void Delete(int Index) override
    {
        std::vector<std::string>& lines = Lines();
        CheckIndex(Index, static_cast<int>(lines.size()) - 1);
        lines.erase(lines.begin() + Index);
        Store();
    }
    void Clear() override
    {
        Lines().clear();
        Store();
    }

protected:
    std::string Get(int Index) const override
    {
        const std::vector<std::string>& lines = Lines();
        CheckIndex(Index, static_cast<int>(lines.size()) - 1);
        return lines[static_cast<size_t>(Index)];
    }
    void Put(int Index, const std::string& S) override
    {
        std::vector<std::string>& lines = Lines();
        CheckIndex(Index, static_cast<int>(lines.size()) - 1);
        lines[static_cast<size_t>(Index)] = S;
        Store();
    }
    void SetUpdateState(bool Updating) override
    {
        if (Updating) {
            Lines();   // split now: text set in code meanwhile is overwritten at the end
            FUpdating = true;
            return;
        }
        FUpdating = false;
        Store();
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
    static std::vector<std::string> Split(std::string_view Text)
    {
        std::vector<std::string> lines;
        for (const TLineSpan& span : LineSpans(Text))
            lines.emplace_back(LineText(Text, span));
        if (lines.back().empty())
            lines.pop_back();
        return lines;
    }
    static std::string Join(const std::vector<std::string>& Lines)
    {
        size_t size = 0;
        for (const std::string& line : Lines)
            size += line.size() + 1;
        std::string text;
        text.reserve(size);
        for (size_t i = 0; i < Lines.size(); ++i) {
            if (i > 0)
                text += '\n';
            text += Lines[i];
        }
        return text;
    }
    std::vector<std::string>& Lines() const
    {
        if (!FFresh) {
            FLines = Split(FMemo.Text());
            FFresh = true;
        }
        return FLines;
    }
    // The caret to the start of the last line: that line in view, scrolled to its start.
    void FollowEnd()
    {
        const std::string& text = FMemo.Text();
        const size_t lastLine = text.empty() ? 0 : text.rfind('\n', text.size() - 1) + 1;
        int characters = 0;
        for (size_t i = 0; i < lastLine; ++i)
            characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        FMemo.SetSelStart(characters);
    }
    // Outside an update the memo takes the lines at once; its text is then
    // split again when next read (a handler of the change may alter it).
    void Store()
    {
        if (FUpdating)
            return;
        std::string text = Join(FLines);
        FFresh = false;
        FMemo.SetText(text);
    }

    TCustomMemo& FMemo;
    mutable std::vector<std::string> FLines;
    mutable bool FFresh = false;
    bool FUpdating = false;
    bool FAppended = false;   // a line was added at the end inside BeginUpdate .. EndUpdate
};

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
        .Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false);
    PublishStandardEvents(memo, TKeyEvents::With)
        .Property("OnChange", &TCustomEdit::OnChange, &TCustomEdit::SetOnChange);
}

} // namespace

void RegisterMemoClasses()
{
    static const bool registered = (RegisterEditClasses(), RegisterAll(), true);
    (void)registered;
}

TCustomMemo::TCustomMemo(TComponent* AOwner)
    : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(*this))
{
    SetAutoSize(false);
    SetAutoSelect(false);
    SetBounds(0, 0, 185, 89);
}

TCustomMemo::~TCustomMemo() = default;

void TCustomMemo::CMTextChanged(TMessage& Message)
{
    static_cast<TMemoStrings*>(FLines.get())->TextChanged();
    if (Text().find('\r') != std::string::npos) {
        SetText(NormalizeBreaks(Text()));   // that change is the one announced
        return;
    }
    TCustomEdit::CMTextChanged(Message);
}

// ---- layout

TRect TCustomMemo::EditRect() const
{
    const int inset = FrameWidth() + 1;
    return ClientRect().Inflate(-inset, -inset);
}

int TCustomMemo::VisibleLines() const
{
    return std::max(1, EditRect().Height() / std::max(LineHeight(), 1));
}

void TCustomMemo::ScrollToCaret()
{
    const std::string_view text = Text();
    const std::vector<TLineSpan> spans = LineSpans(text);
    const int line = LineOf(spans, CaretByte());
    const int visible = VisibleLines();
    FTopLine = std::min(FTopLine, std::max(0, static_cast<int>(spans.size()) - visible));
    FTopLine = std::clamp(FTopLine, line - visible + 1, line);
    FTopLine = std::max(FTopLine, 0);

    const TLineSpan span = spans[static_cast<size_t>(line)];
    const int width = std::max(EditRect().Width(), 1);
    const int caretX = CaretX(LineText(text, span), CaretByte() - span.Begin);
    int scroll = ScrollX();
    if (caretX - scroll >= width)
        scroll = caretX - width + 1;
    if (caretX < scroll)
        scroll = caretX;
    SetScrollX(std::max(std::min(scroll, TextWidth(LineText(text, span)) - width + 1), 0));
}

size_t TCustomMemo::PosAtPoint(TPoint P)
{
    const std::string_view text = Text();
    const std::vector<TLineSpan> spans = LineSpans(text);
    const TRect area = EditRect();
    const int height = std::max(LineHeight(), 1);
    const int row = P.Y < area.Top ? -1 : (P.Y - area.Top) / height;
    const int line = std::clamp(FTopLine + row, 0, static_cast<int>(spans.size()) - 1);
    const TLineSpan span = spans[static_cast<size_t>(line)];
    return span.Begin + PosInLine(LineText(text, span), P.X - area.Left + ScrollX());
}

TRect TCustomMemo::CaretRect() const
{
    const std::string_view text = Text();
    const std::vector<TLineSpan> spans = LineSpans(text);
    const int line = LineOf(spans, CaretByte());
    const TLineSpan span = spans[static_cast<size_t>(line)];
    const TRect area = EditRect();
    const std::string_view lineText = LineText(text, span);
    const size_t caret = CaretByte() - span.Begin;
    const std::string shown = std::string(lineText.substr(0, caret)) + CompositionText() +
                              std::string(lineText.substr(caret));
    const int x = area.Left - ScrollX() + CaretX(shown, caret + static_cast<size_t>(CompositionCursorBytes()));
    const int top = area.Top + (line - FTopLine) * LineHeight();
    return {x, top, x + 1, top + LineHeight()};
}

// ---- keys and mouse

void TCustomMemo::MoveLines(int Lines, bool Extend)
{
    const std::string_view text = Text();
    const std::vector<TLineSpan> spans = LineSpans(text);
    const int line = LineOf(spans, CaretByte());
    const TLineSpan current = spans[static_cast<size_t>(line)];
    if (FGoalX < 0)
        FGoalX = CaretX(LineText(text, current), CaretByte() - current.Begin);
    const int target = std::clamp(line + Lines, 0, static_cast<int>(spans.size()) - 1);
    const TLineSpan span = spans[static_cast<size_t>(target)];
    MoveCaret(span.Begin + PosInLine(LineText(text, span), FGoalX), Extend);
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
        const std::vector<TLineSpan> spans = LineSpans(Text());
        const TLineSpan span = spans[static_cast<size_t>(LineOf(spans, CaretByte()))];
        MoveCaret(Key == VK_HOME ? span.Begin : span.End, extend);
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
    return NormalizeBreaks(std::string(Clipboard));
}

void TCustomMemo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    FGoalX = -1;
    TCustomEdit::MouseDown(Button, Shift, X, Y);
}

bool TCustomMemo::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    if (TCustomEdit::DoMouseWheel(Shift, WheelDelta, MousePos))
        return true;
    const int lines = static_cast<int>(LineSpans(Text()).size());
    FTopLine = std::clamp(FTopLine - WheelDelta * WheelLines / 120, 0, std::max(0, lines - VisibleLines()));
    Invalidate();
    return true;
}

// ---- painting

// Each shown line, then its selected part again in the highlight colours;
// a selected line break shows as a space's width of highlight.
void TCustomMemo::PaintText(TCanvas& Canvas, const TRect& Area)
{
    const std::string_view text = Text();
    const std::vector<TLineSpan> spans = LineSpans(text);
    const int height = LineHeight();
    const bool showSelection = HasEditFocus() && SelectionBegin() != SelectionEnd();
    const int x = Area.Left - ScrollX();
    Canvas.Brush()->SetColor(BackColor());
    Canvas.FillRect(Area);
    for (size_t i = static_cast<size_t>(FTopLine); i < spans.size(); ++i) {
        const int top = Area.Top + (static_cast<int>(i) - FTopLine) * height;
        if (top >= Area.Bottom)
            break;
        const TLineSpan span = spans[i];
        const std::string line(LineText(text, span));
        Canvas.Font()->SetColor(TextColor());
        Canvas.Brush()->SetStyle(bsClear);
        const bool composing = !CompositionText().empty();
        if (composing && CaretByte() >= span.Begin && CaretByte() <= span.End) {
            const std::string_view view(line);
            PaintComposition(Canvas, Area, x, top, view.substr(0, CaretByte() - span.Begin),
                             view.substr(CaretByte() - span.Begin));
            continue;
        }
        Canvas.TextRect(Area, x, top, line);
        if (composing)
            continue;
        const size_t begin = std::max(SelectionBegin(), span.Begin);
        const size_t end = std::min(SelectionEnd(), span.End);
        const bool breakSelected = SelectionBegin() <= span.End && SelectionEnd() > span.End;
        if (!showSelection || (begin >= end && !breakSelected))
            continue;
        const auto [leftX, rightX] = SpanX(line, std::min(begin, span.End) - span.Begin, std::max(end, begin) - span.Begin);
        const int left = x + leftX;
        int right = x + rightX;
        if (breakSelected)
            right += TextWidth(" ");
        Canvas.Brush()->SetColor(clHighlight);
        Canvas.Font()->SetColor(clHighlightText);
        Canvas.TextRect(TRect{left, top, right, top + height}.Intersect(Area), x, top, line);
    }
}

} // namespace vcl
