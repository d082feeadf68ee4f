#pragma once
// TCustomControl: a windowed control that draws itself with a canvas in Paint.
#include "vcl/controls/win_control.h"
#include "vcl/graphics/canvas.h"

namespace vcl {

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner);

    // During Paint: the part of the window being painted, with the font set
    // to the control's Font and the brush to its Color. Elsewhere: the whole
    // window as it stands (nothing is drawn while it has no window or no
    // form), still good for measuring text.
    TCanvas* Canvas() { return FPainting ? &FCanvas : WindowCanvas(); }

protected:
    // Reads state and draws; the background is already filled with Color.
    virtual void Paint();
    void PaintWindow(HDC DC) override;

private:
    // The canvas on the whole window, outside a paint.
    TCanvas* WindowCanvas();

    TCanvas FCanvas;
    TDeviceContext FWindowDC;   // the canvas's context outside a paint
    bool FPainting = false;
};

}   // namespace vcl
