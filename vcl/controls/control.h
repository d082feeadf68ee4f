#pragma once
// TControl: what every visible control has — geometry relative to its
// parent, visibility, enabled state, font and colour (which follow the
// parent's while ParentFont / ParentColor hold), one text, the mouse events
// and the message handlers that turn window messages into them. The window
// itself belongs to TWinControl.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "vcl/classes/component.h"
#include "vcl/classes/events.h"
#include "vcl/controls/control_events.h"
#include "vcl/controls/messages.h"
#include "vcl/controls/size_constraints.h"
#include "vcl/graphics/colors.h"
#include "vcl/graphics/font.h"
#include "vcl/graphics/types.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/classes/set.h"

namespace vcl {

class TWinControl;
class TControl;

// What a PopupMenu must be for a control to open it (the menus are a layer
// above the controls).
class TContextMenu : public TComponent {
public:
    using TComponent::TComponent;
    // Opens the menu at P of Control's client area.
    virtual void PopupAt(TControl& Control, TPoint P) = 0;
};

// A control used against its state: focusing a hidden one, a parent loop.
class EInvalidOperation : public Exception {
    using Exception::Exception;
};

// How a control fills its parent: stacked at an edge in creation order
// (alTop, then alBottom, alLeft, alRight), alClient takes what is left.
enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };
// The parent's edges a control without Align keeps its distance to as the
// parent is resized: both of a pair stretch it, one moves it with that
// edge, neither keeps it where it was in proportion (its middle moves by
// half the change).
enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
using TAnchors = TSet<TAnchorKind, 4>;
enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

enum TControlStyleFlag : uint8_t {
    csAcceptsControls,   // may parent other controls in the designer
    csClickEvents,       // a press and release inside fires Click
    csDoubleClicks,      // takes WM_xBUTTONDBLCLK; otherwise it arrives as a second press
};

using TControlStyle = TSet<TControlStyleFlag, 3>;

class TControl : public TComponent {
public:
    ~TControl() override;

    // Geometry, in the parent's client coordinates. Sizes below 0 become 0.
    int Left() const { return FLeft; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    int Top() const { return FTop; }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    int Width() const { return FWidth; }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    int Height() const { return FHeight; }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    void SetBoundsRect(const TRect& R) { SetBounds(R.Left, R.Top, R.Width(), R.Height()); }
    // Controls here have no frame: the client area is the whole control.
    virtual TRect ClientRect() const { return {0, 0, FWidth, FHeight}; }
    int ClientWidth() const { return ClientRect().Width(); }
    void SetClientWidth(int Value) { SetWidth(Value); }
    int ClientHeight() const { return ClientRect().Height(); }
    void SetClientHeight(int Value) { SetHeight(Value); }
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    // [akLeft, akTop] by default. The distances kept are those of the
    // bounds last given outside of anchoring, against the parent's size
    // then, so a parent shrunk and grown again gives back the same bounds.
    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    // Owned; bounds every size the control takes.
    TSizeConstraints* Constraints() { return &FConstraints; }
    const TSizeConstraints* Constraints() const { return &FConstraints; }

    // Screen coordinates are those of the top-level form's client area.
    TPoint ClientOrigin() const;
    TPoint ClientToScreen(TPoint P) const;
    TPoint ScreenToClient(TPoint P) const;

    TWinControl* Parent() const { return FParent; }
    // Raises EInvalidOperation when AParent is this control or inside it.
    virtual void SetParent(TWinControl* AParent);

    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Whether the control and every parent up to a top-level window are visible.
    bool Showing() const;
    virtual bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);

    // Owned. Changing it turns ParentFont off; a change reaches the
    // children that follow this font.
    TFont* Font() { return &FFont; }
    const TFont* Font() const { return &FFont; }
    void SetFont(const TFont* Value) { FFont.Assign(Value); }
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);

    // One text, shown as a caption or edited as text; a change sends CM_TEXTCHANGED.
    const std::string& Caption() const { return FText; }
    void SetCaption(const std::string& Value) { SetText(Value); }
    const std::string& Text() const { return FText; }
    void SetText(const std::string& Value);

    // A reference only (cleared when that component goes away). A right
    // click, the menu key or Shift+F10 opens it when it is a TContextMenu;
    // a control without one opens its parent's.
    TComponent* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TComponent* Value);

    // The text shown in a hint while the pointer rests on the control; a
    // control with none shows its parent's.
    const std::string& Hint() const { return FHint; }
    void SetHint(const std::string& Value) { FHint = Value; }
    // Whether a hint shows over the control; while ParentShowHint holds
    // (the default), the parent's answer. Setting it turns ParentShowHint off.
    bool ShowHint() const;
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value) { FParentShowHint = Value; }

    TControlStyle ControlStyle() const { return FControlStyle; }
    void SetControlStyle(TControlStyle Value) { FControlStyle = Value; }

    // Asks for a repaint of the whole control by the loop.
    virtual void Invalidate() = 0;
    // Paints at once what waits to be painted.
    virtual void Update() = 0;
    void Repaint();
    void BringToFront();
    void SendToBack();

    // Frees the control (a form as well) once the message being handled is
    // done, before the loop takes the next one: for a handler that ends its
    // own control or dialog. (Freeing it there directly is safe too.)
    void Release();

    // Runs the message through WndProc at once, with or without a window.
    LRESULT Perform(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    // The window procedure: turns double clicks into presses for controls
    // without csDoubleClicks, then dispatches to the message handlers.
    // Descendants may override it and call the inherited one.
    virtual void WndProc(TMessage& Message);
    // Where a message without a handler ends: a wheel turn goes on to the parent.
    virtual void DefaultHandler(TMessage& Message);

    const TNotifyEvent& OnClick() const { return FOnClick; }
    void SetOnClick(TNotifyEvent Value) { FOnClick = std::move(Value); }
    const TNotifyEvent& OnDblClick() const { return FOnDblClick; }
    void SetOnDblClick(TNotifyEvent Value) { FOnDblClick = std::move(Value); }
    const TMouseEvent& OnMouseDown() const { return FOnMouseDown; }
    void SetOnMouseDown(TMouseEvent Value) { FOnMouseDown = std::move(Value); }
    const TMouseEvent& OnMouseUp() const { return FOnMouseUp; }
    void SetOnMouseUp(TMouseEvent Value) { FOnMouseUp = std::move(Value); }
    const TMouseMoveEvent& OnMouseMove() const { return FOnMouseMove; }
    void SetOnMouseMove(TMouseMoveEvent Value) { FOnMouseMove = std::move(Value); }
    const TMouseWheelEvent& OnMouseWheel() const { return FOnMouseWheel; }
    void SetOnMouseWheel(TMouseWheelEvent Value) { FOnMouseWheel = std::move(Value); }
    const TNotifyEvent& OnResize() const { return FOnResize; }
    void SetOnResize(TNotifyEvent Value) { FOnResize = std::move(Value); }

    void Notification(TComponent* AComponent, TOperation Operation) override;
    TComponent* GetParentComponent() const override;
    void SetParentComponent(TComponent* Value) override;

protected:
    // Puts Value in place of Count bytes of the text at Pos, in place (the
    // rest is not copied), and sends CM_TEXTCHANGED as SetText does.
    void ReplaceText(size_t Pos, size_t Count, std::string_view Value);

    explicit TControl(TComponent* AOwner);

    // Dispatches a message to its handler; descendants with handlers of
    // their own extend it and pass the rest on.
    virtual void Dispatch(TMessage& Message);

    // The dynamic handlers: each fires its event.
    virtual void Click();
    virtual void DblClick();
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    // True when the turn was used; otherwise it goes on to the parent.
    virtual bool DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos);
    virtual void Resize();
    // Sends CM_CHANGED: the control's value changed.
    virtual void Changed();

    // Message handlers; overrides call the inherited one.
    virtual void WMLButtonDown(TMessage& Message);
    virtual void WMLButtonUp(TMessage& Message);
    virtual void WMLButtonDblClk(TMessage& Message);
    virtual void WMRButtonDown(TMessage& Message);
    virtual void WMRButtonUp(TMessage& Message);
    virtual void WMRButtonDblClk(TMessage& Message);
    virtual void WMMButtonDown(TMessage& Message);
    virtual void WMMButtonUp(TMessage& Message);
    virtual void WMMButtonDblClk(TMessage& Message);
    virtual void WMMouseMove(TMessage& Message);
    virtual void WMMouseWheel(TMessage& Message);
    virtual void CMFontChanged(TMessage& Message);
    virtual void CMColorChanged(TMessage& Message);
    virtual void CMParentFontChanged(TMessage& Message);
    virtual void CMParentColorChanged(TMessage& Message);
    virtual void CMTextChanged(TMessage& Message);
    virtual void CMEnabledChanged(TMessage& Message);
    virtual void CMVisibleChanged(TMessage& Message);
    virtual void CMMouseEnter(TMessage& Message);
    virtual void CMMouseLeave(TMessage& Message);

    // Opens the PopupMenu of this control or the nearest parent that has
    // one, at P (client coordinates); true when one opened.
    bool ContextPopup(TPoint P);
    // Hooks for the window: the bounds, visibility or enabled state changed.
    virtual void BoundsChanged(const TRect& OldBounds, bool Resized) = 0;
    virtual void VisibleChanged() = 0;
    virtual void EnabledChanged() = 0;
    virtual void ParentChanged(TWinControl* OldParent) = 0;
    // The enabled state of the window itself (Enabled may be overridden).
    bool EnabledFlag() const { return FEnabled; }

private:
    friend class TWinControl;

    void FontChanged();
    // The bounds and the parent's client size that anchoring starts from.
    void RememberAnchorBase();
    // Moves and sizes the control as its anchors ask for the parent's size now.
    void FollowParentSize();
    void AdoptParentFont();
    void AdoptParentColor();
    void DoMouseDown(const TMessage& Message, TMouseButton Button, TShiftState Extra);
    void DoMouseUp(const TMessage& Message, TMouseButton Button);

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAlign FAlign = alNone;
    TAnchors FAnchors{akLeft, akTop};
    TRect FAnchorBounds;
    TSize FAnchorParentSize;
    bool FAnchoring = false;   // the bounds being set come from the anchors
    TSizeConstraints FConstraints;
    bool FVisible = true;
    bool FEnabled = true;
    TFont FFont;
    bool FParentFont = true;
    TColor FColor = clWindow;
    bool FParentColor = true;
    std::string FText;
    TComponent* FPopupMenu = nullptr;
    std::string FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TControlStyle FControlStyle{csClickEvents, csDoubleClicks};
    bool FClicked = false;   // a left press began inside; its release may click
    TNotifyEvent FOnClick, FOnDblClick, FOnResize;
    TMouseEvent FOnMouseDown, FOnMouseUp;
    TMouseMoveEvent FOnMouseMove;
    TMouseWheelEvent FOnMouseWheel;
};

}   // namespace vcl
