#pragma once
// TTimer: a component that fires OnTimer every Interval milliseconds while
// Enabled, through a hidden window's WM_TIMER. It runs only with an
// interval above 0 and a handler assigned.
#include <cstdint>

#include "vcl/classes/component.h"
#include "vcl/classes/events.h"
#include "vcl/controls/messages.h"

namespace vcl {

class TTimer : public TComponent {
public:
    explicit TTimer(TComponent* AOwner);
    ~TTimer() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    // Milliseconds; a change restarts the period.
    UINT Interval() const { return FInterval; }
    void SetInterval(UINT Value);
    const TNotifyEvent& OnTimer() const { return FOnTimer; }
    void SetOnTimer(TNotifyEvent Value);

protected:
    // Fires OnTimer.
    virtual void Timer();

private:
    void UpdateTimer();
    void WndProc(TMessage& Message);

    HWND FWindow = 0;
    bool FEnabled = true;
    UINT FInterval = 1000;
    TNotifyEvent FOnTimer;
};

}   // namespace vcl
