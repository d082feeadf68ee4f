// Window timers and TTimer on the manual clock: nothing here sleeps.
#include <gtest/gtest.h>

#include "vcl/controls/timer.h"
#include "vcl/controls/winapi.h"
#include "tests/vcl/controls/probe.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// Steps the manual clock and reads back which WM_TIMER messages reached one probe window. A tick
// shows up only after Clock() has advanced and ProcessMessages has run, so every test goes through
// both in that order.
class TimerTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        FProbe = new TProbe(Form(), Bounds(0, 0, 10, 10));
    }

    // Advances the clock by each step in turn, running the loop after each,
    // and returns the ids of the WM_TIMERs that arrived, step by step.
    std::vector<std::vector<WPARAM>> Run(std::initializer_list<uint64_t> Steps)
    {
        std::vector<std::vector<WPARAM>> ticks;
        for (uint64_t step : Steps) {
            // Emptied before each step, so a tick counts only for the step in which it arrived.
            FProbe->Received.clear();
            Clock().Advance(step);
            ProcessMessages();
            std::vector<WPARAM> ids;
            for (const TMessage& m : FProbe->Received) {
                if (m.Msg == WM_TIMER)
                    ids.push_back(m.WParam);
            }
            // A step without ticks adds an empty list, which keeps entry i of the result in line
            // with step i.
            ticks.push_back(ids);
        }
        return ticks;
    }

    // Run reads through this pointer at every step, so a test that deletes the probe must store a
    // new one here first.
    TProbe* FProbe = nullptr;
};

using Ticks = std::vector<std::vector<WPARAM>>;

TEST_F(TimerTest, TicksOncePerPeriodAndCoalescesMissedPeriods)
{
    // The steps end at 299, 300, 600, 1500, 1750 and 1800 ms. The 900 ms step passes the ticks due
    // at 900, 1200 and 1500 and yields one message; the next comes at 1800.
    ASSERT_EQ(SetTimer(FProbe->Handle(), 1, 300), 1u);
    //                     299   1    300  900 (3 periods)  250 50
    EXPECT_EQ(Run({299, 1, 300, 900, 250, 50}), (Ticks{{}, {1}, {1}, {1}, {}, {1}}));
}

TEST_F(TimerTest, KillTimerStopsIt)
{
    SetTimer(FProbe->Handle(), 1, 300);
    EXPECT_EQ(Run({300}), (Ticks{{1}}));
    EXPECT_TRUE(KillTimer(FProbe->Handle(), 1));
    EXPECT_EQ(Run({300, 1000}), (Ticks{{}, {}}));
    EXPECT_FALSE(KillTimer(FProbe->Handle(), 1));
}

TEST_F(TimerTest, SettingARunningIdReplacesItAndOtherIdsRunBeside)
{
    SetTimer(FProbe->Handle(), 1, 300);
    Clock().Advance(200);
    SetTimer(FProbe->Handle(), 1, 100);   // replaces: next tick 100 ms from now
    SetTimer(FProbe->Handle(), 2, 250);
    // The steps end at 300, 400 and 450 ms. The tick at 400 shows the new period of 100, and id 2,
    // set at 200, is first due at 450.
    EXPECT_EQ(Run({100, 100, 50}), (Ticks{{1}, {1}, {2}}));
}

TEST_F(TimerTest, HandlerThatKillsAnotherDueTimerStopsItsTick)
{
    const HWND wnd = FProbe->Handle();
    // Both timers fall due in the same step, so the hook kills timer 2 when its tick is already
    // due but not yet delivered.
    FProbe->Hook = [wnd](TMessage& m) {
        if (m.Msg == WM_TIMER && m.WParam == 1)
            KillTimer(wnd, 2);
    };
    SetTimer(wnd, 1, 100);
    SetTimer(wnd, 2, 100);
    EXPECT_EQ(Run({100, 100}), (Ticks{{1}, {1}}));
}

TEST_F(TimerTest, TimerOfAWindowEndsWithTheWindowAndBadRequestsFail)
{
    const HWND wnd = FProbe->Handle();
    SetTimer(wnd, 1, 100);
    delete FProbe;
    FProbe = new TProbe(Form(), Bounds(0, 0, 10, 10));
    EXPECT_EQ(Run({500}), (Ticks{{}}));
    EXPECT_EQ(SetTimer(wnd, 1, 100), 0u);                // no such window
    EXPECT_EQ(SetTimer(FProbe->Handle(), 0, 100), 0u);   // no id
}

TEST_F(TimerTest, TimerComponentFiresWhileEnabledWithAHandler)
{
    auto* timer = new TTimer(Form());
    timer->SetInterval(200);
    int ticks = 0;
    auto runFor = [&](uint64_t Ms) {
        ticks = 0;
        // Steps of 100 ms let each tick arrive alone; one step of 1000 ms would merge them. At an
        // interval of 200 this gives 1000 / 200 = 5 ticks, at 500 it gives 2.
        for (uint64_t t = 0; t < Ms; t += 100) {
            Clock().Advance(100);
            ProcessMessages();
        }
        return ticks;
    };
    EXPECT_EQ(runFor(1000), 0);   // no handler yet
    timer->SetOnTimer([&](TObject* Sender) {
        EXPECT_EQ(Sender, timer);
        ++ticks;
    });
    EXPECT_EQ(runFor(1000), 5);
    timer->SetEnabled(false);
    EXPECT_EQ(runFor(1000), 0);
    timer->SetEnabled(true);
    timer->SetInterval(500);
    EXPECT_EQ(runFor(1000), 2);
    delete timer;
    EXPECT_EQ(runFor(1000), 0);
}

}   // namespace
