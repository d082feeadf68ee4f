#pragma once
// TWinControl: a control with a window. The window is made when the control
// first needs one: when it is put on a parent that has a window, or when
// Handle() is asked for. It then gets WM_SIZE with its size, as every later
// size change does; without a window (in a constructor, say) sizes change
// silently. Taken off its parent, a control loses its window (and the
// window's timers). A TWinControl parents other controls and destroys them
// with itself; it takes the focus and the keys.
#include <vector>

#include "vcl/controls/control.h"
#include "vcl/controls/control_events.h"
#include "vcl/controls/messages.h"
#include "vcl/graphics/device_context.h"

namespace vcl {

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    // Destroys the child controls first (whoever owns them), then leaves
    // the parent and gives up the window.
    ~TWinControl() override;

    // The window, made on first use (with the parent's, when the parent has none yet).
    HWND Handle();
    bool HandleAllocated() const { return FHandle != 0; }
    void HandleNeeded() { Handle(); }

    // Child controls, bottom of the z-order first.
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int Index) const;
    // True for this control and every control inside it.
    bool ContainsControl(const TControl* Control) const;

    // Moves the focus here; raises EInvalidOperation when CanFocus is false.
    virtual void SetFocus();
    virtual bool Focused() const;
    // On a shown form, with this control and its parents visible and enabled.
    bool CanFocus() const;
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }
    // The place among the parent's controls that Tab visits in turn; -1 without a parent.
    int TabOrder() const;
    void SetTabOrder(int Value);

    void Invalidate() override;
    void Update() override;

    const TNotifyEvent& OnEnter() const { return FOnEnter; }
    void SetOnEnter(TNotifyEvent Value) { FOnEnter = std::move(Value); }
    const TNotifyEvent& OnExit() const { return FOnExit; }
    void SetOnExit(TNotifyEvent Value) { FOnExit = std::move(Value); }
    const TKeyEvent& OnKeyDown() const { return FOnKeyDown; }
    void SetOnKeyDown(TKeyEvent Value) { FOnKeyDown = std::move(Value); }
    const TKeyPressEvent& OnKeyPress() const { return FOnKeyPress; }
    void SetOnKeyPress(TKeyPressEvent Value) { FOnKeyPress = std::move(Value); }
    const TKeyEvent& OnKeyUp() const { return FOnKeyUp; }
    void SetOnKeyUp(TKeyEvent Value) { FOnKeyUp = std::move(Value); }

    // Form files: child controls owned by Root, nested in their parent.
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    // Sends Message to every visible, enabled control inside this one,
    // depth first in z-order, until one sets its Result; true when one did.
    bool BroadcastUntilTaken(TMessage& Message);

protected:
    void Dispatch(TMessage& Message) override;

    // Key handlers, before the key takes effect: Key set to 0 swallows it.
    // Enter or Escape that both KeyDown and KeyPress leave alone goes on to
    // the form as CM_DIALOGKEY, for its default or cancel button.
    virtual void KeyDown(WORD& Key, TShiftState Shift);
    virtual void KeyPress(char& Key);
    virtual void KeyUp(WORD& Key, TShiftState Shift);
    virtual void DoEnter();
    virtual void DoExit();
    // Whether the control takes Enter ('\r') or Escape (27) for itself (a
    // memo's line break), so that they do not reach the form's buttons.
    virtual bool WantsKey(char Key) const;

    // Lays out the children with an Align other than alNone, inside
    // ClientRect as AdjustClientRect shrinks it, then moves the others as
    // their Anchors ask.
    void Realign();
    // The part of the client area aligned children fill; the base leaves it whole.
    virtual void AdjustClientRect(TRect& Rect) const;
    // Fills the part of DC's clip that PaintWindow will not cover; the base
    // fills all of it with Color. A control that paints every pixel of some
    // part itself leaves that part out, so no pixel is written twice.
    virtual void EraseBackground(HDC DC);
    // Draws the control into DC inside WM_PAINT, after EraseBackground.
    // The base draws nothing more.
    virtual void PaintWindow(HDC DC);
    // The pixels a top-level window paints into; a form gives its back buffer.
    virtual TPixelSurface* BackBuffer() { return nullptr; }
    // Gives up the window and those of the children.
    void DestroyHandle();
    // Frees every child control.
    void DestroyControls();

    virtual void WMSize(TMessage& Message);
    virtual void WMPaint(TMessage& Message);
    virtual void WMTimer(TMessage& Message);
    virtual void WMKeyDown(TMessage& Message);
    virtual void WMKeyUp(TMessage& Message);
    virtual void WMChar(TMessage& Message);
    virtual void WMSetFocus(TMessage& Message);
    virtual void WMKillFocus(TMessage& Message);
    virtual void WMClose(TMessage& Message);
    virtual void CMEnter(TMessage& Message);
    virtual void CMExit(TMessage& Message);
    void CMFontChanged(TMessage& Message) override;
    void CMColorChanged(TMessage& Message) override;

    void BoundsChanged(const TRect& OldBounds, bool Resized) override;
    void VisibleChanged() override;
    void EnabledChanged() override;
    void ParentChanged(TWinControl* OldParent) override;

private:
    friend class TControl;
    friend class TForm;

    void CreateHandle();
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);
    void NotifyControls(UINT Msg);
    void InvalidateArea(const TRect& R);
    void RequestAlign();
    void FocusLost();
    // After WM_CHAR: Enter or Escape left alone since its key went down goes to the form.
    void PassDialogKey(const TMessage& Message);

    HWND FHandle = 0;
    std::vector<TControl*> FControls;
    std::vector<TWinControl*> FTabList;
    bool FTabStop = false;
    bool FAligning = false;
    bool FCreatingChildren = false;   // CreateHandle is making the children's windows in order
    WORD FDialogKey = 0;              // Enter or Escape whose down no handler took
    TNotifyEvent FOnEnter, FOnExit;
    TKeyEvent FOnKeyDown, FOnKeyUp;
    TKeyPressEvent FOnKeyPress;
};

// The form a control sits on (the top of its parent chain), nullptr when
// that is no form.
class TForm;
TForm* GetParentForm(const TControl* Control);

}   // namespace vcl
