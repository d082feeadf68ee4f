#pragma once
// The graphics layer's published types and classes: the type information of
// TColor (with its identifiers, so a form file reads `Color = clBtnFace`),
// of the font, pen and brush styles, and the registration of TFont, TPen,
// TBrush and TBitmap with the class registry.
#include "vcl/classes/typinfo.h"
#include "vcl/graphics/brush.h"
#include "vcl/graphics/font.h"
#include "vcl/graphics/pen.h"

namespace vcl {

// TColor is an int32_t, so a colour property names this type explicitly:
//   .Property("Color", TypeInfoColor(), &TControl::Color, &TControl::SetColor, clBtnFace)
const TTypeInfo* TypeInfoColor();

template <>
struct TTypeInfoOf<TFontStyle> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TFontStyles> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TPenStyle> {
    static const TTypeInfo* Get();
};
template <>
struct TTypeInfoOf<TBrushStyle> {
    static const TTypeInfo* Get();
};

// Registers the classes of this layer once; later calls do nothing. Call it
// (or the function of a layer above) before reading a form file.
void RegisterGraphicsClasses();

}   // namespace vcl
