#include "vcl/controls/win_control.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "vcl/controls/application.h"
#include "vcl/controls/form.h"
#include "vcl/controls/winapi.h"
#include "vcl/graphics/gdi.h"

namespace vcl {

namespace {

// BeginPaint .. EndPaint around a paint, also when it throws.
class TPaintDC {
public:
    explicit TPaintDC(HWND Wnd) : FWnd(Wnd), FDC(BeginPaint(Wnd)) {}
    ~TPaintDC() { EndPaint(FWnd, FDC); }
    // A copy would end the same paint twice.
    TPaintDC(const TPaintDC&) = delete;
    TPaintDC& operator=(const TPaintDC&) = delete;
    HDC DC() const { return FDC; }

private:
    HWND FWnd;
    HDC FDC;
};

// Letters and digits name accelerators (a caption's &-marked character).
bool IsAcceleratorKey(WORD Key)
{
    return (Key >= 'A' && Key <= 'Z') || (Key >= '0' && Key <= '9');
}

bool IsDestroying(const TComponent* Component)
{
    return Component->ComponentState().Contains(csDestroying);
}

}   // namespace

TForm* GetParentForm(const TControl* Control)
{
    if (!Control)
        return nullptr;
    while (Control->Parent())
        Control = Control->Parent();
    return dynamic_cast<TForm*>(const_cast<TControl*>(Control));
}

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner) {}

TWinControl::~TWinControl()
{
    // Comes first so that RemoveControl and RequestAlign skip repainting and layout while the
    // children go. The children are deleted here, while this object is still a whole TWinControl,
    // because each one takes itself off its parent.
    Destroying();
    DestroyControls();
    SetParent(nullptr);
    // A top-level control has no parent to leave, so its window is given up here; if the window is
    // already gone, the call returns at once.
    DestroyHandle();
}

HWND TWinControl::Handle()
{
    if (!FHandle)
        CreateHandle();
    return FHandle;
}

// The parent's window first; making it makes ours too, with its other children.
void TWinControl::CreateHandle()
{
    const HWND parentWnd = FParent ? FParent->Handle() : 0;
    // Making the parent's window runs the parent's loop over its children, which may have made
    // this one already; going on would create a second.
    if (FHandle)
        return;
    TWindowTable& table = Application()->WindowTable();
    FHandle = table.Create(this, parentWnd, BoundsRect(), Visible(), EnabledFlag());
    if (FParent) {
        // Our place in the z-order is our place among the siblings that have
        // windows. A new window starts on top, which is that place for the
        // last control and while the parent makes its children's windows in
        // order; only a control with later siblings that have windows counts.
        if (!FParent->FCreatingChildren && FParent->FControls.back() != this) {
            // Counts windows, not controls: with siblings A, a windowless label, this one and C,
            // below is 1, the place between the windows of A and C.
            size_t below = 0;
            for (TControl* c : FParent->FControls) {
                if (c == this)
                    break;
                if (auto* w = dynamic_cast<TWinControl*>(c); w && w->FHandle)
                    ++below;
            }
            table.SetZOrder(FHandle, below);
        }
    } else {
        table.Find(FHandle)->Surface = BackBuffer();
    }
    Invalidate();
    // BoundsChanged sends no WM_SIZE while there is no window, so the size reached until now is
    // announced here.
    Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(Width(), Height()));
    // A copy, so that a child added by a handler cannot invalidate the loop's iterators.
    const std::vector<TControl*> children = FControls;
    // While this is set, the children skip the z-order count above, which would scan the siblings
    // again for each of them. The previous value is put back on both ways out.
    const bool creating = std::exchange(FCreatingChildren, true);
    try {
        for (TControl* c : children) {
            if (auto* w = dynamic_cast<TWinControl*>(c))
                w->CreateHandle();
        }
    } catch (...) {
        FCreatingChildren = creating;
        throw;
    }
    FCreatingChildren = creating;
}

void TWinControl::DestroyHandle()
{
    if (!FHandle)
        return;
    for (TControl* c : FControls) {
        if (auto* w = dynamic_cast<TWinControl*>(c))
            w->DestroyHandle();
    }
    TApplication* app = Application();
    // Capture and timers are held by handle outside the window table, so both are let go along
    // with the window.
    if (app->Input().Capture() == FHandle)
        app->Input().ReleaseCapture();
    app->WindowTable().Destroy(FHandle, [app](HWND Wnd) { app->Timers().KillAll(Wnd); });
    FHandle = 0;
}

void TWinControl::DestroyControls()
{
    // Each child leaves FControls as it goes.
    while (!FControls.empty())
        delete FControls.back();
}

TControl* TWinControl::Controls(int Index) const
{
    if (Index < 0 || Index >= ControlCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FControls[static_cast<size_t>(Index)];
}

bool TWinControl::ContainsControl(const TControl* Control) const
{
    for (const TControl* c = Control; c; c = c->Parent()) {
        if (c == this)
            return true;
    }
    return false;
}

void TWinControl::InsertControl(TControl* Control)
{
    // The end of the list is the top of the z-order, and a new windowed child likewise comes last
    // in the tab order.
    FControls.push_back(Control);
    Control->FParent = this;
    if (auto* w = dynamic_cast<TWinControl*>(Control))
        FTabList.push_back(w);
}

void TWinControl::RemoveControl(TControl* Control)
{
    // The form is told while Control's parent chain is still intact.
    if (TForm* form = GetParentForm(this))
        form->ControlRemoved(Control);
    if (Control->Visible() && !IsDestroying(this))
        InvalidateArea(Control->BoundsRect());
    // From the end: the newest goes first when a parent frees them all.
    if (const auto it = std::find(FControls.rbegin(), FControls.rend(), Control); it != FControls.rend())
        FControls.erase(std::next(it).base());
    // A reverse iterator's base() points one element further on, so it is advanced first to make
    // erase hit the element found.
    if (const auto it = std::find(FTabList.rbegin(), FTabList.rend(), Control); it != FTabList.rend())
        FTabList.erase(std::next(it).base());
    Control->FParent = nullptr;
    // Aligned siblings divide one area among them, so the space this one leaves has to be shared
    // out again.
    if (Control->Align() != alNone)
        RequestAlign();
}

// A window follows its control: under a parent with a window it has one
// too; without a parent only a top-level window (a form) keeps one.
void TWinControl::ParentChanged(TWinControl*)
{
    if (FParent && FParent->HandleAllocated()) {
        if (!FHandle) {
            CreateHandle();
            return;
        }
        // The handle stays the same, so timers set on it go on running under the new parent.
        Application()->WindowTable().SetParent(FHandle, FParent->FHandle);
        Invalidate();
        return;
    }
    // Without a parent window to sit in, the old window goes. A control with a back buffer and no
    // parent then gets a new top-level one.
    DestroyHandle();
    if (!FParent && BackBuffer())
        CreateHandle();
}

void TWinControl::NotifyControls(UINT Msg)
{
    const std::vector<TControl*> children = FControls;
    for (TControl* c : children)
        c->Perform(Msg);
}

void TWinControl::InvalidateArea(const TRect& R)
{
    if (FHandle)
        Application()->WindowTable().Invalidate(FHandle, &R);
}

void TWinControl::Invalidate()
{
    if (FHandle)
        Application()->WindowTable().Invalidate(FHandle, nullptr);
}

void TWinControl::Update()
{
    if (FHandle)
        UpdateWindow(FHandle);
}

void TWinControl::BoundsChanged(const TRect& OldBounds, bool Resized)
{
    if (FHandle) {
        Application()->WindowTable().Find(FHandle)->Bounds = BoundsRect();
        // The parent repaints the old area, since the move may have uncovered part of it.
        if (FParent)
            FParent->InvalidateArea(OldBounds);
        Invalidate();
        if (Resized)
            Perform(WM_SIZE, SIZE_RESTORED, MakeLParam(Width(), Height()));
    }
    // Puts an aligned control back in its place after its bounds were set by hand. When the
    // parent's own Realign set them, FAligning makes this request do nothing, which ends the
    // recursion.
    if (FParent && Align() != alNone)
        FParent->RequestAlign();
}

void TWinControl::VisibleChanged()
{
    // A hidden window cannot paint over the spot it leaves, so the parent repaints it.
    if (FHandle) {
        Application()->WindowTable().Find(FHandle)->Visible = Visible();
        if (Visible())
            Invalidate();
        else if (FParent)
            FParent->InvalidateArea(BoundsRect());
    }
    if (!Visible())
        FocusLost();
}

void TWinControl::EnabledChanged()
{
    if (FHandle)
        Application()->WindowTable().Find(FHandle)->Enabled = EnabledFlag();
    if (!EnabledFlag())
        FocusLost();
}

// A hidden or disabled control cannot keep the focus: the form takes it.
void TWinControl::FocusLost()
{
    TForm* form = GetParentForm(this);
    // The focus may sit on a control deeper inside this one, hence the test for containment rather
    // than equality. A form that is itself hidden or disabled keeps its focused control.
    if (form && form != this && form->FFocused && ContainsControl(form->FFocused))
        form->SetFocusedControl(nullptr);
}

void TWinControl::SetFocus()
{
    if (!CanFocus())
        throw EInvalidOperation("Cannot focus a disabled or invisible window");
    // CanFocus has already made sure there is a form. A form focusing itself passes nullptr,
    // meaning that none of its controls has the focus.
    TForm* form = GetParentForm(this);
    form->SetFocusedControl(form == this ? nullptr : this);
}

bool TWinControl::Focused() const
{
    return FHandle != 0 && FHandle == GetFocus();
}

bool TWinControl::CanFocus() const
{
    const TForm* form = GetParentForm(this);
    if (!form)
        return false;
    for (const TControl* c = this; c; c = c->Parent()) {
        if (!c->Visible() || !c->EnabledFlag())
            return false;
    }
    return true;
}

int TWinControl::TabOrder() const
{
    if (!FParent)
        return -1;
    const auto& list = FParent->FTabList;
    // Counts windowed siblings only, whatever their TabStop, since InsertControl puts no others in
    // the list.
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TWinControl::SetTabOrder(int Value)
{
    if (!FParent)
        return;
    auto& list = FParent->FTabList;
    // The list holds at least this control, so size() - 1 cannot wrap. With three entries, -5
    // becomes 0 and 9 becomes 2.
    const size_t index = std::clamp<size_t>(static_cast<size_t>(std::max(Value, 0)), 0, list.size() - 1);
    if (list[index] == this)   // already there, as a form file read in order finds it
        return;
    list.erase(std::find(list.begin(), list.end(), this));
    // The index is the place after the removal: moving A to 1 in A B C leaves B C first, then
    // gives B A C.
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), this);
}

void TWinControl::RequestAlign()
{
    if (!FAligning && !IsDestroying(this))
        Realign();
}

void TWinControl::Realign()
{
    if (FAligning)
        return;
    struct TAligningScope {   // a WM_SIZE handler may throw
        bool& Flag;
        explicit TAligningScope(bool& F) : Flag(F) { Flag = true; }
        ~TAligningScope() { Flag = false; }
    } scope(FAligning);
    TRect rest = ClientRect();
    AdjustClientRect(rest);
    const std::vector<TControl*> children = FControls;
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
        for (TControl* c : children) {
            if (c->Align() != align || !c->Visible())
                continue;
            const int w = c->Width(), h = c->Height();
            switch (align) {
            case alTop:
                c->SetBounds(rest.Left, rest.Top, rest.Width(), h);
                rest.Top += h;
                break;
            case alBottom:
                c->SetBounds(rest.Left, rest.Bottom - h, rest.Width(), h);
                rest.Bottom -= h;
                break;
            case alLeft:
                c->SetBounds(rest.Left, rest.Top, w, rest.Height());
                rest.Left += w;
                break;
            case alRight:
                c->SetBounds(rest.Right - w, rest.Top, w, rest.Height());
                rest.Right -= w;
                break;
            default: c->SetBounds(rest.Left, rest.Top, rest.Width(), rest.Height()); break;
            }
        }
    }
    for (TControl* c : children)
        c->FollowParentSize();
}

void TWinControl::AdjustClientRect(TRect&) const {}

void TWinControl::PaintWindow(HDC) {}

void TWinControl::Dispatch(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SIZE: WMSize(Message); break;
    case WM_PAINT: WMPaint(Message); break;
    case WM_TIMER: WMTimer(Message); break;
    case WM_KEYDOWN: WMKeyDown(Message); break;
    case WM_KEYUP: WMKeyUp(Message); break;
    case WM_CHAR: {
        const TAliveGuard alive(this);
        WMChar(Message);
        if (alive)
            PassDialogKey(Message);
        break;
    }
    case WM_SETFOCUS: WMSetFocus(Message); break;
    case WM_KILLFOCUS: WMKillFocus(Message); break;
    case WM_CLOSE: WMClose(Message); break;
    case CM_ENTER: CMEnter(Message); break;
    case CM_EXIT: CMExit(Message); break;
    default: TControl::Dispatch(Message); break;
    }
}

void TWinControl::WMSize(TMessage&)
{
    // Children are laid out first, so Resize runs with them already in place.
    Realign();
    Resize();
}

void TWinControl::WMPaint(TMessage&)
{
    if (!FHandle)
        return;
    const TPaintDC paint(FHandle);
    EraseBackground(paint.DC());
    PaintWindow(paint.DC());
}

void TWinControl::EraseBackground(HDC DC)
{
    FillClip(DC, Color());
}

void TWinControl::WMTimer(TMessage&) {}

// Tab (without Ctrl or Alt) that KeyDown left alone moves the focus; the
// Result of 1 tells the router not to type a tab character. Alt with a
// letter or digit is an accelerator for the form's controls (CM_DIALOGCHAR).
void TWinControl::WMKeyDown(TMessage& Message)
{
    WORD key = static_cast<WORD>(Message.WParam);
    const TShiftState shift = KeyboardShiftState();
    const TAliveGuard alive(this);
    FDialogKey = 0;
    KeyDown(key, shift);
    Message.WParam = key;
    if (!alive)
        return;
    // The menu key and Shift+F10 open the context menu in the control's middle.
    const bool menuKey = key == VK_APPS || (key == VK_F10 && shift == TShiftState{ssShift});
    if (menuKey && ContextPopup({Width() / 2, Height() / 2})) {
        Message.Result = 1;
        return;
    }
    if (shift.Contains(ssAlt) && !shift.Contains(ssCtrl) && IsAcceleratorKey(key)) {
        if (TForm* form = GetParentForm(this)) {
            TMessage accelerator{CM_DIALOGCHAR, key, 0, 0};
            if (form->BroadcastUntilTaken(accelerator))
                Message.Result = 1;
        }
        return;
    }
    const bool plain = !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    FDialogKey = plain && (key == VK_RETURN || key == VK_ESCAPE) ? key : 0;
    if (key != VK_TAB || !plain)
        return;
    if (TForm* form = GetParentForm(this)) {
        form->SelectNext(this, !shift.Contains(ssShift));
        Message.Result = 1;
    }
}

void TWinControl::PassDialogKey(const TMessage& Message)
{
    const WORD key = std::exchange(FDialogKey, WORD{0});
    const auto typed = static_cast<char>(Message.WParam);
    if (!key || typed != (key == VK_RETURN ? '\r' : '\x1b') || WantsKey(typed))
        return;
    if (TForm* form = GetParentForm(this)) {
        TMessage dialogKey{CM_DIALOGKEY, key, 0, 0};
        form->BroadcastUntilTaken(dialogKey);
    }
}

bool TWinControl::WantsKey(char) const
{
    return false;
}

bool TWinControl::BroadcastUntilTaken(TMessage& Message)
{
    const TAliveGuard alive(this);
    const std::vector<TControl*> children = FControls;
    for (TControl* c : children) {
        if (!alive)
            return true;   // a handler freed us: the message was taken
        if (!c->Visible() || !c->EnabledFlag())
            continue;
        const TAliveGuard child(c);
        c->WndProc(Message);
        if (Message.Result != 0)
            return true;
        auto* w = child ? dynamic_cast<TWinControl*>(c) : nullptr;
        if (w && w->BroadcastUntilTaken(Message))
            return true;
    }
    return false;
}

void TWinControl::WMKeyUp(TMessage& Message)
{
    WORD key = static_cast<WORD>(Message.WParam);
    KeyUp(key, KeyboardShiftState());
    Message.WParam = key;
}

// The character is one byte of UTF-8; KeyPress may change it, and 0 swallows it.
void TWinControl::WMChar(TMessage& Message)
{
    char key = static_cast<char>(Message.WParam);
    KeyPress(key);
    // Goes through unsigned char because plain char may be signed: the byte 0xC3 has to come back
    // as 195, not as a sign-extended value.
    Message.WParam = static_cast<unsigned char>(key);
}

void TWinControl::WMSetFocus(TMessage&) {}
void TWinControl::WMKillFocus(TMessage&) {}
void TWinControl::WMClose(TMessage&) {}
void TWinControl::CMEnter(TMessage&)
{
    DoEnter();
}
void TWinControl::CMExit(TMessage&)
{
    DoExit();
}

void TWinControl::CMFontChanged(TMessage& Message)
{
    TControl::CMFontChanged(Message);
    // Sent after the base class has dealt with the change, so the children hear of it last.
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message)
{
    TControl::CMColorChanged(Message);
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::KeyDown(WORD& Key, TShiftState Shift)
{
    CallEvent(FOnKeyDown, this, Key, Shift);
}

void TWinControl::KeyPress(char& Key)
{
    CallEvent(FOnKeyPress, this, Key);
}

void TWinControl::KeyUp(WORD& Key, TShiftState Shift)
{
    CallEvent(FOnKeyUp, this, Key, Shift);
}

void TWinControl::DoEnter()
{
    CallEvent(FOnEnter, this);
}

void TWinControl::DoExit()
{
    CallEvent(FOnExit, this);
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    // When this control is the root, the base class reports its children too, ahead of the
    // controls below.
    if (Root == this)
        TComponent::GetChildren(Proc, Root);
    for (TControl* c : FControls) {
        // A child with another owner, such as a part that a control made and owns itself, is left
        // out.
        if (c->Owner() == Root)
            Proc(c);
    }
}

}   // namespace vcl
