#pragma once
// The pen a canvas draws lines and outlines with.
#include <cstdint>

#include "vcl/graphics/colors.h"
#include "vcl/graphics/graphics_object.h"

namespace vcl {

// Dashed styles apply to 1-pixel pens; wider pens always draw solid.
enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

// How a canvas draws lines and outlines: colour, width and style.
class TPen : public TGraphicsObject {
public:
    TColor Color() const { return FColor; }
    void SetColor(TColor Value);
    // Pixels; 0 draws like 1, negative values are ignored.
    int Width() const { return FWidth; }
    void SetWidth(int Value);
    TPenStyle Style() const { return FStyle; }
    void SetStyle(TPenStyle Value);

    // From another TPen: copies every property, then fires OnChange once
    // when anything differed.
    void Assign(const TPersistent* Source) override;

private:
    TColor FColor = clBlack;
    int FWidth = 1;
    TPenStyle FStyle = psSolid;
};

}   // namespace vcl
