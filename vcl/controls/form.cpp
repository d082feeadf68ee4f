#include "vcl/controls/form.h"

#include <algorithm>
#include <utility>
#include <string>

#include "vcl/controls/application.h"
#include "vcl/controls/popup_window.h"
#include "vcl/controls/winapi.h"

namespace vcl {

TForm::TForm(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetVisible(false);
    SetParentFont(false);
    SetColor(clBtnFace);
    SetBounds(0, 0, 320, 240);
    HandleNeeded();
}

TForm::~TForm()
{
    // The controls go while the form's focus bookkeeping still stands.
    Destroying();
    DestroyControls();
    if (Visible() && HandleAllocated() && !Parent())
        Application()->Backend().FormHidden(*this);
    DestroyHandle();   // before the back buffer goes
    Application()->FormDestroyed(this);
}

void TForm::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    const int64_t width = std::max(AWidth, 0), height = std::max(AHeight, 0);
    if (width > MaxFormSide || height > MaxFormSide || width * height > MaxFormPixels)
        throw EInvalidOperation("A form of " + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels is too large (at most " + std::to_string(MaxFormSide) + " on a side and " +
                                std::to_string(MaxFormPixels) + " pixels in all)");
    TCustomControl::SetBounds(ALeft, ATop, AWidth, AHeight);
}

bool TForm::CloseQuery()
{
    TCloseAction action = caHide;
    CallEvent(FOnClose, this, action);
    return action == caHide;
}

void TForm::Close()
{
    if (FModal) {
        FModalResult = mrCancel;
        return;
    }
    const TAliveGuard alive(this);
    if (!CloseQuery() || !alive)
        return;
    Hide();
    if (Application()->MainForm() == this)
        Application()->Terminate();
}

TModalResult TForm::ShowModal()
{
    if (FModal || Visible() || Parent())
        throw EInvalidOperation("Cannot make a visible window modal");
    TApplication* app = Application();
    TForm* const previous = app->ActiveForm();
    const TAliveGuard previousAlive(previous);
    const TAliveGuard alive(this);
    // Ends the modal state however the loop is left: a handler may throw or free the form.
    struct TModalScope {
        TForm& Form;
        const TAliveGuard& Alive;
        ~TModalScope()
        {
            Application()->EndModal(&Form);
            if (!Alive)
                return;
            Form.FModal = false;
            Application()->Guard([this] { Form.Hide(); });   // a destructor must not throw
        }
    };
    FModalResult = mrNone;
    FModal = true;
    app->BeginModal(this);
    TModalResult result = mrCancel;
    {
        const TModalScope scope{*this, alive};
        Show();
        while (alive) {
            if (app->Terminated()) {   // the application ends: so does the form, unasked
                FModalResult = mrCancel;
                break;
            }
            if (FModalResult != mrNone && CloseModal())
                break;
            app->HandleMessage();
        }
        if (alive)
            result = FModalResult;
    }
    if (previous && previousAlive && previous->Visible())
        app->SetActiveForm(previous);
    return result;
}

bool TForm::CloseModal()
{
    const TAliveGuard alive(this);
    bool allowed = false;
    Application()->Guard([&] { allowed = CloseQuery(); });
    if (alive && !allowed)
        FModalResult = mrNone;
    return !alive || allowed;
}

void TForm::SetActiveControl(TWinControl* Control)
{
    if (!Control) {
        SetFocusedControl(nullptr);
        return;
    }
    if (GetParentForm(Control) != this)
        throw EInvalidOperation("The control " + Control->Name() + " is not on this form");
    if (!Visible()) {
        FFocused = Control;   // focused when the form is shown
        FFocusOnShow = true;
        return;
    }
    Control->SetFocus();
}

void TForm::CollectTabStops(const TWinControl* Parent, std::vector<TWinControl*>& List)
{
    for (TWinControl* w : Parent->FTabList) {
        if (!w->Visible() || !w->EnabledFlag())
            continue;
        if (w->TabStop() && w->CanFocus())
            List.push_back(w);
        CollectTabStops(w, List);
    }
}

void TForm::SelectNext(TWinControl* Current, bool GoForward)
{
    std::vector<TWinControl*> stops;
    CollectTabStops(this, stops);
    if (stops.empty())
        return;
    const auto it = std::find(stops.begin(), stops.end(), Current);
    const std::ptrdiff_t count = static_cast<std::ptrdiff_t>(stops.size());
    std::ptrdiff_t next;
    if (it == stops.end())
        next = GoForward ? 0 : count - 1;
    else
        next = ((it - stops.begin()) + (GoForward ? 1 : count - 1)) % count;
    stops[static_cast<size_t>(next)]->SetFocus();
}

// Chains are kept as window handles: a handler may free a control on them.
// A handler that moves the focus again ends this move.
void TForm::SetFocusedControl(TWinControl* Control)
{
    if (Visible())
        Application()->SetActiveForm(this);
    if (Control == FFocused)
        return;
    TWinControl* old = FFocused;
    const unsigned move = ++FFocusMoves;
    FFocused = Control;
    std::vector<HWND> exits, enters;
    for (TWinControl* c = old; c && c != this; c = c->Parent()) {
        if (!c->ContainsControl(Control) && c->HandleAllocated())
            exits.push_back(c->Handle());
    }
    for (TWinControl* c = Control; c && c != this; c = c->Parent()) {
        if (!c->ContainsControl(old))
            enters.insert(enters.begin(), c->Handle());
    }
    const HWND oldWnd = old && old->HandleAllocated() ? old->Handle() : Handle();
    const HWND newWnd = Control ? Control->Handle() : Handle();
    const TAliveGuard alive(this);   // an OnExit or OnEnter handler may free the form
    SendMessage(oldWnd, WM_KILLFOCUS, newWnd);
    if (!alive || FFocusMoves != move)
        return;
    SendMessage(newWnd, WM_SETFOCUS, oldWnd);
    for (const std::vector<HWND>* chain : {&exits, &enters}) {
        for (HWND wnd : *chain) {
            if (!alive || FFocusMoves != move)
                return;
            SendMessage(wnd, chain == &exits ? CM_EXIT : CM_ENTER);
        }
    }
}

void TForm::ControlRemoved(const TControl* Control)
{
    for (const TControl* c = FFocused; c; c = c->Parent()) {
        if (c == Control) {
            FFocused = nullptr;
            ++FFocusMoves;
            return;
        }
    }
}

const TPixelSurface& TForm::Pixels() const
{
    const_cast<TForm*>(this)->SizeBuffer();   // the buffer is made on first use, the form unchanged
    return FBuffer;
}

void TForm::PaintTo(TBitmap& Bitmap)
{
    SizeBuffer();
    Application()->PaintPending();
    Bitmap.SetSize(FBuffer.Width(), FBuffer.Height());
    Bitmap.Surface().Pixels() = FBuffer.Pixels();
    DrawPopupsOver(Bitmap);
}

// Oldest first, as they lie on the screen; each clipped to the form.
void TForm::DrawPopupsOver(TBitmap& Bitmap) const
{
    TBackend& backend = Application()->Backend();
    const TPoint origin = backend.ScreenOrigin(*this);
    for (const TPopupWindow* popup : Application()->Popups()) {
        if (popup->OwnerForm() != this)
            continue;
        const TPoint at = backend.ScreenOrigin(*popup);
        const TPixelSurface& pixels = popup->Pixels();
        const TRect area = pixels.Bounds().Offset(at.X - origin.X, at.Y - origin.Y).Intersect(FBuffer.Bounds());
        for (int y = area.Top; y < area.Bottom; ++y)
            for (int x = area.Left; x < area.Right; ++x)
                Bitmap.Surface().At(x, y) = pixels.At(x - at.X + origin.X, y - at.Y + origin.Y);
    }
}

void TForm::SaveToFile(const std::string& Path)
{
    TBitmap bitmap;
    PaintTo(bitmap);
    bitmap.SaveToFile(Path);
}

void TForm::Paint()
{
    CallEvent(FOnPaint, this);
}

void TForm::VisibleChanged()
{
    TCustomControl::VisibleChanged();
    if (!HandleAllocated())
        return;
    TApplication* app = Application();
    if (!Visible()) {
        app->DismissPopupsOf(this);
        if (!Parent())
            app->Backend().FormHidden(*this);
        if (app->ActiveForm() == this)
            app->ActivateLastForm();
        return;
    }
    SizeBuffer();
    app->SetActiveForm(this);
    if (!Parent())
        app->Backend().FormShown(*this);
    const TAliveGuard alive(this);
    CallEvent(FOnShow, this);
    if (alive && std::exchange(FFocusOnShow, false) && FFocused && FFocused->CanFocus())
        SetFocusedControl(std::exchange(FFocused, nullptr));
}

void TForm::ParentChanged(TWinControl* OldParent)
{
    TCustomControl::ParentChanged(OldParent);
    if (!Visible() || !HandleAllocated() || !OldParent == !Parent())
        return;
    if (Parent())
        Application()->Backend().FormHidden(*this);
    else
        Application()->Backend().FormShown(*this);
}

// A hidden form has no back buffer yet: it takes one of its size when it
// is first shown or painted, so a form sized after its creation never
// builds one of the default size first.
void TForm::WMSize(TMessage& Message)
{
    if (!FBuffer.Pixels().empty() || Visible())
        SizeBuffer();
    TCustomControl::WMSize(Message);
}

// The pixels under the old size have lost their places (or never existed):
// every window repaints.
void TForm::SizeBuffer()
{
    if (FBuffer.Width() == Width() && FBuffer.Height() == Height())
        return;
    const bool first = FBuffer.Pixels().empty();
    FBuffer.Reshape(Width(), Height());
    if (first)
        std::fill(FBuffer.Pixels().begin(), FBuffer.Pixels().end(), ColorToPixel(Color()));
    Invalidate();
}

void TForm::WMClose(TMessage&)
{
    Close();
}

}   // namespace vcl
