/*
 * Describes the colour and style types as run-time type information and enters the font, pen,
 * brush and bitmap classes in the class registry. Each description is a function-local static,
 * built on the first call, so callers get a pointer to the same object every time. The colour
 * properties are handed their description explicitly.
 */
#include "vcl/graphics/graphics_classes.h"

#include "vcl/graphics/bitmap.h"
#include "vcl/graphics/colors.h"

namespace vcl {

namespace {

void RegisterAll()
{
    RegisterClass<TFont, TPersistent>("TFont")
        .Property("Color", TypeInfoColor(), &TFont::Color, &TFont::SetColor, clWindowText)
        .Property("Height", &TFont::Height, &TFont::SetHeight, -11)
        .Property("Name", &TFont::Name, &TFont::SetName, std::string("MS Sans Serif"))
        .Property("Size", &TFont::Size, &TFont::SetSize)   // Height holds it
        .Stored([](const TFont&) { return false; })
        .Property("Style", &TFont::Style, &TFont::SetStyle, TFontStyles{});
    // Colour before style: setting a colour makes a clear brush solid.
    RegisterClass<TPen, TPersistent>("TPen")
        .Property("Color", TypeInfoColor(), &TPen::Color, &TPen::SetColor, clBlack)
        .Property("Style", &TPen::Style, &TPen::SetStyle, psSolid)
        .Property("Width", &TPen::Width, &TPen::SetWidth, 1);
    RegisterClass<TBrush, TPersistent>("TBrush")
        .Property("Color", TypeInfoColor(), &TBrush::Color, &TBrush::SetColor, clWhite)
        .Property("Style", &TBrush::Style, &TBrush::SetStyle, bsSolid);
    RegisterClass<TBitmap, TPersistent>("TBitmap");   // its pixels travel through DefineProperties
}

}   // namespace

const TTypeInfo* TypeInfoColor()
{
    static const TTypeInfo info = TTypeInfo::Integer(
        "TColor",
        [](int64_t Value, std::string& Ident) {
            // The range test comes before the cast: 4294967296 would otherwise wrap to 0 and be
            // given that colour's identifier. Out of range, Ident stays untouched.
            return Value >= INT32_MIN && Value <= INT32_MAX && ColorToIdent(static_cast<TColor>(Value), Ident);
        },
        [](const std::string& Ident, int64_t& Value) {
            TColor color = clBlack;
            // On an unknown identifier Value keeps what the caller had in it.
            if (!IdentToColor(Ident, color))
                return false;
            Value = color;
            return true;
        });
    return &info;
}

const TTypeInfo* TTypeInfoOf<TFontStyle>::Get()
{
    static const TTypeInfo info = TTypeInfo::Enumeration("TFontStyle",
                                                         {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
    return &info;
}

const TTypeInfo* TTypeInfoOf<TFontStyles>::Get()
{
    // Fetching the element type through Get() builds it first if need be, so the set never depends
    // on initialization order.
    static const TTypeInfo info = TTypeInfo::Set("TFontStyles", TTypeInfoOf<TFontStyle>::Get());
    return &info;
}

const TTypeInfo* TTypeInfoOf<TPenStyle>::Get()
{
    // The names stand in the enumerators' order, psSolid 0 to psClear 5; a new style needs its
    // name at the same position.
    static const TTypeInfo info = TTypeInfo::Enumeration("TPenStyle", {"psSolid", "psDash", "psDot", "psDashDot",
                                                                       "psDashDotDot", "psClear"});
    return &info;
}

const TTypeInfo* TTypeInfoOf<TBrushStyle>::Get()
{
    static const TTypeInfo info = TTypeInfo::Enumeration("TBrushStyle", {"bsSolid", "bsClear"});
    return &info;
}

void RegisterGraphicsClasses()
{
    // The comma expression runs RegisterAll() for its effect and yields true; the static's
    // initializer runs once, even with concurrent first calls.
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}

}   // namespace vcl
