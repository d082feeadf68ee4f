#pragma once
// The brush a canvas fills areas and text backgrounds with.
#include <cstdint>

#include "vcl/graphics/colors.h"
#include "vcl/graphics/graphics_object.h"

namespace vcl {

enum TBrushStyle : uint8_t { bsSolid, bsClear };

// How a canvas fills: a colour, solid or clear.
class TBrush : public TGraphicsObject {
public:
    TColor Color() const { return FColor; }
    // The colour as a surface pixel, kept with it: a canvas fills with it at every call.
    uint32_t Pixel() const { return FPixel; }
    // Also makes a clear brush solid again: a colour is set to be painted.
    void SetColor(TColor Value)
    {
        if (Value != FColor || FStyle != bsSolid)
            ChangeColor(Value);
    }
    // bsClear fills nothing: FillRect and FrameRect draw nothing, shapes get
    // only their outline, text keeps the background it is drawn on.
    TBrushStyle Style() const { return FStyle; }
    void SetStyle(TBrushStyle Value);

    // From another TBrush: copies every property, then fires OnChange once
    // when anything differed.
    void Assign(const TPersistent* Source) override;

private:
    void ChangeColor(TColor Value);

    TColor FColor = clWhite;
    uint32_t FPixel = ColorToPixel(clWhite);
    TBrushStyle FStyle = bsSolid;
};

}   // namespace vcl
