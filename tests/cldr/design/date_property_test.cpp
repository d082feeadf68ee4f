// TDateProperty on any published TDateTime property: the date shown with a
// four-digit year, typed two-digit years against today, refused text, and
// whole days stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cldr/design/date_property.h"
#include "vcl/designer/designer.h"
#include "vcl/sysutils/clock.h"
#include "vcl/sysutils/datetime.h"
#include "vcl/sysutils/format_settings.h"

using namespace vcl;

namespace {

// Drives the date property editor over a small component made for it and a designer that only
// keeps count. The fixture registers that component, so that its Date property can be found by
// name, and fixes today's date and the date pattern. A test then puts dates straight into the
// components, calls GetValue or SetValue on an editor made on the spot, and reads the outcome back
// from the components and from the designer's change count and refusals.
class TDated : public TComponent {
public:
    using TComponent::TComponent;
    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime Value) { FDate = Value; }

private:
    TDateTime FDate = 0;
};

void RegisterDated()
{
    // Runs for each test's fixture, but the static lets the registration happen once in the
    // process; the comma expression turns it into the bool that is kept.
    static const bool done = (RegisterClass<TDated, TComponent>("TDated").Property("Date", TypeInfoDateTime(),
                                                                                   &TDated::Date, &TDated::SetDate),
                              true);
    (void)done;
}

class TCountingDesigner : public TDesigner {
public:
    TComponent* Root() const override { return nullptr; }
    void Modified() override { ++Changes; }
    void Refused(const std::string& Message) override { Refusals.push_back(Message); }
    int Changes = 0;
    std::vector<std::string> Refusals;
};

TFormatSettings Pattern(const char* ShortDateFormat, char Separator)
{
    TFormatSettings settings;
    settings.ShortDateFormat = ShortDateFormat;
    settings.DateSeparator = Separator;
    return settings;
}

class DatePropertyTest : public testing::Test {
protected:
    DatePropertyTest() { RegisterDated(); }

    cldr::TDateProperty Editor(TSelection Selection)
    {
        // The property is looked up on A whatever the selection holds, which fits because A, B and
        // C are all of one class.
        return cldr::TDateProperty(&Designer, std::move(Selection), GetPropInfo(&A, "Date"));
    }
    void SetToday(int Year, int Month, int Day) { Clock.SetNow(EncodeDate(Year, Month, Day) + 0.5); }

    // Declared before ClockScope, which refers to it: members are built in this order and
    // destroyed in reverse, so the clock outlives its scope.
    TManualClock Clock{EncodeDate(2024, 5, 15) + 0.375};
    TClockScope ClockScope{Clock};
    TFormatSettingsScope Settings{Pattern("dd.MM.yy", '.')};
    TCountingDesigner Designer;
    TDated A{nullptr}, B{nullptr}, C{nullptr};
};

TEST_F(DatePropertyTest, ShowsTheShortPatternWithAFourDigitYear)
{
    A.SetDate(EncodeDate(2005, 3, 5) + 0.25);
    EXPECT_EQ(Editor({&A}).GetValue(), "05.03.2005");
    TFormatSettingsScope us(Pattern("M/d/yy", '/'));
    EXPECT_EQ(Editor({&A}).GetValue(), "3/5/2005");
}

TEST_F(DatePropertyTest, TypedTwoDigitYearsFollowToday)
{
    struct Case {
        int TodayYear;
        const char* Format;
        char Separator;
        const char* Typed;
        int Year, Month, Day;
    };
    // The last row tells the two rules apart: a window opening 50 years before 2095 starts at 2045
    // and would read 49 as 2049, while the next century gives 2149.
    const Case cases[] = {
        {2024, "dd.MM.yy", '.', "5.3.05", 2005, 3, 5},   // handed to StrToDate as typed
        {2000, "dd.MM.yy", '.', "5.3.05", 2005, 3, 5},
        {2080, "dd.MM.yy", '.', "5.3.05", 2105, 3, 5},   // StrToDate's own window, 50 years back
        {1990, "dd.MM.yy", '.', "5.3.05", 2005, 3, 5},   // 81..99: the next century
        {2090, "dd.MM.yy", '.', "5.3.05", 2105, 3, 5},
        {2024, "dd.MM.yy", '.', "05.03.2005", 2005, 3, 5},
        {2024, "M/d/yy", '/', "3/5/05", 2005, 3, 5},
        {2095, "M/d/yy", '/', "12/31/49", 2149, 12, 31},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.TodayYear) + " " + c.Format + " " + c.Typed);
        TFormatSettingsScope pattern(Pattern(c.Format, c.Separator));
        SetToday(c.TodayYear, 6, 1);
        // Several rows expect the same day, so the date is cleared first; otherwise an edit that
        // stored nothing could pass on the row before.
        A.SetDate(0);
        Editor({&A}).SetValue(c.Typed);
        EXPECT_EQ(A.Date(), EncodeDate(c.Year, c.Month, c.Day));
    }
}

TEST_F(DatePropertyTest, StoresAWholeDayIntoEverySelectedComponent)
{
    A.SetDate(EncodeDate(2001, 1, 1) + 0.75);
    B.SetDate(EncodeDate(2002, 2, 2) + 0.5);
    Editor({&A, &B}).SetValue("6.3.2005");
    EXPECT_EQ(A.Date(), EncodeDate(2005, 3, 6));   // the held time of day is gone
    EXPECT_EQ(B.Date(), EncodeDate(2005, 3, 6));
    // Two components changed, yet the designer hears of one edit.
    EXPECT_EQ(Designer.Changes, 1);
}

// The mended fault: a failed edit stored the first component's date again,
// into all of them, and marked the form changed.
TEST_F(DatePropertyTest, UnreadableTextChangesNothingSilently)
{
    // Three different days, two of them with a time of day, so that copying one into another or
    // cutting off the time would show.
    const TDateTime a = EncodeDate(2001, 1, 1) + 0.75, b = EncodeDate(2002, 2, 2), c = EncodeDate(2003, 3, 3) + 0.1;
    A.SetDate(a);
    B.SetDate(b);
    C.SetDate(c);
    for (const char* typed : {"31.2.2005", "abc", "", "1.13.2005", "5.3.x5", "5.3.2005.1", "0.3.2005"}) {
        SCOPED_TRACE(typed);
        Designer.Refusals.clear();
        EXPECT_NO_THROW(Editor({&A, &B, &C}).SetValue(typed));
        ASSERT_EQ(Designer.Refusals.size(), 1u);   // the designer is told why, for a script to report
        EXPECT_FALSE(Designer.Refusals[0].empty());
        EXPECT_EQ(A.Date(), a);
        EXPECT_EQ(B.Date(), b);
        EXPECT_EQ(C.Date(), c);
    }
    EXPECT_EQ(Designer.Changes, 0);
    // Still unequal after all seven texts; one date stored into all three would make this true.
    EXPECT_FALSE(Editor({&A, &B, &C}).AllEqual());
}

}   // namespace
