#pragma once
// The component palette: the pointer, then one button per palette entry in
// registration order, each showing the picture its package gives the class
// (a bitmap named after the class in upper case), or the class's initials
// where there is none. A press chooses a class (a second press on it goes
// back to the pointer); the design surface drops the chosen class at the
// next click and the palette returns to the pointer.
#include <memory>
#include <vector>

#include "vcl/controls/custom_control.h"
#include "vcl/designer/registry.h"
#include "vcl/graphics/bitmap.h"

namespace designer {

class TPaletteBar : public vcl::TCustomControl {
public:
    static constexpr int ButtonSize = 28;

    explicit TPaletteBar(vcl::TComponent* AOwner);

    // Rebuilds the buttons from the registry and the loaded packages.
    void Refresh();
    int ButtonCount() const { return static_cast<int>(FEntries.size()); }
    const vcl::TClassInfo* ButtonClass(int Index) const { return FEntries[static_cast<size_t>(Index)].Class; }
    // The button's rectangle (button 0 is the pointer).
    vcl::TRect ButtonRect(int Index) const;
    // nullptr: the pointer.
    const vcl::TClassInfo* SelectedClass() const { return FSelected; }
    void SelectClass(const vcl::TClassInfo* Class);
    // The picture shown for a class, nullptr when it has none.
    const vcl::TBitmap* Picture(const vcl::TClassInfo* Class) const;

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    // The hint names the button under the pointer.
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;

private:
    struct TEntry {
        const vcl::TClassInfo* Class = nullptr;   // nullptr: the pointer
        std::shared_ptr<vcl::TBitmap> Picture;
    };
    void PaintButton(int Index);
    // The button at P, -1 when there is none.
    int ButtonAt(vcl::TPoint P) const;
    std::vector<TEntry> FEntries;
    const vcl::TClassInfo* FSelected = nullptr;
};

} // namespace designer
