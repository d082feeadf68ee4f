#pragma once
// Class metadata: type information, published properties and events, and the
// class registry. Form files and the designer reach components only through
// this: a class's name, parent, factory, and its properties with a type-erased
// getter and setter.
//
// Registering a class, a few lines per property:
//
//   RegisterClass<TButPanel, TCustomPanel>("TButPanel")
//       .Property("AutoRepeat", &TButPanel::AutoRepeat, &TButPanel::SetAutoRepeat, 300)
//       .Property("Down", &TButPanel::Down, &TButPanel::SetDown)      // no default: always stored
//       .Property("Glyph", &TButPanel::Glyph, &TButPanel::SetGlyph)   // TBitmap*: a sub-object
//       .Property("OnTick", &TButPanel::OnTick, &TButPanel::SetOnTick);
//
//   RegisterClass<TCalendarLighted, TCalendar>("TCalendarLighted")
//       .Republish("StartOfWeek", 1)                                  // inherited, another default
//       .Property("ColorLight", TypeInfoColor(), &TCalendarLighted::ColorLight,
//                 &TCalendarLighted::SetColorLight, clYellow);       // alias types name their info
//
//   RegisterClass<TForm1, TForm>("TForm1")
//       .Method("Button1Click", &TForm1::Button1Click);              // for `OnClick = Button1Click`
//
// The type information of a property comes from its C++ value type through
// TTypeInfoOf<V> (integers, bool, double, std::string, TNotifyEvent, pointers
// to registered classes; specialise it for your own enums, sets and event
// types). An alias (TColor is int32_t, TDateTime is double) cannot be told
// apart by its C++ type, so such a property passes its TTypeInfo explicitly.
//
// When registration runs: never from a static initializer. The classes of
// this layer (TObject, TPersistent, TComponent, TStrings, TStringList) are
// registered on first use of the registry. Every higher layer registers its
// classes in one function, e.g. `void RegisterGraphicsClasses()`, whose body
// runs once (a function-local static) and which first calls the registering
// function of each layer it builds on. A program or test calls the function
// of its top layer before it reads a form file or looks a class up by name.
// A parent class must be registered before its descendants. The registry is
// meant for the user-interface thread.
#include <any>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

#include "vcl/classes/component.h"
#include "vcl/classes/events.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

class TClassInfo;

// The C++ name of a type without its namespaces ("TButPanel").
std::string TypeName(const std::type_info& Type);

enum class TTypeKind { tkInteger, tkInt64, tkBool, tkEnumeration, tkSet, tkFloat, tkString, tkClass, tkMethod };
using enum TTypeKind;

// The type of a published property. Identity is the object's address:
// TypeInfoDateTime() and TypeInfoDouble() are both tkFloat, and differ.
class TTypeInfo {
public:
    // Names for some values of an integer type ("clBtnFace" <-> -2147483633).
    using TIntToIdent = std::function<bool(int64_t Value, std::string& Ident)>;
    using TIdentToInt = std::function<bool(const std::string& Ident, int64_t& Value)>;

    static TTypeInfo Integer(std::string Name, TIntToIdent ToIdent = {}, TIdentToInt ToInt = {});
    static TTypeInfo Int64(std::string Name);
    static TTypeInfo Boolean(std::string Name);
    static TTypeInfo Float(std::string Name);
    static TTypeInfo String(std::string Name);
    // Ordinals 0, 1, 2 ... in the order of Names.
    static TTypeInfo Enumeration(std::string Name, std::vector<std::string> Names);
    // A set of Element (an enumeration): bit n stands for ordinal n.
    static TTypeInfo Set(std::string Name, const TTypeInfo* Element);
    // An event: F is the exact std::function type of its handlers.
    template <class F>
    static TTypeInfo Method(std::string Name)
    {
        TTypeInfo info(tkMethod, std::move(Name));
        info.FHandlerType = &typeid(F);
        return info;
    }
    // A pointer to an object of class T (TTypeInfoOf<T*> gives the one instance).
    template <class T>
    static TTypeInfo Class()
    {
        TTypeInfo info(tkClass, TypeName(typeid(T)));
        info.FClassType = &typeid(T);
        info.FIsInstance = [](const TObject* Object) { return dynamic_cast<const T*>(Object) != nullptr; };
        return info;
    }

    const std::string& Name() const { return FName; }
    TTypeKind Kind() const { return FKind; }

    // tkEnumeration: the value names, ordinal 0 first.
    const std::vector<std::string>& EnumNames() const { return FEnumNames; }
    // The ordinal of a value name (case-insensitive, like identifiers), -1 when none.
    int EnumValue(const std::string& Name) const;
    // tkSet: the enumeration of its elements.
    const TTypeInfo* ElementType() const { return FElementType; }
    // tkInteger: the name of a value, or the value of a name; false when none.
    bool IntToIdent(int64_t Value, std::string& Ident) const;
    bool IdentToInt(const std::string& Ident, int64_t& Value) const;
    // tkClass: the registered class (nullptr while it is not registered), and
    // whether an object belongs to the class or a descendant.
    const TClassInfo* ClassType() const;
    bool IsInstance(const TObject* Object) const { return FIsInstance && FIsInstance(Object); }
    // tkMethod: the std::function type a handler must have.
    const std::type_info* HandlerType() const { return FHandlerType; }

private:
    TTypeInfo(TTypeKind Kind, std::string Name) : FName(std::move(Name)), FKind(Kind) {}

    std::string FName;
    TTypeKind FKind;
    std::vector<std::string> FEnumNames;
    const TTypeInfo* FElementType = nullptr;
    TIntToIdent FIntToIdent;
    TIdentToInt FIdentToInt;
    const std::type_info* FClassType = nullptr;
    std::function<bool(const TObject*)> FIsInstance;
    const std::type_info* FHandlerType = nullptr;
};

// The standard types. TDateTime is a double with its own identity.
const TTypeInfo* TypeInfoInteger();   // int32_t
const TTypeInfo* TypeInfoInt64();     // int64_t
const TTypeInfo* TypeInfoBoolean();
const TTypeInfo* TypeInfoDouble();
const TTypeInfo* TypeInfoDateTime();
const TTypeInfo* TypeInfoString();   // UTF-8 std::string
const TTypeInfo* TypeInfoNotifyEvent();
// The other integer sizes: ShortInt, Byte, SmallInt, Word, Cardinal.
const TTypeInfo* IntegerTypeInfo(int Size, bool Signed);

// A property value, type-erased: integers, enumeration ordinals and set bits
// are int64_t; events hold their handler in a std::any of the exact
// std::function type.
class TValue {
public:
    TValue() = default;
    template <std::integral I>
    requires(!std::same_as<I, bool>) TValue(I Value) : FData(static_cast<int64_t>(Value)) {}
    template <std::floating_point F>
    TValue(F Value) : FData(static_cast<double>(Value))
    {
    }
    TValue(bool Value) : FData(Value) {}
    TValue(std::string Value) : FData(std::move(Value)) {}
    TValue(const char* Value) : FData(std::string(Value)) {}
    TValue(TObject* Value) : FData(Value) {}
    TValue(std::nullptr_t) : FData(static_cast<TObject*>(nullptr)) {}
    // An event's handler; Assigned false for an empty std::function.
    static TValue Method(std::any Handler, bool Assigned);

    bool Empty() const { return std::holds_alternative<std::monostate>(FData); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(FData); }
    bool IsFloat() const { return std::holds_alternative<double>(FData); }
    bool IsBoolean() const { return std::holds_alternative<bool>(FData); }
    bool IsString() const { return std::holds_alternative<std::string>(FData); }
    bool IsObject() const { return std::holds_alternative<TObject*>(FData); }
    bool IsMethod() const { return std::holds_alternative<TMethodData>(FData); }

    // Each raises EConvertError for a value of another kind; AsFloat also
    // takes an integer.
    int64_t AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    const std::string& AsString() const;
    TObject* AsObject() const;
    const std::any& Handler() const;
    bool Assigned() const;   // an event with a handler

    // Events compare equal only when neither is assigned.
    friend bool operator==(const TValue& A, const TValue& B);

private:
    struct TMethodData {
        std::any Handler;
        bool Assigned = false;
    };
    std::variant<std::monostate, int64_t, double, bool, std::string, TObject*, TMethodData> FData;
};

// TTypeInfoOf<V>::Get(): the type information of a C++ value type.
// Specialise it in namespace vcl for an enum, a set or an event type:
//   template <> struct TTypeInfoOf<TBevelCut> {
//       static const TTypeInfo* Get() {
//           static const TTypeInfo info = TTypeInfo::Enumeration("TBevelCut", {"bvNone", "bvLowered", "bvRaised"});
//           return &info;
//       }
//   };
template <class T>
struct TTypeInfoOf;

template <std::integral T>
requires(!std::same_as<T, bool>) struct TTypeInfoOf<T> {
    static_assert(sizeof(T) < 8 || std::is_signed_v<T>, "unsigned 64-bit values do not fit a property");
    static const TTypeInfo* Get() { return IntegerTypeInfo(sizeof(T), std::is_signed_v<T>); }
};
template <>
struct TTypeInfoOf<bool> {
    static const TTypeInfo* Get() { return TypeInfoBoolean(); }
};
template <>
struct TTypeInfoOf<double> {
    static const TTypeInfo* Get() { return TypeInfoDouble(); }
};
template <>
struct TTypeInfoOf<std::string> {
    static const TTypeInfo* Get() { return TypeInfoString(); }
};
template <>
struct TTypeInfoOf<TNotifyEvent> {
    static const TTypeInfo* Get() { return TypeInfoNotifyEvent(); }
};
template <class T>
requires std::derived_from<T, TObject>
struct TTypeInfoOf<T*> {
    static const TTypeInfo* Get()
    {
        static const TTypeInfo info = TTypeInfo::Class<T>();
        return &info;
    }
};

// A set type as the toolkit writes them: Bits() and a static FromBits().
// Laid out by hand: clang-format 14 breaks a requires expression's lines apart.
// clang-format off
template <class V>
concept TBitSet = requires(const V& Set) {
    { Set.Bits() } -> std::integral;
    { V::FromBits(Set.Bits()) } -> std::same_as<V>;
};
// clang-format on

// TValueTraits<V>: between a C++ value and a TValue. Defined for integers,
// bool, floats, std::string, enums, bit sets, pointers to TObject classes and
// std::function events.
template <class V>
struct TValueTraits;

namespace typinfo_detail {
[[noreturn]] void RaiseOutOfRange(int64_t Value);
[[noreturn]] void RaiseWrongClass(const TObject* Object, const char* Expected);
[[noreturn]] void RaiseWrongHandler(const std::any& Handler, const char* Expected);
}   // namespace typinfo_detail

template <std::integral V>
requires(!std::same_as<V, bool>) struct TValueTraits<V> {
    static TValue ToValue(V Value) { return TValue(Value); }
    static V FromValue(const TValue& Value)
    {
        const int64_t v = Value.AsInteger();
        if (!std::in_range<V>(v))
            typinfo_detail::RaiseOutOfRange(v);
        return static_cast<V>(v);
    }
};
template <>
struct TValueTraits<bool> {
    static TValue ToValue(bool Value) { return TValue(Value); }
    static bool FromValue(const TValue& Value) { return Value.AsBoolean(); }
};
template <std::floating_point V>
struct TValueTraits<V> {
    static TValue ToValue(V Value) { return TValue(Value); }
    static V FromValue(const TValue& Value) { return static_cast<V>(Value.AsFloat()); }
};
template <>
struct TValueTraits<std::string> {
    static TValue ToValue(const std::string& Value) { return TValue(Value); }
    static std::string FromValue(const TValue& Value) { return Value.AsString(); }
};
template <class V>
requires std::is_enum_v<V>
struct TValueTraits<V> {
    static TValue ToValue(V Value) { return TValue(static_cast<int64_t>(Value)); }
    static V FromValue(const TValue& Value) { return static_cast<V>(Value.AsInteger()); }
};
template <TBitSet V>
struct TValueTraits<V> {
    using TBits = decltype(std::declval<const V&>().Bits());
    static TValue ToValue(const V& Value) { return TValue(static_cast<int64_t>(Value.Bits())); }
    static V FromValue(const TValue& Value) { return V::FromBits(static_cast<TBits>(Value.AsInteger())); }
};
template <class T>
requires std::derived_from<T, TObject>
struct TValueTraits<T*> {
    static TValue ToValue(T* Value) { return TValue(static_cast<TObject*>(Value)); }
    static T* FromValue(const TValue& Value)
    {
        TObject* object = Value.AsObject();
        T* typed = dynamic_cast<T*>(object);
        if (object && !typed)
            typinfo_detail::RaiseWrongClass(object, typeid(T).name());
        return typed;
    }
};
template <class R, class... A>
struct TValueTraits<std::function<R(A...)>> {
    using F = std::function<R(A...)>;
    static TValue ToValue(const F& Value) { return TValue::Method(std::any(Value), static_cast<bool>(Value)); }
    static F FromValue(const TValue& Value)
    {
        const std::any& handler = Value.Handler();
        if (!handler.has_value())
            return F();
        if (const F* typed = std::any_cast<F>(&handler))
            return *typed;
        typinfo_detail::RaiseWrongHandler(handler, typeid(F).name());
    }
};

// A published property.
class TPropInfo {
public:
    std::string Name;
    const TTypeInfo* Type = nullptr;
    std::function<TValue(TObject* Instance)> Getter;
    std::function<void(TObject* Instance, const TValue& Value)> Setter;   // empty: read-only
    std::optional<TValue> Default;                                        // empty: always stored
    std::function<bool(TObject* Instance)> StoredProc;                    // empty: stored

    TValue GetValue(TObject* Instance) const { return Getter(Instance); }
    // Checks Value against Type first (a float property takes an integer
    // too); raises EConvertError for a value that does not fit, EInvalidCast
    // for an object or handler of another class or type, EComponentError for
    // a read-only property.
    void SetValue(TObject* Instance, const TValue& Value) const;
    bool ReadOnly() const { return !Setter; }
    // The stored predicate, and a value other than the default.
    bool IsStored(TObject* Instance) const;
};

// A published handler of a root class: binds to one instance and gives the
// handler in a std::any of the exact std::function type.
class TMethodInfo {
public:
    std::string Name;
    const std::type_info* HandlerType = nullptr;
    std::function<std::any(TObject* Instance)> Bind;
};

// A registered class: name, parent, factory, published properties and methods.
class TClassInfo {
public:
    const std::string& Name() const { return FName; }
    const TClassInfo* Parent() const { return FParent; }
    const std::type_info& Type() const { return *FType; }
    // True for this class and every descendant of Ancestor.
    bool InheritsFrom(const TClassInfo* Ancestor) const;

    // The virtual constructor; EComponentError for an abstract class or one
    // that is no component.
    bool CanCreate() const { return static_cast<bool>(FFactory); }
    TComponent* Create(TComponent* AOwner) const;

    // The parent's properties, then this class's own, in declaration order;
    // a re-published property keeps its place.
    const std::vector<TPropInfo>& Properties() const { return FProperties; }
    // Case-insensitive, like identifiers; nullptr when none.
    const TPropInfo* FindProperty(const std::string& Name) const;
    // The published handlers of this class and its ancestors.
    const TMethodInfo* FindMethod(const std::string& Name) const;
    const std::vector<TMethodInfo>& Methods() const { return FMethods; }

private:
    template <class T>
    friend class TClassBuilder;
    friend TClassInfo& RegisterClassInfo(const std::string& Name, const std::type_info& Type,
                                         const std::type_info& ParentType,
                                         std::function<TComponent*(TComponent*)> Factory);
    TPropInfo& AddProperty(TPropInfo Property);
    const TPropInfo& Inherited(const std::string& Name) const;

    std::string FName;
    const std::type_info* FType = nullptr;
    const TClassInfo* FParent = nullptr;
    std::function<TComponent*(TComponent*)> FFactory;
    std::vector<TPropInfo> FProperties;
    std::vector<TMethodInfo> FMethods;
    TPropInfo* FLast = nullptr;   // the property Stored() applies to
};

// Adds a class; raises EComponentError when the type or the name is already
// registered or the parent is not. RegisterClass<T, Parent> is the way to call it.
TClassInfo& RegisterClassInfo(const std::string& Name, const std::type_info& Type, const std::type_info& ParentType,
                              std::function<TComponent*(TComponent*)> Factory);
// A registered class by name (case-insensitive); nullptr when none.
const TClassInfo* GetClass(const std::string& Name);
// The class registered for exactly this C++ type; nullptr when none.
const TClassInfo* FindClassInfo(const std::type_info& Type);
// The class of Type or, when it is not registered, of its nearest registered
// ancestor (along the first base class); nullptr when none.
const TClassInfo* NearestClassInfo(const std::type_info& Type);
// Every registered class, in registration order.
std::vector<const TClassInfo*> RegisteredClasses();
// Removes a class again (a package being unloaded takes its classes with
// it). Raises EComponentError while a registered class descends from it;
// nothing for a class that is not registered. Objects of the class must be
// gone first.
void UnregisterClass(const TClassInfo* Info);
// A published property of an object; nullptr when its class has none of that name.
const TPropInfo* GetPropInfo(const TObject* Instance, const std::string& Name);

namespace typinfo_detail {
enum class TValueKind { Integer, Float, Boolean, String, Object, Method };
template <class V>
constexpr TValueKind ValueKindOf()
{
    if constexpr (std::is_same_v<V, bool>)
        return TValueKind::Boolean;
    else if constexpr (std::is_floating_point_v<V>)
        return TValueKind::Float;
    else if constexpr (std::is_same_v<V, std::string>)
        return TValueKind::String;
    else if constexpr (std::is_pointer_v<V>)
        return TValueKind::Object;
    else if constexpr (requires { typename TValueTraits<V>::F; })
        return TValueKind::Method;
    else
        return TValueKind::Integer;
}
// Raises EComponentError when values of Kind cannot be of Type.
void CheckKind(const std::string& Property, TValueKind Kind, const TTypeInfo* Type);
TValue Coerce(const TTypeInfo& Type, const TValue& Value);

template <class T>
T& InstanceAs(TObject* Instance)
{
    T* typed = dynamic_cast<T*>(Instance);
    if (!typed)
        RaiseWrongClass(Instance, typeid(T).name());
    return *typed;
}

template <class M>
struct TMemberHandler;
template <class C, class R, class... A>
struct TMemberHandler<R (C::*)(A...)> {
    using Event = std::function<R(A...)>;
    template <class T>
    static Event Bind(R (C::*Handler)(A...), T* Self)
    {
        return [Handler, Self](A... Args) -> R { return (Self->*Handler)(std::forward<A>(Args)...); };
    }
};
template <class C, class R, class... A>
struct TMemberHandler<R (C::*)(A...) const> {
    using Event = std::function<R(A...)>;
    template <class T>
    static Event Bind(R (C::*Handler)(A...) const, T* Self)
    {
        return [Handler, Self](A... Args) -> R { return (Self->*Handler)(std::forward<A>(Args)...); };
    }
};
}   // namespace typinfo_detail

// Fills in a class's metadata; every call returns the builder for chaining.
template <class T>
class TClassBuilder {
public:
    explicit TClassBuilder(TClassInfo& Info) : FInfo(Info) {}

    // Getter: a member function or callable on T& giving the value.
    // Setter: a member function or callable on (T&, value), or nullptr for a
    // read-only property (a sub-object such as Font is read-only and still
    // stored, through its own properties). Default: the value a form leaves
    // out; without it the property is always stored.
    template <class G, class S>
    requires std::invocable<G, T&> TClassBuilder& Property(const std::string& Name, G Getter, S Setter)
    {
        using V = ValueOf<G>;
        return Add<V>(Name, TTypeInfoOf<V>::Get(), std::move(Getter), std::move(Setter), std::nullopt);
    }
    template <class G, class S, class D>
    requires std::invocable<G, T&> TClassBuilder& Property(const std::string& Name, G Getter, S Setter,
                                                           const D& Default)
    {
        using V = ValueOf<G>;
        return Add<V>(Name, TTypeInfoOf<V>::Get(), std::move(Getter), std::move(Setter),
                      TValueTraits<V>::ToValue(static_cast<V>(Default)));
    }
    template <class G, class S>
    requires std::invocable<G, T&> TClassBuilder& Property(const std::string& Name, const TTypeInfo* Type, G Getter,
                                                           S Setter)
    {
        return Add<ValueOf<G>>(Name, Type, std::move(Getter), std::move(Setter), std::nullopt);
    }
    template <class G, class S, class D>
    requires std::invocable<G, T&> TClassBuilder& Property(const std::string& Name, const TTypeInfo* Type, G Getter,
                                                           S Setter, const D& Default)
    {
        using V = ValueOf<G>;
        return Add<V>(Name, Type, std::move(Getter), std::move(Setter),
                      TValueTraits<V>::ToValue(static_cast<V>(Default)));
    }

    // Whether the last property added is stored, asked of each instance
    // (e.g. Font only while ParentFont is off). P: callable on T& giving bool.
    template <class P>
    TClassBuilder& Stored(P Predicate)
    {
        assert(FInfo.FLast && "Stored() follows the Property() it applies to");
        FInfo.FLast->StoredProc = [Predicate](TObject* Instance) {
            return static_cast<bool>(std::invoke(Predicate, typinfo_detail::InstanceAs<T>(Instance)));
        };
        return *this;
    }

    // Publishes an inherited property again with another default.
    template <class D>
    TClassBuilder& Republish(const std::string& Name, const D& Default)
    {
        TPropInfo property = FInfo.Inherited(Name);
        property.Default = typinfo_detail::Coerce(*property.Type, TValueTraits<D>::ToValue(Default));
        FInfo.AddProperty(std::move(property));
        return *this;
    }

    // A handler that form files bind by name (`OnClick = Button1Click`):
    // a member function of T or of a base; virtual ones dispatch as usual.
    template <class M>
    requires std::is_member_function_pointer_v<M> TClassBuilder& Method(const std::string& Name, M Handler)
    {
        using Member = typinfo_detail::TMemberHandler<M>;
        using Event = typename Member::Event;
        FInfo.FMethods.push_back(TMethodInfo{Name, &typeid(Event), [Handler](TObject* Instance) {
                                                 T& self = typinfo_detail::InstanceAs<T>(Instance);
                                                 return std::any(Member::Bind(Handler, &self));
                                             }});
        return *this;
    }

private:
    template <class G>
    using ValueOf = std::remove_cvref_t<std::invoke_result_t<G, T&>>;

    template <class V, class G, class S>
    TClassBuilder& Add(const std::string& Name, const TTypeInfo* Type, G Getter, S Setter,
                       std::optional<TValue> Default)
    {
        typinfo_detail::CheckKind(Name, typinfo_detail::ValueKindOf<V>(), Type);
        TPropInfo property;
        property.Name = Name;
        property.Type = Type;
        property.Getter = [Getter](TObject* Instance) {
            return TValueTraits<V>::ToValue(std::invoke(Getter, typinfo_detail::InstanceAs<T>(Instance)));
        };
        if constexpr (!std::is_null_pointer_v<S>) {
            static_assert(std::invocable<S, T&, V>, "the setter must take the getter's value type");
            property.Setter = [Setter](TObject* Instance, const TValue& Value) {
                std::invoke(Setter, typinfo_detail::InstanceAs<T>(Instance), TValueTraits<V>::FromValue(Value));
            };
        }
        property.Default = std::move(Default);
        FInfo.AddProperty(std::move(property));
        return *this;
    }

    TClassInfo& FInfo;
};

// Registers class T, a descendant of the registered class Parent, under Name.
// Components that can be built from an owner get a factory.
template <class T, class Parent>
TClassBuilder<T> RegisterClass(const std::string& Name)
{
    static_assert(std::derived_from<T, Parent> && std::derived_from<Parent, TObject>);
    std::function<TComponent*(TComponent*)> factory;
    if constexpr (std::derived_from<T, TComponent> && !std::is_abstract_v<T> && std::is_constructible_v<T, TComponent*>)
        factory = [](TComponent* AOwner) -> TComponent* { return new T(AOwner); };
    return TClassBuilder<T>(RegisterClassInfo(Name, typeid(T), typeid(Parent), std::move(factory)));
}

// Binds the root's published handler MethodName to the event EventName of
// Instance, and remembers the name so the form writer writes it back.
// Raises EComponentError for an unknown event or method, EInvalidCast when
// the handler's type is not the event's.
void BindEvent(TComponent* Instance, const std::string& EventName, TComponent* Root, const std::string& MethodName);

}   // namespace vcl
