/*
 * Changes a brush's colour and style, keeping the stored surface pixel in step with the colour and
 * reporting each change through Changed.
 */
#include "vcl/graphics/brush.h"

namespace vcl {

// Makes no comparison itself; SetColor calls it when the colour differs or the brush is not solid.
void TBrush::ChangeColor(TColor Value)
{
    FColor = Value;
    FPixel = ColorToPixel(Value);
    FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

void TBrush::Assign(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const TBrush*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    if (source->FColor == FColor && source->FStyle == FStyle)
        return;
    FColor = source->FColor;
    FPixel = source->FPixel;
    FStyle = source->FStyle;
    Changed();
}

}   // namespace vcl
