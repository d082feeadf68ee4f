/*
 * Hosts the form being designed and turns mouse input into drops, selections, moves and resizes of
 * its controls. A press on the surface or on a grab handle records the pointer and the control's
 * bounds; each move recomputes the bounds from that record, and the release reports one
 * modification to the designer. Pointer positions are kept in surface coordinates and converted
 * with the form's origin where the form is concerned. Components that are not controls are
 * represented by icons along the form's lower edge. Handles and icons are placed from the
 * designer's current form and selection, so they need refreshing when either changes.
 */
#include "apps/designer/design_surface.h"

#include <algorithm>

#include "vcl/graphics/canvas.h"
#include "vcl/graphics/colors.h"

namespace designer {

using namespace vcl;

TDesignSurface::TDesignSurface(TComponent* AOwner, TFormDesigner& Designer, TPaletteBar& Palette)
    : TCustomControl(AOwner), FDesigner(Designer), FPalette(Palette)
{
    SetColor(clAppWorkSpace);
    for (int i = 0; i < 8; ++i) {
        FHandles[static_cast<size_t>(i)] = new TGrabHandle(this, i);   // owned: freed with the surface
        FHandles[static_cast<size_t>(i)]->SetParent(this);
    }
}

// Embed comes first, because icons and handles are both placed from the form's origin on the
// surface.
void TDesignSurface::FormChanged()
{
    FDesigner.Embed(this, FormLeft, FormTop);
    // The handles stay above the form: they are made again on top of it.
    for (TGrabHandle* handle : FHandles) {
        handle->SetParent(nullptr);
        handle->SetParent(this);
    }
    MakeIcons();
    PlaceHandles();
    Invalidate();
}

void TDesignSurface::SelectionChanged()
{
    for (TComponentIcon* icon : FIcons)
        icon->Invalidate();
    // The handles follow the selection, so they are placed again here; the icons only need a
    // repaint, since their frame colour shows what is selected.
    PlaceHandles();
}

void TDesignSurface::ComponentsChanged()
{
    MakeIcons();
    PlaceHandles();
}

// Made again when the form's components may have changed (never from an
// icon's own handler: a selection only repaints them).
void TDesignSurface::MakeIcons()
{
    for (TComponentIcon* icon : FIcons)
        delete icon;
    // The deleted icons must leave the list at once, because the return below for a missing form
    // would otherwise keep dangling pointers.
    FIcons.clear();
    const TForm* form = FDesigner.Form();
    if (!form)
        return;
    const TPoint origin = FDesigner.FormOrigin();
    for (int i = 0; i < form->ComponentCount(); ++i) {
        TComponent* component = form->Components(i);
        // Controls show themselves on the form, so only the other components get an icon.
        if (dynamic_cast<TControl*>(component))
            continue;
        const TClassInfo* info = component->ClassInfo();
        auto* icon = new TComponentIcon(this, component, info ? FPalette.Picture(info) : nullptr);   // owned
        // Counts icons rather than components, so skipped controls leave no gaps. The icons run
        // from left to right, 4 pixels apart, just above the form's bottom edge.
        const int index = static_cast<int>(FIcons.size());
        icon->SetBounds(origin.X + 4 + index * (TComponentIcon::Size + 4),
                        origin.Y + form->Height() - TComponentIcon::Size - 4, TComponentIcon::Size,
                        TComponentIcon::Size);
        icon->SetParent(this);
        FIcons.push_back(icon);
    }
}

TPoint TDesignSurface::ToForm(int X, int Y) const
{
    const TPoint origin = FDesigner.FormOrigin();
    return {X - origin.X, Y - origin.Y};
}

// Gives null unless exactly one thing is selected and it is a control. Moving, sizing and handles
// all depend on this, so none of them acts on a multiple selection.
TControl* TDesignSurface::SelectedControl() const
{
    const auto& selection = FDesigner.Selection();
    return selection.size() == 1 ? dynamic_cast<TControl*>(selection.front()) : nullptr;
}

// Handles sit on the selected control's corners and edge middles.
void TDesignSurface::PlaceHandles()
{
    TControl* control = SelectedControl();
    const TForm* form = FDesigner.Form();
    // BoundsRect is relative to the control's parent, and the sum below adds only the form's
    // origin. Handles are therefore shown just for direct children of the form, and not for the
    // form itself.
    const bool show = control && form && control != form && control->Parent() == form;
    for (int i = 0; i < 8; ++i) {
        TGrabHandle* handle = FHandles[static_cast<size_t>(i)];
        handle->SetVisible(show);
        if (!show)
            continue;
        const TRect r = control->BoundsRect();
        const TPoint origin = FDesigner.FormOrigin();
        const int left = origin.X + r.Left, top = origin.Y + r.Top;
        // The middle is rounded down: a control at Left 10 and 41 wide has its columns at 10, 30
        // and 51, plus the form's origin.
        const int xs[] = {left, left + r.Width() / 2, left + r.Width()};
        const int ys[] = {top, top + r.Height() / 2, top + r.Height()};
        // Handles run clockwise from the top left corner: 2 is top right, 4 bottom right, 6 bottom
        // left and 7 the middle of the left edge. The tables in Drag use the same numbering and
        // must change with these.
        static constexpr int column[] = {0, 1, 2, 2, 2, 1, 0, 0}, row[] = {0, 0, 0, 1, 2, 2, 2, 1};
        handle->SetBounds(xs[column[i]] - TGrabHandle::Size / 2, ys[row[i]] - TGrabHandle::Size / 2,
                          TGrabHandle::Size, TGrabHandle::Size);
    }
}

void TDesignSurface::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
}

void TDesignSurface::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    TForm* form = FDesigner.Form();
    if (Button != mbLeft || !form)
        return;
    const TPoint p = ToForm(X, Y);
    // A press outside the form's client area changes nothing: the selection and the class chosen
    // in the palette both stay.
    if (!form->ClientRect().Contains(p))
        return;
    if (const TClassInfo* chosen = FPalette.SelectedClass()) {
        // Clearing the choice makes it good for one drop; the next press selects again.
        FPalette.SelectClass(nullptr);
        FDesigner.DropComponent(chosen, p.X, p.Y);
        PlaceHandles();
        return;
    }
    TControl* control = FDesigner.ControlAt(p.X, p.Y);
    if (control && Shift.Contains(ssShift)) {   // Shift adds to the selection, or takes away
        TSelection selection = FDesigner.Selection();
        // The form is never kept next to controls in a Shift selection. From the form alone, Shift
        // and a click on a control selects just that control; the same click again empties the
        // list, and the form is selected once more.
        std::erase(selection, static_cast<TPersistent*>(form));
        if (std::erase(selection, static_cast<TPersistent*>(control)) == 0)
            selection.push_back(control);
        FDesigner.SetSelection(selection.empty() ? TSelection{form} : selection);
        return;
    }
    FDesigner.Select(control ? static_cast<TPersistent*>(control) : form);
    // A press on the bare form selects it but starts no drag. The Shift branch has already
    // returned, so it starts none either.
    if (control) {
        FDrag = TDrag::Move;
        FDragStart = {X, Y};
        FStartBounds = control->BoundsRect();
        FDragMoved = false;
    }
}

// Called by a grab handle, with the press point already in surface coordinates, so Drag can treat
// moving and sizing alike.
void TDesignSurface::StartSizing(int HandleIndex, TPoint SurfacePoint)
{
    TControl* control = SelectedControl();
    if (!control)
        return;
    FDrag = TDrag::Size;
    FSizingHandle = HandleIndex;
    FDragStart = SurfacePoint;
    FStartBounds = control->BoundsRect();
    FDragMoved = false;
}

void TDesignSurface::Drag(TPoint SurfacePoint)
{
    TControl* control = SelectedControl();
    if (FDrag == TDrag::None || !control)
        return;
    // Measured from the press point and applied to the bounds at that time, so rounding or
    // clamping in one step does not add up over the drag.
    const int dx = SurfacePoint.X - FDragStart.X, dy = SurfacePoint.Y - FDragStart.Y;
    TRect r = FStartBounds;
    if (FDrag == TDrag::Move) {
        r = Bounds(r.Left + dx, r.Top + dy, r.Width(), r.Height());
    } else {
        // A 1 marks an edge that follows the pointer for that handle: handle 0 moves left and top,
        // handle 3 only the right.
        static constexpr int moveLeft[] = {1, 0, 0, 0, 0, 0, 1, 1}, moveTop[] = {1, 1, 1, 0, 0, 0, 0, 0};
        static constexpr int moveRight[] = {0, 0, 1, 1, 1, 0, 0, 0}, moveBottom[] = {0, 0, 0, 0, 1, 1, 1, 0};
        const auto h = static_cast<size_t>(FSizingHandle);
        r.Left += moveLeft[h] * dx;
        r.Top += moveTop[h] * dy;
        // Keeps the control at least 1 pixel wide, and needs the new Left, so it must come after
        // it. With Left 10 and Right 50, pulling handle 3 by -100 gives max(11, -50) = 11.
        r.Right = std::max(r.Left + 1, r.Right + moveRight[h] * dx);
        r.Bottom = std::max(r.Top + 1, r.Bottom + moveBottom[h] * dy);
    }
    // Leaves FDragMoved unset while nothing changes, so a plain click does not mark the form as
    // modified.
    if (r == control->BoundsRect())
        return;
    control->SetBoundsRect(r);
    FDragMoved = true;
    PlaceHandles();
}

void TDesignSurface::EndDrag()
{
    // The drag state is copied and reset before Modified is called, so that call already finds no
    // drag under way. With no drag, this method has no effect.
    const bool moved = FDragMoved;
    FDrag = TDrag::None;
    FDragMoved = false;
    if (moved)
        FDesigner.Modified();
}

void TDesignSurface::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    Drag({X, Y});
}

void TDesignSurface::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // Applies the release point, in case the pointer moved after the last move event. Without a
    // drag, it returns at once.
    Drag({X, Y});
    EndDrag();
}

TGrabHandle::TGrabHandle(TDesignSurface* Surface, int Index) : TCustomControl(Surface), FSurface(Surface), FIndex(Index)
{
    SetBounds(0, 0, Size, Size);
    // Stays hidden until PlaceHandles finds a control that can be sized.
    SetVisible(false);
}

void TGrabHandle::Paint()
{
    Canvas()->Brush()->SetColor(clBlack);
    Canvas()->FillRect(ClientRect());
}

void TGrabHandle::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button == mbLeft)
        FSurface->StartSizing(FIndex, OnSurface(X, Y));
}

// The handle moves while it is dragged; the press point stays in surface terms.
void TGrabHandle::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    FSurface->Drag(OnSurface(X, Y));
}

void TGrabHandle::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // The last position has to be applied before EndDrag, which clears the drag state.
    FSurface->Drag(OnSurface(X, Y));
    FSurface->EndDrag();
}

} // namespace designer

namespace designer {

TComponentIcon::TComponentIcon(TDesignSurface* Surface, TComponent* Component, const TBitmap* Picture)
    : TCustomControl(Surface), FSurface(Surface), FComponent(Component), FPicture(Picture)
{
}

// The palette picture, or the class's initials, framed; a selected one framed in the highlight.
void TComponentIcon::Paint()
{
    const auto& selection = FSurface->FDesigner.Selection();
    // Compares identity, not names: the icon is selected when its own component is in the
    // designer's selection.
    const bool selected = std::find(selection.begin(), selection.end(), FComponent) != selection.end();
    TRect r = ClientRect();
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(r);
    Canvas()->Brush()->SetColor(selected ? clHighlight : clBtnShadow);
    Canvas()->FrameRect(r);
    if (FPicture) {
        Canvas()->Draw((Width() - FPicture->Width()) / 2, (Height() - FPicture->Height()) / 2, FPicture);
        return;
    }
    std::string initials;
    // Skips the first letter of the class name and takes up to two capitals from the rest:
    // TDataSource gives "DS", TTimer gives "T".
    for (char c : FComponent->ClassName().substr(1))
        if (c >= 'A' && c <= 'Z' && initials.size() < 2)
            initials += c;
    // The brush still holds the frame colour, so it is set back to the face colour before the text
    // is drawn.
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->Font()->SetColor(clBtnText);
    const TSize size = Canvas()->TextExtent(initials);
    Canvas()->TextRect(ClientRect(), (Width() - size.cx) / 2, (Height() - size.cy) / 2, initials);
}

void TComponentIcon::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The designer's selection is the only record of what is selected; the icon keeps no flag and
    // reads it again when it paints.
    if (Button == mbLeft)
        FSurface->FDesigner.Select(FComponent);
}

} // namespace designer
