/*
 * Stores a pen's properties and calls Changed() after the store, only when a value differs, so a
 * listener reads the new state.
 */
#include "vcl/graphics/pen.h"

namespace vcl {

void TPen::SetColor(TColor Value)
{
    if (Value == FColor)
        return;
    FColor = Value;
    Changed();
}

void TPen::SetWidth(int Value)
{
    if (Value < 0 || Value == FWidth)
        return;
    FWidth = Value;
    Changed();
}

void TPen::SetStyle(TPenStyle Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

void TPen::Assign(const TPersistent* Source)
{
    // The cast also gives null for a null Source, which then goes to the base class.
    const auto* source = dynamic_cast<const TPen*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    if (source->FColor == FColor && source->FWidth == FWidth && source->FStyle == FStyle)
        return;
    FColor = source->FColor;
    FWidth = source->FWidth;
    FStyle = source->FStyle;
    Changed();
}

}   // namespace vcl
