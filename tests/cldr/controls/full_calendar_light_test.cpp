// The self-fitting calendar: the font search through real size changes, the
// snap and the nested size message it causes, the spreading of the spare
// height, alignment to the parent, the first paint, and loading from a form
// file while the message loop runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "cldr/controls/full_calendar_light.h"
#include "cldr/db/package_classes.h"
#include "vcl/classes/form_reader.h"
#include "vcl/classes/typinfo.h"
#include "vcl/controls/custom_control.h"
#include "vcl/controls/winapi.h"
#include "vcl/graphics/font_engine.h"
#include "tests/support/form_test.h"

using namespace vcl;
using cldr::TFullCalendarLight;
using cldr::TResizeState;

namespace {

// Counts the size handler's runs and how deep they nest.
class TCountedCalendar : public TFullCalendarLight {
public:
    using TFullCalendarLight::TFullCalendarLight;
    int Sizes = 0;
    int Depth = 0;
    int MaxDepth = 0;
    LPARAM LastSize = 0;
    std::vector<int> FontSizes;   // the font size each run ended with

protected:
    void WMSize(TMessage& Message) override
    {
        ++Sizes;
        LastSize = Message.LParam;
        MaxDepth = std::max(MaxDepth, ++Depth);
        TFullCalendarLight::WMSize(Message);
        --Depth;
        FontSizes.push_back(Font()->Size());
    }
};

class FullCalendarLightTest : public TFormTest {
protected:
    FullCalendarLightTest() : TFormTest(900, 1400) {}

    void SetUp() override
    {
        TFormTest::SetUp();
        cldr::RegisterPackageClasses();
        Application()->SetOnException(
            [](TObject*, const std::exception& E) { ADD_FAILURE() << "a handler raised: " << E.what(); });
        FCal = new TCountedCalendar(Form());
        FCal->SetParent(Form());
        FCal->SetBounds(8, 8, 240, 300);
        ProcessMessages();
        for (int size = 6; size <= 51; ++size)
            FHeights[static_cast<size_t>(size)] = FCal->YSize(size);
        Forget();
    }

    // The layout's height at a font size, as a trial measures it.
    int LayoutHeight(int Size) const { return FHeights[static_cast<size_t>(Size)]; }
    TCountedCalendar& Cal() { return *FCal; }
    void Forget()
    {
        FCal->Sizes = 0;
        FCal->MaxDepth = 0;
        FCal->FontSizes.clear();
    }

    std::array<int, 52> FHeights{};
    TCountedCalendar* FCal = nullptr;
};

// Never falling (two sizes may share a height when their line heights round alike).
TEST_F(FullCalendarLightTest, LayoutHeightsRiseWithTheFont)
{
    for (int size = 7; size <= 51; ++size)
        EXPECT_LE(LayoutHeight(size - 1), LayoutHeight(size)) << size;
    EXPECT_LT(LayoutHeight(30), LayoutHeight(31));
    EXPECT_LT(LayoutHeight(11), LayoutHeight(12));
    EXPECT_NE(LayoutHeight(50) + 40, LayoutHeight(51));   // the case above 50 does snap
    // The size record of a size: the composite's, with the trial's height as the total.
    const cldr::TElemSizes sizes = Cal().SetSizesVsFont(12);
    EXPECT_EQ(sizes.TotalHeight, LayoutHeight(12));
    EXPECT_NE(sizes.TotalHeight, TFullCalendarLight::FullHeight(sizes.EditHeight, sizes.EditHeight));
    EXPECT_GT(sizes.ElemWidth, 0);
}

// Each case is one SetBounds on the shown calendar.
TEST_F(FullCalendarLightTest, SizeSearchPicksTheBandThatHoldsTheHeight)
{
    struct Case {
        const char* What;
        int Height;
        int Size;
        TResizeState State;
        int Settled;   // the height afterwards
    };
    const int h6 = LayoutHeight(6), h7 = LayoutHeight(7), h12 = LayoutHeight(12);
    const Case cases[] = {
        {"below the layout at 6", h6 - 25, 6, cldr::rsMinimal, h6},
        {"inside the band of 6", (h6 + h7) / 2, 6, cldr::rsMinimal, h6},
        {"equal to the layout at 12", h12, 11, cldr::rsNormal, h12},
        {"inside the band of 30", (LayoutHeight(30) + LayoutHeight(31)) / 2, 30, cldr::rsNormal,
         (LayoutHeight(30) + LayoutHeight(31)) / 2},
        {"above the layout at 50", LayoutHeight(50) + 40, 51, cldr::rsMaximal, LayoutHeight(51)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Forget();
        Cal().SetBounds(8, 8, 2000, c.Height);   // wider than any least width: only the height moves
        EXPECT_EQ(Cal().Font()->Size(), c.Size);
        EXPECT_EQ(Cal().Height(), c.Settled);
        TResizeState state = cldr::rsNormal;
        EXPECT_EQ(Cal().OptimalFontSize(state), c.Size);   // the settled height finds the same size
        EXPECT_EQ(state, c.State);
        // A snap sends one nested size message, which settles; a kept height none.
        const bool snapped = c.Settled != c.Height;
        EXPECT_EQ(Cal().Sizes, snapped ? 2 : 1);
        EXPECT_EQ(Cal().MaxDepth, snapped ? 2 : 1);
        EXPECT_EQ(Cal().FontSizes, std::vector<int>(static_cast<size_t>(Cal().Sizes), c.Size));
    }
}

TEST_F(FullCalendarLightTest, RememberedTrialsGiveTheSameSizesAsNewOnes)
{
    // A calendar with another face name starts with no remembered trials.
    auto fresh = std::make_unique<TFullCalendarLight>(nullptr);
    fresh->Font()->SetName("Remembered Trials Check");
    for (int height = 150; height <= 800; height += 10) {
        SCOPED_TRACE(height);
        fresh->SetBounds(0, 0, 300, height);
        TResizeState first = cldr::rsNormal, again = cldr::rsNormal;
        const int measured = fresh->OptimalFontSize(first);
        EXPECT_EQ(fresh->OptimalFontSize(again), measured);
        EXPECT_EQ(again, first);
        // The same as from the heights measured on trials one by one.
        int expected = 6;
        while (!(expected == 6 && height < fresh->YSize(6)) &&
               !(fresh->YSize(expected) <= height && height <= fresh->YSize(expected + 1)))
            if (++expected == 50) {
                expected = height > fresh->YSize(50) ? 51 : 50;
                break;
            }
        EXPECT_EQ(measured, expected);
    }
}

// A search with remembered trials builds no trial and asks the font engine
// only for line heights it has already.
TEST_F(FullCalendarLightTest, RepeatedSearchLooksUpNoFontFileAndBuildsNoTrial)
{
    const int componentsBefore = Cal().ComponentCount();
    const TFontEngineStats before = FontEngine().Stats();
    for (int height = 150; height <= 800; height += 10) {
        Cal().SetBounds(8, 8, 2000, height);
        EXPECT_EQ(Cal().ComponentCount(), componentsBefore);
    }
    const TFontEngineStats after = FontEngine().Stats();
    EXPECT_EQ(after.FontconfigLookups, before.FontconfigLookups);
    EXPECT_EQ(after.FacesOpened, before.FacesOpened);
    EXPECT_EQ(after.SizesCreated, before.SizesCreated);
}

TEST_F(FullCalendarLightTest, NarrowCalendarIsWidenedToItsLeastWidth)
{
    Cal().SetBounds(8, 8, 60, LayoutHeight(14) + 2);
    EXPECT_EQ(Cal().Font()->Size(), 14);
    EXPECT_EQ(Cal().Width(), Cal().MinWidth());
    EXPECT_GT(Cal().MinWidth(), 60);
}

// FineElemAlign on a calendar without a parent: no size message interferes.
class FineAlignTest : public FullCalendarLightTest {
protected:
    void SetUp() override
    {
        FullCalendarLightTest::SetUp();
        FLone = std::make_unique<TFullCalendarLight>(nullptr);
        FLone->Font()->SetSize(10);
        FLone->SetElems();
    }
    TFullCalendarLight& Lone() { return *FLone; }
    // The height that leaves Spare pixels once the rows and the 6 fixed ones are placed.
    int HeightForSpare(int Spare)
    {
        TFullCalendarLight& c = Lone();
        return c.Calendar()->Height() + c.DateEdit()->Height() + c.MonthCombo()->Height() + c.YearSpin()->Height() + 6 +
               Spare;
    }
    std::unique_ptr<TFullCalendarLight> FLone;
};

TEST_F(FineAlignTest, GridSnapsToSevenRowsOfPixelsPlusThree)
{
    const int cases[][2] = {{112, 115}, {118, 115}, {119, 122}, {115, 115}, {3, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        Lone().SetBounds(0, 0, 300, 600);
        Lone().Calendar()->SetHeight(c[0]);
        Lone().FineElemAlign();
        EXPECT_EQ(Lone().Calendar()->Height(), c[1]);
    }
}

TEST_F(FineAlignTest, SpareHeightIsSpreadByTheTableOfRemainders)
{
    struct Case {
        int Spare, Q, A, B, Below;
    };
    // Spare 13: q = 2, r = 3; the edit at 4, the grid 2 below it, the combo
    // 4 below the grid, the spin edit 3 below the combo, 6 left at the bottom.
    const Case cases[] = {
        {10, 2, 1, 1, 4}, {11, 2, 0, 2, 5}, {12, 2, 1, 1, 6}, {13, 2, 2, 1, 6}, {14, 2, 2, 2, 6}, {0, 0, 1, 1, 2},
    };
    Lone().Calendar()->SetHeight((Lone().Calendar()->Height() / 7) * 7 + 3);   // already snapped
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Spare);
        Lone().SetBounds(0, 0, 300, HeightForSpare(c.Spare));
        Lone().FineElemAlign();
        TFullCalendarLight& k = Lone();
        EXPECT_EQ(k.DateEdit()->Top(), c.Q + 2);
        EXPECT_EQ(k.Calendar()->Top() - (k.DateEdit()->Top() + k.DateEdit()->Height()), c.Q);
        EXPECT_EQ(k.MonthCombo()->Top() - (k.Calendar()->Top() + k.Calendar()->Height()), c.Q + c.A);
        EXPECT_EQ(k.YearSpin()->Top() - (k.MonthCombo()->Top() + k.MonthCombo()->Height()), c.Q + c.B);
        EXPECT_EQ(k.Height() - (k.YearSpin()->Top() + k.YearSpin()->Height()), c.Below);
        EXPECT_EQ(k.NextDayBtn()->Top(), k.DateEdit()->Top());
        EXPECT_EQ(k.PrevMonthBtn()->Top(), k.MonthCombo()->Top());
        EXPECT_EQ(k.NextYearBtn()->Top(), k.YearSpin()->Top());
    }
}

TEST_F(FineAlignTest, GridWidensByWholeColumnsAndEverythingIsCentred)
{
    struct Case {
        int Width, GridWidth, GridLeft;
    };
    const Case cases[] = {{150, 143, 3}, {160, 150, 5}, {153, 143, 5}, {154, 150, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Width);
        Lone().SetBounds(0, 0, c.Width, 400);
        Lone().Calendar()->SetWidth(143);
        Lone().FineElemAlign();
        TFullCalendarLight& k = Lone();
        EXPECT_EQ(k.Calendar()->Width(), c.GridWidth);
        EXPECT_EQ(k.Calendar()->Left(), c.GridLeft);
        const int gridRight = k.Calendar()->Left() + k.Calendar()->Width();
        for (int tag : {2, 4, 6})
            EXPECT_EQ(k.Arrow(tag)->Left(), k.Calendar()->Left()) << tag;
        for (int tag : {1, 3, 5})
            EXPECT_EQ(k.Arrow(tag)->Left() + k.Arrow(tag)->Width(), gridRight) << tag;
        EXPECT_EQ(k.DateEdit()->Left(), (c.Width - k.DateEdit()->Width()) / 2 - 2);
        EXPECT_EQ(k.MonthCombo()->Left(), k.DateEdit()->Left());
        EXPECT_EQ(k.YearSpin()->Left(), k.DateEdit()->Left());
    }
    Lone().SetBounds(0, 0, 130, 400);   // narrower than the grid: it is not narrowed
    Lone().FineElemAlign();
    EXPECT_EQ(Lone().Calendar()->Width(), 150);
}

// Rows that cannot fit: the grid gives up 7 pixels at a time and stops at
// height 0; the rows then keep the gaps of no spare and run past the bottom.
TEST_F(FineAlignTest, ShrinkingEndsAtAnEmptyGridWhenTheRowsCannotFit)
{
    Lone().SetBounds(0, 0, 300, 20);
    Lone().FineElemAlign();
    EXPECT_EQ(Lone().Calendar()->Height(), 0);
    EXPECT_EQ(Lone().DateEdit()->Top(), 2);
    EXPECT_EQ(Lone().MonthCombo()->Top(), Lone().Calendar()->Top() + 1);

    Lone().Calendar()->SetHeight(115);
    Lone().SetBounds(0, 0, 300, HeightForSpare(-10));   // 10 short: two steps of 7 make room
    const int before = Lone().Calendar()->Height();
    Lone().FineElemAlign();
    EXPECT_EQ(Lone().Calendar()->Height(), before - 14);
}

TEST_F(FullCalendarLightTest, FirstPaintRunsTheSizeHandlerOnceAndLaterPaintsDoNot)
{
    auto* cal = new TCountedCalendar(Form());
    cal->SetParent(Form());
    cal->SetBounds(300, 8, 500, (LayoutHeight(13) + LayoutHeight(14)) / 2);   // inside a band, wide: no snap
    ASSERT_EQ(cal->PaintSized(), 0);
    const int before = cal->Sizes;
    ProcessMessages();
    EXPECT_EQ(cal->Sizes, before + 1);
    EXPECT_NE(cal->PaintSized(), 0);
    EXPECT_EQ(cal->LastSize, MakeLParam(cal->Width(), cal->Height()));
    cal->Invalidate();
    ProcessMessages();
    EXPECT_EQ(cal->Sizes, before + 1);
}

// ---- alignment and a person dragging the window edge

struct TAlignCase {
    TAlign Align;
    const char* Name;
};

class AlignedCalendarTest : public FullCalendarLightTest, public testing::WithParamInterface<TAlignCase> {};

// The desktop backend turns each step of a drag into SetBounds of the form.
TEST_P(AlignedCalendarTest, ParentDraggedThroughManySizesSettlesAtEachStep)
{
    const TAlign align = GetParam().Align;
    auto* other = new TCountedCalendar(Form());   // a second one stacked beside
    Cal().SetAlign(align);
    other->SetParent(Form());
    other->SetAlign(align);
    ProcessMessages();
    for (int height = 150; height <= 1300; height += 37) {
        SCOPED_TRACE(height);
        Forget();
        other->Sizes = 0;
        Form()->SetBounds(0, 0, 700, height);
        ProcessMessages();
        // No loop spins: one run, or two when a free side snapped, and a
        // second pass of the loop finds nothing left to size or paint.
        EXPECT_LE(Cal().Sizes, 2);
        EXPECT_LE(other->Sizes, 2);
        int paints = 0;
        Cal().SetOnPaint([&paints](TObject*) { ++paints; });
        const int sizes = Cal().Sizes;
        ProcessMessages();
        Cal().SetOnPaint(nullptr);
        EXPECT_EQ(paints, 0);
        EXPECT_EQ(Cal().Sizes, sizes);
        // It settled: the same size message again changes nothing.
        const TRect bounds = Cal().BoundsRect();
        const int font = Cal().Font()->Size();
        Forget();
        Cal().Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(Cal().Width(), Cal().Height()));
        EXPECT_EQ(Cal().Sizes, 1);
        EXPECT_EQ(Cal().BoundsRect(), bounds);
        EXPECT_EQ(Cal().Font()->Size(), font);
        // The side the alignment fixes is the parent's.
        const TRect client = Form()->ClientRect();
        if (align == alClient || align == alLeft) {
            EXPECT_EQ(Cal().Height(), client.Height());
        }
        if (align == alClient || align == alTop) {
            EXPECT_EQ(Cal().Width(), client.Width());
        }
        if (align == alTop) {   // stacked by the heights they settled on
            EXPECT_EQ(Cal().Top(), 0);
            EXPECT_EQ(other->Top(), Cal().Height());
        }
        if (align == alLeft) {
            EXPECT_EQ(other->Left(), Cal().Width());
        }
        // The font follows the height it was given.
        TResizeState state = cldr::rsNormal;
        EXPECT_EQ(Cal().OptimalFontSize(state), font);
    }
}

// A calendar that snaps while its parent stacks it: the next control goes
// below the height it settled on, and one at the bottom keeps the bottom edge.
TEST_F(FullCalendarLightTest, StackedCalendarsFollowTheHeightTheySnappedTo)
{
    auto* below = new TCountedCalendar(Form());
    below->SetParent(Form());
    auto* bottom = new TCountedCalendar(Form());
    bottom->SetParent(Form());
    Cal().SetHeight(60);   // below the layout at 6: it will snap when aligned
    bottom->SetHeight(70);
    Cal().SetAlign(alTop);
    below->SetAlign(alTop);
    bottom->SetAlign(alBottom);
    Form()->SetBounds(0, 0, 640, 1200);   // one pass of the alignment over all three
    ProcessMessages();
    EXPECT_EQ(Cal().Height(), LayoutHeight(6));
    EXPECT_EQ(below->Top(), Cal().Height());
    EXPECT_EQ(bottom->Height(), LayoutHeight(6));
    EXPECT_EQ(bottom->Top() + bottom->Height(), Form()->ClientHeight());
}

INSTANTIATE_TEST_SUITE_P(Align, AlignedCalendarTest,
                         testing::Values(TAlignCase{alClient, "Client"}, TAlignCase{alTop, "Top"},
                                         TAlignCase{alLeft, "Left"}),
                         [](const testing::TestParamInfo<TAlignCase>& Info) { return std::string(Info.param.Name); });

// ---- loading from a form file while the message loop runs

// Whether a message reached a component that was still loading.
struct TLoadWatch {
    std::vector<std::string> Early;   // "<name> <what>" for each such message
    std::vector<std::string> Later;
    TManualClock* Clock = nullptr;
};
TLoadWatch* Watch = nullptr;

void Note(const TComponent& Component, const char* What)
{
    if (!Watch)
        return;
    const std::string entry = Component.Name() + " " + What;
    (Component.ComponentState().Contains(csLoading) ? Watch->Early : Watch->Later).push_back(entry);
}

// A control that, once it has a window, posts itself a message, starts a
// timer that is due at once and asks for a paint.
class TLoadProbe : public TCustomControl {
public:
    using TCustomControl::TCustomControl;
    void SetParentComponent(TComponent* Value) override
    {
        TCustomControl::SetParentComponent(Value);
        PostMessage(Handle(), WM_USER + 1, 0, 0);
        SetTimer(Handle(), 1, 10);
        if (Watch && Watch->Clock)
            Watch->Clock->Advance(20);
        Invalidate();
    }

protected:
    void WndProc(TMessage& Message) override
    {
        if (Message.Msg == WM_USER + 1)
            Note(*this, "posted");
        if (Message.Msg == WM_TIMER) {
            Note(*this, "timer");
            KillTimer(Handle(), 1);
        }
        if (Message.Msg == WM_PAINT)
            Note(*this, "paint");
        TCustomControl::WndProc(Message);
    }
};

class TLoadCalendar : public TFullCalendarLight {
public:
    using TFullCalendarLight::TFullCalendarLight;
    bool LoadedRan = false;
    int WidthBeforeLoaded = 0;
    void Loaded() override
    {
        WidthBeforeLoaded = Width();
        TFullCalendarLight::Loaded();
        LoadedRan = true;
    }

protected:
    void WMPaint(TMessage& Message) override
    {
        Note(*this, "paint");
        TFullCalendarLight::WMPaint(Message);
    }
};

// A form whose timer's OnTimer is bound by name from the form file.
class TTimerForm : public TForm {
public:
    using TForm::TForm;
    void Timer1Timer(TObject* Sender) { Note(*dynamic_cast<TComponent*>(Sender), "timer"); }
};

class FormLoadTest : public FullCalendarLightTest {
protected:
    void SetUp() override
    {
        FullCalendarLightTest::SetUp();
        static const bool registered = [] {
            RegisterClass<TLoadProbe, TCustomControl>("TLoadProbe");
            RegisterClass<TLoadCalendar, TFullCalendarLight>("TLoadCalendar");
            RegisterClass<TTimerForm, TForm>("TTimerForm").Method("Timer1Timer", &TTimerForm::Timer1Timer);
            return true;
        }();
        (void)registered;
        FWatch.Clock = &Clock();
        Watch = &FWatch;
    }
    void TearDown() override
    {
        Watch = nullptr;
        FullCalendarLightTest::TearDown();
    }
    TLoadWatch FWatch;
};

// The shown form reads several calendars and other controls; the first
// calendar's Loaded runs the loop while the rest are still loading.
TEST_F(FormLoadTest, LoopRunByLoadedReachesNoComponentStillLoading)
{
    const std::string text = R"(object Form1: TForm
  object Cal1: TLoadCalendar
    Left = 8
    Top = 320
    Width = 60
    Height = 260
  end
  object Probe1: TLoadProbe
    Left = 300
    Top = 320
    Width = 40
    Height = 40
  end
  object Cal2: TLoadCalendar
    Left = 360
    Top = 320
    Width = 250
    Height = 400
  end
  object Edit1: TEdit
    Left = 300
    Top = 380
    Width = 50
  end
  object Probe2: TLoadProbe
    Left = 300
    Top = 420
    Width = 40
    Height = 40
  end
  object Cal3: TLoadCalendar
    Left = 620
    Top = 320
    Width = 250
    Height = 300
    Align = alBottom
  end
end
)";
    ReadComponentInto(Form(), text);
    EXPECT_EQ(FWatch.Early, std::vector<std::string>{});
    auto* cal1 = dynamic_cast<TLoadCalendar*>(Form()->FindComponent("Cal1"));
    ASSERT_NE(cal1, nullptr);
    EXPECT_TRUE(cal1->LoadedRan);
    EXPECT_EQ(cal1->WidthBeforeLoaded, 60);
    EXPECT_EQ(cal1->Width(), cal1->MinWidth());   // widened by Loaded
    // What waited arrives once loading is over: nothing was dropped.
    Clock().Advance(20);
    ProcessMessages();
    for (const char* expected : {"Probe1 posted", "Probe1 timer", "Probe1 paint", "Probe2 posted", "Probe2 timer",
                                 "Probe2 paint", "Cal1 paint", "Cal2 paint", "Cal3 paint"})
        EXPECT_NE(std::find(FWatch.Later.begin(), FWatch.Later.end(), expected), FWatch.Later.end()) << expected;
    EXPECT_EQ(FWatch.Early, std::vector<std::string>{});
    EXPECT_EQ(dynamic_cast<TFullCalendarLight*>(Form()->FindComponent("Cal3"))->Align(), alBottom);
    // Each calendar fitted its font at its first paint.
    for (const char* name : {"Cal1", "Cal2", "Cal3"}) {
        auto* cal = dynamic_cast<TFullCalendarLight*>(Form()->FindComponent(name));
        ASSERT_NE(cal, nullptr) << name;
        EXPECT_NE(cal->PaintSized(), 0) << name;
        TResizeState state = cldr::rsNormal;
        EXPECT_EQ(cal->OptimalFontSize(state), cal->Font()->Size()) << name;
    }
}

// A timer read from the file ticks only once the reader is done with it,
// although it was due while the calendar's Loaded ran the loop.
TEST_F(FormLoadTest, TimerOfAFormBeingReadWaitsForItsLoadingToEnd)
{
    const std::string text = R"(object TimerForm1: TTimerForm
  object Cal1: TLoadCalendar
    Width = 250
    Height = 300
  end
  object Timer1: TTimer
    Interval = 10
    OnTimer = Timer1Timer
  end
  object Probe1: TLoadProbe
    Width = 20
    Height = 20
  end
end
)";
    std::unique_ptr<TComponent> form = ReadComponentFromText(text);
    EXPECT_EQ(FWatch.Early, std::vector<std::string>{});
    ProcessMessages();
    EXPECT_NE(std::find(FWatch.Later.begin(), FWatch.Later.end(), "Timer1 timer"), FWatch.Later.end());
    EXPECT_EQ(FWatch.Early, std::vector<std::string>{});
}

}   // namespace
