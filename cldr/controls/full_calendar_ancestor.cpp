#include "cldr/controls/full_calendar_ancestor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "cldr/dates/date_rules.h"
#include "vcl/controls/application.h"
#include "vcl/controls/controls_classes.h"
#include "vcl/graphics/canvas.h"
#include "vcl/graphics/graphics_classes.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/format_settings.h"
#include "vcl/sysutils/scope_guards.h"
#include "vcl/sysutils/strutils.h"

namespace cldr {

using namespace vcl;

namespace {

// The element numbers the grid's GetDateElement and SetDateElement take.
constexpr int YearElement = 1, MonthElement = 2, DayElement = 3;

void RegisterAll()
{
    using C = TFullCalendarAncestor;
    RegisterClass<C, TCustomPanel>("TFullCalendarAncestor")
        .Property("Font", &PublishedFont, nullptr)
        .Stored(&FontIsStored)
        .Property("BevelOuter", &TCustomPanel::BevelOuter, &TCustomPanel::SetBevelOuter, bvRaised)
        .Property("BevelWidth", &TCustomPanel::BevelWidth, &TCustomPanel::SetBevelWidth, 1)
        .Property("Color", TypeInfoColor(), &TControl::Color, &TControl::SetColor, clBtnFace)
        .Property("Date", TypeInfoDateTime(), &C::Date, &C::SetDate)
        .Stored(&C::DateStored)
        .Property("YearRange", &C::YearRange, &C::SetYearRange, uint16_t{5})
        .Property("AutoRepeat", &C::AutoRepeat, &C::SetAutoRepeat, uint16_t{300})
        .Property("Enabled", &C::Enabled, &C::SetEnabled, true)
        .Property("ColorLight", TypeInfoColor(), &C::ColorLight, &C::SetColorLight, clYellow)
        .Property("ColorLightSelect", TypeInfoColor(), &C::ColorLightSelect, &C::SetColorLightSelect, clLime)
        .Property("ColorLightSunday", TypeInfoColor(), &C::ColorLightSunday, &C::SetColorLightSunday, clRed)
        .Property("ColorSunday", TypeInfoColor(), &C::ColorSunday, &C::SetSundayColor, RGB(252, 137, 206))
        .Property("StartOfWeek", &C::StartOfWeek, &C::SetStartOfWeek, 1)
        .Property("WeekEnd", &C::WeekEnd, &C::SetWeekEnd)
        .Property("PopUpMenu", &TControl::PopupMenu, &TControl::SetPopupMenu, static_cast<TComponent*>(nullptr))
        .Property("OnChange", &C::OnChange, &C::SetOnChange)
        .Property("OnDateClick", &C::OnDateClick, &C::SetOnDateClick)
        .Property("OnDateDblClick", &C::OnDateDblClick, &C::SetOnDateDblClick)
        .Property("OnEnter", &C::OnEnter, &C::SetOnEnter)
        .Property("OnExit", &C::OnExit, &C::SetOnExit)
        .Property("OnListChange", &C::OnListChange, &C::SetOnListChange)
        .Property("OnPaint", &C::OnPaint, &C::SetOnPaint)
        .Property("OnClear", &C::OnClear, &C::SetOnClear)
        .Property("OnInvalidDate", &C::OnInvalidDate, &C::SetOnInvalidDate);
}

// Read from the clock at each call, so the year limits follow the current year.
int ThisYear()
{
    return DecodeDate(Now()).Year;
}

TDateTime TimeOfDay(TDateTime Value)
{
    // The fraction of the day: 45000.75 gives 0.75, which is 18:00.
    return Value - std::floor(Value);
}

// The month list only shows the date. A setting or text it refuses leaves
// it as it was and the calendar goes on, since the date and the other rows
// are right; this is the one place where such a refusal is let go.
template <typename TStep>
void TolerateMonthListRefusal(TStep Step)
{
    try {
        Step();
    } catch (const vcl::Exception&) {
        return;   // refused: the list keeps what it showed
    }
}

// The day in another month, clipped to that month's length.
TDateTime ClippedDate(int Year, int Month, int Day)
{
    // For 2023, 2 and 31 the month has 28 days, so the result is 28 February. Month must be 1 to
    // 12; StepByArrow handles the turn of the year before it calls this.
    const int days = DayInMonth(EncodeDate(Year, Month, 1));
    return EncodeDate(Year, Month, days < Day ? days : Day);
}

}   // namespace

void RegisterFullCalendarAncestorClasses()
{
    static const bool registered = (RegisterCalendarLightedClasses(), RegisterButPanelClasses(), RegisterAll(), true);
    (void)registered;
}

// ---- structure ------------------------------------------------------------

TFullCalendarAncestor::TFullCalendarAncestor(TComponent* AOwner) : TCustomPanel(AOwner)
{
    SetCaption("");
    SetBounds(Left(), Top(), 209, 209);
    FDate = Now();   // the moment, time of day included
    CreateChildren();
    WireChildren();
    SetElems();
}

void TFullCalendarAncestor::CreateChildren()
{
    FMonthCombo = new TComboBox(this);   // owned: freed by the destructor
    FMonthCombo->SetParent(this);
    FCalendar = new TCalendarLighted(this);
    FCalendar->SetParent(this);
    FYearSpin = new TSpinEdit(this);
    FYearSpin->SetParent(this);
    FDateEdit = new TEdit(this);
    FDateEdit->SetParent(this);
    // Tab goes down the calendar as a person reads it: the date, the grid, the month, the year.
    FDateEdit->SetTabOrder(0);
    FCalendar->SetTabOrder(1);
    FMonthCombo->SetTabOrder(2);
    FYearSpin->SetTabOrder(3);
    FMonthCombo->SetStyle(csDropDownList);
    FMonthCombo->SetDropDownCount(12);
    TButPanel** arrows[] = {&FNextDayBtn, &FPrevDayBtn, &FNextMonthBtn, &FPrevMonthBtn, &FNextYearBtn, &FPrevYearBtn};
    int tag = 1;
    for (TButPanel** arrow : arrows) {
        *arrow = new TButPanel(this);
        (*arrow)->SetParent(this);
        (*arrow)->SetTag(tag++);
    }
    FRepeatTimer = new TTimer(this);
    FRepeatTimer->SetEnabled(false);
    FRepeatTimer->SetInterval(FAutoRepeat);
}

TNotifyEvent TFullCalendarAncestor::Edit1ExitHandler()
{
    return [this](TObject* Sender) { Edit1Exit(Sender); };
}

void TFullCalendarAncestor::WireChildren()
{
    const TNotifyEvent obtainFocus = [this](TObject* Sender) { ObtainFocus(Sender); };
    const TNotifyEvent loseFocus = [this](TObject* Sender) { LoseFocus(Sender); };
    FDateEdit->SetOnEnter(obtainFocus);
    FDateEdit->SetOnExit([this](TObject* Sender) { DateEditExit(Sender); });
    FDateEdit->SetOnKeyPress([this](TObject* Sender, char& Key) { EditKeyPress(Sender, Key); });
    FCalendar->SetOnEnter(obtainFocus);
    FCalendar->SetOnExit(loseFocus);
    FCalendar->SetOnDateDblClick([this](TObject* Sender, TDateTime Date) { CldrDateDoubleClick(Sender, Date); });
    FCalendar->SetOnDateClick(
        [this](TObject* Sender, TDateTime Date, TMouseButton But) { CldrMouseClick(Sender, Date, But); });
    FMonthCombo->SetOnEnter(obtainFocus);
    FMonthCombo->SetOnExit(loseFocus);
    FYearSpin->SetOnEnter(obtainFocus);
    FYearSpin->SetOnExit([this](TObject* Sender) { YearSpinExit(Sender); });
    FCalendar->SetOnChange(Edit1ExitHandler());
    FMonthCombo->SetOnChange(Edit1ExitHandler());
    FYearSpin->SetOnChange(Edit1ExitHandler());
    for (int tag = 1; tag <= 6; ++tag)
        Arrow(tag)->SetOnTick(Edit1ExitHandler());
    FRepeatTimer->SetOnTimer([this](TObject* Sender) { AutoRep(Sender); });
}

void TFullCalendarAncestor::DateEditExit(TObject*)
{
    CommitTypedDate();
}

void TFullCalendarAncestor::YearSpinExit(TObject* Sender)
{
    FBeforeTyping.reset();   // the typed year is taken: its range is the one to keep
    LoseFocus(Sender);
}

TFullCalendarAncestor::~TFullCalendarAncestor()
{
    Destroying();
    UnbindChildren();   // a child going away must not call back into a half-freed composite
    for (TButPanel** arrow :
         {&FPrevYearBtn, &FNextYearBtn, &FPrevMonthBtn, &FNextMonthBtn, &FPrevDayBtn, &FNextDayBtn}) {
        delete *arrow;
        *arrow = nullptr;
    }
    delete FDateEdit;
    FDateEdit = nullptr;
    delete FYearSpin;
    FYearSpin = nullptr;
    delete FCalendar;
    FCalendar = nullptr;
    delete FMonthCombo;
    FMonthCombo = nullptr;
    FRepeatTimer->SetEnabled(false);
    delete FRepeatTimer;
    FRepeatTimer = nullptr;
}

void TFullCalendarAncestor::UnbindChildren()
{
    // Must run while all children still exist, since no pointer is tested here, and Arrow has to
    // find all six arrows.
    FDateEdit->SetOnChange(nullptr);
    FDateEdit->SetOnExit(nullptr);
    FDateEdit->SetOnEnter(nullptr);
    FDateEdit->SetOnKeyPress(nullptr);
    FCalendar->SetOnChange(nullptr);
    FCalendar->SetOnExit(nullptr);
    FCalendar->SetOnEnter(nullptr);
    FCalendar->SetOnDateClick(nullptr);
    FCalendar->SetOnDateDblClick(nullptr);
    FMonthCombo->SetOnChange(nullptr);
    FMonthCombo->SetOnExit(nullptr);
    FMonthCombo->SetOnEnter(nullptr);
    FYearSpin->SetOnChange(nullptr);
    FYearSpin->SetOnExit(nullptr);
    FYearSpin->SetOnEnter(nullptr);
    for (int tag = 1; tag <= 6; ++tag)
        Arrow(tag)->SetOnTick(nullptr);
    FRepeatTimer->SetOnTimer(nullptr);
}

TButPanel* TFullCalendarAncestor::Arrow(int Tag) const
{
    // The inverse of the tags given in CreateChildren. A tag outside 1 to 6, such as the timer's
    // default 0, gives nullptr, which AutoRep takes as nothing to repeat.
    switch (Tag) {
    case 1: return FNextDayBtn;
    case 2: return FPrevDayBtn;
    case 3: return FNextMonthBtn;
    case 4: return FPrevMonthBtn;
    case 5: return FNextYearBtn;
    case 6: return FPrevYearBtn;
    default: return nullptr;
    }
}

// Reports no child to the caller, so the inner controls are not written into a form; the
// constructor makes them anew.
void TFullCalendarAncestor::GetChildren(const TGetChildProc&, TComponent*) {}

// ---- forwarding setters -----------------------------------------------------

void TFullCalendarAncestor::SetColorLight(TColor Value)
{
    // The field keeps the colour as well as the grid, because DateShow compares the two at each
    // paint and lets the field win. The grid's setter only stores, hence the Invalidate.
    FColorLight = Value;
    if (FCalendar) {   // children exist only after construction
        FCalendar->SetColorLight(Value);
        FCalendar->Invalidate();
    }
}

void TFullCalendarAncestor::SetColorLightSelect(TColor Value)
{
    FColorLightSelect = Value;
    if (FCalendar) {
        FCalendar->SetColorLightSelect(Value);
        FCalendar->Invalidate();
    }
}

void TFullCalendarAncestor::SetColorLightSunday(TColor Value)
{
    FColorLightSunday = Value;
    if (FCalendar) {
        FCalendar->SetColorLightSunday(Value);
        FCalendar->Invalidate();
    }
}

void TFullCalendarAncestor::SetSundayColor(TColor Value)
{
    FColorSunday = Value;
    if (FCalendar) {
        FCalendar->SetSundayColor(Value);
        FCalendar->Invalidate();
    }
}

int TFullCalendarAncestor::GetStartOfWeek() const
{
    // Answers from the grid rather than from FStartOfWeek, with Monday when there is no grid.
    return FCalendar ? FCalendar->StartOfWeek() : 1;
}

// The remainder keeps the sign of Value; the grid takes any value modulo 7.
void TFullCalendarAncestor::SetStartOfWeek(int Value)
{
    // For example 8 is kept as 1 and 7 as 0, which is Sunday.
    FStartOfWeek = Value % 7;
    if (FCalendar) {
        FCalendar->SetStartOfWeek(FStartOfWeek);
        FCalendar->Invalidate();
    }
}

void TFullCalendarAncestor::SetWeekEnd(TLightDay Value)
{
    // Kept in the field too, so that DateShow can restore it to the grid when the two differ.
    FWeekEnd = Value;
    if (FCalendar) {
        FCalendar->SetWeekEnd(Value);
        FCalendar->Invalidate();
    }
}

void TFullCalendarAncestor::SetAutoRepeat(uint16_t Value)
{
    // The value sets the period of the composite's own timer only. AutoRep also reads it and steps
    // nothing while it is 0.
    FAutoRepeat = Value;   // the arrows keep their own period
    if (FRepeatTimer)
        FRepeatTimer->SetInterval(Value);
}

void TFullCalendarAncestor::SetAutoRepEnabled(bool Value)
{
    // The flag and the timer move together here; AutoRep tests the flag as well, so a tick that
    // still arrives after switching off does not step.
    FAutoRepEnabled = Value;
    FRepeatTimer->SetEnabled(Value);
}

void TFullCalendarAncestor::SetEnabled(bool Value)
{
    // Needs constructed children. A disabled grid paints its weekend days in its default colour,
    // so this changes the look of the grid too.
    FCalendar->SetEnabled(Value);
    FDateEdit->SetEnabled(Value);
    FYearSpin->SetEnabled(Value);
    FMonthCombo->SetEnabled(Value);
    FEnabled = Value;
    Invalidate();
}

// ---- the lighted days -----------------------------------------------------------

// The grid's own change while the list changes is not a change of the date.
void TFullCalendarAncestor::AddDate(TDateTime Date)
{
    const bool listed = DateIsInList(Date);
    FCalendar->SetOnChange(nullptr);
    FCalendar->AddDate(Date);
    FCalendar->SetOnChange(Edit1ExitHandler());
    if (!listed && FOnListChange)
        FOnListChange(this);
}

void TFullCalendarAncestor::RemoveDate(TDateTime Date)
{
    const bool listed = DateIsInList(Date);
    FCalendar->SetOnChange(nullptr);
    FCalendar->RemoveDate(Date);
    FCalendar->SetOnChange(Edit1ExitHandler());
    if (listed && FOnListChange)
        FOnListChange(this);
}

void TFullCalendarAncestor::Clear()
{
    FCalendar->Clear();
    if (FOnClear)
        FOnClear(this);
}

bool TFullCalendarAncestor::DateIsInList(TDateTime Date) const
{
    return FCalendar && FCalendar->DateIsInList(Date);
}

// ---- focus -------------------------------------------------------------------------

void TFullCalendarAncestor::SetFocus()
{
    // The composite passes the focus to its date edit, whose OnEnter then leads to ObtainFocus.
    FDateEdit->SetFocus();
}

void TFullCalendarAncestor::ObtainFocus(TObject*)
{
    // The flag lets OnEnter fire once while the focus wanders among the input children; LoseFocus
    // clears it. It is set only when a handler is there.
    if (!FHasFocus && FOnEnter) {
        FHasFocus = true;
        FOnEnter(this);
    }
}

// A move from one input child to another fires nothing.
void TFullCalendarAncestor::LoseFocus(TObject*)
{
    // All four input children are asked, whichever one called, so the order in which they exchange
    // the focus does not matter.
    if (FDateEdit->Focused() || FCalendar->Focused() || FYearSpin->Focused() || FMonthCombo->Focused())
        return;
    FHasFocus = false;
    if (FOnExit)
        FOnExit(this);
}

// ---- clicks ----------------------------------------------------------------------

void TFullCalendarAncestor::CldrMouseClick(TObject*, TDateTime CldrDate, TMouseButton But)
{
    // The user's handler gets the composite as Sender, not the inner grid.
    if (FOnDateClick)
        FOnDateClick(this, CldrDate, But);
}

void TFullCalendarAncestor::CldrDateDoubleClick(TObject*, TDateTime)
{
    // Hands out FDate instead of the grid's date, so the handler sees the date the composite
    // holds, including a time of day it may carry.
    if (FOnDateDblClick)
        FOnDateDblClick(this, FDate);
}

void TFullCalendarAncestor::CldrDoubleClick(TObject* Sender)
{
    // Unlike CldrDateDoubleClick this passes on the Sender it was given.
    if (FOnDateDblClick)
        FOnDateDblClick(Sender, FDate);
}

// ---- the date text rules ------------------------------------------------------------

TDateTime TFullCalendarAncestor::CorrectString_toDate(const std::string& Text) const
{
    return cldr::CorrectString_toDate(Text, FDate);
}

int TFullCalendarAncestor::DayInMonth(TDateTime Date) const
{
    return cldr::DayInMonth(Date);
}

// ---- layout ------------------------------------------------------------------------

TElemSizes TFullCalendarAncestor::SetSizesVsFont(int Size)
{
    return MeasureElems(Size);
}

TElemSizes TFullCalendarAncestor::MeasureElems(int Size)
{
    TCanvas measure;   // a canvas without a surface still measures text
    measure.Font()->Assign(Font());
    int dayWidth = 0;
    for (int day = 1; day <= 7; ++day)
        dayWidth = std::max(dayWidth, measure.TextWidth(ShortDayNames(day)));
    int monthWidth = measure.TextWidth(DateToStr(EncodeDate(2000, 12, 31)));
    for (int month = 1; month <= 12; ++month)
        monthWidth = std::max(monthWidth, measure.TextWidth(LongMonthNames(month)));
    // The height an edit box takes with the font's face at that size.
    TFont editFont;
    editFont.SetName(Font()->Name());
    editFont.SetSize(Size);
    const int editHeight = TCustomEdit::AutoHeight(editFont);
    TElemSizes sizes;
    sizes.GridWidth = static_cast<uint16_t>(7 * (dayWidth + 2) - 3);
    sizes.ElemWidth = static_cast<uint16_t>(monthWidth + 23);
    sizes.TotalHeight = static_cast<uint16_t>(FullHeight(editHeight, editHeight));
    sizes.EditHeight = static_cast<uint16_t>(editHeight);
    return sizes;
}

void TFullCalendarAncestor::ArrowImage(TBitmap& Bitmap, bool Left)
{
    Bitmap.SetSize(FArrowSize, FArrowSize);
    TCanvas& canvas = *Bitmap.Canvas();
    canvas.Brush()->SetColor(Color());
    const TPoint background[] = {{-1, -1},
                                 {Bitmap.Width(), -1},
                                 {Bitmap.Width(), Bitmap.Height()},
                                 {-1, Bitmap.Height()}};
    canvas.Polygon(background);   // the outline lies outside the bitmap
    canvas.Pen()->SetColor(clGray);
    canvas.Brush()->SetColor(clBlue);
    const int middle = FArrowSize / 2 - 1, bottom = FArrowSize - 2;
    const TPoint left[] = {{3, middle}, {10, 0}, {10, bottom}};
    const TPoint right[] = {{10, middle}, {3, 0}, {3, bottom}};
    canvas.Polygon(Left ? left : right);
}

// Rows from the top: the date edit, the grid, the month combo, the spin
// edit, 2 pixels apart; the grid and the right arrows end at a multiple of
// 7 pixels, each arrow fills the room beside its text control.
void TFullCalendarAncestor::SetElems()
{
    const TElemSizes sizes = MeasureElems(Font()->Size());
    FArrowSize = ArrowSizeFor(sizes.EditHeight);
    if (FArrowsDrawn.Size != FArrowSize || FArrowsDrawn.Color != Color()) {
        ArrowImage(FLeftArrow, true);
        ArrowImage(FRightArrow, false);
        FArrowsDrawn = {FArrowSize, Color()};
    }
    const int gridRight = ((Width() - 4) / 7) * 7;
    PlaceDateRow(sizes, gridRight);
    PlaceGrid(sizes, gridRight);
    PlaceMonthRow();
    PlaceYearRow();
    FElemsHeight = FPrevYearBtn->Top() + FPrevYearBtn->Height() + 2;
    FMinWidth = sizes.ElemWidth + 68;
    if (FMinWidth < sizes.GridWidth + 4)
        FMinWidth = sizes.GridWidth + 4;
}

namespace {

void PlaceArrow(TButPanel& Arrow, int Left, int Top, int Width, int Height, TBitmap& Glyph)
{
    Arrow.SetBounds(Left, Top, Width, Height);
    Arrow.SetGlyph(&Glyph);
    Arrow.Show();
}

}   // namespace

void TFullCalendarAncestor::PlaceDateRow(const TElemSizes& Sizes, int GridRight)
{
    FDateEdit->SetFont(Font());
    if (FRefusedText)
        FDateEdit->Font()->SetColor(InvalidDateColor);
    FDateEdit->SetBounds((GridRight - Sizes.ElemWidth) / 2, 2, Sizes.ElemWidth, FDateEdit->Height());
    const int nextLeft = FDateEdit->Left() + FDateEdit->Width() + 2;
    PlaceArrow(*FNextDayBtn, nextLeft, FDateEdit->Top(), GridRight - nextLeft, FDateEdit->Height(), FRightArrow);
    PlaceArrow(*FPrevDayBtn, 4, FDateEdit->Top(), FDateEdit->Left() - 4, FDateEdit->Height(), FLeftArrow);
}

void TFullCalendarAncestor::PlaceGrid(const TElemSizes& Sizes, int GridRight)
{
    FCalendar->SetFont(Font());
    FCalendar->SetBounds(4, FNextDayBtn->Top() + FNextDayBtn->Height() + 2, GridRight - 4, 6 * (Sizes.EditHeight - 1));
    FCalendar->SetStartOfWeek(1);
}

void TFullCalendarAncestor::PlaceMonthRow()
{
    TolerateMonthListRefusal([this] {
        FMonthCombo->SetFont(Font());
        FMonthCombo->SetBounds(FDateEdit->Left(), FCalendar->Top() + FCalendar->Height() + 2, FDateEdit->Width(),
                               FMonthCombo->Height());
    });
    // The combo row's arrows take the first row's height, not the combo's.
    PlaceArrow(*FNextMonthBtn, FNextDayBtn->Left(), FMonthCombo->Top(), FNextDayBtn->Width(), FNextDayBtn->Height(),
               FRightArrow);
    PlaceArrow(*FPrevMonthBtn, FPrevDayBtn->Left(), FMonthCombo->Top(), FPrevDayBtn->Width(), FPrevDayBtn->Height(),
               FLeftArrow);
}

// The spin row starts below the combo row's arrows, not below the combo.
void TFullCalendarAncestor::PlaceYearRow()
{
    FYearSpin->SetFont(Font());
    FYearSpin->SetBounds(FDateEdit->Left(), FNextMonthBtn->Top() + FNextMonthBtn->Height() + 2, FDateEdit->Width(),
                         FYearSpin->Height());
    PlaceArrow(*FNextYearBtn, FNextMonthBtn->Left(), FYearSpin->Top(), FNextMonthBtn->Width(), FYearSpin->Height(),
               FRightArrow);
    PlaceArrow(*FPrevYearBtn, FPrevMonthBtn->Left(), FNextYearBtn->Top(), FPrevMonthBtn->Width(),
               FNextYearBtn->Height(), FLeftArrow);
}

void TFullCalendarAncestor::WMSize(TMessage& Message)
{
    TCustomPanel::WMSize(Message);
    ResizeElems();
}

void TFullCalendarAncestor::ResizeElems()
{
    SetElems();
}

// ---- navigation --------------------------------------------------------------------

void TFullCalendarAncestor::DetachChangeHandlers()
{
    // Setting a text, value or date in a child can raise its OnChange. Code that writes to several
    // children calls this first, or each write would enter Edit1Exit again with a half-updated set
    // of children.
    FDateEdit->SetOnChange(nullptr);
    FCalendar->SetOnChange(nullptr);
    FMonthCombo->SetOnChange(nullptr);
    FYearSpin->SetOnChange(nullptr);
}

void TFullCalendarAncestor::AttachChangeHandlers()
{
    FDateEdit->SetOnChange(Edit1ExitHandler());
    FCalendar->SetOnChange(Edit1ExitHandler());
    FMonthCombo->SetOnChange(Edit1ExitHandler());
    FYearSpin->SetOnChange(Edit1ExitHandler());
}

void TFullCalendarAncestor::MoveGrid(int Year, int Month, int Day)
{
    // Only the day is replaced: the grid keeps the time of day it already had, whatever FDate
    // carries.
    FCalendar->SetCalendarDate(EncodeDate(Year, Month, Day) + TimeOfDay(FCalendar->CalendarDate()));
}

// Senders are told apart by class: an arrow, the grid, the edit, the spin edit, the combo.
void TFullCalendarAncestor::Edit1Exit(TObject* Sender)
{
    DetachChangeHandlers();
    auto* arrow = dynamic_cast<TButPanel*>(Sender);
    if (arrow)
        StepByArrow(*arrow);
    if (dynamic_cast<TCalendarLighted*>(Sender)) {
        FDate = EncodeDate(FCalendar->GetDateElement(YearElement), FCalendar->GetDateElement(MonthElement),
                           FCalendar->GetDateElement(DayElement));
        SetSpinYear(FCalendar->GetDateElement(YearElement));   // the grid's keys cross years too
        DateTexts(FDate);
    }
    if (dynamic_cast<TEdit*>(Sender) && !ReadTypedDate())
        return;   // a rejected text leaves the handlers detached until Enter, an exit, an arrow or a paint
    if (dynamic_cast<TSpinEdit*>(Sender) && !TurnYear()) {
        AttachChangeHandlers();
        return;   // no year: nothing moved, no change
    }
    if (dynamic_cast<TComboBox*>(Sender))
        ChooseMonth();
    AttachChangeHandlers();
    if (!arrow || arrow->GetDown())
        Change();   // a call for an arrow that is not held moves the date silently
}

// Month steps clip the day to the new month, and a last day stays a last
// day; year steps keep the end of February.
void TFullCalendarAncestor::StepByArrow(const TButPanel& Arrow)
{
    const TDateParts old = DecodeDate(FDate);
    const int year = old.Year, month = old.Month, day = old.Day;
    const bool lastDay = DayInMonth(FDate) == day;
    const auto keepLastDay = [this, lastDay] {
        if (!lastDay)
            return;
        const TDateParts moved = DecodeDate(FDate);
        FDate = EncodeDate(moved.Year, moved.Month, DayInMonth(FDate));
    };
    const auto widenRange = [this](int Year) {
        const int away = std::abs(Year - ThisYear());
        if (away > FYearRange)
            SetYearRange(static_cast<uint16_t>(away));
    };
    const TDateTime from = FDate;
    try {
        switch (Arrow.Tag()) {
        case 1: FDate = FDate + 1; break;   // the time of day carries over
        case 2: FDate = FDate - 1; break;
        case 3:
            FDate = month == 12 ? EncodeDate(year + 1, 1, day) : ClippedDate(year, month + 1, day);
            keepLastDay();
            break;
        case 4:
            FDate = month == 1 ? EncodeDate(year - 1, 12, day) : ClippedDate(year, month - 1, day);
            keepLastDay();
            break;
        case 5:
        case 6: {
            const int target = Arrow.Tag() == 5 ? year + 1 : year - 1;
            if (target < 1 || target > 9999)
                break;
            widenRange(target);
            FDate = month == 2 && lastDay ? EncodeDate(target, 2, DaysInAMonth(target, 2))
                                          : EncodeDate(target, month, day);
            break;
        }
        default: break;
        }
    } catch (const EConvertError&) {
        FDate = from;   // a step past the year 9999 or before the year 1 is not taken
    }
    if (FDate < EncodeDate(1, 1, 1) || FDate >= EncodeDate(9999, 12, 31) + 1)
        FDate = from;
    const TDateParts now = DecodeDate(FDate);
    MoveGrid(now.Year, now.Month, now.Day);
    SetSpinYear(now.Year);
    FMonthCombo->SetItemIndex(now.Month - 1);
    DateTexts(FDate);
}

// False when the text is no date: the caller leaves at once, and FDate
// stays as it was. A handler that raises (the composite's OnExit, or the
// OnChange of a date emptied) is no refused text: its error goes on.
bool TFullCalendarAncestor::ReadTypedDate()
{
    const std::string text = FDateEdit->Text();
    // An empty text stands for an empty date, or empties the date when committed and allowed.
    if (Trim(text).empty() && (FDateEmpty || (FCommittingText && EmptyDateAllowed()))) {
        FTypedDateRejected = false;
        FDateEmpty = true;
        FDate = std::floor(Now());
        DateShow();
        LoseFocus(FDateEdit);
        return true;
    }
    const std::optional<TDateTime> typed = TypedDate(text);
    FTypedDateRejected = !typed;
    if (!typed)
        return false;
    GoToTypedDate(*typed);
    LoseFocus(FDateEdit);
    return true;
}

// A text that is no date is the person's to correct, not an error: the
// calendar keeps its date, and CommitTypedDate shows the text refused.
std::optional<TDateTime> TFullCalendarAncestor::TypedDate(const std::string& Text) const
{
    try {
        return CorrectString_toDate(Text);
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}

// A year below 1910 is taken a century later.
void TFullCalendarAncestor::GoToTypedDate(TDateTime Typed)
{
    const TDateParts typed = DecodeDate(Typed);
    const int year = typed.Year < 1910 ? typed.Year + 100 : typed.Year;
    FDate = EncodeDate(year, typed.Month, typed.Day);
    MoveGrid(year, typed.Month, typed.Day);
    FMonthCombo->SetItemIndex(typed.Month - 1);
    FMonthCombo->SetText(FMonthCombo->Items()->Strings(typed.Month - 1));
    SetSpinYear(year);
    DateTexts(FDate);
}

// The grid moves in one step to the day the typing began on, clipped to
// the new month. A year outside the range widens it, as the year arrows
// do. A text that is no year of the calendar (0, a fifth digit, a negative
// number) moves nothing and the spin edit shows the calendar's year again;
// an emptied text waits for the digits, and leaving it brings back the
// last year shown.
bool TFullCalendarAncestor::TurnYear()
{
    const std::string text = Trim(FYearSpin->Text());
    if (text.empty() || text == "-" || text == "+")
        return false;   // a year being typed anew: nothing moves, the text stays
    int newYear = 0, code = 0;
    Val(text, newYear, code);
    if (code != 0 || newYear < 1 || newYear > 9999) {
        FYearSpin->SetText(IntToStr(DecodeDate(FDate).Year));
        return false;
    }
    if (!FBeforeTyping)
        FBeforeTyping = TBeforeTyping{FYearSpin->MinValue(), FYearSpin->MaxValue(), FYearRange,
                                      FCalendar->GetDateElement(DayElement)};
    FYearSpin->SetMinValue(FBeforeTyping->Min);
    FYearSpin->SetMaxValue(FBeforeTyping->Max);
    FYearRange = FBeforeTyping->YearRange;
    WidenSpinRange(newYear);
    const int month = FCalendar->GetDateElement(MonthElement);
    const int day = std::min(FBeforeTyping->Day, DayInMonth(EncodeDate(newYear, month, 1)));
    const TDateTime typed = EncodeDate(newYear, month, day);
    if (typed == FDate)
        return false;   // the year shown again, as leaving an emptied text brings it back
    MoveGrid(newYear, month, day);
    FDate = typed;
    DateTexts(FDate);
    return true;
}

// The grid's day is clipped before its month moves.
void TFullCalendarAncestor::ChooseMonth()
{
    // Combo items count from 0, months from 1.
    const int month = FMonthCombo->ItemIndex() + 1;
    const int year = FCalendar->GetDateElement(YearElement);
    const int days = DayInMonth(EncodeDate(year, month, 1));
    if (days < FCalendar->GetDateElement(DayElement))
        FCalendar->SetDateElement(DayElement, days);
    // The day is read back from the grid, so it includes the clipping above: 31 January with
    // February chosen in 2023 gives the 28th.
    FDate = EncodeDate(year, month, FCalendar->GetDateElement(DayElement));
    FCalendar->SetDateElement(MonthElement, month);
    DateTexts(FDate);
}

void TFullCalendarAncestor::DateShow()
{
    DetachChangeHandlers();
    if (FDate == 0)
        FDate = std::floor(Now());
    bool gridChanged = false;
    const auto push = [&gridChanged](TColor Grid, TColor Field, auto Set) {
        if (Grid != Field) {
            Set(Field);
            gridChanged = true;
        }
    };
    push(FCalendar->ColorLight(), FColorLight, [this](TColor C) { FCalendar->SetColorLight(C); });
    push(FCalendar->ColorLightSelect(), FColorLightSelect, [this](TColor C) { FCalendar->SetColorLightSelect(C); });
    push(FCalendar->ColorLightSunday(), FColorLightSunday, [this](TColor C) { FCalendar->SetColorLightSunday(C); });
    push(FCalendar->ColorSunday(), FColorSunday, [this](TColor C) { FCalendar->SetSundayColor(C); });
    if (FCalendar->StartOfWeek() != FStartOfWeek) {
        FCalendar->SetStartOfWeek(FStartOfWeek);
        gridChanged = true;
    }
    if (FCalendar->GetWeekEnd() != FWeekEnd) {
        FCalendar->SetWeekEnd(FWeekEnd);
        gridChanged = true;
    }
    if (gridChanged)
        FCalendar->Invalidate();
    if (FMonthCombo->Items()->Count() < 2) {
        FMonthCombo->Items()->Clear();
        for (int month = 1; month <= 12; ++month)
            FMonthCombo->Items()->Add(LongMonthNames(month));
    }
    const TDateParts shown = DecodeDate(FDate);
    FMonthCombo->SetItemIndex(shown.Month - 1);
    FMonthCombo->SetText(FMonthCombo->Items()->Strings(shown.Month - 1));
    if (FYearSpin->MinValue() == 0) {
        FYearSpin->SetMinValue(shown.Year - FYearRange - 1);
        FYearSpin->SetMaxValue(shown.Year + FYearRange + 1);
    }
    SetSpinYear(shown.Year);
    WriteDateText(FDate);
    FCalendar->SetCalendarDate(FDate);
    FCalendar->SetDaySelected(!FDateEmpty);
    if (FOnChange && !FInitialChangeFired && !ComponentState().Contains(csDesigning)) {
        FInitialChangeFired = true;
        Change();   // the one initial OnChange
    }
    AttachChangeHandlers();
}

// A date read from a form is the one a person set and stored: it is kept.
void TFullCalendarAncestor::SetDate(TDateTime Value)
{
    const bool differs = Value != FDate || FDateEmpty;
    FDate = Value;
    FDateEmpty = false;
    FDateStored = true;
    DateShow();
    if (differs)
        Change();
}

void TFullCalendarAncestor::ClearDate()
{
    const bool wasEmpty = FDateEmpty;
    FDateEmpty = true;
    FDate = std::floor(Now());
    DateShow();
    if (!wasEmpty)
        Change();
}

void TFullCalendarAncestor::Loaded()
{
    TCustomPanel::Loaded();
    // Without a stored date the form opens on today, at midnight, in place of the moment the
    // constructor took.
    if (!FDateStored)
        FDate = std::floor(Now());
}

void TFullCalendarAncestor::SetYearRange(uint16_t Value)
{
    FYearRange = Value;
    if (FYearSpin) {
        FBeforeTyping.reset();
        const int thisYear = ThisYear();
        FYearSpin->SetMaxValue(thisYear + Value);
        FYearSpin->SetMinValue(thisYear - Value);
    }
}

void TFullCalendarAncestor::SetSpinYear(int Year)
{
    if (FYearSpin->MinValue() <= Year && Year <= FYearSpin->MaxValue()) {
        FYearSpin->SetValue(Year);
        return;
    }
    FBeforeTyping.reset();
    WidenSpinRange(Year);
    FYearSpin->SetText(IntToStr(Year));
}

// A year outside the range widens it to that year, and YearRange to its distance from this year plus one.
void TFullCalendarAncestor::WidenSpinRange(int Year)
{
    if (Year < FYearSpin->MinValue()) {
        FYearSpin->SetMinValue(Year);
        FYearRange = static_cast<uint16_t>(std::abs(Year - ThisYear()) + 1);
    }
    if (Year > FYearSpin->MaxValue()) {
        FYearSpin->SetMaxValue(Year);
        FYearRange = static_cast<uint16_t>(std::abs(Year - ThisYear()) + 1);
    }
}

void TFullCalendarAncestor::DateTexts(TDateTime Date)
{
    FDateEmpty = false;
    WriteDateText(Date);
    TolerateMonthListRefusal([this, Date] { FMonthCombo->SetText(LongMonthNames(DecodeDate(Date).Month)); });
}

void TFullCalendarAncestor::WriteDateText(TDateTime Date)
{
    FDateEdit->SetText(FDateEmpty ? std::string() : DateToStr(Date));
    if (FRefusedText) {
        FRefusedText.reset();
        FDateEdit->Font()->SetColor(Font()->Color());
    }
}

// Enter again, or leaving after Enter, with the same refused text tells nothing new.
void TFullCalendarAncestor::CommitTypedDate()
{
    {
        FCommittingText = true;
        const TScopeExit endCommit([this] { FCommittingText = false; });
        Edit1Exit(FDateEdit);
    }
    if (!FTypedDateRejected)
        return;
    // The text stays, refused; the grid, the month list and the spin edit
    // move the date again, so that what they show is the date kept.
    AttachChangeHandlers();
    const std::string text = FDateEdit->Text();
    if (FRefusedText == text)
        return;
    FRefusedText = text;
    FDateEdit->Font()->SetColor(InvalidDateColor);
    if (FOnInvalidDate)
        FOnInvalidDate(this, text);
}

void TFullCalendarAncestor::EditKeyPress(TObject*, char& Key)
{
    if (Key == '\r')
        CommitTypedDate();
}

void TFullCalendarAncestor::Change()
{
    if (FOnChange)
        FOnChange(this);
}

// The timer's Tag names the arrow to repeat; the package leaves it 0, so
// the timer steps nothing of its own. A tick that arrives while one is
// handled (from the loop run below) is dropped.
void TFullCalendarAncestor::AutoRep(TObject*)
{
    if (FRepeating || !RepeatTick())
        return;
    Application()->ProcessMessages();
}

bool TFullCalendarAncestor::RepeatTick()
{
    FRepeating = true;
    const TScopeExit endTick([this] { FRepeating = false; });
    if (!FAutoRepEnabled)
        FRepeatTimer->SetEnabled(false);
    TButPanel* arrow = Arrow(static_cast<int>(FRepeatTimer->Tag()));
    if (!arrow)
        return false;
    if (FAutoRepeat > 0 && FAutoRepEnabled)
        Edit1Exit(arrow);
    return true;
}

void TFullCalendarAncestor::WMPaint(TMessage& Message)
{
    // The children are brought up to date before the panel paints, and OnPaint comes after the
    // base so that the user can draw over it.
    DateShow();
    TCustomPanel::WMPaint(Message);
    if (FOnPaint)
        FOnPaint(this);
}

}   // namespace cldr
