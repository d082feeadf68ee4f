/*
 * Implements the editors for the individual kinds of property, translating between the stored
 * value and the text shown in a row. GetValue formats the first selected object's value, AllEqual
 * decides whether that text stands for the whole selection, and SetValue parses text and raises
 * EConvertError when a check here refuses it. Most setters parse completely and then store through
 * the base class. Set elements and events instead visit the objects one by one and call Modified
 * themselves. References and event handlers are looked up by name from the designer's root
 * component, so without a root there is nothing to offer.
 */
#include "vcl/designer/prop_kinds.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "vcl/classes/form_writer.h"
#include "vcl/designer/designer.h"
#include "vcl/designer/registry.h"
#include "vcl/graphics/colors.h"
#include "vcl/sysutils/exceptions.h"
#include "vcl/sysutils/strutils.h"

namespace vcl {

namespace {

[[noreturn]] void RaiseInvalidValue(const std::string& Text)
{
    throw EConvertError("'" + Text + "' is not a valid property value");
}

int64_t ReadInteger(const std::string& Text)
{
    const std::string trimmed = Trim(Text);
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // otherwise be taken for this one.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(trimmed.c_str(), &end, 10);
    // The whole trimmed text has to be consumed: "12x" stops at the x and is refused. Empty text
    // needs its own test because end then already points at the closing zero.
    if (trimmed.empty() || *end != '\0' || errno == ERANGE)
        throw EConvertError("'" + Text + "' is not a valid integer value");
    return value;
}

double ReadFloat(const std::string& Text)
{
    const std::string trimmed = Trim(Text);
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(trimmed.c_str(), &end);
    // strtod also accepts words such as "inf" and "nan", which the isfinite test turns away.
    if (trimmed.empty() || *end != '\0' || errno == ERANGE || !std::isfinite(value))
        throw EConvertError("'" + Text + "' is not a valid floating point value");
    return value;
}

TComponent* RootOf(const TDesigner* Designer)
{
    return Designer ? Designer->Root() : nullptr;
}

// The colours offered by name: the 16 standard ones, then the system colours.
std::vector<TColor> NamedColors()
{
    // clNone and clDefault come after the sixteen standard colours, which makes 18 entries before
    // the 31 system colours with indexes 0 to 30.
    std::vector<TColor> colors = {clBlack, clMaroon,  clGreen,  clOlive, clNavy, clPurple,
                                  clTeal,  clGray,    clSilver, clRed,   clLime, clYellow,
                                  clBlue,  clFuchsia, clAqua,   clWhite, clNone, clDefault};
    for (int index = 0; index <= 30; ++index)
        colors.push_back(SystemColor(index));
    return colors;
}

}   // namespace

// --- ordinals --------------------------------------------------------------

bool TOrdinalProperty::AllEqual()
{
    return AllValuesEqual();
}

int TOrdinalProperty::GetEditLimit()
{
    return 63;
}

std::string TIntegerProperty::GetValue()
{
    return IntToStr(GetOrdValue());
}

void TIntegerProperty::SetValue(const std::string& Value)
{
    SetOrdValue(ReadInteger(Value));
}

TPropertyAttributes TColorProperty::GetAttributes()
{
    return {paMultiSelect, paValueList, paRevertable};
}

std::string TColorProperty::GetValue()
{
    return ColorToString(static_cast<TColor>(GetOrdValue()));
}

void TColorProperty::GetValues(const TGetStrProc& Proc)
{
    for (TColor color : NamedColors()) {
        std::string ident;
        // A colour without an identifier is left out of the list.
        if (ColorToIdent(color, ident))
            Proc(ident);
    }
}

void TColorProperty::SetValue(const std::string& Value)
{
    SetOrdValue(StringToColor(Trim(Value)));
}

TPropertyAttributes TEnumProperty::GetAttributes()
{
    return {paMultiSelect, paValueList, paSortList, paRevertable};
}

std::string TEnumProperty::GetValue()
{
    const int64_t ordinal = GetOrdValue();
    const auto& names = GetPropType()->EnumNames();
    // An ordinal outside the name table is shown as a number, so a stored 5 in an enumeration of
    // three names reads "5".
    return ordinal >= 0 && ordinal < static_cast<int64_t>(names.size()) ? names[static_cast<size_t>(ordinal)]
                                                                        : IntToStr(ordinal);
}

void TEnumProperty::GetValues(const TGetStrProc& Proc)
{
    // The names go out in ordinal order; paSortList leaves the sorting to the drop-down.
    for (const std::string& name : GetPropType()->EnumNames())
        Proc(name);
}

void TEnumProperty::SetValue(const std::string& Value)
{
    const int ordinal = GetPropType()->EnumValue(Trim(Value));
    // A negative result means the name is unknown. It is refused before anything is stored.
    if (ordinal < 0)
        RaiseInvalidValue(Value);
    SetOrdValue(ordinal);
}

// --- sets ------------------------------------------------------------------

TPropertyAttributes TSetProperty::GetAttributes()
{
    return {paMultiSelect, paSubProperties, paRevertable};   // typed as [a, b] too
}

void TSetProperty::GetProperties(const TGetPropEditProc& Proc)
{
    const TTypeInfo* element = GetPropType()->ElementType();
    if (!element)
        return;
    // Makes one nested row per element. They share this editor's selection and property and differ
    // in the bit they stand for. A set type without an element type gets no rows.
    for (size_t i = 0; i < element->EnumNames().size(); ++i)
        Proc(std::make_unique<TSetElementProperty>(Designer(), Selection(), GetPropInfo(), static_cast<int>(i)));
}

std::string TSetProperty::GetValue()
{
    const int64_t bits = GetOrdValue();
    const TTypeInfo* element = GetPropType()->ElementType();
    std::string text = "[";
    if (element) {
        const auto& names = element->EnumNames();
        // The value holds 64 bits, and shifting by 64 or more would be undefined, so names beyond
        // that are not examined.
        for (size_t i = 0; i < names.size() && i < 64; ++i) {
            // Shifted as unsigned, so a set top bit is not smeared downwards. With names a, b, c,
            // the value 5 (binary 101) gives "[a,c]".
            if ((static_cast<uint64_t>(bits) >> i) & 1) {
                if (text.size() > 1)
                    text += ",";
                text += names[i];
            }
        }
    }
    return text + "]";
}

void TSetProperty::SetValue(const std::string& Value)
{
    std::string text = Trim(Value);
    // The brackets are optional, but an opening one needs its partner. "[]" leaves an empty text
    // and so stores the empty set.
    if (!text.empty() && text.front() == '[') {
        if (text.back() != ']')
            RaiseInvalidValue(Value);
        text = text.substr(1, text.size() - 2);
    }
    const TTypeInfo* element = GetPropType()->ElementType();
    int64_t bits = 0;
    size_t start = 0;
    // start may equal the text's length, which happens after a trailing comma: "a," then yields
    // one last empty name and is accepted.
    while (element && start <= text.size()) {
        const size_t comma = text.find(',', start);
        const std::string name = Trim(
            text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!name.empty()) {
            const int ordinal = element->EnumValue(name);
            if (ordinal < 0)
                RaiseInvalidValue(Value);
            // For names a, b, c the text "a, c" collects 1 | 4 = 5.
            bits |= int64_t{1} << ordinal;
        } else if (comma != std::string::npos) {
            // An empty name in front of a comma, as in "a,,c", is an error. An empty last one just
            // ends the list.
            RaiseInvalidValue(Value);
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Reached after the whole text has been parsed, so a bad name changes nothing. The new set
    // replaces the old one in all selected objects.
    SetOrdValue(bits);
}

TSetElementProperty::TSetElementProperty(TDesigner* Designer, TSelection Selection, const TPropInfo* Property,
                                         int Element)
    : TPropertyEditor(Designer, std::move(Selection), Property), FElement(Element)
{
}

bool TSetElementProperty::Holds(int Index) const
{
    return ((static_cast<uint64_t>(GetOrdValue(Index)) >> FElement) & 1) != 0;
}

// Compares this element's bit alone. Sets 5 and 4 agree on element 2 but differ on element 0.
bool TSetElementProperty::AllEqual()
{
    for (int i = 1; i < PropCount(); ++i) {
        if (Holds(i) != Holds(0))
            return false;
    }
    return true;
}

TPropertyAttributes TSetElementProperty::GetAttributes()
{
    return {paMultiSelect, paValueList, paSortList};
}

std::string TSetElementProperty::GetName()
{
    // Needs an element type and an FElement within its names, which TSetProperty::GetProperties
    // ensures for the editors it makes.
    return GetPropType()->ElementType()->EnumNames()[static_cast<size_t>(FElement)];
}

std::string TSetElementProperty::GetValue()
{
    return Holds(0) ? "True" : "False";
}

void TSetElementProperty::GetValues(const TGetStrProc& Proc)
{
    Proc("False");
    Proc("True");
}

// Each selected object keeps its other elements.
void TSetElementProperty::SetValue(const std::string& Value)
{
    bool include = false;
    if (SameIdent(Trim(Value), "True"))
        include = true;
    else if (!SameIdent(Trim(Value), "False"))
        RaiseInvalidValue(Value);
    // With element 1, including turns 5 into 5 | 2 = 7, and excluding turns 7 back into 5.
    const uint64_t bit = uint64_t{1} << FElement;
    // SetOrdValue would give all objects the first one's other bits, so the value is read, changed
    // and written per object, and Modified is called once afterwards.
    for (TPersistent* object : Selection()) {
        const auto bits = static_cast<uint64_t>(GetPropInfo()->GetValue(object).AsInteger());
        GetPropInfo()->SetValue(object, static_cast<int64_t>(include ? bits | bit : bits & ~bit));
    }
    Modified();
}

// --- Boolean, float, string ------------------------------------------------

bool TBoolProperty::AllEqual()
{
    return AllValuesEqual();
}

TPropertyAttributes TBoolProperty::GetAttributes()
{
    return {paMultiSelect, paValueList, paSortList, paRevertable};
}

std::string TBoolProperty::GetValue()
{
    return GetPropValue().AsBoolean() ? "True" : "False";
}

void TBoolProperty::GetValues(const TGetStrProc& Proc)
{
    Proc("False");
    Proc("True");
}

void TBoolProperty::SetValue(const std::string& Value)
{
    if (SameIdent(Trim(Value), "True"))
        SetPropValue(true);
    else if (SameIdent(Trim(Value), "False"))
        SetPropValue(false);
    else
        RaiseInvalidValue(Value);
}

// Compares the values as doubles, exactly and without a tolerance, not by their formatted text.
// Two values that look alike in the row can therefore still count as different.
bool TFloatProperty::AllEqual()
{
    for (int i = 1; i < PropCount(); ++i) {
        if (GetFloatValue(i) != GetFloatValue(0))
            return false;
    }
    return true;
}

std::string TFloatProperty::GetValue()
{
    return FormatFloat(GetFloatValue());
}

void TFloatProperty::SetValue(const std::string& Value)
{
    SetFloatValue(ReadFloat(Value));
}

bool TStringProperty::AllEqual()
{
    for (int i = 1; i < PropCount(); ++i) {
        if (GetStrValue(i) != GetStrValue(0))
            return false;
    }
    return true;
}

int TStringProperty::GetEditLimit()
{
    return 255;
}

std::string TStringProperty::GetValue()
{
    return GetStrValue();
}

void TStringProperty::SetValue(const std::string& Value)
{
    // The text is stored as typed. Unlike the other setters here it is not trimmed, because spaces
    // can be part of a string.
    SetStrValue(Value);
}

TPropertyAttributes TComponentNameProperty::GetAttributes()
{
    // Without paMultiSelect the row is not offered for several components, so one name is not
    // written to all of them.
    return {};
}

int TComponentNameProperty::GetEditLimit()
{
    return 63;
}

// --- sub-objects, references, events ---------------------------------------

TPropertyAttributes TClassProperty::GetAttributes()
{
    // The row's own text is read-only; changes are made through the nested rows.
    return {paMultiSelect, paSubProperties, paReadOnly};
}

void TClassProperty::GetProperties(const TGetPropEditProc& Proc)
{
    TSelection objects;
    for (int i = 0; i < PropCount(); ++i) {
        auto* object = dynamic_cast<TPersistent*>(GetObjectValue(i));
        // One object without a usable sub-object suppresses all nested rows, because a nested
        // editor reads and writes the whole selection it is given.
        if (!object)
            return;
        objects.push_back(object);
    }
    for (auto& editor : GetComponentProperties(Designer(), objects, TPropertyFilter::Nested))
        Proc(std::move(editor));
}

std::string TClassProperty::GetValue()
{
    // Shows the class name in brackets, such as "(TFont)", or nothing when the property holds no
    // object.
    const TObject* object = GetObjectValue();
    if (!object)
        return {};
    std::string value = "(";   // appended, not prepended: GCC 12 misreads the prepending as overlapping
    value += object->ClassName();
    value += ')';
    return value;
}

bool TComponentProperty::AllEqual()
{
    return AllValuesEqual();
}

TPropertyAttributes TComponentProperty::GetAttributes()
{
    TPropertyAttributes attributes{paMultiSelect, paValueList, paSortList, paRevertable, paReference};
    if (GetPropInfo()->ReadOnly())
        attributes.Include(paReadOnly);
    return attributes;
}

std::string TComponentProperty::GetValue()
{
    const auto* component = dynamic_cast<const TComponent*>(GetObjectValue());
    return component ? component->Name() : std::string();
}

void TComponentProperty::GetValues(const TGetStrProc& Proc)
{
    TComponent* root = RootOf(Designer());
    if (!root)
        return;
    // The root can be referenced too and is offered ahead of its components. Unnamed components
    // are skipped since SetValue finds its target by name.
    if (GetPropType()->IsInstance(root) && !root->Name().empty())
        Proc(root->Name());
    for (int i = 0; i < root->ComponentCount(); ++i) {
        TComponent* c = root->Components(i);
        if (!c->Name().empty() && GetPropType()->IsInstance(c))
            Proc(c->Name());
    }
}

void TComponentProperty::SetValue(const std::string& Value)
{
    const std::string name = Trim(Value);
    // Empty text clears the reference instead of being looked up.
    if (name.empty()) {
        SetPropValue(nullptr);
        return;
    }
    TComponent* root = RootOf(Designer());
    TComponent* found = nullptr;
    if (root)
        found = SameIdent(root->Name(), name) ? root : root->FindComponent(name);
    // A component that exists but has the wrong type for the property is refused just like an
    // unknown name.
    if (!found || !GetPropType()->IsInstance(found))
        RaiseInvalidValue(Value);
    SetPropValue(found);
}

// Compares handler names, not bound methods, so handlers that are named but not yet bound can be
// equal as well. An object that is not a component makes the result false.
bool TMethodProperty::AllEqual()
{
    const std::string first = GetValue();
    for (int i = 1; i < PropCount(); ++i) {
        const auto* component = dynamic_cast<const TComponent*>(GetComponent(i));
        if (!component || component->EventMethodName(GetPropInfo()->Name) != first)
            return false;
    }
    return true;
}

TPropertyAttributes TMethodProperty::GetAttributes()
{
    return {paMultiSelect, paValueList, paSortList, paRevertable};
}

std::string TMethodProperty::GetValue()
{
    const auto* component = dynamic_cast<const TComponent*>(GetComponent(0));
    // An unbound event normally shows nothing. In the designing state its recorded name is still
    // shown, which is how a name that SetValue stored without a method stays visible.
    if (!component || (!GetPropValue().Assigned() && !component->ComponentState().Contains(csDesigning)))
        return {};
    return component->EventMethodName(GetPropInfo()->Name);
}

void TMethodProperty::GetValues(const TGetStrProc& Proc)
{
    const TComponent* root = RootOf(Designer());
    const TClassInfo* info = root ? root->ClassInfo() : nullptr;
    if (!info)
        return;
    std::vector<std::string> names;
    // Walks from the root's class up through its ancestors, so a class's own methods come before
    // inherited ones.
    for (const TClassInfo* c = info; c; c = c->Parent()) {
        for (const TMethodInfo& method : c->Methods()) {
            const bool fits = method.HandlerType && GetPropType()->HandlerType() &&
                              *method.HandlerType == *GetPropType()->HandlerType();
            // A method redeclared in a derived class is listed once. Methods without a handler
            // type, or with a different one, do not fit the event.
            if (fits && std::find(names.begin(), names.end(), method.Name) == names.end())
                names.push_back(method.Name);
        }
    }
    for (const std::string& name : names)
        Proc(name);
}

void TMethodProperty::SetValue(const std::string& Value)
{
    const std::string name = Trim(Value);
    TComponent* root = RootOf(Designer());
    for (TPersistent* object : Selection()) {
        auto* component = dynamic_cast<TComponent*>(object);
        if (!component)
            throw EConvertError("only a component's events are bound by name");
        // Empty text unbinds the event and clears the recorded name as well, since GetValue could
        // otherwise go on showing it.
        if (name.empty()) {
            GetPropInfo()->SetValue(component, TValue::Method(std::any(), false));
            // The root already has a method of this name, so the event is bound to it. This is
            // tested before the name-only case below, which would leave the event unbound.
            component->SetEventMethodName(GetPropInfo()->Name, "");
        } else if (root && root->MethodAddress(name).has_value()) {
            // The name has no method yet. If it is a valid identifier and the component is being
            // designed, the value is unbound and the name alone is recorded; any other text is
            // refused.
            BindEvent(component, GetPropInfo()->Name, root, name);
        } else if (IsValidIdent(name) && component->ComponentState().Contains(csDesigning)) {
            GetPropInfo()->SetValue(component, TValue::Method(std::any(), false));
            component->SetEventMethodName(GetPropInfo()->Name, name);   // a handler the form's code is to have
        } else {
            RaiseInvalidValue(Value);
        }
    }
    Modified();
}

}   // namespace vcl
