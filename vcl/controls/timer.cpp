#include "vcl/controls/timer.h"

#include "vcl/controls/winapi.h"

namespace vcl {

namespace {
constexpr UINT TimerId = 1;
}

TTimer::TTimer(TComponent* AOwner) : TComponent(AOwner)
{
    FWindow = AllocateHWnd([this](TMessage& Message) { WndProc(Message); }, this);
}

TTimer::~TTimer()
{
    DeallocateHWnd(FWindow);
}

void TTimer::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    UpdateTimer();
}

void TTimer::SetInterval(UINT Value)
{
    if (Value == FInterval)
        return;
    FInterval = Value;
    UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value)
{
    // Handlers are not compared, so assigning even the same one restarts a running period.
    FOnTimer = std::move(Value);
    UpdateTimer();
}

void TTimer::UpdateTimer()
{
    KillTimer(FWindow, TimerId);
    if (FInterval != 0 && FEnabled && FOnTimer)
        SetTimer(FWindow, TimerId, FInterval);
}

void TTimer::WndProc(TMessage& Message)
{
    if (Message.Msg == WM_TIMER)
        Timer();
}

void TTimer::Timer()
{
    if (FOnTimer)
        FOnTimer(this);
}

}   // namespace vcl
