/*
 * Supplies the default behaviour of a property editor and the typed access that derived editors
 * build on. The typed getters go through GetPropValue and the typed setters through SetPropValue,
 * which stores one value in the whole selection and then notifies the designer. The designer may
 * be null, in which case notifications are dropped. The editor owns none of the objects it points
 * to, so they must outlive it.
 */
#include "vcl/designer/prop_editor.h"

#include <cassert>

#include "vcl/designer/designer.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

TPropertyEditor::TPropertyEditor(TDesigner* Designer, TSelection Selection, const TPropInfo* Property)
    : FDesigner(Designer), FSelection(std::move(Selection)), FProperty(Property)
{
    assert(!FSelection.empty() && FProperty);
}

TPropertyEditor::~TPropertyEditor() = default;

void TPropertyEditor::Activate() {}

// Compares no values: a multi-selection counts as unequal until a derived class overrides this.
bool TPropertyEditor::AllEqual()
{
    return PropCount() == 1;
}

bool TPropertyEditor::AutoFill()
{
    return true;
}

void TPropertyEditor::Edit()
{
    if (!GetAttributes().Contains(paValueList))
        return;
    std::vector<std::string> values;
    GetValues([&values](const std::string& Value) { values.push_back(Value); });
    if (values.empty())
        return;
    const std::string current = GetValue();
    // Stays 0 when the current text is not in the list, so stepping then starts at the first
    // entry. Otherwise it wraps: with "False" and "True", index 1 leads to (1 + 1) % 2 = 0.
    size_t next = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (SameIdent(values[i], current)) {
            next = (i + 1) % values.size();
            break;
        }
    }
    // Goes through the virtual SetValue, so a derived editor parses the entry just like typed
    // text.
    SetValue(values[next]);
}

TPropertyAttributes TPropertyEditor::GetAttributes()
{
    return {paMultiSelect, paRevertable};
}

int TPropertyEditor::GetEditLimit()
{
    return 255;
}

std::string TPropertyEditor::GetName()
{
    return FProperty->Name;
}

void TPropertyEditor::GetProperties(const TGetPropEditProc&) {}

std::string TPropertyEditor::GetValue()
{
    return "(unknown)";
}

void TPropertyEditor::GetValues(const TGetStrProc&) {}

void TPropertyEditor::Initialize() {}

void TPropertyEditor::SetValue(const std::string&) {}

TPersistent* TPropertyEditor::GetComponent(int Index) const
{
    if (Index < 0 || Index >= PropCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    return FSelection[static_cast<size_t>(Index)];
}

TValue TPropertyEditor::GetPropValue(int Index) const
{
    return FProperty->GetValue(GetComponent(Index));
}

void TPropertyEditor::SetPropValue(const TValue& Value)
{
    for (TPersistent* object : FSelection)
        FProperty->SetValue(object, Value);
    Modified();
}

double TPropertyEditor::GetFloatValue(int Index) const
{
    return GetPropValue(Index).AsFloat();
}

void TPropertyEditor::SetFloatValue(long double Value)
{
    // Narrowed to double before it is stored, so extra long double precision is lost.
    SetPropValue(static_cast<double>(Value));
}

int64_t TPropertyEditor::GetOrdValue(int Index) const
{
    return GetPropValue(Index).AsInteger();
}

void TPropertyEditor::SetOrdValue(int64_t Value)
{
    SetPropValue(Value);
}

std::string TPropertyEditor::GetStrValue(int Index) const
{
    return GetPropValue(Index).AsString();
}

void TPropertyEditor::SetStrValue(const std::string& Value)
{
    SetPropValue(Value);
}

TObject* TPropertyEditor::GetObjectValue(int Index) const
{
    return GetPropValue(Index).AsObject();
}

void TPropertyEditor::Modified()
{
    if (FDesigner)
        FDesigner->Modified();
}

void TPropertyEditor::Refuse(const std::string& Message)
{
    if (FDesigner)
        FDesigner->Refused(Message);
}

void TPropertyEditor::Warn(const std::string& Message)
{
    if (FDesigner)
        FDesigner->Warned(Message);
}

bool TPropertyEditor::AllValuesEqual() const
{
    // Comparing with the first value is enough, and a single object skips the loop and gives true.
    const TValue first = GetPropValue(0);
    for (int i = 1; i < PropCount(); ++i) {
        if (!(GetPropValue(i) == first))
            return false;
    }
    return true;
}

}   // namespace vcl
