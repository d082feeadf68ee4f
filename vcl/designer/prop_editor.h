#pragma once
// TPropertyEditor: how the form designer shows and edits one published
// property of the selected components. The designer makes one editor per
// property (registry.h picks its class), then:
//   select the row      -> Activate, then GetAttributes decides the row's looks
//   show the row        -> GetValue (empty when AllEqual is false for a multi-selection)
//   open the drop-down  -> GetValues, one callback per entry
//   commit typed text   -> SetValue (at most GetEditLimit characters)
//   double-click        -> Edit
//   expand a sub-object -> GetProperties, one editor per nested property
// An editor reaches the components only through the class metadata, and it
// writes every selected component at once, then tells the designer once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes/set.h"
#include "vcl/classes/typinfo.h"

namespace vcl {

class TDesigner;

enum TPropertyAttribute : uint8_t {
    paValueList,               // offers a drop-down of GetValues
    paSubProperties,           // expands into GetProperties
    paDialog,                  // Edit opens a dialog of its own
    paMultiSelect,             // shown when several components are selected
    paAutoUpdate,              // SetValue after every keystroke
    paSortList,                // the drop-down is shown sorted
    paReadOnly,                // the text cannot be typed
    paRevertable,              // can be set back to the inherited value
    paFullWidthName,           // the name takes the whole row
    paVolatileSubProperties,   // the nested rows change with the value
    paNotNestable,             // not shown below another property
    paReference,               // names another component
};
using TPropertyAttributes = TSet<TPropertyAttribute, 12>;

// The objects whose property is edited: components, or sub-objects (a
// Font) when the editor is nested.
using TSelection = std::vector<TPersistent*>;

using TGetStrProc = std::function<void(const std::string& Value)>;
class TPropertyEditor;
using TGetPropEditProc = std::function<void(std::unique_ptr<TPropertyEditor> Editor)>;

class TPropertyEditor {
public:
    // Selection is not empty; every object in it has Property.
    TPropertyEditor(TDesigner* Designer, TSelection Selection, const TPropInfo* Property);
    virtual ~TPropertyEditor();
    TPropertyEditor(const TPropertyEditor&) = delete;
    TPropertyEditor& operator=(const TPropertyEditor&) = delete;

    // The designer's operations, in slot order.
    virtual void Activate();
    // Whether every selected object holds the same value (one always does).
    virtual bool AllEqual();
    virtual bool AutoFill();
    // The base steps a value list on to its next entry.
    virtual void Edit();
    virtual TPropertyAttributes GetAttributes();
    virtual int GetEditLimit();
    virtual std::string GetName();
    virtual void GetProperties(const TGetPropEditProc& Proc);
    virtual std::string GetValue();
    virtual void GetValues(const TGetStrProc& Proc);
    virtual void Initialize();
    virtual void SetValue(const std::string& Value);

    // The Index-th selected object (0 is the first selected).
    TPersistent* GetComponent(int Index) const;
    int PropCount() const { return static_cast<int>(FSelection.size()); }
    const TPropInfo* GetPropInfo() const { return FProperty; }
    const TTypeInfo* GetPropType() const { return FProperty->Type; }
    TDesigner* Designer() const { return FDesigner; }
    const TSelection& Selection() const { return FSelection; }

protected:
    // Reads give the first selected object's value (or the Index-th);
    // writes store into every selected object, then call Modified once.
    TValue GetPropValue(int Index = 0) const;
    void SetPropValue(const TValue& Value);
    double GetFloatValue(int Index = 0) const;
    void SetFloatValue(long double Value);
    int64_t GetOrdValue(int Index = 0) const;
    void SetOrdValue(int64_t Value);
    std::string GetStrValue(int Index = 0) const;
    void SetStrValue(const std::string& Value);
    TObject* GetObjectValue(int Index = 0) const;
    // Tells the designer that the form changed.
    void Modified();
    // Tells the designer why a text was refused without raising, or what
    // is doubtful about one that was stored.
    void Refuse(const std::string& Message);
    void Warn(const std::string& Message);
    // Whether every selected object's raw value equals the first one's.
    bool AllValuesEqual() const;

private:
    TDesigner* FDesigner;
    TSelection FSelection;
    const TPropInfo* FProperty;
};

// The class of an editor, as the registry keeps it: its name and how to
// make one. EditorClass<TDateProperty>("TDateProperty") gives one.
struct TPropertyEditorClass {
    std::string Name;
    std::function<std::unique_ptr<TPropertyEditor>(TDesigner*, TSelection, const TPropInfo*)> Create;
};

template <class E>
requires std::derived_from<E, TPropertyEditor> TPropertyEditorClass EditorClass(std::string Name)
{
    return {std::move(Name), [](TDesigner* Designer, TSelection Selection, const TPropInfo* Property) {
                return std::unique_ptr<TPropertyEditor>(new E(Designer, std::move(Selection), Property));
            }};
}

}   // namespace vcl
