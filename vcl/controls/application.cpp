#include "vcl/controls/application.h"

#include <algorithm>
#include <functional>
#include <iostream>
#include <iterator>

#include "vcl/controls/form.h"
#include "vcl/controls/headless_backend.h"
#include "vcl/controls/hint_window.h"
#include "vcl/controls/popup_window.h"
#include "vcl/sysutils/clock.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

// How often one pass repaints windows that a paint invalidated again.
constexpr int PaintRounds = 4;
// The longest wait for input when no timer is due sooner.
constexpr uint64_t IdleWaitMs = 100;

}   // namespace

TApplication* Application()
{
    static TApplication application;
    return &application;
}

TApplication::TApplication() : TComponent(nullptr), FBackend(std::make_unique<THeadlessBackend>()) {}

TApplication::~TApplication()
{
    FreeReleased();
    while (ComponentCount() > 0)
        delete Components(ComponentCount() - 1);
}

void TApplication::ProcessMessages()
{
    while (DispatchPosted()) {
    }
    DispatchTimers();
    PaintPending();
    ShowPendingError();
    if (FGuardDepth == 0)
        FreeReleased();
}

void TApplication::HandleMessage()
{
    bool worked = false;
    while (DispatchPosted())
        worked = true;
    worked = DispatchTimers() || worked;
    PaintPending();
    ShowPendingError();
    if (FGuardDepth == 0)
        FreeReleased();
    if (!worked && FQueue.Empty())
        WaitForEvent();
}

void TApplication::Run()
{
    while (!FTerminated)
        HandleMessage();
    FTerminated = false;
}

void TApplication::HandleException(const std::exception& E)
{
    if (!FOnException) {
        ShowException(E);
        return;
    }
    try {
        FOnException(this, E);
    } catch (const std::exception& nested) {
        std::cerr << nested.what() << std::endl;
    } catch (...) {
        // Whatever the handler throws ends here: the loop must go on.
        std::cerr << "An exception of an unknown type was raised in OnException" << std::endl;
    }
}

void TApplication::ShowException(const std::exception& E)
{
    std::cerr << E.what() << std::endl;
    if (!FErrorDialog || !FBackend->HasScreen() || FShowingError || FErrorPending)
        return;
    FPendingError = E.what();
    FErrorPending = true;
    if (!FPainting)   // a dialog cannot paint while the pass that raised the error runs
        ShowPendingError();
}

void TApplication::ShowPendingError()
{
    if (!FErrorPending)
        return;
    FErrorPending = false;
    struct TShowingScope {
        bool& Flag;
        explicit TShowingScope(bool& F) : Flag(F) { Flag = true; }
        ~TShowingScope() { Flag = false; }
    } scope(FShowingError);
    const std::string message = std::move(FPendingError);
    try {
        FErrorDialog(message);
    } catch (const std::exception& e) {
        std::cerr << e.what() << std::endl;   // the dialog itself failed: standard error is left
    }
}

void TApplication::Guard(const std::function<void()>& Action)
{
    struct TDepthScope {
        int& Depth;
        explicit TDepthScope(int& D) : Depth(D) { ++Depth; }
        ~TDepthScope() { --Depth; }
    };
    {
        const TDepthScope scope(FGuardDepth);
        try {
            Action();
        } catch (const std::exception& e) {
            HandleException(e);
        } catch (...) {
            HandleException(Exception("An exception of an unknown type was raised"));
        }
    }
    // Not inside a paint pass: whoever asked for it (PaintTo) still uses the
    // form; the pass's end frees what a paint handler released.
    if (FGuardDepth == 0 && !FPainting)
        FreeReleased();
}

void TApplication::ReleaseComponent(TComponent* Component)
{
    if (!Component || Component->ComponentState().Contains(csDestroying) ||
        std::find(FReleased.begin(), FReleased.end(), Component) != FReleased.end())
        return;
    FReleased.push_back(Component);
    Component->FreeNotification(this);   // freed meanwhile: off the list
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove)
        return;
    std::erase(FReleased, AComponent);
    if (AComponent == FHint)
        FHint = nullptr;
}

// One at a time: freeing one may free or release others.
void TApplication::FreeReleased()
{
    while (!FReleased.empty()) {
        TComponent* component = FReleased.front();
        FReleased.erase(FReleased.begin());
        RemoveFreeNotification(component);
        delete component;
    }
}

// A popup never takes the keys from the form it serves, nor another form from a modal one.
void TApplication::SetActiveForm(TForm* Form)
{
    if (Form && BlockedByModal(Form))
        return;
    if (!Form || Form->WindowKind() == wkForm)
        FActiveForm = Form;
}

// The popups open are another form's: they close.
void TApplication::BeginModal(TForm* Form)
{
    DismissPopups();
    CancelHint();
    FModalForms.push_back(Form);
}

void TApplication::EndModal(TForm* Form)
{
    if (const auto it = std::find(FModalForms.rbegin(), FModalForms.rend(), Form); it != FModalForms.rend())
        FModalForms.erase(std::next(it).base());
}

bool TApplication::BlockedByModal(const TForm* Form) const
{
    const TForm* modal = ModalForm();
    if (!modal || Form == modal)
        return false;
    const auto* popup = dynamic_cast<const TPopupWindow*>(Form);
    return !popup || popup->OwnerForm() != modal;
}

void TApplication::SetBackend(std::unique_ptr<TBackend> Value)
{
    std::unique_ptr<TBackend> next = Value ? std::move(Value) : std::make_unique<THeadlessBackend>();
    {
        const std::lock_guard lock(FThreadLock);
        FBackend.swap(next);
    }
    // the old backend goes here, outside the lock
}

void TApplication::ActivateLastForm()
{
    FActiveForm = nullptr;
    if (TForm* modal = ModalForm(); modal && modal->Visible()) {
        FActiveForm = modal;
        return;
    }
    const std::vector<HWND>& roots = FWindows.Roots();
    for (auto it = roots.rbegin(); it != roots.rend() && !FActiveForm; ++it) {
        const TWindowEntry* entry = FWindows.Find(*it);
        auto* form = entry->Visible ? dynamic_cast<TForm*>(entry->Control) : nullptr;
        if (form && form->WindowKind() == wkForm)
            FActiveForm = form;
    }
}

void TApplication::PopupShown(TPopupWindow* Popup)
{
    if (std::find(FPopups.begin(), FPopups.end(), Popup) == FPopups.end())
        FPopups.push_back(Popup);
}

void TApplication::PopupHidden(TPopupWindow* Popup)
{
    std::erase(FPopups, Popup);
}

// One at a time from the newest: dismissing one may close others.
void TApplication::DismissPopups(TPopupWindow* Keep)
{
    while (!FPopups.empty() && FPopups.back() != Keep)
        Dismiss(FPopups.back());
}

void TApplication::DismissPopupsOf(const TForm* Form)
{
    const auto over = [Form](const TPopupWindow* Popup) { return Popup->OwnerForm() == Form; };
    for (auto it = std::find_if(FPopups.rbegin(), FPopups.rend(), over); it != FPopups.rend();
         it = std::find_if(FPopups.rbegin(), FPopups.rend(), over))
        Dismiss(*it);
}

void TApplication::Dismiss(TPopupWindow* Popup)
{
    Guard([Popup] { Popup->Dismiss(); });
    PopupHidden(Popup);   // a Dismiss that leaves it shown still loses it here
}

THintWindow& TApplication::Hint()
{
    if (!FHint)
        FHint = new THintWindow(this);   // owned: freed with the application
    return *FHint;
}

void TApplication::PointerOver(HWND Wnd)
{
    const TWindowEntry* entry = FWindows.Find(Wnd);
    TControl* control = entry ? entry->Control : nullptr;
    if (FHint || !THintWindow::HintOf(control).empty())
        Guard([&] { Hint().PointerOver(control); });
}

void TApplication::CancelHint()
{
    if (FHint)
        FHint->Cancel();
}

TPopupWindow* TApplication::PopupUnder(TForm* Form, TPoint& P) const
{
    const TPoint origin = FBackend->ScreenOrigin(*Form);
    const TPoint screen{origin.X + P.X, origin.Y + P.Y};
    for (auto it = FPopups.rbegin(); it != FPopups.rend(); ++it) {
        TPopupWindow* popup = *it;
        if (popup->WindowKind() != wkPopupMenu || !popup->HandleAllocated())
            continue;
        const TPoint at = FBackend->ScreenOrigin(*popup);
        if (Bounds(at.X, at.Y, popup->Width(), popup->Height()).Contains(screen)) {
            P = {screen.X - at.X, screen.Y - at.Y};
            return popup;
        }
    }
    return nullptr;
}

TForm* TApplication::Retarget(TForm* Form, TPoint& P) const
{
    if (FPopups.empty())
        return Form;
    TPopupWindow* popup = PopupUnder(Form, P);
    return popup ? popup : Form;
}

TPopupWindow* TApplication::KeyboardPopup() const
{
    return !FPopups.empty() && FPopups.back()->HoldsKeyboard() ? FPopups.back() : nullptr;
}

void TApplication::FormDestroyed(TForm* Form)
{
    EndModal(Form);
    if (FActiveForm == Form)
        ActivateLastForm();
    if (FMainForm == Form)
        FMainForm = nullptr;
}

void TApplication::Deliver(HWND Wnd, TMessage& Message)
{
    TWindowEntry* entry = FWindows.Find(Wnd);
    if (!entry)
        return;
    if (entry->Control)
        entry->Control->WndProc(Message);
    else if (entry->Method)
        entry->Method(Message);
}

// A component still loading has not been read to its end (its Loaded has
// not run): messages wait for it, however the loop came to run meanwhile.
bool TApplication::Held(HWND Wnd) const
{
    for (const TWindowEntry* entry = FWindows.Find(Wnd); entry; entry = FWindows.Find(entry->Parent)) {
        const TComponent* component = entry->Control ? entry->Control : entry->Component;
        if (component && component->ComponentState().Contains(csLoading))
            return true;
        if (!entry->Parent)
            break;
    }
    return false;
}

void TApplication::PostFromThread(HWND Wnd, const TMessage& Message)
{
    const std::lock_guard lock(FThreadLock);
    FThreadPosted.push_back({Wnd, Message});
    FBackend->Wake();
}

void TApplication::TakeThreadMessages()
{
    const std::lock_guard lock(FThreadLock);
    for (const TMessageQueue::TPosted& posted : FThreadPosted)
        FQueue.Post(posted.Wnd, posted.Message);
    FThreadPosted.clear();
}

bool TApplication::DispatchPosted()
{
    TakeThreadMessages();
    auto posted = FQueue.TakeFirst([this](HWND Wnd) { return Held(Wnd); });
    if (!posted)
        return false;
    Guard([&] { Deliver(posted->Wnd, posted->Message); });
    return true;
}

bool TApplication::DispatchTimers()
{
    const uint64_t now = MonotonicMs();
    bool any = false;
    for (const TTimerList::TTimerKey& key : FTimers.Due(now)) {
        // A handler may have killed or restarted a timer that was due.
        if (Held(key.Wnd) || !FTimers.Consume(key, now))
            continue;
        any = true;
        TMessage message{WM_TIMER, key.Id, 0, 0};
        Guard([&] { Deliver(key.Wnd, message); });
    }
    return any;
}

void TApplication::PaintPending()
{
    // A paint handler that asks for an update gets it from the running pass.
    if (FPainting)
        return;
    struct TPaintingScope {
        bool& Flag;
        explicit TPaintingScope(bool& F) : Flag(F) { Flag = true; }
        ~TPaintingScope() { Flag = false; }
    } scope(FPainting);
    for (int round = 0; round < PaintRounds && FWindows.TakePaintRequest(); ++round) {
        const std::vector<HWND> roots = FWindows.Roots();
        for (HWND root : roots) {
            const TWindowEntry* entry = FWindows.Find(root);
            if (!entry || !entry->Surface || !entry->Visible)
                continue;
            TRect painted = PaintTree(root, {}, entry->Surface->Bounds(), {});
            TWindowEntry* painter = FWindows.Find(root);
            if (!painter || painted.IsEmpty())
                continue;
            // What was drawn outside the passes goes with this frame.
            painted = UnionRect(painted, painter->Unpresented).Intersect(painter->Surface->Bounds());
            painter->Unpresented = {};
            if (auto* form = dynamic_cast<TForm*>(painter->Control))
                FBackend->Present(*form, painted);
        }
    }
    if (FPaintsHeld) {   // the next pass tries again
        FPaintsHeld = false;
        FWindows.RequestPaint();
    }
}

// Paints the window where it waits or where Inherited (what was painted
// below it, top-level coordinates) overlaps it, then its children bottom to
// top, each also over what the ones before it painted. The window's own
// paint is clipped around its children, so each pixel is painted by the
// one window that shows it. Origin is the window's client origin, Clip the
// part of it its parents leave visible. Returns what was painted.
TRect TApplication::PaintTree(HWND Wnd, TPoint Origin, const TRect& Clip, const TRect& Inherited)
{
    TWindowEntry* entry = FWindows.Find(Wnd);
    const TRect dirty = UnionRect(Inherited, entry->Invalid.Offset(Origin.X, Origin.Y)).Intersect(Clip);
    if (Held(Wnd)) {   // it and its children wait, keeping what they must repaint
        if (!dirty.IsEmpty())
            entry->Invalid = dirty.Offset(-Origin.X, -Origin.Y);
        FPaintsHeld = true;
        return {};
    }
    entry->Invalid = {};
    if (!dirty.IsEmpty()) {
        entry->Update = dirty.Offset(-Origin.X, -Origin.Y);
        TMessage message{WM_PAINT, 0, 0, 0};
        const auto deliver = [&] { Deliver(Wnd, message); };
        Guard(std::ref(deliver));   // a reference: the closure is not copied to the heap for each window
        entry = FWindows.Find(Wnd);
        if (!entry)
            return dirty;
        entry->Update = {};
    }
    TRect painted = dirty;
    const std::vector<HWND> children = entry->Children;
    for (HWND child : children) {
        const TWindowEntry* c = FWindows.Find(child);
        if (!c || !c->Visible)
            continue;
        const TRect clip = c->Bounds.Offset(Origin.X, Origin.Y).Intersect(Clip);
        if (clip.IsEmpty())
            continue;
        const TPoint origin{Origin.X + c->Bounds.Left, Origin.Y + c->Bounds.Top};
        painted = UnionRect(painted, PaintTree(child, origin, clip, painted));
    }
    return painted;
}

void TApplication::WaitForEvent()
{
    uint64_t timeout = IdleWaitMs;
    if (const auto due = FTimers.NextDue()) {
        const uint64_t now = MonotonicMs();
        timeout = *due > now ? std::min(*due - now, IdleWaitMs) : 0;
    }
    FBackend->WaitEvent(timeout);
}

// A press outside every menu popup closes them all and goes no further (a
// hint alone only closes); one on a popup closes those opened after it.
void TApplication::InputMouseDown(TForm* Form, TPoint P, TMouseButton Button, TShiftState Shift)
{
    if (!Form || !Form->HandleAllocated() || BlockedByModal(Form))
        return;
    CancelHint();
    if (!FPopups.empty()) {
        TPopupWindow* popup = PopupUnder(Form, P);
        const bool menuOpen = std::any_of(FPopups.begin(), FPopups.end(),
                                          [](const TPopupWindow* p) { return p->WindowKind() == wkPopupMenu; });
        const TAliveGuard alive(Form);
        DismissPopups(popup);
        if (!popup && (menuOpen || !alive))
            return;
        if (popup)
            Form = popup;
    }
    FInput.MouseDown(Form->Handle(), P, Button, Shift);
}

void TApplication::InputMouseUp(TForm* Form, TPoint P, TMouseButton Button, TShiftState Shift)
{
    if (Form && Form->HandleAllocated() && !BlockedByModal(Form))
        FInput.MouseUp(Retarget(Form, P)->Handle(), P, Button, Shift);
}

void TApplication::InputMouseMove(TForm* Form, TPoint P, TShiftState Shift)
{
    if (Form && Form->HandleAllocated() && !BlockedByModal(Form))
        FInput.MouseMove(Retarget(Form, P)->Handle(), P, Shift);
}

void TApplication::InputMouseWheel(TForm* Form, TPoint P, int Delta, TShiftState Shift)
{
    if (!Form || !Form->HandleAllocated() || BlockedByModal(Form))
        return;
    CancelHint();
    FInput.MouseWheel(Retarget(Form, P)->Handle(), P, Delta, Shift);
}

void TApplication::InputKeyDown(WORD Key, TShiftState Shift)
{
    CancelHint();
    if (TPopupWindow* popup = KeyboardPopup())
        Guard([&] { popup->PopupKey(Key, Shift); });
    else
        FInput.KeyDown(Key, Shift);
}

void TApplication::InputKeyUp(WORD Key, TShiftState Shift)
{
    if (!KeyboardPopup())
        FInput.KeyUp(Key, Shift);
}

// Text typed while a menu holds the keyboard is dropped: it is no command.
void TApplication::InputText(const std::string& Text)
{
    CancelHint();
    if (!KeyboardPopup())
        FInput.TypeText(Text);
}

// The form under Control, with P turned from Control's client coordinates into the form's.
TForm* TApplication::FormAt(TControl* Control, TPoint& P)
{
    TForm* form = GetParentForm(Control);
    if (!form)
        throw EInvalidOperation("The control " + Control->Name() + " is not on a form");
    P = Control->ClientToScreen(P);
    return form;
}

void TApplication::MouseDown(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift)
{
    TPoint p{X, Y};
    TForm* form = FormAt(Control, p);
    InputMouseDown(form, p, Button, Shift);
}

void TApplication::MouseUp(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift)
{
    TPoint p{X, Y};
    TForm* form = FormAt(Control, p);
    InputMouseUp(form, p, Button, Shift);
}

void TApplication::MouseMove(TControl* Control, int X, int Y, TShiftState Shift)
{
    TPoint p{X, Y};
    TForm* form = FormAt(Control, p);
    InputMouseMove(form, p, Shift);
}

void TApplication::MouseWheel(TControl* Control, int X, int Y, int Delta, TShiftState Shift)
{
    TPoint p{X, Y};
    TForm* form = FormAt(Control, p);
    InputMouseWheel(form, p, Delta, Shift);
}

void TApplication::Click(TControl* Control, int X, int Y, TMouseButton Button, TShiftState Shift)
{
    TPoint p{X, Y};
    TForm* form = FormAt(Control, p);
    const TAliveGuard alive(form);   // a handler of the press may free the form
    InputMouseDown(form, p, Button, Shift);
    if (alive)
        InputMouseUp(form, p, Button, Shift);
}

void TApplication::DoubleClick(TControl* Control, int X, int Y)
{
    TPoint p{X, Y};
    TForm* form = FormAt(Control, p);
    const TAliveGuard alive(form);
    for (int i = 0; i < 2 && alive; ++i) {
        InputMouseDown(form, p, mbLeft, {});
        if (alive)
            InputMouseUp(form, p, mbLeft, {});
    }
}

void TApplication::PressKey(WORD Key, TShiftState Shift)
{
    InputKeyDown(Key, Shift);
    InputKeyUp(Key, Shift);
}

}   // namespace vcl
