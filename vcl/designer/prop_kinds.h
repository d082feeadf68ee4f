#pragma once
// The standard property editors, one per kind of published property:
//   TOrdinalProperty  integers, enumerations, sets: compares ordinal values
//     TIntegerProperty   decimal text        TColorProperty  colour names, or $00BBGGRR
//     TEnumProperty      the value names     TSetProperty    [a, b] typed, or one True/False row per element
//   TBoolProperty       False / True
//   TFloatProperty      the shortest text that reads back as the value
//   TStringProperty     the text itself      TComponentNameProperty  Name: one component at a time
//   TClassProperty      a sub-object (Font): "(TFont)", its properties nested
//   TComponentProperty  a reference: the name of a component of the designed form
//   TMethodProperty     an event: the name of the form's handler bound to it
// A text an editor cannot read raises EConvertError and changes nothing.
#include "vcl/designer/prop_editor.h"

namespace vcl {

// The editor of an ordinal property: integers, enumerations and sets.
class TOrdinalProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    int GetEditLimit() override;
};

// The editor of an integer property: decimal text.
class TIntegerProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    std::string GetValue() override;
    void SetValue(const std::string& Value) override;
};

// The editor of a colour: its name (clRed, clBtnFace) or $00BBGGRR.
class TColorProperty : public TIntegerProperty {
public:
    using TIntegerProperty::TIntegerProperty;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& Proc) override;
    void SetValue(const std::string& Value) override;
};

// The editor of an enumeration: the value names, as a list.
class TEnumProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& Proc) override;
    void SetValue(const std::string& Value) override;
};

// The editor of a set: [a, b] typed, or one True/False row per element.
class TSetProperty : public TOrdinalProperty {
public:
    using TOrdinalProperty::TOrdinalProperty;
    TPropertyAttributes GetAttributes() override;
    void GetProperties(const TGetPropEditProc& Proc) override;
    std::string GetValue() override;
    // "[a, b]", the brackets optional.
    void SetValue(const std::string& Value) override;
};

// One element of a set, as a nested row of TSetProperty.
class TSetElementProperty : public TPropertyEditor {
public:
    TSetElementProperty(TDesigner* Designer, TSelection Selection, const TPropInfo* Property, int Element);
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetName() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& Proc) override;
    void SetValue(const std::string& Value) override;

private:
    bool Holds(int Index) const;
    int FElement;
};

// The editor of a Boolean: False or True.
class TBoolProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    void GetValues(const TGetStrProc& Proc) override;
    void SetValue(const std::string& Value) override;
};

// The editor of a floating-point property: the shortest text that reads back as the value.
class TFloatProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    std::string GetValue() override;
    void SetValue(const std::string& Value) override;
};

// The editor of a text property.
class TStringProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    int GetEditLimit() override;
    std::string GetValue() override;
    void SetValue(const std::string& Value) override;
};

// The editor of Name, which edits one component at a time.
class TComponentNameProperty : public TStringProperty {
public:
    using TStringProperty::TStringProperty;
    TPropertyAttributes GetAttributes() override;
    int GetEditLimit() override;
};

// The editor of a sub-object (Font): shown as "(TFont)", its properties nested.
class TClassProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    TPropertyAttributes GetAttributes() override;
    void GetProperties(const TGetPropEditProc& Proc) override;
    std::string GetValue() override;
};

// The editor of a reference: the name of a component of the designed form.
class TComponentProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    // The root's named components of the property's class, in their order.
    void GetValues(const TGetStrProc& Proc) override;
    // A name of GetValues, or empty for none.
    void SetValue(const std::string& Value) override;
};

// The editor of an event: the name of the form's method it is bound to.
class TMethodProperty : public TPropertyEditor {
public:
    using TPropertyEditor::TPropertyEditor;
    bool AllEqual() override;
    TPropertyAttributes GetAttributes() override;
    std::string GetValue() override;
    // The root's published handlers whose type fits the event.
    void GetValues(const TGetStrProc& Proc) override;
    // A handler of GetValues, or empty to unbind; in the designer also a new
    // handler's name, kept unbound for the code of the program that runs the form.
    void SetValue(const std::string& Value) override;
};

}   // namespace vcl
