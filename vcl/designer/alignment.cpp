/*
 * Rectangle arithmetic for the form designer: lining rectangles up, snapping values to a grid and
 * snapping a dragged rectangle to its siblings. The functions keep no state; they take rectangles
 * or numbers and return new ones, so the caller applies the result to its controls. AlignRects
 * hands the two spacing commands to SpaceEvenly and works the others out against the first
 * rectangle. SnapToGuides runs NearestLine once across and once down, moves the rectangle by both
 * shifts, and then gathers the guides from where it landed.
 */
#include "vcl/designer/alignment.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

namespace vcl {

namespace {

// The gaps between neighbours across (or down) made equal; the outermost two stay.
void SpaceEvenly(std::vector<TRect>& Rects, bool Across)
{
    // With two rectangles there is no inner one to move. The return also keeps gaps at 2 or more,
    // so the divisions below cannot be by zero.
    if (Rects.size() < 3)
        return;
    // Indexes are sorted instead of the rectangles, so the caller finds its rectangles at their
    // old places in the vector.
    std::vector<size_t> order(Rects.size());
    std::iota(order.begin(), order.end(), size_t{0});
    const auto start = [&](size_t i) { return Across ? Rects[i].Left : Rects[i].Top; };
    const auto extent = [&](size_t i) { return Across ? Rects[i].Width() : Rects[i].Height(); };
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return start(a) < start(b); });
    const size_t last = order.back();
    const int first = start(order.front()), end = start(last) + extent(last);
    int filled = 0;
    for (size_t i : order)
        filled += extent(i);
    // Room is what the gaps share, and is negative when the rectangles overlap. Four of width 10
    // at 0, 15, 30 and 50 fill 40 of 60, so three gaps share 20 as 7, 7 and 6, and the lefts
    // become 0, 17, 34 and 50.
    const int gaps = static_cast<int>(order.size()) - 1, room = end - first - filled;
    int position = first;
    for (size_t n = 0; n < order.size(); ++n) {
        const size_t i = order[n];
        // The last one is pinned to its own start: with a negative room the division drops the
        // remainder, and the running position would miss it.
        const int at = n + 1 == order.size() ? start(last) : position;
        Rects[i] = Across ? Bounds(at, Rects[i].Top, Rects[i].Width(), Rects[i].Height())
                          : Bounds(Rects[i].Left, at, Rects[i].Width(), Rects[i].Height());
        // each gap takes its share of the room, the remainder spread from the first
        position = at + extent(i) + room / gaps + (static_cast<int>(n) < room % gaps ? 1 : 0);
    }
}

// Division rounds towards zero, so negative values need their own formula to go down: with Grid 8,
// 13 gives 8, -3 gives -(10 / 8) * 8 = -8, and -8 stays. Grid must be above 0, which both callers
// ensure by returning early.
int GridLineBelow(int Value, int Grid)
{
    return Value >= 0 ? Value / Grid * Grid : -((-Value + Grid - 1) / Grid) * Grid;
}

TRect MovedTo(const TRect& R, int Left, int Top)
{
    return Bounds(Left, Top, R.Width(), R.Height());
}

// The line of Moving nearest to one of Lines, and how far it must move to lie on it.
struct TNearest {
    int Shift = 0, Position = 0;
    // Tells a hit with Shift 0, already on the line, from no hit at all.
    bool Found = false;
};
TNearest NearestLine(const int (&Own)[3], const std::vector<int>& Lines, int Distance)
{
    TNearest best;
    for (int own : Own) {
        for (int line : Lines) {
            const int shift = line - own;
            // Distance itself still counts as near. On a tie the earlier pair stays, in the order
            // of Own: near edge, far edge, centre.
            if (std::abs(shift) <= Distance && (!best.Found || std::abs(shift) < std::abs(best.Shift)))
                best = {shift, line, true};
        }
    }
    return best;
}

}   // namespace

std::vector<TRect> AlignRects(TAlignCommand Command, std::vector<TRect> Rects)
{
    if (Rects.size() < 2)
        return Rects;
    // A copy, because the loop also passes over the first rectangle; it lands on its own place.
    const TRect first = Rects.front();
    for (TRect& r : Rects) {
        switch (Command) {
        case TAlignCommand::Lefts: r = MovedTo(r, first.Left, r.Top); break;
        case TAlignCommand::Rights: r = MovedTo(r, first.Right - r.Width(), r.Top); break;
        case TAlignCommand::Tops: r = MovedTo(r, r.Left, first.Top); break;
        case TAlignCommand::Bottoms: r = MovedTo(r, r.Left, first.Bottom - r.Height()); break;
        // A width of 40 against a first one at 10 with width 100 gives 10 + 60 / 2 = 40.
        case TAlignCommand::HorzCentres: r = MovedTo(r, first.Left + (first.Width() - r.Width()) / 2, r.Top); break;
        case TAlignCommand::VertCentres: r = MovedTo(r, r.Left, first.Top + (first.Height() - r.Height()) / 2); break;
        case TAlignCommand::SameWidth: r = Bounds(r.Left, r.Top, first.Width(), r.Height()); break;
        case TAlignCommand::SameHeight: r = Bounds(r.Left, r.Top, r.Width(), first.Height()); break;
        case TAlignCommand::SpaceHorz:
        case TAlignCommand::SpaceVert: break;
        }
    }
    if (Command == TAlignCommand::SpaceHorz || Command == TAlignCommand::SpaceVert)
        SpaceEvenly(Rects, Command == TAlignCommand::SpaceHorz);
    return Rects;
}

int SnapToGrid(int Value, int Grid)
{
    if (Grid <= 1)
        return Value;
    const int below = GridLineBelow(Value, Grid);
    // Half way goes to the higher line: with Grid 8, 12 gives 16 and -4 gives 0.
    return (Value - below) * 2 >= Grid ? below + Grid : below;
}

// On a grid just the sign of Step counts. With Grid 8, 13 goes to 16 or back to 8, while 16,
// already on a line, goes to 24 or back to 8.
int NextGridLine(int Value, int Step, int Grid)
{
    if (Grid <= 1)
        return Value + Step;
    const int below = GridLineBelow(Value, Grid);
    if (Step > 0)
        return below + Grid;
    return below == Value ? Value - Grid : below;
}

TGuideSnap SnapToGuides(const TRect& Moving, const std::vector<TRect>& Siblings, int Distance)
{
    std::vector<int> columns, rows;
    for (const TRect& s : Siblings) {
        columns.insert(columns.end(), {s.Left, s.Right, s.Left + s.Width() / 2});
        rows.insert(rows.end(), {s.Top, s.Bottom, s.Top + s.Height() / 2});
    }
    const int ownColumns[3] = {Moving.Left, Moving.Right, Moving.Left + Moving.Width() / 2};
    const int ownRows[3] = {Moving.Top, Moving.Bottom, Moving.Top + Moving.Height() / 2};
    // With Distance 5, a rectangle from 103 to 143 beside a sibling from 100 to 150 could shift
    // its left by -3 or its centre by 2 (123 to 125). The centre wins, and Left becomes 105.
    const TNearest across = NearestLine(ownColumns, columns, Distance);
    const TNearest down = NearestLine(ownRows, rows, Distance);
    TGuideSnap snap;
    snap.Bounds = Moving.Offset(across.Shift, down.Shift);
    if (across.Found)
        snap.X = snap.Bounds.Left;
    if (down.Found)
        snap.Y = snap.Bounds.Top;
    // A guide for every sibling line the moved rectangle now lies on.
    const TRect& m = snap.Bounds;
    for (const TRect& s : Siblings) {
        const int sColumns[3] = {s.Left, s.Right, s.Left + s.Width() / 2};
        const int sRows[3] = {s.Top, s.Bottom, s.Top + s.Height() / 2};
        const int mColumns[3] = {m.Left, m.Right, m.Left + m.Width() / 2};
        const int mRows[3] = {m.Top, m.Bottom, m.Top + m.Height() / 2};
        // The moved rectangle is compared again, since one shift can bring several lines together:
        // a sibling of the same width matches at left, right and centre.
        for (int line : sColumns)
            if (across.Found && std::find(std::begin(mColumns), std::end(mColumns), line) != std::end(mColumns))
                snap.Guides.push_back({true, line, std::min(s.Top, m.Top), std::max(s.Bottom, m.Bottom)});
        for (int line : sRows)
            if (down.Found && std::find(std::begin(mRows), std::end(mRows), line) != std::end(mRows))
                snap.Guides.push_back({false, line, std::min(s.Left, m.Left), std::max(s.Right, m.Right)});
    }
    // Sorting puts guides on the same line next to one another, which lets the merge below compare
    // with the last one kept.
    std::sort(snap.Guides.begin(), snap.Guides.end(), [](const TGuide& a, const TGuide& b) {
        return a.Vertical != b.Vertical ? a.Vertical : a.Position < b.Position;
    });
    std::vector<TGuide> merged;   // one guide per line, over every sibling on it
    for (const TGuide& g : snap.Guides) {
        if (!merged.empty() && merged.back().Vertical == g.Vertical && merged.back().Position == g.Position) {
            merged.back().From = std::min(merged.back().From, g.From);
            merged.back().To = std::max(merged.back().To, g.To);
        } else {
            merged.push_back(g);
        }
    }
    snap.Guides = std::move(merged);
    return snap;
}

}   // namespace vcl
