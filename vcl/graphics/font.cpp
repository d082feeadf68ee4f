/*
 * Implements the setters, size conversion and copying of a font description. SetName, SetHeight
 * and SetStyle drop a value that changes nothing, and otherwise store it before calling Changed.
 * Names are interned, so fonts compare and copy them as pointers; the height is what is stored,
 * and points are worked out from it on each call.
 */
#include "vcl/graphics/font.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace vcl {

namespace {

// Number * Numerator / Denominator, rounded half away from zero.
int MulDiv(int Number, int Numerator, int Denominator)
{
    const long long product = static_cast<long long>(Number) * Numerator;
    const long long half = std::llabs(Denominator) / 2;
    const bool negative = (product < 0) != (Denominator < 0);
    // For Size at height -11: (792 + 48) / 96 = 8, negated to -8, which Size turns into 8 points.
    const long long quotient = (std::llabs(product) + half) / std::llabs(Denominator);
    return static_cast<int>(negative ? -quotient : quotient);
}

}   // namespace

const std::string* TFont::InternedName(const std::string& Name)
{
    static std::unordered_set<std::string> names;   // nodes: the addresses stay
    return &*names.insert(Name).first;
}

const std::string* TFont::DefaultName()
{
    static const std::string* const name = InternedName("MS Sans Serif");
    return name;
}

void TFont::SetName(const std::string& Value)
{
    if (Value.empty() || Value == *FName)
        return;
    FName = InternedName(Value);
    Changed();
}

int TFont::Size() const
{
    return -MulDiv(FHeight, 72, PixelsPerInch);
}

void TFont::SetSize(int Value)
{
    // Clamping first keeps the result in range: the largest size, 24575, gives 32767 pixels,
    // exactly MaxHeight.
    SetHeight(-MulDiv(std::clamp(Value, -MaxSize, MaxSize), PixelsPerInch, 72));
}

void TFont::SetHeight(int Value)
{
    Value = std::clamp(Value, -MaxHeight, MaxHeight);
    if (Value == FHeight)
        return;
    FHeight = Value;
    Changed();
}

void TFont::ChangeColor(TColor Value)
{
    FColor = Value;
    // operator== leaves FPixel out, so it must change together with FColor.
    FPixel = ColorToPixel(Value);
    Changed();
}

void TFont::SetStyle(TFontStyles Value)
{
    if (Value == FStyle)
        return;
    FStyle = Value;
    Changed();
}

void TFont::Assign(const TPersistent* Source)
{
    const auto* source = dynamic_cast<const TFont*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    Assign(*source);
}

void TFont::Assign(const TFont& Source)
{
    if (Source == *this)
        return;
    FName = Source.FName;
    FHeight = Source.FHeight;
    FColor = Source.FColor;
    FPixel = Source.FPixel;
    FStyle = Source.FStyle;
    // Comes after the last field, so a handler sees the whole new font.
    Changed();
}

}   // namespace vcl
