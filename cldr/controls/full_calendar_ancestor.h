#pragma once
// TFullCalendarAncestor: the composite calendar. One panel stacks a date
// edit, the lighted month grid, a month drop-down list and a year spin edit,
// the three text rows flanked by arrow buttons, and keeps all of them
// showing one current date, Date.
//
//   row          left arrow (Tag)   control       right arrow (Tag)
//   date edit    one day back (2)   FDateEdit     one day on (1)
//   month grid                      FCalendar
//   month list   one month back (4) FMonthCombo   one month on (3)
//   year         one year back (6)  FYearSpin     one year on (5)
//
// Every change of a child and every arrow tick arrives in Edit1Exit, which
// moves the date by the kind of sender, writes it into the other children
// and fires OnChange. Every paint of the composite runs DateShow first,
// which pushes the whole state into the children. While either writes into
// the children, their four OnChange handlers are detached, so those writes
// never come back into Edit1Exit.
//
// Each key typed into the year spin edit moves the date to the year the
// text then holds; a year outside the spin edit's range widens the range
// (and YearRange), as the year arrows do, so leaving the spin edit keeps
// it. A text that is no year of 1..9999 moves nothing, and the spin edit
// shows the calendar's year again.
//
// Kept as they are meant: a typed text that is no date leaves the handlers
// detached until Enter, leaving the edit, the next arrow or the next paint.
// Enter or leaving with such a text moves nothing, but the text turns
// InvalidDateColor and OnInvalidDate fires, once for each text refused; the
// colour goes when the calendar writes a date into the edit again. Also kept:
// the arrows step a disabled composite too; Focused answers false while
// OnEnter is unassigned. A form stores Date only once it has been set (in
// the designer, in code, or read from a form), and reads it back as stored;
// a calendar whose date was never set stores none and shows the day the
// form is read, so a form designed one day does not show that day for ever.
#include <cstdint>
#include <optional>
#include <string>

#include "cldr/controls/but_panel.h"
#include "cldr/controls/calendar_lighted.h"
#include "cldr/controls/calendar_types.h"
#include "vcl/controls/timer.h"
#include "vcl/graphics/bitmap.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/panel.h"
#include "vcl/widgets/spin_edit.h"

namespace cldr {

// The sizes a font needs: the grid's least width, the width of the three
// text controls, the estimated full height and the height of one text row.
struct TElemSizes {
    uint16_t GridWidth = 0;
    uint16_t ElemWidth = 0;
    uint16_t TotalHeight = 0;
    uint16_t EditHeight = 0;
};

class TFullCalendarAncestor : public vcl::TCustomPanel, public TArrowOwner {
public:
    // 209 by 209, YearRange 5, AutoRepeat 300, weeks from Monday, weekend
    // {SunDay, SaturDay}, Date the moment of creation; children laid out.
    explicit TFullCalendarAncestor(vcl::TComponent* AOwner);
    // Frees the arrows, the edit, the spin edit, the grid, the combo, then the timer.
    ~TFullCalendarAncestor() override;

    // ---- the current date and its range

    vcl::TDateTime Date() const { return FDate; }
    // Shows Value in every child; fires OnChange when it differs from the
    // date before. From then on a form stores the date.
    void SetDate(vcl::TDateTime Value);
    bool DateStored() const { return FDateStored; }
    // No date: the edit empty, the grid on today's month with no day
    // chosen, Date today at midnight. Any move of the date (SetDate, a
    // click, an arrow, the year, the month, a typed date) ends it.
    bool DateEmpty() const { return FDateEmpty; }
    // Empties the date; fires OnChange when it was not empty.
    void ClearDate();
    // Years on each side of this year that the spin edit offers.
    uint16_t YearRange() const { return FYearRange; }
    void SetYearRange(uint16_t Value);
    // The period of the composite's own repeat timer (the arrows repeat by
    // their own AutoRepeat).
    uint16_t AutoRepeat() const { return FAutoRepeat; }
    void SetAutoRepeat(uint16_t Value);
    bool AutoRepEnabled() const { return FAutoRepEnabled; }
    void SetAutoRepEnabled(bool Value);

    // Enables the edit, grid, combo and spin edit; the arrows and the panel stay as they are.
    bool Enabled() const override { return FEnabled; }
    void SetEnabled(bool Value) override;

    // ---- colours and weeks, forwarded to the grid with a repaint of it

    vcl::TColor ColorLight() const { return FColorLight; }
    void SetColorLight(vcl::TColor Value);
    vcl::TColor ColorLightSelect() const { return FColorLightSelect; }
    void SetColorLightSelect(vcl::TColor Value);
    vcl::TColor ColorLightSunday() const { return FColorLightSunday; }
    void SetColorLightSunday(vcl::TColor Value);
    vcl::TColor ColorSunday() const { return FColorSunday; }
    void SetSundayColor(vcl::TColor Value);
    // The grid's value (1 between a layout and the next paint); stores
    // Value mod 7, which the next paint pushes into the grid.
    int GetStartOfWeek() const;
    void SetStartOfWeek(int Value);
    // The value as last set, whatever the grid shows now: what a form stores.
    int StartOfWeek() const { return FStartOfWeek; }
    TLightDay WeekEnd() const { return FWeekEnd; }
    void SetWeekEnd(TLightDay Value);

    // ---- the lighted days, kept by the grid

    // OnListChange only when the date was not listed before.
    void AddDate(vcl::TDateTime Date);
    // OnListChange only when the date was listed.
    void RemoveDate(vcl::TDateTime Date);
    // OnClear every time.
    void Clear();
    int CountDate() const { return FCalendar->CountDate(); }
    bool DateIsInList(vcl::TDateTime Date) const;
    vcl::TDateTime GetDateFromList(int Index) const { return FCalendar->GetDateFromList(Index); }

    // ---- focus: the composite is focused while one of its four input children is

    // Focuses the date edit.
    void SetFocus() override;
    bool Focused() const override { return FHasFocus; }
    // OnEnter of the four input children: fires the composite's OnEnter
    // when the focus comes from outside (only while OnEnter is assigned).
    void ObtainFocus(vcl::TObject* Sender);
    // OnExit of the grid, combo and spin edit, and after a typed date is
    // read: fires OnExit once none of the four holds the focus.
    void LoseFocus(vcl::TObject* Sender);

    // ---- the handlers bound to the children

    // The grid's OnDateClick: OnDateClick with the pressed day and button.
    void CldrMouseClick(vcl::TObject* Sender, vcl::TDateTime CldrDate, vcl::TMouseButton But);
    // The grid's OnDateDblClick: OnDateDblClick with the composite's date.
    void CldrDateDoubleClick(vcl::TObject* Sender, vcl::TDateTime CldrDate);
    // OnDateDblClick with Sender and the composite's date; bound to nothing here.
    void CldrDoubleClick(vcl::TObject* Sender);
    // The edit's OnKeyPress: Enter reads the typed date, as leaving the edit does.
    virtual void EditKeyPress(vcl::TObject* Sender, char& Key);
    // The repeat timer's OnTimer; ticks arriving inside a tick are dropped.
    void AutoRep(vcl::TObject* Sender);

    // Moves the date by the kind of Sender (an arrow by its Tag, the grid,
    // the edit, the spin edit, the combo), writes it into the other
    // children and fires OnChange (for an arrow only while it is down).
    virtual void Edit1Exit(vcl::TObject* Sender);
    // Pushes date, colours, week settings, month names and year range into the children.
    virtual void DateShow();
    // Fires OnChange.
    virtual void Change();

    // ---- the date text rules, as members

    // CorrectString_toDate of cldr/dates/date_rules.h, two-digit years
    // pivoting on the calendar's Date: raises EConvertError for a text that
    // is no date.
    vcl::TDateTime CorrectString_toDate(const std::string& Text) const;
    // The length of the date's month, 28..31.
    int DayInMonth(vcl::TDateTime Date) const;

    // ---- layout

    // The widths the current font needs and the edit height at Size points;
    // the self-fitting calendar measures the full height on a trial layout.
    virtual TElemSizes SetSizesVsFont(int Size);
    // 3 E + 7 R + 17: three text rows of E and a grid of rows of R.
    static int FullHeight(int E, int R) { return 7 * (R + 1) + 3 * (E + 2) + 4; }
    // Sizes and places every child from the font and the width, draws the
    // arrow glyphs, and records ElemsHeight and MinWidth.
    void SetElems();
    // The side of the arrow glyphs for a text row of that height: 16 from
    // 20 pixels up, below that the even number at or under EditHeight - 6.
    static int ArrowSizeFor(int EditHeight) { return EditHeight >= 20 ? 16 : ((EditHeight - 6) & ~1); }
    // A blue triangle pointing left or right on the composite's colour, FArrowSize square.
    void ArrowImage(vcl::TBitmap& Bitmap, bool Left);

    // What the last layout measured: the height of the stacked rows, the
    // least width, the side of the arrow glyphs.
    int ElemsHeight() const { return FElemsHeight; }
    int MinWidth() const { return FMinWidth; }
    int ArrowSize() const { return FArrowSize; }

    // ---- the children, for descendants, the arrows' MDisp and tests

    vcl::TEdit* DateEdit() const { return FDateEdit; }
    TCalendarLighted* Calendar() const { return FCalendar; }
    vcl::TComboBox* MonthCombo() const { return FMonthCombo; }
    vcl::TSpinEdit* YearSpin() const { return FYearSpin; }
    vcl::TTimer* RepeatTimer() const { return FRepeatTimer; }
    // The arrow with that Tag (1..6), nullptr for another.
    TButPanel* Arrow(int Tag) const override;
    TButPanel* NextDayBtn() const { return FNextDayBtn; }
    TButPanel* PrevDayBtn() const { return FPrevDayBtn; }
    TButPanel* NextMonthBtn() const { return FNextMonthBtn; }
    TButPanel* PrevMonthBtn() const { return FPrevMonthBtn; }
    TButPanel* NextYearBtn() const { return FNextYearBtn; }
    TButPanel* PrevYearBtn() const { return FPrevYearBtn; }

    // ---- events

    const vcl::TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(vcl::TNotifyEvent Value) { FOnChange = std::move(Value); }
    const TDateMouseNotifyEvent& OnDateClick() const { return FOnDateClick; }
    void SetOnDateClick(TDateMouseNotifyEvent Value) { FOnDateClick = std::move(Value); }
    const TDateNotifyEvent& OnDateDblClick() const { return FOnDateDblClick; }
    void SetOnDateDblClick(TDateNotifyEvent Value) { FOnDateDblClick = std::move(Value); }
    // The composite's own: fired by ObtainFocus and LoseFocus only.
    const vcl::TNotifyEvent& OnEnter() const { return FOnEnter; }
    void SetOnEnter(vcl::TNotifyEvent Value) { FOnEnter = std::move(Value); }
    const vcl::TNotifyEvent& OnExit() const { return FOnExit; }
    void SetOnExit(vcl::TNotifyEvent Value) { FOnExit = std::move(Value); }
    const vcl::TNotifyEvent& OnListChange() const { return FOnListChange; }
    void SetOnListChange(vcl::TNotifyEvent Value) { FOnListChange = std::move(Value); }
    const vcl::TNotifyEvent& OnPaint() const { return FOnPaint; }
    void SetOnPaint(vcl::TNotifyEvent Value) { FOnPaint = std::move(Value); }
    const vcl::TNotifyEvent& OnClear() const { return FOnClear; }
    void SetOnClear(vcl::TNotifyEvent Value) { FOnClear = std::move(Value); }
    // A typed text refused on Enter or on leaving the date edit.
    const TInvalidDateEvent& OnInvalidDate() const { return FOnInvalidDate; }
    void SetOnInvalidDate(TInvalidDateEvent Value) { FOnInvalidDate = std::move(Value); }

    // The colour of a refused text in the date edit.
    static constexpr vcl::TColor InvalidDateColor = vcl::clRed;

    // The children are the composite's own and are made by its constructor:
    // a form file stores none of them.
    void GetChildren(const TGetChildProc& Proc, vcl::TComponent* Root) override;

protected:
    // A form that stores no date shows the day it is read, as a whole day.
    void Loaded() override;
    // The inherited size handling, then ResizeElems.
    void WMSize(vcl::TMessage& Message) override;
    // DateShow, the panel's painting, then OnPaint.
    void WMPaint(vcl::TMessage& Message) override;
    // What a size change does to the children: here SetElems. The
    // self-fitting calendar fits its font first and spreads the rows after.
    virtual void ResizeElems();

    // Whether a date edit left empty (Enter, or the focus leaving) empties
    // the date; here it is refused as any text that is no date (while the
    // date is empty, the empty text is what it shows, and is taken).
    virtual bool EmptyDateAllowed() const { return false; }

    // Range of the spin edit: takes Year in, widening the range when it lies outside.
    void SetSpinYear(int Year);
    // The date's text into the edit and its month's name into the combo:
    // every move shows its date here, which ends an empty date.
    void DateTexts(vcl::TDateTime Date);

    void DetachChangeHandlers();
    void AttachChangeHandlers();

private:
    void CreateChildren();
    // Binds every child's handlers, once: the edit's OnChange is left to the
    // first AttachChangeHandlers, so the edit moves nothing before the first
    // DateShow.
    void WireChildren();
    // Edit1Exit as a child's handler, called through the object so that a
    // descendant's override is the one that runs.
    vcl::TNotifyEvent Edit1ExitHandler();
    // The handlers of child events that Edit1Exit does not take.
    void DateEditExit(vcl::TObject* Sender);
    void YearSpinExit(vcl::TObject* Sender);
    void UnbindChildren();

    // The sizes SetElems lays out by: the text widths of the current font
    // and the edit height at Size.
    TElemSizes MeasureElems(int Size);
    // Layout steps of SetElems, top to bottom.
    void PlaceDateRow(const TElemSizes& Sizes, int GridRight);
    void PlaceGrid(const TElemSizes& Sizes, int GridRight);
    void PlaceMonthRow();
    void PlaceYearRow();

    // One branch of Edit1Exit each; false leaves Edit1Exit at once, with no change.
    void StepByArrow(const TButPanel& Arrow);
    bool ReadTypedDate();
    // The typed date, or none for a text that is no date.
    std::optional<vcl::TDateTime> TypedDate(const std::string& Text) const;
    void GoToTypedDate(vcl::TDateTime Typed);
    bool TurnYear();
    void ChooseMonth();
    // Moves the grid to the day in one step, so it never passes through a
    // day its month lacks; keeps the grid's time of day.
    void MoveGrid(int Year, int Month, int Day);
    // Takes Year into the spin edit's range (and YearRange) without touching its text.
    void WidenSpinRange(int Year);
    // The date's text (none for an empty date) into the edit, in the font's own colour.
    void WriteDateText(vcl::TDateTime Date);
    // Enter or leaving the date edit: the typed text is read (only then
    // does an empty text empty the date), and a text that is no date is
    // shown as refused.
    void CommitTypedDate();
    // One tick of the repeat timer, inside AutoRep's guard: false when the
    // timer names no arrow.
    bool RepeatTick();

    // ---- the children: owned, made by the constructor, freed by the destructor
    vcl::TEdit* FDateEdit = nullptr;
    TCalendarLighted* FCalendar = nullptr;
    vcl::TComboBox* FMonthCombo = nullptr;
    vcl::TSpinEdit* FYearSpin = nullptr;
    TButPanel* FNextDayBtn = nullptr;     // Tag 1
    TButPanel* FPrevDayBtn = nullptr;     // Tag 2
    TButPanel* FNextMonthBtn = nullptr;   // Tag 3
    TButPanel* FPrevMonthBtn = nullptr;   // Tag 4
    TButPanel* FNextYearBtn = nullptr;    // Tag 5
    TButPanel* FPrevYearBtn = nullptr;    // Tag 6
    vcl::TTimer* FRepeatTimer = nullptr;

    // ---- layout, as the last SetElems measured it
    int FElemsHeight = 0;
    int FMinWidth = 0;
    int FArrowSize = 16;
    // The arrow glyphs, drawn again only when their size or colour changes.
    vcl::TBitmap FLeftArrow, FRightArrow;
    struct {
        int Size = 0;
        vcl::TColor Color = vcl::clNone;
    } FArrowsDrawn;

    // ---- the date and the state of moving it
    vcl::TDateTime FDate = 0;
    bool FDateStored = false;   // set by SetDate: a form stores Date
    bool FDateEmpty = false;
    uint16_t FYearRange = 5;
    uint16_t FAutoRepeat = 300;
    bool FAutoRepEnabled = true;
    bool FRepeating = false;            // inside AutoRep: a tick arriving then is dropped
    bool FInitialChangeFired = false;   // DateShow fires one OnChange of its own, once
    bool FEnabled = true;
    bool FHasFocus = false;
    bool FCommittingText = false;              // inside CommitTypedDate
    bool FTypedDateRejected = false;           // the last read of the edit's text found no date
    std::optional<std::string> FRefusedText;   // shown in InvalidDateColor
    // The spin edit's range and the day as they stood when the person began
    // typing a year: each key starts from them, so the years on the way
    // ("1", "19", "199" before "1999") leave no trace in the range, and a
    // 29 February passing through year 2 is still the 29th in 2028.
    // Dropped when the spin edit is left or the composite sets the range itself.
    struct TBeforeTyping {
        int Min = 0, Max = 0;
        uint16_t YearRange = 0;
        int Day = 0;
    };
    std::optional<TBeforeTyping> FBeforeTyping;

    // ---- colours and weeks, pushed into the grid by DateShow
    int FStartOfWeek = 1;
    TLightDay FWeekEnd{SunDay, SaturDay};
    vcl::TColor FColorLight = vcl::clYellow;
    vcl::TColor FColorLightSelect = vcl::clLime;
    vcl::TColor FColorLightSunday = vcl::clRed;
    vcl::TColor FColorSunday = vcl::RGB(252, 137, 206);

    // ---- events
    vcl::TNotifyEvent FOnChange;
    TDateMouseNotifyEvent FOnDateClick;
    TDateNotifyEvent FOnDateDblClick;
    vcl::TNotifyEvent FOnEnter;
    vcl::TNotifyEvent FOnExit;
    vcl::TNotifyEvent FOnListChange;
    vcl::TNotifyEvent FOnPaint;
    vcl::TNotifyEvent FOnClear;
    TInvalidDateEvent FOnInvalidDate;
};

// Registers TFullCalendarAncestor with its published properties (after the
// grid and the arrow) once; later calls do nothing.
void RegisterFullCalendarAncestorClasses();

}   // namespace cldr
