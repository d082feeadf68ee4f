#include "vcl/controls/winapi.h"

#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/sysutils/clock.h"

namespace vcl {

LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    // Result starts at 0, which is what the sender gets when no handler sets it.
    TMessage message{Msg, WParam, LParam, 0};
    Application()->Deliver(Wnd, message);
    return message.Result;
}

bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam)
{
    if (!IsWindow(Wnd))
        return false;
    Application()->Queue().Post(Wnd, {Msg, WParam, LParam, 0});
    return true;
}

UINT SetTimer(HWND Wnd, UINT IdEvent, UINT Elapse)
{
    if (!IsWindow(Wnd) || IdEvent == 0)
        return 0;
    // The period counts from this moment, also when the timer was already running.
    Application()->Timers().Set(Wnd, IdEvent, Elapse, MonotonicMs());
    return IdEvent;
}

bool KillTimer(HWND Wnd, UINT IdEvent)
{
    return Application()->Timers().Kill(Wnd, IdEvent);
}

HDC GetDC(HWND Wnd)
{
    return IsWindow(Wnd) ? Application()->WindowTable().GetDC(Wnd, false) : nullptr;
}

int ReleaseDC(HWND, HDC DC)
{
    return Application()->WindowTable().ReleaseDC(DC) ? 1 : 0;
}

HDC BeginPaint(HWND Wnd)
{
    return IsWindow(Wnd) ? Application()->WindowTable().GetDC(Wnd, true) : nullptr;
}

void EndPaint(HWND Wnd, HDC DC)
{
    ReleaseDC(Wnd, DC);
}

bool InvalidateRect(HWND Wnd, const TRect* R)
{
    if (!IsWindow(Wnd))
        return false;
    Application()->WindowTable().Invalidate(Wnd, R);
    return true;
}

bool UpdateWindow(HWND Wnd)
{
    if (!IsWindow(Wnd))
        return false;
    // PaintPending takes no window, so Wnd only decides whether to paint at all.
    Application()->PaintPending();
    return true;
}

bool IsWindow(HWND Wnd)
{
    return Application()->WindowTable().Exists(Wnd);
}

HWND GetFocus()
{
    TForm* form = Application()->ActiveForm();
    // Handle() would create a missing window, so HandleAllocated is tested first and asking for
    // the focus never makes one.
    if (!form || !form->HandleAllocated())
        return 0;
    TWinControl* control = form->ActiveControl();
    return control && control->HandleAllocated() ? control->Handle() : form->Handle();
}

HWND GetCapture()
{
    return Application()->Input().Capture();
}

HWND SetCapture(HWND Wnd)
{
    // Read before the change, so the caller can restore the earlier capture.
    const HWND previous = Application()->Input().Capture();
    Application()->Input().SetCapture(Wnd);
    return previous;
}

void ReleaseCapture()
{
    Application()->Input().ReleaseCapture();
}

TShiftState KeyboardShiftState()
{
    return Application()->Input().KeyboardState();
}

HWND AllocateHWnd(TWndMethod Method, const TComponent* Component)
{
    return Application()->WindowTable().CreateHidden(std::move(Method), Component);
}

void DeallocateHWnd(HWND Wnd)
{
    TApplication* app = Application();
    // The timer list is separate from the window table, so the window's timers are stopped through
    // this callback.
    app->WindowTable().Destroy(Wnd, [app](HWND W) { app->Timers().KillAll(W); });
}

}   // namespace vcl
