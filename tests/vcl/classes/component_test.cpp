#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/classes/component.h"
#include "vcl/sysutils/exceptions.h"

using namespace vcl;

namespace {

// Notices are logged as "receiver<-subject", checked against who is alive.
class TListener : public TComponent {
public:
    TListener(TComponent* AOwner, std::vector<std::string>& Log) : TComponent(AOwner), FLog(Log) {}
    ~TListener() override { FLog.push_back("~" + Name()); }

    TComponent* Watched = nullptr;   // a reference that must never dangle

    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation != opRemove)
            return;
        FLog.push_back(Name() + "<-" + AComponent->Name());   // the subject is still readable here
        if (AComponent == Watched)
            Watched = nullptr;
    }

private:
    std::vector<std::string>& FLog;
};

bool Contains(const std::vector<std::string>& Log, const std::string& Entry)
{
    return std::find(Log.begin(), Log.end(), Entry) != Log.end();
}

TEST(ComponentNotification, OwnerSiblingsAndPartnersHearOfARemovalBeforeItIsGone)
{
    std::vector<std::string> log;
    auto form = std::make_unique<TListener>(nullptr, log);
    form->SetName("Form");
    auto* left = new TListener(form.get(), log);
    left->SetName("Left");
    auto* doomed = new TListener(form.get(), log);
    doomed->SetName("Doomed");
    auto* right = new TListener(form.get(), log);
    right->SetName("Right");
    auto other = std::make_unique<TListener>(nullptr, log);   // another tree, linked only by the notice
    other->SetName("Other");
    other->Watched = doomed;
    doomed->FreeNotification(other.get());

    delete doomed;

    for (const char* entry : {"Form<-Doomed", "Left<-Doomed", "Right<-Doomed", "Other<-Doomed"})
        EXPECT_TRUE(Contains(log, entry)) << entry;
    EXPECT_FALSE(Contains(log, "Doomed<-Doomed"));
    EXPECT_EQ(other->Watched, nullptr);
    EXPECT_EQ(form->ComponentCount(), 2);
    EXPECT_EQ(form->FindComponent("Doomed"), nullptr);
}

// An owner's end takes all it owns, so the survivors are not told of each
// one in turn (that would be quadratic in a large form); those that asked
// for a free notification hear in time.
TEST(ComponentNotification, OwnerFreesItsComponentsNewestFirstAndPartnersHearOfEach)
{
    std::vector<std::string> log;
    auto form = std::make_unique<TListener>(nullptr, log);
    form->SetName("Form");
    for (const char* name : {"A", "B", "C"})
        (new TListener(form.get(), log))->SetName(name);
    auto* a = static_cast<TListener*>(form->FindComponent("A"));
    auto* grandChild = new TListener(a, log);
    grandChild->SetName("AChild");
    a->Watched = form->FindComponent("C");
    a->Watched->FreeNotification(a);
    grandChild->Watched = form->FindComponent("B");
    grandChild->Watched->FreeNotification(grandChild);
    log.clear();

    form.reset();

    // "~X" is logged by X's own destructor, which runs before the base tells
    // X's partners and frees what X owns; a partner passes the notice on to
    // what it owns (A to its child).
    const std::vector<std::string> expected = {"~Form", "~C", "AChild<-C", "A<-C", "~B", "AChild<-B", "~A", "~AChild"};
    EXPECT_EQ(log, expected);
}

TEST(ComponentNotification, PartnersUnlinkBothWays)
{
    std::vector<std::string> log;
    auto a = std::make_unique<TListener>(nullptr, log);
    a->SetName("A");
    auto b = std::make_unique<TListener>(nullptr, log);
    b->SetName("B");
    auto c = std::make_unique<TListener>(nullptr, log);
    c->SetName("C");
    a->FreeNotification(b.get());
    a->FreeNotification(c.get());
    a->RemoveFreeNotification(c.get());

    b.reset();   // A hears of B and forgets it, so A's own end tells nobody dead
    EXPECT_TRUE(Contains(log, "A<-B"));
    a.reset();
    EXPECT_FALSE(Contains(log, "C<-A"));
}

// A component that frees a sibling while it hears of another removal.
class TSiblingKiller : public TComponent {
public:
    using TComponent::TComponent;
    TComponent* Victim = nullptr;
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && Victim && AComponent != Victim) {
            TComponent* victim = Victim;
            Victim = nullptr;
            delete victim;
        }
    }
};

TEST(ComponentNotification, AHandlerMayFreeASiblingWhileTheNoticeGoesRound)
{
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* victim = new TComponent(owner.get());
    auto* killer = new TSiblingKiller(owner.get());
    killer->Victim = victim;
    auto* doomed = new TComponent(owner.get());
    new TComponent(owner.get());

    delete doomed;

    EXPECT_EQ(owner->ComponentCount(), 2);
    EXPECT_EQ(owner->Components(0), killer);
}

TEST(ComponentNames, AreIdentifiersUniquePerOwnerRegardlessOfCase)
{
    auto owner = std::make_unique<TComponent>(nullptr);
    auto* first = new TComponent(owner.get());
    first->SetName("Button1");
    auto* second = new TComponent(owner.get());

    EXPECT_THROW(second->SetName("button1"), EComponentError);
    EXPECT_EQ(second->Name(), "");
    first->SetName("BUTTON1");   // its own name in another case
    EXPECT_EQ(owner->FindComponent("button1"), first);
    second->SetName("Button2");
    new TComponent(owner.get());   // unnamed components do not clash
    new TComponent(owner.get());

    const char* invalid[] = {"1Button", "Button 1", "Button-1", "Bütton", "a.b"};
    for (const char* name : invalid) {
        SCOPED_TRACE(name);
        EXPECT_THROW(second->SetName(name), EComponentError);
        EXPECT_EQ(second->Name(), "Button2");
    }
    auto other = std::make_unique<TComponent>(nullptr);
    auto* elsewhere = new TComponent(other.get());
    elsewhere->SetName("Button1");   // another owner, another family
    EXPECT_EQ(elsewhere->Name(), "Button1");
}

// FindComponent keeps an index by name: it must follow every way a name
// comes and goes.
TEST(ComponentNames, LookupFollowsRenamesMovesAndFrees)
{
    auto a = std::make_unique<TComponent>(nullptr);
    auto b = std::make_unique<TComponent>(nullptr);
    auto* item = new TComponent(a.get());
    item->SetName("Item");
    item->SetName("Thing");   // the old name is free again
    EXPECT_EQ(a->FindComponent("Item"), nullptr);
    EXPECT_EQ(a->FindComponent("THING"), item);
    (new TComponent(a.get()))->SetName("Item");

    b->InsertComponent(item);
    EXPECT_EQ(a->FindComponent("Thing"), nullptr);
    EXPECT_EQ(b->FindComponent("thing"), item);
    item->SetName("");   // unnamed: found by no name
    EXPECT_EQ(b->FindComponent("Thing"), nullptr);
    EXPECT_EQ(b->FindComponent(""), nullptr);
    item->SetName("Again");
    b->RemoveComponent(item);
    EXPECT_EQ(b->FindComponent("Again"), nullptr);
    a->InsertComponent(item);
    EXPECT_EQ(a->FindComponent("again"), item);
    delete item;
    EXPECT_EQ(a->FindComponent("Again"), nullptr);
    EXPECT_NE(a->FindComponent("Item"), nullptr);
}

TEST(ComponentOwnership, InsertComponentMovesAComponentAndRefusesClashesAndCycles)
{
    auto a = std::make_unique<TComponent>(nullptr);
    auto b = std::make_unique<TComponent>(nullptr);
    auto* moving = new TComponent(a.get());
    moving->SetName("Item");
    auto* child = new TComponent(moving);

    b->InsertComponent(moving);
    EXPECT_EQ(moving->Owner(), b.get());
    EXPECT_EQ(a->ComponentCount(), 0);

    (new TComponent(a.get()))->SetName("Item");
    EXPECT_THROW(a->InsertComponent(moving), EComponentError);
    EXPECT_EQ(moving->Owner(), b.get());   // left where it was

    EXPECT_THROW(child->InsertComponent(moving), EComponentError);   // would own its owner
    EXPECT_THROW(moving->InsertComponent(moving), EComponentError);

    a->RemoveComponent(moving);   // not a's: ignored
    EXPECT_EQ(moving->Owner(), b.get());
    b->RemoveComponent(moving);
    EXPECT_EQ(moving->Owner(), nullptr);
    delete moving;   // and its child with it
}

TEST(ComponentState, DesigningReachesOwnedAndLaterInsertedComponents)
{
    auto form = std::make_unique<TComponent>(nullptr);
    auto* panel = new TComponent(form.get());
    auto* button = new TComponent(panel);
    form->SetDesigning(true);
    auto* late = new TComponent(panel);

    for (TComponent* c : {form.get(), panel, button, late})
        EXPECT_TRUE(c->ComponentState().Contains(csDesigning));
    form->SetDesigning(false);
    EXPECT_FALSE(late->ComponentState().Contains(csDesigning));
}

}   // namespace
