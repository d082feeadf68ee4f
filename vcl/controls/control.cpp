#include "vcl/controls/control.h"

#include <algorithm>

#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/controls/win_control.h"
#include "vcl/controls/winapi.h"

namespace vcl {

namespace {

// Alt is no MK_ flag: it comes from the keyboard state.
TShiftState AltState()
{
    return KeyboardShiftState().Contains(ssAlt) ? TShiftState{ssAlt} : TShiftState{};
}

TPoint MousePos(const TMessage& Message)
{
    return {GetXLParam(Message.LParam), GetYLParam(Message.LParam)};
}

// A position or size beyond a billion pixels makes no sense on any screen;
// within this bound Left + Width and Right - Left never overflow.
constexpr int MaxCoordinate = (1 << 30) - 1;

// Takes a long long so that callers can add or subtract two ints before narrowing: 1000000000 +
// 1500000000 would overflow an int, but here it becomes 1073741823.
int ClampCoordinate(long long Value)
{
    return static_cast<int>(std::clamp<long long>(Value, -MaxCoordinate, MaxCoordinate));
}

// Along one axis: Start and Size from the base, moved by Delta, the change of the parent's size.
void FollowEdges(int& Start, int& Size, int Delta, bool Near, bool Far)
{
    if (Near && Far)
        Size += Delta;
    else if (Far)
        Start += Delta;
    else if (!Near)
        Start += Delta / 2;
}

}   // namespace

TControl::TControl(TComponent* AOwner) : TComponent(AOwner)
{
    FFont.SetOnChange([this](TObject*) { FontChanged(); });
    FConstraints.SetOnChange([this](TObject*) { SetBounds(FLeft, FTop, FWidth, FHeight); });
}

TControl::~TControl()
{
    // A TWinControl has left its parent already; this covers the rest.
    if (FParent)
        FParent->RemoveControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight)
{
    ALeft = ClampCoordinate(ALeft);
    ATop = ClampCoordinate(ATop);
    AWidth = std::clamp(FConstraints.ConstrainWidth(AWidth), 0, MaxCoordinate);
    AHeight = std::clamp(FConstraints.ConstrainHeight(AHeight), 0, MaxCoordinate);
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight)
        return;
    const TRect old = BoundsRect();
    const bool resized = AWidth != FWidth || AHeight != FHeight;
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    if (!FAnchoring)
        RememberAnchorBase();
    BoundsChanged(old, resized);
}

void TControl::SetAnchors(TAnchors Value)
{
    FAnchors = Value;
    RememberAnchorBase();
}

void TControl::RememberAnchorBase()
{
    FAnchorBounds = BoundsRect();
    FAnchorParentSize = FParent ? TSize{FParent->ClientWidth(), FParent->ClientHeight()} : TSize{};
}

void TControl::FollowParentSize()
{
    if (!FParent || FAlign != alNone || FAnchors == TAnchors{akLeft, akTop})
        return;
    int left = FAnchorBounds.Left, width = FAnchorBounds.Width();
    int top = FAnchorBounds.Top, height = FAnchorBounds.Height();
    FollowEdges(left, width, FParent->ClientWidth() - FAnchorParentSize.cx, FAnchors.Contains(akLeft),
                FAnchors.Contains(akRight));
    FollowEdges(top, height, FParent->ClientHeight() - FAnchorParentSize.cy, FAnchors.Contains(akTop),
                FAnchors.Contains(akBottom));
    struct TAnchoringScope {   // a WM_SIZE handler of the control may throw
        bool& Flag;
        explicit TAnchoringScope(bool& F) : Flag(F) { Flag = true; }
        ~TAnchoringScope() { Flag = false; }
    } scope(FAnchoring);
    SetBounds(left, top, width, height);
}

void TControl::SetAlign(TAlign Value)
{
    if (Value == FAlign)
        return;
    FAlign = Value;
    // Asked for even when the new value is alNone, because the siblings may then take the space
    // this control gave up.
    if (FParent)
        FParent->RequestAlign();
}

TPoint TControl::ClientOrigin() const
{
    long long x = 0, y = 0;   // nested controls far out may sum beyond int
    // Stops at the control without a parent and leaves its own position out, which makes the
    // top-level client area the origin. A button at (10, 20) on a panel at (100, 50) on a form at
    // (300, 300) gives (110, 70).
    for (const TControl* c = this; c->FParent; c = c->FParent) {
        x += c->FLeft;
        y += c->FTop;
    }
    return {ClampCoordinate(x), ClampCoordinate(y)};
}

TPoint TControl::ClientToScreen(TPoint P) const
{
    const TPoint origin = ClientOrigin();
    return {ClampCoordinate(static_cast<long long>(P.X) + origin.X),
            ClampCoordinate(static_cast<long long>(P.Y) + origin.Y)};
}

TPoint TControl::ScreenToClient(TPoint P) const
{
    const TPoint origin = ClientOrigin();
    return {ClampCoordinate(static_cast<long long>(P.X) - origin.X),
            ClampCoordinate(static_cast<long long>(P.Y) - origin.Y)};
}

void TControl::SetParent(TWinControl* AParent)
{
    if (AParent == FParent)
        return;
    for (const TControl* p = AParent; p; p = p->FParent) {
        if (p == this)
            throw EInvalidOperation("A control cannot have itself or a control inside it as its parent");
    }
    TWinControl* old = FParent;
    if (old)
        old->RemoveControl(this);
    if (AParent)
        AParent->InsertControl(this);
    // Font and colour first, so the window made next lays out with them.
    if (FParent && !ComponentState().Contains(csDestroying)) {
        if (FParentFont)
            AdoptParentFont();
        if (FParentColor)
            AdoptParentColor();
    }
    RememberAnchorBase();
    ParentChanged(old);
    if (FParent && FAlign != alNone)
        FParent->RequestAlign();
}

void TControl::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    // Must be made before the hook runs; after it, even reading a field would be wrong if the
    // control has been freed.
    const TAliveGuard alive(this);
    VisibleChanged();   // a form's OnShow may free it
    if (!alive)
        return;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0);
    if (FParent && FAlign != alNone)
        FParent->RequestAlign();
}

bool TControl::Showing() const
{
    for (const TControl* c = this; c; c = c->FParent) {
        if (!c->FVisible)
            return false;
    }
    // A chain of visible controls that does not end in a form is not showing.
    return GetParentForm(this) != nullptr;
}

void TControl::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    EnabledChanged();
    Perform(CM_ENABLEDCHANGED);
}

void TControl::SetParentFont(bool Value)
{
    // Without a parent only the flag is stored, and SetParent adopts the font later. Turning it
    // off keeps the present font.
    FParentFont = Value;
    if (Value && FParent)
        AdoptParentFont();
}

void TControl::SetColor(TColor Value)
{
    // An equal colour returns before FParentColor is touched, so a control that follows its parent
    // goes on following it.
    if (Value == FColor)
        return;
    FColor = Value;
    FParentColor = false;
    Perform(CM_COLORCHANGED);
}

void TControl::SetParentColor(bool Value)
{
    FParentColor = Value;
    if (Value && FParent)
        AdoptParentColor();
}

void TControl::SetText(const std::string& Value)
{
    if (Value == FText)
        return;
    FText = Value;
    Perform(CM_TEXTCHANGED);
}

void TControl::ReplaceText(size_t Pos, size_t Count, std::string_view Value)
{
    FText.replace(Pos, Count, Value);
    Perform(CM_TEXTCHANGED);
}

void TControl::SetPopupMenu(TComponent* Value)
{
    if (Value == FPopupMenu)
        return;
    // The old component's notification is dropped before the pointer is replaced, and the new one
    // is asked for its own, so that Notification can clear the field in time.
    if (FPopupMenu)
        FPopupMenu->RemoveFreeNotification(this);
    FPopupMenu = Value;
    if (Value)
        Value->FreeNotification(this);
}

bool TControl::ShowHint() const
{
    return FParentShowHint && FParent ? static_cast<const TControl*>(FParent)->ShowHint() : FShowHint;
}

void TControl::SetShowHint(bool Value)
{
    FShowHint = Value;
    FParentShowHint = false;
}

bool TControl::ContextPopup(TPoint P)
{
    for (TControl* c = this; c; c = c->FParent) {
        if (auto* menu = dynamic_cast<TContextMenu*>(c->FPopupMenu)) {
            menu->PopupAt(*this, P);
            return true;
        }
    }
    return false;
}

void TControl::Repaint()
{
    Invalidate();
    Update();
}

void TControl::BringToFront()
{
    if (!FParent)
        return;
    auto& list = FParent->FControls;
    // The control must be in its parent's list, since erasing the end iterator is undefined. The
    // end of the list is the front.
    list.erase(std::find(list.begin(), list.end(), this));
    list.push_back(this);
    // A control without a window of its own, or whose window is not made yet, is ordered by the
    // list alone.
    if (auto* self = dynamic_cast<TWinControl*>(this); self && self->HandleAllocated())
        Application()->WindowTable().SetZOrder(self->Handle(), list.size());
    Invalidate();
}

void TControl::SendToBack()
{
    if (!FParent)
        return;
    auto& list = FParent->FControls;
    list.erase(std::find(list.begin(), list.end(), this));
    list.insert(list.begin(), this);
    if (auto* self = dynamic_cast<TWinControl*>(this); self && self->HandleAllocated())
        Application()->WindowTable().SetZOrder(self->Handle(), 0);
    // The parent's area is invalidated, not just this control, because siblings that were covered
    // now lie on top.
    FParent->InvalidateArea(BoundsRect());
}

void TControl::Release()
{
    Application()->ReleaseComponent(this);
}

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam)
{
    TMessage message{Msg, WParam, LParam, 0};
    // The handler may free this control; nothing after this line touches it, as the result sits in
    // the local message.
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& Message)
{
    if (!FControlStyle.Contains(csDoubleClicks)) {
        switch (Message.Msg) {
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK: Message.Msg -= WM_LBUTTONDBLCLK - WM_LBUTTONDOWN; break;
        default: break;
        }
    }
    Dispatch(Message);
}

void TControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_LBUTTONDOWN: WMLButtonDown(Message); break;
    case WM_LBUTTONUP: WMLButtonUp(Message); break;
    case WM_LBUTTONDBLCLK: WMLButtonDblClk(Message); break;
    case WM_RBUTTONDOWN: WMRButtonDown(Message); break;
    case WM_RBUTTONUP: WMRButtonUp(Message); break;
    case WM_RBUTTONDBLCLK: WMRButtonDblClk(Message); break;
    case WM_MBUTTONDOWN: WMMButtonDown(Message); break;
    case WM_MBUTTONUP: WMMButtonUp(Message); break;
    case WM_MBUTTONDBLCLK: WMMButtonDblClk(Message); break;
    case WM_MOUSEMOVE: WMMouseMove(Message); break;
    case WM_MOUSEWHEEL: WMMouseWheel(Message); break;
    case CM_FONTCHANGED: CMFontChanged(Message); break;
    case CM_COLORCHANGED: CMColorChanged(Message); break;
    case CM_PARENTFONTCHANGED: CMParentFontChanged(Message); break;
    case CM_PARENTCOLORCHANGED: CMParentColorChanged(Message); break;
    case CM_TEXTCHANGED: CMTextChanged(Message); break;
    case CM_ENABLEDCHANGED: CMEnabledChanged(Message); break;
    case CM_VISIBLECHANGED: CMVisibleChanged(Message); break;
    case CM_MOUSEENTER: CMMouseEnter(Message); break;
    case CM_MOUSELEAVE: CMMouseLeave(Message); break;
    default: DefaultHandler(Message); break;
    }
}

void TControl::DefaultHandler(TMessage& Message)
{
    // Perform sends the turn through the parent's own WndProc, so it climbs level by level until
    // one uses it or no parent is left. The parameters need no conversion because the point is in
    // screen coordinates.
    if (Message.Msg == WM_MOUSEWHEEL && FParent)
        Message.Result = FParent->Perform(Message.Msg, Message.WParam, Message.LParam);
}

void TControl::Click()
{
    CallEvent(FOnClick, this);
}

void TControl::DblClick()
{
    CallEvent(FOnDblClick, this);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    CallEvent(FOnMouseDown, this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    CallEvent(FOnMouseUp, this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    CallEvent(FOnMouseMove, this, Shift, X, Y);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos)
{
    // Stays false when no handler sets it, which sends the turn on to the parent.
    bool handled = false;
    CallEvent(FOnMouseWheel, this, Shift, WheelDelta, MousePos, handled);
    return handled;
}

void TControl::Resize()
{
    CallEvent(FOnResize, this);
}

void TControl::Changed()
{
    // Dispatch has no case for this message here, so it ends in DefaultHandler without effect
    // unless a descendant handles it.
    Perform(CM_CHANGED);
}

void TControl::DoMouseDown(const TMessage& Message, TMouseButton Button, TShiftState Extra)
{
    const TPoint p = MousePos(Message);
    MouseDown(Button, KeysToShiftState(Message.WParam) + AltState() + Extra, p.X, p.Y);
}

void TControl::DoMouseUp(const TMessage& Message, TMouseButton Button)
{
    const TPoint p = MousePos(Message);
    MouseUp(Button, KeysToShiftState(Message.WParam) + AltState(), p.X, p.Y);
}

void TControl::WMLButtonDown(TMessage& Message)
{
    // Set before the event fires, since an OnMouseDown handler may free the control.
    if (FControlStyle.Contains(csClickEvents))
        FClicked = true;
    DoMouseDown(Message, mbLeft, {});
}

// Click (when the press began here and the release is inside), then MouseUp.
void TControl::WMLButtonUp(TMessage& Message)
{
    // Copied and cleared before Click, so a handler that throws or runs the message loop leaves no
    // stale press behind.
    const bool clicked = FClicked;
    FClicked = false;
    // On a 75 by 25 control, a press at (5, 5) released at (80, 10) gives no Click, but MouseUp
    // still fires with that point.
    if (clicked && ClientRect().Contains(MousePos(Message))) {
        const TAliveGuard alive(this);
        Click();
        if (!alive)
            return;
    }
    DoMouseUp(Message, mbLeft);
}

// DblClick, then MouseDown with ssDouble; the release that follows clicks nothing.
void TControl::WMLButtonDblClk(TMessage& Message)
{
    // FClicked is left alone here; the first click's release has already cleared it, which is why
    // the second release does not click.
    if (FControlStyle.Contains(csClickEvents)) {
        const TAliveGuard alive(this);
        DblClick();
        if (!alive)
            return;
    }
    DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMRButtonDown(TMessage& Message)
{
    DoMouseDown(Message, mbRight, {});
}
// The release of a right click opens the context menu, as on Windows.
void TControl::WMRButtonUp(TMessage& Message)
{
    const TAliveGuard alive(this);
    DoMouseUp(Message, mbRight);
    if (alive)
        ContextPopup(MousePos(Message));
}
void TControl::WMRButtonDblClk(TMessage& Message)
{
    DoMouseDown(Message, mbRight, {ssDouble});
}
void TControl::WMMButtonDown(TMessage& Message)
{
    DoMouseDown(Message, mbMiddle, {});
}
void TControl::WMMButtonUp(TMessage& Message)
{
    DoMouseUp(Message, mbMiddle);
}
void TControl::WMMButtonDblClk(TMessage& Message)
{
    DoMouseDown(Message, mbMiddle, {ssDouble});
}

void TControl::WMMouseMove(TMessage& Message)
{
    const TPoint p = MousePos(Message);
    MouseMove(KeysToShiftState(Message.WParam) + AltState(), p.X, p.Y);
}

// Word parameter: MK_ flags low, the signed turn high; the point is in screen coordinates.
void TControl::WMMouseWheel(TMessage& Message)
{
    // The cast restores the sign: a high word of 0xFF88 is 65416 unsigned and becomes -120.
    const int delta = static_cast<int16_t>(HiWord(Message.WParam));
    const TShiftState shift = KeysToShiftState(LoWord(Message.WParam)) + AltState();
    const TAliveGuard alive(this);
    // Setting the result needs no alive check because the message is not part of the control;
    // DefaultHandler reads FParent and does.
    if (DoMouseWheel(shift, delta, MousePos(Message)))
        Message.Result = 1;
    else if (alive)
        DefaultHandler(Message);
}

void TControl::CMFontChanged(TMessage&)
{
    Invalidate();
}
void TControl::CMColorChanged(TMessage&)
{
    Invalidate();
}

void TControl::CMParentFontChanged(TMessage&)
{
    if (FParentFont && FParent)
        AdoptParentFont();
}

void TControl::CMParentColorChanged(TMessage&)
{
    if (FParentColor && FParent)
        AdoptParentColor();
}

void TControl::CMTextChanged(TMessage&) {}
void TControl::CMEnabledChanged(TMessage&)
{
    Invalidate();
}
void TControl::CMVisibleChanged(TMessage&) {}
void TControl::CMMouseEnter(TMessage&) {}
void TControl::CMMouseLeave(TMessage&) {}

// A change of our own font ends following the parent's; AdoptParentFont
// turns it back on after its own change.
void TControl::FontChanged()
{
    FParentFont = false;
    Perform(CM_FONTCHANGED);
}

void TControl::AdoptParentFont()
{
    // Reads FParent unchecked, so callers test it first. A change reported by Assign runs
    // FontChanged, which clears FParentFont; the flag must therefore be set after this call.
    FFont.Assign(FParent->Font());
    FParentFont = true;
}

void TControl::AdoptParentColor()
{
    // Going through SetColor sends CM_COLORCHANGED only when the colour differs. SetColor clears
    // the flag on a change, so it is set again afterwards.
    SetColor(FParent->Color());
    FParentColor = true;
}

void TControl::Notification(TComponent* AComponent, TOperation Operation)
{
    TComponent::Notification(AComponent, Operation);
    // Clearing the field also keeps a later SetPopupMenu from calling RemoveFreeNotification on a
    // component that is gone.
    if (Operation == opRemove && AComponent == FPopupMenu)
        FPopupMenu = nullptr;
}

TComponent* TControl::GetParentComponent() const
{
    return FParent;
}

void TControl::SetParentComponent(TComponent* Value)
{
    // Null, or a component that is not a TWinControl, is ignored: this path never detaches the
    // control from its parent.
    if (auto* parent = dynamic_cast<TWinControl*>(Value))
        SetParent(parent);
}

}   // namespace vcl
