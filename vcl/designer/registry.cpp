/*
 * Keeps one process-wide table of palette pages, palette entries, property editors and
 * registration groups, and answers the designer's lookups from it. Palette and editor
 * registrations take a serial number, go into the table and are copied into each open group.
 * Classes are registered elsewhere, so groups find them by comparing the current class list with
 * the ones they already know. That comparison has to run before anything else is recorded and
 * before a group begins, ends or is taken back, or records land out of order or in the wrong
 * group. Taking a group back walks its records from newest to oldest.
 */
#include "vcl/designer/registry.h"

#include <dlfcn.h>

#include <algorithm>
#include <set>

#include "vcl/designer/prop_kinds.h"
#include "vcl/graphics/graphics_classes.h"

namespace vcl {

namespace {

struct TPaletteItem {
    TPaletteEntry Entry;
    unsigned long long Serial;
};

// Two registrations may be equal in every field of the entry, so the serial is what tells them
// apart when one of them is taken back.
struct TEditorItem {
    TPropertyEditorEntry Entry;
    unsigned long long Serial;
};

struct TOpenGroup {
    TRegistrationGroup Id;
    std::set<const TClassInfo*> KnownClasses;   // registered when the group began or recorded since
    bool Open = true;
    const void* ModuleBase = nullptr;   // records only classes of this module, when set
    std::vector<TRegistrationRecord> Records;
};

// The load address of the shared object that holds Address; nullptr when unknown.
const void* ModuleBaseOf(const void* Address)
{
    // dladdr returns zero when no loaded object holds the address, and info is then not used.
    Dl_info info{};
    return Address && dladdr(Address, &info) ? info.dli_fbase : nullptr;
}

struct TDesignRegistry {
    std::vector<std::string> Pages;
    std::vector<TPaletteItem> Palette;
    std::vector<TEditorItem> Editors;
    std::vector<TOpenGroup> Groups;
    // Shared by palette entries and editors, and never reused. It starts at 1, so the 0 left in
    // the Serial of a class record matches no entry.
    unsigned long long NextSerial = 1;
    TRegistrationGroup NextGroup = 1;
};

TDesignRegistry& Registry()
{
    // Built on the first call, so registrations made by static initialisers elsewhere work
    // whatever order they run in.
    static TDesignRegistry registry;
    return registry;
}

// Records the classes registered since each open group last looked, so a
// group's records keep the order of the calls.
void SyncClasses()
{
    TDesignRegistry& registry = Registry();
    bool anyOpen = false;
    for (const TOpenGroup& g : registry.Groups)
        anyOpen = anyOpen || g.Open;
    // With no group open there is nobody to record for, so the class list is not fetched.
    if (!anyOpen)
        return;
    const std::vector<const TClassInfo*> classes = RegisteredClasses();
    for (TOpenGroup& group : registry.Groups) {
        if (!group.Open)
            continue;
        for (const TClassInfo* c : classes) {
            // insert reports true only for a class new to this group. A class from another module
            // is inserted as well, so it counts as known and is not tested again, but it gets no
            // record.
            if (group.KnownClasses.insert(c).second &&
                (!group.ModuleBase || ModuleBaseOf(&c->Type()) == group.ModuleBase)) {
                TRegistrationRecord record;
                record.Kind = TRegistrationRecord::TKind::Class;
                record.Class = c;
                group.Records.push_back(std::move(record));
            }
        }
    }
}

void Record(const TRegistrationRecord& Record)
{
    // Classes registered before this call must come first in the records. UnregisterGroup goes
    // backwards and so removes a palette entry before the class it shows.
    SyncClasses();
    for (TOpenGroup& group : Registry().Groups) {
        if (group.Open)
            group.Records.push_back(Record);
    }
}

// The pointer goes into the Groups vector, so it holds only until a group is added or erased. An
// unknown id gives nullptr.
TOpenGroup* FindGroup(TRegistrationGroup Id)
{
    auto& groups = Registry().Groups;
    const auto it = std::find_if(groups.begin(), groups.end(), [Id](const TOpenGroup& g) { return g.Id == Id; });
    return it == groups.end() ? nullptr : &*it;
}

// How far Derived is below Ancestor (0: the same class), -1 when it is not.
int Distance(const TClassInfo* Derived, const TClassInfo* Ancestor)
{
    // Counts the steps up the Parent chain: for C derived from B derived from A, Distance(C, A) is
    // 2, Distance(C, C) is 0 and Distance(A, C) is -1. A null Derived also gives -1.
    int steps = 0;
    for (const TClassInfo* c = Derived; c; c = c->Parent(), ++steps) {
        if (c == Ancestor)
            return steps;
    }
    return -1;
}

// How far the property's type is from a registration's, -1 when it does not match.
int TypeDistance(const TTypeInfo* PropertyType, const TTypeInfo* Registered)
{
    if (PropertyType == Registered)
        return 0;
    // Only class types have ancestors to climb; any other kind matches by identity alone.
    if (PropertyType->Kind() != tkClass || Registered->Kind() != tkClass)
        return -1;
    const TClassInfo* propertyClass = PropertyType->ClassType();
    const TClassInfo* registeredClass = Registered->ClassType();
    if (!propertyClass || !registeredClass)
        return -1;
    return Distance(propertyClass, registeredClass);
}

// Puts the two built-in editors into the table directly instead of through RegisterPropertyEditor,
// so no group records them and unloading a package leaves them in place. Each function that reads
// or adds editors calls this first, which gives the built-in ones the lowest positions, and a
// later registration of equal rank wins over them.
void EnsureStandardEditors()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work starts, so a call that came back here during it would return at once.
    done = true;
    RegisterGraphicsClasses();
    TDesignRegistry& registry = Registry();
    registry.Editors.push_back(
        {{TypeInfoColor(), nullptr, "", EditorClass<TColorProperty>("TColorProperty")}, registry.NextSerial++});
    registry.Editors.push_back({{TypeInfoString(), FindClassInfo(typeid(TComponent)), "Name",
                                 EditorClass<TComponentNameProperty>("TComponentNameProperty")},
                                registry.NextSerial++});
}

TPropertyEditorClass DefaultEditorClass(const TTypeInfo* Type)
{
    switch (Type->Kind()) {
    case tkInteger:
    case tkInt64: return EditorClass<TIntegerProperty>("TIntegerProperty");
    case tkBool: return EditorClass<TBoolProperty>("TBoolProperty");
    case tkEnumeration: return EditorClass<TEnumProperty>("TEnumProperty");
    case tkSet: return EditorClass<TSetProperty>("TSetProperty");
    case tkFloat: return EditorClass<TFloatProperty>("TFloatProperty");
    case tkString: return EditorClass<TStringProperty>("TStringProperty");
    case tkClass: {
        const TClassInfo* c = Type->ClassType();
        // A component-typed property refers to another component and is edited by name; any other
        // class is a sub-object whose own properties are nested.
        if (c && c->InheritsFrom(FindClassInfo(typeid(TComponent))))
            return EditorClass<TComponentProperty>("TComponentProperty");
        return EditorClass<TClassProperty>("TClassProperty");
    }
    case tkMethod: return EditorClass<TMethodProperty>("TMethodProperty");
    }
    return EditorClass<TPropertyEditor>("TPropertyEditor");
}

}   // namespace

void RegisterComponents(const std::string& Page, const std::vector<const TClassInfo*>& Classes)
{
    TDesignRegistry& registry = Registry();
    // All classes are checked before anything changes, so an exception leaves the pages and the
    // palette as they were.
    for (const TClassInfo* c : Classes) {
        if (!c)
            throw EComponentError("RegisterComponents: a class is missing");
        if (!c->CanCreate())
            throw EComponentError("RegisterComponents: " + c->Name() + " cannot be created by name");
    }
    if (std::find(registry.Pages.begin(), registry.Pages.end(), Page) == registry.Pages.end())
        registry.Pages.push_back(Page);
    for (const TClassInfo* c : Classes) {
        const bool present = std::any_of(registry.Palette.begin(), registry.Palette.end(), [&](const TPaletteItem& i) {
            return i.Entry.Page == Page && i.Entry.ComponentClass == c;
        });
        // A skipped class gets neither a serial nor a record, so the entry stays with the groups
        // that recorded it first. This also covers a class listed twice in one call.
        if (present)
            continue;
        const unsigned long long serial = registry.NextSerial++;
        registry.Palette.push_back({{Page, c}, serial});
        TRegistrationRecord record;
        record.Kind = TRegistrationRecord::TKind::Component;
        record.Class = c;
        record.Page = Page;
        record.Serial = serial;
        Record(record);
    }
}

std::vector<std::string> PalettePages()
{
    return Registry().Pages;
}

std::vector<TPaletteEntry> PaletteEntries()
{
    std::vector<TPaletteEntry> entries;
    // The palette holds entries in registration order across pages, so the outer loop regroups
    // them: X on page A, Y on B, Z on A comes out as X, Z, Y.
    for (const std::string& page : Registry().Pages) {
        for (const TPaletteItem& item : Registry().Palette) {
            if (item.Entry.Page == page)
                entries.push_back(item.Entry);
        }
    }
    return entries;
}

void RegisterPropertyEditor(const TTypeInfo* PropertyType, const TClassInfo* ComponentClass,
                            const std::string& PropertyName, TPropertyEditorClass EditorClass)
{
    if (!PropertyType)
        throw EComponentError("RegisterPropertyEditor: the property type is missing");
    if (!EditorClass.Create)
        throw EComponentError("RegisterPropertyEditor: editor " + EditorClass.Name + " cannot be made");
    // Must come before the new entry is added, since position in the table decides ties.
    EnsureStandardEditors();
    TDesignRegistry& registry = Registry();
    const unsigned long long serial = registry.NextSerial++;
    TPropertyEditorEntry entry{PropertyType, ComponentClass, PropertyName, std::move(EditorClass)};
    registry.Editors.push_back({entry, serial});
    TRegistrationRecord record;
    record.Kind = TRegistrationRecord::TKind::PropertyEditor;
    record.Editor = std::move(entry);
    record.Serial = serial;
    Record(record);
}

std::vector<TPropertyEditorEntry> RegisteredPropertyEditors()
{
    EnsureStandardEditors();
    std::vector<TPropertyEditorEntry> entries;
    for (const TEditorItem& item : Registry().Editors)
        entries.push_back(item.Entry);
    return entries;
}

TPropertyEditorClass GetEditorClass(const TPropInfo* Property, const TClassInfo* ComponentClass)
{
    EnsureStandardEditors();
    struct TScore {
        int ClassRank, Named, TypeRank;
        size_t Order;
        // The defaulted comparison goes through the members in the order they are declared, so
        // that order is the precedence of the rules; swapping members changes which editor wins.
        auto operator<=>(const TScore&) const = default;
    };
    const TEditorItem* best = nullptr;
    TScore bestScore{};
    const auto& editors = Registry().Editors;
    for (size_t i = 0; i < editors.size(); ++i) {
        const TPropertyEditorEntry& e = editors[i].Entry;
        const int typeDistance = TypeDistance(Property->Type, e.PropertyType);
        if (typeDistance < 0)
            continue;
        if (!e.PropertyName.empty() && !SameIdent(e.PropertyName, Property->Name))
            continue;
        int classRank = 0;   // higher is nearer
        if (e.ComponentClass) {
            const int d = ComponentClass ? Distance(ComponentClass, e.ComponentClass) : -1;
            if (d < 0)
                continue;
            // Keeps a match by class above the 0 of a registration without one: the component's
            // own class scores 1000000, its parent 999999.
            classRank = 1000000 - d;
        }
        // The type distance is negated so that nearer is greater, and the index makes the later of
        // two equals win. For example, an unnamed registration for the parent class, {999999, 0,
        // 0, 2}, beats a named one for every class, {0, 1, 0, 5}, because the first member already
        // decides.
        const TScore score{classRank, e.PropertyName.empty() ? 0 : 1, -typeDistance, i};
        if (!best || score > bestScore) {
            best = &editors[i];
            bestScore = score;
        }
    }
    return best ? best->Entry.EditorClass : DefaultEditorClass(Property->Type);
}

std::vector<std::unique_ptr<TPropertyEditor>> GetComponentProperties(TDesigner* Designer, const TSelection& Selection,
                                                                     TPropertyFilter Filter)
{
    std::vector<std::unique_ptr<TPropertyEditor>> editors;
    if (Selection.empty() || !Selection.front())
        return editors;
    const TClassInfo* first = Selection.front()->ClassInfo();
    if (!first)
        return editors;
    for (const TPropInfo& property : first->Properties()) {
        if (Filter == TPropertyFilter::Nested && property.Type->Kind() == tkMethod)
            continue;
        // With a single object the range is empty and all_of is true, so each of its properties
        // counts as shared.
        const bool shared = std::all_of(Selection.begin() + 1, Selection.end(), [&](TPersistent* object) {
            const TPropInfo* other = GetPropInfo(object, property.Name);
            return other && other->Type == property.Type;
        });
        if (!shared)
            continue;
        // Each object gets its own class's property record; they agree on the type.
        const TPropInfo* own = GetPropInfo(Selection.front(), property.Name);
        // The first object's class alone picks the editor, for the whole selection.
        auto editor = GetEditorClass(own, first).Create(Designer, Selection, own);
        // GetAttributes is asked before Initialize, so an editor's attributes must not depend on
        // what Initialize sets up.
        if (Selection.size() > 1 && !editor->GetAttributes().Contains(paMultiSelect))
            continue;
        editor->Initialize();
        editors.push_back(std::move(editor));
    }
    return editors;
}

// --- groups ----------------------------------------------------------------

TRegistrationGroup BeginRegistrationGroup(const void* ModuleAddress)
{
    SyncClasses();   // what the open groups have not seen yet is theirs, not the new one's
    TDesignRegistry& registry = Registry();
    TOpenGroup group;
    group.Id = registry.NextGroup++;
    // A null or unresolved address leaves the base null, and the group then records classes from
    // every module.
    group.ModuleBase = ModuleBaseOf(ModuleAddress);
    // Classes that already exist are marked as known, so the group will not claim them.
    for (const TClassInfo* c : RegisteredClasses())
        group.KnownClasses.insert(c);
    registry.Groups.push_back(std::move(group));
    return registry.Groups.back().Id;
}

void EndRegistrationGroup(TRegistrationGroup Group)
{
    // Runs while the group is still open, so classes registered since the last look are still
    // recorded. The closed group stays in the table for RegistrationRecords and UnregisterGroup.
    SyncClasses();
    if (TOpenGroup* group = FindGroup(Group))
        group->Open = false;
}

std::vector<TRegistrationRecord> RegistrationRecords(TRegistrationGroup Group)
{
    const TOpenGroup* group = FindGroup(Group);
    return group ? group->Records : std::vector<TRegistrationRecord>{};
}

void UnregisterGroup(TRegistrationGroup Group)
{
    SyncClasses();
    TOpenGroup* group = FindGroup(Group);
    if (!group)
        return;
    TDesignRegistry& registry = Registry();
    // A copy, because the next line destroys the group and leaves the pointer unusable.
    const std::vector<TRegistrationRecord> records = group->Records;
    registry.Groups.erase(registry.Groups.begin() + (group - registry.Groups.data()));
    const std::vector<const TClassInfo*> classes = RegisteredClasses();
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
        switch (it->Kind) {
        case TRegistrationRecord::TKind::Component:
            std::erase_if(registry.Palette, [&](const TPaletteItem& i) { return i.Serial == it->Serial; });
            break;
        case TRegistrationRecord::TKind::PropertyEditor:
            std::erase_if(registry.Editors, [&](const TEditorItem& i) { return i.Serial == it->Serial; });
            break;
        case TRegistrationRecord::TKind::Class:
            // A class that was already unregistered some other way is passed over.
            if (std::find(classes.begin(), classes.end(), it->Class) != classes.end())
                UnregisterClass(it->Class);
            break;
        }
        // The other groups must not take it back a second time.
        for (TOpenGroup& other : registry.Groups) {
            std::erase_if(other.Records, [&](const TRegistrationRecord& r) {
                // Class records all carry serial 0, so they are compared by class; the other kinds
                // are compared by serial.
                return r.Kind == it->Kind &&
                       (r.Kind == TRegistrationRecord::TKind::Class ? r.Class == it->Class : r.Serial == it->Serial);
            });
            // Forgotten here so that an open group records the class again if it is registered
            // anew.
            if (it->Kind == TRegistrationRecord::TKind::Class)
                other.KnownClasses.erase(it->Class);
        }
    }
    // A page left empty goes too.
    std::erase_if(registry.Pages, [&](const std::string& page) {
        return std::none_of(registry.Palette.begin(), registry.Palette.end(),
                            [&](const TPaletteItem& i) { return i.Entry.Page == page; });
    });
}

}   // namespace vcl
