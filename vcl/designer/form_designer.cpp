/*
 * Holds the form being designed and carries out edits on it: dropping, selecting, moving,
 * aligning, pasting and setting properties. The form is shown inside a holder control on a host
 * window, with input switched off for both. Edits end in Modified, which records the form's text
 * and the selected names as a history step unless a change is still open. Undo, redo and paste
 * read a whole new form from text and swap it in through ReplaceForm, so component pointers from
 * before such a call are no longer valid. That is why selections are carried across by name.
 */
#include "vcl/designer/form_designer.h"

#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/controls/application.h"
#include "vcl/controls/custom_control.h"
#include "vcl/controls/text_input.h"
#include "vcl/controls/window_table.h"
#include "vcl/data/data_classes.h"
#include "vcl/data/dataset.h"
#include "vcl/designer/data_editors.h"
#include "vcl/designer/form_text.h"
#include "vcl/designer/registry.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/file_io.h"
#include "vcl/widgets/widgets_classes.h"

namespace vcl {

namespace {

// While the form is designed, its window and its holder's take no input: the
// mouse falls through to the host.
void DisableWindow(TWinControl& Control)
{
    // A form without a parent is not embedded in a host, and without a handle there is no window
    // to look up.
    if (!Control.Parent() || !Control.HandleAllocated())
        return;
    if (TWindowEntry* entry = Application()->WindowTable().Find(Control.Handle()))
        entry->Enabled = false;
}

// "Font.Name" gives "Font" and "Name"; a path without a dot gives itself as the single part.
std::vector<std::string> SplitPath(const std::string& Path)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot = Path.find('.'); dot != std::string::npos; dot = Path.find('.', start)) {
        parts.push_back(Path.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(Path.substr(start));
    return parts;
}

}   // namespace

// Forms hold the toolkit's controls and its data sets.
TFormDesigner::TFormDesigner()
{
    RegisterWidgetsClasses();
    RegisterDataClasses();
    RegisterDataEditors();
}

TFormDesigner::~TFormDesigner()
{
    CloseForm();
}

void TFormDesigner::Modified()
{
    PlaceHolder();   // the form's Left, Top or size may have changed
    if (FForm)
        DisableWindow(*FForm);   // an edit of Enabled must not give the form the mouse
    // Inside an open change the edit is just noted; EndChange calls here again once the outermost
    // change closes, so many edits make one step.
    if (FChangeDepth > 0) {
        FChangePending = true;
        return;
    }
    Record();
    if (FOnModified)
        FOnModified();
}

void TFormDesigner::EndChange()
{
    // Nested changes count down to 0 before anything is recorded. The pending flag is cleared
    // before Modified, which then finds the depth at 0 and goes on to Record.
    if (--FChangeDepth > 0 || !FChangePending)
        return;
    FChangePending = false;
    Modified();
}

// A step that changed nothing of the text is none.
void TFormDesigner::Record()
{
    if (!FForm)
        return;
    TStep step{FormText(), SelectionNames()};
    // The text is the same but the selection may differ; it is stored in the current step so that
    // coming back to this step selects what was selected last.
    if (!FHistory.empty() && FHistory[FPosition].Text == step.Text) {
        FHistory[FPosition].Selection = std::move(step.Selection);
        return;
    }
    // A new edit after an undo drops the steps that could have been redone. With five steps and
    // FPosition 2, steps 3 and 4 go; a saved position of 4 is then gone too, and the new step
    // becomes 3.
    if (!FHistory.empty())
        FHistory.erase(FHistory.begin() + static_cast<std::ptrdiff_t>(FPosition) + 1, FHistory.end());
    if (FSavedPosition != NoStep && FSavedPosition >= FHistory.size())
        FSavedPosition = NoStep;   // the saved step was undone and is gone
    FHistory.push_back(std::move(step));
    FPosition = FHistory.size() - 1;
}

void TFormDesigner::Undo()
{
    if (CanUndo())
        GoTo(FPosition - 1);
}

void TFormDesigner::Redo()
{
    if (CanRedo())
        GoTo(FPosition + 1);
}

void TFormDesigner::GoTo(size_t Position)
{
    // Reading comes first: if it throws, the position and the current form are untouched. Nothing
    // is recorded here, as a new step would cut off the steps to redo.
    std::unique_ptr<TForm> form = ReadForm(FHistory[Position].Text, "the undo step");
    FPosition = Position;
    ReplaceForm(std::move(form));
    SelectNamed(FHistory[Position].Selection);
    if (FOnModified)
        FOnModified();
}

// Names outlive the form's replacement, which pointers do not. Selected objects that are not
// components are left out.
std::vector<std::string> TFormDesigner::SelectionNames() const
{
    std::vector<std::string> names;
    for (TPersistent* object : FSelection)
        if (auto* component = dynamic_cast<TComponent*>(object))
            names.push_back(component->Name());
    return names;
}

// Names the form does not have are skipped; if none is left, the form itself is selected. FForm
// must be set.
void TFormDesigner::SelectNamed(const std::vector<std::string>& Names)
{
    TSelection selection;
    for (const std::string& name : Names) {
        if (SameIdent(name, FForm->Name()))
            selection.push_back(FForm.get());
        else if (TComponent* component = FForm->FindComponent(name))
            selection.push_back(component);
    }
    SetSelection(selection.empty() ? TSelection{FForm.get()} : selection);
}

void TFormDesigner::NewForm(int Width, int Height)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Form1");
    form->SetBounds(0, 0, Width, Height);
    TakeForm(std::move(form));
}

// A data set that could not open is told, not a reason to refuse the form.
void TFormDesigner::OpenFile(const std::string& Path)
{
    // The file is read and checked before TakeForm runs, so a file that cannot be read leaves the
    // current form and its history in place.
    TakeForm(ReadForm(ReadFileText(Path), Path));
    for (int i = 0; i < FForm->ComponentCount(); ++i)
        if (const auto* dataSet = dynamic_cast<const TDataSet*>(FForm->Components(i));
            dataSet && !dataSet->DesignOpenError().empty())
            Warned(dataSet->Name() + " is inactive: " + dataSet->DesignOpenError());
}

// The form is read in design mode: an owner in design mode makes each
// component designed as it is created, so that its own properties and its
// Loaded see the designer (a calendar that looks a table up asks nothing
// there), as they do for a component dropped from the palette.
std::unique_ptr<TForm> TFormDesigner::ReadForm(const std::string& Text, const std::string& Source) const
{
    // A temporary owner, there to lend its design mode during reading. The root must be removed
    // from it before it goes out of scope, since an owner frees the components it still holds and
    // the returned form would be freed with it.
    TComponent designing(nullptr);
    designing.SetDesigning(true);
    std::unique_ptr<TComponent> root(ReadComponentFromText(Text, &designing));
    designing.RemoveComponent(root.get());
    // Checked before the release, so a root of another class is still freed by its pointer when
    // the exception leaves.
    if (!dynamic_cast<TForm*>(root.get()))
        throw EReadError(Source + " holds a " + root->ClassName() + ", not a form");
    return std::unique_ptr<TForm>(static_cast<TForm*>(root.release()));
}

// Showing the form is the designer's doing, not a property the person set:
// the file gets the form as hidden, as a new form starts.
std::string TFormDesigner::FormText()
{
    // Hiding the form changes the live form for a moment. It is shown again through Embed, also
    // when writing fails, because showing it must keep the host's active form and switch the
    // windows' input off again.
    const bool shown = FForm->Visible();
    if (shown)
        FForm->SetVisible(false);
    std::string text;
    try {
        text = WriteComponentToText(FForm.get());
    } catch (...) {
        if (shown)
            Embed(FHost, FHostLeft, FHostTop);
        throw;
    }
    if (shown)
        Embed(FHost, FHostLeft, FHostTop);
    return text;
}

void TFormDesigner::SaveToFile(const std::string& Path)
{
    WriteFileText(Path, FormText());
    // Set after the write, so a write that throws does not mark the step as saved.
    FSavedPosition = FPosition;
}

void TFormDesigner::CloseForm()
{
    // The selection holds plain pointers into the form, so it is emptied first. The form goes
    // before the holder, which is its parent.
    FSelection.clear();
    FForm.reset();
    FHolder.reset();
    FHistory.clear();
    FPosition = FSavedPosition = 0;
}

// Starts a new history with the form as step 0, which counts as saved. The form is selected before
// that step is made, so the step's selection names it. Use ReplaceForm instead where the history
// must go on.
void TFormDesigner::TakeForm(std::unique_ptr<TForm> Form)
{
    FHistory.clear();
    ReplaceForm(std::move(Form));
    Select(FForm.get());
    FHistory.push_back({FormText(), SelectionNames()});
    FPosition = FSavedPosition = 0;
}

// Frees the old form and embeds the new one where the old one was. The selection is empty when
// FOnFormReplaced runs; callers select afterwards.
void TFormDesigner::ReplaceForm(std::unique_ptr<TForm> Form)
{
    FSelection.clear();
    SelectionChanged();   // nothing may keep a component of the old form
    FForm = std::move(Form);
    FForm->SetDesigning(true);
    Embed(FHost, FHostLeft, FHostTop);
    if (FOnFormReplaced)
        FOnFormReplaced();
}

void TFormDesigner::Embed(TWinControl* Host, int Left, int Top)
{
    // Remembered even when there is no form yet, since ReplaceForm embeds the next form with these
    // values.
    FHost = Host;
    FHostLeft = Left;
    FHostTop = Top;
    if (!Host) {
        if (FForm) {   // a window of its own, hidden until it is pictured
            FForm->Hide();
            // The form must leave the holder before the holder is freed below.
            FForm->SetParent(nullptr);
        }
        FHolder.reset();
        return;
    }
    if (!FForm)
        return;
    if (!FHolder)
        FHolder = std::make_unique<TCustomControl>(nullptr);
    FHolder->SetParent(Host);
    FHolder->SetColor(Host->Color());
    PlaceHolder();
    FForm->SetParent(FHolder.get());
    // Taken before Show, which can make the designed form the active one.
    TForm* active = Application()->ActiveForm();
    FForm->Show();
    if (active && active != FForm.get())   // shown inside the host, it must not take the host's keys
        Application()->SetActiveForm(active);
    DisableWindow(*FHolder);
    DisableWindow(*FForm);
}

// The holder's origin is where the form's (Left, Top) lands on the host.
void TFormDesigner::PlaceHolder()
{
    if (!FHolder || !FForm)
        return;
    // The form keeps its own Left and Top inside the holder. With FHostLeft 20, a form at Left 100
    // with width 300 gets a holder at -80 with width 400, so the form appears at 20 on the host.
    FHolder->SetBounds(FHostLeft - FForm->Left(), FHostTop - FForm->Top(), FForm->Left() + FForm->Width(),
                       FForm->Top() + FForm->Height());
}

// The top left of the form's client area in the host's client coordinates, found as the difference
// of their screen positions; zero without a form or a host.
TPoint TFormDesigner::FormOrigin() const
{
    if (!FForm || !FHost)
        return {};
    const TPoint form = FForm->ClientToScreen({0, 0}), host = FHost->ClientToScreen({0, 0});
    return {form.X - host.X, form.Y - host.Y};
}

TComponent* TFormDesigner::DropComponent(const TClassInfo* Class, int X, int Y)
{
    // The form owns the component from here on. If naming or placing it throws, it is deleted so
    // that no half-made component stays in the form.
    TComponent* component = Class->Create(FForm.get());
    try {
        component->SetName(UniqueName(Class->Name()));
        component->SetDesigning(true);
        const TPoint at = Snapped({X, Y});
        if (auto* control = dynamic_cast<TControl*>(component)) {
            control->SetLeft(at.X);
            control->SetTop(at.Y);
            control->SetParent(FForm.get());
        } else {
            SetDesignPosition(component, at);
        }
    } catch (...) {
        delete component;
        throw;
    }
    // Selected before Modified, so the recorded step has the new component as its selection.
    Select(component);
    Modified();
    return component;
}

TControl* TFormDesigner::ControlAt(int X, int Y) const
{
    // Runs from the last control down, so where two overlap the later one is found. It looks at
    // the form's direct children and not inside containers.
    for (int i = FForm->ControlCount() - 1; i >= 0; --i) {
        TControl* c = FForm->Controls(i);
        if (c->Visible() && c->BoundsRect().Contains({X, Y}))
            return c;
    }
    return nullptr;
}

// Drops the leading T and counts up from 1: for "TButton" with Button1 on the form it gives
// "Button2". Taken adds names that are spoken for but not on the form, as when several blocks are
// pasted together. Without a form, Taken alone is checked.
std::string TFormDesigner::UniqueName(const std::string& ClassName, const std::vector<std::string>& Taken) const
{
    std::string base = ClassName;
    if (base.size() > 1 && (base[0] == 'T' || base[0] == 't'))
        base.erase(0, 1);
    for (int n = 1;; ++n) {
        std::string name = base + std::to_string(n);
        const bool taken = std::any_of(Taken.begin(), Taken.end(),
                                       [&](const std::string& T) { return SameIdent(T, name); });
        if (!taken && (!FForm || (!FForm->FindComponent(name) && !SameIdent(FForm->Name(), name))))
            return name;
    }
}

void TFormDesigner::Select(TPersistent* Object)
{
    SetSelection(Object ? TSelection{Object} : TSelection{});
}

void TFormDesigner::SetSelection(TSelection Objects)
{
    FSelection = std::move(Objects);
    SelectionChanged();
}

void TFormDesigner::SelectionChanged()
{
    if (FOnSelectionChanged)
        FOnSelectionChanged();
}

std::vector<std::unique_ptr<TPropertyEditor>> TFormDesigner::Properties()
{
    return GetComponentProperties(this, FSelection);
}

// Throws instead of returning null, so callers can use the result directly.
TComponent* TFormDesigner::ComponentNamed(const std::string& Name) const
{
    if (FForm && SameIdent(FForm->Name(), Name))
        return FForm.get();
    TComponent* found = FForm ? FForm->FindComponent(Name) : nullptr;
    if (!found)
        throw EComponentError("the form has no component " + Name);
    return found;
}

// Follows a dotted path one level at a time. For "Font.Size" it finds the Font editor among the
// component's editors, replaces the list by Font's sub-editors and looks for Size there. A part
// that is not found throws with the full path. Activate is called on the last editor alone.
std::unique_ptr<TPropertyEditor> TFormDesigner::EditorFor(TComponent* Component, const std::string& PropertyPath)
{
    std::vector<std::unique_ptr<TPropertyEditor>> editors = GetComponentProperties(this, {Component});
    std::unique_ptr<TPropertyEditor> found;
    for (const std::string& part : SplitPath(PropertyPath)) {
        if (found) {   // one level down
            editors.clear();
            found->GetProperties([&editors](std::unique_ptr<TPropertyEditor> E) { editors.push_back(std::move(E)); });
            // Frees the parent editor and also empties found, so that a missing part is noticed
            // below.
            found.reset();
        }
        for (auto& editor : editors) {
            if (SameIdent(editor->GetName(), part)) {
                found = std::move(editor);
                break;
            }
        }
        if (!found)
            throw EComponentError(Component->Name() + " has no property " + PropertyPath);
    }
    found->Activate();
    return found;
}

void TFormDesigner::SetPropertyText(const std::string& ComponentName, const std::string& PropertyPath,
                                    const std::string& Text)
{
    SetEditorText(*EditorFor(ComponentNamed(ComponentName), PropertyPath), Text);
}

void TFormDesigner::SetEditorText(TPropertyEditor& Editor, const std::string& Text)
{
    // Clears a refusal left by an earlier edit, which would otherwise be thrown for this one.
    FRefusal.reset();
    BeginChange();   // several components, or several properties, are one step
    try {
        Editor.SetValue(Text);   // may free Editor: a store can rebuild whoever holds it
    } catch (...) {
        EndChange();
        throw;
    }
    // The change is closed before a refusal is thrown, and also when SetValue throws, so the depth
    // returns to what it was and later edits are recorded. Editor must not be used after SetValue.
    EndChange();
    if (FRefusal)
        throw EConvertError(*FRefusal);
}

void TFormDesigner::Warned(const std::string& Message)
{
    if (FOnWarning)
        FOnWarning(Message);
}

std::string TFormDesigner::PropertyText(const std::string& ComponentName, const std::string& PropertyPath)
{
    return EditorFor(ComponentNamed(ComponentName), PropertyPath)->GetValue();
}

}   // namespace vcl

namespace vcl {

// No value means that the property has no list to choose from; an empty vector means that it has
// one with nothing in it now, as TableName gives while its database cannot be reached.
std::optional<std::vector<std::string>> TFormDesigner::PropertyValues(const std::string& ComponentName,
                                                                      const std::string& PropertyPath)
{
    const std::unique_ptr<TPropertyEditor> editor = EditorFor(ComponentNamed(ComponentName), PropertyPath);
    if (!editor->GetAttributes().Contains(paValueList))
        return std::nullopt;
    std::vector<std::string> values;
    editor->GetValues([&values](const std::string& Value) { values.push_back(Value); });
    return values;
}

}   // namespace vcl

namespace vcl {

// Leaves the form itself out, so that copying, deleting and moving work on what is on the form and
// not on the form.
std::vector<TComponent*> TFormDesigner::SelectedComponents() const
{
    std::vector<TComponent*> components;
    for (TPersistent* object : FSelection)
        if (auto* component = dynamic_cast<TComponent*>(object); component && component != FForm.get())
            components.push_back(component);
    return components;
}

std::vector<TControl*> TFormDesigner::SelectedControls() const
{
    std::vector<TControl*> controls;
    for (TComponent* component : SelectedComponents())
        if (auto* control = dynamic_cast<TControl*>(component))
            controls.push_back(control);
    return controls;
}

// The blocks are cut from the text of the whole form, so they are written as a saved form would
// have them. With no component selected the clipboard keeps its content.
void TFormDesigner::CopySelection()
{
    std::vector<std::string> names;
    for (TComponent* component : SelectedComponents())
        names.push_back(component->Name());
    if (!names.empty())
        SetClipboardText(ObjectBlocksOf(FormText(), names));
}

void TFormDesigner::CutSelection()
{
    CopySelection();
    DeleteSelection();
}

// The form with the pasted blocks is read as a whole before it replaces this one.
void TFormDesigner::PasteFromClipboard()
{
    if (!FForm)
        return;
    // The form's text and the clipboard's are merged first; UniqueName supplies names for the
    // pasted components, with Taken holding those given so far.
    const TPastedText pasted = PasteObjectBlocks(FormText(), ClipboardText(), FForm.get(),
                                                 [this](const std::string& ClassName,
                                                        const std::vector<std::string>& Taken) {
                                                     return UniqueName(ClassName, Taken);
                                                 });
    std::unique_ptr<TForm> form;
    try {
        form = ReadForm(pasted.FormText, "the pasted text");
    } catch (const EReadError& e) {   // told by the clipboard's line, which the person has
        const size_t line = static_cast<size_t>(e.Line());
        // Lines count from 1, and a 0 in ClipboardLines marks a merged line that did not come from
        // the clipboard. Such an error is passed on unchanged.
        if (line == 0 || line > pasted.ClipboardLines.size() || pasted.ClipboardLines[line - 1] == 0)
            throw;
        // The part up to the first ": " is cut off, as the new error is given its own line number.
        const std::string message = e.Message().substr(e.Message().find(": ") + 2);
        throw EReadError(pasted.ClipboardLines[line - 1], message);
    }
    // ReplaceForm keeps the history, so the paste becomes one more step that can be undone.
    ReplaceForm(std::move(form));
    SelectNamed(pasted.Names);
    Modified();
}

// Components inside a deleted container go with it.
void TFormDesigner::DeleteSelection()
{
    // Names are collected because deleting a container also frees components inside it, which may
    // be selected too. FindComponent then gives null for those, and deleting null does nothing.
    std::vector<std::string> names;
    for (TComponent* component : SelectedComponents())
        names.push_back(component->Name());
    if (names.empty())
        return;
    // Moves the selection to the form first, so that it holds no pointer to a freed component.
    Select(FForm.get());
    for (const std::string& name : names)
        delete FForm->FindComponent(name);
    Modified();
}

TPoint TFormDesigner::Snapped(TPoint P) const
{
    if (!FSnapToGrid)
        return P;
    return {vcl::SnapToGrid(P.X, FGridSize), vcl::SnapToGrid(P.Y, FGridSize)};
}

TRect TFormDesigner::DesignBounds(const TComponent* Component)
{
    if (const auto* control = dynamic_cast<const TControl*>(Component))
        return control->BoundsRect();
    // A component that is not a control keeps its place in DesignInfo: left in the low 16 bits,
    // top in the high 16, both signed. The value 0x0014FFFB is left -5 and top 20.
    const auto bits = static_cast<uint32_t>(Component->DesignInfo());
    return Bounds(static_cast<int16_t>(bits & 0xFFFF), static_cast<int16_t>(bits >> 16), IconSize, IconSize);
}

void TFormDesigner::SetDesignPosition(TComponent* Component, TPoint P)
{
    if (auto* control = dynamic_cast<TControl*>(Component)) {
        control->SetBounds(P.X, P.Y, control->Width(), control->Height());
        return;
    }
    // Clamped to what 16 bits hold, so 40000 becomes 32767 instead of wrapping round to a negative
    // place.
    const auto left = static_cast<uint16_t>(std::clamp(P.X, -32768, 32767));
    const auto top = static_cast<uint16_t>(std::clamp(P.Y, -32768, 32767));
    Component->SetDesignInfo(static_cast<int32_t>(static_cast<uint32_t>(top) << 16 | left));
}

void TFormDesigner::NudgeSelection(int DX, int DY, bool ByGrid)
{
    const std::vector<TComponent*> components = SelectedComponents();
    if (components.empty())
        return;
    for (TComponent* component : components) {
        const TRect r = DesignBounds(component);
        TPoint to{r.Left + DX, r.Top + DY};
        // By grid, DX and DY give just a direction: with a grid of 8, a left of 13 goes to 16 for
        // a positive DX. A direction of 0 leaves that coordinate alone, even off the grid.
        if (ByGrid) {
            to.X = DX ? NextGridLine(r.Left, DX, FGridSize) : r.Left;
            to.Y = DY ? NextGridLine(r.Top, DY, FGridSize) : r.Top;
        }
        SetDesignPosition(component, to);
    }
    Modified();
}

void TFormDesigner::GrowSelection(int DW, int DH)
{
    const std::vector<TControl*> controls = SelectedControls();
    if (controls.empty())
        return;
    // Width and height stop at 1, so shrinking cannot make a control empty or turn it inside out.
    for (TControl* control : controls)
        control->SetBounds(control->Left(), control->Top(), std::max(1, control->Width() + DW),
                           std::max(1, control->Height() + DH));
    Modified();
}

void TFormDesigner::SelectNextComponent(bool GoForward)
{
    const int count = FForm ? FForm->ComponentCount() : 0;
    if (count == 0)
        return;
    const std::vector<TComponent*> selected = SelectedComponents();
    // With nothing selected the start lies just outside the list, so forward gives the first
    // component and backward the last. Adding count keeps the sum from going negative: from 0 back
    // among 3 is (0 - 1 + 3) % 3 = 2.
    int index = selected.empty() ? (GoForward ? -1 : count) : selected.front()->ComponentIndex();
    index = (index + (GoForward ? 1 : -1) + count) % count;
    Select(FForm->Components(index));
}

void TFormDesigner::SelectParent()
{
    const std::vector<TComponent*> selected = SelectedComponents();
    if (selected.empty())
        return;
    const auto* control = dynamic_cast<TControl*>(selected.front());
    TWinControl* parent = control ? control->Parent() : nullptr;
    // The form is selected for a component that is no control, for a control directly on the form,
    // and for a parent that is not inside the form.
    Select(parent && parent != FForm.get() && FForm->ContainsControl(parent) ? static_cast<TPersistent*>(parent)
                                                                             : FForm.get());
}

void TFormDesigner::AlignSelection(TAlignCommand Command)
{
    const std::vector<TControl*> controls = SelectedControls();
    if (controls.size() < 2)
        return;
    std::vector<TRect> rects;
    rects.reserve(controls.size());
    for (const TControl* control : controls)
        rects.push_back(control->BoundsRect());
    // The rectangles go in and come back in the order of the selection, so the first selected
    // control is the one the others follow, and index i still means the same control.
    rects = AlignRects(Command, rects);
    for (size_t i = 0; i < controls.size(); ++i)
        controls[i]->SetBoundsRect(rects[i]);
    Modified();
}

// Brought forward in the order of selection, so the control selected last ends up in front. With
// no control selected the text stays the same and Record adds no step.
void TFormDesigner::BringSelectionToFront()
{
    for (TControl* control : SelectedControls())
        control->BringToFront();
    Modified();
}

void TFormDesigner::SendSelectionToBack()
{
    const std::vector<TControl*> controls = SelectedControls();
    for (auto it = controls.rbegin(); it != controls.rend(); ++it)   // keeps their order among themselves
        (*it)->SendToBack();
    Modified();
}

}   // namespace vcl
