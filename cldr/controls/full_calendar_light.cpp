#include "cldr/controls/full_calendar_light.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "vcl/controls/application.h"
#include "vcl/controls/controls_classes.h"
#include "vcl/graphics/font_engine.h"

namespace cldr {

using namespace vcl;

namespace {

constexpr int SmallestSize = 6, LargestSize = 50;
constexpr int TableSizes = LargestSize + 1 - SmallestSize + 1;   // 6..51

void RegisterAll()
{
    RegisterClass<TFullCalendarLight, TFullCalendarAncestor>("TFullCalendarLight")
        .Property("Align", &TControl::Align, &TControl::SetAlign, alNone);
}

// The line heights a trial layout follows: the font as the rows use it and
// the face alone (the edit height of the layout takes only name and size).
// A trial remembered with other line heights is measured again.
struct TLineHeights {
    int Styled = 0;
    int Plain = 0;
    friend bool operator==(const TLineHeights&, const TLineHeights&) = default;
};

TLineHeights LineHeightsAt(const TFont& Font, int Size)
{
    static TFont probe;   // kept, so a lookup allocates nothing once the name fits
    probe.SetName(Font.Name());
    probe.SetSize(Size);
    probe.SetStyle(Font.Style());
    TLineHeights heights;
    heights.Styled = FontEngine().Metrics(probe).LineHeight();
    probe.SetStyle({});
    heights.Plain = FontEngine().Metrics(probe).LineHeight();
    return heights;
}

// What trial layouts measured, per face name and style, for each size.
class TTrialCache {
public:
    struct TTrial {
        TLineHeights Lines;
        int Height = 0;   // 0: not measured
    };

    TTrial& At(const TFont& Font, int Size)
    {
        for (TFace& face : FFaces) {
            if (face.Style == Font.Style() && face.Name == Font.Name())
                return face.Sizes[static_cast<size_t>(Size - SmallestSize)];
        }
        FFaces.push_back(TFace{Font.Name(), Font.Style(), {}});
        return FFaces.back().Sizes[static_cast<size_t>(Size - SmallestSize)];
    }

private:
    struct TFace {
        std::string Name;
        TFontStyles Style;
        std::array<TTrial, TableSizes> Sizes;
    };
    std::vector<TFace> FFaces;
};

TTrialCache& TrialCache()
{
    static TTrialCache cache;
    return cache;
}

}   // namespace

void RegisterFullCalendarLightClasses()
{
    static const bool registered = (RegisterFullCalendarAncestorClasses(), RegisterAll(), true);
    (void)registered;
}

TFullCalendarLight::TFullCalendarLight(TComponent* AOwner) : TFullCalendarAncestor(AOwner) {}

// ---- measuring -------------------------------------------------------------------

int TFullCalendarLight::YSize(int Size)
{
    // Owned by this calendar but without a parent: no windows are made.
    const auto trial = std::make_unique<TFullCalendarAncestor>(this);
    trial->SetVisible(false);
    trial->SetFont(Font());
    trial->SetParentFont(false);
    trial->Font()->SetSize(Size);
    trial->SetElems();
    return trial->ElemsHeight();
}

TElemSizes TFullCalendarLight::SetSizesVsFont(int Size)
{
    const auto trial = std::make_unique<TFullCalendarAncestor>(this);
    trial->SetFont(Font());
    trial->Font()->SetSize(Size);
    TElemSizes sizes = trial->SetSizesVsFont(Size);
    trial->SetElems();
    sizes.TotalHeight = static_cast<uint16_t>(trial->ElemsHeight() & 0xFFFF);
    return sizes;
}

int TFullCalendarLight::TrialHeight(int Size)
{
    const TLineHeights lines = LineHeightsAt(*Font(), Size);
    TTrialCache::TTrial& known = TrialCache().At(*Font(), Size);
    if (known.Height == 0 || !(known.Lines == lines)) {
        known.Height = YSize(Size);
        known.Lines = lines;
    }
    return known.Height;
}

// The first size, upward from 6, whose band (its layout's height to the
// next size's, both included) holds Height; 6 below every band, 51 above.
int TFullCalendarLight::OptimalFontSize(TResizeState& State)
{
    std::array<int, TableSizes> heights{};   // 0: not measured in this call
    const auto height = [this, &heights](int Size) {
        int& entry = heights[static_cast<size_t>(Size - SmallestSize)];
        if (entry == 0)
            entry = TrialHeight(Size);
        return entry;
    };
    const int current = Height();
    int size = SmallestSize;
    bool found = false;
    while (size <= LargestSize && !found) {
        height(size);
        height(size + 1);
        if (size == SmallestSize && current < height(SmallestSize))
            found = true;   // NOLINT(bugprone-branch-clone): the largest size is tested before the band
        else if (size == LargestSize && current > height(LargestSize))
            size = LargestSize + 1;
        else if (height(size) <= current && current <= height(size + 1))
            found = true;
        else
            ++size;
    }
    State = size == SmallestSize ? rsMinimal : size > LargestSize ? rsMaximal : rsNormal;
    return size;
}

// ---- fitting -----------------------------------------------------------------------

bool TFullCalendarLight::AlignFixesHeight() const
{
    return Parent() && (Align() == alLeft || Align() == alRight || Align() == alClient);
}

bool TFullCalendarLight::AlignFixesWidth() const
{
    return Parent() && (Align() == alTop || Align() == alBottom || Align() == alClient);
}

// A snap changes the height, which sends a size message at once; that
// nested run finds the same size and height, so nothing follows it.
void TFullCalendarLight::ResizeElems()
{
    if (ComponentState().Contains(csReading)) {
        // Bounds and font are still being read: Loaded and the first paint fit them.
        TFullCalendarAncestor::ResizeElems();
        return;
    }
    TResizeState state = rsNormal;
    Font()->SetSize(OptimalFontSize(state));
    // Laid out at the new size in every state, so that the least width
    // below is the new font's and not the one before it.
    SetElems();
    const TRect laidOut = BoundsRect();
    if (state != rsNormal && !AlignFixesHeight())
        SetHeight(ElemsHeight());
    if (Width() < MinWidth() && !AlignFixesWidth())
        SetWidth(MinWidth());
    if (BoundsRect() != laidOut)
        SetElems();   // the snap moved an edge: the rows are laid out for the new one
    FineElemAlign();
    Invalidate();
}

namespace {

// Extra gaps by spare mod 5: a between the grid and the combo, b between
// the combo and the spin edit.
struct TSpareGaps {
    int A, B;
};
constexpr TSpareGaps SpareGaps[5] = {{1, 1}, {0, 2}, {1, 1}, {2, 1}, {2, 2}};

}   // namespace

void TFullCalendarLight::FineElemAlign()
{
    SpreadRows(FitGridHeight());
    CentreRows();
}

// A grid of 7 n + 3 pixels has rows that end on whole pixels. Too short for
// the rows, the grid gives up 7 pixels at a time, down to nothing; what
// still does not fit runs past the bottom edge. The spare height is what
// the rows leave, 0 at least.
int TFullCalendarLight::FitGridHeight()
{
    TCalendarLighted& grid = *Calendar();
    grid.SetHeight((grid.Height() / 7) * 7 + 3);
    const auto spareHeight = [this, &grid] {
        return Height() - grid.Height() - DateEdit()->Height() - MonthCombo()->Height() - YearSpin()->Height() - 6;
    };
    int spare = spareHeight();
    while (spare < 0 && grid.Height() > 0) {
        grid.SetHeight(grid.Height() - 7);
        spare = spareHeight();
    }
    return std::max(spare, 0);
}

// A fifth of the spare height above each row, the rest by the table.
void TFullCalendarLight::SpreadRows(int Spare)
{
    const int q = Spare / 5;
    const TSpareGaps gaps = SpareGaps[Spare % 5];
    const auto placeRow = [](TControl& Control, TButPanel& Left, TButPanel& Right, int Top) {
        Control.SetTop(Top);
        Left.SetTop(Top);
        Right.SetTop(Top);
    };
    TControl& edit = *DateEdit();
    TControl& grid = *Calendar();
    TControl& combo = *MonthCombo();
    placeRow(edit, *PrevDayBtn(), *NextDayBtn(), q + 2);
    grid.SetTop(edit.Top() + edit.Height() + q);
    placeRow(combo, *PrevMonthBtn(), *NextMonthBtn(), grid.Top() + grid.Height() + q + gaps.A);
    placeRow(*YearSpin(), *PrevYearBtn(), *NextYearBtn(), combo.Top() + combo.Height() + q + gaps.B);
}

// The grid wider by whole 7-pixel columns when there is room for one more
// (never narrower) and centred, the arrows on its edges, the text controls
// two pixels left of the middle.
void TFullCalendarLight::CentreRows()
{
    TControl& grid = *Calendar();
    if (Width() >= ((grid.Width() - 3) / 7) * 7 + 14)
        grid.SetWidth(((Width() - 7) / 7) * 7 + 3);
    grid.SetLeft((Width() - grid.Width()) / 2);
    const int rightArrowLeft = grid.Left() + grid.Width() - NextDayBtn()->Width();
    for (const int tag : {2, 1, 4, 3, 6, 5})   // left arrows at the grid's left edge, right ones at its right
        Arrow(tag)->SetLeft(tag % 2 == 0 ? grid.Left() : rightArrowLeft);
    TControl& edit = *DateEdit();
    edit.SetLeft((Width() - edit.Width()) / 2 - 2);
    MonthCombo()->SetLeft(edit.Left());
    YearSpin()->SetLeft(edit.Left());
}

void TFullCalendarLight::WMPaint(TMessage& Message)
{
    if (!FPaintSized) {
        FPaintSized = true;   // first, so the size handler's own repaint does not come back here
        TMessage size{WM_SIZE, SIZE_RESTORED, MakeLParam(Width() & 0xFFFF, Height() & 0xFFFF), 0};
        WMSize(size);
    }
    TFullCalendarAncestor::WMPaint(Message);
}

// The message loop runs while this calendar is still loading; it holds
// back what is meant for components the reader has not finished (this
// one included) until their loading ends.
void TFullCalendarLight::Loaded()
{
    SetElems();
    if (Width() < MinWidth() && !AlignFixesWidth())
        SetWidth(MinWidth());
    Invalidate();
    Application()->ProcessMessages();
    TFullCalendarAncestor::Loaded();
}

}   // namespace cldr
