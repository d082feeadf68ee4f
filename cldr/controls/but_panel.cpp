#include "cldr/controls/but_panel.h"

#include <algorithm>

#include "vcl/controls/winapi.h"
#include "vcl/graphics/gdi.h"
#include "vcl/sysutils/exceptions.h"

namespace cldr {

using namespace vcl;

namespace {

void RegisterAll()
{
    // Down and ExternalState have no default: a form always stores them.
    RegisterClass<TButPanel, TCustomPanel>("TButPanel")
        .Property("AutoRepeat", &TButPanel::AutoRepeat, &TButPanel::SetAutoRepeat, 300)
        .Property("Down", &TButPanel::GetDown, &TButPanel::SetDown)
        .Property("ExternalState", &TButPanel::ExternalState, &TButPanel::SetExternalState)
        .Property("Glyph", &TButPanel::GetGlyph, &TButPanel::SetGlyph)
        .Property("OnTick", &TButPanel::OnTick, &TButPanel::SetOnTick);
}

}   // namespace

void RegisterButPanelClasses()
{
    static const bool registered = (RegisterPanelClasses(), RegisterAll(), true);
    (void)registered;
}

TButPanel::TButPanel(TComponent* AOwner) : TCustomPanel(AOwner)
{
    // A quick second click is one more press, not a double click.
    SetControlStyle({csAcceptsControls, csClickEvents});
    SetCaption("");
    SetParentColor(true);
    SetBevelOuter(bvRaised);
    SetBevelInner(bvNone);
}

TButPanel::~TButPanel()
{
    StopRepeat();
}

HWND TButPanel::Window()
{
    return HandleAllocated() ? Handle() : 0;
}

void TButPanel::SetDown(bool Value)
{
    FDown = Value;
    SetBevelInner(Value ? bvLowered : bvNone);
}

void TButPanel::SetGlyph(TBitmap* Value)
{
    if (Value)
        FGlyph.Assign(Value);
    else
        FGlyph.SetSize(0, 0);
    Invalidate();
}

void TButPanel::StopRepeat()
{
    if (FTimerId == 0)
        return;
    KillTimer(Window(), FTimerId);
    FTimerId = 0;
}

// The point is read unsigned, so a press left of or above the panel (which
// only a captured or sent message can bring) counts as beyond the far edge.
bool TButPanel::LeftButtonDown(const TMessage& Message)
{
    const int x = LoWord(static_cast<uintptr_t>(Message.LParam));
    const int y = HiWord(static_cast<uintptr_t>(Message.LParam));
    if (x == 0 || x >= Width() || y == 0 || y >= Height()) {
        // The timer stops for good: a WM_TIMER still on its way ticks no more.
        KillTimer(Window(), RepeatTimerId);
        FTimerId = 0;
        SetDown(false);
        return false;
    }
    if (FDown || ComponentState().Contains(csDesigning))
        return true;
    FTimerId = SetTimer(Window(), RepeatTimerId, static_cast<UINT>(std::max(FAutoRepeat, 0)));
    SetDown(true);
    CallEvent(FOnTick, this);
    return true;
}

void TButPanel::WndProc(TMessage& Message)
{
    const TAliveGuard alive(this);   // OnTick may free the panel
    switch (Message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:   // the base too takes it as a press
        if (!LeftButtonDown(Message))
            return;
        break;
    case WM_LBUTTONUP:
    case WM_NCLBUTTONUP:
        SetDown(false);
        StopRepeat();
        break;
    case WM_TIMER:
        // Only the running repeat timer ticks: a stray WM_TIMER 0 after the
        // release must not.
        if (FTimerId != 0 && Message.WParam == FTimerId)
            CallEvent(FOnTick, this);
        break;
    default: break;
    }
    if (alive)
        TCustomPanel::WndProc(Message);
}

HWND TButPanel::MDisp(const TMessage& Message)
{
    if (Message.Msg != WM_LBUTTONDOWN && Message.Msg != WM_LBUTTONUP)
        return 0;
    if (!Owner())
        return 0;
    const auto* arrows = dynamic_cast<const TArrowOwner*>(Owner());
    if (!arrows)
        throw EInvalidCast("Invalid class typecast: the owner of " + Name() + " is no TFullCalendarAncestor");
    const int px = Left() + LoWord(static_cast<uintptr_t>(Message.LParam));
    const int py = Top() + HiWord(static_cast<uintptr_t>(Message.LParam));
    // The last arrow in Tag order whose inside (edges excluded) holds the point.
    TButPanel* target = nullptr;
    for (int tag = 1; tag <= 6; ++tag) {
        TButPanel* arrow = arrows->Arrow(tag);
        if (arrow && arrow->Left() < px && px < arrow->Left() + arrow->Width() && arrow->Top() < py &&
            py < arrow->Top() + arrow->Height())
            target = arrow;
    }
    if (!target || target == this)
        return 0;
    const HWND wnd = target->Handle();
    // The point in the target's coordinates, each cut to 16 bits.
    PostMessage(wnd, Message.Msg, Message.WParam, MakeLParam(px - target->Left(), py - target->Top()));
    return wnd;
}

// Over the base's painting, the glyph centred on the window, copied opaque
// through the paint's own context; it does not move while the panel is down.
void TButPanel::Paint()
{
    TCustomPanel::Paint();
    if (FGlyph.Empty())
        return;
    BitBlt(Canvas()->Handle(), Width() / 2 - FGlyph.Width() / 2, Height() / 2 - FGlyph.Height() / 2, FGlyph.Width(),
           FGlyph.Height(), FGlyph.Canvas()->Handle(), 0, 0, SRCCOPY);
}

}   // namespace cldr
