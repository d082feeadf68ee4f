#pragma once
// TCustomEdit / TEdit: one line of editable UTF-8 text in a sunken box,
// white (clWindow) while enabled, clBtnFace with clGrayText while disabled.
//
// Keys, after OnKeyDown / OnKeyPress have seen them (Key = 0 swallows it):
//   Left, Right        a character back / on (Ctrl: a word); with a
//                      selection and no Shift: to its start / end
//   Home, End          to the start / end of the text
//   Shift + any move   extends the selection from where it began
//   Backspace, Delete  remove the selection, or the character before / after
//   Ctrl+A             selects everything
//   Ctrl+X, Shift+Del  cut the selection to the clipboard
//   Ctrl+C, Ctrl+Ins   copy it
//   Ctrl+V, Shift+Ins  paste in place of it (a single-line edit takes the
//                      first line of the clipboard)
//   Ctrl+Z             undo the last edit; Ctrl+Y or Ctrl+Shift+Z redo it
//   Enter (char 13)    reaches OnKeyPress and inserts nothing
//   a character        replaces the selection (not when ReadOnly, not
//                      beyond MaxLength)
// Mouse: a press focuses the edit and places the caret (Shift: extends the
// selection), dragging selects, a double click selects a word.
//
// Undo keeps every edit a person makes (typing, deleting, cutting,
// pasting; a run of typed characters is one step) with the selection it
// had; text set in code starts the history anew. A step keeps only the
// bytes it removed and inserted; the oldest steps go beyond 100 steps or
// 16 MB of such bytes (a step larger than that alone is not kept). An
// input method's composition shows at the caret, underlined, until it is
// committed (its text then comes as typed) or cancelled.
//
// Positions (SelStart, SelLength, MaxLength) count characters, that is
// code points, never bytes. Every change of Text, typed or set in code,
// fires OnChange; setting the text it already has fires nothing. Text set
// in code leaves the caret at its end.
//
// While focused the caret blinks, 500 ms on and 500 ms off, and the
// selection shows in clHighlight. Focusing by keyboard or in code selects
// everything (AutoSelect); a click places the caret instead. The text
// scrolls sideways to keep the caret in view. With AutoSize the height is
// the font's line height plus 8, kept so when the font changes, also for an
// edit that has no parent.
// The caret stands where the character after it is drawn: at its left
// edge in left-to-right text, at its right edge in right-to-left text. A
// selection shows from its leftmost to its rightmost caret place.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vcl/classes/events.h"
#include "vcl/controls/custom_control.h"

namespace vcl {

class TCustomEdit : public TCustomControl {
public:
    // Milliseconds the caret stays shown, and then hidden.
    static constexpr unsigned CaretBlinkTime = 500;

    explicit TCustomEdit(TComponent* AOwner);

    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    bool AutoSelect() const { return FAutoSelect; }
    void SetAutoSelect(bool Value) { FAutoSelect = Value; }
    // The most characters a person may type in; 0 sets no limit. Text set in
    // code is not cut.
    int MaxLength() const { return FMaxLength; }
    void SetMaxLength(int Value);
    // The text can be selected but not changed by typing.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool Value) { FReadOnly = Value; }

    // The selection in characters; setting SelStart collapses it there,
    // SelLength then extends it forward. Values are clamped to the text.
    int SelStart() const;
    void SetSelStart(int Value);
    int SelLength() const;
    void SetSelLength(int Value);
    std::string SelText() const;
    // Replaces the selection (inserts at the caret when there is none).
    void SetSelText(const std::string& Value);
    void SelectAll();
    void ClearSelection();

    void CutToClipboard();
    void CopyToClipboard();
    void PasteFromClipboard();
    bool CanUndo() const { return !FUndo.empty(); }
    bool CanRedo() const { return !FRedo.empty(); }
    void Undo();
    void Redo();
    void ClearUndo();

    // The input method's composition being shown, "" when none.
    const std::string& CompositionText() const { return FComposition; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }

    // The height AutoSize gives an edit box with this font.
    static int AutoHeight(const TFont& Font);

protected:
    // Fires OnChange; called after every change of Text.
    virtual void Change();

    // Where the text is laid out, inside the frame, in client coordinates.
    virtual TRect EditRect() const;
    // The frame's width: 2 for the sunken box, 0 for none.
    virtual int FrameWidth() const { return 2; }
    // Whether the caret and the selection show. An edit that is part of
    // another control answers for that control.
    virtual bool HasEditFocus() const { return Focused(); }
    virtual void FocusEdit();

    // How an edit is kept for undo: a typed character joins the typing
    // before it.
    enum TEditKind : uint8_t { ekTyping, ekOther };

    // Bytes of Text that an edit replaced: Removed bytes at Pos became Inserted bytes.
    struct TTextChange {
        size_t Pos = 0, Removed = 0, Inserted = 0;
    };
    // The edit that the CM_TEXTCHANGED being handled announces, taken once;
    // none for text set in code (any of it may have changed).
    std::optional<TTextChange> TakeTextChange() { return std::exchange(FChange, std::nullopt); }

    // The editing itself, after the key events have let the key through.
    virtual void EditKey(WORD& Key, TShiftState Shift);
    // One byte of a typed UTF-8 character (a whole character is inserted
    // when its last byte arrives).
    virtual void EditChar(char Key);
    // Inserts typed text in place of the selection, within MaxLength.
    void TypeText(std::string_view Value, TEditKind Kind = ekTyping);
    // What a paste of the clipboard's text inserts: its first line here.
    virtual std::string PastedText(std::string_view Clipboard) const;

    // The caret and the selection in bytes of Text, always on character boundaries.
    size_t CaretByte() const { return FCaret; }
    size_t SelectionBegin() const { return FAnchor < FCaret ? FAnchor : FCaret; }
    size_t SelectionEnd() const { return FAnchor < FCaret ? FCaret : FAnchor; }
    // Moves the caret; Extend keeps the anchor (a selection from it).
    void MoveCaret(size_t Pos, bool Extend);
    void SetSelection(size_t Anchor, size_t Caret);
    // Puts Value in place of the selection and the caret after it.
    void ReplaceSelection(std::string_view Value, TEditKind Kind = ekOther);
    void StartCaret();
    void StopCaret();

    // Where the caret goes when Text is set in code: the end.
    virtual size_t CaretForNewText() const { return Text().size(); }

    // The composition text and the caret inside it, for painting.
    int CompositionCursorBytes() const;
    // Layout and painting; the memo replaces the single line with many.
    virtual void ScrollToCaret();
    virtual size_t PosAtPoint(TPoint P);
    // Fills Area with the back colour and draws the text in it.
    virtual void PaintText(TCanvas& Canvas, const TRect& Area);
    void PaintComposition(TCanvas& Canvas, const TRect& Area, int X, int Top, std::string_view Before,
                          std::string_view After);
    virtual TRect CaretRect() const;
    int ScrollX() const { return FScrollX; }
    void SetScrollX(int Value) { FScrollX = Value; }
    TColor TextColor() const;
    TColor BackColor() const;
    int LineHeight() const;
    int TextWidth(std::string_view Value) const;
    // Where the caret before byte Pos of Line stands, pixels from the line's left end.
    int CaretX(std::string_view Line, size_t Pos) const;
    // The caret places of Line's bytes between Begin and End: left and right end.
    std::pair<int, int> SpanX(std::string_view Line, size_t Begin, size_t End) const;
    // The byte position in Line whose caret stands nearest to X pixels from its start.
    size_t PosInLine(std::string_view Line, int X) const;

    void Paint() override;
    // Nothing: the frame and the face Paint fills cover every pixel.
    void EraseBackground(HDC DC) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void WMChar(TMessage& Message) override;
    void WndProc(TMessage& Message) override;
    void WMTimer(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void WMSize(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;

private:
    bool CaretShown() const { return FCaretOn && HasEditFocus(); }
    // The caret is shown from now on for a full period.
    void RestartCaret();
    std::string_view SelectedBytes() const;
    // The line's top in the single-line layout.
    int LineTop(const TRect& Area) const;
    void AdjustHeight();
    void DeleteBackward();
    void DeleteForward();
    void DeleteTo(size_t Pos);
    void AddPendingByte(char Key);
    void SelectWordAt(size_t Pos);
    // The edit shortcuts (clipboard, undo); false for any other key.
    bool ShortcutKey(WORD Key, TShiftState Shift);
    // Removed at Pos became Inserted; the selection before was Anchor,
    // Caret, and when the step was undone RedoAnchor, RedoCaret.
    struct TUndoStep {
        size_t Pos = 0;
        std::string Removed, Inserted;
        size_t Anchor = 0, Caret = 0;
        size_t RedoAnchor = 0, RedoCaret = 0;
    };
    // Puts Value in place of the bytes Begin..End and the caret after it.
    void ReplaceRange(size_t Begin, size_t End, std::string_view Value, TEditKind Kind);
    void RecordUndo(size_t Begin, size_t End, std::string_view Value, TEditKind Kind);
    void DropOldestUndo();
    void ClearRedo();
    // Puts Value in place of Count bytes at Pos with the selection given, for undo and redo.
    void Restore(size_t Pos, size_t Count, std::string_view Value, size_t Anchor, size_t Caret);
    void SetComposition(const std::string& Text, int Cursor);
    void AnnounceCaret();

    size_t FCaret = 0;
    size_t FAnchor = 0;
    int FScrollX = 0;
    bool FCaretOn = false;
    bool FSelecting = false;     // the left button went down here and is held
    bool FEditingText = false;   // the text is being changed by ReplaceSelection
    bool FAutoSize = true;
    bool FAutoSelect = true;
    bool FReadOnly = false;
    int FMaxLength = 0;
    std::string FPending;                 // the first bytes of a typed character
    size_t FPendingLength = 0;            // how many bytes that character has
    std::deque<TUndoStep> FUndo, FRedo;   // the edits made / the edits undone, newest last
    size_t FUndoBytes = 0;                // removed and inserted bytes kept in both
    bool FTypingRun = false;              // the last edit was typing, the caret still after it
    std::optional<TTextChange> FChange;   // the edit being announced
    std::string FComposition;
    int FCompositionCursor = 0;   // characters into FComposition
    TNotifyEvent FOnChange;
};

// The edit box whose properties are published: the class forms and the palette name.
class TEdit : public TCustomEdit {
public:
    using TCustomEdit::TCustomEdit;
};

// Registers TCustomEdit and TEdit with their published properties once.
void RegisterEditClasses();

}   // namespace vcl
