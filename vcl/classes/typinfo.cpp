/*
 * Keeps a process-wide table of class descriptions, and converts and checks the type-erased values
 * that pass between those descriptions and live objects. A class enters through RegisterClassInfo,
 * which copies the parent's property list into the new entry; the builder then adds to it or
 * replaces items. Lookups by name or C++ type lead to a TPropInfo, whose SetValue runs Coerce
 * against the property's TTypeInfo before its setter touches the object. The table is shared state
 * filled on demand: the public registration and lookup functions first make sure that the core
 * classes are in it. Parents must be registered, with their properties complete, before their
 * descendants.
 */
#include "vcl/classes/typinfo.h"

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeindex>
#include <unordered_map>

#include "vcl/classes/string_list.h"

namespace vcl {

namespace {

// Classes owns the entries; the two maps hold plain pointers to them. Because each entry is a
// separate heap object, those pointers stay good when the vector grows, but an entry that is
// removed must leave both maps too.
class TClassRegistry {
public:
    std::vector<std::unique_ptr<TClassInfo>> Classes;
    std::unordered_map<std::type_index, TClassInfo*> ByType;
    std::unordered_map<std::type_index, const TClassInfo*> Nearest;   // cache, cleared on every registration
};

// Built on the first call, so it does not depend on the order in which static objects of different
// source files are initialized.
TClassRegistry& Registry()
{
    static TClassRegistry registry;
    return registry;
}

void RegisterCoreClasses();

// The core classes are registered on the first use of the registry. The
// flag, not a static initializer, lets that registration use the public
// functions that call back here.
void EnsureCoreClasses()
{
    static bool started = false;
    if (started)
        return;
    // Set before the call: RegisterClassInfo comes back here for each core class and would recurse
    // without end if the flag were still false.
    started = true;
    RegisterCoreClasses();
}

// Does not load the core classes itself, so callers run EnsureCoreClasses first.
const TClassInfo* FindExact(const std::type_info& Type)
{
    const auto& byType = Registry().ByType;
    const auto it = byType.find(std::type_index(Type));
    return it == byType.end() ? nullptr : it->second;
}

// Climbs the run-time type records of the Itanium C++ ABI, so it can start from a class that was
// never registered. An unregistered class with TStringList as its single base yields the entry of
// TStringList. A type without bases matches neither cast below and ends in nullptr.
const TClassInfo* FindNearest(const std::type_info& Type)
{
    if (const TClassInfo* exact = FindExact(Type))
        return exact;
    if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&Type))
        return FindNearest(*single->__base_type);
    if (const auto* multiple = dynamic_cast<const abi::__vmi_class_type_info*>(&Type)) {
        // Depth first: each base is followed up to its root before the next one is tried, so the
        // first base with a registered ancestor wins.
        for (unsigned i = 0; i < multiple->__base_count; ++i) {
            if (const TClassInfo* found = FindNearest(*multiple->__base_info[i].__base_type))
                return found;
        }
    }
    return nullptr;
}

std::string KindName(typinfo_detail::TValueKind Kind)
{
    using enum typinfo_detail::TValueKind;
    switch (Kind) {
    case Integer: return "an integer";
    case Float: return "a float";
    case Boolean: return "a Boolean";
    case String: return "a string";
    case Object: return "an object pointer";
    case Method: return "an event handler";
    }
    return "a value";
}

// Integers, enumerations and sets share one kind because a TValue carries all three as int64_t;
// Coerce later applies the limits of the particular type.
bool KindFits(typinfo_detail::TValueKind Kind, TTypeKind Type)
{
    using enum typinfo_detail::TValueKind;
    switch (Kind) {
    case Integer: return Type == tkInteger || Type == tkInt64 || Type == tkEnumeration || Type == tkSet;
    case Float: return Type == tkFloat;
    case Boolean: return Type == tkBool;
    case String: return Type == tkString;
    case Object: return Type == tkClass;
    case Method: return Type == tkMethod;
    }
    return false;
}

// The bits a set of Element can hold.
uint64_t SetMask(const TTypeInfo& Set)
{
    // A set without an element type counts as having no elements, so its mask is 0 and only the
    // empty set fits.
    const size_t count = Set.ElementType() ? Set.ElementType()->EnumNames().size() : 0;
    // Three names give (1 << 3) - 1 = 7, bits 0 to 2. From 64 names on the full mask is returned
    // directly, since shifting a 64-bit value by 64 is undefined.
    return count >= 64 ? ~uint64_t{0} : (uint64_t{1} << count) - 1;
}

// A mangled type name as C++ writes it, without the namespace of the outer
// name (templates keep theirs: "function<void (vcl::TObject*)>").
std::string Demangled(const char* Mangled)
{
    int status = 0;
    // __cxa_demangle returns a buffer from malloc, hence std::free as the deleter. If it fails,
    // the mangled name is used as it stands.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(Mangled, nullptr, nullptr, &status),
                                                     &std::free);
    std::string full = status == 0 && name ? name.get() : Mangled;
    // The search stops at the first '<' so that a "::" inside template arguments is not taken for
    // the outer one: "std::function<void (vcl::TObject*)>" is cut after "std::", not after
    // "vcl::".
    const auto colon = full.substr(0, full.find('<')).rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}   // namespace

std::string TypeName(const std::type_info& Type)
{
    return Demangled(Type.name());
}

// --- TTypeInfo -------------------------------------------------------------

TTypeInfo TTypeInfo::Integer(std::string Name, TIntToIdent ToIdent, TIdentToInt ToInt)
{
    TTypeInfo info(tkInteger, std::move(Name));
    info.FIntToIdent = std::move(ToIdent);
    info.FIdentToInt = std::move(ToInt);
    return info;
}

TTypeInfo TTypeInfo::Int64(std::string Name)
{
    return TTypeInfo(tkInt64, std::move(Name));
}
TTypeInfo TTypeInfo::Boolean(std::string Name)
{
    return TTypeInfo(tkBool, std::move(Name));
}
TTypeInfo TTypeInfo::Float(std::string Name)
{
    return TTypeInfo(tkFloat, std::move(Name));
}
TTypeInfo TTypeInfo::String(std::string Name)
{
    return TTypeInfo(tkString, std::move(Name));
}

TTypeInfo TTypeInfo::Enumeration(std::string Name, std::vector<std::string> Names)
{
    TTypeInfo info(tkEnumeration, std::move(Name));
    info.FEnumNames = std::move(Names);
    return info;
}

TTypeInfo TTypeInfo::Set(std::string Name, const TTypeInfo* Element)
{
    TTypeInfo info(tkSet, std::move(Name));
    // Only the pointer is kept, so Element must outlive this object and its copies; SetMask reads
    // its names at each check.
    info.FElementType = Element;
    return info;
}

int TTypeInfo::EnumValue(const std::string& Name) const
{
    for (size_t i = 0; i < FEnumNames.size(); ++i) {
        if (SameIdent(FEnumNames[i], Name))
            return static_cast<int>(i);
    }
    return -1;
}

bool TTypeInfo::IntToIdent(int64_t Value, std::string& Ident) const
{
    return FIntToIdent && FIntToIdent(Value, Ident);
}

bool TTypeInfo::IdentToInt(const std::string& Ident, int64_t& Value) const
{
    return FIdentToInt && FIdentToInt(Ident, Value);
}

// Looked up on every call instead of being remembered, so the answer follows later registrations
// and removals.
const TClassInfo* TTypeInfo::ClassType() const
{
    return FClassType ? FindClassInfo(*FClassType) : nullptr;
}

// The static gives one object with a fixed address, on which type identity rests; a new object per
// call would be a different type each time. The functions below work the same way.
const TTypeInfo* TypeInfoInteger()
{
    static const TTypeInfo info = TTypeInfo::Integer("Integer");
    return &info;
}

const TTypeInfo* TypeInfoInt64()
{
    static const TTypeInfo info = TTypeInfo::Int64("Int64");
    return &info;
}

const TTypeInfo* TypeInfoBoolean()
{
    static const TTypeInfo info = TTypeInfo::Boolean("Boolean");
    return &info;
}

const TTypeInfo* TypeInfoDouble()
{
    static const TTypeInfo info = TTypeInfo::Float("Double");
    return &info;
}

const TTypeInfo* TypeInfoDateTime()
{
    static const TTypeInfo info = TTypeInfo::Float("TDateTime");
    return &info;
}

const TTypeInfo* TypeInfoString()
{
    static const TTypeInfo info = TTypeInfo::String("string");
    return &info;
}

const TTypeInfo* TypeInfoNotifyEvent()
{
    static const TTypeInfo info = TTypeInfo::Method<TNotifyEvent>("TNotifyEvent");
    return &info;
}

// A uint16_t arrives as size 2, unsigned, and gives Word; an int32_t shares the instance of
// TypeInfoInteger. Sizes other than 1, 2 and 4 give Int64 whatever Signed says; TTypeInfoOf
// refuses unsigned 64-bit types at compile time.
const TTypeInfo* IntegerTypeInfo(int Size, bool Signed)
{
    static const TTypeInfo shortInt = TTypeInfo::Integer("ShortInt"), byte = TTypeInfo::Integer("Byte"),
                           smallInt = TTypeInfo::Integer("SmallInt"), word = TTypeInfo::Integer("Word"),
                           cardinal = TTypeInfo::Integer("Cardinal");
    switch (Size) {
    case 1: return Signed ? &shortInt : &byte;
    case 2: return Signed ? &smallInt : &word;
    case 4: return Signed ? TypeInfoInteger() : &cardinal;
    default: return TypeInfoInt64();
    }
}

// --- TValue ----------------------------------------------------------------

TValue TValue::Method(std::any Handler, bool Assigned)
{
    TValue value;
    // Assigned is kept separately because a std::any that holds an empty std::function still has a
    // value.
    value.FData = TMethodData{std::move(Handler), Assigned};
    return value;
}

namespace {

[[noreturn]] void RaiseNotA(const char* What)
{
    throw EConvertError(std::string("the value is not ") + What);
}

}   // namespace

int64_t TValue::AsInteger() const
{
    if (const auto* v = std::get_if<int64_t>(&FData))
        return *v;
    RaiseNotA("an integer");
}

double TValue::AsFloat() const
{
    if (const auto* v = std::get_if<double>(&FData))
        return *v;
    // The widening goes one way: the integer 300 reads as 300.0, but AsInteger refuses a double.
    // Integers beyond 2^53 may be rounded.
    if (const auto* v = std::get_if<int64_t>(&FData))
        return static_cast<double>(*v);
    RaiseNotA("a number");
}

bool TValue::AsBoolean() const
{
    if (const auto* v = std::get_if<bool>(&FData))
        return *v;
    RaiseNotA("a Boolean");
}

// The reference points into this value, so it must not be used after the value is changed or
// destroyed.
const std::string& TValue::AsString() const
{
    if (const auto* v = std::get_if<std::string>(&FData))
        return *v;
    RaiseNotA("a string");
}

TObject* TValue::AsObject() const
{
    if (const auto* v = std::get_if<TObject*>(&FData))
        return *v;
    RaiseNotA("an object");
}

const std::any& TValue::Handler() const
{
    if (const auto* v = std::get_if<TMethodData>(&FData))
        return v->Handler;
    RaiseNotA("an event handler");
}

// Unlike the accessors above, this answers false for a value of another kind instead of raising.
bool TValue::Assigned() const
{
    const auto* v = std::get_if<TMethodData>(&FData);
    return v && v->Assigned;
}

// The kinds are compared first, so the integer 1 and the float 1.0 differ, and a default must have
// the same kind as the getter's value. Two empty values are equal.
bool operator==(const TValue& A, const TValue& B)
{
    if (A.FData.index() != B.FData.index())
        return false;
    // std::function objects cannot be compared with each other, so two assigned handlers count as
    // different even when they are copies of one.
    if (A.IsMethod())
        return !A.Assigned() && !B.Assigned();
    return std::visit(
        [&B](const auto& a) {
            using T = std::decay_t<decltype(a)>;
            // Not reached at run time, as events were answered above. The branch is there because
            // std::visit compiles the lambda for every alternative and TMethodData has no
            // operator==.
            if constexpr (std::is_same_v<T, TValue::TMethodData>)
                return false;
            else
                return a == std::get<T>(B.FData);
        },
        A.FData);
}

// --- checks ----------------------------------------------------------------

namespace typinfo_detail {

// Reached from TValueTraits, not from Coerce, which checks only the kind of a plain integer.
// Setting a Byte property to 300 passes Coerce and is refused here, before the member setter is
// called.
void RaiseOutOfRange(int64_t Value)
{
    throw EConvertError(std::to_string(Value) + " is out of range for the property");
}

// Expected is a mangled name from typeid. Object may be null, which InstanceAs reports as "nil".
void RaiseWrongClass(const TObject* Object, const char* Expected)
{
    const std::string actual = Object ? Object->ClassName() : "nil";
    throw EInvalidCast(actual + " is no " + Demangled(Expected));
}

void RaiseWrongHandler(const std::any& Handler, const char* Expected)
{
    throw EInvalidCast("a handler of type " + TypeName(Handler.type()) + " cannot serve an event of type " +
                       Demangled(Expected));
}

// Runs while a property is being registered, so a C++ value type that does not match the type
// information shows up then and not at the first read or write. A null Type is refused as well, so
// a property added by the builder has one.
void CheckKind(const std::string& Property, TValueKind Kind, const TTypeInfo* Type)
{
    if (!Type || !KindFits(Kind, Type->Kind()))
        throw EComponentError("property " + Property + ": " + KindName(Kind) + " cannot hold a " +
                              (Type ? Type->Name() : std::string("type without information")));
}

// Gives the value in the kind that the property's getter produces, or raises. Republish relies on
// this: a default of 1 for a float property becomes 1.0, whereas an integer 1 would never equal
// the getter's value and IsStored would always answer true.
TValue Coerce(const TTypeInfo& Type, const TValue& Value)
{
    switch (Type.Kind()) {
    case tkInteger:
    case tkInt64: return Value.AsInteger();
    case tkBool: return Value.AsBoolean();
    case tkFloat: return Value.AsFloat();
    case tkString: return Value.AsString();
    case tkEnumeration: {
        const int64_t ordinal = Value.AsInteger();
        // With three names the ordinals 0, 1 and 2 pass; -1 and 3 raise.
        if (ordinal < 0 || ordinal >= static_cast<int64_t>(Type.EnumNames().size()))
            throw EConvertError(std::to_string(ordinal) + " is no value of " + Type.Name());
        return ordinal;
    }
    case tkSet: {
        const int64_t bits = Value.AsInteger();
        // For a set of three elements the mask is 7: 5 (elements 0 and 2) passes, 8 raises. A
        // negative number has its top bit set and passes only when the element type has 64 names
        // or more.
        if ((static_cast<uint64_t>(bits) & ~SetMask(Type)) != 0)
            throw EConvertError(std::to_string(bits) + " holds elements that are not in " + Type.Name());
        return bits;
    }
    case tkClass: {
        TObject* object = Value.AsObject();
        // A null pointer is accepted for any class and clears the property's reference.
        if (object && !Type.IsInstance(object))
            throw EInvalidCast("a " + object->ClassName() + " is no " + Type.Name());
        return object;
    }
    case tkMethod: {
        const std::any& handler = Value.Handler();
        // The types must be identical; a handler that is merely convertible is refused. A std::any
        // without a value passes, and TValueTraits turns it into an empty std::function.
        if (handler.has_value() && Type.HandlerType() && handler.type() != *Type.HandlerType())
            throw EInvalidCast("a handler of type " + TypeName(handler.type()) + " cannot serve a " + Type.Name());
        return Value;
    }
    }
    return Value;
}

}   // namespace typinfo_detail

// --- TPropInfo -------------------------------------------------------------

void TPropInfo::SetValue(TObject* Instance, const TValue& Value) const
{
    if (!Setter)
        throw EComponentError("property " + Name + " is read-only");
    // Coerce finishes before the setter starts, so a value it refuses leaves the object unchanged.
    Setter(Instance, typinfo_detail::Coerce(*Type, Value));
}

bool TPropInfo::IsStored(TObject* Instance) const
{
    // The predicate can only veto. When it agrees, a value equal to the default is still left out:
    // Tag, with default 0, is stored at 5 but not at 0.
    if (StoredProc && !StoredProc(Instance))
        return false;
    return !Default || !(GetValue(Instance) == *Default);
}

// --- TClassInfo ------------------------------------------------------------

bool TClassInfo::InheritsFrom(const TClassInfo* Ancestor) const
{
    // The walk starts at this class, so a class inherits from itself. A null Ancestor gives false.
    for (const TClassInfo* c = this; c; c = c->FParent) {
        if (c == Ancestor)
            return true;
    }
    return false;
}

TComponent* TClassInfo::Create(TComponent* AOwner) const
{
    // RegisterClass leaves the factory empty for abstract classes, for classes that are no
    // components and for those that cannot be built from an owner.
    if (!FFactory)
        throw EComponentError("class " + FName + " cannot be created by name");
    return FFactory(AOwner);
}

// One list is enough, because it already contains the copied properties of the ancestors. The
// pointer leads into the vector, so adding a property to this class may invalidate it.
const TPropInfo* TClassInfo::FindProperty(const std::string& Name) const
{
    const auto it = std::find_if(FProperties.begin(), FProperties.end(),
                                 [&Name](const TPropInfo& p) { return SameIdent(p.Name, Name); });
    return it == FProperties.end() ? nullptr : &*it;
}

// Methods, unlike properties, are not copied down, so the ancestors are searched too. The nearest
// class comes first, so its method hides an ancestor's method of the same name.
const TMethodInfo* TClassInfo::FindMethod(const std::string& Name) const
{
    for (const TClassInfo* c = this; c; c = c->FParent) {
        for (const TMethodInfo& m : c->FMethods) {
            if (SameIdent(m.Name, Name))
                return &m;
        }
    }
    return nullptr;
}

TPropInfo& TClassInfo::AddProperty(TPropInfo Property)
{
    const auto it = std::find_if(FProperties.begin(), FProperties.end(),
                                 [&Property](const TPropInfo& p) { return SameIdent(p.Name, Property.Name); });
    // Replacing in place keeps the position of an inherited property. The whole entry is
    // exchanged, including its stored predicate; Republish keeps the old predicate because it
    // starts from a copy.
    if (it != FProperties.end()) {
        *it = std::move(Property);
        FLast = &*it;
    } else {
        FProperties.push_back(std::move(Property));
        // Taken after push_back, which may move the elements; an earlier FLast can dangle at that
        // point, so it is set anew on each call.
        FLast = &FProperties.back();
    }
    return *FLast;
}

// Searches the parent's list and not this class's own, so a republished property starts from the
// parent's version even if this class has already replaced it.
const TPropInfo& TClassInfo::Inherited(const std::string& Name) const
{
    const TPropInfo* property = FParent ? FParent->FindProperty(Name) : nullptr;
    if (!property)
        throw EComponentError(FName + " inherits no property " + Name);
    return *property;
}

// --- the registry ----------------------------------------------------------

// TObject alone is registered as its own parent: the root of every class.
TClassInfo& RegisterClassInfo(const std::string& Name, const std::type_info& Type, const std::type_info& ParentType,
                              std::function<TComponent*(TComponent*)> Factory)
{
    EnsureCoreClasses();
    const bool root = Type == typeid(TObject) && ParentType == typeid(TObject);
    const TClassInfo* parent = root ? nullptr : FindExact(ParentType);
    if (!root && !parent)
        throw EComponentError("class " + Name + ": its parent " + TypeName(ParentType) + " is not registered");
    if (!IsValidIdent(Name))
        throw EComponentError("\"" + Name + "\" is no valid class name");
    // All checks come before the first change, so a refused registration leaves the table as it
    // was. The name is compared without regard to case, as in GetClass.
    if (FindExact(Type) || GetClass(Name))
        throw EComponentError("class " + Name + " is already registered");

    auto info = std::make_unique<TClassInfo>();
    info->FName = Name;
    info->FType = &Type;
    info->FParent = parent;
    info->FFactory = std::move(Factory);
    // A copy made at this moment: properties added to the parent later do not reach this class.
    if (parent)
        info->FProperties = parent->Properties();
    TClassRegistry& registry = Registry();
    // Taken before the move below, which leaves info null; the object itself stays where it is.
    TClassInfo& added = *info;
    registry.Classes.push_back(std::move(info));
    registry.ByType.emplace(std::type_index(Type), &added);
    // The new class may be a nearer ancestor for a type already looked up, or the first one for a
    // type cached as having none.
    registry.Nearest.clear();
    return added;
}

const TClassInfo* GetClass(const std::string& Name)
{
    EnsureCoreClasses();
    for (const auto& c : Registry().Classes) {
        if (SameIdent(c->Name(), Name))
            return c.get();
    }
    return nullptr;
}

const TClassInfo* FindClassInfo(const std::type_info& Type)
{
    EnsureCoreClasses();
    return FindExact(Type);
}

const TClassInfo* NearestClassInfo(const std::type_info& Type)
{
    EnsureCoreClasses();
    auto& cache = Registry().Nearest;
    const auto it = cache.find(std::type_index(Type));
    if (it != cache.end())
        return it->second;
    const TClassInfo* found = FindNearest(Type);
    // A null result is cached too, so the climb is not repeated for types without a registered
    // ancestor.
    cache.emplace(std::type_index(Type), found);
    return found;
}

// A snapshot: later registrations do not appear in it, and a pointer in it is valid until that
// class is unregistered.
std::vector<const TClassInfo*> RegisteredClasses()
{
    EnsureCoreClasses();
    std::vector<const TClassInfo*> classes;
    for (const auto& c : Registry().Classes)
        classes.push_back(c.get());
    return classes;
}

void UnregisterClass(const TClassInfo* Info)
{
    TClassRegistry& registry = Registry();
    const auto it = std::find_if(registry.Classes.begin(), registry.Classes.end(),
                                 [Info](const auto& c) { return c.get() == Info; });
    if (it == registry.Classes.end())
        return;
    // Looking at direct children is enough: a parent cannot be removed before its children, so a
    // remoter descendant implies a direct child that is still registered.
    for (const auto& c : registry.Classes) {
        if (c->Parent() == Info)
            throw EComponentError("class " + Info->Name() + " cannot go: " + c->Name() + " descends from it");
    }
    // The maps are cleaned before the entry is erased, because the erase destroys Info, whose type
    // is the key here, and would leave cached pointers dangling.
    registry.ByType.erase(std::type_index(Info->Type()));
    registry.Nearest.clear();
    registry.Classes.erase(it);
}

const TPropInfo* GetPropInfo(const TObject* Instance, const std::string& Name)
{
    const TClassInfo* info = Instance ? Instance->ClassInfo() : nullptr;
    return info ? info->FindProperty(Name) : nullptr;
}

// Both names are resolved before anything changes, and the method name is recorded last, so a
// failed binding leaves no name for the form writer.
void BindEvent(TComponent* Instance, const std::string& EventName, TComponent* Root, const std::string& MethodName)
{
    const TPropInfo* event = GetPropInfo(Instance, EventName);
    if (!event || event->Type->Kind() != tkMethod)
        throw EComponentError(Instance->ClassName() + " has no event " + EventName);
    std::any handler = Root->MethodAddress(MethodName);
    if (!handler.has_value())
        throw EComponentError(Root->ClassName() + " has no method " + MethodName);
    // SetValue compares the handler's type with the event's, so a method with another signature
    // raises EInvalidCast here.
    event->SetValue(Instance, TValue::Method(std::move(handler), true));
    // Recorded under the property's registered spelling, not the caller's: a request for "onclick"
    // is kept as "OnClick".
    Instance->SetEventMethodName(event->Name, MethodName);
}

namespace {

// The order matters: each parent stands before its descendants, or RegisterClassInfo would raise.
// In the TComponent chain, Stored() has to follow Name directly, since it applies to the last
// property added.
void RegisterCoreClasses()
{
    RegisterClass<TObject, TObject>("TObject");
    RegisterClass<TPersistent, TObject>("TPersistent");
    // Name stands in the object's header line of a form file, not as a property.
    RegisterClass<TComponent, TPersistent>("TComponent")
        .Property("Name", &TComponent::Name, &TComponent::SetName)
        .Stored([](const TComponent&) { return false; })
        .Property("Tag", &TComponent::Tag, &TComponent::SetTag, 0);
    // TStrings is no component, so it gets no factory and Create raises for it; the entry serves
    // lookups and the parent link of TStringList.
    RegisterClass<TStrings, TPersistent>("TStrings");
    RegisterClass<TStringList, TStrings>("TStringList");
}

}   // namespace

}   // namespace vcl
