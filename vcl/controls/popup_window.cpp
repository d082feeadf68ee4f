/*
 * Places popup windows on the screen and ties their lifetime to the control they opened for. Popup
 * turns the control's anchor into screen coordinates, lets Place choose the corner, then sets the
 * bounds and shows the window. Each visibility change is passed on to the application, whose list
 * of open popups steers input.
 */
#include "vcl/controls/popup_window.h"

#include <algorithm>

#include "vcl/controls/application.h"

namespace vcl {

namespace {

// The top-left corner of a Size-large window beside Anchor (screen
// coordinates) on Side, flipped where Screen has no room, then moved onto it.
TPoint Place(const TRect& Anchor, TSize Size, TPopupSide Side, const TRect& Screen)
{
    TPoint p;
    if (Side == psBelow) {
        // Flips above only when below lacks room and above has it: with a screen 0 to 600, an
        // anchor 560 to 580 and a height of 100, 680 is too far, so Y becomes 460.
        p.Y = Anchor.Bottom + Size.cy <= Screen.Bottom || Anchor.Top - Size.cy < Screen.Top ? Anchor.Bottom
                                                                                            : Anchor.Top - Size.cy;
        p.X = Anchor.Left + Size.cx <= Screen.Right ? Anchor.Left : Anchor.Right - Size.cx;
    } else {
        p.X = Anchor.Right + Size.cx <= Screen.Right || Anchor.Left - Size.cx < Screen.Left ? Anchor.Right
                                                                                            : Anchor.Left - Size.cx;
        p.Y = Anchor.Top + Size.cy <= Screen.Bottom ? Anchor.Top : Anchor.Bottom - Size.cy;
    }
    // The outer max wins, so a window larger than the screen keeps its left and top edges visible.
    p.X = std::max(Screen.Left, std::min(p.X, Screen.Right - Size.cx));
    p.Y = std::max(Screen.Top, std::min(p.Y, Screen.Bottom - Size.cy));
    return p;
}

}   // namespace

TPoint TBackend::ScreenOrigin(const TForm& Form)
{
    // Serves backends whose forms stand at their own bounds; the SDL backend asks the window
    // system for ordinary forms and falls back to this for popups.
    return {Form.Left(), Form.Top()};
}

TPoint ScreenPoint(const TControl& Control, TPoint P)
{
    const TForm* form = GetParentForm(&Control);
    const TPoint origin = form ? Application()->Backend().ScreenOrigin(*form) : TPoint{};
    const TPoint inForm = Control.ClientToScreen(P);
    return {origin.X + inForm.X, origin.Y + inForm.Y};
}

TPopupWindow::TPopupWindow(TComponent* AOwner, TWindowKind Kind) : TForm(AOwner), FKind(Kind)
{
    SetColor(clWindow);
}

TPopupWindow::~TPopupWindow()
{
    // Needed here because a virtual call from the base destructor no longer reaches this class's
    // VisibleChanged.
    Application()->PopupHidden(this);
}

void TPopupWindow::Popup(TControl& Control, const TRect& Anchor, TSize Size, TPopupSide Side)
{
    const TPoint topLeft = ScreenPoint(Control, {Anchor.Left, Anchor.Top});
    const TRect anchor = Bounds(topLeft.X, topLeft.Y, Anchor.Width(), Anchor.Height());
    const TPoint p = Place(anchor, Size, Side, Application()->Backend().ScreenRect(topLeft));
    // A popup that moves opens anew, so that its window appears where it now belongs.
    if (Visible() && (p.X != Left() || p.Y != Top() || Size.cx != Width() || Size.cy != Height()))
        Hide();
    SetBounds(p.X, p.Y, Size.cx, Size.cy);
    // Reopening for the same control keeps the one registration; a new control replaces it, so the
    // old one's end no longer closes this popup.
    if (FControl != &Control) {
        if (FControl)
            FControl->RemoveFreeNotification(this);
        FControl = &Control;
        Control.FreeNotification(this);
    }
    Show();
}

TForm* TPopupWindow::OwnerForm() const
{
    TForm* form = GetParentForm(FControl);
    const auto* popup = dynamic_cast<const TPopupWindow*>(form);
    // Climbs through nested popups: a submenu opened from a menu on a form yields that form.
    return popup ? popup->OwnerForm() : form;
}

// A popup whose control goes away closes.
void TPopupWindow::Notification(TComponent* AComponent, TOperation Operation)
{
    TForm::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FControl) {
        // Cleared before Hide, so nothing that hiding sets off can reach the dying control.
        FControl = nullptr;
        Hide();
    }
}

void TPopupWindow::VisibleChanged()
{
    TForm::VisibleChanged();
    if (Visible())
        Application()->PopupShown(this);
    else
        Application()->PopupHidden(this);
}

}   // namespace vcl
