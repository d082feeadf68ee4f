/*
 * Implements a one-line text edit over UTF-8 text. Positions inside are byte offsets on character
 * boundaries, and the public selection properties convert them to character counts. The selection
 * runs between FAnchor and FCaret, in either direction. Typing, deleting, cutting and pasting end
 * in ReplaceRange, which records undo, places the caret and then changes the text. The change
 * comes back through CMTextChanged, where FEditingText tells the edit's own changes from text set
 * in code, which clears the undo lists. Text still being composed by an input method is kept apart
 * in FComposition and is drawn at the caret.
 */
#include "vcl/widgets/edit.h"

#include <algorithm>
#include <cstdlib>

#include "vcl/controls/controls_classes.h"
#include "vcl/controls/text_input.h"
#include "vcl/controls/winapi.h"
#include "vcl/graphics/font_engine.h"

namespace vcl {

namespace {

constexpr UINT CaretTimerId = 1;
constexpr int TextMargin = 1;                    // pixels between the frame and the text
constexpr size_t UndoDepth = 100;                // edits kept for undo
constexpr size_t UndoBytes = size_t{16} << 20;   // removed and inserted bytes kept for undo

// UTF-8 continuation bytes have the top bits 10. In é, stored as C3 A9, A9 masks to 80 and is one,
// while C3 masks to C0 and is a lead byte.
bool IsContinuationByte(unsigned char C)
{
    return (C & 0xC0) == 0x80;
}

// Expects a lead byte of a multi-byte character, which AddPendingByte makes sure of by testing for
// ASCII and continuation bytes first. E2 gives 3, C3 gives 2.
size_t SequenceLength(unsigned char Lead)
{
    if (Lead >= 0xF0)
        return 4;
    if (Lead >= 0xE0)
        return 3;
    return 2;
}

// Letters, digits, '_' and every non-ASCII character make words.
bool IsWordByte(unsigned char C)
{
    return C >= 0x80 || C == '_' || (C >= '0' && C <= '9') || (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z');
}

// The byte after the character at Pos, and the start of the one before it.
size_t NextChar(std::string_view Text, size_t Pos)
{
    if (Pos >= Text.size())
        return Text.size();
    ++Pos;
    // Skips the rest of the character: in "aé", position 1 goes to 3. A position inside a
    // character goes to the start of the next.
    while (Pos < Text.size() && IsContinuationByte(static_cast<unsigned char>(Text[Pos])))
        ++Pos;
    return Pos;
}

size_t PrevChar(std::string_view Text, size_t Pos)
{
    Pos = std::min(Pos, Text.size());
    if (Pos == 0)
        return 0;
    --Pos;
    while (Pos > 0 && IsContinuationByte(static_cast<unsigned char>(Text[Pos])))
        --Pos;
    return Pos;
}

// Each character has exactly one byte that is not a continuation byte, so counting those counts
// characters: "aé" has three bytes and gives 2.
size_t CharCount(std::string_view Text)
{
    return static_cast<size_t>(std::count_if(Text.begin(), Text.end(), [](char C) {
        return !IsContinuationByte(static_cast<unsigned char>(C));
    }));
}

// The byte offset of the character with index Chars (the end when there are fewer).
size_t ByteOfChar(std::string_view Text, size_t Chars)
{
    // Walks character by character from the start: in "aéb", index 2 goes 0, 1, 3 and returns 3.
    size_t pos = 0;
    for (; Chars > 0 && pos < Text.size(); --Chars)
        pos = NextChar(Text, pos);
    return pos;
}

// The start of the word before Pos (spaces and punctuation before it skipped).
size_t WordStart(std::string_view Text, size_t Pos)
{
    // Looks at the byte before Pos. In "foo, bar" from 5 the first loop skips the space and comma
    // back to 3, the second goes on to 0.
    while (Pos > 0 && !IsWordByte(static_cast<unsigned char>(Text[Pos - 1])))
        Pos = PrevChar(Text, Pos);
    while (Pos > 0 && IsWordByte(static_cast<unsigned char>(Text[Pos - 1])))
        Pos = PrevChar(Text, Pos);
    return Pos;
}

// The end of the word at or after Pos.
size_t WordEnd(std::string_view Text, size_t Pos)
{
    // Mirror of WordStart, looking at the byte at Pos: in "foo, bar" from 3 it skips to 5, then
    // stops at 8.
    while (Pos < Text.size() && !IsWordByte(static_cast<unsigned char>(Text[Pos])))
        Pos = NextChar(Text, Pos);
    while (Pos < Text.size() && IsWordByte(static_cast<unsigned char>(Text[Pos])))
        Pos = NextChar(Text, Pos);
    return Pos;
}

void RegisterAll()
{
    RegisterClass<TCustomEdit, TCustomControl>("TCustomEdit");
    // AutoSize before Font: a font read later must not resize a fixed height.
    auto edit = RegisterClass<TEdit, TCustomEdit>("TEdit")
                    .Property("AutoSelect", &TCustomEdit::AutoSelect, &TCustomEdit::SetAutoSelect, true)
                    .Property("AutoSize", &TCustomEdit::AutoSize, &TCustomEdit::SetAutoSize, true);
    PublishStandardProperties(edit, clWindow, true)
        .Property("MaxLength", &TCustomEdit::MaxLength, &TCustomEdit::SetMaxLength, 0)
        .Property("ReadOnly", &TCustomEdit::ReadOnly, &TCustomEdit::SetReadOnly, false)
        .Property("Text", &TControl::Text, &TControl::SetText, std::string());
    PublishStandardEvents(edit, TKeyEvents::With)
        .Property("OnChange", &TCustomEdit::OnChange, &TCustomEdit::SetOnChange);
}

}   // namespace

void RegisterEditClasses()
{
    // The static is initialised on the first call alone, so repeated calls register nothing twice.
    // The comma operator runs the base controls' registration before the classes that build on it.
    static const bool registered = (RegisterControlsClasses(), RegisterAll(), true);
    (void)registered;
}

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetControlStyle({csClickEvents, csDoubleClicks});
    SetColor(clWindow);
    SetParentColor(false);
    SetTabStop(true);
    SetBounds(0, 0, 121, AutoHeight(*Font()));
}

int TCustomEdit::AutoHeight(const TFont& Font)
{
    return FontEngine().Metrics(Font).LineHeight() + 8;
}

// Turning it on fits the height at once; turning it off leaves the height as it is.
void TCustomEdit::SetAutoSize(bool Value)
{
    FAutoSize = Value;
    AdjustHeight();
}

void TCustomEdit::AdjustHeight()
{
    if (FAutoSize)
        SetHeight(AutoHeight(*Font()));
}

// 0 means no limit, and negative values become 0. The limit is applied in TypeText, so it holds
// for typing and pasting, not for SetSelText or text that is already longer.
void TCustomEdit::SetMaxLength(int Value)
{
    FMaxLength = std::max(Value, 0);
}

// ---- selection in characters

int TCustomEdit::SelStart() const
{
    return static_cast<int>(CharCount(std::string_view(Text()).substr(0, SelectionBegin())));
}

// Collapses the selection to a caret at that character, so code that selects a range must set
// SelStart before SelLength.
void TCustomEdit::SetSelStart(int Value)
{
    const size_t pos = ByteOfChar(Text(), static_cast<size_t>(std::max(Value, 0)));
    SetSelection(pos, pos);
}

int TCustomEdit::SelLength() const
{
    return static_cast<int>(CharCount(SelectedBytes()));
}

// Keeps the start and puts the caret at the end. In "aéb" with the start at byte 1, a length of 1
// measures "éb" and selects bytes 1 to 3.
void TCustomEdit::SetSelLength(int Value)
{
    const size_t begin = SelectionBegin();
    const std::string_view rest = std::string_view(Text()).substr(begin);
    SetSelection(begin, begin + ByteOfChar(rest, static_cast<size_t>(std::max(Value, 0))));
}

std::string TCustomEdit::SelText() const
{
    return std::string(SelectedBytes());
}

// The result is a view into the control's text and is valid until the text changes; SelText makes
// a copy.
std::string_view TCustomEdit::SelectedBytes() const
{
    return std::string_view(Text()).substr(SelectionBegin(), SelectionEnd() - SelectionBegin());
}

void TCustomEdit::SetSelText(const std::string& Value)
{
    ReplaceSelection(Value);
}

void TCustomEdit::SelectAll()
{
    SetSelection(0, Text().size());
}

void TCustomEdit::ClearSelection()
{
    if (SelectionBegin() != SelectionEnd())
        ReplaceSelection({});
}

// ---- the caret model

void TCustomEdit::SetSelection(size_t Anchor, size_t Caret)
{
    const std::string_view text = Text();
    // Clamp to the text and step back onto a character boundary.
    auto boundary = [&](size_t Pos) {
        // The end of the text is a boundary and is kept without reading a byte there. In "aéb",
        // position 2 lies inside é and steps back to 1.
        Pos = std::min(Pos, text.size());
        while (Pos > 0 && Pos < text.size() && IsContinuationByte(static_cast<unsigned char>(text[Pos])))
            --Pos;
        return Pos;
    };
    FAnchor = boundary(Anchor);
    FCaret = boundary(Caret);
    // Scrolling comes first, because the place AnnounceCaret reports is worked out from the scroll
    // offset.
    ScrollToCaret();
    RestartCaret();
    AnnounceCaret();
    Invalidate();
}

void TCustomEdit::MoveCaret(size_t Pos, bool Extend)
{
    FTypingRun = false;   // typing after a move is a new step
    SetSelection(Extend ? FAnchor : Pos, Pos);
}

void TCustomEdit::ReplaceSelection(std::string_view Value, TEditKind Kind)
{
    ReplaceRange(SelectionBegin(), SelectionEnd(), Value, Kind);
}

// The text is changed in place, so an edit costs by its own size, not the text's.
void TCustomEdit::ReplaceRange(size_t Begin, size_t End, std::string_view Value, TEditKind Kind)
{
    const size_t caret = Begin + Value.size();
    // Leaving here also means no undo step and no OnChange, as when nothing is replaced by
    // nothing.
    if (std::string_view(Text()).substr(Begin, End - Begin) == Value) {   // typed over itself: no change to announce
        SetSelection(caret, caret);
        return;
    }
    // Must run before the caret and text change: it copies the bytes about to go and the selection
    // as it was.
    RecordUndo(Begin, End, Value, Kind);
    // The caret goes after the new text before anyone hears of the change.
    FAnchor = FCaret = caret;
    // Tells CMTextChanged that the change is the edit's own, so it keeps the undo lists and the
    // caret set above.
    FEditingText = true;
    FChange = TTextChange{Begin, End - Begin, Value.size()};
    const TAliveGuard alive(this);   // OnChange may free the edit
    ReplaceText(Begin, End - Begin, Value);
    // The edit may be gone by now, so no member may be touched past this point.
    if (!alive)
        return;
    FEditingText = false;
    // Later typing can join this step if it was typed itself; any other kind of edit ends the run.
    FTypingRun = Kind == ekTyping;
}

// ---- undo

// The bytes an edit replaces, and the selection before it; typing that
// goes on where the last typing stopped adds to that step.
void TCustomEdit::RecordUndo(size_t Begin, size_t End, std::string_view Value, TEditKind Kind)
{
    // A new edit makes the undone steps meaningless, since their positions belong to another text.
    ClearRedo();
    TUndoStep* last = FUndo.empty() ? nullptr : &FUndo.back();
    // Only a pure insertion right at the end of the last one joins it. After "a" typed at 5, "b"
    // arrives at 5 + 1 = 6 and the step becomes "ab". Typing over a selection starts a new step.
    if (Kind == ekTyping && FTypingRun && last && Begin == End && Begin == last->Pos + last->Inserted.size()) {
        last->Inserted += Value;
    } else {
        FUndo.push_back({Begin, Text().substr(Begin, End - Begin), std::string(Value), FAnchor, FCaret, 0, 0});
        // Counts the removed bytes here; the inserted ones are added below for both branches.
        FUndoBytes += End - Begin;
        if (FUndo.size() > UndoDepth)
            DropOldestUndo();
    }
    FUndoBytes += Value.size();
    // An edit that alone exceeds the byte limit drops every step including its own, so it cannot
    // be undone.
    while (FUndoBytes > UndoBytes && !FUndo.empty())
        DropOldestUndo();
}

void TCustomEdit::DropOldestUndo()
{
    FUndoBytes -= FUndo.front().Removed.size() + FUndo.front().Inserted.size();
    FUndo.pop_front();
}

// FUndoBytes covers both lists, so Undo and Redo can move a step across without changing it, but
// clearing redo has to subtract its share.
void TCustomEdit::ClearRedo()
{
    for (const TUndoStep& step : FRedo)
        FUndoBytes -= step.Removed.size() + step.Inserted.size();
    FRedo.clear();
}

// Changes the text as ReplaceRange does but records nothing. The selection is set first, because
// CMTextChanged takes it from FAnchor and FCaret and scrolls to it.
void TCustomEdit::Restore(size_t Pos, size_t Count, std::string_view Value, size_t Anchor, size_t Caret)
{
    FTypingRun = false;
    FAnchor = Anchor;
    FCaret = Caret;
    FEditingText = true;
    FChange = TTextChange{Pos, Count, Value.size()};
    ReplaceText(Pos, Count, Value);
    FEditingText = false;
}

// A step moves between the two lists before the text changes: a handler of
// the change may clear them.
void TCustomEdit::Undo()
{
    if (FUndo.empty() || FReadOnly)
        return;
    FRedo.push_back(std::move(FUndo.back()));
    FUndo.pop_back();
    TUndoStep& step = FRedo.back();
    // Keeps the selection as it stood before the undo, so that Redo can bring it back.
    step.RedoAnchor = FAnchor;
    step.RedoCaret = FCaret;
    // Swaps the inserted bytes for the removed ones: where "b" at 1 was replaced by "XY", two
    // bytes at 1 become "b" again.
    Restore(step.Pos, step.Inserted.size(), step.Removed, step.Anchor, step.Caret);
}

void TCustomEdit::Redo()
{
    if (FRedo.empty() || FReadOnly)
        return;
    FUndo.push_back(std::move(FRedo.back()));
    FRedo.pop_back();
    // The reverse of Undo: the removed bytes are replaced by the inserted ones, with the selection
    // that Undo saved.
    const TUndoStep& step = FUndo.back();
    Restore(step.Pos, step.Removed.size(), step.Inserted, step.RedoAnchor, step.RedoCaret);
}

void TCustomEdit::ClearUndo()
{
    FUndo.clear();
    FRedo.clear();
    FUndoBytes = 0;
    FTypingRun = false;
}

// ---- clipboard

void TCustomEdit::CopyToClipboard()
{
    // With nothing selected the clipboard keeps what it has.
    if (SelectionBegin() != SelectionEnd())
        SetClipboardText(SelText());
}

void TCustomEdit::CutToClipboard()
{
    if (FReadOnly || SelectionBegin() == SelectionEnd())
        return;
    CopyToClipboard();
    ReplaceSelection({});
}

// Pasted text is read as typed text is: within MaxLength, not when ReadOnly.
void TCustomEdit::PasteFromClipboard()
{
    const std::string text = PastedText(ClipboardText());
    // ekOther makes the paste an undo step of its own. With nothing to paste the selection stays.
    if (!text.empty())
        TypeText(text, ekOther);
}

// Keeps the text up to the first line break, as the edit has one line: "one\r\ntwo" gives "one".
// Without a break the search returns npos and the whole text is kept.
std::string TCustomEdit::PastedText(std::string_view Clipboard) const
{
    return std::string(Clipboard.substr(0, Clipboard.find_first_of("\r\n")));
}

void TCustomEdit::TypeText(std::string_view Value, TEditKind Kind)
{
    if (FReadOnly)
        return;
    if (FMaxLength > 0) {
        // The selected characters are about to go, so they do not count. With a limit of 5 and two
        // of "abcd" selected, 2 are kept and 3 fit, so "xyzw" is cut to "xyz". Cutting by
        // characters does not split one.
        const size_t kept = CharCount(Text()) - CharCount(SelectedBytes());
        const size_t room = static_cast<size_t>(FMaxLength) > kept ? static_cast<size_t>(FMaxLength) - kept : 0;
        Value = Value.substr(0, ByteOfChar(Value, room));
        // Without room nothing happens at all; the selection is not deleted either.
        if (Value.empty())
            return;
    }
    ReplaceSelection(Value, Kind);
}

void TCustomEdit::CMTextChanged(TMessage& Message)
{
    TakeTextChange();   // heard by a descendant by now, or by nobody
    TCustomControl::CMTextChanged(Message);
    const bool typed = FEditingText;
    // The flag is copied and cleared before OnChange runs, so text set inside that handler counts
    // as set in code.
    FEditingText = false;   // a handler below may set the text again
    if (!typed) {
        FAnchor = FCaret = CaretForNewText();
        ClearUndo();   // text set in code: the edits before it no longer apply
    }
    SetSelection(FAnchor, FCaret);
    // Comes last, with caret, scroll and undo already settled, as the handler may set the text
    // again or free the edit.
    Change();
}

void TCustomEdit::Change()
{
    CallEvent(FOnChange, this);
}

// ---- keys

void TCustomEdit::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // The inherited call may set Key to 0 to take the key, and then the edit leaves it alone.
    if (Key != 0)
        EditKey(Key, Shift);
}

bool TCustomEdit::ShortcutKey(WORD Key, TShiftState Shift)
{
    // Refusing Alt also leaves out Ctrl+Alt, which is how Windows reports AltGr, so characters
    // typed with it are not mistaken for shortcuts.
    if (Shift.Contains(ssAlt))
        return false;
    const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
    if ((ctrl && Key == 'X') || (shift && !ctrl && Key == VK_DELETE))
        CutToClipboard();
    else if (ctrl && (Key == 'C' || Key == VK_INSERT))
        CopyToClipboard();
    else if ((ctrl && Key == 'V') || (shift && !ctrl && Key == VK_INSERT))
        PasteFromClipboard();
    else if (ctrl && Key == 'Z')
        shift ? Redo() : Undo();
    else if (ctrl && Key == 'Y')
        Redo();
    else
        return false;
    // A recognised shortcut counts as handled even when it had no effect, for example a paste into
    // a read-only edit.
    return true;
}

void TCustomEdit::EditKey(WORD& Key, TShiftState Shift)
{
    if (ShortcutKey(Key, Shift)) {
        Key = 0;
        return;
    }
    const std::string_view text = Text();
    const bool extend = Shift.Contains(ssShift);
    const bool word = Shift.Contains(ssCtrl);
    // A plain arrow with a selection goes to its edge instead of moving on: with 2 to 5 selected,
    // Left goes to 2 and Right to 5. This comes before the word move of Ctrl.
    const bool collapse = !extend && FAnchor != FCaret;
    switch (Key) {
    case VK_LEFT:
        MoveCaret(collapse ? SelectionBegin() : word ? WordStart(text, FCaret) : PrevChar(text, FCaret), extend);
        break;
    case VK_RIGHT:
        MoveCaret(collapse ? SelectionEnd() : word ? WordEnd(text, FCaret) : NextChar(text, FCaret), extend);
        break;
    case VK_HOME: MoveCaret(0, extend); break;
    case VK_END: MoveCaret(text.size(), extend); break;
    case VK_DELETE: DeleteForward(); break;
    // Other keys keep their value, so the caller can see they were not handled.
    default: return;
    }
    Key = 0;
}

void TCustomEdit::WMChar(TMessage& Message)
{
    if (!FComposition.empty())
        SetComposition({}, 0);         // the input method committed: its text arrives as typed
    TCustomControl::WMChar(Message);   // KeyPress and OnKeyPress first
    // Read after the inherited call, which may have replaced the character or set it to 0 to
    // swallow it.
    const char key = static_cast<char>(Message.WParam);
    if (key != 0)
        EditChar(key);
}

// Receives one byte at a time. ASCII acts at once, while the bytes of longer characters are
// gathered first.
void TCustomEdit::EditChar(char Key)
{
    const auto byte = static_cast<unsigned char>(Key);
    if (byte >= 0x80) {
        AddPendingByte(Key);
        return;
    }
    // An ASCII byte means an unfinished character will not be completed, so its bytes are dropped.
    FPending.clear();
    switch (byte) {
    case 1:   // Ctrl+A
        SelectAll();
        return;
    case '\b': DeleteBackward(); return;
    default:
        // Control characters, among them Enter and Tab, and the code 127 do not become text.
        if (byte >= 32 && byte != 127)
            TypeText(std::string_view(&Key, 1), ekTyping);
        return;
    }
}

// A lead byte starts a character, continuation bytes complete it; a stray
// continuation byte (its lead was swallowed) is dropped.
void TCustomEdit::AddPendingByte(char Key)
{
    const auto byte = static_cast<unsigned char>(Key);
    if (!IsContinuationByte(byte)) {
        // A new lead byte discards an unfinished character. For € the bytes are E2 82 AC: E2 sets
        // the length to 3, 82 is stored, and AC completes it.
        FPending.assign(1, Key);
        FPendingLength = SequenceLength(byte);
        return;
    }
    if (FPending.empty())
        return;
    FPending += Key;
    if (FPending.size() < FPendingLength)
        return;
    // The buffer is emptied before the text changes, because OnChange runs inside TypeText.
    const std::string character = std::move(FPending);
    FPending.clear();
    TypeText(character, ekTyping);
}

void TCustomEdit::DeleteBackward()
{
    if (!FReadOnly)
        DeleteTo(PrevChar(Text(), FCaret));
}

void TCustomEdit::DeleteForward()
{
    if (!FReadOnly)
        DeleteTo(NextChar(Text(), FCaret));
}

// Removes the selection, or without one the text from the caret to Pos;
// undo brings back the caret as it stood.
void TCustomEdit::DeleteTo(size_t Pos)
{
    if (FAnchor != FCaret) {
        ClearSelection();
        return;
    }
    // At the start of the text for Backspace, or the end for Delete, Pos equals the caret and
    // nothing is recorded.
    if (Pos != FCaret)
        ReplaceRange(std::min(Pos, FCaret), std::max(Pos, FCaret), {}, ekOther);
}

// ---- mouse

void TCustomEdit::FocusEdit()
{
    if (CanFocus())
        SetFocus();
}

void TCustomEdit::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft) {
        FTypingRun = false;
        // Taking the focus may select everything and scroll, so it comes before the point is
        // turned into a position; the click then replaces that selection.
        if (!HasEditFocus())
            FocusEdit();
        const size_t pos = PosAtPoint({X, Y});
        if (Shift.Contains(ssDouble))
            SelectWordAt(pos);
        else
            MoveCaret(pos, Shift.Contains(ssShift));
        // After a double click dragging is off, so a small movement does not undo the word
        // selection.
        FSelecting = !Shift.Contains(ssDouble);
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

// The word around Pos; between words, the one character there.
void TCustomEdit::SelectWordAt(size_t Pos)
{
    const std::string_view text = Text();
    size_t begin = Pos, end = Pos;
    while (begin > 0 && IsWordByte(static_cast<unsigned char>(text[begin - 1])))
        begin = PrevChar(text, begin);
    while (end < text.size() && IsWordByte(static_cast<unsigned char>(text[end])))
        end = NextChar(text, end);
    // In "foo, bar" position 4 has no word on either side, so the space alone is selected. At the
    // end of the text nothing follows and the selection stays empty.
    if (begin == end)
        end = NextChar(text, end);
    SetSelection(begin, end);
}

void TCustomEdit::MouseMove(TShiftState Shift, int X, int Y)
{
    // The anchor stays where the button went down. FSelecting is also cleared when the focus goes,
    // which ends a drag even with the button still held.
    if (FSelecting && Shift.Contains(ssLeft))
        MoveCaret(PosAtPoint({X, Y}), true);
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomEdit::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (Button == mbLeft)
        FSelecting = false;
    TCustomControl::MouseUp(Button, Shift, X, Y);
}

// ---- focus and the caret timer

void TCustomEdit::WMSetFocus(TMessage& Message)
{
    TCustomControl::WMSetFocus(Message);
    if (FAutoSelect)
        SelectAll();
    StartCaret();
}

void TCustomEdit::WMKillFocus(TMessage& Message)
{
    TCustomControl::WMKillFocus(Message);
    // An unfinished composition is dropped with the focus and does not enter the text.
    SetComposition({}, 0);
    StopCaret();
}

// ---- input method composition

void TCustomEdit::WndProc(TMessage& Message)
{
    // The composition messages are not passed on, because the edit draws the composition itself.
    switch (Message.Msg) {
    case WM_IME_STARTCOMPOSITION: AnnounceCaret(); return;
    case WM_IME_ENDCOMPOSITION: SetComposition({}, 0); return;
    case WM_IME_COMPOSITION:
        // LParam carries a pointer to the composition; a null one is ignored.
        if (const auto* composition = reinterpret_cast<const TComposition*>(Message.LParam))
            SetComposition(composition->Text, composition->Cursor);
        return;
    default: TCustomControl::WndProc(Message);
    }
}

void TCustomEdit::SetComposition(const std::string& Text, int Cursor)
{
    // A read-only edit takes no composition, but clearing one is still let through.
    if (FReadOnly && !Text.empty())
        return;
    if (Text == FComposition && Cursor == FCompositionCursor)
        return;
    FComposition = Text;
    // The cursor counts characters, not bytes, and is kept between 0 and the composition's length.
    FCompositionCursor = std::clamp(Cursor, 0, static_cast<int>(CharCount(Text)));
    RestartCaret();
    AnnounceCaret();
    Invalidate();
}

int TCustomEdit::CompositionCursorBytes() const
{
    return static_cast<int>(ByteOfChar(FComposition, static_cast<size_t>(FCompositionCursor)));
}

// The input method's window goes beside the caret.
void TCustomEdit::AnnounceCaret()
{
    if (HasEditFocus() && HandleAllocated())
        SetTextInputArea(*this, CaretRect());
}

// Shows the caret at once and sets the timer anew, so it stays visible while the person types or
// moves.
void TCustomEdit::StartCaret()
{
    FCaretOn = true;
    if (HandleAllocated())
        SetTimer(Handle(), CaretTimerId, CaretBlinkTime);
    Invalidate();
}

// Also ends a mouse selection and drops a half-received character, as their remaining input may go
// elsewhere.
void TCustomEdit::StopCaret()
{
    FCaretOn = false;
    FSelecting = false;
    FPending.clear();
    if (HandleAllocated())
        KillTimer(Handle(), CaretTimerId);
    Invalidate();
}

void TCustomEdit::RestartCaret()
{
    if (HasEditFocus())
        StartCaret();
}

void TCustomEdit::WMTimer(TMessage& Message)
{
    TCustomControl::WMTimer(Message);
    if (Message.WParam != CaretTimerId)
        return;
    // Toggles while focused; without the focus the caret goes off and the timer is stopped below.
    FCaretOn = !FCaretOn && HasEditFocus();
    if (!HasEditFocus())
        KillTimer(Handle(), CaretTimerId);
    Invalidate();
}

// ---- layout

void TCustomEdit::WMSize(TMessage& Message)
{
    TCustomControl::WMSize(Message);
    // A narrower edit could leave the caret outside the visible part.
    ScrollToCaret();
}

void TCustomEdit::CMFontChanged(TMessage& Message)
{
    TCustomControl::CMFontChanged(Message);
    // The height is fitted before scrolling, and scrolling is needed anyway because the new font
    // moves the caret's x.
    AdjustHeight();
    ScrollToCaret();
}

TRect TCustomEdit::EditRect() const
{
    const int frame = FrameWidth();
    const TRect client = ClientRect();
    return {client.Left + frame + TextMargin, client.Top + frame, client.Right - frame - TextMargin,
            client.Bottom - frame};
}

int TCustomEdit::LineHeight() const
{
    return FontEngine().Metrics(*Font()).LineHeight();
}

int TCustomEdit::TextWidth(std::string_view Value) const
{
    return FontEngine().TextWidth(*Font(), Value);
}

int TCustomEdit::LineTop(const TRect& Area) const
{
    return Area.Top + (Area.Height() - LineHeight()) / 2;
}

// Keeps the caret inside the area, and no blank past the end of the text
// while the text is wider than the area.
void TCustomEdit::ScrollToCaret()
{
    // At least 1, so the sums below hold for an edit narrower than its frame.
    const int width = std::max(EditRect().Width(), 1);
    const int caretX = CaretX(Text(), FCaret);
    const int textWidth = TextWidth(Text());
    // Puts the caret in the last visible column: with width 100 and the caret at 250, the offset
    // becomes 151 and the caret shows at 99.
    if (caretX - FScrollX >= width)
        FScrollX = caretX - width + 1;
    if (caretX < FScrollX)
        FScrollX = caretX;
    // With the same width, a text shortened to 120 allows an offset of at most 21. A text that
    // fits gives a negative limit, which becomes 0.
    FScrollX = std::max(std::min(FScrollX, textWidth - width + 1), 0);
}

int TCustomEdit::CaretX(std::string_view Line, size_t Pos) const
{
    // The positions are indexed by byte offset, with one more for the end of the line, so Pos may
    // equal the size.
    return FontEngine().CaretPositions(*Font(), Line)[std::min(Pos, Line.size())];
}

std::pair<int, int> TCustomEdit::SpanX(std::string_view Line, size_t Begin, size_t End) const
{
    const std::vector<int> positions = FontEngine().CaretPositions(*Font(), Line);
    int left = positions[std::min(Begin, Line.size())], right = left;
    // Takes the smallest and largest x of the range rather than its two ends, since x need not
    // grow with the offset, as in right-to-left text.
    for (size_t pos = Begin; pos <= std::min(End, Line.size()); ++pos) {
        left = std::min(left, positions[pos]);
        right = std::max(right, positions[pos]);
    }
    return {left, right};
}

// The caret place nearest to X among the line's character boundaries; of
// two as near, the later.
size_t TCustomEdit::PosInLine(std::string_view Line, int X) const
{
    const std::vector<int> positions = FontEngine().CaretPositions(*Font(), Line);
    size_t best = 0;
    // Looks at every boundary, as positions need not ascend. With boundaries at 0, 8 and 16, X =
    // 12 is 4 from both 8 and 16, and <= picks 16.
    for (size_t pos = 0;; pos = NextChar(Line, pos)) {
        if (std::abs(positions[pos] - X) <= std::abs(positions[best] - X))
            best = pos;
        if (pos >= Line.size())
            return best;
    }
}

size_t TCustomEdit::PosAtPoint(TPoint P)
{
    // Undoes the shift used for painting: the area's left edge is taken off and the scroll offset
    // added. Y plays no part with one line.
    return PosInLine(Text(), P.X - EditRect().Left + FScrollX);
}

TRect TCustomEdit::CaretRect() const
{
    const TRect area = EditRect();
    // Measured in the line as shown, with the composition inserted, so the caret stands inside it
    // at the input method's cursor. Without a composition this is the plain text.
    const std::string shown = Text().substr(0, FCaret) + FComposition + Text().substr(FCaret);
    const int x = area.Left - FScrollX + CaretX(shown, FCaret + static_cast<size_t>(CompositionCursorBytes()));
    const int top = LineTop(area);
    return {x, top, x + 1, top + LineHeight()};
}

TColor TCustomEdit::TextColor() const
{
    return Enabled() ? Font()->Color() : clGrayText;
}

TColor TCustomEdit::BackColor() const
{
    return Enabled() ? Color() : clBtnFace;
}

// ---- painting

// sunken frame | background | text, selection | caret
void TCustomEdit::EraseBackground(HDC) {}

void TCustomEdit::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect inner = ClientRect();
    if (FrameWidth() > 0) {
        Frame3D(&canvas, inner, clBtnShadow, clBtnHighlight, 1);
        Frame3D(&canvas, inner, cl3DDkShadow, cl3DLight, 1);
    }
    // In a very small edit the margins could reach past the frame, so the text area is cut to what
    // the frame leaves.
    const TRect area = EditRect().Intersect(inner);
    canvas.Brush()->SetColor(BackColor());
    // Fills just the strip around the text area. PaintText covers the area itself, which avoids
    // blanking it before the text is drawn.
    FillAround(&canvas, inner, area);
    PaintText(canvas, area);
    // Painted last, or the text would cover it, and clipped so that it does not run over the
    // frame.
    if (CaretShown()) {
        canvas.Brush()->SetColor(Font()->Color());
        canvas.FillRect(CaretRect().Intersect(area));
    }
}

void TCustomEdit::PaintText(TCanvas& Canvas, const TRect& Area)
{
    const std::string_view text = Text();
    const int x = Area.Left - FScrollX;
    const int top = LineTop(Area);
    Canvas.Font()->SetColor(TextColor());
    Canvas.Brush()->SetColor(BackColor());   // the text fills its area too
    if (!FComposition.empty()) {
        PaintComposition(Canvas, Area, x, top, text.substr(0, FCaret), text.substr(FCaret));
        return;
    }
    Canvas.TextRect(Area, x, top, Text());
    // The selection shows only while the edit has the focus, though it is kept without it.
    if (!HasEditFocus() || FAnchor == FCaret)
        return;
    // The selected part again, in the highlight colours, clipped to itself.
    const auto [begin, end] = SpanX(text, SelectionBegin(), SelectionEnd());
    const int left = x + begin, right = x + end;
    Canvas.Brush()->SetColor(clHighlight);
    Canvas.Font()->SetColor(clHighlightText);
    // The whole text is drawn again from the same x and only the clip is narrowed, so the
    // highlighted letters fall exactly on the first ones, whatever their spacing.
    Canvas.TextRect(TRect{left, top, right, top + LineHeight()}.Intersect(Area), x, top, Text());
}

// A line with the composition standing at the caret between Before and
// After, the composition underlined; the selection does not show meanwhile.
void TCustomEdit::PaintComposition(TCanvas& Canvas, const TRect& Area, int X, int Top, std::string_view Before,
                                   std::string_view After)
{
    const std::string shown = std::string(Before) + FComposition + std::string(After);
    Canvas.TextRect(Area, X, Top, shown);
    // Measured in the combined line, where the composition starts after Before's bytes, so the
    // underline matches the letters as drawn.
    const auto [begin, end] = SpanX(shown, Before.size(), Before.size() + FComposition.size());
    const int left = X + begin, right = X + end;
    const int underline = Top + FontEngine().Metrics(*Font()).Ascent + 1;
    Canvas.Brush()->SetStyle(bsSolid);
    Canvas.Brush()->SetColor(TextColor());
    Canvas.FillRect(TRect{left, underline, right, underline + 1}.Intersect(Area));
}

}   // namespace vcl
