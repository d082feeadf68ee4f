#pragma once
// TApplication: the message loop and everything it serves — the window
// table, posted messages, timers, input, painting and the backend.
//
// One pass of the loop (ProcessMessages):
//   1. every posted message, in order (also those posted meanwhile);
//   2. every due timer, one WM_TIMER each;
//   3. every window waiting to be painted, parents before children, then
//      the frame of each painted form to the backend.
// An exception that escapes a handler goes to HandleException and the
// loop goes on. A window whose component (or a parent's) is being loaded
// from a form gets nothing from the loop until its loading ends: its posted
// messages wait in order, its timers stay due, its paint waits. Input is delivered at once, as if the loop had just
// fetched it; what it posts or invalidates waits for the next pass.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vcl/classes/component.h"
#include "vcl/controls/backend.h"
#include "vcl/controls/control_events.h"
#include "vcl/controls/input_router.h"
#include "vcl/controls/message_queue.h"
#include "vcl/controls/messages.h"
#include "vcl/controls/timer_list.h"
#include "vcl/controls/window_table.h"

namespace vcl {

class TControl;
class TForm;
class THintWindow;
class TPopupWindow;

class TApplication : public TComponent {
public:
    TApplication();
    // Frees the components it owns while the window table still stands.
    ~TApplication() override;

    void ProcessMessages();
    // One pass; when it found nothing to do, waits for the backend's next
    // input or the next timer.
    void HandleMessage();
    // Passes until Terminate; returns with Terminated cleared, so the
    // application can run again.
    void Run();
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }

    const TExceptionEvent& OnException() const { return FOnException; }
    void SetOnException(TExceptionEvent Value) { FOnException = std::move(Value); }
    // OnException when assigned, otherwise ShowException.
    virtual void HandleException(const std::exception& E);
    // The message on standard error and, on a backend with a screen, in the
    // error dialog: at once, or after the paint pass when a paint raised it.
    // While one error's dialog is open, later errors go to standard error
    // only, so a failing timer or paint cannot pile dialogs up.
    void ShowException(const std::exception& E);
    // Shows an error's message to a person and returns once it was read
    // (the widgets layer gives a message dialog); none by default.
    using TErrorDialog = std::function<void(const std::string& Message)>;
    void SetErrorDialog(TErrorDialog Value) { FErrorDialog = std::move(Value); }
    // Runs Action; what it throws goes to HandleException. The loop runs
    // every message it delivers this way.
    void Guard(const std::function<void()>& Action);

    // Frees Component once the message being handled is done: when the
    // outermost Guard returns (outside painting), or at the end of the next
    // pass when no message is being handled. Component must be one that nothing else
    // frees meanwhile except through delete (which takes it off the list).
    void ReleaseComponent(TComponent* Component);
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // Closing the main form ends Run.
    TForm* MainForm() const { return FMainForm; }
    void SetMainForm(TForm* Form) { FMainForm = Form; }
    // The form that gets the keys: the one shown or clicked last; while a
    // form is modal, that form.
    TForm* ActiveForm() const { return FActiveForm; }
    void SetActiveForm(TForm* Form);
    // ShowModal's bounds: from BeginModal to EndModal input reaches only
    // Form and its popups (modal forms nest, the newest holds the input).
    void BeginModal(TForm* Form);
    void EndModal(TForm* Form);
    // The form holding the input, nullptr when none is modal.
    TForm* ModalForm() const { return FModalForms.empty() ? nullptr : FModalForms.back(); }
    // Whether a modal form keeps a person's input from Form: clicks, keys,
    // the window system's close request.
    bool BlockedByModal(const TForm* Form) const;
    // The visible form made last, or none.
    void ActivateLastForm();

    TBackend& Backend() { return *FBackend; }
    void SetBackend(std::unique_ptr<TBackend> Value);

    // Input as a backend delivers it: points in the form's client coordinates.
    void InputMouseDown(TForm* Form, TPoint P, TMouseButton Button, TShiftState Shift);
    void InputMouseUp(TForm* Form, TPoint P, TMouseButton Button, TShiftState Shift);
    void InputMouseMove(TForm* Form, TPoint P, TShiftState Shift);
    void InputMouseWheel(TForm* Form, TPoint P, int Delta, TShiftState Shift);
    void InputKeyDown(WORD Key, TShiftState Shift);
    void InputKeyUp(WORD Key, TShiftState Shift);
    void InputText(const std::string& Text);

    // Input for tests and scripts: points relative to Control, which must be
    // on a form (EInvalidOperation otherwise), turned into form coordinates
    // and routed like real input.
    void MouseDown(TControl* Control, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
    void MouseUp(TControl* Control, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
    void MouseMove(TControl* Control, int X, int Y, TShiftState Shift = {});
    void MouseWheel(TControl* Control, int X, int Y, int Delta, TShiftState Shift = {});
    // Press and release at one point.
    void Click(TControl* Control, int X, int Y, TMouseButton Button = mbLeft, TShiftState Shift = {});
    // Two clicks at one point and one moment: the second press is a double click.
    void DoubleClick(TControl* Control, int X, int Y);
    // Key down and up; Shift holds the modifiers.
    void PressKey(WORD Key, TShiftState Shift = {});
    // UTF-8 text, character by character, to the focus window.
    void Type(const std::string& Text) { InputText(Text); }

    // Popups open, oldest first (popup_window.h says how input reaches them).
    const std::vector<TPopupWindow*>& Popups() const { return FPopups; }
    void PopupShown(TPopupWindow* Popup);
    void PopupHidden(TPopupWindow* Popup);
    // Dismisses the popups opened after Keep, newest first; all of them
    // when Keep is none.
    void DismissPopups(TPopupWindow* Keep = nullptr);
    // Dismisses the popups over Form: it is going out of sight.
    void DismissPopupsOf(const TForm* Form);
    // The application's hint window (hint_window.h), made on first use.
    THintWindow& Hint();
    // The input router's word that the pointer is now over Wnd (0: none of ours).
    void PointerOver(HWND Wnd);

    // Queues a message from any thread and wakes the loop, which takes it
    // with the messages posted on its own thread (dropped when the window
    // is gone by then: handles are never given out twice).
    void PostFromThread(HWND Wnd, const TMessage& Message);

    // The window layer's own services, for winapi.h and the controls.
    TWindowTable& WindowTable() { return FWindows; }
    TTimerList& Timers() { return FTimers; }
    TMessageQueue& Queue() { return FQueue; }
    TInputRouter& Input() { return FInput; }
    // Sends the message to the window's procedure (nothing for a lost window).
    void Deliver(HWND Wnd, TMessage& Message);
    // Paints what waits to be painted in every visible form (nothing more
    // when called from inside a paint).
    void PaintPending();
    // A form is going away: forget it.
    void FormDestroyed(TForm* Form);

private:
    void ShowPendingError();
    bool Held(HWND Wnd) const;
    // Moves the messages other threads posted into the queue.
    void TakeThreadMessages();
    bool DispatchPosted();
    bool DispatchTimers();
    TRect PaintTree(HWND Wnd, TPoint Origin, const TRect& Clip, const TRect& Inherited);
    void WaitForEvent();
    void FreeReleased();
    TForm* FormAt(TControl* Control, TPoint& P);
    // The menu popup under P (Form's client coordinates), the newest first,
    // with P turned into its coordinates; nullptr when there is none.
    TPopupWindow* PopupUnder(TForm* Form, TPoint& P) const;
    // Where input for Form at P goes once popups have had their say.
    TForm* Retarget(TForm* Form, TPoint& P) const;
    TPopupWindow* KeyboardPopup() const;
    void Dismiss(TPopupWindow* Popup);
    // A press, a key or the wheel ends the hint shown.
    void CancelHint();

    TWindowTable FWindows;
    TTimerList FTimers;
    TMessageQueue FQueue;
    TInputRouter FInput{*this};
    std::unique_ptr<TBackend> FBackend;
    std::mutex FThreadLock;   // guards FThreadPosted, and FBackend against a change while another thread wakes it
    std::vector<TMessageQueue::TPosted> FThreadPosted;
    TForm* FMainForm = nullptr;
    TForm* FActiveForm = nullptr;
    bool FTerminated = false;
    bool FPainting = false;
    bool FPaintsHeld = false;             // a paint waits for a window being loaded
    int FGuardDepth = 0;                  // Guards running, one inside another
    std::vector<TComponent*> FReleased;   // waiting to be freed, in the order released
    std::vector<TPopupWindow*> FPopups;
    THintWindow* FHint = nullptr;      // owned
    std::vector<TForm*> FModalForms;   // outermost first
    TExceptionEvent FOnException;
    TErrorDialog FErrorDialog;
    bool FShowingError = false;   // an error's dialog is open
    std::string FPendingError;    // raised by a paint, shown after the pass
    bool FErrorPending = false;
};

// The application, made on first use and freed at exit. Forms and controls
// must be freed before that.
TApplication* Application();

}   // namespace vcl
