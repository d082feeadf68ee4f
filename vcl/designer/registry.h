#pragma once
// What packages register with the designer, and what the designer looks up:
// the palette (RegisterComponents), the property editors
// (RegisterPropertyEditor) and, through registration groups, what one
// package added, so that unloading it takes all of it away again.
//
// Which editor serves a property: among the registrations whose property
// type is the property's (or, for a class type, an ancestor class of it),
// whose component class is none or the component's class or an ancestor,
// and whose name is empty or the property's, the most specific wins:
//   1. a component class nearer to the component's (none is the farthest),
//   2. then a named registration over an unnamed one,
//   3. then the exact property type over an ancestor class,
//   4. then the later registration.
// Without any, the property's kind decides (prop_kinds.h); TColor has
// TColorProperty and TComponent.Name has TComponentNameProperty.
#include <memory>
#include <string>
#include <vector>

#include "vcl/designer/prop_editor.h"

namespace vcl {

// Puts the classes on the palette page Page (made when new), after what the
// page holds; a class already on the page keeps its place. Each class must
// be registered (typinfo.h) and able to be created by name.
void RegisterComponents(const std::string& Page, const std::vector<const TClassInfo*>& Classes);
// The class metadata of T, which must be registered (EComponentError otherwise).
template <class T>
const TClassInfo* ClassInfoOf()
{
    const TClassInfo* info = FindClassInfo(typeid(T));
    if (!info)
        throw EComponentError("class " + TypeName(typeid(T)) + " is not registered");
    return info;
}

// A component class on a palette page.
struct TPaletteEntry {
    std::string Page;
    const TClassInfo* ComponentClass = nullptr;
};
// The pages in the order they were made.
std::vector<std::string> PalettePages();
// Every entry, page by page, each page in registration order.
std::vector<TPaletteEntry> PaletteEntries();

// ComponentClass nullptr: every class; PropertyName empty: every name.
void RegisterPropertyEditor(const TTypeInfo* PropertyType, const TClassInfo* ComponentClass,
                            const std::string& PropertyName, TPropertyEditorClass EditorClass);

// Which editor edits a property: by type, component class (and descendants) and name.
struct TPropertyEditorEntry {
    const TTypeInfo* PropertyType = nullptr;
    const TClassInfo* ComponentClass = nullptr;
    std::string PropertyName;
    TPropertyEditorClass EditorClass;
};
std::vector<TPropertyEditorEntry> RegisteredPropertyEditors();

// The editor class for Property of components of ComponentClass.
TPropertyEditorClass GetEditorClass(const TPropInfo* Property, const TClassInfo* ComponentClass);

// The editors of the properties that every object of Selection publishes
// (same name and type), in the first object's order. With more than one
// object only editors with paMultiSelect are given. Nested leaves out the
// events (a sub-object's events are not bound by name).
enum class TPropertyFilter { Components, Nested };
std::vector<std::unique_ptr<TPropertyEditor>>
GetComponentProperties(TDesigner* Designer, const TSelection& Selection,
                       TPropertyFilter Filter = TPropertyFilter::Components);

// --- registration groups ---------------------------------------------------

// One registration, as it was made.
struct TRegistrationRecord {
    enum class TKind { Class, Component, PropertyEditor };
    TKind Kind = TKind::Class;
    const TClassInfo* Class = nullptr;   // Class: the class; Component: the palette's class
    std::string Page;                    // Component
    TPropertyEditorEntry Editor;         // PropertyEditor
    unsigned long long Serial = 0;       // identifies the palette entry or editor registration
};

using TRegistrationGroup = unsigned;

// Until EndRegistrationGroup, every class registered (typinfo.h), palette
// entry and editor registration is recorded in the group, and in every other
// group that is open. Groups nest. Given an address inside a loaded module,
// the group records only the classes whose code is in that module: a class
// of the host that the module's registration happens to register first (a
// toolkit layer registered on first use) stays with the host.
TRegistrationGroup BeginRegistrationGroup(const void* ModuleAddress = nullptr);
void EndRegistrationGroup(TRegistrationGroup Group);
// What the group recorded, in the order of the calls.
std::vector<TRegistrationRecord> RegistrationRecords(TRegistrationGroup Group);
// Takes back everything the group recorded that is still registered, the
// newest first, and forgets the group. Components of its classes must be
// gone first.
void UnregisterGroup(TRegistrationGroup Group);

}   // namespace vcl
