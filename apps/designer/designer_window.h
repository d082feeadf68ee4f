#pragma once
// The designer's window:
//   +---------------------------------------------------------------+
//   | [file name              ] [New] [Open] [Save] [PNG] Grid [8] [x] Snap |  tool row
//   | Standard | Data Access | ... | QorvComps |                     |  palette pages
//   | [>][pic][pic]...                                              |  palette
//   | [filter          ]| design surface with the form              |
//   | Name   | Value    |   +-------------+                         |
//   | ...    | ...      |   | Form1       |                         |
//   |---------------------------------------------------------------|
//   | status: the last refused value, or what was opened or saved   |
//   +---------------------------------------------------------------+
// Everything a person does goes through the TFormDesigner it is given.
// New, Open and closing the window ask before they drop unsaved changes:
//   Yes -> saved under the file name first (nothing is dropped when that fails)
//   No  -> dropped | Cancel -> nothing happens
#include <functional>
#include <iosfwd>
#include <string>

#include "apps/designer/design_surface.h"
#include "apps/designer/object_inspector.h"
#include "apps/designer/palette_bar.h"
#include "vcl/controls/form.h"
#include "vcl/designer/form_designer.h"
#include "vcl/widgets/check_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/spin_edit.h"
#include "vcl/widgets/panel.h"

namespace designer {

enum class TUnsavedAnswer { Save, Discard, Cancel };
using TAskEvent = std::function<TUnsavedAnswer(const std::string& Question)>;

class TDesignerWindow : public vcl::TForm {
public:
    TDesignerWindow(vcl::TComponent* AOwner, vcl::TFormDesigner& Designer);
    ~TDesignerWindow() override;

    TPaletteBar* Palette() const { return FPalette; }
    TDesignSurface* Surface() const { return FSurface; }
    TObjectInspector* Inspector() const { return FInspector; }
    vcl::TEdit* FileNameEdit() const { return FFileName; }
    // Above the inspector: what its rows must hold.
    vcl::TEdit* FilterEdit() const { return FFilter; }
    vcl::TPanel* NewButton() const { return FNew; }
    vcl::TPanel* OpenButton() const { return FOpen; }
    vcl::TPanel* SaveButton() const { return FSave; }
    vcl::TPanel* PngButton() const { return FPng; }
    // The grid's size and whether drops and drags land on it.
    vcl::TSpinEdit* GridSizeEdit() const { return FGridSize; }
    vcl::TCheckBox* SnapBox() const { return FSnap; }
    const std::string& Status() const { return FStatus->Caption(); }

    // Where the window's parts are, in its client area: the tool row's edits
    // and buttons, each palette tab ("Tab.Data_Access") and button
    // ("Palette.TTable", on its page), the filter, the inspector, the surface
    // and the form; then "layout end".
    void WriteLayout(std::ostream& Out);
    // The designed form as it shows on the surface, as PNG.
    void SaveFormPicture(const std::string& Path);
    // How the question about unsaved changes is put to the person; a message
    // dialog with Yes, No and Cancel unless set.
    void SetOnAskToSave(TAskEvent Value) { FOnAskToSave = std::move(Value); }
    // True when the form may be dropped: it is saved, or the person said so.
    bool ConfirmDiscard();

private:
    vcl::TPanel* MakeButton(const std::string& Caption, int Left);
    void MakeGridControls();
    void FormReplaced();
    void ShowStatus(const std::string& Text);
    void OpenClick();
    void SaveClick();
    void PngClick();
    void NewClick();

    vcl::TFormDesigner& FDesigner;
    vcl::TEdit* FFileName = nullptr;
    vcl::TEdit* FFilter = nullptr;
    vcl::TSpinEdit* FGridSize = nullptr;
    vcl::TCheckBox* FSnap = nullptr;
    vcl::TPanel *FNew = nullptr, *FOpen = nullptr, *FSave = nullptr, *FPng = nullptr, *FStatus = nullptr;
    TPaletteBar* FPalette = nullptr;
    TObjectInspector* FInspector = nullptr;
    TDesignSurface* FSurface = nullptr;
    TAskEvent FOnAskToSave;
    std::string FWarning;   // the designer's last warning, told again with what caused it
};

}   // namespace designer
