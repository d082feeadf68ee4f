#pragma once
// The window services under their Windows names, on the application's
// window table, message queue and timers.
#include <cstdint>

#include "vcl/controls/control_events.h"
#include "vcl/controls/messages.h"
#include "vcl/controls/window_table.h"
#include "vcl/graphics/device_context.h"
#include "vcl/graphics/types.h"

namespace vcl {

// Calls the window's procedure at once and returns the message's Result;
// 0 for a window that does not exist.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
// Queues the message for the loop; false for a window that does not exist.
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

// Starts timer IdEvent on Wnd with a period of Elapse milliseconds, replacing
// a timer of that id on Wnd; returns IdEvent, or 0 when Wnd does not exist
// or IdEvent is 0.
UINT SetTimer(HWND Wnd, UINT IdEvent, UINT Elapse);
bool KillTimer(HWND Wnd, UINT IdEvent);

// A context on the window's client area; release it with ReleaseDC.
HDC GetDC(HWND Wnd);
int ReleaseDC(HWND Wnd, HDC DC);
// Inside WM_PAINT: a context clipped to the part being painted.
HDC BeginPaint(HWND Wnd);
void EndPaint(HWND Wnd, HDC DC);

// Marks R (client coordinates; nullptr: all) to be painted by the loop.
bool InvalidateRect(HWND Wnd, const TRect* R);
// Paints at once what waits to be painted in the window's top-level window.
bool UpdateWindow(HWND Wnd);

bool IsWindow(HWND Wnd);

// The window that receives the keys: the active form's focused control, or
// the form itself; 0 without an active form.
HWND GetFocus();
// The window that gets the mouse from a press until the buttons are released.
HWND GetCapture();
// Sends the mouse to Wnd instead: a drop-down list takes it while open.
// The release of the last button held ends it, as a release always does.
HWND SetCapture(HWND Wnd);
void ReleaseCapture();
// The modifier keys and mouse buttons held during the input being handled.
TShiftState KeyboardShiftState();

// A hidden window whose messages go to Method (timers of non-visual
// components); Component, when given, is the one it serves: the loop holds
// its messages back while that component is being loaded.
HWND AllocateHWnd(TWndMethod Method, const TComponent* Component = nullptr);
void DeallocateHWnd(HWND Wnd);

}   // namespace vcl
