#pragma once
// The component palette: a row of tabs, one per palette page in the order
// the pages were made, and under it the pointer, then one button per entry of
// the page shown, in registration order, each showing the picture its package
// gives the class (a bitmap named after the class in upper case), or the
// class's initials where there is none; the hint names the class. A press on
// a tab shows its page; a press on a button chooses its class (a second press
// goes back to the pointer); the design surface drops the chosen class at
// the next click and the palette returns to the pointer.
#include <memory>
#include <string>
#include <vector>

#include "vcl/controls/custom_control.h"
#include "vcl/designer/registry.h"
#include "vcl/graphics/bitmap.h"

namespace designer {

class TPaletteBar : public vcl::TCustomControl {
public:
    static constexpr int ButtonSize = 28, TabHeight = 20;
    static constexpr int PaletteHeight = TabHeight + ButtonSize + 4;

    explicit TPaletteBar(vcl::TComponent* AOwner);

    // Rebuilds the buttons from the registry and the loaded packages.
    void Refresh();
    int ButtonCount() const { return static_cast<int>(FEntries.size()); }
    const vcl::TClassInfo* ButtonClass(int Index) const { return FEntries[static_cast<size_t>(Index)].Class; }
    // The button's rectangle (button 0 is the pointer); empty for a button
    // of a page not shown.
    vcl::TRect ButtonRect(int Index) const;
    const std::string& ButtonPage(int Index) const { return FEntries[static_cast<size_t>(Index)].Page; }
    int PageCount() const { return static_cast<int>(FPages.size()); }
    const std::string& PageName(int Index) const { return FPages[static_cast<size_t>(Index)].Name; }
    vcl::TRect TabRect(int Index) const { return FPages[static_cast<size_t>(Index)].Tab; }
    int ActivePage() const { return FActivePage; }
    void SetActivePage(int Index);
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
        std::string Page;
    };
    struct TPage {
        std::string Name;
        vcl::TRect Tab;
    };
    void PaintButton(int Index);
    void PaintTab(int Index);
    void PlaceTabs();
    bool Shown(int Index) const;
    // The button at P, -1 when there is none.
    int ButtonAt(vcl::TPoint P) const;
    std::vector<TEntry> FEntries;
    std::vector<TPage> FPages;
    int FActivePage = 0;
    const vcl::TClassInfo* FSelected = nullptr;
};

}   // namespace designer
