/*
 * Shows the form being designed on a work area and turns mouse and keys into commands for the form
 * designer, which holds the selection and the undo history. A press selects, drops a palette class
 * or starts a drag; Drag then works out new bounds from those at the start, and EndDrag reports
 * the whole drag as one change. Grab handles and component icons are controls of their own that
 * pass their mouse events to the same drag. Handles, marks, guides and icons only mirror the
 * designer's state, so they are placed again after each change of form, selection or components.
 */
#include "apps/designer/design_surface.h"

#include <algorithm>

#include "vcl/graphics/canvas.h"
#include "vcl/graphics/colors.h"

namespace designer {

using namespace vcl;

namespace {

// A menu caption as it shows, without the marks of its accelerator.
std::string WithoutMarks(std::string Caption)
{
    std::erase(Caption, '&');
    return Caption;
}

}   // namespace

TDesignSurface::TDesignSurface(TComponent* AOwner, TFormDesigner& Designer, TPaletteBar& Palette)
    : TCustomControl(AOwner), FDesigner(Designer), FPalette(Palette)
{
    SetColor(clAppWorkSpace);
    SetTabStop(true);
    // The index given here fixes which edges a handle moves; it runs clockwise from the top left
    // corner, as the tables in PlaceHandles and Drag expect.
    for (int i = 0; i < 8; ++i) {
        FHandles[static_cast<size_t>(i)] = new TGrabHandle(this, i);   // owned: freed with the surface
        FHandles[static_cast<size_t>(i)]->SetParent(this);
    }
    MakeMenu();
}

// Runs a command from the menu, a key or a drop. An exception ends here and its text goes to
// FOnMessage, so a command that fails does not break the event that started it; without a handler
// the text is dropped.
void TDesignSurface::Run(const std::function<void()>& Command)
{
    try {
        Command();
    } catch (const std::exception& e) {
        if (FOnMessage)
            FOnMessage(e.what());
    }
}

// Without a Command the item gets no click handler, which is what separators and the parents of
// submenus need.
TMenuItem* TDesignSurface::AddItem(TMenuItem* Parent, const std::string& Caption, std::function<void()> Command,
                                   TShortCut ShortCut)
{
    auto* item = new TMenuItem(FMenu);   // owned by the menu
    item->SetCaption(Caption);
    item->SetShortCut(ShortCut);
    if (Command)
        item->SetOnClick([this, Command = std::move(Command)](TObject*) { Run(Command); });
    Parent->Add(item);
    return item;
}

// Edit commands, then Align and Size for several selected controls, then the z-order.
void TDesignSurface::MakeMenu()
{
    FMenu = new TPopupMenu(this);   // owned: freed with the surface
    TMenuItem* top = FMenu->Items();
    // The handlers below capture the designer that d refers to, not the local name, so they
    // outlive this method but need the designer to live as long as the menu.
    TFormDesigner& d = FDesigner;
    AddItem(
        top, "&Undo", [&d] { d.Undo(); }, scCtrl | 'Z');
    AddItem(
        top, "&Redo", [&d] { d.Redo(); }, scCtrl | 'Y');
    AddItem(top, "-", nullptr);
    AddItem(
        top, "Cu&t", [&d] { d.CutSelection(); }, scCtrl | 'X');
    AddItem(
        top, "&Copy", [&d] { d.CopySelection(); }, scCtrl | 'C');
    AddItem(
        top, "&Paste", [&d] { d.PasteFromClipboard(); }, scCtrl | 'V');
    AddItem(
        top, "&Delete", [&d] { d.DeleteSelection(); }, VK_DELETE);
    AddItem(top, "-", nullptr);
    TMenuItem* align = AddItem(top, "&Align", nullptr);
    const std::pair<const char*, TAlignCommand> aligns[] = {{"&Left Edges", TAlignCommand::Lefts},
                                                            {"&Right Edges", TAlignCommand::Rights},
                                                            {"&Tops", TAlignCommand::Tops},
                                                            {"&Bottoms", TAlignCommand::Bottoms},
                                                            {"&Horizontal Centers", TAlignCommand::HorzCentres},
                                                            {"&Vertical Centers", TAlignCommand::VertCentres},
                                                            {"Space Equally H&orizontally", TAlignCommand::SpaceHorz},
                                                            {"Space Equally V&ertically", TAlignCommand::SpaceVert}};
    // command = command: clang 14, which clang-tidy parses with, captures no structured binding.
    for (const auto& [caption, command] : aligns)
        AddItem(align, caption, [&d, command = command] { d.AlignSelection(command); });
    TMenuItem* size = AddItem(top, "&Size", nullptr);
    AddItem(size, "Same &Width", [&d] { d.AlignSelection(TAlignCommand::SameWidth); });
    AddItem(size, "Same &Height", [&d] { d.AlignSelection(TAlignCommand::SameHeight); });
    AddItem(top, "-", nullptr);
    AddItem(top, "Bring to &Front", [&d] { d.BringSelectionToFront(); });
    AddItem(top, "Send to Bac&k", [&d] { d.SendSelectionToBack(); });
    // The states are worked out when the menu opens. With only the form selected, components is
    // false and Cut, Copy, Delete and the z-order are greyed; Align and Size need at least two
    // selected. The captions looked up here must match those given to AddItem, without the &,
    // because MenuItem gives nullptr for an unknown one and the result is used unchecked.
    FMenu->SetOnPopup([this](TObject*) {
        const bool components = FDesigner.Selection().size() > 1 ||
                                (!FDesigner.Selection().empty() && FDesigner.Selection()[0] != FDesigner.Form());
        const bool several = FDesigner.Selection().size() > 1;
        MenuItem("Undo")->SetEnabled(FDesigner.CanUndo());
        MenuItem("Redo")->SetEnabled(FDesigner.CanRedo());
        for (const char* caption : {"Cut", "Copy", "Delete", "Bring to Front", "Send to Back"})
            MenuItem(caption)->SetEnabled(components);
        MenuItem("Align")->SetEnabled(several);
        MenuItem("Size")->SetEnabled(several);
    });
    SetPopupMenu(FMenu);
}

// Searches depth first, submenus included, and gives the first item whose caption matches without
// its marks: "Cut" finds "Cu&t".
TMenuItem* TDesignSurface::MenuItem(const std::string& Caption) const
{
    // A std::function, because the lambda has to call itself by name.
    const std::function<TMenuItem*(TMenuItem*)> find = [&](TMenuItem* Parent) -> TMenuItem* {
        for (int i = 0; i < Parent->Count(); ++i) {
            if (WithoutMarks(Parent->Items(i)->Caption()) == Caption)
                return Parent->Items(i);
            if (TMenuItem* nested = find(Parent->Items(i)))
                return nested;
        }
        return nullptr;
    };
    return find(FMenu->Items());
}

// For a form that was opened, made or replaced. The icons are made anew, not updated, as the old
// ones point at components of the form before.
void TDesignSurface::FormChanged()
{
    FDesigner.Embed(this, FormLeft, FormTop);
    // The handles and guides stay above the form: they are made again on top of it.
    for (TGrabHandle* handle : FHandles) {
        // Taking a control out and putting it back moves it to the top of the z-order.
        handle->SetParent(nullptr);
        handle->SetParent(this);
    }
    for (std::vector<TGuideLine*>* lines : {&FGuideLines, &FMarks})
        for (TGuideLine* line : *lines) {
            line->SetParent(nullptr);
            line->SetParent(this);
        }
    MakeIcons();
    PlaceHandles();
    Invalidate();
}

void TDesignSurface::SelectionChanged()
{
    // An icon paints its own highlight from the designer's selection, so it needs a repaint when
    // that changes.
    for (TComponentIcon* icon : FIcons)
        icon->Invalidate();
    PlaceHandles();
}

void TDesignSurface::ComponentsChanged()
{
    UpdateIcons();
    PlaceHandles();
}

// A new form: every icon made again.
void TDesignSurface::MakeIcons()
{
    for (TComponentIcon* icon : FIcons)
        delete icon;
    FIcons.clear();
    UpdateIcons();
}

// After a change an icon stays for each component that is still there (the
// change may come from that icon's own handler), placed anew; icons come for
// new components and go with the components gone.
void TDesignSurface::UpdateIcons()
{
    // Without a form the loop does not run and all icons are deleted at the end.
    const TForm* form = FDesigner.Form();
    std::vector<TComponentIcon*> icons;
    for (int i = 0; form && i < form->ComponentCount(); ++i) {
        TComponent* component = form->Components(i);
        // Controls show themselves on the form; only the other components need an icon.
        if (dynamic_cast<TControl*>(component))
            continue;
        // The class is compared as well as the address, since a new component may get the address
        // of a deleted one. The icon compares the class it stored when it was made and does not
        // look into its component, which may be gone. The same class at the same address can keep
        // the icon: its picture fits, and Place and Paint read the name afresh.
        const auto kept = std::find_if(FIcons.begin(), FIcons.end(), [component](const TComponentIcon* I) {
            return I && I->Component() == component && I->ComponentClass() == component->ClassInfo();
        });
        TComponentIcon* icon = nullptr;
        // A reused icon is cleared from the old list. What is left there at the end belongs to
        // components that are gone, and deleting the cleared entries does nothing.
        if (kept != FIcons.end()) {
            icon = *kept;
            *kept = nullptr;
        } else {
            const TClassInfo* info = component->ClassInfo();
            // Without a picture the icon paints the class's initials.
            icon = new TComponentIcon(this, component, info ? FPalette.Picture(info) : nullptr);   // owned
            icon->SetParent(this);
        }
        icon->Place();
        icon->Invalidate();
        icons.push_back(icon);
    }
    for (TComponentIcon* gone : FIcons)
        delete gone;
    FIcons = std::move(icons);
}

// With the form's origin at 8, 8 the surface point 40, 30 is 32, 22 on the form.
TPoint TDesignSurface::ToForm(int X, int Y) const
{
    const TPoint origin = FDesigner.FormOrigin();
    return {X - origin.X, Y - origin.Y};
}

// nullptr for an empty selection, for several components and for a single one that is no control;
// handles and sizing work on exactly one control.
TControl* TDesignSurface::SelectedControl() const
{
    const auto& selection = FDesigner.Selection();
    return selection.size() == 1 ? dynamic_cast<TControl*>(selection.front()) : nullptr;
}

// Handles sit on the selected control's corners and edge middles.
void TDesignSurface::PlaceHandles()
{
    PlaceMarks();
    TControl* control = SelectedControl();
    const TForm* form = FDesigner.Form();
    // Only a control directly on the form gets handles: its bounds count from its parent, so
    // adding the form's origin would misplace one that lies inside a panel.
    const bool show = control && form && control != form && control->Parent() == form;
    for (int i = 0; i < 8; ++i) {
        TGrabHandle* handle = FHandles[static_cast<size_t>(i)];
        handle->SetVisible(show);
        if (!show)
            continue;
        const TRect r = control->BoundsRect();
        const TPoint origin = FDesigner.FormOrigin();
        const int left = origin.X + r.Left, top = origin.Y + r.Top;
        // The three places across and down, picked by column and row for each handle. With the
        // origin at 0, 0 and a control at 10, 20 of 80 by 24, handle 3 takes column 2 and row 1,
        // so its centre is at 90, 32, the middle of the right edge.
        const int xs[] = {left, left + r.Width() / 2, left + r.Width()};
        const int ys[] = {top, top + r.Height() / 2, top + r.Height()};
        static constexpr int column[] = {0, 1, 2, 2, 2, 1, 0, 0}, row[] = {0, 0, 0, 1, 2, 2, 2, 1};
        handle->SetBounds(xs[column[i]] - TGrabHandle::Size / 2, ys[row[i]] - TGrabHandle::Size / 2, TGrabHandle::Size,
                          TGrabHandle::Size);
    }
}

// Makes the first Count lines visible and hides the rest. The list only grows, and hidden lines
// are used again, so a drag does not create and delete controls with every move. Color reaches new
// lines only, so a list has to be used with one colour throughout.
void TDesignSurface::ShowLines(std::vector<TGuideLine*>& Lines, size_t Count, TColor Color)
{
    while (Lines.size() < Count) {
        auto* line = new TGuideLine(this, Color);   // owned: freed with the surface
        line->SetParent(this);
        Lines.push_back(line);
    }
    for (size_t i = 0; i < Lines.size(); ++i)
        Lines[i]->SetVisible(i < Count);
}

// Guides come in form coordinates and are drawn as lines one pixel thick. With the origin at 8, 8
// a vertical guide at 40 from 10 to 90 gets the bounds 48, 18, 1, 80. An empty list hides them
// all.
void TDesignSurface::ShowGuides(const std::vector<TGuide>& Guides)
{
    FGuides = Guides;
    ShowLines(FGuideLines, Guides.size(), clBlue);
    const TPoint origin = FDesigner.FormOrigin();
    for (size_t i = 0; i < Guides.size(); ++i) {
        const TGuide& g = Guides[i];
        if (g.Vertical)
            FGuideLines[i]->SetBounds(origin.X + g.Position, origin.Y + g.From, 1, g.To - g.From);
        else
            FGuideLines[i]->SetBounds(origin.X + g.From, origin.Y + g.Position, g.To - g.From, 1);
    }
}

// Grey squares inside the corners of each selected control on the form, while several are selected.
void TDesignSurface::PlaceMarks()
{
    std::vector<TRect> controls;
    const TForm* form = FDesigner.Form();
    if (FDesigner.Selection().size() > 1)
        for (TPersistent* object : FDesigner.Selection())
            if (auto* control = dynamic_cast<TControl*>(object);
                control && control != form && control->Parent() == form)
                controls.push_back(control->BoundsRect());
    // Four marks for each control: control i owns the marks i * 4 to i * 4 + 3, and ShowLines sees
    // to it that they exist. With fewer than two selected the count is 0 and every mark is hidden.
    ShowLines(FMarks, controls.size() * 4, clGray);
    const TPoint origin = FDesigner.FormOrigin();
    constexpr int size = 5;
    for (size_t i = 0; i < controls.size(); ++i) {
        const TRect r = controls[i].Offset(origin.X, origin.Y);
        const TPoint corners[] = {{r.Left, r.Top},
                                  {r.Right - size, r.Top},
                                  {r.Left, r.Bottom - size},
                                  {r.Right - size, r.Bottom - size}};
        for (size_t c = 0; c < 4; ++c)
            FMarks[i * 4 + c]->SetBounds(corners[c].X, corners[c].Y, size, size);
    }
}

// Counts the visible ones, since FMarks also keeps hidden marks from earlier, larger selections.
int TDesignSurface::MarkCount() const
{
    return static_cast<int>(
        std::count_if(FMarks.begin(), FMarks.end(), [](const TGuideLine* M) { return M->Visible(); }));
}

void TDesignSurface::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
}

// Decides between selecting, dropping and dragging. The order counts: the right button never drops
// or drags, a class chosen in the palette goes before selecting, and Shift changes the selection
// without starting a drag. A press outside the form's client area only takes the focus.
void TDesignSurface::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // The keyboard commands arrive at the surface only while it has the focus.
    if (CanFocus())
        SetFocus();
    TForm* form = FDesigner.Form();
    if (!form || (Button != mbLeft && Button != mbRight))
        return;
    const TPoint p = ToForm(X, Y);
    if (!form->ClientRect().Contains(p))
        return;
    TControl* control = FDesigner.ControlAt(p.X, p.Y);
    const TSelection& current = FDesigner.Selection();
    if (Button == mbRight) {   // the menu works on the selection the press is in
        TPersistent* under = control ? static_cast<TPersistent*>(control) : form;
        if (std::find(current.begin(), current.end(), under) == current.end())
            FDesigner.Select(under);
        return;
    }
    if (const TClassInfo* chosen = FPalette.SelectedClass()) {
        // The choice is taken back before the drop, so one choice gives one drop, also when the
        // drop fails.
        FPalette.SelectClass(nullptr);
        Run([&] { FDesigner.DropComponent(chosen, p.X, p.Y); });
        PlaceHandles();
        return;
    }
    if (control && Shift.Contains(ssShift)) {
        ToggleSelected(control);
        return;
    }
    // A control that is already selected leaves the selection as it is, so that several can be
    // dragged by any one of them. A press on the bare form selects the form, and no drag follows.
    if (!control || std::find(current.begin(), current.end(), control) == current.end())
        FDesigner.Select(control ? static_cast<TPersistent*>(control) : form);
    if (control)
        StartMoving(control, {X, Y});
}

// Shift adds to the selection, or takes away.
void TDesignSurface::ToggleSelected(TComponent* Component)
{
    // The form is never selected together with components. From the form alone, Shift on a button
    // leaves just the button; Shift on it again empties the list, and the form is selected in its
    // place.
    TForm* form = FDesigner.Form();
    TSelection selection = FDesigner.Selection();
    std::erase(selection, static_cast<TPersistent*>(form));
    if (std::erase(selection, static_cast<TPersistent*>(Component)) == 0)
        selection.push_back(Component);
    FDesigner.SetSelection(selection.empty() ? TSelection{form} : selection);
}

// The rest of the selection follows the component pressed, by as much as it moves.
void TDesignSurface::StartMoving(TComponent* Component, TPoint SurfacePoint)
{
    // Drag reckons from these starting values each time and not from the last position, so
    // rounding to the grid does not add up over a drag. The followers keep their own starting
    // bounds for the same reason.
    FDrag = TDrag::Move;
    FDragged = Component;
    FDragStart = SurfacePoint;
    FStartBounds = TFormDesigner::DesignBounds(Component);
    FDragMoved = false;
    FFollowers.clear();
    for (TPersistent* object : FDesigner.Selection())
        if (auto* other = dynamic_cast<TComponent*>(object); other && other != Component && other != FDesigner.Form())
            FFollowers.push_back({other, TFormDesigner::DesignBounds(other)});
}

// Does nothing unless exactly one control is selected, the case in which handles show.
void TDesignSurface::StartSizing(int HandleIndex, TPoint SurfacePoint)
{
    TControl* control = SelectedControl();
    if (!control)
        return;
    FDrag = TDrag::Size;
    FDragged = control;
    FSizingHandle = HandleIndex;
    FDragStart = SurfacePoint;
    FStartBounds = control->BoundsRect();
    FDragMoved = false;
}

// A control lines up with its siblings where one is near, and lands on the
// grid across or down where none is; an icon lands on the grid.
TRect TDesignSurface::MovedBounds(int DX, int DY)
{
    // Siblings are compared with the bounds where the mouse puts them, before the grid rounds
    // them; otherwise a sibling off the grid might never come near enough.
    const TRect moved = FStartBounds.Offset(DX, DY);
    const TPoint onGrid = FDesigner.Snapped({moved.Left, moved.Top});
    auto* control = dynamic_cast<TControl*>(FDragged);
    // An icon has no siblings to line up with, so guides still showing are hidden.
    if (!control) {
        ShowGuides({});
        return Bounds(onGrid.X, onGrid.Y, moved.Width(), moved.Height());
    }
    std::vector<TRect> siblings;
    if (const TWinControl* parent = control->Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (TControl* c = parent->Controls(i); c != control && c->Visible())
                siblings.push_back(c->BoundsRect());
    const TGuideSnap snap = SnapToGuides(moved, siblings, SnapDistance);
    // ShowGuides adds the form's origin, which suits only children of the form. A control in
    // another parent still snaps to its siblings but shows no lines.
    ShowGuides(control->Parent() == FDesigner.Form() ? snap.Guides : std::vector<TGuide>{});
    // The axes are decided apart: with snap.X at 40 and no snap.Y the control goes to 40 across
    // and to the grid down. The size stays as it was.
    return Bounds(snap.X ? *snap.X : onGrid.X, snap.Y ? *snap.Y : onGrid.Y, moved.Width(), moved.Height());
}

// Called with surface coordinates by the surface and by its grips, whichever gets the mouse
// events; it does nothing while no drag is on.
void TDesignSurface::Drag(TPoint SurfacePoint)
{
    if (FDrag == TDrag::None || !FDragged)
        return;
    const int dx = SurfacePoint.X - FDragStart.X, dy = SurfacePoint.Y - FDragStart.Y;
    // Once something has moved, an offset of zero counts again, so that a control can be dragged
    // back to where it began.
    if (!FDragMoved && dx == 0 && dy == 0)
        return;   // a click selects; only a drag moves, onto the grid
    TRect r = FStartBounds;
    if (FDrag == TDrag::Move) {
        r = MovedBounds(dx, dy);
    } else {
        // Indexed by handle, clockwise from the top left as in PlaceHandles: handle 2, the top
        // right corner, moves the top and right edges, and handle 7 the left edge alone.
        static constexpr int moveLeft[] = {1, 0, 0, 0, 0, 0, 1, 1}, moveTop[] = {1, 1, 1, 0, 0, 0, 0, 0};
        static constexpr int moveRight[] = {0, 0, 1, 1, 1, 0, 0, 0}, moveBottom[] = {0, 0, 0, 0, 1, 1, 1, 0};
        const auto h = static_cast<size_t>(FSizingHandle);
        // the edges the handle moves land on the grid
        const TPoint topLeft = FDesigner.Snapped({r.Left + dx, r.Top + dy});
        const TPoint bottomRight = FDesigner.Snapped({r.Right + dx, r.Bottom + dy});
        if (moveLeft[h])
            r.Left = topLeft.X;
        if (moveTop[h])
            r.Top = topLeft.Y;
        // The right and bottom edges come last because they are held against the new left and top:
        // the control stays at least one pixel wide and high. With Left at 10, a right edge pulled
        // to -110 ends at 11.
        r.Right = std::max(r.Left + 1, moveRight[h] ? bottomRight.X : r.Right);
        r.Bottom = std::max(r.Top + 1, moveBottom[h] ? bottomRight.Y : r.Bottom);
    }
    // Most small moves round to the place it already has; they change nothing and do not count as
    // a move.
    if (r == TFormDesigner::DesignBounds(FDragged))
        return;
    if (auto* control = dynamic_cast<TControl*>(FDragged))
        control->SetBoundsRect(r);
    else
        TFormDesigner::SetDesignPosition(FDragged, {r.Left, r.Top});
    // Followers move by the distance the pressed component really went, after snapping, so the
    // spacing between them stays. If it goes from 10 to 16, a follower that began at 50 lands at
    // 56.
    if (FDrag == TDrag::Move)
        for (const auto& [follower, start] : FFollowers)
            TFormDesigner::SetDesignPosition(follower, {start.Left + r.Left - FStartBounds.Left,
                                                        start.Top + r.Top - FStartBounds.Top});
    FDragMoved = true;
    // Icons are controls beside the form and do not follow their components by themselves.
    for (TComponentIcon* icon : FIcons)
        icon->Place();
    PlaceHandles();
}

// The drag is cleared before Modified is called, so that whatever it sets off finds no drag under
// way. Modified comes once for a whole drag and not at all after a plain click.
void TDesignSurface::EndDrag()
{
    const bool moved = FDragMoved;
    FDrag = TDrag::None;
    FDragged = nullptr;
    FFollowers.clear();
    FDragMoved = false;
    ShowGuides({});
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
    // The release may come at a point that no move reported, so it counts as a last move.
    Drag({X, Y});
    EndDrag();
}

void TDesignSurface::KeyDown(WORD& Key, TShiftState Shift)
{
    TCustomControl::KeyDown(Key, Shift);
    // The inherited handler may have used the key and set it to 0. A key used here is set to 0 in
    // turn, which tells the caller it is done with; an unknown one passes on unchanged.
    if (Key && (ArrowKey(Key, Shift) || CommandKey(Key, Shift)))
        Key = 0;
}

// Shift with an arrow resizes, an arrow alone moves: Shift+Left calls GrowSelection(-1, 0). Ctrl
// is handed to NudgeSelection as its last argument. The key counts as used even when the command
// fails, as Run reports that.
bool TDesignSurface::ArrowKey(WORD Key, TShiftState Shift)
{
    int dx = 0, dy = 0;
    switch (Key) {
    case VK_LEFT: dx = -1; break;
    case VK_RIGHT: dx = 1; break;
    case VK_UP: dy = -1; break;
    case VK_DOWN: dy = 1; break;
    default: return false;
    }
    if (Shift.Contains(ssShift))
        Run([&] { FDesigner.GrowSelection(dx, dy); });
    else
        Run([&] { FDesigner.NudgeSelection(dx, dy, Shift.Contains(ssCtrl)); });
    return true;
}

// Picks the command first and runs it once at the end. Redo is tested before Undo, since
// Ctrl+Shift+Z would otherwise match the plain Ctrl+Z. Ctrl+Tab is left to others.
bool TDesignSurface::CommandKey(WORD Key, TShiftState Shift)
{
    const bool ctrl = Shift.Contains(ssCtrl), shift = Shift.Contains(ssShift);
    TFormDesigner& d = FDesigner;
    std::function<void()> command;
    if (Key == VK_TAB && !ctrl)
        command = [&d, shift] { d.SelectNextComponent(!shift); };
    else if (Key == VK_ESCAPE)
        command = [&d] { d.SelectParent(); };
    else if (Key == VK_DELETE)
        command = [&d] { d.DeleteSelection(); };
    else if (ctrl && (Key == 'Y' || (Key == 'Z' && shift)))
        command = [&d] { d.Redo(); };
    else if (ctrl && Key == 'Z')
        command = [&d] { d.Undo(); };
    else if (ctrl && Key == 'X')
        command = [&d] { d.CutSelection(); };
    else if (ctrl && Key == 'C')
        command = [&d] { d.CopySelection(); };
    else if (ctrl && Key == 'V')
        command = [&d] { d.PasteFromClipboard(); };
    if (!command)
        return false;
    Run(command);
    return true;
}

// The point is passed on in the surface's coordinates, as the grip itself moves during the drag
// and its own coordinates shift with it.
void TDragGrip::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    FSurface->Drag(OnSurface(X, Y));
}

void TDragGrip::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseUp(Button, Shift, X, Y);
    // Held in a local because the drag's end reports a change, which may delete this grip when it
    // is an icon; after Drag nothing of the grip is read any more.
    TDesignSurface* surface = FSurface;
    surface->Drag(OnSurface(X, Y));
    surface->EndDrag();
}

TGrabHandle::TGrabHandle(TDesignSurface* Surface, int Index) : TDragGrip(Surface), FIndex(Index)
{
    SetBounds(0, 0, Size, Size);
    // Hidden until PlaceHandles finds a control to put it on.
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
    // The drag's state lives in the surface; the handle adds only its index, which says which
    // edges move.
    if (Button == mbLeft)
        FSurface->StartSizing(FIndex, OnSurface(X, Y));
}

}   // namespace designer

namespace designer {

// The class is stored at once, so that UpdateIcons can compare it later without touching the
// component. Picture may be null.
TComponentIcon::TComponentIcon(TDesignSurface* Surface, TComponent* Component, const TBitmap* Picture)
    : TDragGrip(Surface), FComponent(Component), FClass(Component->ClassInfo()), FPicture(Picture)
{
}

// The control grows to fit a long name, while the square stays where the component's design
// position puts it: when the width is 20 more than IconSize, the control starts 10 further left.
// Paint centres the square by the same reckoning, so the two must change together.
void TComponentIcon::Place()
{
    const TRect square = TFormDesigner::DesignBounds(FComponent);
    const TPoint origin = FSurface->FDesigner.FormOrigin();
    const int width = std::max(TFormDesigner::IconSize, Canvas()->TextWidth(FComponent->Name()) + 4);
    SetBounds(origin.X + square.Left - (width - TFormDesigner::IconSize) / 2, origin.Y + square.Top, width,
              TFormDesigner::IconSize + NameHeight);
}

// The palette picture, or the class's initials, framed; the name below; a
// selected one framed in the highlight with marks on its corners.
void TComponentIcon::Paint()
{
    const auto& selection = FSurface->FDesigner.Selection();
    const bool selected = std::find(selection.begin(), selection.end(), FComponent) != selection.end();
    const TColor ground = FSurface->FDesigner.Form() ? FSurface->FDesigner.Form()->Color() : FSurface->Color();
    Canvas()->Brush()->SetColor(ground);   // an icon lies on the form
    Canvas()->FillRect(ClientRect());
    const int size = TFormDesigner::IconSize, left = (Width() - size) / 2;
    const TRect r = Bounds(left, 0, size, size);
    Canvas()->Brush()->SetColor(clBtnFace);
    Canvas()->FillRect(r);
    Canvas()->Brush()->SetColor(selected ? clHighlight : clBtnShadow);
    Canvas()->FrameRect(r);
    if (selected) {
        Canvas()->Brush()->SetColor(clBlack);
        for (const TPoint corner : {TPoint{r.Left, r.Top}, TPoint{r.Right - 4, r.Top}, TPoint{r.Left, r.Bottom - 4},
                                    TPoint{r.Right - 4, r.Bottom - 4}})
            Canvas()->FillRect(Bounds(corner.X, corner.Y, 4, 4));
    }
    if (FPicture) {
        Canvas()->Draw(left + (size - FPicture->Width()) / 2, (size - FPicture->Height()) / 2, FPicture);
    } else {
        // The first letter of the class name is skipped and the first two capitals after it are
        // taken: TDataSource gives DS, TTable just T.
        std::string initials;
        for (char c : FComponent->ClassName().substr(1))
            if (c >= 'A' && c <= 'Z' && initials.size() < 2)
                initials += c;
        Canvas()->Brush()->SetColor(clBtnFace);
        Canvas()->Font()->SetColor(clBtnText);
        const TSize extent = Canvas()->TextExtent(initials);
        Canvas()->TextRect(r.Inflate(-2, -2), left + (size - extent.cx) / 2, (size - extent.cy) / 2, initials);
    }
    // Back to the form's colour, so that the name stands on the form and not on a button face.
    Canvas()->Brush()->SetColor(ground);
    Canvas()->Font()->SetColor(clBtnText);
    const TRect nameRect{0, size, Width(), Height()};
    Canvas()->TextRect(nameRect, (Width() - Canvas()->TextWidth(FComponent->Name())) / 2, size + 1, FComponent->Name());
}

// Follows the rules of the surface's own MouseDown: Shift toggles, a selected icon keeps the whole
// selection, and only the left button starts a move. The focus goes to the surface, since that is
// where the keys are handled.
void TComponentIcon::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    if (FSurface->CanFocus())
        FSurface->SetFocus();
    if (Button != mbLeft && Button != mbRight)
        return;
    const auto& selection = FSurface->FDesigner.Selection();
    if (Button == mbLeft && Shift.Contains(ssShift)) {
        FSurface->ToggleSelected(FComponent);
        return;
    }
    if (std::find(selection.begin(), selection.end(), FComponent) == selection.end())
        FSurface->FDesigner.Select(FComponent);
    if (Button == mbLeft)
        FSurface->StartMoving(FComponent, OnSurface(X, Y));
}

// Serves both as a guide and as a selection mark; ShowLines decides when it is visible and its
// caller where it goes.
TGuideLine::TGuideLine(TDesignSurface* Surface, TColor Color) : TCustomControl(Surface)
{
    SetColor(Color);
    SetVisible(false);
}

void TGuideLine::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
}

}   // namespace designer
