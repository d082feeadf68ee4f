// The composite calendar driven as a person would: clicks on the arrows and
// the grid, keys typed into the edit and the spin edit, picks in the month
// list.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "cldr/controls/full_calendar_ancestor.h"
#include "cldr/controls/full_calendar_light.h"
#include "cldr/db/package_classes.h"
#include "vcl/controls/popup_window.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/controls/winapi.h"
#include "vcl/graphics/font_engine.h"
#include "vcl/sysutils/date_format.h"
#include "vcl/sysutils/format_settings.h"
#include "vcl/sysutils/strutils.h"
#include "tests/support/form_test.h"

using namespace vcl;
using cldr::TButPanel;
using cldr::TFullCalendarAncestor;

namespace {

// Counts DateShow runs, as a descendant that overrides it would see them.
class TWatchedCalendar : public TFullCalendarAncestor {
public:
    using TFullCalendarAncestor::TFullCalendarAncestor;
    // Never reset: tests read it before a step and compare the difference afterwards.
    int Shows = 0;
    void DateShow() override
    {
        ++Shows;
        TFullCalendarAncestor::DateShow();
    }
};

// A composite at (8, 8) on a 400 x 320 form, shown once, with a counter of
// OnChange and OnPaint. Today is 15 May 2024, 9:00, by the manual clock.
class CompositeTest : public TFormTest {
protected:
    CompositeTest() : TFormTest(400, 320) {}

    void SetUp() override
    {
        TFormTest::SetUp();
        cldr::RegisterPackageClasses();
        Application()->SetOnException(
            [](TObject*, const std::exception& E) { ADD_FAILURE() << "a handler raised: " << E.what(); });
        FCal = new TWatchedCalendar(Form());
        FCal->SetParent(Form());
        FCal->SetLeft(8);
        FCal->SetTop(8);
        FCal->SetOnChange([this](TObject* Sender) {
            EXPECT_EQ(Sender, FCal);
            ++Changes;
        });
        FCal->SetOnPaint([this](TObject*) { ++Paints; });
        ProcessMessages();
        Changes = 0;
        Paints = 0;
    }

    TWatchedCalendar& Cal() { return *FCal; }

    // Shows the day and forgets the events that brought it.
    void Show(TDateTime Day)
    {
        // A paint still waiting has to happen before the counters are cleared, or it would be
        // charged to the step under test.
        FCal->SetDate(Day);
        ProcessMessages();
        Changes = 0;
        Paints = 0;
    }

    // A click in the middle of the arrow, a second after the last input.
    void ClickArrow(int Tag)
    {
        TButPanel* arrow = FCal->Arrow(Tag);
        // The pause keeps two clicks in a row from being taken for a double click.
        Clock().Advance(1000);
        ClickAt(arrow, arrow->Width() / 2, arrow->Height() / 2);
        ProcessMessages();
    }

    // Opens the month list with a click and clicks the month's row in it.
    void PickMonth(int Month)
    {
        TComboBox* combo = FCal->MonthCombo();
        Clock().Advance(1000);
        ClickAt(combo, 10, combo->Height() / 2);
        ProcessMessages();
        ASSERT_TRUE(combo->DroppedDown());
        ASSERT_FALSE(Application()->Popups().empty());
        TPopupWindow* list = Application()->Popups().back();   // the list, in a window of its own
        const int row = FontEngine().Metrics(*list->Font()).LineHeight() + 2;
        Clock().Advance(1000);
        ClickAt(list, 20, 1 + (Month - 1) * row + row / 2);
        ProcessMessages();
    }

    // The day shown by the composite and all four children.
    void ExpectShows(TDateTime Day)
    {
        // Day has to be a whole day: the composite's and the grid's dates lose their time of day
        // before they are compared with it.
        const TDateParts parts = DecodeDate(Day);
        EXPECT_EQ(std::floor(FCal->Date()), Day) << DateToStr(FCal->Date());
        EXPECT_EQ(FCal->DateEdit()->Text(), DateToStr(Day));
        EXPECT_EQ(std::floor(FCal->Calendar()->CalendarDate()), Day) << DateToStr(FCal->Calendar()->CalendarDate());
        // The list counts from 0 and months from 1, so May is item 4.
        EXPECT_EQ(FCal->MonthCombo()->ItemIndex(), parts.Month - 1);
        EXPECT_EQ(FCal->MonthCombo()->Text(), LongMonthNames(parts.Month));
        EXPECT_EQ(FCal->YearSpin()->Text(), IntToStr(parts.Year));
    }

    // How many pixels of the control, as the form shows it, are inked red.
    int RedInk(TControl* Control)
    {
        TBitmap snapshot;
        Form()->PaintTo(snapshot);
        const TPoint at = Control->ClientOrigin(), form = Form()->ClientOrigin();
        const TPoint origin{at.X - form.X, at.Y - form.Y};
        int red = 0;
        for (int y = 0; y < Control->Height(); ++y)
            for (int x = 0; x < Control->Width(); ++x) {
                const TColor c = snapshot.Canvas()->Pixel(origin.X + x, origin.Y + y);
                red += GetRValue(c) > 160 && GetGValue(c) < 100 && GetBValue(c) < 100;
            }
        return red;
    }

    // Whether the change handlers are attached: a code change of the grid's date reaches Edit1Exit.
    bool HandlersAttached() { return static_cast<bool>(FCal->Calendar()->OnChange()); }

    int Changes = 0;
    int Paints = 0;

private:
    TWatchedCalendar* FCal = nullptr;
};

// ---- structure -----------------------------------------------------------------

TEST_F(CompositeTest, NewCompositeHasTheDocumentedDefaultsAndElevenOwnedObjects)
{
    // Made without an owner or a parent and never painted, so the values are those the constructor
    // leaves.
    auto fresh = std::make_unique<TFullCalendarAncestor>(nullptr);
    EXPECT_EQ(fresh->Width(), 209);
    EXPECT_EQ(fresh->Height(), 209);
    EXPECT_EQ(fresh->YearRange(), 5);
    EXPECT_EQ(fresh->AutoRepeat(), 300);
    EXPECT_EQ(fresh->GetStartOfWeek(), 1);
    EXPECT_EQ(fresh->WeekEnd(), (cldr::TLightDay{cldr::SunDay, cldr::SaturDay}));
    EXPECT_EQ(fresh->Date(), EncodeDate(2024, 5, 15) + EncodeTime(9, 0, 0, 0));   // the moment, with its time
    EXPECT_EQ(fresh->ColorLight(), clYellow);
    EXPECT_EQ(fresh->ColorLightSelect(), clLime);
    EXPECT_EQ(fresh->ColorLightSunday(), clRed);
    EXPECT_EQ(fresh->ColorSunday(), RGB(252, 137, 206));
    EXPECT_EQ(fresh->Color(), clBtnFace);
    EXPECT_EQ(fresh->Caption(), "");
    EXPECT_TRUE(fresh->Enabled());
    EXPECT_FALSE(fresh->Focused());

    // Children in creation order, each owned and parented by the composite, then the timer.
    ASSERT_EQ(fresh->ComponentCount(), 11);
    EXPECT_EQ(fresh->Components(0), fresh->MonthCombo());
    EXPECT_EQ(fresh->Components(1), fresh->Calendar());
    EXPECT_EQ(fresh->Components(2), fresh->YearSpin());
    EXPECT_EQ(fresh->Components(3), fresh->DateEdit());
    for (int tag = 1; tag <= 6; ++tag) {
        SCOPED_TRACE(tag);
        TButPanel* arrow = fresh->Arrow(tag);
        // Four input children come first, so tag 1 sits at index 4 and tag 6 at 9, which leaves 10
        // for the timer.
        EXPECT_EQ(fresh->Components(3 + tag), arrow);
        EXPECT_EQ(arrow->Tag(), tag);
        EXPECT_EQ(arrow->AutoRepeat(), 300);
    }
    // Tags outside 1 to 6 give null instead of the nearest arrow.
    EXPECT_EQ(fresh->Arrow(0), nullptr);
    EXPECT_EQ(fresh->Arrow(7), nullptr);
    EXPECT_EQ(fresh->Components(10), fresh->RepeatTimer());
    // Stops at 9 because the timer at 10 is no control and has no parent.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(dynamic_cast<TControl*>(fresh->Components(i))->Parent(), fresh.get());
    EXPECT_FALSE(fresh->RepeatTimer()->Enabled());
    EXPECT_EQ(fresh->RepeatTimer()->Interval(), 300u);
    EXPECT_EQ(fresh->RepeatTimer()->Tag(), 0);
    EXPECT_EQ(fresh->MonthCombo()->Style(), csDropDownList);
    EXPECT_EQ(fresh->MonthCombo()->DropDownCount(), 12);
}

// Hears of every owned object as it goes.
class TFreeWatcher : public TComponent {
public:
    TFreeWatcher() : TComponent(nullptr) {}
    std::map<TComponent*, std::string> Names;
    std::vector<std::string> Freed;
    // The name is stored beforehand because the notice arrives while the object is being destroyed
    // and identifies it by its pointer alone. The watcher has to ask for the notice, since it owns
    // none of these objects.
    void Watch(TComponent* Component, const std::string& Name)
    {
        Names[Component] = Name;
        Component->FreeNotification(this);
    }
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        if (Operation == opRemove && Names.count(AComponent))
            Freed.push_back(Names[AComponent]);
        TComponent::Notification(AComponent, Operation);
    }
};

TEST_F(CompositeTest, DestructorFreesArrowsLastFirstThenEditSpinGridComboAndTimer)
{
    TFreeWatcher watcher;
    {
        auto composite = std::make_unique<TFullCalendarAncestor>(Form());
        composite->SetParent(Form());
        ProcessMessages();
        composite->SetFocus();                 // the focused edit goes too
        PressMouse(composite->NextDayBtn());   // and an arrow held with its timer
        watcher.Watch(composite->MonthCombo(), "combo");
        watcher.Watch(composite->Calendar(), "grid");
        watcher.Watch(composite->YearSpin(), "spin");
        watcher.Watch(composite->DateEdit(), "edit");
        for (int tag = 1; tag <= 6; ++tag)
            watcher.Watch(composite->Arrow(tag), "arrow " + std::to_string(tag));
        watcher.Watch(composite->RepeatTimer(), "timer");
    }
    EXPECT_EQ(watcher.Freed, (std::vector<std::string>{"arrow 6", "arrow 5", "arrow 4", "arrow 3", "arrow 2", "arrow 1",
                                                       "edit", "spin", "grid", "combo", "timer"}));
    Clock().Advance(1000);
    ProcessMessages();
}

// One grid goes through the cases in order, so each value must differ from what the case before
// left, or there would be no repaint to find. Start days wrap at seven: 8 becomes 1 and 7 becomes
// 0.
TEST_F(CompositeTest, SettersForwardToTheGridAndRepaintIt)
{
    ProcessMessages();
    cldr::TCalendarLighted* grid = Cal().Calendar();
    // Looks the grid's window up in the application's table and asks whether its invalid region
    // holds anything, that is, whether a paint is due.
    const auto waitsForPaint = [&] { return !Application()->WindowTable().Find(grid->Handle())->Invalid.IsEmpty(); };
    struct Case {
        const char* What;
        std::function<void()> Set;
        std::function<bool()> GridHasIt;
    };
    const Case cases[] = {
        {"ColorLight", [&] { Cal().SetColorLight(clBlue); }, [&] { return grid->ColorLight() == clBlue; }},
        {"ColorLightSelect", [&] { Cal().SetColorLightSelect(clGray); },
         [&] { return grid->ColorLightSelect() == clGray; }},
        {"ColorLightSunday", [&] { Cal().SetColorLightSunday(clMaroon); },
         [&] { return grid->ColorLightSunday() == clMaroon; }},
        {"ColorSunday", [&] { Cal().SetSundayColor(clAqua); }, [&] { return grid->ColorSunday() == clAqua; }},
        {"WeekEnd", [&] { Cal().SetWeekEnd({cldr::FriDay}); },
         [&] { return grid->GetWeekEnd() == cldr::TLightDay{cldr::FriDay}; }},
        {"StartOfWeek 3", [&] { Cal().SetStartOfWeek(3); }, [&] { return grid->StartOfWeek() == 3; }},
        {"StartOfWeek 8 is 1", [&] { Cal().SetStartOfWeek(8); }, [&] { return Cal().GetStartOfWeek() == 1; }},
        {"StartOfWeek 7 is 0", [&] { Cal().SetStartOfWeek(7); }, [&] { return Cal().GetStartOfWeek() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ProcessMessages();
        // A paint still due from the case before would make the check after the setter pass for
        // nothing.
        ASSERT_FALSE(waitsForPaint());
        c.Set();
        EXPECT_TRUE(c.GridHasIt());
        EXPECT_TRUE(waitsForPaint());
    }
    ProcessMessages();   // the paint pushes the same values again
    // Painting writes the composite's own settings into the grid, so a setter that had told the
    // grid alone would lose its value here.
    EXPECT_EQ(grid->StartOfWeek(), 0);
    EXPECT_EQ(grid->ColorLight(), clBlue);

    // AutoRepeat is the composite's own timer's, never the arrows'.
    Cal().SetAutoRepeat(120);
    EXPECT_EQ(Cal().RepeatTimer()->Interval(), 120u);
    EXPECT_EQ(Cal().NextDayBtn()->AutoRepeat(), 300);
}

// Dates are compared by day and kept in order: the 3rd of May, added after the 20th, comes out at
// index 0. OnListChange stays silent for a repeated or unlisted day, while OnClear reports the
// call itself.
TEST_F(CompositeTest, DateListForwardsWithListChangeOnlyForRealChanges)
{
    int listChanges = 0, clears = 0;
    Cal().SetOnListChange([&](TObject* Sender) {
        EXPECT_EQ(Sender, &Cal());
        ++listChanges;
    });
    Cal().SetOnClear([&](TObject* Sender) {
        EXPECT_EQ(Sender, &Cal());
        ++clears;
    });
    // Taken with its time of day, so the comparison below catches even a lost hour.
    const TDateTime shown = Cal().Date();
    Cal().AddDate(EncodeDate(2024, 5, 20));
    EXPECT_EQ(listChanges, 1);
    Cal().AddDate(EncodeDate(2024, 5, 20) + 0.5);   // the same day again
    EXPECT_EQ(listChanges, 1);
    Cal().AddDate(EncodeDate(2024, 5, 3));
    EXPECT_EQ(listChanges, 2);
    EXPECT_EQ(Cal().CountDate(), 2);
    EXPECT_EQ(Cal().GetDateFromList(0), EncodeDate(2024, 5, 3));
    EXPECT_TRUE(Cal().DateIsInList(EncodeDate(2024, 5, 20)));
    Cal().RemoveDate(EncodeDate(2024, 6, 1));   // not listed
    EXPECT_EQ(listChanges, 2);
    Cal().RemoveDate(EncodeDate(2024, 5, 3));
    EXPECT_EQ(listChanges, 3);
    // The grid's own change while the list changed moved nothing.
    EXPECT_EQ(Cal().Date(), shown);
    EXPECT_EQ(Changes, 0);
    EXPECT_TRUE(HandlersAttached());
    Cal().Clear();
    Cal().Clear();   // already empty: still fires
    EXPECT_EQ(clears, 2);
    EXPECT_EQ(Cal().CountDate(), 0);
    EXPECT_THROW(Cal().GetDateFromList(0), EListError);
}

// A control outside the composite, to take the focus away from it.
class CompositeFocusTest : public CompositeTest {
protected:
    // The edit starts at x = 250, clear of the composite's right edge at 8 + 209 = 217. It is made
    // after the composite and so follows it in the tab order: Tab leaves the date edit for it and
    // wraps from it to the combo.
    void SetUp() override
    {
        CompositeTest::SetUp();
        FOutside = new TEdit(Form());
        FOutside->SetParent(Form());
        FOutside->SetBounds(250, 20, 100, 22);
        ProcessMessages();
    }
    TEdit* Outside() { return FOutside; }

private:
    TEdit* FOutside = nullptr;
};

TEST_F(CompositeFocusTest, EnterAndExitFireOnlyWhenTheFocusCrossesTheCompositesEdge)
{
    std::vector<std::string> events;
    Cal().SetOnEnter([&](TObject* Sender) {
        EXPECT_EQ(Sender, &Cal());
        events.push_back("enter");
    });
    Cal().SetOnExit([&](TObject* Sender) {
        EXPECT_EQ(Sender, &Cal());
        events.push_back("exit");
    });
    // In by Tab from the control outside: the tab order goes down the
    // calendar as a person reads it, the date edit first.
    ClickAt(Outside(), 5, 5);
    EXPECT_TRUE(events.empty());
    PressKey(VK_TAB);
    EXPECT_EQ(Form()->ActiveControl(), Cal().DateEdit());
    EXPECT_EQ(events, (std::vector<std::string>{"enter"}));
    EXPECT_TRUE(Cal().Focused());
    // Between the children, by Tab and by clicks: nothing.
    PressKey(VK_TAB);
    EXPECT_EQ(Form()->ActiveControl(), Cal().Calendar());
    PressKey(VK_TAB);
    EXPECT_EQ(Form()->ActiveControl(), Cal().MonthCombo());
    PressKey(VK_TAB);
    EXPECT_EQ(Form()->ActiveControl(), Cal().YearSpin());
    Clock().Advance(1000);
    ClickAt(Cal().Calendar(), 100, 40);
    Clock().Advance(1000);
    ClickAt(Cal().YearSpin(), 5, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"enter"}));
    // Out from the spin edit by Tab, in again by a click, out from the date edit (its exit reads the text first).
    PressKey(VK_TAB);
    EXPECT_EQ(Form()->ActiveControl(), Outside());
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit"}));
    EXPECT_FALSE(Cal().Focused());
    Clock().Advance(1000);
    ClickAt(Cal().DateEdit(), 5, 5);
    Clock().Advance(1000);
    ClickAt(Outside(), 5, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"enter", "exit", "enter", "exit"}));
    // SetFocus focuses the date edit.
    Cal().SetFocus();
    EXPECT_EQ(Form()->ActiveControl(), Cal().DateEdit());
}

TEST_F(CompositeFocusTest, WithoutOnEnterFocusedStaysFalseAndOnExitStillFires)
{
    int exits = 0;
    Cal().SetOnExit([&](TObject*) { ++exits; });
    ClickAt(Cal().YearSpin(), 5, 5);
    EXPECT_FALSE(Cal().Focused());   // kept: the mark is set only by a fired OnEnter
    Clock().Advance(1000);
    ClickAt(Outside(), 5, 5);
    // OnExit does not look at that mark, so a program that handles leaving alone still hears of
    // it.
    EXPECT_EQ(exits, 1);
}

// Reading a typed date swallows only the refusal of its text: an OnExit
// that raises once the date is taken reaches the application.
TEST_F(CompositeFocusTest, AnOnExitThatRaisesAfterATypedDateIsNotSwallowed)
{
    std::vector<std::string> errors;
    Application()->SetOnException([&](TObject*, const std::exception& E) { errors.emplace_back(E.what()); });
    Cal().SetOnExit([](TObject*) { throw Exception("the exit handler failed"); });
    ClickAt(Cal().DateEdit(), 5, 5);
    TypeInto(Cal().DateEdit(), "6/1/2024");
    Clock().Advance(1000);
    ClickAt(Outside(), 5, 5);
    EXPECT_EQ(errors, (std::vector<std::string>{"the exit handler failed"}));
    EXPECT_EQ(Cal().Date(), EncodeDate(2024, 6, 1));
}

TEST_F(CompositeTest, DisabledCompositeDisablesItsInputChildrenButItsArrowsStillStep)
{
    Show(EncodeDate(2024, 5, 15));
    Cal().SetEnabled(false);
    EXPECT_FALSE(Cal().Enabled());
    EXPECT_FALSE(Cal().DateEdit()->Enabled());
    EXPECT_FALSE(Cal().Calendar()->Enabled());
    EXPECT_FALSE(Cal().MonthCombo()->Enabled());
    EXPECT_FALSE(Cal().YearSpin()->Enabled());
    // The arrows are left out of the disabling, so a click on one still reaches its handler below.
    EXPECT_TRUE(Cal().NextDayBtn()->Enabled());
    ClickArrow(1);   // kept: the arrows step a disabled composite
    ExpectShows(EncodeDate(2024, 5, 16));
    EXPECT_EQ(Changes, 1);
    Clock().Advance(1000);
    ClickAt(Cal().Calendar(), 100, 60);   // the grid takes no press
    ExpectShows(EncodeDate(2024, 5, 16));
    Cal().SetEnabled(true);
    EXPECT_TRUE(Cal().YearSpin()->Enabled());
}

TEST_F(CompositeTest, GridClicksAndDoubleClicksReachTheCompositesEvents)
{
    Show(EncodeDate(2024, 5, 15));
    std::vector<std::pair<TDateTime, TMouseButton>> clicks;
    std::vector<TDateTime> doubles;
    Cal().SetOnDateClick([&](TObject* Sender, TDateTime Date, TMouseButton But) {
        EXPECT_EQ(Sender, &Cal());
        clicks.emplace_back(Date, But);
    });
    Cal().SetOnDateDblClick([&](TObject* Sender, TDateTime Date) {
        EXPECT_EQ(Sender, &Cal());
        doubles.push_back(Date);
    });
    cldr::TCalendarLighted* grid = Cal().Calendar();
    // Row 0 holds the day names and row 1 the week of 29 April, so row 3 runs from the 13th to the
    // 19th and its column 3 is the 16th.
    const TRect cell = grid->CellRect(3, 3);   // weeks from Monday: Thursday of the third week, the 16th
    const TPoint middle{(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2};
    ClickAt(grid, middle.X, middle.Y, mbRight);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].first, EncodeDate(2024, 5, 16));
    EXPECT_EQ(clicks[0].second, mbRight);

    Clock().Advance(1000);
    Application()->DoubleClick(grid, middle.X, middle.Y);
    ProcessMessages();
    ASSERT_EQ(doubles.size(), 1u);
    EXPECT_EQ(doubles[0], Cal().Date());   // the composite's date, now the 16th
    ExpectShows(EncodeDate(2024, 5, 16));

    // The plain double-click handler passes its own Sender on.
    doubles.clear();
    Cal().SetOnDateDblClick([&](TObject* Sender, TDateTime Date) {
        EXPECT_EQ(Sender, grid);
        doubles.push_back(Date);
    });
    // Called directly, the handler hands on the sender it is given, here the grid; the event that
    // came from the mouse above named the composite.
    Cal().CldrDoubleClick(grid);
    EXPECT_EQ(doubles, std::vector<TDateTime>{Cal().Date()});
}

// ---- form files ----------------------------------------------------------------

TEST_F(CompositeTest, PublishedPropertiesRoundTripThroughAFormFile)
{
    auto fresh = std::make_unique<TFullCalendarAncestor>(nullptr);
    const std::string freshText = WriteComponentToText(fresh.get());
    EXPECT_EQ(StoredNames(freshText), (std::vector<std::string>{"Left", "Top", "Width", "Height", "WeekEnd"}))
        << freshText;   // none of its children, and no date that nobody set

    auto cal = std::make_unique<TFullCalendarAncestor>(nullptr);
    cal->SetName("Cal1");
    cal->SetBounds(3, 4, 250, 230);
    cal->SetBevelOuter(bvLowered);
    cal->SetBevelWidth(2);
    cal->SetColor(clSilver);
    cal->Font()->SetSize(10);
    cal->SetDate(EncodeDate(2021, 3, 7));
    cal->SetYearRange(9);
    cal->SetAutoRepeat(150);
    cal->SetEnabled(false);
    cal->SetColorLight(clAqua);
    cal->SetColorLightSelect(clFuchsia);
    cal->SetColorLightSunday(clMaroon);
    cal->SetSundayColor(clGray);
    cal->SetStartOfWeek(0);
    cal->SetWeekEnd({cldr::FriDay, cldr::SaturDay});
    const std::string text = WriteComponentToText(cal.get());
    EXPECT_NE(text.find("WeekEnd = [FriDay, SaturDay]"), std::string::npos) << text;
    // Dates are stored as days since 30 December 1899: 1 January 2021 is 44197, and 7 March is 65
    // days later.
    EXPECT_NE(text.find("Date = 44262"), std::string::npos) << text;

    const std::unique_ptr<TComponent> read = ReadComponentFromText(text);
    auto* copy = dynamic_cast<TFullCalendarAncestor*>(read.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->BoundsRect(), cal->BoundsRect());
    EXPECT_EQ(copy->BevelOuter(), bvLowered);
    EXPECT_EQ(copy->BevelWidth(), 2);
    EXPECT_EQ(copy->Color(), clSilver);
    EXPECT_EQ(copy->Font()->Size(), 10);
    EXPECT_EQ(copy->YearRange(), 9);
    EXPECT_EQ(copy->AutoRepeat(), 150);
    EXPECT_FALSE(copy->Enabled());
    EXPECT_EQ(copy->ColorLight(), clAqua);
    EXPECT_EQ(copy->ColorLightSelect(), clFuchsia);
    EXPECT_EQ(copy->ColorLightSunday(), clMaroon);
    EXPECT_EQ(copy->ColorSunday(), clGray);
    EXPECT_EQ(copy->WeekEnd(), (cldr::TLightDay{cldr::FriDay, cldr::SaturDay}));
    EXPECT_EQ(copy->ComponentCount(), 11);   // its own children, made by its constructor
    EXPECT_EQ(copy->Date(), EncodeDate(2021, 3, 7));
    // Writing the copy again also covers properties with no check of their own above.
    EXPECT_EQ(WriteComponentToText(copy), text);
}

// The mended fault: while loading, the stored date gave way to today, so a
// date set in the designer was lost when the form was read again. A stored
// date is kept; a form without one shows the day it is read.
TEST_F(CompositeTest, AStoredDateSurvivesReadingAndAFormWithoutOneShowsToday)
{
    struct Case {
        const char* DateLine;
        TDateTime Expected;
    };
    const Case cases[] = {
        {"  Date = 38416.0\n", EncodeDate(2005, 3, 5)},
        {"  Date = 38416.75\n", EncodeDate(2005, 3, 5) + 0.75},   // set in code with a time of day
        {"", 0},                                                  // none stored: today
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.DateLine);
        const std::string text = std::string("object Cal1: TFullCalendarAncestor\n"
                                             "  Left = 0\n  Top = 0\n  Width = 209\n  Height = 209\n") +
                                 c.DateLine + "  WeekEnd = [SunDay, SaturDay]\nend\n";
        const std::unique_ptr<TComponent> read = ReadComponentFromText(text);
        auto* cal = dynamic_cast<TFullCalendarAncestor*>(read.get());
        ASSERT_NE(cal, nullptr);
        if (*c.DateLine) {
            EXPECT_EQ(cal->Date(), c.Expected);
            EXPECT_TRUE(cal->DateStored());
        } else {
            EXPECT_EQ(cal->Date(), EncodeDate(2024, 5, 15));   // a whole day
            EXPECT_FALSE(cal->DateStored());
        }
        EXPECT_EQ(WriteComponentToText(cal), text);   // written back as it was read
    }
}

// The mended fault: a layout puts the grid back on Monday until the next
// paint, and a form written in between stored the grid's day, so the
// calendar's own StartOfWeek was lost.
TEST_F(CompositeTest, StartOfWeekIsStoredFromTheCalendarNotFromItsGrid)
{
    auto* cal = new cldr::TFullCalendarLight(Form());
    cal->SetParent(Form());
    cal->SetName("Cal1");
    cal->SetStartOfWeek(3);
    ProcessMessages();
    cal->SetWidth(240);   // a layout: the grid starts on Monday again
    ASSERT_EQ(cal->Calendar()->StartOfWeek(), 1);
    const std::string text = WriteComponentToText(cal);
    EXPECT_NE(text.find("StartOfWeek = 3"), std::string::npos) << text;
    const std::unique_ptr<TComponent> read = ReadComponentFromText(text);
    auto* copy = dynamic_cast<TFullCalendarAncestor*>(read.get());
    ASSERT_NE(copy, nullptr);
    copy->SetParent(Form());
    ProcessMessages();
    EXPECT_EQ(copy->Calendar()->StartOfWeek(), 3);
    copy->SetParent(nullptr);
}

// ---- layout --------------------------------------------------------------------

TEST_F(CompositeTest, LayoutAt209StacksTheRowsOnAGridFrom4To203)
{
    const cldr::TElemSizes sizes = Cal().SetSizesVsFont(Cal().Font()->Size());
    TEdit* edit = Cal().DateEdit();
    const int rowHeight = edit->Height();
    EXPECT_EQ(rowHeight, sizes.EditHeight);
    EXPECT_EQ(sizes.TotalHeight, 10 * sizes.EditHeight + 17);
    // FullHeight takes three control rows and seven grid rows, so with the same height h for both
    // it gives the 10 * h + 17 of the line above. For 20 and 24 it is 60 + 168 + 17 = 245.
    EXPECT_EQ(TFullCalendarAncestor::FullHeight(20, 24), 3 * 20 + 7 * 24 + 17);

    cldr::TCalendarLighted* grid = Cal().Calendar();
    EXPECT_EQ(grid->Left(), 4);
    EXPECT_EQ(grid->Left() + grid->Width(), 203);
    EXPECT_EQ(grid->Height(), 6 * (sizes.EditHeight - 1));

    EXPECT_EQ(edit->Top(), 2);
    EXPECT_EQ(edit->Width(), sizes.ElemWidth);
    // Centred between 0 and the grid's right edge: an edit 103 wide would start at 50.
    EXPECT_EQ(edit->Left(), (203 - sizes.ElemWidth) / 2);
    EXPECT_EQ(grid->Top(), edit->Top() + rowHeight + 2);

    // Arrows flush with the edit on the left, 2 pixels from it on the right, out to the grid's edges.
    struct Row {
        const char* What;
        TButPanel *Prev, *Next;
        TControl* Control;
        // What both arrows of the row must measure. The year row takes the spin edit's own height
        // instead of the date edit's.
        int Height;
    };
    TComboBox* combo = Cal().MonthCombo();
    TSpinEdit* spin = Cal().YearSpin();
    const Row rows[] = {
        {"date", Cal().PrevDayBtn(), Cal().NextDayBtn(), edit, rowHeight},
        {"month", Cal().PrevMonthBtn(), Cal().NextMonthBtn(), combo, rowHeight},
        {"year", Cal().PrevYearBtn(), Cal().NextYearBtn(), spin, spin->Height()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.What);
        EXPECT_EQ(r.Control->Left(), edit->Left());
        EXPECT_EQ(r.Control->Width(), edit->Width());
        EXPECT_EQ(r.Prev->Left(), 4);
        EXPECT_EQ(r.Prev->Left() + r.Prev->Width(), r.Control->Left());   // gap 0
        EXPECT_EQ(r.Next->Left(), r.Control->Left() + r.Control->Width() + 2);
        EXPECT_EQ(r.Next->Left() + r.Next->Width(), 203);
        EXPECT_EQ(r.Prev->Top(), r.Control->Top());
        EXPECT_EQ(r.Next->Top(), r.Control->Top());
        EXPECT_EQ(r.Prev->Height(), r.Height);
        EXPECT_EQ(r.Next->Height(), r.Height);
    }
    EXPECT_EQ(combo->Top(), grid->Top() + grid->Height() + 2);
    EXPECT_EQ(spin->Top(), Cal().NextMonthBtn()->Top() + Cal().NextMonthBtn()->Height() + 2);
    EXPECT_EQ(Cal().ElemsHeight(), spin->Top() + spin->Height() + 2);
    // The wider of the control rows and the grid decides: an ElemWidth of 100 and a GridWidth of
    // 150 would give max(168, 154) = 168.
    EXPECT_EQ(Cal().MinWidth(), std::max(sizes.ElemWidth + 68, sizes.GridWidth + 4));

    // The measured widths follow the names of the locale.
    TCanvas measure;
    measure.Font()->Assign(Cal().Font());
    int widest = measure.TextWidth(DateToStr(EncodeDate(2000, 12, 31)));
    for (int month = 1; month <= 12; ++month)
        widest = std::max(widest, measure.TextWidth(LongMonthNames(month)));
    EXPECT_EQ(sizes.ElemWidth, widest + 23);
    int widestDay = 0;
    for (int day = 1; day <= 7; ++day)
        widestDay = std::max(widestDay, measure.TextWidth(ShortDayNames(day)));
    // Every column gets the width of the widest day name: at 20 pixels the grid needs 7 * 20 + 11
    // = 151.
    EXPECT_EQ(sizes.GridWidth, 7 * widestDay + 11);
}

TEST_F(CompositeTest, MinWidthIsTheGridsWhenTheDayNamesAreWide)
{
    FormatSettings().ShortDayNames = TDayNames{
        {"Sunday!!", "Monday!!", "Tuesday!!", "Wednesday!!", "Thursday!!", "Friday!!", "Saturday!!"}};
    Cal().SetElems();
    const cldr::TElemSizes sizes = Cal().SetSizesVsFont(Cal().Font()->Size());
    ASSERT_GT(sizes.GridWidth + 4, sizes.ElemWidth + 68);
    EXPECT_EQ(Cal().MinWidth(), sizes.GridWidth + 4);
}

TEST_F(CompositeTest, GlyphSizeFollowsTheEditHeight)
{
    const std::map<int, int> glyphByEditHeight = {{25, 16}, {20, 16}, {19, 12}, {18, 12}, {17, 10}, {16, 10}};
    std::map<int, int> seen;
    // The font is tried at eleven sizes, but the edit heights it gives are not chosen here;
    // heights outside the table are skipped.
    for (int size = 4; size <= 14; ++size) {
        Cal().Font()->SetSize(size);
        Cal().SetElems();
        const int editHeight = Cal().SetSizesVsFont(size).EditHeight;
        if (!glyphByEditHeight.count(editHeight))
            continue;
        SCOPED_TRACE(testing::Message() << "size " << size << ", edit height " << editHeight);
        seen[editHeight] = Cal().ArrowSize();
        EXPECT_EQ(Cal().ArrowSize(), glyphByEditHeight.at(editHeight));
        EXPECT_EQ(Cal().NextDayBtn()->GetGlyph()->Width(), Cal().ArrowSize());
        EXPECT_EQ(Cal().PrevYearBtn()->GetGlyph()->Height(), Cal().ArrowSize());
    }
    // The test font gives rows of 17, 18, 20 and 25 pixels at whole point sizes.
    EXPECT_EQ(seen, (std::map<int, int>{{17, 10}, {18, 12}, {20, 16}, {25, 16}}));
    // The font never gives edit heights of 16 or 19 in the loop above, so those two are tested
    // through the function alone.
    for (const auto& [editHeight, glyph] : glyphByEditHeight)
        EXPECT_EQ(TFullCalendarAncestor::ArrowSizeFor(editHeight), glyph) << editHeight;
}

TEST_F(CompositeTest, ArrowGlyphsAreBlueTrianglesOnTheCompositesColour)
{
    Cal().SetColor(clWhite);
    TBitmap left, right;
    Cal().ArrowImage(left, true);
    Cal().ArrowImage(right, false);
    ASSERT_EQ(left.Width(), 16);
    ASSERT_EQ(right.Height(), 16);
    // Left: tip at (3, 7), base from (10, 0) to (10, 14). Right: mirrored.
    EXPECT_PIXEL(left, 8, 7, clBlue);
    EXPECT_PIXEL(left, 5, 7, clBlue);
    EXPECT_PIXEL(left, 1, 7, clWhite);    // before the tip
    EXPECT_PIXEL(left, 12, 7, clWhite);   // behind the base
    EXPECT_PIXEL(left, 4, 1, clWhite);    // beside the tip, near the top
    EXPECT_PIXEL(left, 15, 15, clWhite);
    EXPECT_PIXEL(left, 0, 0, clWhite);
    EXPECT_PIXEL(right, 5, 7, clBlue);
    EXPECT_PIXEL(right, 8, 7, clBlue);
    EXPECT_PIXEL(right, 12, 7, clWhite);
    EXPECT_PIXEL(right, 9, 1, clWhite);
    EXPECT_PIXEL(right, 1, 7, clWhite);
    EXPECT_PIXEL(left, 10, 0, clGray);   // the outline
    EXPECT_PIXEL(right, 3, 0, clGray);
}

// GetStartOfWeek answers with the grid's present value. A layout sets that to 1, while the
// composite keeps the 3 it was given and puts it back at the next paint; a caller that reads
// between the two sees Monday.
TEST_F(CompositeTest, GridStartsOnMondayAfterEveryLayoutUntilTheNextPaint)
{
    Cal().SetStartOfWeek(3);
    ProcessMessages();
    EXPECT_EQ(Cal().GetStartOfWeek(), 3);
    Cal().SetWidth(230);   // a layout
    EXPECT_EQ(Cal().GetStartOfWeek(), 1);
    ProcessMessages();
    EXPECT_EQ(Cal().GetStartOfWeek(), 3);
    Cal().SetElems();
    EXPECT_EQ(Cal().GetStartOfWeek(), 1);
}

// ---- navigation ------------------------------------------------------------------

TEST_F(CompositeTest, ArrowsStepTheDateInAllFourChildren)
{
    struct Case {
        // 1 and 2 step a day on and back, 3 and 4 a month, 5 and 6 a year.
        int Tag;
        TDateTime From, To;
    };
    // Two rules meet here. A day the new month lacks is clipped, as 30 March gives 29 February; a
    // month's last day moves to the other month's last day, as 29 February goes back to 31
    // January. Year steps follow both, so 28 February 2023 becomes 29 February 2024.
    const Case cases[] = {
        {3, EncodeDate(2024, 1, 31), EncodeDate(2024, 2, 29)},
        {3, EncodeDate(2024, 2, 29), EncodeDate(2024, 3, 31)},   // a last day stays a last day
        {3, EncodeDate(2024, 4, 30), EncodeDate(2024, 5, 31)},
        {3, EncodeDate(2023, 12, 15), EncodeDate(2024, 1, 15)},
        {3, EncodeDate(2023, 12, 31), EncodeDate(2024, 1, 31)},
        {4, EncodeDate(2023, 3, 31), EncodeDate(2023, 2, 28)},
        {4, EncodeDate(2024, 1, 15), EncodeDate(2023, 12, 15)},
        {4, EncodeDate(2024, 3, 30), EncodeDate(2024, 2, 29)},
        {4, EncodeDate(2024, 2, 29), EncodeDate(2024, 1, 31)},
        {5, EncodeDate(2024, 2, 29), EncodeDate(2025, 2, 28)},   // the grid must not pass through 29 February 2025
        {5, EncodeDate(2023, 2, 28), EncodeDate(2024, 2, 29)},
        {6, EncodeDate(2024, 2, 29), EncodeDate(2023, 2, 28)},
        {6, EncodeDate(2024, 3, 10), EncodeDate(2023, 3, 10)},
        {1, EncodeDate(2023, 12, 31), EncodeDate(2024, 1, 1)},
        {2, EncodeDate(2024, 3, 1), EncodeDate(2024, 2, 29)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "arrow " << c.Tag << " from " << DateToStr(c.From));
        Show(c.From);
        ClickArrow(c.Tag);
        ExpectShows(c.To);
        // One event for the whole step, although the step also changes the texts and dates of four
        // children.
        EXPECT_EQ(Changes, 1);
        EXPECT_TRUE(HandlersAttached());
    }
}

// A day step moves the stored value by one whole day, so the 9:00 stays. Month and year steps end
// on a date without time: 14 May at 9:00 becomes plain 14 June.
TEST_F(CompositeTest, DayArrowsKeepTheTimeOfDayOtherStepsGiveWholeDays)
{
    const TDateTime nine = EncodeTime(9, 0, 0, 0);
    ASSERT_EQ(Cal().Date(), EncodeDate(2024, 5, 15) + nine);
    ClickArrow(1);
    EXPECT_EQ(Cal().Date(), EncodeDate(2024, 5, 16) + nine);
    ClickArrow(2);
    ClickArrow(2);
    EXPECT_EQ(Cal().Date(), EncodeDate(2024, 5, 14) + nine);
    ClickArrow(3);
    EXPECT_EQ(Cal().Date(), EncodeDate(2024, 6, 14));
    // Puts the hour back, which the month step had dropped, so that the year step has one to lose.
    Cal().SetDate(EncodeDate(2024, 6, 14) + nine);
    ClickArrow(5);
    EXPECT_EQ(Cal().Date(), EncodeDate(2025, 6, 14));
}

TEST_F(CompositeTest, YearArrowsWidenTheYearRangeAroundToday)
{
    // Range after the first paint, YearRange never set: the shown year +- 6.
    EXPECT_EQ(Cal().YearSpin()->MinValue(), 2018);
    EXPECT_EQ(Cal().YearSpin()->MaxValue(), 2030);
    // Five clicks, 2025 to 2029, stay within the range of 5 years from 2024 and leave YearRange
    // alone.
    for (int year = 2025; year <= 2029; ++year)
        ClickArrow(5);
    EXPECT_EQ(Cal().YearRange(), 5);
    ClickArrow(5);   // 2030: six years from today
    ExpectShows(EncodeDate(2030, 5, 15));
    EXPECT_EQ(Cal().YearRange(), 6);
    EXPECT_EQ(Cal().YearSpin()->MinValue(), 2018);
    EXPECT_EQ(Cal().YearSpin()->MaxValue(), 2030);
    ClickArrow(6);
    ExpectShows(EncodeDate(2029, 5, 15));
    // The range grows but does not shrink when the date comes back.
    EXPECT_EQ(Cal().YearRange(), 6);

    // A year beyond the range widens it to that year (and YearRange to its distance + 1).
    Show(EncodeDate(2040, 1, 1));
    EXPECT_EQ(Cal().YearSpin()->MaxValue(), 2040);
    // 2040 lies 16 years from 2024, which gives 17; 2001 lies 23 years back and gives 24. The
    // arrow's step to 2030 gave the bare distance, 6.
    EXPECT_EQ(Cal().YearRange(), 17);
    Show(EncodeDate(2001, 1, 1));
    EXPECT_EQ(Cal().YearSpin()->MinValue(), 2001);
    EXPECT_EQ(Cal().YearRange(), 24);
}

TEST_F(CompositeTest, SpinRangeIsAroundTheShownYearAtFirstAndAroundTodayOnceYearRangeIsSet)
{
    auto other = std::make_unique<TFullCalendarAncestor>(Form());
    other->SetDate(EncodeDate(2010, 6, 10));
    // YearRange is still 5 and counts one more on each side, here around the shown 2010. Setting
    // it to 3 moves the centre to today's 2024 and takes the number as it is: 2021 to 2027.
    EXPECT_EQ(other->YearSpin()->MinValue(), 2010 - 6);
    EXPECT_EQ(other->YearSpin()->MaxValue(), 2010 + 6);
    other->SetYearRange(3);
    EXPECT_EQ(other->YearSpin()->MinValue(), 2021);
    EXPECT_EQ(other->YearSpin()->MaxValue(), 2027);
}

TEST_F(CompositeTest, ComboAndSpinEditMoveTheDateThroughInput)
{
    Show(EncodeDate(2024, 3, 31));
    PickMonth(4);
    ExpectShows(EncodeDate(2024, 4, 30));
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(HandlersAttached());

    Show(EncodeDate(2024, 2, 29));
    TSpinEdit* spin = Cal().YearSpin();
    Clock().Advance(1000);
    ClickAt(spin, spin->Width() - 8, spin->Height() * 3 / 4);   // the down button
    ProcessMessages();
    ExpectShows(EncodeDate(2023, 2, 28));
    EXPECT_EQ(Changes, 1);

    Show(EncodeDate(2024, 1, 31));
    PickMonth(2);
    ExpectShows(EncodeDate(2024, 2, 29));
}

TEST_F(CompositeTest, YearTypedKeyByKeyEndsOnThatYearAndStaysAsTyped)
{
    Show(EncodeDate(2024, 2, 29));
    // The field is read as a year after every key: 1, 19, 199 and 1999. None of the four is a leap
    // year, so the 29th is clipped at the first key and stays 28.
    TypeInto(Cal().YearSpin(), "1999");
    EXPECT_EQ(Cal().Date(), EncodeDate(1999, 2, 28));   // 1 February: the day was clipped on the way
    // The early years lie far below the spin edit's range, so the text must not be corrected while
    // it is being typed.
    EXPECT_EQ(Cal().YearSpin()->Text(), "1999");
    EXPECT_EQ(Cal().YearSpin()->Value(), 1999);
    EXPECT_EQ(Cal().Calendar()->CalendarDate(), EncodeDate(1999, 2, 28));
    EXPECT_EQ(Cal().DateEdit()->Text(), "2/28/1999");
    EXPECT_EQ(Changes, 4);   // one per key
    // The caret blinks in the spin edit for ten seconds: no paint of the composite.
    const int shows = Cal().Shows;
    // Time goes in steps of 250 ms with the messages pumped after each, so that every blink has
    // its chance to start a paint.
    for (int i = 0; i < 40; ++i) {
        Clock().Advance(250);
        ProcessMessages();
    }
    EXPECT_EQ(Cal().Shows, shows);
    EXPECT_EQ(Paints, 0);
    EXPECT_EQ(Cal().YearSpin()->Text(), "1999");
}

// The year is typed anew after Backspace emptied the spin edit; the day
// the typing began on is kept wherever the year passes on the way.
TEST_F(CompositeTest, YearTypedIntoAnEmptiedSpinKeepsTheDayTheTypingBeganOn)
{
    auto* other = new TEdit(Form());
    other->SetParent(Form());
    other->SetBounds(250, 8, 100, 24);
    Show(EncodeDate(2024, 2, 29));
    TypeInto(Cal().YearSpin(), "");
    PressKey(VK_BACK);
    EXPECT_EQ(Cal().YearSpin()->Text(), "");
    TypeText("2028");   // through years 2, 20 and 202, none with a 29 February
    ClickAt(other, 5, 5);
    ProcessMessages();
    ExpectShows(EncodeDate(2028, 2, 29));
    EXPECT_EQ(Changes, 4);
}

// A typed year outside the spin edit's range widens the range and
// YearRange, as the year arrows do, and is the year kept when the spin edit
// is left by Tab or by a click elsewhere; each key's year reaches OnChange,
// and leaving adds none.
TEST_F(CompositeTest, TypedYearOutsideTheRangeIsKeptAfterLeaving)
{
    auto* other = new TEdit(Form());
    other->SetParent(Form());
    other->SetBounds(250, 8, 100, 24);
    std::vector<int> changedYears;
    Cal().SetOnChange([&](TObject*) { changedYears.push_back(DecodeDate(Cal().Date()).Year); });
    struct Case {
        const char* Typed;
        WORD LeaveKey;   // 0: a click on the other edit
        std::vector<int> Years;
        int Min, Max, YearRange;
    };
    // Before each: YearRange 5 around 2024, the range 2019..2029.
    const Case cases[] = {
        {"1999", 0, {1, 19, 199, 1999}, 1999, 2029, 26},
        {"2040", VK_TAB, {2, 20, 204, 2040}, 2019, 2040, 17},
        {"2026", 0, {2, 20, 202, 2026}, 2019, 2029, 5},
        {"9999", VK_TAB, {9, 99, 999, 9999}, 2019, 9999, 7976},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Typed << (c.LeaveKey ? " Tab" : " click"));
        Cal().SetYearRange(5);
        Show(EncodeDate(2024, 5, 15));
        other->SetFocus();   // leaving the date edit is a change of its own
        changedYears.clear();
        TypeInto(Cal().YearSpin(), c.Typed);
        if (c.LeaveKey)
            PressKey(c.LeaveKey);
        else
            ClickAt(other, 5, 5);
        ProcessMessages();
        EXPECT_FALSE(Cal().YearSpin()->Focused());
        const int year = c.Years.back();
        ExpectShows(EncodeDate(year, 5, 15));
        EXPECT_EQ(changedYears, c.Years);
        EXPECT_EQ(Cal().YearSpin()->MinValue(), c.Min);
        EXPECT_EQ(Cal().YearSpin()->MaxValue(), c.Max);
        EXPECT_EQ(Cal().YearRange(), c.YearRange);
        EXPECT_TRUE(HandlersAttached());
        Cal().Invalidate();   // a paint keeps it too
        ProcessMessages();
        ExpectShows(EncodeDate(year, 5, 15));
    }
}

// A text that is no year of the calendar (a fifth digit, 0, a negative
// year) raises nothing and moves nothing: the spin edit shows the
// calendar's year again at once. An emptied text, or a lone sign, waits
// for digits; leaving it shows the calendar's year again. Neither fires
// OnChange.
TEST_F(CompositeTest, TextThatIsNoYearIsRefusedQuietly)
{
    auto* other = new TEdit(Form());
    other->SetParent(Form());
    other->SetBounds(250, 8, 100, 24);
    struct Case {
        const char* Name;
        bool SelectAll;   // else the caret goes to the end of "2027"
        const char* Typed;
        bool Backspace;
        const char* Shown;   // the spin's text before leaving
    };
    const Case cases[] = {
        {"a fifth digit", false, "5", false, "2027"},
        {"zero", true, "0", false, "2027"},
        {"a minus", true, "-", false, "-"},
        {"a negative year", true, "-3", false, "2027"},
        {"nothing", true, "", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        other->SetFocus();
        Show(EncodeDate(2027, 3, 10));
        TSpinEdit* spin = Cal().YearSpin();
        if (c.SelectAll) {
            TypeInto(spin, c.Typed);
        } else {
            Clock().Advance(1000);
            ClickAt(spin, 5, spin->Height() / 2);
            PressKey(VK_END);
            TypeText(c.Typed);
        }
        if (c.Backspace)
            PressKey(VK_BACK);
        EXPECT_EQ(spin->Text(), c.Shown);
        EXPECT_EQ(Cal().Date(), EncodeDate(2027, 3, 10));
        EXPECT_EQ(Changes, 0);
        ClickAt(other, 5, 5);
        ProcessMessages();
        EXPECT_EQ(Cal().Date(), EncodeDate(2027, 3, 10));
        ExpectShows(EncodeDate(2027, 3, 10));
        EXPECT_EQ(Changes, 0);
    }
}

TEST_F(CompositeTest, TypedDatesCommittedWithEnterOrTabEndInAllFourChildren)
{
    struct Case {
        const char* Format;
        char Separator;
        TDateTime From;
        const char* Typed;
        WORD Key;
        TDateTime To;
    };
    // Under dd.MM.yy a year may be typed with two digits or four: 25 means 2025, and 2024 is taken
    // as it stands.
    const Case cases[] = {
        {"M/d/yyyy", '/', EncodeDate(2024, 5, 15), "2/14/2025", VK_RETURN, EncodeDate(2025, 2, 14)},
        {"M/d/yyyy", '/', EncodeDate(2024, 5, 15), "11/3/2023", VK_TAB, EncodeDate(2023, 11, 3)},
        // From the last day of January into February: the grid never sees 31 February.
        {"M/d/yyyy", '/', EncodeDate(2024, 1, 31), "2/15/2024", VK_RETURN, EncodeDate(2024, 2, 15)},
        {"M/d/yyyy", '/', EncodeDate(2024, 1, 31), "2/15/2024", VK_TAB, EncodeDate(2024, 2, 15)},
        {"M/d/yyyy", '/', EncodeDate(2024, 5, 15), "6/15/1905", VK_RETURN, EncodeDate(2005, 6, 15)},   // 1910 rule
        {"dd.MM.yy", '.', EncodeDate(2024, 5, 15), "14.02.25", VK_RETURN, EncodeDate(2025, 2, 14)},
        {"dd.MM.yy", '.', EncodeDate(2024, 1, 31), "15.02.2024", VK_TAB, EncodeDate(2024, 2, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Format << " '" << c.Typed << "' " << (c.Key == VK_TAB ? "Tab" : "Enter"));
        // The format has to be in force before Show, which writes the date into the edit with it.
        FormatSettings().ShortDateFormat = c.Format;
        FormatSettings().DateSeparator = c.Separator;
        Show(c.From);
        TypeInto(Cal().DateEdit(), c.Typed);
        EXPECT_EQ(Cal().DateEdit()->Text(), c.Typed);   // typing is not committing
        EXPECT_EQ(Changes, 0);
        // Enter commits with the focus still in the edit; Tab commits as the edit loses it. Either
        // way one OnChange is allowed.
        PressKey(c.Key);
        ProcessMessages();
        ExpectShows(c.To);
        EXPECT_EQ(Changes, 1);
        EXPECT_TRUE(HandlersAttached());
    }
}

TEST_F(CompositeTest, RejectedTextLeavesTheHandlersDetachedUntilCommitOrPaint)
{
    Show(EncodeDate(2024, 5, 15));
    TypeInto(Cal().DateEdit(), "3/1");
    EXPECT_FALSE(HandlersAttached());   // kept: the first key found no date
    // The caret blinks for ten seconds: the composite does not repaint, the text stays.
    const int shows = Cal().Shows;
    for (int i = 0; i < 40; ++i) {
        Clock().Advance(250);
        ProcessMessages();
    }
    EXPECT_EQ(Cal().Shows, shows);
    EXPECT_EQ(Paints, 0);
    EXPECT_EQ(Cal().DateEdit()->Text(), "3/1");
    // Enter with a text that is still no date keeps the date; the other
    // children move it again from now on.
    PressKey(VK_RETURN);
    EXPECT_EQ(Cal().Date(), EncodeDate(2024, 5, 15));
    EXPECT_EQ(Changes, 0);
    EXPECT_TRUE(HandlersAttached());
    // Finishing the text and Enter commits it.
    TypeText("/2024");
    EXPECT_EQ(Cal().DateEdit()->Text(), "3/1/2024");
    PressKey(VK_RETURN);
    ExpectShows(EncodeDate(2024, 3, 1));
    EXPECT_TRUE(HandlersAttached());
    EXPECT_EQ(Changes, 1);

    // A paint puts the shown date back over a rejected text.
    TypeInto(Cal().DateEdit(), "xyz");
    Cal().Invalidate();
    ProcessMessages();
    ExpectShows(EncodeDate(2024, 3, 1));
    EXPECT_TRUE(HandlersAttached());
}

// At the ends of the years a date can have, an arrow that would step past
// them does nothing, and raises nothing (the fixture fails on a raise).
TEST_F(CompositeTest, ArrowsStopAtTheFirstAndTheLastDayADateCanHave)
{
    struct Case {
        TDateTime From;
        int Tag;
    };
    const TDateTime last = EncodeDate(9999, 12, 31), first = EncodeDate(1, 1, 1);
    const Case cases[] = {{last, 1}, {last, 3}, {last, 5}, {first, 2}, {first, 4}, {first, 6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << DateToStr(c.From) << ", arrow " << c.Tag);
        Show(c.From);
        ClickArrow(c.Tag);
        ExpectShows(c.From);
    }
}

// The mended fault: after a refused text was committed, the grid, the month
// list and the spin edit showed what a person picked while the date stayed
// (and a bound calendar wrote nothing). A pick now moves the date, leaving
// the edit by a click on the part picked, or after Enter.
TEST_F(CompositeTest, APickAfterARefusedTextMovesTheDate)
{
    auto* other = new TEdit(Form());
    other->SetParent(Form());
    other->SetBounds(250, 8, 100, 24);
    const TRect monday = Cal().Calendar()->CellRect(0, 2);   // Monday the 6th of May 2024
    struct Case {
        const char* Name;
        bool Enter;   // else the pick itself leaves the edit
        std::function<void()> Pick;
        TDateTime Picked;
    };
    const Case cases[] = {
        {"a day", false, [&] { ClickAt(Cal().Calendar(), monday.Left + 3, monday.Top + 3); }, EncodeDate(2024, 5, 6)},
        {"a month after Enter", true, [&] { PickMonth(2); }, EncodeDate(2024, 2, 15)},
        {"a month", false, [&] { PickMonth(8); }, EncodeDate(2024, 8, 15)},
        {"a year", false, [&] { TypeInto(Cal().YearSpin(), "2030"); }, EncodeDate(2030, 5, 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Show(EncodeDate(2024, 5, 15));
        TypeInto(Cal().DateEdit(), "31/31/31");
        if (c.Enter)
            PressKey(VK_RETURN);
        Clock().Advance(1000);
        c.Pick();
        ClickAt(other, 5, 5);
        ProcessMessages();
        ExpectShows(c.Picked);
        EXPECT_EQ(Changes, c.Name == std::string("a year") ? 4 : 1);
    }
}

// The mended fault: a text that is no date, committed, gave no sign. It
// still moves nothing, but shows in the error colour and reaches
// OnInvalidDate once per refused text, until the calendar writes a date
// into the edit again (one accepted, a paint, an arrow's step).
TEST_F(CompositeTest, RefusedTypedDateShowsInTheErrorColourAndReachesOnInvalidDate)
{
    auto* other = new TEdit(Form());
    other->SetParent(Form());
    other->SetBounds(250, 8, 100, 24);
    std::vector<std::string> refused;
    Cal().SetOnInvalidDate([&](TObject* Sender, const std::string& Text) {
        EXPECT_EQ(Sender, &Cal());
        refused.push_back(Text);
    });
    Show(EncodeDate(2024, 5, 15));
    TEdit* edit = Cal().DateEdit();
    TypeInto(edit, "31/31/31");
    EXPECT_EQ(RedInk(edit), 0);   // typing commits nothing
    PressKey(VK_RETURN);
    EXPECT_GT(RedInk(edit), 0);
    EXPECT_EQ(refused, std::vector<std::string>{"31/31/31"});
    EXPECT_EQ(Cal().Date(), EncodeDate(2024, 5, 15));
    EXPECT_EQ(Changes, 0);
    Clock().Advance(1000);
    ClickAt(other, 5, 5);   // leaving with the same text tells nothing new
    EXPECT_EQ(edit->Text(), "31/31/31");
    EXPECT_GT(RedInk(edit), 0);
    EXPECT_EQ(refused.size(), 1u);

    TypeInto(edit, "6/1/2024");   // corrected
    PressKey(VK_RETURN);
    ExpectShows(EncodeDate(2024, 6, 1));
    EXPECT_EQ(RedInk(edit), 0);

    TypeInto(edit, "6/1");   // left unfinished: refused on leaving
    Clock().Advance(1000);
    ClickAt(other, 5, 5);
    EXPECT_GT(RedInk(edit), 0);
    EXPECT_EQ(refused, (std::vector<std::string>{"31/31/31", "6/1"}));
    Cal().Invalidate();   // a paint puts the date's text back
    ProcessMessages();
    ExpectShows(EncodeDate(2024, 6, 1));
    EXPECT_EQ(RedInk(edit), 0);

    TypeInto(edit, "x");
    PressKey(VK_RETURN);
    EXPECT_GT(RedInk(edit), 0);
    ClickArrow(1);   // replaced by the next day's text
    ExpectShows(EncodeDate(2024, 6, 2));
    EXPECT_EQ(RedInk(edit), 0);
    EXPECT_EQ(refused, (std::vector<std::string>{"31/31/31", "6/1", "x"}));
}

TEST_F(CompositeTest, GridPickMovesTheDateAsAWholeDay)
{
    const TRect cell = Cal().Calendar()->CellRect(0, 2);   // Monday the 6th of May 2024
    ClickAt(Cal().Calendar(), cell.Left + 3, cell.Top + 3);
    ProcessMessages();
    ExpectShows(EncodeDate(2024, 5, 6));
    // ExpectShows ignores the hour, so the whole value is compared as well: the composite stood at
    // 9:00 before the pick.
    EXPECT_EQ(Cal().Date(), EncodeDate(2024, 5, 6));
    EXPECT_EQ(Changes, 1);
}

TEST_F(CompositeTest, SetDateFiresOnChangeOnlyForANewValueAfterShowingIt)
{
    Show(EncodeDate(2024, 5, 15));
    // Junk in the edit shows that setting the same date still rewrites the children, though
    // OnChange stays quiet.
    Cal().DateEdit()->SetText("typed");
    const int shows = Cal().Shows;
    Cal().SetDate(EncodeDate(2024, 5, 15));
    EXPECT_EQ(Cal().Shows, shows + 1);
    EXPECT_EQ(Cal().DateEdit()->Text(), "5/15/2024");
    EXPECT_EQ(Changes, 0);
    std::string textAtChange;
    // Replaces the fixture's handler, so it has to count Changes itself. It copies the text during
    // the event because afterwards it would look right even if the children were filled after
    // OnChange.
    Cal().SetOnChange([&](TObject*) {
        ++Changes;
        textAtChange = Cal().DateEdit()->Text();
    });
    Cal().SetDate(EncodeDate(2024, 8, 1));
    EXPECT_EQ(Changes, 1);
    EXPECT_EQ(textAtChange, "8/1/2024");
    ExpectShows(EncodeDate(2024, 8, 1));
}

TEST_F(CompositeTest, FirstPaintFiresOneInitialChangeButNotInTheDesigner)
{
    for (bool designing : {false, true}) {
        SCOPED_TRACE(designing ? "designing" : "running");
        auto* other = new TFullCalendarAncestor(Form());
        other->SetParent(Form());
        other->SetLeft(220);
        // Has to be set before the first paint, since that is where the initial change would fire.
        other->SetDesigning(designing);
        int changes = 0, paints = 0;
        std::string textAtPaint;
        other->SetOnChange([&](TObject*) { ++changes; });
        other->SetOnPaint([&](TObject* Sender) {   // after the paint, DateShow's texts in place
            EXPECT_EQ(Sender, other);
            ++paints;
            textAtPaint = other->DateEdit()->Text();
        });
        ProcessMessages();
        other->Invalidate();
        ProcessMessages();
        EXPECT_EQ(changes, designing ? 0 : 1);
        EXPECT_EQ(paints, 2);
        EXPECT_EQ(textAtPaint, "5/15/2024");
        // Its handlers refer to variables of this loop pass, so it has to go before they do.
        delete other;
    }
}

TEST_F(CompositeTest, MonthComboIsFilledOnceWithTheLongMonthNames)
{
    TStrings* items = Cal().MonthCombo()->Items();
    ASSERT_EQ(items->Count(), 12);
    EXPECT_EQ(items->Strings(0), "January");
    EXPECT_EQ(items->Strings(11), "December");
    Cal().Invalidate();
    ProcessMessages();
    EXPECT_EQ(items->Count(), 12);

    // A list that already has entries is left alone: DateShow finds two and adds no months, which
    // is also why a repaint does not double the twelve.
    auto other = std::make_unique<TFullCalendarAncestor>(nullptr);
    other->MonthCombo()->Items()->Add("one");
    other->MonthCombo()->Items()->Add("two");
    other->SetDate(EncodeDate(2024, 1, 10));   // a DateShow
    EXPECT_EQ(other->MonthCombo()->Items()->Count(), 2);
}

// ---- held arrows and the composite's own timer -------------------------------------

TEST_F(CompositeTest, HeldArrowStepsOncePerPeriodUntilTheButtonGoesUp)
{
    Show(EncodeDate(2024, 5, 15));
    TButPanel* arrow = Cal().NextMonthBtn();
    PressMouse(arrow);
    ExpectShows(EncodeDate(2024, 6, 15));
    EXPECT_EQ(Changes, 1);
    // One millisecond short of the period; the first step below then needs just the missing 1.
    Clock().Advance(299);
    ProcessMessages();
    EXPECT_EQ(Changes, 1);
    for (int step = 2; step <= 4; ++step) {   // one step per 300 ms
        Clock().Advance(step == 2 ? 1 : 300);
        ProcessMessages();
        EXPECT_EQ(Changes, step);
    }
    // May plus the step at the press and three repeats.
    ExpectShows(EncodeDate(2024, 9, 15));
    ReleaseMouse(arrow);
    // Ten periods, enough for a repeat that was not stopped to show.
    Clock().Advance(3000);
    ProcessMessages();
    EXPECT_EQ(Changes, 4);
    ExpectShows(EncodeDate(2024, 9, 15));
    EXPECT_FALSE(arrow->GetDown());
}

TEST_F(CompositeTest, OwnRepeatTimerStepsNothingWhileItsTagIsZero)
{
    Show(EncodeDate(2024, 5, 15));
    // The timer runs, but it finds its arrow by the number in its Tag, and 0 names none.
    Cal().SetAutoRepEnabled(true);
    Clock().Advance(1000);
    ProcessMessages();
    EXPECT_EQ(Cal().Date(), EncodeDate(2024, 5, 15));
    Cal().RepeatTimer()->SetTag(1);   // a descendant that names an arrow repeats it
    Clock().Advance(300);
    ProcessMessages();
    EXPECT_EQ(Cal().Date(), EncodeDate(2024, 5, 16));
    EXPECT_EQ(Changes, 0);   // the arrow is not down: the step is silent
    Cal().SetAutoRepEnabled(false);
    Clock().Advance(1000);
    ProcessMessages();
    EXPECT_EQ(Cal().Date(), EncodeDate(2024, 5, 16));
}

// ---- MDisp ---------------------------------------------------------------------------

TEST_F(CompositeTest, MDispPostsAButtonMessageToTheArrowUnderThePoint)
{
    Show(EncodeDate(2024, 5, 15));
    TButPanel* from = Cal().NextDayBtn();
    TButPanel* target = Cal().NextMonthBtn();
    // The point is given in the sending arrow's own coordinates; adding 5 and 4 puts it inside the
    // target, away from its edge.
    const int x = target->Left() - from->Left() + 5, y = target->Top() - from->Top() + 4;
    const TMessage press{WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(x, y), 0};
    EXPECT_EQ(from->MDisp(press), target->Handle());
    EXPECT_EQ(Changes, 0);   // posted: nothing yet
    ProcessMessages();
    ExpectShows(EncodeDate(2024, 6, 15));
    EXPECT_EQ(Changes, 1);
    EXPECT_TRUE(target->GetDown());
    // The release takes the same way, or the target would stay down after the press it was sent.
    const TMessage release{WM_LBUTTONUP, 0, MakeLParam(x, y), 0};
    EXPECT_EQ(from->MDisp(release), target->Handle());
    ProcessMessages();
    EXPECT_FALSE(target->GetDown());

    struct Case {
        const char* What;
        TMessage Message;
    };
    // All of these give 0: the message must be a left press or release, and the point must lie
    // inside an arrow other than the sender. The target's first column, with x at exactly its left
    // edge, still counts as outside.
    const Case none[] = {
        {"another message", {WM_MOUSEMOVE, 0, MakeLParam(x, y), 0}},
        {"a right press", {WM_RBUTTONDOWN, 0, MakeLParam(x, y), 0}},
        {"a point on the panel itself", {WM_LBUTTONDOWN, 0, MakeLParam(5, 5), 0}},
        {"a point on the grid", {WM_LBUTTONDOWN, 0, MakeLParam(-from->Left() + 50, 60), 0}},
        {"a point on the target's edge", {WM_LBUTTONDOWN, 0, MakeLParam(target->Left() - from->Left(), y), 0}},
    };
    for (const Case& c : none) {
        SCOPED_TRACE(c.What);
        EXPECT_EQ(from->MDisp(c.Message), 0u);
    }
    ProcessMessages();
    EXPECT_EQ(Changes, 1);

    // With no parent there is nothing to search and the answer is 0; a parent that is not the
    // composite raises EInvalidCast instead, as the next button shows.
    TButPanel loose(nullptr);
    EXPECT_EQ(loose.MDisp(press), 0u);
    auto* stranger = new TButPanel(Form());
    stranger->SetParent(Form());
    EXPECT_THROW(stranger->MDisp(press), EInvalidCast);
}

// ---- pictures ------------------------------------------------------------------------

TEST_F(CompositeTest, PicturesAt209And300By260WithLitDays)
{
    struct Size {
        int Width, Height;
    };
    for (Size size : {Size{209, 209}, Size{300, 260}}) {
        SCOPED_TRACE(testing::Message() << size.Width << " x " << size.Height);
        Cal().SetBounds(8, 8, size.Width, size.Height);
        Cal().SetDate(EncodeDate(2024, 5, 15));
        for (int day : {3, 4, 11, 17, 24})
            Cal().AddDate(EncodeDate(2024, 5, day));
        ProcessMessages();
        TBitmap frame;
        Form()->PaintTo(frame);
        TBitmap picture;
        picture.SetSize(size.Width + 16, size.Height + 16);
        picture.Canvas()->Draw(0, 0, &frame);
        picture.SaveToFile(
            TestOutputPath("full_calendar_" + std::to_string(size.Width) + "x" + std::to_string(size.Height) + ".png"));
        // A lighted Friday in yellow, a lighted Saturday in red, a plain Sunday in the weekend colour.
        cldr::TCalendarLighted* grid = Cal().Calendar();
        const auto cellPixel = [&](int Col, int Row) {
            const TRect r = grid->CellRect(Col, Row);
            return grid->ClientToScreen({r.Left + 1, r.Top + 1});
        };
        const TPoint friday = cellPixel(4, 1), saturday = cellPixel(5, 1), sunday = cellPixel(6, 2);
        EXPECT_PIXEL(picture, friday.X, friday.Y, clYellow);             // the 3rd, lighted
        EXPECT_PIXEL(picture, saturday.X, saturday.Y, clRed);            // the 4th, lighted
        EXPECT_PIXEL(picture, sunday.X, sunday.Y, RGB(252, 137, 206));   // the 12th
        // Arrow glyphs: blue inside the first row's arrows.
        TButPanel* arrow = Cal().NextDayBtn();
        const int glyph = Cal().ArrowSize();
        const TPoint tip = arrow->ClientToScreen(
            {arrow->Width() / 2 - glyph / 2 + 5, arrow->Height() / 2 - glyph / 2 + glyph / 2 - 1});
        EXPECT_PIXEL(picture, tip.X, tip.Y, clBlue);
    }
}

// ClearDate shows no date: an empty edit, today's month and year with no
// day chosen, also after a paint. Each way a person moves the date ends it
// with OnChange; an edit emptied on a calendar that takes no empty date is
// refused, and the date stays.
TEST_F(CompositeTest, AnEmptyDateEndsWithAnyMoveAndAnEmptiedEditIsRefused)
{
    const TDateTime today = EncodeDate(2024, 5, 15);
    struct TMove {
        const char* Name;
        std::function<void()> Act;
        TDateTime Shows;
    };
    const TMove moves[] = {
        {"the next-day arrow", [&] { ClickArrow(1); }, today + 1},
        {"the next-year arrow", [&] { ClickArrow(5); }, EncodeDate(2025, 5, 15)},
        {"today's day in the grid",
         [&] {
             const TRect cell = Cal().Calendar()->CellRect(2, 3);   // weeks from Monday: Wednesday the 15th
             ClickAt(Cal().Calendar(), cell.Left + 3, cell.Top + 3);
         },
         today},
        {"a typed date",
         [&] {
             TypeInto(Cal().DateEdit(), "6/1/2024");
             PressKey(VK_RETURN);
         },
         EncodeDate(2024, 6, 1)},
        {"the month list", [&] { PickMonth(7); }, EncodeDate(2024, 7, 15)},
        {"SetDate of today", [&] { Cal().SetDate(today); }, today},
    };
    for (const TMove& move : moves) {
        SCOPED_TRACE(move.Name);
        Show(EncodeDate(2001, 12, 17));
        Cal().ClearDate();
        ProcessMessages();
        EXPECT_EQ(Changes, 1);
        EXPECT_TRUE(Cal().DateEmpty());
        EXPECT_EQ(Cal().DateEdit()->Text(), "");
        EXPECT_EQ(Cal().MonthCombo()->Text(), "May");
        EXPECT_EQ(Cal().YearSpin()->Text(), "2024");
        EXPECT_FALSE(Cal().Calendar()->DaySelected());
        Changes = 0;
        move.Act();
        ProcessMessages();
        EXPECT_FALSE(Cal().DateEmpty());
        ExpectShows(move.Shows);
        EXPECT_GE(Changes, 1);
    }

    // A year spin edit emptied and left is no move: the date stays empty.
    Cal().ClearDate();
    ProcessMessages();
    Changes = 0;
    TypeInto(Cal().YearSpin(), "");
    PressKey(VK_BACK);
    PressKey(VK_TAB);
    ProcessMessages();
    EXPECT_TRUE(Cal().DateEmpty());
    EXPECT_EQ(Cal().DateEdit()->Text(), "");
    EXPECT_EQ(Changes, 0);

    Show(EncodeDate(2001, 12, 17));
    TypeInto(Cal().DateEdit(), "");
    PressKey(VK_BACK);
    PressKey(VK_RETURN);
    EXPECT_FALSE(Cal().DateEmpty());
    EXPECT_EQ(Cal().Date(), EncodeDate(2001, 12, 17));
}

}   // namespace

namespace {

// A long run of a person's random input: after every step, once the focus
// has left the composite, the four children show its date (a refused typed
// text stays in the edit, red), the date is a whole day of the years
// 1..9999, and no handler raised (the fixture fails on any exception).
class RandomInputTest : public CompositeTest {
protected:
    // One step of input, then a click on Other; gives what it did.
    std::string Step(std::mt19937& Random, TEdit& Other)
    {
        const auto pick = [&](int Count) { return static_cast<int>(Random() % static_cast<unsigned>(Count)); };
        const std::string typed[] = {"1999",    "20275",   "",       "0",     "-",         "31/31/31",
                                     "2/29/23", "12/1/01", "5.3.05", "1/1/1", "12/31/9999"};
        std::string done;
        Clock().Advance(600);
        switch (pick(6)) {
        case 0: {
            const int tag = 1 + pick(6);
            ClickArrow(tag);
            done = "arrow " + std::to_string(tag);
            break;
        }
        case 1: {
            const int x = 5 + pick(Cal().Calendar()->Width() - 10), y = 20 + pick(100);
            ClickAt(Cal().Calendar(), x, y);
            done = "grid click " + std::to_string(x) + "," + std::to_string(y);
            break;
        }
        case 2: {
            const std::string& text = typed[pick(std::size(typed))];
            TypeInto(Cal().DateEdit(), text);
            const bool enter = pick(2);
            PressKey(enter ? VK_RETURN : VK_TAB);
            done = "date edit '" + text + (enter ? "' Enter" : "' Tab");
            break;
        }
        case 3: {
            const std::string& text = typed[pick(5)];
            TypeInto(Cal().YearSpin(), text);
            done = "year '" + text + "'";
            break;
        }
        case 4: {
            const int month = 1 + pick(12);
            PickMonth(month);
            done = "month " + std::to_string(month);
            break;
        }
        default: {
            ClickAt(Cal().Calendar(), 5, 30);
            const WORD keys[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME, VK_END};
            done = "grid keys";
            for (int i = pick(4); i >= 0; --i) {
                const WORD key = keys[pick(std::size(keys))];
                PressKey(key);
                done += " " + std::to_string(key);
            }
        }
        }
        ClickAt(&Other, 5, 5);
        ProcessMessages();
        return done;
    }
};

TEST_F(RandomInputTest, EveryChildShowsTheCompositesDateAfterEachStep)
{
    auto* other = new TEdit(Form());
    other->SetParent(Form());
    other->SetBounds(250, 8, 100, 24);
    std::mt19937 random(20270103);
    std::vector<std::string> steps;
    for (int step = 0; step < 400; ++step) {
        const std::string done = Step(random, *other);
        const TDateTime date = Cal().Date();
        steps.push_back(done + " -> " + DateToStr(date));
        if (steps.size() > 8)
            steps.erase(steps.begin());
        SCOPED_TRACE(testing::Message() << "step " << step << ", the last ones: " << testing::PrintToString(steps));
        ASSERT_EQ(date, std::floor(date));
        const TDateParts parts = DecodeDate(date);
        ASSERT_TRUE(parts.Year >= 1 && parts.Year <= 9999);
        EXPECT_EQ(std::floor(Cal().Calendar()->CalendarDate()), date);
        EXPECT_EQ(Cal().MonthCombo()->ItemIndex(), parts.Month - 1);
        EXPECT_EQ(Cal().YearSpin()->Text(), IntToStr(parts.Year));
        if (Cal().DateEdit()->Font()->Color() != TFullCalendarAncestor::InvalidDateColor) {
            EXPECT_EQ(Cal().DateEdit()->Text(), DateToStr(date));
        }
        if (HasFailure())
            return;   // one step's report, not four hundred
    }
}

}   // namespace
