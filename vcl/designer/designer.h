#pragma once
// TDesigner: what a property editor asks of the form designer that holds
// it. The root is the component being designed (the form): references name
// the components it owns, events name its published handlers.
#include <string>

namespace vcl {

class TComponent;

class TDesigner {
public:
    virtual ~TDesigner() = default;
    virtual TComponent* Root() const = 0;
    // A property of the form changed through an editor.
    virtual void Modified() = 0;
    // An editor that refuses a typed text quietly (the inspector shows no
    // message for it), or stores one it doubts, says why here; a designer
    // driven by a script reports it.
    virtual void Refused(const std::string& /*Message*/) {}
    virtual void Warned(const std::string& /*Message*/) {}
};

}   // namespace vcl
