#pragma once
// TCustomMemo / TMemo: several lines of editable UTF-8 text in a sunken
// box, clipped to it. Lines are the lines of Text, which separates them
// with "\n" (a "\r\n" or "\r" set in code becomes "\n"); Lines is a view on
// Text, so a change of either shows in both and fires OnChange.
//
// Editing is the edit's (see edit.h), with lines:
//   Enter               a line break (not when ReadOnly)
//   Up, Down            a line up / down, near the same place across
//   Page Up, Page Down  as many lines as the box shows
//   Home, End           to the start / end of the line (Ctrl: of the text)
//   the wheel           scrolls three lines a notch
// Lines do not wrap; the text scrolls to keep the caret in view. Text set
// in code puts the caret at the start; a line added at the end in code
// (Lines->Add) puts it at the end, so a log shows its newest line.
#include <memory>

#include "vcl/classes/strings.h"
#include "vcl/widgets/edit.h"

namespace vcl {

class TCustomMemo : public TCustomEdit {
public:
    explicit TCustomMemo(TComponent* AOwner);
    ~TCustomMemo() override;

    TStrings* Lines() { return FLines.get(); }
    const TStrings* Lines() const { return FLines.get(); }
    void SetLines(const TStrings* Value) { FLines->Assign(Value); }

protected:
    TRect EditRect() const override;
    size_t CaretForNewText() const override { return 0; }
    void EditKey(WORD& Key, TShiftState Shift) override;
    void EditChar(char Key) override;
    // The clipboard's text whole, its line breaks made "\n".
    std::string PastedText(std::string_view Clipboard) const override;
    void ScrollToCaret() override;
    size_t PosAtPoint(TPoint P) override;
    void PaintText(TCanvas& Canvas, const TRect& Area) override;
    TRect CaretRect() const override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) override;
    void CMTextChanged(TMessage& Message) override;

private:
    // Lines the box shows at once, at least 1.
    int VisibleLines() const;
    // The caret moved by Lines lines, near the x where vertical moves began.
    void MoveLines(int Lines, bool Extend);

    std::unique_ptr<TStrings> FLines;
    int FTopLine = 0;   // the first line shown
    int FGoalX = -1;    // the x that Up and Down aim for; -1 until one of them
};

class TMemo : public TCustomMemo {
public:
    using TCustomMemo::TCustomMemo;
};

// Registers TCustomMemo and TMemo with their published properties once.
void RegisterMemoClasses();

} // namespace vcl
