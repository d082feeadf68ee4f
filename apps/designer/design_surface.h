#pragma once
// The design surface: the area of the designer window that shows the form
// being designed (embedded as a child whose own window takes no input) and
// takes the mouse and the keys for it:
//   press with a class chosen on the palette -> a new component there, on the grid
//   press on a control or an icon            -> selects it, a drag moves it (with the rest
//                                               of the selection, when it is in one)
//   Shift+press on a control or an icon       -> adds it to the selection (or takes it out)
//   press on the form itself                  -> selects the form
//   drag a grab handle of the selection       -> sizes the control
//   right press                               -> the context menu (edit, align, size, order)
// While a control is dragged it snaps to a sibling's edge or centre within
// SnapDistance and shows the guide lines it lies on; otherwise to the grid.
// Keys, while the surface has the focus:
//   arrows -> move a pixel | Ctrl+arrows -> to the next grid line | Shift+arrows -> size
//   Tab, Shift+Tab -> the next, previous component | Escape -> the parent
//   Delete | Ctrl+X, C, V | Ctrl+Z | Ctrl+Y, Ctrl+Shift+Z
// A component that is no control (a timer, a table) shows as an icon with its
// name under it, at the place its DesignInfo keeps. The eight grab handles of
// a single selected control, the grey corner marks of each control of a
// larger selection and the guides are small windows above the form;
// a move or size is one change of the form, reported when the button goes up.
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "apps/designer/palette_bar.h"
#include "vcl/controls/custom_control.h"
#include "vcl/designer/form_designer.h"
#include "vcl/widgets/menus.h"

namespace designer {

class TDragGrip;
class TGrabHandle;
class TComponentIcon;
class TGuideLine;

class TDesignSurface : public vcl::TCustomControl {
public:
    static constexpr int FormLeft = 8, FormTop = 8;
    static constexpr int SnapDistance = 4;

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
    // The corner marks shown, four for each control of a selection of several.
    int MarkCount() const;
    // The guides shown now (during a drag), in form coordinates.
    const std::vector<vcl::TGuide>& Guides() const { return FGuides; }
    vcl::TPopupMenu* ContextMenu() const { return FMenu; }
    // The context menu's item with that caption as it shows ("Left Edges"), nested ones
    // included; nullptr when none.
    vcl::TMenuItem* MenuItem(const std::string& Caption) const;

    // Where a failed command says why (the window's status line).
    void SetOnMessage(std::function<void(const std::string&)> Value) { FOnMessage = std::move(Value); }
    // Runs a command; what it raises is told, not thrown on.
    void Run(const std::function<void()>& Command);

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void KeyDown(vcl::WORD& Key, vcl::TShiftState Shift) override;

private:
    friend class TDragGrip;
    friend class TGrabHandle;
    friend class TComponentIcon;
    void MakeMenu();
    vcl::TMenuItem* AddItem(vcl::TMenuItem* Parent, const std::string& Caption, std::function<void()> Command,
                            vcl::TShortCut ShortCut = 0);
    void PlaceHandles();
    void MakeIcons();
    void UpdateIcons();
    void ShowGuides(const std::vector<vcl::TGuide>& Guides);
    void PlaceMarks();
    // Lines made as needed and hidden when not: the first Count shown.
    void ShowLines(std::vector<TGuideLine*>& Lines, size_t Count, vcl::TColor Color);
    vcl::TControl* SelectedControl() const;
    void ToggleSelected(vcl::TComponent* Component);
    void StartMoving(vcl::TComponent* Component, vcl::TPoint SurfacePoint);
    void StartSizing(int HandleIndex, vcl::TPoint SurfacePoint);
    void Drag(vcl::TPoint SurfacePoint);
    vcl::TRect MovedBounds(int DX, int DY);
    void EndDrag();
    bool ArrowKey(vcl::WORD Key, vcl::TShiftState Shift);
    bool CommandKey(vcl::WORD Key, vcl::TShiftState Shift);

    vcl::TFormDesigner& FDesigner;
    TPaletteBar& FPalette;
    std::array<TGrabHandle*, 8> FHandles{};
    std::vector<TComponentIcon*> FIcons;
    std::vector<TGuideLine*> FGuideLines;
    std::vector<TGuideLine*> FMarks;
    std::vector<vcl::TGuide> FGuides;
    vcl::TPopupMenu* FMenu = nullptr;
    enum class TDrag { None, Move, Size } FDrag = TDrag::None;
    vcl::TComponent* FDragged = nullptr;
    std::vector<std::pair<vcl::TComponent*, vcl::TRect>> FFollowers;   // the rest of the selection, where it started
    int FSizingHandle = -1;
    vcl::TPoint FDragStart;    // surface point of the press
    vcl::TRect FStartBounds;   // the component's bounds at the press
    bool FDragMoved = false;
    std::function<void(const std::string&)> FOnMessage;
};

// A small window of the surface that a drag starts on and that moves with
// it (a grab handle, an icon): the pointer goes on to the surface in the
// surface's terms, where the press point stays put.
class TDragGrip : public vcl::TCustomControl {
public:
    explicit TDragGrip(TDesignSurface* Surface) : vcl::TCustomControl(Surface), FSurface(Surface) {}

protected:
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    // Ending the drag may make the icons again: nothing of this grip is used after it.
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    vcl::TPoint OnSurface(int X, int Y) const { return {Left() + X, Top() + Y}; }

    TDesignSurface* FSurface;
};

// One grab handle: a black square that sizes the selected control.
class TGrabHandle : public TDragGrip {
public:
    static constexpr int Size = 6;
    TGrabHandle(TDesignSurface* Surface, int Index);

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

private:
    int FIndex;
};

// A component without a window of its own, as the surface shows it: its
// picture in a square of TFormDesigner::IconSize, its name under it, corner
// marks while it is selected.
class TComponentIcon : public TDragGrip {
public:
    static constexpr int NameHeight = 14;
    TComponentIcon(TDesignSurface* Surface, vcl::TComponent* Component, const vcl::TBitmap* Picture);
    vcl::TComponent* Component() const { return FComponent; }
    const vcl::TClassInfo* ComponentClass() const { return FClass; }
    // Over the component's design bounds, widened for its name.
    void Place();

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

private:
    vcl::TComponent* FComponent;
    const vcl::TClassInfo* FClass;   // tells a new component at a freed one's address apart
    const vcl::TBitmap* FPicture;
};

// One alignment guide (a thin line above the form) or one corner mark of a
// selection, in its colour.
class TGuideLine : public vcl::TCustomControl {
public:
    TGuideLine(TDesignSurface* Surface, vcl::TColor Color);

protected:
    void Paint() override;
};

}   // namespace designer
