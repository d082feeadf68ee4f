/*
 * Keeps the tree of owned components and the links between components that must hear of each
 * other's end. An owner lists its children in FComponents and each child points back through
 * FOwner, so Insert and Remove change both sides together. Free-notification links are likewise
 * held by both partners, so either may go first. Notification carries insertions and removals down
 * the tree, while the destructor tells partners, deletes owned components and then leaves its
 * owner.
 */
#include "platform/classes/component.h"

#include <algorithm>
#include <cctype>
#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/sysutils/exceptions.h"

namespace vcl {

namespace {

std::string DemangledName(const std::type_info& Type)
{
    int status = 0;
    // The demangler allocates with malloc, hence std::free. If it fails, the raw type name stands
    // in.
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(Type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    std::string full = status == 0 && name ? name.get() : Type.name();
    const auto colon = full.rfind("::");
    // Drops the namespace: "vcl::TForm" becomes "TForm".
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

void Erase(std::vector<TComponent*>& List, TComponent* Item)
{
    List.erase(std::remove(List.begin(), List.end(), Item), List.end());
}

} // namespace

std::string TObject::ClassName() const
{
    return DemangledName(typeid(*this));
}

void TPersistent::Assign(const TPersistent* Source)
{
    if (Source) {
        // The source gets its turn to write itself into this object. The base AssignTo raises, so
        // a pair neither side supports ends in EConvertError.
        Source->AssignTo(this);
        return;
    }
    throw EConvertError("Cannot assign nil to a " + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) const
{
    throw EConvertError("Cannot assign a " + ClassName() + " to a " + Dest->ClassName());
}

bool IsValidIdent(const std::string& Ident)
{
    if (Ident.empty())
        return false;
    // The character tests are undefined for negative values, which a plain char can hold.
    const auto first = static_cast<unsigned char>(Ident[0]);
    if (!std::isalpha(first) && first != '_')
        return false;
    return std::all_of(Ident.begin() + 1, Ident.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return std::isalnum(u) || u == '_';
    });
}

TComponent::TComponent(TComponent* AOwner)
{
    if (AOwner)
        AOwner->InsertComponent(this);
}

TComponent::~TComponent()
{
    Destroying();
    // Partners first, while every pointer they hold is still valid.
    while (!FFreeNotifies.empty()) {
        TComponent* partner = FFreeNotifies.back();
        // Both ends of the link go before the partner is told, so the loop shrinks whatever the
        // handler does.
        FFreeNotifies.pop_back();
        Erase(partner->FFreeNotifies, this);
        partner->Notification(this, opRemove);
    }
    DestroyComponents();
    // FOwner is already null when the owner itself is deleting this component.
    if (FOwner)
        FOwner->RemoveComponent(this);
}

TComponent* TComponent::Components(int Index) const
{
    if (Index < 0 || Index >= ComponentCount())
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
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

TComponent* TComponent::FindComponent(const std::string& AName) const
{
    // Unnamed components hold an empty name, so an empty search would otherwise match one of them.
    if (AName.empty())
        return nullptr;
    for (TComponent* c : FComponents) {
        const std::string& n = c->FName;
        if (n.size() == AName.size() && std::equal(n.begin(), n.end(), AName.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
            }))
            return c;
    }
    return nullptr;
}

void TComponent::SetName(const std::string& NewName)
{
    if (NewName == FName)
        return;
    if (!NewName.empty() && !IsValidIdent(NewName))
        throw EComponentError("\"" + NewName + "\" is not a valid component name");
    if (FOwner && !NewName.empty()) {
        TComponent* other = FOwner->FindComponent(NewName);
        // The search ignores case and can find this component itself, which lets "grid" be renamed
        // "Grid".
        if (other && other != this)
            throw EComponentError("A component named " + NewName + " already exists");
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

void TComponent::InsertComponent(TComponent* AComponent)
{
    // Staying in the old owner's list too would get the component deleted twice.
    if (AComponent->FOwner)
        AComponent->FOwner->RemoveComponent(AComponent);
    Insert(AComponent);
    if (FComponentState.Contains(csDesigning))
        AComponent->SetDesigning(true);
    Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent)
{
    // Handlers run while the component still has its owner and its place in the list.
    Notification(AComponent, opRemove);
    Remove(AComponent);
}

void TComponent::FreeNotification(TComponent* AComponent)
{
    // A link to itself would make the destructor notify the object being destroyed.
    if (!AComponent || AComponent == this)
        return;
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end())
        FFreeNotifies.push_back(AComponent);
    if (std::find(AComponent->FFreeNotifies.begin(), AComponent->FFreeNotifies.end(), this) ==
        AComponent->FFreeNotifies.end())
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
    // This also runs when a component merely changes owner, so the link ends then too.
    if (Operation == opRemove)
        RemoveFreeNotification(AComponent);
    // Newest first, and by index, since a handler may free a sibling.
    for (size_t i = FComponents.size(); i-- > 0;) {
        // If five children shrink to two during the call at index 4, indexes 3 and 2 are skipped
        // and the walk resumes at 1.
        if (i < FComponents.size() && FComponents[i] != AComponent)
            FComponents[i]->Notification(AComponent, Operation);
    }
}

void TComponent::Insert(TComponent* AComponent)
{
    FComponents.push_back(AComponent);
    AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent)
{
    AComponent->FOwner = nullptr;
    Erase(FComponents, AComponent);
}

void TComponent::DestroyComponents()
{
    while (!FComponents.empty()) {
        TComponent* last = FComponents.back();
        // Detaching first keeps the child's destructor from calling back into RemoveComponent
        // here. Its free-notification partners still hear of its end from that destructor.
        Remove(last);
        delete last;
    }
}

} // namespace vcl
