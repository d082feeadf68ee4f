#pragma once
// Window timers. A timer is due when its period has passed on the clock's
// millisecond tick; the loop then delivers one WM_TIMER and moves the timer
// to its next period. Periods that passed while nobody asked are not made
// up for: however long the loop was away, a timer yields one WM_TIMER (as
// Windows coalesces them), and keeps its phase:
//   SetTimer at 0, 300 ms | tick at 900 -> one WM_TIMER, next due at 1200
#include <cstdint>
#include <optional>
#include <vector>

#include "vcl/controls/messages.h"

namespace vcl {

// The window timers of the application, and which of them are due.
class TTimerList {
public:
    // Periods below this are raised to it, as Windows does.
    static constexpr UINT MinimumInterval = 10;

    // Starts (or restarts, with the new period) timer Id of Wnd at Now.
    void Set(HWND Wnd, UINT Id, UINT Interval, uint64_t Now);
    bool Kill(HWND Wnd, UINT Id);
    void KillAll(HWND Wnd);

    struct TTimerKey {
        HWND Wnd;
        UINT Id;
    };
    // The timers due at Now, earliest first.
    std::vector<TTimerKey> Due(uint64_t Now) const;
    // If timer Key is (still) due at Now: moves it past Now and returns true.
    bool Consume(TTimerKey Key, uint64_t Now);
    // When the next timer falls due; empty without timers.
    std::optional<uint64_t> NextDue() const;

private:
    struct TTimer {
        HWND Wnd;
        UINT Id;
        UINT Interval;
        uint64_t DueAt;
    };
    TTimer* Find(HWND Wnd, UINT Id);

    std::vector<TTimer> FTimers;
};

}   // namespace vcl
