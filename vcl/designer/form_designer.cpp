#include "vcl/designer/form_designer.h"

#include "vcl/classes/form_reader.h"
#include "vcl/classes/form_writer.h"
#include "vcl/controls/application.h"
#include "vcl/controls/custom_control.h"
#include "vcl/controls/window_table.h"
#include "vcl/data/data_classes.h"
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
    if (!Control.Parent() || !Control.HandleAllocated())
        return;
    if (TWindowEntry* entry = Application()->WindowTable().Find(Control.Handle()))
        entry->Enabled = false;
}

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

} // namespace

// Forms hold the toolkit's controls and its data sets.
TFormDesigner::TFormDesigner()
{
    RegisterWidgetsClasses();
    RegisterDataClasses();
}

TFormDesigner::~TFormDesigner()
{
    CloseForm();
}

void TFormDesigner::Modified()
{
    FModified = true;
    PlaceHolder();   // the form's Left, Top or size may have changed
    if (FForm)
        DisableWindow(*FForm);   // an edit of Enabled must not give the form the mouse
    if (FOnModified)
        FOnModified();
}

void TFormDesigner::NewForm(int Width, int Height)
{
    auto form = std::make_unique<TForm>(nullptr);
    form->SetName("Form1");
    form->SetBounds(0, 0, Width, Height);
    TakeForm(std::move(form));
}

// The form is read in design mode: an owner in design mode makes each
// component designed as it is created, so that its own properties and its
// Loaded see the designer (a calendar that looks a table up asks nothing
// there), as they do for a component dropped from the palette.
void TFormDesigner::OpenFile(const std::string& Path)
{
    TComponent designing(nullptr);
    designing.SetDesigning(true);
    std::unique_ptr<TComponent> root(ReadComponentFromText(ReadFileText(Path), &designing));
    designing.RemoveComponent(root.get());
    if (!dynamic_cast<TForm*>(root.get()))
        throw EReadError(Path + " holds a " + root->ClassName() + ", not a form");
    TakeForm(std::unique_ptr<TForm>(static_cast<TForm*>(root.release())));
}

// Showing the form is the designer's doing, not a property the person set:
// the file gets the form as hidden, as a new form starts.
std::string TFormDesigner::FormText()
{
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
    FModified = false;
}

void TFormDesigner::CloseForm()
{
    FSelection.clear();
    FForm.reset();
    FHolder.reset();
}

void TFormDesigner::TakeForm(std::unique_ptr<TForm> Form)
{
    FSelection.clear();
    FForm = std::move(Form);
    FForm->SetDesigning(true);
    FModified = false;
    Embed(FHost, FHostLeft, FHostTop);
    Select(FForm.get());
}

void TFormDesigner::Embed(TWinControl* Host, int Left, int Top)
{
    FHost = Host;
    FHostLeft = Left;
    FHostTop = Top;
    if (!Host) {
        if (FForm) {   // a window of its own, hidden until it is pictured
            FForm->Hide();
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
    FForm->Show();
    DisableWindow(*FHolder);
    DisableWindow(*FForm);
}

// The holder's origin is where the form's (Left, Top) lands on the host.
void TFormDesigner::PlaceHolder()
{
    if (!FHolder || !FForm)
        return;
    FHolder->SetBounds(FHostLeft - FForm->Left(), FHostTop - FForm->Top(), FForm->Left() + FForm->Width(),
                       FForm->Top() + FForm->Height());
}

TPoint TFormDesigner::FormOrigin() const
{
    if (!FForm || !FHost)
        return {};
    const TPoint form = FForm->ClientToScreen({0, 0}), host = FHost->ClientToScreen({0, 0});
    return {form.X - host.X, form.Y - host.Y};
}

TComponent* TFormDesigner::DropComponent(const TClassInfo* Class, int X, int Y)
{
    TComponent* component = Class->Create(FForm.get());
    try {
        component->SetName(UniqueName(Class->Name()));
        component->SetDesigning(true);
        if (auto* control = dynamic_cast<TControl*>(component)) {
            control->SetLeft(X);
            control->SetTop(Y);
            control->SetParent(FForm.get());
        }
    } catch (...) {
        delete component;
        throw;
    }
    Select(component);
    Modified();
    return component;
}

TControl* TFormDesigner::ControlAt(int X, int Y) const
{
    for (int i = FForm->ControlCount() - 1; i >= 0; --i) {
        TControl* c = FForm->Controls(i);
        if (c->Visible() && c->BoundsRect().Contains({X, Y}))
            return c;
    }
    return nullptr;
}

std::string TFormDesigner::UniqueName(const std::string& ClassName) const
{
    std::string base = ClassName;
    if (base.size() > 1 && (base[0] == 'T' || base[0] == 't'))
        base.erase(0, 1);
    for (int n = 1;; ++n) {
        const std::string name = base + std::to_string(n);
        if (!FForm || (!FForm->FindComponent(name) && !SameIdent(FForm->Name(), name)))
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

TComponent* TFormDesigner::ComponentNamed(const std::string& Name) const
{
    if (FForm && SameIdent(FForm->Name(), Name))
        return FForm.get();
    TComponent* found = FForm ? FForm->FindComponent(Name) : nullptr;
    if (!found)
        throw EComponentError("the form has no component " + Name);
    return found;
}

std::unique_ptr<TPropertyEditor> TFormDesigner::EditorFor(TComponent* Component, const std::string& PropertyPath)
{
    std::vector<std::unique_ptr<TPropertyEditor>> editors = GetComponentProperties(this, {Component});
    std::unique_ptr<TPropertyEditor> found;
    for (const std::string& part : SplitPath(PropertyPath)) {
        if (found) {   // one level down
            editors.clear();
            found->GetProperties([&editors](std::unique_ptr<TPropertyEditor> E) { editors.push_back(std::move(E)); });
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
    FRefusal.reset();
    Editor.SetValue(Text);   // may free Editor: a store can rebuild whoever holds it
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

} // namespace vcl

namespace vcl {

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

} // namespace vcl
