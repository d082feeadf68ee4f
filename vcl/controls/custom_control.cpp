#include "vcl/controls/custom_control.h"

#include "vcl/controls/application.h"

namespace vcl {

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}

TCanvas* TCustomControl::WindowCanvas()
{
    if (HandleAllocated())
        Application()->WindowTable().WindowDC(Handle(), false, FWindowDC);
    else
        FWindowDC = TDeviceContext{};
    FCanvas.SetHandle(&FWindowDC);
    return &FCanvas;
}

void TCustomControl::Paint() {}

void TCustomControl::PaintWindow(HDC DC)
{
    // The paint's context lives only as long as this paint.
    // An OnPaint handler may free the control: then nothing is restored.
    struct TPaintScope {
        TCustomControl& Control;
        TAliveGuard Alive;
        TPaintScope(TCustomControl& C, HDC DC) : Control(C), Alive(&C)
        {
            Control.FCanvas.SetHandle(DC);
            Control.FPainting = true;
        }
        ~TPaintScope()
        {
            if (!Alive)
                return;
            Control.FPainting = false;
            Control.FCanvas.SetHandle(nullptr);
        }
    } scope(*this, DC);
    FCanvas.Font()->Assign(*Font());
    FCanvas.Brush()->SetColor(Color());
    Paint();
}

}   // namespace vcl
