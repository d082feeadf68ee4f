#pragma once
// Reads a text form file (see form_writer.h for the format). The whole text
// is parsed first; then the root is created by class name (or an existing
// root is used), each nested object is created by class name, owned by the
// root and handed to SetParentComponent of the object around it; properties
// are set through their setters in the order written (a component's nested
// objects come after its own properties), all with csLoading set. References
// to components are resolved once the whole text is read, events are bound
// by name through the root's MethodAddress, and Loaded is called on every
// component, the root first.
//
// A malformed text (syntax, unknown class or property, bad value, missing
// `end`, unknown method or component) raises EReadError "line N: ...". In the
// designer (a component in csDesigning) a handler the root lacks keeps its
// name unbound: the program that runs the form has it. The
// components the read created are freed again; an existing root keeps the
// properties already set and is left out of csLoading.
#include <memory>
#include <string>

#include "vcl/classes/component.h"
#include "vcl/classes/filer.h"

namespace vcl {

// Reads one form file text: parses it, then creates and fills the components it names.
class TReader : public TFiler {
public:
    explicit TReader(const std::string& Text);
    ~TReader() override;

    void ReadRootComponent(TComponent* Root);
    // Creates the root by the class the text names, owned by Owner (none
    // when nullptr).
    TComponent* ReadNewRootComponent(TComponent* Owner);

    void DefineProperty(const std::string& Name, const TReadProc& ReadData, const TWriteProc& WriteData,
                        bool HasData) override;

private:
    struct TState;
    static void SetReading(TComponent* Component, bool Value);
    // Takes Component from Owner without a notice.
    static void Detach(TComponent* Owner, TComponent* Component);

    std::unique_ptr<TState> FState;
};

// A new top-level component from a form file.
std::unique_ptr<TComponent> ReadComponentFromText(const std::string& Text);
// A new component owned (and so freed) by Owner, which must not be nullptr.
TComponent* ReadComponentFromText(const std::string& Text, TComponent* Owner);
// Reads the text into an existing root, e.g. a form built in code.
void ReadComponentInto(TComponent* Root, const std::string& Text);

// The same from a form file on disk (UTF-8 text); a file that cannot be read
// raises EReadError naming it.
std::unique_ptr<TComponent> ReadComponentFromFile(const std::string& Path);
void ReadComponentIntoFromFile(TComponent* Root, const std::string& Path);

}   // namespace vcl
