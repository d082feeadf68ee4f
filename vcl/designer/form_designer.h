#pragma once
// TFormDesigner: the form being designed and what a designer does to it,
// without any window of its own: a new form or one read from a file, the
// components dropped from the palette, the selection, the property editors
// of the selection, typed values set through those editors, and the form
// file written back. The designer host's window and its command line both
// work through it.
//
// The form is a TForm in design mode. Shown inside a host control (Embed), it
// paints there as a child window whose own window is disabled, so that the
// mouse reaches the host, which moves and sizes the components instead of
// working them. It sits in a holder placed so that the form shows at the
// point asked for while its own Left and Top stay what the file says.
//
// Every change is one step on the undo stack: the form's text after it, with
// the names of the components selected then. Undo and Redo read the form
// again from the text of the step they go to, so the form text after an undo
// is the text before the change, byte for byte. A change of several steps
// (an inspector edit of several components, a paste) is one step between
// BeginChange and EndChange. "Modified" means: not at the step last saved.
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/controls/form.h"
#include "vcl/designer/alignment.h"
#include "vcl/designer/designer.h"
#include "vcl/designer/prop_editor.h"

namespace vcl {

class TFormDesigner : public TDesigner {
public:
    TFormDesigner();
    ~TFormDesigner() override;   // before the host goes, or after Embed(nullptr)
    TFormDesigner(const TFormDesigner&) = delete;
    TFormDesigner& operator=(const TFormDesigner&) = delete;

    TComponent* Root() const override { return FForm.get(); }
    TForm* Form() const { return FForm.get(); }
    void Modified() override;
    bool IsModified() const { return FPosition != FSavedPosition; }
    void Refused(const std::string& Message) override { FRefusal = Message; }
    void Warned(const std::string& Message) override;

    // A new empty form, "Form1" of class TForm.
    void NewForm(int Width = 400, int Height = 300);
    // Reads a form file whose root is a TForm (EReadError otherwise); the
    // form before it is kept when the file cannot be read.
    void OpenFile(const std::string& Path);
    std::string FormText();
    void SaveToFile(const std::string& Path);
    // Frees the form (a package whose classes it uses can then go).
    void CloseForm();

    // The undo stack (see above).
    bool CanUndo() const { return FPosition > 0; }
    bool CanRedo() const { return FPosition + 1 < FHistory.size(); }
    void Undo();
    void Redo();
    // Changes until the matching EndChange are one step.
    void BeginChange() { ++FChangeDepth; }
    void EndChange();

    // The clipboard holds the selected components as form text (form_text.h);
    // the form itself is never copied or deleted. A paste whose text does not
    // read as components raises EReadError and changes nothing.
    void CopySelection();
    void CutSelection();
    void PasteFromClipboard();
    void DeleteSelection();

    // The grid (on by default, 8 pixels): drops, drags and nudges by the grid
    // land on its lines.
    int GridSize() const { return FGridSize; }
    void SetGridSize(int Value) { FGridSize = std::max(1, Value); }
    bool SnapToGrid() const { return FSnapToGrid; }
    void SetSnapToGrid(bool Value) { FSnapToGrid = Value; }
    // The grid point nearest to P while snapping, P itself otherwise.
    TPoint Snapped(TPoint P) const;

    // The selection moved by (DX, DY), each -1, 0 or 1: a pixel, or ByGrid to
    // the next grid line that way; Grow sizes the selected controls by a pixel.
    void NudgeSelection(int DX, int DY, bool ByGrid);
    void GrowSelection(int DW, int DH);
    // Tab: the next (or previous) component of the form, wrapping around;
    // Escape: the parent of the selected component.
    void SelectNextComponent(bool GoForward);
    void SelectParent();
    // The selected controls follow the first selected (alignment.h).
    void AlignSelection(TAlignCommand Command);
    void BringSelectionToFront();
    void SendSelectionToBack();

    // Where a component shows on the form: a control's bounds, or the icon
    // square of one that is no control at its DesignInfo.
    static constexpr int IconSize = 28;
    static TRect DesignBounds(const TComponent* Component);
    static void SetDesignPosition(TComponent* Component, TPoint P);

    // Shows the form inside Host at (Left, Top) of Host's client area;
    // nullptr shows it as a window of its own.
    void Embed(TWinControl* Host, int Left, int Top);
    // Where the form's client area starts in Host's client area.
    TPoint FormOrigin() const;

    // A new component of Class on the form at (X, Y) of the form's client
    // area, named after its class ("CalendarLighted1"), selected.
    TComponent* DropComponent(const TClassInfo* Class, int X, int Y);
    // The designed control under (X, Y) of the form's client area, the
    // topmost first; nullptr for the form itself.
    TControl* ControlAt(int X, int Y) const;
    // "CalendarLighted" + the lowest number no component of the form has,
    // and that Taken does not hold.
    std::string UniqueName(const std::string& ClassName, const std::vector<std::string>& Taken = {}) const;

    const TSelection& Selection() const { return FSelection; }
    void Select(TPersistent* Object);   // nullptr: nothing
    void SetSelection(TSelection Objects);

    // The editors of the selection's properties (registry.h).
    std::vector<std::unique_ptr<TPropertyEditor>> Properties();
    // The component of the form with that name (the form's own name gives
    // the form); EComponentError when none.
    TComponent* ComponentNamed(const std::string& Name) const;
    // Sets "Property" or "Sub.Property" of the named component as a person
    // types it, through the property's editor. EComponentError for an
    // unknown component or property; what the editor raises passes, and a
    // text it refuses quietly raises EConvertError with its reason.
    void SetPropertyText(const std::string& ComponentName, const std::string& PropertyPath, const std::string& Text);
    // The same through an editor at hand (the inspector's row).
    void SetEditorText(TPropertyEditor& Editor, const std::string& Text);
    std::string PropertyText(const std::string& ComponentName, const std::string& PropertyPath);
    // The drop-down the property's editor offers once activated; nullopt
    // when it offers none (no paValueList).
    std::optional<std::vector<std::string>> PropertyValues(const std::string& ComponentName,
                                                           const std::string& PropertyPath);

    // Called after every change of the form, and of the selection; and when
    // undo, redo or a paste put a new form in the old one's place.
    void SetOnModified(std::function<void()> Value) { FOnModified = std::move(Value); }
    void SetOnSelectionChanged(std::function<void()> Value) { FOnSelectionChanged = std::move(Value); }
    void SetOnFormReplaced(std::function<void()> Value) { FOnFormReplaced = std::move(Value); }
    // Called with what an editor doubts about a text it stored.
    void SetOnWarning(std::function<void(const std::string&)> Value) { FOnWarning = std::move(Value); }

private:
    struct TStep {
        std::string Text;
        std::vector<std::string> Selection;   // names; the form's own name for the form
    };
    void TakeForm(std::unique_ptr<TForm> Form);
    // Shows Form in place of the old one, the undo stack kept.
    void ReplaceForm(std::unique_ptr<TForm> Form);
    std::unique_ptr<TForm> ReadForm(const std::string& Text, const std::string& Source) const;
    void Record();
    void GoTo(size_t Position);
    std::vector<std::string> SelectionNames() const;
    void SelectNamed(const std::vector<std::string>& Names);
    std::vector<TComponent*> SelectedComponents() const;
    std::vector<TControl*> SelectedControls() const;
    std::unique_ptr<TPropertyEditor> EditorFor(TComponent* Component, const std::string& PropertyPath);
    void SelectionChanged();
    void PlaceHolder();

    std::unique_ptr<TForm> FForm;
    std::unique_ptr<TWinControl> FHolder;   // between the host and the form while embedded
    TWinControl* FHost = nullptr;
    int FHostLeft = 0, FHostTop = 0;
    TSelection FSelection;
    std::vector<TStep> FHistory;
    size_t FPosition = 0;
    static constexpr size_t NoStep = static_cast<size_t>(-1);
    size_t FSavedPosition = 0;   // NoStep once that step is gone
    int FChangeDepth = 0;
    bool FChangePending = false;
    int FGridSize = 8;
    bool FSnapToGrid = true;
    std::function<void()> FOnModified, FOnSelectionChanged, FOnFormReplaced;
    std::function<void(const std::string&)> FOnWarning;
    std::optional<std::string> FRefusal;   // the last quiet refusal of an editor
};

}   // namespace vcl
