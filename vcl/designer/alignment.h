#pragma once
// Where the designer puts components: on the grid, on a sibling's edge or
// centre while a person drags (the alignment guides), and in line with each
// other by a command. Plain rectangles in the parent's client coordinates.
#include <optional>
#include <vector>

#include "vcl/graphics/types.h"

namespace vcl {

// Align and Size commands; the first rectangle given is the one the others follow.
//   Lefts, Rights, Tops, Bottoms       -> that edge at the first one's
//   HorzCentres, VertCentres           -> centred on the first one's centre line
//   SameWidth, SameHeight              -> the first one's width or height
//   SpaceHorz, SpaceVert               -> the outermost two stay; the gaps between
//                                         neighbours become equal, in their order across
enum class TAlignCommand {
    Lefts,
    Rights,
    Tops,
    Bottoms,
    HorzCentres,
    VertCentres,
    SameWidth,
    SameHeight,
    SpaceHorz,
    SpaceVert
};
std::vector<TRect> AlignRects(TAlignCommand Command, std::vector<TRect> Rects);

// The grid line nearest to Value (Grid 0 or 1: Value itself).
int SnapToGrid(int Value, int Grid);
// The next grid line past Value in the direction of Step (-1 or 1).
int NextGridLine(int Value, int Step, int Grid);

// A guide: the line along which the dragged rectangle lines up with a sibling.
struct TGuide {
    bool Vertical = true;   // a line x = Position; otherwise y = Position
    int Position = 0;
    int From = 0, To = 0;   // its extent, over both rectangles
    bool operator==(const TGuide&) const = default;
};
// Where a dragged rectangle lands on the guides, and the guides drawn for it.
struct TGuideSnap {
    TRect Bounds;              // the dragged rectangle, moved onto the guides
    std::optional<int> X, Y;   // set when it lines up with a sibling across or down
    std::vector<TGuide> Guides;
};
// Snaps the dragged rectangle's edges and centre to those of Siblings that
// lie within Distance, across and down separately (the nearest wins).
TGuideSnap SnapToGuides(const TRect& Moving, const std::vector<TRect>& Siblings, int Distance);

}   // namespace vcl
