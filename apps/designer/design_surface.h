#pragma once
// The design surface: the area of the designer window that shows the form
// being designed (embedded as a child whose own window takes no input) and
// takes the mouse for it:
//   press with a class chosen on the palette -> a new component there
//   press on a control                        -> selects it, a drag moves it
//   Shift+press on a control                  -> adds it to the selection (or takes it out)
//   press on the form itself                  -> selects the form
//   drag a grab handle of the selection       -> sizes the control
//   press on a component's icon               -> selects that component
// A component that is no control (a timer, a table) shows as an icon in a
// row along the form's bottom edge; the row is the designer's, not stored.
// The eight grab handles of a single selected control are small windows
// above the form; a move or size
// is one change of the form, reported when the button goes up.
#include <array>
#include <vector>

#include "apps/designer/palette_bar.h"
#include "vcl/controls/custom_control.h"
#include "vcl/designer/form_designer.h"

namespace designer {

class TGrabHandle;
class TComponentIcon;

class TDesignSurface : public vcl::TCustomControl {
public:
    static constexpr int FormLeft = 8, FormTop = 8;

    TDesignSurface(vcl::TComponent* AOwner, vcl::TFormDesigner& Designer, TPaletteBar& Palette);

    // Shows the designer's (new) form and places the handles on the selection.
    void FormChanged();
    void SelectionChanged();
    // After a change of the form: its components may have come or gone.
    void ComponentsChanged();
    // The handle of a corner or edge: 0 top-left, 1 top, 2 top-right, 3 right,
    // 4 bottom-right, 5 bottom, 6 bottom-left, 7 left.
    TGrabHandle* Handle(int Index) const { return FHandles[static_cast<size_t>(Index)]; }
    // The point of the form's client area under a point of the surface.
    vcl::TPoint ToForm(int X, int Y) const;
    // The icons of the form's components that are no controls, in their order.
    const std::vector<TComponentIcon*>& Icons() const { return FIcons; }

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

private:
    friend class TGrabHandle;
    friend class TComponentIcon;
    void PlaceHandles();
    void MakeIcons();
    vcl::TControl* SelectedControl() const;
    void StartSizing(int HandleIndex, vcl::TPoint SurfacePoint);
    void Drag(vcl::TPoint SurfacePoint);
    void EndDrag();

    vcl::TFormDesigner& FDesigner;
    TPaletteBar& FPalette;
    std::array<TGrabHandle*, 8> FHandles{};
    std::vector<TComponentIcon*> FIcons;
    enum class TDrag { None, Move, Size } FDrag = TDrag::None;
    int FSizingHandle = -1;
    vcl::TPoint FDragStart;        // surface point of the press
    vcl::TRect FStartBounds;       // the control's bounds at the press
    bool FDragMoved = false;
};

// One grab handle: a black square that sizes the selected control.
class TGrabHandle : public vcl::TCustomControl {
public:
    static constexpr int Size = 6;
    TGrabHandle(TDesignSurface* Surface, int Index);

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

private:
    vcl::TPoint OnSurface(int X, int Y) const { return {Left() + X, Top() + Y}; }
    TDesignSurface* FSurface;
    int FIndex;
};

// A component without a window of its own, as the surface shows it.
class TComponentIcon : public vcl::TCustomControl {
public:
    static constexpr int Size = 28;
    TComponentIcon(TDesignSurface* Surface, vcl::TComponent* Component, const vcl::TBitmap* Picture);
    vcl::TComponent* Component() const { return FComponent; }

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

private:
    TDesignSurface* FSurface;
    vcl::TComponent* FComponent;
    const vcl::TBitmap* FPicture;
};

} // namespace designer
