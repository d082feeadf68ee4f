#pragma once
// TDesigner: what a property editor asks of the form designer that holds
// it. The root is the component being designed (the form): references name
// the components it owns, events name its published handlers.
namespace vcl {

class TComponent;

class TDesigner {
public:
    virtual ~TDesigner() = default;
    virtual TComponent* Root() const = 0;
    // A property of the form changed through an editor.
    virtual void Modified() = 0;
};

} // namespace vcl
