#pragma once
// TCustomPanel / TPanel: a raised (or lowered) area with bevels and a
// caption, and the parent of the controls placed on it.
//   outer bevel | BorderWidth ring in Color | inner bevel | Color, caption
// A raised bevel is light at the top and left, dark at the bottom and
// right; a lowered one the reverse.
#include <cstdint>

#include "vcl/classes/typinfo.h"
#include "vcl/controls/custom_control.h"

namespace vcl {

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised };

class TCustomPanel : public TCustomControl {
public:
    explicit TCustomPanel(TComponent* AOwner);

    // Horizontal place of the caption; it is always centred vertically.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    // Pixels per bevel, at least 1.
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    // Pixels between the bevels, at least 0.
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);

protected:
    // Paints every pixel: bevels, border and the face fill cover the panel.
    void Paint() override;
    // Nothing: Paint covers the whole panel, so nothing is erased first.
    void EraseBackground(HDC DC) override;
    void CMTextChanged(TMessage& Message) override;

private:
    TAlignment FAlignment = taCenter;
    TBevelCut FBevelInner = bvNone;
    TBevelCut FBevelOuter = bvRaised;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
};

// The panel whose properties are published: the class forms and the palette name.
class TPanel : public TCustomPanel {
public:
    using TCustomPanel::TCustomPanel;
};

template <>
struct TTypeInfoOf<TBevelCut> {
    static const TTypeInfo* Get();
};

// Registers TCustomPanel and TPanel (after the layers below) once; later
// calls do nothing.
void RegisterPanelClasses();

}   // namespace vcl
