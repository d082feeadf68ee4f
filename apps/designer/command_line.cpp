/*
 * Turns the designer's arguments into a TOptions and carries them out. ParseArguments checks only
 * the shape of each argument; whether a class, component or property exists shows later, when
 * RunDesigner works on a live form. RunDesigner loads the packages, opens or creates the form,
 * lets RunSteps do the batch work and opens the window last, so the window shows the form as the
 * steps left it. Failures travel as exceptions up to RunDesigner, which writes them to Err and
 * turns them into the exit status.
 */
#include "apps/designer/command_line.h"

#include <filesystem>
#include <iostream>
#include <memory>

#include "apps/designer/designer_window.h"
#include "apps/designer/host_palette.h"
#include "vcl/controls/application.h"
#include "vcl/designer/form_designer.h"
#include "vcl/designer/package.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"
#include "vcl/version.h"
#if QORV_HAS_DESKTOP_BACKEND
#include "vcl/controls/sdl_backend.h"
#endif

namespace designer {

namespace {

// Splits at the first @ and the first comma after it: "TButton@16,24" has them at 7 and 10 and
// gives TButton, 16 and 24. Whether the class is registered is checked in RunSteps.
TDrop ParseDrop(const std::string& Text)
{
    const size_t at = Text.find('@'), comma = Text.find(',', at);
    if (at == std::string::npos || comma == std::string::npos)
        throw vcl::EConvertError("--drop wants CLASS@X,Y, not " + Text);
    return {Text.substr(0, at), vcl::StrToInt(Text.substr(at + 1, comma - at - 1)),
            vcl::StrToInt(Text.substr(comma + 1))};
}

// Component.Property
TSetting ParsePath(const std::string& Text)
{
    const size_t dot = Text.find('.');
    // Both sides of the dot need text, so ".Caption" and "Edit1." are refused. Only the first dot
    // splits: "Label1.Font.Size" gives the property Font.Size.
    if (dot == std::string::npos || dot == 0 || dot + 1 == Text.size())
        throw vcl::EConvertError("--values wants Component.Property, not " + Text);
    return {Text.substr(0, dot), Text.substr(dot + 1), ""};
}

// The first = ends the path and the rest is the text as it stands, so "Edit1.Text=a=b" sets a=b
// and "Edit1.Text=" sets an empty text. A first dot behind the = belongs to the text and not to a
// path, so "Edit1=3.5" is refused.
TSetting ParseSetting(const std::string& Text)
{
    const size_t equals = Text.find('='), dot = Text.find('.');
    if (equals == std::string::npos || dot == std::string::npos || dot > equals || dot == 0 || dot + 1 == equals)
        throw vcl::EConvertError("--set wants Component.Property=Text, not " + Text);
    return {Text.substr(0, dot), Text.substr(dot + 1, equals - dot - 1), Text.substr(equals + 1)};
}

// The packages stay loaded while the designer lives; they go after its form.
class TPackages {
public:
    ~TPackages()
    {
        // Last loaded, first unloaded.
        for (auto it = FLoaded.rbegin(); it != FLoaded.rend(); ++it)
            vcl::UnloadPackage(*it);
    }
    void Load(const std::string& Path) { FLoaded.push_back(vcl::LoadPackage(Path)); }

private:
    std::vector<vcl::TPackageModule*> FLoaded;
};

// Only tries for a window; the reason for a refusal goes to Err and the caller decides what that
// means for the exit status.
bool UseWindow(std::ostream& Err)
{
#if QORV_HAS_DESKTOP_BACKEND
    std::string reason;
    if (vcl::UseDesktopBackend(&reason))
        return true;
    Err << "qorv-designer: no window: " << reason << "\n";
#else
    Err << "qorv-designer: no window: this build has no desktop backend\n";
#endif
    return false;
}

void ListPalette(std::ostream& Out)
{
    for (const vcl::TPaletteEntry& entry : vcl::PaletteEntries())
        Out << entry.Page << ": " << entry.ComponentClass->Name() << "\n";
}

// Properties() lists the rows of the current selection, so the component is selected first and
// stays selected afterwards.
void ListProperties(vcl::TFormDesigner& Designer, const std::string& Name, std::ostream& Out)
{
    Designer.Select(Designer.ComponentNamed(Name));
    for (auto& editor : Designer.Properties())
        Out << Name << "." << editor->GetName() << " = " << editor->GetValue() << "\n";
}

void ListValues(vcl::TFormDesigner& Designer, const TSetting& Path, std::ostream& Out)
{
    Out << Path.Component << "." << Path.Property << " offers ";
    const auto values = Designer.PropertyValues(Path.Component, Path.Property);
    // No list at all is told apart from a list without entries, which prints nothing after
    // "offers".
    if (!values) {
        Out << "no list\n";
        return;
    }
    for (size_t i = 0; i < values->size(); ++i)
        Out << (i ? ", " : "") << (*values)[i];
    Out << "\n";
}

// The steps run in this fixed order, whatever their order on the command line, so a --set can name
// a component that a --drop of the same run creates. The first exception ends the run: a refused
// setting leaves the file of --save unwritten.
void RunSteps(const TOptions& Options, vcl::TFormDesigner& Designer, std::ostream& Out)
{
    for (const TDrop& drop : Options.Drops) {
        const vcl::TClassInfo* info = vcl::GetClass(drop.ClassName);
        if (!info)
            throw vcl::EComponentError("no class " + drop.ClassName + " is registered");
        Out << "dropped " << Designer.DropComponent(info, drop.X, drop.Y)->Name() << "\n";
    }
    for (const TSetting& setting : Options.Settings)
        Designer.SetPropertyText(setting.Component, setting.Property, setting.Text);
    if (Options.Palette)
        ListPalette(Out);
    for (const std::string& name : Options.Properties)
        ListProperties(Designer, name, Out);
    for (const TSetting& path : Options.Values)
        ListValues(Designer, path, Out);
    if (!Options.Save.empty())
        Designer.SaveToFile(Options.Save);
    // The form is embedded in no parent at 0, 0 and shown just long enough to be pictured.
    if (!Options.Png.empty()) {
        Designer.Embed(nullptr, 0, 0);
        Designer.Form()->Show();
        Designer.Form()->SaveToFile(Options.Png);
        Designer.Form()->Hide();
    }
}

}   // namespace

TOptions ParseArguments(const std::vector<std::string>& Arguments)
{
    TOptions options;
    bool batch = false;
    for (size_t i = 0; i < Arguments.size(); ++i) {
        const std::string& arg = Arguments[i];
        // Steps i on to the value, so that the loop does not read it as an option. arg still
        // refers to the option itself and names it in the message.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= Arguments.size())
                throw vcl::EConvertError(arg + " wants a value");
            return Arguments[++i];
        };
        if (arg == "--package") {
            options.Packages.push_back(value());
        } else if (arg == "--form") {
            options.Form = value();
        } else if (arg == "--drop") {
            options.Drops.push_back(ParseDrop(value()));
            batch = true;
        } else if (arg == "--set") {
            options.Settings.push_back(ParseSetting(value()));
            batch = true;
        } else if (arg == "--save") {
            options.Save = value();
            batch = true;
        } else if (arg == "--png") {
            options.Png = value();
            batch = true;
        } else if (arg == "--palette") {
            options.Palette = batch = true;
        } else if (arg == "--properties") {
            options.Properties.push_back(value());
            batch = true;
        } else if (arg == "--values") {
            options.Values.push_back(ParsePath(value()));
            batch = true;
        } else if (arg == "--window") {
            options.Window = true;
        } else if (arg == "--layout") {
            options.Layout = options.Window = true;
        } else {
            throw vcl::EConvertError("unknown argument " + arg);
        }
    }
    // --package and --form leave batch false: "--form a" alone opens the window, "--form a --save
    // b" does not, and a --window added to that does both.
    options.Window = options.Window || !batch;
    return options;
}

std::string Usage()
{
    return "usage: qorv-designer [--package FILE]... [--form FILE] [--drop CLASS@X,Y]...\n"
           "                     [--set Component.Property=Text]... [--save FILE] [--png FILE]\n"
           "                     [--palette] [--properties Component]... [--values Component.Property]...\n"
           "                     [--window] [--layout]\n";
}

int RunDesigner(const TOptions& Options, std::ostream& Out, std::ostream& Err)
{
    try {
        // Declared before the designer and so destroyed after it, also when a step throws.
        TPackages packages;
        for (const std::string& path : Options.Packages)
            packages.Load(path);
        RegisterHostComponents();
        vcl::TFormDesigner designer;
        // Set before the form is read, so that warnings from reading it are written too.
        designer.SetOnWarning(
            [&Err](const std::string& Message) { Err << "qorv-designer: warning: " << Message << "\n"; });
        // A file that does not exist yet is no error; its name still goes into the window's file
        // name box below.
        if (!Options.Form.empty() && std::filesystem::exists(Options.Form))
            designer.OpenFile(Options.Form);
        else
            designer.NewForm();
        RunSteps(Options, designer, Out);
        // The desktop is asked for only when a window is wanted, so a batch run needs no display.
        const bool window = Options.Window && UseWindow(Err);
        if (window) {
            auto window = std::make_unique<TDesignerWindow>(nullptr, designer);
            window->FileNameEdit()->SetText(Options.Form);
            vcl::Application()->SetMainForm(window.get());
            window->Show();
            if (Options.Layout) {
                // The messages already waiting are handled first, so that the layout written is
                // that of the window after them.
                vcl::Application()->ProcessMessages();
                window->WriteLayout(Out);
            }
            vcl::Application()->Run();
            vcl::Application()->SetMainForm(nullptr);
        }
        designer.CloseForm();   // its components go before the packages of their classes
        // Reads the bool above, as the window object of the same name is gone with its block. A
        // window that was wanted but could not open gives 1, though the batch steps have been done
        // by then.
        return Options.Window && !window ? 1 : 0;
    } catch (const std::exception& e) {
        Err << "qorv-designer: " << e.what() << "\n";
        return 1;
    }
}

}   // namespace designer
