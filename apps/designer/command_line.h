#pragma once
// The designer's command line:
//   qorv-designer [--package FILE]... [--form FILE] [--drop CLASS@X,Y]...
//                 [--set Component.Property=Text]... [--save FILE] [--png FILE]
//                 [--palette] [--properties Component]... [--values Component.Property]...
//                 [--window] [--layout]
// In this order: the packages are loaded (Initialize, Register), the form
// is read (a new one when FILE does not exist yet), components are dropped,
// properties are set as a person types them into the inspector, the form is
// saved and pictured; --palette lists the palette, --properties the
// inspector's rows and --values the drop-down a property's editor offers
// ("Component.Property offers A, B", or "... offers no list"). Without any
// of --drop, --set, --save, --png, --palette, --properties and --values (or
// with --window) the designer opens its window instead. A --set text that
// the property's editor refuses ends the run with status 1 and the editor's
// reason, also where the inspector refuses it silently (a Date it cannot
// read); what an editor doubts about a text it stored is written as a
// warning ("qorv-designer: warning: ...") and the run goes on. With --layout
// the window, once shown, writes where its parts are ("layout Name Left Top
// Width Height" in its client area, then "layout end"), for a program that
// drives it.
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

namespace designer {

struct TDrop {
    std::string ClassName;
    int X = 0, Y = 0;
};

struct TSetting {
    std::string Component, Property, Text;
};

struct TOptions {
    std::vector<std::string> Packages;
    std::string Form;
    std::vector<TDrop> Drops;
    std::vector<TSetting> Settings;
    std::string Save, Png;
    bool Palette = false;
    std::vector<std::string> Properties;
    std::vector<TSetting> Values;   // Text unused
    bool Window = false;
    bool Layout = false;
};

// EConvertError for an argument it does not know or one that lacks its value.
TOptions ParseArguments(const std::vector<std::string>& Arguments);
std::string Usage();

// Runs everything but the window; the exit status (0 when every step
// worked). Errors are written to Err, listings to Out.
int RunDesigner(const TOptions& Options, std::ostream& Out, std::ostream& Err);

}   // namespace designer
