/*
 * Checks the registry of classes, properties and event handlers that lets code work with
 * components by name. Small component classes are declared first, then registered once under text
 * names with their accessors, and the tests look them up through GetClass and FindProperty. Values
 * travel through SetValue and GetValue, which check type and range, and events are connected by
 * BindEvent. The registry is shared by all the tests, so the order of registration matters and
 * entries stay from one test to the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "vcl/classes/typinfo.h"

using namespace vcl;

namespace {

enum class TShade { shNone, shLight, shDark };

using TCountEvent = std::function<void(vcl::TObject* Sender, int Count)>;

}   // namespace

namespace vcl {
// A specialization must stand in the namespace of its template or in one around it, so the unnamed
// namespace is closed before this and opened again after it. It also has to come before the
// registration code that makes use of it.
template <>
struct TTypeInfoOf<TCountEvent> {
    static const TTypeInfo* Get()
    {
        // The static object is built on the first call and keeps one address from then on, so type
        // information can be compared by pointer.
        static const TTypeInfo info = TTypeInfo::Method<TCountEvent>("TCountEvent");
        return &info;
    }
};
template <>
struct TTypeInfoOf<TShade> {
    static const TTypeInfo* Get()
    {
        // The place of a name in this list is its value, so the names must follow the order of the
        // enumeration: shDark is 2.
        static const TTypeInfo info = TTypeInfo::Enumeration("TShade", {"shNone", "shLight", "shDark"});
        return &info;
    }
};
}   // namespace vcl

namespace {

class TBase : public TComponent {
public:
    using TComponent::TComponent;
    int Width() const { return FWidth; }
    void SetWidth(int Value) { FWidth = Value; }
    int Start() const { return FStart; }
    void SetStart(int Value) { FStart = Value; }
    TShade Shade() const { return FShade; }
    void SetShade(TShade Value) { FShade = Value; }
    // Has no setter, which makes it the read-only property of the tests.
    int Area() const { return FWidth * FWidth; }

private:
    int FWidth = 0;
    int FStart = 0;
    TShade FShade = TShade::shNone;
};

class TDerived : public TBase {
public:
    using TBase::TBase;
    double Ratio() const { return FRatio; }
    void SetRatio(double Value) { FRatio = Value; }
    double When() const { return FWhen; }
    void SetWhen(double Value) { FWhen = Value; }
    int16_t Small() const { return FSmall; }
    void SetSmall(int16_t Value) { FSmall = Value; }
    TBase* Buddy() const { return FBuddy; }
    // Keeps a plain pointer and takes no ownership, so a test can hand in a component on the
    // stack.
    void SetBuddy(TBase* Value) { FBuddy = Value; }
    const TNotifyEvent& OnPing() const { return FOnPing; }
    void SetOnPing(TNotifyEvent Value) { FOnPing = std::move(Value); }
    const TCountEvent& OnCount() const { return FOnCount; }
    void SetOnCount(TCountEvent Value) { FOnCount = std::move(Value); }

private:
    double FRatio = 0;
    double FWhen = 0;
    int16_t FSmall = 0;
    TBase* FBuddy = nullptr;
    TNotifyEvent FOnPing;
    TCountEvent FOnCount;
};

// Left out of RegisterTestClasses, so lookups have to fall back to TDerived. The using line is in
// the private part, but inherited constructors keep the access they have in the base, and the
// tests can still create one.
class TUnregistered : public TDerived {
    using TDerived::TDerived;
};

// The pure virtual method means no instance can be made, though the class can still be registered.
class TAbstractThing : public TComponent {
public:
    using TComponent::TComponent;
    virtual void Run() = 0;
};

class THandlers : public TComponent {
public:
    using TComponent::TComponent;
    // Each handler leaves a line here, which shows which one ran and with what count.
    std::vector<std::string> Heard;
    virtual void Ping(TObject* /*Sender*/) { Heard.push_back("base"); }
    void Count(TObject* /*Sender*/, int N) { Heard.push_back("count " + std::to_string(N)); }
};

// Overrides Ping but registers no method of its own, so a bound "Ping" reaches this version only
// by a virtual call.
class THandlersChild : public THandlers {
public:
    using THandlers::THandlers;
    void Ping(TObject* /*Sender*/) override { Heard.push_back("child"); }
};

// Registered as "TRenamed", so the tests can tell the registered name from the C++ one.
class TRenamedImpl : public TComponent {
    using TComponent::TComponent;
};

// Runs before every test, but the lambda that sets up the static runs only once per process. A
// second run would raise, because a type that is already registered is refused.
void RegisterTestClasses()
{
    static const bool done = [] {
        // Parents are registered before their descendants, since a class whose parent is unknown
        // is refused. The last argument of Property is the default that decides whether a value is
        // stored.
        RegisterClass<TBase, TComponent>("TBase")
            .Property("Width", &TBase::Width, &TBase::SetWidth, 0)
            .Property("Start", &TBase::Start, &TBase::SetStart, 0)
            .Property("Shade", &TBase::Shade, &TBase::SetShade, TShade::shNone)
            .Property("Area", &TBase::Area, nullptr);
        // "When" names its type because its getter returns a plain double, which alone would make
        // it the same as "Ratio". Republish gives the inherited "Start" a new default of 1 for
        // this class and leaves TBase at 0.
        RegisterClass<TDerived, TBase>("TDerived")
            .Property("Ratio", &TDerived::Ratio, &TDerived::SetRatio, 0.0)
            .Property("When", TypeInfoDateTime(), &TDerived::When, &TDerived::SetWhen)
            .Republish("Start", 1)
            .Property("Small", &TDerived::Small, &TDerived::SetSmall)
            .Property("Buddy", &TDerived::Buddy, &TDerived::SetBuddy)
            .Property("OnPing", &TDerived::OnPing, &TDerived::SetOnPing)
            .Property("OnCount", &TDerived::OnCount, &TDerived::SetOnCount);
        RegisterClass<TAbstractThing, TComponent>("TAbstractThing");
        RegisterClass<THandlers, TComponent>("THandlers")
            .Method("Ping", &THandlers::Ping)
            .Method("Count", &THandlers::Count);
        RegisterClass<THandlersChild, THandlers>("THandlersChild");
        RegisterClass<TRenamedImpl, TComponent>("TRenamed");
        return true;
    }();
    (void)done;
}

class TypInfoTest : public testing::Test {
protected:
    void SetUp() override { RegisterTestClasses(); }
};

std::vector<std::string> PropertyNames(const TClassInfo* Info)
{
    std::vector<std::string> names;
    for (const TPropInfo& p : Info->Properties())
        names.push_back(p.Name);
    return names;
}

TEST_F(TypInfoTest, PropertiesComeParentFirstAndARepublishedOneKeepsItsPlace)
{
    const TClassInfo* base = GetClass("TBase");
    const TClassInfo* derived = GetClass("TDerived");
    // Stops the test here if a lookup failed, as both pointers are followed below.
    ASSERT_TRUE(base && derived);
    EXPECT_EQ(derived->Parent(), base);
    EXPECT_TRUE(derived->InheritsFrom(GetClass("TComponent")));
    EXPECT_FALSE(base->InheritsFrom(derived));
    // "Name" and "Tag" come from TComponent. "Start" stays in fourth place, among the properties
    // of TBase, although TDerived republishes it after "When".
    EXPECT_EQ(PropertyNames(derived),
              (std::vector<std::string>{"Name", "Tag", "Width", "Start", "Shade", "Area", "Ratio", "When", "Small",
                                        "Buddy", "OnPing", "OnCount"}));

    TBase b(nullptr);
    TDerived d(nullptr);
    // The same value is given to both: 1 differs from the base's default 0 and is stored, but
    // equals the derived default 1 and is not.
    b.SetStart(1);
    d.SetStart(1);
    EXPECT_TRUE(base->FindProperty("start")->IsStored(&b));   // the base's default is still 0
    EXPECT_FALSE(derived->FindProperty("start")->IsStored(&d));
    d.SetStart(0);
    EXPECT_TRUE(derived->FindProperty("Start")->IsStored(&d));
    EXPECT_TRUE(derived->FindProperty("When")->IsStored(&d));   // no default: always stored
}

TEST_F(TypInfoTest, TypeInformationTellsDateTimeFromDouble)
{
    const TClassInfo* derived = GetClass("TDerived");
    const TTypeInfo* when = derived->FindProperty("When")->Type;
    const TTypeInfo* ratio = derived->FindProperty("Ratio")->Type;
    // Both kinds are tkFloat, so only the pointer or the name tells a date from a number.
    EXPECT_EQ(when, TypeInfoDateTime());
    EXPECT_EQ(ratio, TypeInfoDouble());
    EXPECT_NE(when, ratio);
    EXPECT_EQ(when->Kind(), tkFloat);
    EXPECT_EQ(ratio->Kind(), tkFloat);
    EXPECT_EQ(when->Name(), "TDateTime");

    struct Case {
        const char* Property;
        const char* TypeName;
        TTypeKind Kind;
    };
    // "Width" and "Small" share the kind tkInteger, and the type name is what shows the narrower
    // range of "Small".
    const Case cases[] = {
        {"Tag", "Int64", tkInt64},
        {"Width", "Integer", tkInteger},
        {"Small", "SmallInt", tkInteger},
        {"Shade", "TShade", tkEnumeration},
        {"Name", "string", tkString},
        {"Buddy", "TBase", tkClass},
        {"OnPing", "TNotifyEvent", tkMethod},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Property);
        const TTypeInfo* type = derived->FindProperty(c.Property)->Type;
        EXPECT_EQ(type->Name(), c.TypeName);
        EXPECT_EQ(type->Kind(), c.Kind);
    }
    const TTypeInfo* buddy = derived->FindProperty("Buddy")->Type;
    EXPECT_EQ(buddy->ClassType(), GetClass("TBase"));
    // Names of enumeration values are matched without regard to case.
    EXPECT_EQ(derived->FindProperty("Shade")->Type->EnumValue("SHDARK"), 2);
}

TEST_F(TypInfoTest, SetValueRefusesValuesThePropertyCannotHold)
{
    TDerived d(nullptr);
    TComponent plain(nullptr);
    const TClassInfo* info = d.ClassInfo();
    // Finds the property by name and sets it on d, so each line below meets the checks of SetValue
    // and not those of the C++ setter.
    const auto set = [&](const char* Name, const TValue& Value) { info->FindProperty(Name)->SetValue(&d, Value); };

    // The values of TShade run from 0 to 2, so 3 and -1 lie just outside on either side. Likewise
    // 70000 is beyond the 32767 an int16_t can hold.
    EXPECT_THROW(set("Shade", 3), EConvertError);
    EXPECT_THROW(set("Shade", -1), EConvertError);
    EXPECT_THROW(set("Small", 70000), EConvertError);
    EXPECT_THROW(set("Ratio", "abc"), EConvertError);
    EXPECT_THROW(set("Width", 1.5), EConvertError);
    // A plain TComponent is no TBase. A value of the wrong class raises EInvalidCast, while a
    // number or text that does not fit raises EConvertError.
    EXPECT_THROW(set("Buddy", &plain), EInvalidCast);
    EXPECT_THROW(set("OnPing", TValue::Method(std::any(TCountEvent([](TObject*, int) {})), true)), EInvalidCast);
    EXPECT_THROW(set("Area", 4), EComponentError);
    // A refused value leaves the property as it was.
    EXPECT_EQ(d.Shade(), TShade::shNone);
    EXPECT_EQ(d.Buddy(), nullptr);

    TDerived other(nullptr);
    set("Ratio", 2);   // an integer serves a float
    set("Small", -5);
    set("Shade", 2);
    set("Buddy", &other);   // a descendant of the property's class
    EXPECT_EQ(d.Ratio(), 2.0);
    EXPECT_EQ(d.Small(), -5);
    EXPECT_EQ(d.Shade(), TShade::shDark);
    EXPECT_EQ(d.Buddy(), &other);
    EXPECT_EQ(info->FindProperty("Buddy")->GetValue(&d).AsObject(), &other);
    EXPECT_THROW(info->FindProperty("Width")->GetValue(&plain), EInvalidCast);   // not a TDerived
}

TEST_F(TypInfoTest, ClassesAreCreatedByNameWithTheirOwner)
{
    auto owner = std::make_unique<TComponent>(nullptr);
    const TClassInfo* derived = GetClass("tderived");
    ASSERT_NE(derived, nullptr);
    // The new component belongs to the owner given here, so the test frees only the owner.
    TComponent* created = derived->Create(owner.get());
    EXPECT_NE(dynamic_cast<TDerived*>(created), nullptr);
    EXPECT_EQ(created->Owner(), owner.get());
    EXPECT_EQ(created->ClassName(), "TDerived");

    // These are all registered, so the lookup succeeds and it is the creation that is refused.
    for (const char* name : {"TAbstractThing", "TObject", "TPersistent", "TStrings"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(GetClass(name)->CanCreate());
        EXPECT_THROW(GetClass(name)->Create(owner.get()), EComponentError);
    }
    EXPECT_EQ(GetClass("TNoSuchClass"), nullptr);
}

TEST_F(TypInfoTest, ClassNameUsesTheRegisteredNameAndUnregisteredClassesFindTheirAncestor)
{
    TRenamedImpl renamed(nullptr);
    TUnregistered unregistered(nullptr);
    EXPECT_EQ(renamed.ClassName(), "TRenamed");
    EXPECT_EQ(unregistered.ClassName(), "TUnregistered");
    EXPECT_EQ(unregistered.ClassInfo(), GetClass("TDerived"));
    // This lookup wants the exact type and does not climb to an ancestor, unlike ClassInfo above.
    EXPECT_EQ(FindClassInfo(typeid(TUnregistered)), nullptr);
    EXPECT_EQ(GetPropInfo(&unregistered, "Ratio"), GetClass("TDerived")->FindProperty("Ratio"));
}

// Both attempts to register this class fail, so it is still unknown when its child is tried. A
// refused call that left an entry behind would let the child through.
class TLateParent : public TComponent {
    using TComponent::TComponent;
};
class TLateChild : public TLateParent {
    using TLateParent::TLateParent;
};
// Its accessors deal in strings, which cannot serve a property declared as a date.
class TMistyped : public TComponent {
public:
    using TComponent::TComponent;
    std::string Text() const { return {}; }
    void SetText(const std::string&) {}
};

TEST_F(TypInfoTest, RegistrationRefusesMistakes)
{
    // The name is new but the type is taken; in the next line the type is new and the name differs
    // from "TBase" only in case.
    const auto sameType = [] { RegisterClass<TDerived, TBase>("TDerived2"); };
    const auto sameName = [] { RegisterClass<TLateParent, TComponent>("tbase"); };
    const auto parentLater = [] { RegisterClass<TLateChild, TLateParent>("TLateChild"); };
    const auto badName = [] { RegisterClass<TLateParent, TComponent>("Not A Name"); };
    EXPECT_THROW(sameType(), EComponentError);
    EXPECT_THROW(sameName(), EComponentError);
    EXPECT_THROW(parentLater(), EComponentError);   // a parent is registered first
    EXPECT_THROW(badName(), EComponentError);
    EXPECT_EQ(GetClass("TLateChild"), nullptr);

    // The class itself is registered without trouble, and the builder is kept to try bad
    // properties on it.
    auto builder = RegisterClass<TMistyped, TComponent>("TMistyped");
    EXPECT_THROW(builder.Property("Text", TypeInfoDateTime(), &TMistyped::Text, &TMistyped::SetText), EComponentError);
    EXPECT_EQ(GetClass("TMistyped")->FindProperty("Text"), nullptr);
    // Only a property that the class inherits can be republished.
    EXPECT_THROW(builder.Republish("Nothing", 1), EComponentError);
}

TEST_F(TypInfoTest, PublishedHandlersBindToTheInstanceAndDispatchVirtually)
{
    THandlersChild root(nullptr);
    // Declared after root and so destroyed before it. In the other order root would free a
    // component that lives on the stack.
    TDerived d(&root);

    // Property and method names are matched without regard to case, but the method name is kept as
    // it was given: "PING" is read back below, not the registered "Ping".
    BindEvent(&d, "onping", &root, "PING");
    ASSERT_TRUE(d.OnPing());
    d.OnPing()(&d);
    EXPECT_EQ(root.Heard, (std::vector<std::string>{"child"}));
    EXPECT_EQ(d.EventMethodName("OnPing"), "PING");

    BindEvent(&d, "OnCount", &root, "Count");
    // The count goes through the event to the handler, which writes it down as "count 3".
    d.OnCount()(&d, 3);
    EXPECT_EQ(root.Heard.back(), "count 3");

    EXPECT_THROW(BindEvent(&d, "OnPing", &root, "Count"), EInvalidCast);   // (Sender, Count) is no TNotifyEvent
    EXPECT_THROW(BindEvent(&d, "OnPing", &root, "Missing"), EComponentError);
    EXPECT_THROW(BindEvent(&d, "Width", &root, "Ping"), EComponentError);
    EXPECT_EQ(d.EventMethodName("OnPing"), "PING");   // the failed binds changed nothing
    // An unknown method gives an empty optional here, where BindEvent raises.
    EXPECT_FALSE(root.MethodAddress("Missing").has_value());
}

}   // namespace
