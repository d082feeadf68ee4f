#pragma once
// TFullCalendarLight: the composite calendar that fits its font to its
// height. On every size change it looks for the font size (6 to 50) whose
// layout best matches the height, applies it, spreads the height left over
// between the four rows and centres them:
//
//   height below the layout at 6     -> size 6,  rsMinimal, grows to that layout
//   height in the band of size s     -> size s,  rsNormal,  height kept, spare spread
//     (from the layout at s to the layout at s + 1, both ends included;
//      6 counts as rsMinimal and snaps)
//   height above the layout at 50    -> size 51, rsMaximal, snaps to that layout
//
// The height of the layout at a size is measured on a throw-away composite
// with no parent (so no windows). What a trial measured is remembered per
// font face, style and size, together with the font's line metrics at that
// size, so a later search with the same font repeats no trial and gives the
// same answer.
//
// A side that the calendar's Align hands to the parent (the height for
// alLeft, alRight and alClient, the width for alTop, alBottom and alClient)
// is not changed by the calendar: the parent's size wins over the snap, the
// font still follows the height, and the rows are spread (or the grid
// shrunk) inside the height given.
#include <cstdint>

#include "cldr/controls/full_calendar_ancestor.h"

namespace cldr {

enum TResizeState : uint8_t { rsMinimal, rsNormal, rsMaximal };

class TFullCalendarLight : public TFullCalendarAncestor {
public:
    explicit TFullCalendarLight(vcl::TComponent* AOwner);

    // The height of the stacked rows that a composite with this calendar's
    // font at Size points gets (a trial, always measured).
    int YSize(int Size);
    // The composite's sizes at Size points, TotalHeight from a trial layout.
    TElemSizes SetSizesVsFont(int Size) override;
    // The size search above: the font size (6..51) and how it was found.
    int OptimalFontSize(TResizeState& State);
    // Snaps the grid to 7 x n + 3 pixels, spreads the spare height between
    // the rows, widens the grid by whole columns and centres everything.
    void FineElemAlign();

    // True once the first paint has run the size handler.
    bool PaintSized() const { return FPaintSized; }

    // Lays out and widens to the least width after reading from a form.
    void Loaded() override;

protected:
    // The search, the snap to the layout's height and the least width, the
    // layout, FineElemAlign.
    void ResizeElems() override;
    // The first paint runs the size handler first; then the composite's painting.
    void WMPaint(vcl::TMessage& Message) override;

private:
    // The height of the layout at Size, from the cache of trials or a new trial.
    int TrialHeight(int Size);
    // Steps of FineElemAlign: the grid's height (giving the spare height
    // left), the rows' tops, their lefts.
    int FitGridHeight();
    void SpreadRows(int Spare);
    void CentreRows();
    bool AlignFixesHeight() const;
    bool AlignFixesWidth() const;

    bool FPaintSized = false;
};

// Registers TFullCalendarLight with its published properties (after the
// composite) once; later calls do nothing.
void RegisterFullCalendarLightClasses();

}   // namespace cldr
