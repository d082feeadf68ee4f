/*
 * Answers every request for the time through one pointer, which starts at the system clock and
 * which TClockScope swaps and puts back. Scopes must therefore end in the reverse order of their
 * start, and an installed clock must outlive its scope.
 */
#include "vcl/sysutils/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace vcl {

namespace {

constexpr double MsPerDay = 86400000.0;

TSystemClock SystemClock;
TClock* Installed = &SystemClock;

}   // namespace

TDateTime TSystemClock::Now() const
{
    using namespace std::chrono;
    // Seconds and milliseconds come from this one reading, so they belong to the same moment.
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    // 06:00:00.500 makes 21600500 ms, about 0.250006 of a day.
    const int dayMs = ((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec) * 1000 + static_cast<int>(ms);
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + dayMs / MsPerDay;
}

uint64_t TSystemClock::TickCount() const
{
    using namespace std::chrono;
    return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

TManualClock::TManualClock(TDateTime Now, uint64_t TickCount) : FWallMs(0), FTickCount(TickCount)
{
    SetNow(Now);
}

TDateTime TManualClock::Now() const
{
    return static_cast<double>(FWallMs) / MsPerDay;
}

void TManualClock::SetNow(TDateTime Value)
{
    // Rounded, since a day fraction is seldom exact in a double; whole milliseconds then let
    // Advance add without drift.
    FWallMs = std::llround(Value * MsPerDay);
}

void TManualClock::Advance(uint64_t Milliseconds)
{
    FTickCount += Milliseconds;
    FWallMs += static_cast<int64_t>(Milliseconds);
}

TClock& Clock()
{
    return *Installed;
}

uint64_t MonotonicMs()
{
    return Installed->TickCount();
}

TClockScope::TClockScope(TClock& AClock) : FPrevious(Installed)
{
    Installed = &AClock;
}

TClockScope::~TClockScope()
{
    Installed = FPrevious;
}

}   // namespace vcl
