#pragma once
// The one source of time: wall time for Now and Date, and a monotonic
// millisecond tick for timers. The system clock is installed by default;
// tests install a TManualClock that moves only when they advance it.
#include <cstdint>

#include "vcl/sysutils/datetime.h"

namespace vcl {

// The one source of time: wall-clock date and time, and a monotonic millisecond tick.
class TClock {
public:
    virtual ~TClock() = default;
    virtual TDateTime Now() const = 0;        // local date and time
    virtual uint64_t TickCount() const = 0;   // milliseconds, never goes back
};

// The system's clock, which programs use; tests install a manual one.
class TSystemClock : public TClock {
public:
    TDateTime Now() const override;
    uint64_t TickCount() const override;
};

// A clock that stands still until told: Advance moves the tick count and the
// wall time together, to the millisecond.
class TManualClock : public TClock {
public:
    explicit TManualClock(TDateTime Now, uint64_t TickCount = 0);
    TDateTime Now() const override;
    uint64_t TickCount() const override { return FTickCount; }
    void SetNow(TDateTime Value);   // moves the wall time only
    void Advance(uint64_t Milliseconds);

private:
    int64_t FWallMs;   // wall time in milliseconds since 30 Dec 1899
    uint64_t FTickCount;
};

// The installed clock.
TClock& Clock();
// Clock().TickCount(): what the timer layer schedules by.
uint64_t MonotonicMs();

// Installs a clock for its lifetime and restores the previous one after.
class TClockScope {
public:
    explicit TClockScope(TClock& AClock);
    ~TClockScope();
    TClockScope(const TClockScope&) = delete;
    TClockScope& operator=(const TClockScope&) = delete;

private:
    TClock* FPrevious;
};

}   // namespace vcl
