#pragma once
// TButtonControl: what push buttons, check boxes and radio buttons share.
//   left press inside -> shown pressed while the pointer stays inside
//   released inside   -> Click (a quick second press is a press, not a double click)
//   Space down / up   -> shown pressed / Click
//   Alt + the caption's accelerator, anywhere on the form, or the key
//   alone while a button control has the focus -> AcceleratorPressed
// The caption's & marks the accelerator (text_layout.h).
#include <vector>

#include "vcl/controls/custom_control.h"
#include "vcl/graphics/canvas.h"

namespace vcl {

class TButtonControl : public TCustomControl {
public:
    explicit TButtonControl(TComponent* AOwner);

protected:
    // Whether the control is held down by the mouse (inside) or by Space.
    bool Pressed() const { return (FMouseDown && FMouseInside) || FSpaceDown; }
    // What the accelerator does; the base clicks.
    virtual void AcceleratorPressed();

    void Dispatch(TMessage& Message) override;
    void KeyDown(WORD& Key, TShiftState Shift) override;
    void KeyUp(WORD& Key, TShiftState Shift) override;
    // Space is used by KeyDown and KeyUp; a letter or digit is an accelerator.
    void KeyPress(char& Key) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    // The pressed look ends before Click, so a dialog the click opens shows the control up.
    void WMLButtonUp(TMessage& Message) override;
    void WMSetFocus(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    // Nothing: Paint covers the whole control.
    void EraseBackground(HDC DC) override;

private:
    void SetPressedLook(bool Mouse, bool Inside, bool Space);

    bool FMouseDown = false, FMouseInside = false, FSpaceDown = false;
};

// A raised button face, or a flat pressed one; Rect shrinks to the face
// inside the frame, which is filled with clBtnFace.
void DrawButtonFace(TCanvas& Canvas, TRect& Rect, bool Down);
// A disc of Diameter pixels with its bounding square's top-left corner at
// Corner, as a polygon for TCanvas::Polygon.
std::vector<TPoint> DiscPolygon(TPoint Corner, int Diameter);

}   // namespace vcl
