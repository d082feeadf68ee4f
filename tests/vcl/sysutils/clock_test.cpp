/*
 * Checks that Date, Now and MonotonicMs read whichever clock a TClockScope has installed, and that
 * scopes nest and hand back the clock before them. The manual clock moves only when a test
 * advances or sets it, so results are exact; the system clock is read directly.
 */
#include "vcl/sysutils/clock.h"

#include <gtest/gtest.h>

namespace {

using namespace vcl;

TEST(ManualClock, AdvanceMovesWallTimeAndTicksTogether)
{
    TManualClock clock(EncodeDate(2024, 12, 31) + EncodeTime(23, 0, 0, 0), 1000);
    TClockScope scope(clock);
    EXPECT_EQ(Date(), EncodeDate(2024, 12, 31));
    for (int i = 0; i < 3600; ++i)   // an hour in one-second steps lands exactly on midnight
        clock.Advance(1000);
    EXPECT_EQ(MonotonicMs(), 1000u + 3600000u);
    // The equality is exact: summing 3600 rounded fractions of a day could stop just short of
    // midnight, and Date would still give 31 December.
    EXPECT_EQ(Now(), EncodeDate(2025, 1, 1));
    EXPECT_EQ(Date(), EncodeDate(2025, 1, 1));

    clock.SetNow(EncodeDate(1999, 6, 1) + 0.5);   // wall time only
    EXPECT_EQ(Date(), EncodeDate(1999, 6, 1));
    EXPECT_EQ(MonotonicMs(), 3601000u);
}

TEST(ManualClock, ScopesRestoreThePreviousClock)
{
    TClock* const system = &Clock();
    TManualClock outer(EncodeDate(2001, 1, 1));
    TManualClock inner(EncodeDate(2002, 2, 2));
    {
        TClockScope outerScope(outer);
        {
            TClockScope innerScope(inner);
            EXPECT_EQ(Date(), EncodeDate(2002, 2, 2));
        }
        EXPECT_EQ(&Clock(), &outer);
        EXPECT_EQ(Date(), EncodeDate(2001, 1, 1));
    }
    EXPECT_EQ(&Clock(), system);
}

TEST(SystemClock, TicksNeverGoBack)
{
    TSystemClock clock;
    uint64_t last = clock.TickCount();
    for (int i = 0; i < 1000; ++i) {
        const uint64_t tick = clock.TickCount();
        ASSERT_GE(tick, last);
        last = tick;
    }
    EXPECT_GT(clock.Now(), EncodeDate(2020, 1, 1));
}

}   // namespace
