#pragma once
// TPopupWindow: a top-level window that opens next to a control of another
// window — a drop-down list, a menu, a hint — and is never clipped by that
// window. Its bounds are screen coordinates (the backend's: a desktop's
// pixels, or the headless backend's screen in memory).
//
// While popups of the menu kind are open, the application routes to them:
//   a press on one            -> to it; the popups opened after it close
//   a press anywhere else     -> every popup closes; the press goes no further
//   moves, releases, the wheel over one -> to it, wherever the press began
//   keys                      -> to the newest that takes them (PopupKey)
//   the application losing the focus -> every popup closes
// A hint (the tooltip kind) takes no input: a press or a key closes it and
// goes on as if it were not there.
#include "vcl/controls/form.h"

namespace vcl {

// Which side of the anchor a popup opens on when there is room.
enum TPopupSide : uint8_t {
    psBelow,   // under it, left edges lined up (above it, right edges lined up, without room)
    psRight,   // right of it, top edges lined up (left of it, bottom edges lined up, without room)
};

class TPopupWindow : public TForm {
public:
    TPopupWindow(TComponent* AOwner, TWindowKind Kind);
    ~TPopupWindow() override;

    TWindowKind WindowKind() const override { return FKind; }

    // Shows the window, Size large, beside Anchor (Control's client
    // coordinates) on Side, kept on the screen that holds the anchor.
    void Popup(TControl& Control, const TRect& Anchor, TSize Size, TPopupSide Side);
    // The control it opened for last, and the form (not a popup) under it.
    TControl* PopupControl() const { return FControl; }
    TForm* OwnerForm() const;
    void Notification(TComponent* AComponent, TOperation Operation) override;

    // The popup was closed from outside (a press elsewhere, the focus gone):
    // the base hides it; an owner that must know overrides it.
    virtual void Dismiss() { Hide(); }
    // Whether the keys (and typed text) go to PopupKey while this is the
    // newest popup open, rather than to the focused control.
    virtual bool HoldsKeyboard() const { return false; }
    virtual void PopupKey(WORD Key, TShiftState Shift)
    {
        (void)Key;
        (void)Shift;
    }

protected:
    void VisibleChanged() override;

private:
    TWindowKind FKind;
    TControl* FControl = nullptr;
};

// Where a point of Control's client area is on the screen.
TPoint ScreenPoint(const TControl& Control, TPoint P);

}   // namespace vcl
