/*
 * Keeps the object model's run-time bookkeeping: class names, assignment, and the tree of
 * components that own and name one another. Ownership is held twice, as the child's FOwner and as
 * the owner's FComponents and FNames, and Insert and Remove change both sides together.
 * InsertComponent and RemoveComponent wrap those two with checks and notices, and renaming keeps
 * the owner's name map in step. Destruction follows a fixed order: flag the state, clear the alive
 * guards, tell the free-notification partners, free the owned components, then leave the owner.
 */
#include "vcl/classes/component.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <typeinfo>

#include "vcl/classes/filer.h"
#include "vcl/classes/list.h"
#include "vcl/classes/typinfo.h"
#include "vcl/sysutils/exceptions.h"

namespace vcl {

namespace {

void Erase(std::vector<TComponent*>& List, TComponent* Item)
{
    List.erase(std::remove(List.begin(), List.end(), Item), List.end());
}

bool Contains(const std::vector<TComponent*>& List, const TComponent* Item)
{
    return std::find(List.begin(), List.end(), Item) != List.end();
}

}   // namespace

std::string TObject::ClassName() const
{
    // typeid sees the dynamic type, so inside a constructor or destructor this gives the class
    // whose body is running, not the final one.
    const TClassInfo* info = FindClassInfo(typeid(*this));
    return info ? info->Name() : TypeName(typeid(*this));
}

const TClassInfo* TObject::ClassInfo() const
{
    return NearestClassInfo(typeid(*this));
}

// Double dispatch: a class overrides this for the sources it knows and falls back here for the
// rest, which gives the source its turn through AssignTo. If the source does not know the target
// either, the base AssignTo raises, so an unsupported pair ends in an error naming both classes.
void TPersistent::Assign(const TPersistent* Source)
{
    if (Source) {
        Source->AssignTo(this);
        return;
    }
    throw EConvertError("Cannot assign nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) const
{
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + Dest->ClassName());
}

void TPersistent::DefineProperties(TFiler* /*Filer*/) {}

// Left and Top of a component that is no control: the halves of DesignInfo.
void TComponent::DefineProperties(TFiler* Filer)
{
    // The cast to int16_t brings the sign back: a Left of -5 is stored as 0xFFFB in the low half
    // and read as -5.
    const auto half = [this](int Shift) { return static_cast<int16_t>(static_cast<uint32_t>(FDesignInfo) >> Shift); };
    // Replaces one half and leaves the other alone. For Shift 16 the mask is 0xFFFF0000, so the
    // low 16 bits survive. Only the low 16 bits of Value are kept: 70000 would be stored as 4464.
    const auto setHalf = [this](int Shift, int64_t Value) {
        const uint32_t mask = 0xFFFFu << Shift;
        const uint32_t bits = (static_cast<uint32_t>(FDesignInfo) & ~mask) |
                              ((static_cast<uint32_t>(Value) & 0xFFFFu) << Shift);
        FDesignInfo = static_cast<int32_t>(bits);
    };
    Filer->DefineProperty(
        "Left", [setHalf](const TFilerValue& V) { setHalf(0, V.AsInteger()); },
        [half] { return TFilerValue::Integer(half(0)); }, half(0) != 0);
    Filer->DefineProperty(
        "Top", [setHalf](const TFilerValue& V) { setHalf(16, V.AsInteger()); },
        [half] { return TFilerValue::Integer(half(16)); }, half(16) != 0);
}

bool IsValidIdent(const std::string& Ident)
{
    if (Ident.empty())
        return false;
    // The character functions are undefined for negative values other than EOF, hence the cast to
    // unsigned char wherever a plain char is classified or lowered.
    const auto first = static_cast<unsigned char>(Ident[0]);
    if (!std::isalpha(first) && first != '_')
        return false;
    return std::all_of(Ident.begin() + 1, Ident.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || u == '_';
    });
}

bool SameIdent(const std::string& A, const std::string& B)
{
    // The sizes must be compared first, since std::equal reads as many characters from B as A has.
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

TComponent::TComponent(TComponent* AOwner)
{
    // The name is still empty here, so the insertion cannot fail on a duplicate. Derived
    // constructors have not run yet, so whoever receives the opInsert notice sees a bare
    // TComponent.
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    // Must come first: from here on FreeNotification refuses new partners, so the loop below
    // cannot be refilled through it, and Notification stops passing notices to the owned
    // components.
    Destroying();
    // Guards may outlive the component on the stack. With FComponent null their destructors return
    // at once instead of unlinking themselves from freed memory.
    for (TAliveGuard* g = FGuards; g; g = g->FNext)
        g->FComponent = nullptr;
    FGuards = nullptr;
    // Partners first, while every pointer they hold is still valid.
    while (!FFreeNotifies.empty()) {
        // Both sides of the link are cut before the partner is told, and the list is read afresh
        // each round, because the partner's handler may itself change these lists.
        TComponent* partner = FFreeNotifies.back();
        FFreeNotifies.pop_back();
        Erase(partner->FFreeNotifies, this);
        partner->Notification(this, opRemove);
    }
    DestroyComponents();
    if (FOwner)
        FOwner->RemoveComponent(this);
}

TAliveGuard::TAliveGuard(TComponent* Component) : FComponent(Component)
{
    if (!FComponent)
        return;
    // Guards form a doubly linked list with the newest at the head, so a guard can leave from any
    // position without a search.
    FNext = FComponent->FGuards;
    if (FNext)
        FNext->FPrev = this;
    FComponent->FGuards = this;
}

TAliveGuard::~TAliveGuard()
{
    if (!FComponent)
        return;
    // No FPrev means this guard is the head, so the component's own pointer has to move on.
    if (FPrev)
        FPrev->FNext = FNext;
    else
        FComponent->FGuards = FNext;
    if (FNext)
        FNext->FPrev = FPrev;
}

TComponent* TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        RaiseListIndexError(Index);
    return FComponents[static_cast<size_t>(Index)];
}

int TComponent::ComponentIndex() const
{
    if (!FOwner)
        return -1;
    const auto& list = FOwner->FComponents;
    const auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Every access to FNames goes through this key, which makes lookup ignore case: "Button1" and
// "BUTTON1" both become "button1".
std::string TComponent::NameKey(const std::string& Name)
{
    std::string key = Name;
    for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return key;
}

TComponent* TComponent::FindComponent(const std::string& AName) const
{
    if (AName.empty())
        return nullptr;
    const auto it = FNames.find(NameKey(AName));
    return it == FNames.end() ? nullptr : it->second;
}

void TComponent::SetName(const std::string& NewName)
{
    if (NewName == FName)
        return;
    // All checks come before the first change, so a rejected name leaves the component and its
    // owner's map as they were.
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("\"" + NewName + "\" is not a valid component name");
    if (FOwner && !NewName.empty()) {
        TComponent* other = FOwner->FindComponent(NewName);
        // Finding itself is allowed, so a name may change only its case, as from "ok" to "OK".
        if (other && other != this)
            throw EComponentError("A component named " + NewName + " already exists");
    }
    if (FOwner) {
        // The old key goes before the new one is added. For a change of case both keys are equal,
        // and the reverse order would erase the fresh entry.
        if (!FName.empty())
            FOwner->FNames.erase(NameKey(FName));
        if (!NewName.empty())
            FOwner->FNames[NameKey(NewName)] = this;
    }
    FName = NewName;
}

void TComponent::SetDesigning(bool Value)
{
    if (Value)
        FComponentState.Include(csDesigning);
    else
        FComponentState.Exclude(csDesigning);
    for (TComponent* c : FComponents)
        c->SetDesigning(Value);
}

void TComponent::SetLoading(bool Value)
{
    if (Value)
        FComponentState.Include(csLoading);
    else
        FComponentState.Exclude(csLoading);
}

void TComponent::ValidateInsert(TComponent* AComponent) const
{
    // Walks from this component up to the topmost owner; meeting AComponent on the way means the
    // insertion would close a ring of ownership.
    for (const TComponent* c = this; c; c = c->FOwner) {
        if (c == AComponent)
            throw EComponentError("A component cannot own itself or its owner");
    }
    const TComponent* other = FindComponent(AComponent->FName);
    if (other && other != AComponent)
        throw EComponentError("A component named " + AComponent->FName + " already exists");
}

void TComponent::InsertComponent(TComponent* AComponent)
{
    // Validated before the old owner lets go, so an exception leaves AComponent where it was.
    ValidateInsert(AComponent);
    if (AComponent->FOwner == this)
        return;
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    // Design mode is only switched on here; an owner that is not designing leaves the newcomer's
    // flag as it is.
    if (FComponentState.Contains(csDesigning))
        AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    if (!AComponent || AComponent->FOwner != this)
        return;
    // The notice goes out while AComponent still has its owner and its name, so handlers can look
    // at both.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    // A component on its way out takes no new partners: it could not tell them.
    if (!AComponent || AComponent == this || FComponentState.Contains(csDestroying) ||
        AComponent->FComponentState.Contains(csDestroying))
        return;
    // The link is kept in both lists, once in each, so whichever component goes first finds the
    // other.
    if (!Contains(FFreeNotifies, AComponent))
        FFreeNotifies.push_back(AComponent);
    if (!Contains(AComponent->FFreeNotifies, this))
        AComponent->FFreeNotifies.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent)
{
    if (!AComponent)
        return;
    Erase(FFreeNotifies, AComponent);
    Erase(AComponent->FFreeNotifies, this);
}

void TComponent::Loaded()
{
    FComponentState.Exclude(csLoading);
}

void TComponent::Notification(TComponent* AComponent, TOperation Operation)
{
    // Drops any partnership with the departing component, so neither side keeps a pointer to the
    // other.
    if (Operation == opRemove)
        RemoveFreeNotification(AComponent);
    if (FComponentState.Contains(Operation == opInsert ? csReading : csDestroying))
        return;
    // Newest first, and by index, since a handler may free a sibling.
    for (size_t i = FComponents.size(); i-- > 0;) {
        // The bound is tested again because a handler may have shortened the list: if the call for
        // index 4 of 5 frees two siblings, index 3 is skipped and the walk goes on at 2.
        if (i < FComponents.size() && FComponents[i] != AComponent)
            FComponents[i]->Notification(AComponent, Operation);
    }
}

void TComponent::GetChildren(const TGetChildProc& Proc, TComponent* Root)
{
    if (Root != this)
        return;
    // A copy: Proc may be a writer that touches nothing, or a caller that does.
    const std::vector<TComponent*> owned = FComponents;
    for (TComponent* c : owned) {
        // A component with a parent is left out here because its container reports it; otherwise
        // it would be reported twice.
        if (!c->GetParentComponent())
            Proc(c);
    }
}

void TComponent::SetParentComponent(TComponent* /*Value*/) {}

std::any TComponent::MethodAddress(const std::string& MethodName)
{
    const TClassInfo* info = ClassInfo();
    const TMethodInfo* method = info ? info->FindMethod(MethodName) : nullptr;
    return method ? method->Bind(this) : std::any();
}

std::string TComponent::EventMethodName(const std::string& EventName) const
{
    for (const auto& [event, method] : FEventMethodNames) {
        if (SameIdent(event, EventName))
            return method;
    }
    return {};
}

void TComponent::SetEventMethodName(const std::string& EventName, const std::string& MethodName)
{
    const auto it = std::find_if(FEventMethodNames.begin(), FEventMethodNames.end(),
                                 [&EventName](const auto& entry) { return SameIdent(entry.first, EventName); });
    // Erasing before appending keeps at most one entry per event, whatever the case of its name; a
    // rebound event moves to the end.
    if (it != FEventMethodNames.end())
        FEventMethodNames.erase(it);
    if (!MethodName.empty())
        FEventMethodNames.emplace_back(EventName, MethodName);
}

void TComponent::Insert(TComponent* AComponent)
{
    // Neither checks nor notifies: the caller has validated AComponent and detached it from its
    // former owner.
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
    if (!AComponent->FName.empty())
        FNames[NameKey(AComponent->FName)] = AComponent;
}

// Searched from the end: the newest goes first when an owner frees them all.
void TComponent::Remove(TComponent* AComponent)
{
    AComponent->FOwner = nullptr;
    if (!AComponent->FName.empty())
        FNames.erase(NameKey(AComponent->FName));
    const auto it = std::find(FComponents.rbegin(), FComponents.rend(), AComponent);
    // A reverse iterator's base() lies one element past the one it refers to, so it is advanced
    // first. For the last of three components, base() is end() and std::next(it).base() is the
    // third element, the one to erase.
    if (it != FComponents.rend())
        FComponents.erase(std::next(it).base());
}

void TComponent::DestroyComponents()
{
    // Newest first; the others hear of each one before it goes.
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // Detaching first clears FOwner, so the destructor that follows does not call back into
        // this list.
        RemoveComponent(last);
        delete last;
    }
}

}   // namespace vcl
