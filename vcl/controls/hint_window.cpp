#include "vcl/controls/hint_window.h"

#include "vcl/controls/application.h"
#include "vcl/controls/winapi.h"
#include "vcl/graphics/font_engine.h"

namespace vcl {

namespace {

enum : UINT { ShowTimer = 1, HideTimer = 2 };
constexpr int Margin = 3;           // between the frame and the text
constexpr int PointerHeight = 20;   // the hint opens under the pointer's arrow

}   // namespace

THintWindow::THintWindow(TComponent* AOwner) : TPopupWindow(AOwner, wkTooltip)
{
    SetColor(clInfoBk);
}

// A control on the designer's surface shows no hint: the person is building it.
std::string THintWindow::HintOf(const TControl* Control)
{
    if (!Control || !Control->ShowHint() || Control->ComponentState().Contains(csDesigning))
        return {};
    for (const TControl* c = Control; c; c = c->Parent()) {
        if (!c->Hint().empty())
            return c->Hint();
    }
    return {};
}

void THintWindow::PointerOver(TControl* Control)
{
    const std::string text = HintOf(Control);
    if (Control == this || (Control == FControl && text == FHintText))
        return;
    const bool shown = Visible();
    KillTimer(Handle(), ShowTimer);
    KillTimer(Handle(), HideTimer);
    Hide();
    SetHintControl(text.empty() ? nullptr : Control);
    FHintText = text;
    FCancelled = false;
    if (FControl)
        SetTimer(Handle(), ShowTimer, shown ? HintShortPause : HintPause);
}

void THintWindow::Cancel()
{
    KillTimer(Handle(), ShowTimer);
    KillTimer(Handle(), HideTimer);
    Hide();
    FCancelled = FControl != nullptr;
}

void THintWindow::SetHintControl(TControl* Control)
{
    if (FControl)
        FControl->RemoveFreeNotification(this);
    FControl = Control;
    if (Control)
        Control->FreeNotification(this);
}

void THintWindow::Notification(TComponent* AComponent, TOperation Operation)
{
    TPopupWindow::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FControl) {
        FControl = nullptr;
        Cancel();
    }
}

void THintWindow::WMTimer(TMessage& Message)
{
    KillTimer(Handle(), static_cast<UINT>(Message.WParam));
    if (Message.WParam == HideTimer) {
        Cancel();
        return;
    }
    if (FControl && !FCancelled && FControl->Showing())
        ShowHintNow();
}

// Under the pointer, as wide as the text.
void THintWindow::ShowHintNow()
{
    TForm* form = GetParentForm(FControl);
    const TInputRouter& input = Application()->Input();
    if (!form || !form->HandleAllocated() || form->Handle() != input.PointerRoot())
        return;
    SetText(FHintText);
    TCanvas measure;   // the window's canvas takes the font only while it paints
    measure.Font()->Assign(*Font());
    const TSize text = measure.TextExtent(Text());
    const TSize size{text.cx + 2 * Margin + 2, FontEngine().Metrics(*Font()).LineHeight() + 2 * Margin};
    const TPoint at = FControl->ScreenToClient(input.PointerPos());   // the form's coordinates are its "screen"
    Popup(*FControl, Bounds(at.X, at.Y, 0, PointerHeight), size, psBelow);
    SetTimer(Handle(), HideTimer, HintHidePause);
}

void THintWindow::Paint()
{
    TCanvas& canvas = *Canvas();
    TRect r = ClientRect();
    Frame3D(&canvas, r, clWindowFrame, clWindowFrame, 1);
    canvas.Brush()->SetColor(Color());
    canvas.Font()->SetColor(clInfoText);
    canvas.TextRect(r, r.Left + Margin, r.Top + Margin - 1, Text());
}

}   // namespace vcl
