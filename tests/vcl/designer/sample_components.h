/*
 * Gives the tests components whose setters just store the value, so a test reads back exactly what
 * was written. RegisterSampleClasses has to run before the classes or their properties are looked
 * up in the registry. TSampleChild adds nothing of its own and serves to show what is inherited.
 * The specialisations at the end describe TShade and TShades to the property system, the set's
 * description being built on the enumeration's.
 */
#pragma once
// Small components with one published property of every kind, for the
// designer's tests, and a designer that counts the changes it is told of.
#include <memory>
#include <string>

#include "vcl/classes/set.h"
#include "vcl/classes/typinfo.h"
#include "vcl/designer/designer.h"
#include "vcl/graphics/colors.h"
#include "vcl/graphics/font.h"
#include "vcl/sysutils/datetime.h"

namespace sample {

// The three values must agree with the count in TShades and with the names in TTypeInfoOf<TShade>,
// which stand in ordinal order: shDark is ordinal 1 and the second name.
enum TShade : uint8_t { shLight, shDark, shDeep };
using TShades = vcl::TSet<TShade, 3>;

class TSample : public vcl::TComponent {
public:
    explicit TSample(vcl::TComponent* AOwner) : TComponent(AOwner) {}

    int Count() const { return FCount; }
    void SetCount(int Value) { FCount = Value; }
    double Ratio() const { return FRatio; }
    void SetRatio(double Value) { FRatio = Value; }
    vcl::TDateTime When() const { return FWhen; }
    void SetWhen(vcl::TDateTime Value) { FWhen = Value; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value) { FCaption = Value; }
    bool Flag() const { return FFlag; }
    void SetFlag(bool Value) { FFlag = Value; }
    TShade Shade() const { return FShade; }
    void SetShade(TShade Value) { FShade = Value; }
    TShades Shades() const { return FShades; }
    void SetShades(TShades Value) { FShades = Value; }
    vcl::TColor Tint() const { return FTint; }
    void SetTint(vcl::TColor Value) { FTint = Value; }
    TSample* Buddy() const { return FBuddy; }
    void SetBuddy(TSample* Value) { FBuddy = Value; }
    // Points at the member itself, so the font lives as long as the component and is not the
    // caller's to free.
    vcl::TFont* Font() { return &FFont; }
    const vcl::TNotifyEvent& OnPing() const { return FOnPing; }
    void SetOnPing(vcl::TNotifyEvent Value) { FOnPing = std::move(Value); }

private:
    int FCount = 0;
    double FRatio = 0;
    vcl::TDateTime FWhen = 0;
    std::string FCaption;
    bool FFlag = false;
    TShade FShade = shLight;
    TShades FShades;
    vcl::TColor FTint = vcl::clBlack;
    TSample* FBuddy = nullptr;
    vcl::TFont FFont;
    vcl::TNotifyEvent FOnPing;
};

class TSampleChild : public TSample {
public:
    using TSample::TSample;
};

// A root with one published handler.
class TSampleRoot : public vcl::TComponent {
public:
    using TComponent::TComponent;
    void Ping(vcl::TObject*) { ++Pings; }
    int Pings = 0;
};

// Registers the classes above once.
void RegisterSampleClasses();

// Keeps a plain pointer to the root, which may be null and which the designer does not own.
class TCountingDesigner : public vcl::TDesigner {
public:
    explicit TCountingDesigner(vcl::TComponent* ARoot = nullptr) : FRoot(ARoot) {}
    vcl::TComponent* Root() const override { return FRoot; }
    void Modified() override { ++Changes; }
    int Changes = 0;

private:
    vcl::TComponent* FRoot;
};

}   // namespace sample

template <>
struct vcl::TTypeInfoOf<sample::TShade> {
    static const TTypeInfo* Get()
    {
        // A function static gives one description at a fixed address, built on first use.
        static const TTypeInfo info = TTypeInfo::Enumeration("TShade", {"shLight", "shDark", "shDeep"});
        return &info;
    }
};
template <>
struct vcl::TTypeInfoOf<sample::TShades> {
    static const TTypeInfo* Get()
    {
        static const TTypeInfo info = TTypeInfo::Set("TShades", TTypeInfoOf<sample::TShade>::Get());
        return &info;
    }
};
