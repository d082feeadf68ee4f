#pragma once
// The object model: TObject (class identity), TPersistent (assignment),
// TComponent (ownership, names, state flags and removal notices).
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "vcl/classes/set.h"

namespace vcl {

class TAliveGuard;
class TClassInfo;
class TFiler;

// The root of every class: a virtual destructor and the registered class it belongs to.
class TObject {
public:
    virtual ~TObject() = default;
    // The registered class name ("TButPanel"); the C++ type name when the
    // class is not registered.
    std::string ClassName() const;
    // The metadata of the class, or of its nearest registered ancestor when
    // the class itself is not registered (typinfo.h).
    const TClassInfo* ClassInfo() const;
};

// An object that can be assigned from another and written to a form file.
class TPersistent : public TObject {
public:
    // Copies Source into this object; raises EConvertError when the two
    // classes do not know each other.
    virtual void Assign(const TPersistent* Source);
    // Announces stored data that is no published property to a form reader
    // or writer (filer.h). The base stores nothing.
    virtual void DefineProperties(TFiler* Filer);

protected:
    // Asked by Assign when this class does not know Source: copy this into Dest.
    virtual void AssignTo(TPersistent* Dest) const;
};

enum TComponentStateFlag : uint8_t {
    csLoading,      // being read from a form file
    csReading,      // its properties are being read
    csWriting,      // being written to a form file
    csDestroying,   // its destructor has begun
    csDesigning,    // in the form designer
};

using TComponentState = TSet<TComponentStateFlag, 5>;

enum class TOperation { opInsert, opRemove };
using enum TOperation;

// An object with an owner that frees it, a name, a tag, state flags and removal notices.
class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* AOwner);
    // Notifies the owner (and through it the siblings) and every component
    // that asked for a free notification, then frees the owned components.
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    TComponent* Owner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int Index) const;
    // Index among the owner's components, -1 without an owner.
    int ComponentIndex() const;
    TComponent* FindComponent(const std::string& AName) const;

    const std::string& Name() const { return FName; }
    // Raises EComponentError for a name that is no identifier or that the
    // owner already gives another component.
    virtual void SetName(const std::string& NewName);
    intptr_t Tag() const { return FTag; }
    void SetTag(intptr_t Value) { FTag = Value; }
    // Where the designer shows a component that is no control, on its form:
    // the low 16 bits the left, the high 16 bits the top. A form file keeps
    // them as Left and Top where they are not 0.
    int32_t DesignInfo() const { return FDesignInfo; }
    void SetDesignInfo(int32_t Value) { FDesignInfo = Value; }
    void DefineProperties(TFiler* Filer) override;

    TComponentState ComponentState() const { return FComponentState; }
    // Puts the component and everything it owns in (or out of) design mode.
    void SetDesigning(bool Value);
    // The form reader switches these around a read.
    void SetLoading(bool Value);

    // Takes AComponent over from its present owner; raises EComponentError
    // when its name is taken here or when it would come to own itself.
    void InsertComponent(TComponent* AComponent);
    // Gives up AComponent (no owner afterwards); ignores one owned elsewhere.
    void RemoveComponent(TComponent* AComponent);
    // AComponent will hear Notification(this, opRemove) when this goes away
    // (and this will hear of AComponent likewise).
    void FreeNotification(TComponent* AComponent);
    void RemoveFreeNotification(TComponent* AComponent);

    // Called after a form file has set every property of the component and
    // resolved its references. The base ends csLoading.
    virtual void Loaded();
    // A component was inserted into or is being removed from the owner's
    // family, or a free-notification partner is going away. The base passes
    // the notice on to every owned component, with two exceptions that keep
    // large forms linear: a component being read does not pass on the
    // insertions (nothing read can refer to a newcomer before the read
    // resolves its references), and a component being destroyed does not
    // pass on the removals of what it owns (they all go; a component that
    // must hear of one in time asks for a FreeNotification).
    virtual void Notification(TComponent* AComponent, TOperation Operation);

    // Form files. The writer writes Root, then each component that Root's
    // GetChildren reports, nested, each followed by what its own GetChildren
    // reports. The base reports, when it is Root itself, every owned
    // component that has no parent component, in Components order; a
    // container (a control with child controls) reports its children owned
    // by Root. The reader hands each nested object to SetParentComponent of
    // the object around it; the base ignores it.
    using TGetChildProc = std::function<void(TComponent* Child)>;
    virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual void SetParentComponent(TComponent* Value);

    // A published handler of this component's class by name (`Button1Click`)
    // bound to this component, in a std::any of the exact std::function
    // type; empty when there is none. The reader asks the root for the
    // handlers named in a form file.
    virtual std::any MethodAddress(const std::string& MethodName);
    // The handler name bound to an event ("OnClick", or "Font.OnChange" for a
    // sub-object's), remembered so the writer can write it back; empty when
    // the event was bound in code. Setting an empty name forgets it.
    std::string EventMethodName(const std::string& EventName) const;
    void SetEventMethodName(const std::string& EventName, const std::string& MethodName);

protected:
    void Destroying() { FComponentState.Include(csDestroying); }

private:
    friend class TAliveGuard;
    friend class TReader;   // csReading around a read
    friend class TWriter;   // csWriting around a write

    void Insert(TComponent* AComponent);
    void Remove(TComponent* AComponent);
    static std::string NameKey(const std::string& Name);
    void DestroyComponents();
    void ValidateInsert(TComponent* AComponent) const;

    TComponent* FOwner = nullptr;
    std::vector<TComponent*> FComponents;
    // The named owned components by their name in lower case, for FindComponent.
    std::unordered_map<std::string, TComponent*> FNames;
    std::vector<TComponent*> FFreeNotifies;
    std::string FName;
    intptr_t FTag = 0;
    int32_t FDesignInfo = 0;
    TComponentState FComponentState;
    std::vector<std::pair<std::string, std::string>> FEventMethodNames;   // event -> handler name
    TAliveGuard* FGuards = nullptr;                                       // told when the component goes
};

// Tells code that runs a handler whether the component outlived it, since
// a handler may free its own sender (a "close" button freeing its dialog):
//
//   TAliveGuard alive(this);
//   Click();
//   if (!alive)
//       return;   // nothing of this may be touched any more
//
// It costs no allocation; guards live on the stack.
class TAliveGuard {
public:
    explicit TAliveGuard(TComponent* Component);
    ~TAliveGuard();
    TAliveGuard(const TAliveGuard&) = delete;
    TAliveGuard& operator=(const TAliveGuard&) = delete;

    explicit operator bool() const { return FComponent != nullptr; }

private:
    friend class TComponent;

    TComponent* FComponent;
    TAliveGuard* FPrev = nullptr;
    TAliveGuard* FNext = nullptr;
};

// True for a Pascal-style identifier: a letter or '_' then letters, digits, '_'.
bool IsValidIdent(const std::string& Ident);
// Identifiers compare without regard to case (ASCII letters), as in Pascal.
bool SameIdent(const std::string& A, const std::string& B);

}   // namespace vcl
