/*
 * Draws the component palette, a row of page tabs above a row of buttons, and keeps which class is
 * chosen. Refresh copies the pages and entries from the designer's registry and looks up a picture
 * for each class; painting and mouse handling then work on that copy. Entry 0 is the pointer,
 * which has a null class and shows on every page, so a null FSelected means that the pointer is
 * chosen. Painting and hit testing both take a button's place from ButtonRect, which keeps them in
 * step.
 */
#include "apps/designer/palette_bar.h"

#include <algorithm>

#include "vcl/designer/package.h"
#include "vcl/graphics/canvas.h"
#include "vcl/graphics/colors.h"
#include "vcl/sysutils/strutils.h"

namespace designer {

using namespace vcl;

namespace {

// Looks for a bitmap resource named as the class in upper case, "TTABLE" for TTable, and takes it
// from the first loaded package that has one. Null when none has; PaintButton then draws initials.
std::shared_ptr<TBitmap> PictureOf(const TClassInfo* Class)
{
    for (TPackageModule* package : LoadedPackages()) {
        if (const TPackageResource* r = package->FindResource(RT_BITMAP, UpperCase(Class->Name()))) {
            auto bitmap = std::make_shared<TBitmap>();
            bitmap->LoadFromBytes(r->Data, r->Name);
            return bitmap;
        }
    }
    return nullptr;
}

}   // namespace

TPaletteBar::TPaletteBar(TComponent* AOwner) : TCustomControl(AOwner)
{
    SetBounds(0, 0, 400, PaletteHeight);
    SetColor(clBtnFace);
    SetShowHint(true);
    Refresh();
}

void TPaletteBar::Refresh()
{
    FEntries.clear();
    // The pointer has to come first: Shown and ButtonRect treat index 0 as the button without a
    // page.
    FEntries.push_back({});
    for (const TPaletteEntry& entry : PaletteEntries())
        FEntries.push_back({entry.ComponentClass, PictureOf(entry.ComponentClass), entry.Page});
    FPages.clear();
    for (const std::string& page : PalettePages())
        FPages.push_back({page, {}});
    PlaceTabs();
    // The old page number and class may not exist in the new lists, so both start over.
    FActivePage = 0;
    FSelected = nullptr;
    Invalidate();
}

// Each tab as wide as its name and a margin.
void TPaletteBar::PlaceTabs()
{
    int left = 2;
    for (TPage& page : FPages) {
        const int width = Canvas()->TextWidth(page.Name) + 16;
        // Tabs touch each other: a name 40 pixels wide gives a tab of 56, and after a first tab at
        // 2 the next starts at 58.
        page.Tab = Bounds(left, 1, width, TabHeight - 1);
        left += width;
    }
}

void TPaletteBar::SetActivePage(int Index)
{
    // Without pages PageCount() - 1 is -1; max keeps the upper bound from falling below the lower
    // one, which clamp requires.
    FActivePage = std::clamp(Index, 0, std::max(0, PageCount() - 1));
    Invalidate();
}

bool TPaletteBar::Shown(int Index) const
{
    // The count is tested first so that PageName is not asked for a page when there are none; only
    // the pointer shows then.
    return Index == 0 || (FActivePage < PageCount() && ButtonPage(Index) == PageName(FActivePage));
}

// Buttons of other pages take up no place and get an empty rectangle. The pointer has place 0 and
// the page's components follow from 1, so the second one shown starts at 2 + 2 * (ButtonSize + 2).
TRect TPaletteBar::ButtonRect(int Index) const
{
    if (!Shown(Index))
        return {};
    int place = 0;
    for (int i = 1; i < Index; ++i)
        place += Shown(i) ? 1 : 0;
    if (Index > 0)
        ++place;
    return Bounds(2 + place * (ButtonSize + 2), TabHeight + 2, ButtonSize, ButtonSize);
}

void TPaletteBar::SelectClass(const TClassInfo* Class)
{
    FSelected = Class;
    Invalidate();
}

// A null class gives null rather than matching the pointer's entry. The bitmap belongs to the
// bar's entries, so do not keep the pointer across a Refresh.
const TBitmap* TPaletteBar::Picture(const TClassInfo* Class) const
{
    for (const TEntry& e : FEntries) {
        if (e.Class == Class && Class)
            return e.Picture.get();
    }
    return nullptr;
}

void TPaletteBar::Paint()
{
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
    Canvas()->Pen()->SetColor(clBtnShadow);
    Canvas()->MoveTo(0, TabHeight);
    Canvas()->LineTo(Width(), TabHeight);
    for (int i = 0; i < PageCount(); ++i)
        PaintTab(i);
    for (int i = 0; i < ButtonCount(); ++i)
        if (Shown(i))
            PaintButton(i);
}

// The page shown stands out from the row, the others lie flat.
void TPaletteBar::PaintTab(int Index)
{
    TRect r = TabRect(Index);
    const bool active = Index == FActivePage;
    if (active) {
        Frame3D(Canvas(), r, clBtnHighlight, clBtnShadow, 1);
        r.Bottom += 1;   // open towards the buttons
    }
    Canvas()->Brush()->SetColor(active ? clBtnFace : clSilver);
    Canvas()->FillRect(r);
    Canvas()->Font()->SetColor(clBtnText);
    const TSize size = Canvas()->TextExtent(PageName(Index));
    Canvas()->TextRect(r, r.Left + (r.Width() - size.cx) / 2, r.Top + (r.Height() - size.cy) / 2, PageName(Index));
}

// A raised button, sunk while its class is chosen; the picture centred.
void TPaletteBar::PaintButton(int Index)
{
    const TEntry& entry = FEntries[static_cast<size_t>(Index)];
    TRect r = ButtonRect(Index);
    const bool down = entry.Class == FSelected;
    // Frame3D shrinks r by the width of the border, so the fill below leaves the frame in view.
    Frame3D(Canvas(), r, down ? clBtnShadow : clBtnHighlight, down ? clBtnHighlight : clBtnShadow, 1);
    Canvas()->Brush()->SetColor(down ? clSilver : clBtnFace);
    Canvas()->FillRect(r);
    if (!entry.Class) {   // the pointer: an arrow
        const int x = r.Left + 9, y = r.Top + 5;
        const TPoint arrow[] = {{x, y},          {x, y + 15},     {x + 4, y + 11}, {x + 7, y + 17},
                                {x + 9, y + 16}, {x + 6, y + 10}, {x + 11, y + 10}};
        Canvas()->Brush()->SetColor(clBlack);
        Canvas()->Pen()->SetColor(clBlack);
        Canvas()->Polygon(arrow);
        return;
    }
    if (entry.Picture) {
        Canvas()->Draw(r.Left + (r.Width() - entry.Picture->Width()) / 2,
                       r.Top + (r.Height() - entry.Picture->Height()) / 2, entry.Picture.get());
        return;
    }
    // Without a picture, up to three capitals after the name's first letter stand in: "PM" for
    // TPopupMenu, "DBC" for TDBCheckBox.
    std::string initials;
    for (char c : entry.Class->Name().substr(1))
        if (c >= 'A' && c <= 'Z' && initials.size() < 3)
            initials += c;
    Canvas()->Font()->SetColor(clBtnText);
    const TSize size = Canvas()->TextExtent(initials);
    Canvas()->TextRect(r, r.Left + (r.Width() - size.cx) / 2, r.Top + (r.Height() - size.cy) / 2, initials);
}

// The two pixels between buttons belong to none of them and give -1, as does the rest of the bar.
int TPaletteBar::ButtonAt(TPoint P) const
{
    for (int i = 0; i < ButtonCount(); ++i) {
        if (Shown(i) && ButtonRect(i).Contains(P))
            return i;
    }
    return -1;
}

void TPaletteBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseDown(Button, Shift, X, Y);
    for (int i = 0; i < PageCount(); ++i)
        if (TabRect(i).Contains({X, Y}))
            SetActivePage(i);
    // A press on a tab finds no button here, since the buttons start below the tabs. Pressing the
    // chosen class again goes back to the pointer.
    if (const int button = ButtonAt({X, Y}); button >= 0) {
        const TClassInfo* c = FEntries[static_cast<size_t>(button)].Class;
        SelectClass(c == FSelected ? nullptr : c);
    }
}

void TPaletteBar::MouseMove(TShiftState Shift, int X, int Y)
{
    TCustomControl::MouseMove(Shift, X, Y);
    const int button = ButtonAt({X, Y});
    const TClassInfo* c = button >= 0 ? FEntries[static_cast<size_t>(button)].Class : nullptr;
    // The bar is a single control, so its hint is changed as the mouse moves from button to
    // button, and emptied between them.
    SetHint(button < 0 ? "" : c ? c->Name() : "Select");
}

}   // namespace designer
