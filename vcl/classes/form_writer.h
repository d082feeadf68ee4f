#pragma once
// Writes a component and the components it reports as its children as a
// text form file:
//   object Form1: TForm1
//     Caption = 'It''s'
//     Font.Name = 'Arial'
//     WeekEnd = [SunDay, SaturDay]
//     OnClick = Form1Click
//     object Panel1: TPanel
//       Items.Strings = (
//         'a'
//         'b')
//     end
//   end
// A property equal to its default is left out; one without a default is
// always written. A read-only property is written only when it is a
// sub-object (through its own properties). A reference is written as the
// name of the root or of a named component the root owns; other references,
// and events bound in code rather than by name, are not written. A designed
// component's handler names are written bound or not (form_reader.h).
#include <string>
#include <vector>

#include "vcl/classes/component.h"
#include "vcl/classes/filer.h"

namespace vcl {

class TPropInfo;

// Writes a root component and the components it owns as the text of a form file.
class TWriter : public TFiler {
public:
    explicit TWriter(TComponent* Root) : FRoot(Root) {}

    // The whole text: Root and, nested, its children.
    std::string WriteRootComponent();

    void DefineProperty(const std::string& Name, const TReadProc& ReadData, const TWriteProc& WriteData,
                        bool HasData) override;

private:
    void WriteComponent(TComponent* Component);
    void WriteProperties(TObject* Instance, const std::string& Prefix);
    void WriteProperty(TObject* Instance, const TPropInfo& Property, const std::string& Prefix);
    void WriteLine(const std::string& Text);
    std::string ReferenceName(const TComponent* Component) const;

    TComponent* FRoot;
    TComponent* FComponent = nullptr;          // the one being written, keeper of event names
    std::vector<const TObject*> FSubObjects;   // the sub-objects on the way down, against cycles
    std::string FPrefix;                       // "Font." while a sub-object's data is written
    std::string FText;
    int FIndent = 0;
};

std::string WriteComponentToText(TComponent* Root);
// Writes the form file of Root to Path, replacing what was there; a file
// that cannot be written raises EOutOfResources naming it.
void WriteComponentToFile(TComponent* Root, const std::string& Path);

// The text of a value, as the writer puts it after "Name = ". Nested lines of
// lists and binary data are indented one step deeper than Indent.
std::string FormatFilerValue(const TFilerValue& Value, int Indent);
// A string literal: 'It''s', control characters as #13, UTF-8 as it is.
std::string QuoteString(const std::string& Value);
// The shortest text that reads back as exactly Value, with a decimal point
// or exponent; INF, -INF and NAN for the values that have no digits.
std::string FormatFloat(double Value);

}   // namespace vcl
