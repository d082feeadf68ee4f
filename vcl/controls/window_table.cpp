#include "vcl/controls/window_table.h"

#include <algorithm>
#include <iterator>

#include "vcl/graphics/gdi.h"

namespace vcl {

namespace {

// A handle is listed once; searched from the end, where the newest window
// is when its parent goes and takes the children newest first.
void Erase(std::vector<HWND>& List, HWND Wnd)
{
    // A reverse iterator's base lies one place after its element, hence the step. In {4, 7, 9} the
    // iterator at 7 has its base at 9; one step on, its base is 7, which is erased.
    if (const auto it = std::find(List.rbegin(), List.rend(), Wnd); it != List.rend())
        List.erase(std::next(it).base());
}

}   // namespace

TRect UnionRect(const TRect& A, const TRect& B)
{
    if (A.IsEmpty())
        return B.IsEmpty() ? TRect{} : B;
    if (B.IsEmpty())
        return A;
    return {std::min(A.Left, B.Left), std::min(A.Top, B.Top), std::max(A.Right, B.Right), std::max(A.Bottom, B.Bottom)};
}

HWND TWindowTable::Create(TWinControl* Control, HWND Parent, const TRect& Bounds, bool Visible, bool Enabled)
{
    TWindowEntry entry;
    entry.Control = Control;
    entry.Bounds = Bounds;
    entry.Visible = Visible;
    entry.Enabled = Enabled;
    const HWND wnd = Insert(std::move(entry));
    SetParent(wnd, Parent);
    return wnd;
}

HWND TWindowTable::CreateHidden(TWndMethod Method, const TComponent* Component)
{
    TWindowEntry entry;
    entry.Method = std::move(Method);
    entry.Component = Component;
    const HWND wnd = Insert(std::move(entry));
    FRoots.push_back(wnd);
    return wnd;
}

HWND TWindowTable::Insert(TWindowEntry Entry)
{
    const HWND wnd = FNextHandle++;
    FEntries.emplace(wnd, std::move(Entry));
    return wnd;
}

void TWindowTable::Destroy(HWND Wnd, const std::function<void(HWND)>& Before)
{
    TWindowEntry* entry = Find(Wnd);
    if (!entry)
        return;
    // Children go first, as a parent window takes its children with it.
    while (!entry->Children.empty()) {
        Destroy(entry->Children.back(), Before);
        entry = Find(Wnd);
    }
    if (Before)
        Before(Wnd);
    // Before may run code that changes the table, even destroys Wnd, so the pointer is fetched
    // afresh.
    entry = Find(Wnd);
    if (!entry)
        return;
    // Whoever took a context still has its handle, so the context is blanked in place, not freed;
    // ReleaseDC still takes it back.
    for (TWindowDC& dc : FDCs) {
        if (dc.Wnd == Wnd)
            *dc.DC = TDeviceContext{};
    }
    Unlink(Wnd, *entry);
    // Another window with the same remainder may hold the slot by now, so it is emptied only when
    // it is Wnd's. Left filled, it would point at an erased entry.
    if (TFound& found = FFound[Wnd % FFound.size()]; found.Wnd == Wnd)
        found = {};
    FEntries.erase(Wnd);
}

TWindowEntry* TWindowTable::Find(HWND Wnd)
{
    TFound& found = FFound[Wnd % FFound.size()];
    if (found.Wnd == Wnd && Wnd != 0)
        return found.Entry;
    const auto it = FEntries.find(Wnd);
    if (it == FEntries.end())
        return nullptr;
    // The map keeps its elements' addresses when it grows, so the pointer holds until the entry is
    // erased. Handles 3 and 67 share slot 3, and the later look-up takes it over.
    found = {Wnd, &it->second};
    return &it->second;
}

const TWindowEntry* TWindowTable::Find(HWND Wnd) const
{
    return const_cast<TWindowTable*>(this)->Find(Wnd);
}

void TWindowTable::Unlink(HWND Wnd, TWindowEntry& Entry)
{
    if (TWindowEntry* parent = Find(Entry.Parent))
        Erase(parent->Children, Wnd);
    else
        Erase(FRoots, Wnd);
    Entry.Parent = 0;
}

void TWindowTable::SetParent(HWND Wnd, HWND NewParent)
{
    TWindowEntry* entry = Find(Wnd);
    if (!entry)
        return;
    Unlink(Wnd, *entry);
    if (TWindowEntry* parent = Find(NewParent)) {
        parent->Children.push_back(Wnd);
        entry->Parent = NewParent;
    } else {
        FRoots.push_back(Wnd);
    }
}

void TWindowTable::SetZOrder(HWND Wnd, size_t Index)
{
    TWindowEntry* entry = Find(Wnd);
    TWindowEntry* parent = entry ? Find(entry->Parent) : nullptr;
    if (!parent)
        return;
    Erase(parent->Children, Wnd);
    // Counted after the window has left the list: with three children, index 5 becomes 2, the top.
    Index = std::min(Index, parent->Children.size());
    parent->Children.insert(parent->Children.begin() + static_cast<std::ptrdiff_t>(Index), Wnd);
}

TWindowTable::TPlacement TWindowTable::Place(HWND Wnd) const
{
    TPlacement place;
    const TWindowEntry* entry = Find(Wnd);
    if (!entry)
        return place;
    // The origin is summed wide: nested windows far out may leave int's
    // range; a window that far is off every surface, and its clip is empty anyway.
    constexpr long long limit = 1LL << 30;
    long long x = 0, y = 0;
    bool showing = entry->Visible;
    // Climbing from the window's own client area, clipped by each parent's.
    TRect visible{0, 0, entry->Bounds.Width(), entry->Bounds.Height()};
    // A window at {10, 10, 110, 60} in a panel at {20, 30, 100, 80} of a 200 by 200 form starts as
    // {0, 0, 100, 50}, becomes {10, 10, 80, 50} in the panel and {30, 40, 100, 80} in the form,
    // with origin (30, 40). The form's own position is not added.
    while (entry && entry->Parent) {
        Wnd = entry->Parent;
        const TWindowEntry* parent = Find(Wnd);
        x += entry->Bounds.Left;
        y += entry->Bounds.Top;
        if (parent) {
            visible = visible.Offset(entry->Bounds.Left, entry->Bounds.Top)
                          .Intersect({0, 0, parent->Bounds.Width(), parent->Bounds.Height()});
            showing = showing && parent->Visible;
        }
        entry = parent;
    }
    place.Origin = {static_cast<int>(std::clamp(x, -limit, limit)), static_cast<int>(std::clamp(y, -limit, limit))};
    // The climb ends on a null entry when the chain of parents is broken; Root then stays 0 and
    // nothing shows.
    if (entry) {
        place.Root = Wnd;
        place.Showing = showing;
        place.Visible = showing ? visible : TRect{};
    }
    return place;
}

HWND TWindowTable::Root(HWND Wnd) const
{
    return Place(Wnd).Root;
}

TPoint TWindowTable::ClientOrigin(HWND Wnd) const
{
    return Place(Wnd).Origin;
}

bool TWindowTable::IsShowing(HWND Wnd) const
{
    return Place(Wnd).Showing;
}

TRect TWindowTable::VisibleRect(HWND Wnd) const
{
    return Place(Wnd).Visible;
}

HWND TWindowTable::HitTest(HWND Root, TPoint P) const
{
    const TWindowEntry* root = Find(Root);
    if (!root || !root->Visible || !root->Enabled)
        return 0;
    if (!TRect{0, 0, root->Bounds.Width(), root->Bounds.Height()}.Contains(P))
        return 0;
    return HitChild(Root, P);
}

// P is in Wnd's client coordinates and inside it.
HWND TWindowTable::HitChild(HWND Wnd, TPoint P) const
{
    const TWindowEntry* entry = Find(Wnd);
    // Topmost first, and the first hit decides without a look at the siblings under it. A hidden
    // or disabled child is passed over, so the point falls to what lies beneath.
    for (auto it = entry->Children.rbegin(); it != entry->Children.rend(); ++it) {
        const TWindowEntry* child = Find(*it);
        if (child->Visible && child->Enabled && child->Bounds.Contains(P))
            return HitChild(*it, {P.X - child->Bounds.Left, P.Y - child->Bounds.Top});
    }
    return Wnd;
}

void TWindowTable::Invalidate(HWND Wnd, const TRect* R)
{
    TWindowEntry* entry = Find(Wnd);
    if (!entry)
        return;
    const TRect all{0, 0, entry->Bounds.Width(), entry->Bounds.Height()};
    const TRect area = R ? R->Intersect(all) : all;
    if (area.IsEmpty())
        return;
    entry->Invalid = UnionRect(entry->Invalid, area);
    FPaintRequested = true;
}

bool TWindowTable::TakePaintRequest()
{
    const bool requested = FPaintRequested;
    FPaintRequested = false;
    return requested;
}

void TWindowTable::WindowDC(HWND Wnd, bool ForPaint, TDeviceContext& DC)
{
    DC.Surface = nullptr;
    DC.Origin = {};
    DC.Clip = {};
    DC.Exclude.clear();
    DC.Pieces.clear();
    const TPlacement place = Place(Wnd);
    TWindowEntry* root = Find(place.Root);
    if (!root || !root->Surface)
        return;
    const TWindowEntry* entry = Find(Wnd);
    DC.Surface = root->Surface;
    DC.Origin = place.Origin;
    DC.Clip = place.Visible.Intersect(root->Surface->Bounds());
    // Update is in client coordinates, the clip in top-level ones. With Update empty, even a
    // ForPaint context takes the other branch and marks its clip as Unpresented.
    if (ForPaint && !entry->Update.IsEmpty())
        DC.Clip = DC.Clip.Intersect(entry->Update.Offset(DC.Origin.X, DC.Origin.Y));
    else
        root->Unpresented = UnionRect(root->Unpresented, DC.Clip);
    // Children are clipped out: they paint their own area.
    for (HWND child : entry->Children) {
        const TWindowEntry* c = Find(child);
        if (!c || !c->Visible)
            continue;
        const TRect area = c->Bounds.Offset(DC.Origin.X, DC.Origin.Y).Intersect(DC.Clip);
        if (!area.IsEmpty())
            DC.Exclude.push_back(area);
    }
    FindClipPieces(DC);
}

HDC TWindowTable::GetDC(HWND Wnd, bool ForPaint)
{
    std::unique_ptr<TDeviceContext> dc;
    if (FSpareDCs.empty()) {
        dc = std::make_unique<TDeviceContext>();
    } else {
        dc = std::move(FSpareDCs.back());
        FSpareDCs.pop_back();
    }
    WindowDC(Wnd, ForPaint, *dc);
    HDC handle = dc.get();
    FDCs.push_back({Wnd, std::move(dc)});
    return handle;
}

bool TWindowTable::ReleaseDC(HDC DC)
{
    // Contexts are released in the reverse order of their making, as a rule.
    const auto it = std::find_if(FDCs.rbegin(), FDCs.rend(), [DC](const TWindowDC& d) { return d.DC.get() == DC; });
    if (it == FDCs.rend())
        return false;
    constexpr size_t SparesKept = 16;
    // With 16 spares kept already, the context stays in its FDCs entry and is freed with it below.
    if (FSpareDCs.size() < SparesKept)
        FSpareDCs.push_back(std::move(it->DC));
    FDCs.erase(std::next(it).base());
    return true;
}

}   // namespace vcl
