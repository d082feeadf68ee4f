// Controls among themselves: inherited font and colour, alignment, parents
// and destruction in any order.
#include <gtest/gtest.h>

#include "vcl/controls/winapi.h"
#include "tests/vcl/controls/probe.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// Holds a chain of four levels, the form, Outer, Inner and Leaf, so that a change at the top has
// to pass through controls in between. Each probe belongs to the control it is created on, so the
// tests need not free these three.
class ControlTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        Outer = new TProbe(Form(), Bounds(10, 10, 200, 150), "Outer");
        Inner = new TProbe(Outer, Bounds(10, 10, 50, 40), "Inner");
        Leaf = new TProbe(Inner, Bounds(5, 5, 20, 20), "Leaf");
    }

    TProbe *Outer = nullptr, *Inner = nullptr, *Leaf = nullptr;
};

TEST_F(ControlTest, FontFollowsTheParentUntilSetItself)
{
    // Nobody below has a font of its own yet, so the size must get down all three levels.
    Form()->Font()->SetSize(12);
    for (TProbe* p : {Outer, Inner, Leaf}) {
        EXPECT_EQ(p->Font()->Size(), 12) << p->Name();
        EXPECT_TRUE(p->ParentFont());
    }

    Inner->Font()->SetSize(20);   // its own font now; Leaf follows Inner
    EXPECT_FALSE(Inner->ParentFont());
    EXPECT_EQ(Leaf->Font()->Size(), 20);
    EXPECT_TRUE(Leaf->ParentFont());

    // Inner changed only its size, yet the colour stops there too: a control follows its parent's
    // font as a whole or not at all.
    Form()->Font()->SetColor(clRed);
    EXPECT_EQ(Outer->Font()->Color(), clRed);
    EXPECT_EQ(Inner->Font()->Color(), clWindowText);   // no longer follows
    EXPECT_EQ(Leaf->Font()->Color(), clWindowText);
    EXPECT_EQ(Leaf->Font()->Size(), 20);

    Inner->SetParentFont(true);   // back to the parent's at once
    EXPECT_EQ(Inner->Font()->Size(), 12);
    EXPECT_EQ(Leaf->Font()->Color(), clRed);
}

TEST_F(ControlTest, ColorFollowsTheParentUntilSetItself)
{
    Outer->SetColor(clTeal);
    EXPECT_EQ(Inner->Color(), clTeal);
    EXPECT_EQ(Leaf->Color(), clTeal);
    Inner->SetColor(clOlive);
    EXPECT_FALSE(Inner->ParentColor());
    // Navy reaches Outer and stops at Inner, whose own olive also covers Leaf.
    Outer->SetColor(clNavy);
    EXPECT_EQ(Inner->Color(), clOlive);
    EXPECT_EQ(Leaf->Color(), clOlive);
    Inner->SetParentColor(true);
    EXPECT_EQ(Leaf->Color(), clNavy);
}

TEST_F(ControlTest, ControlTakesTheNewParentsFontAndColorWhenMoved)
{
    auto* other = new TProbe(Form(), Bounds(0, 0, 10, 10), "Other");
    other->SetColor(clPurple);
    other->Font()->SetSize(17);
    // Leaf moves along as Inner's child and takes the new font through it, without being touched
    // itself.
    Inner->SetParent(other);
    EXPECT_EQ(Inner->Color(), clPurple);
    EXPECT_EQ(Leaf->Font()->Size(), 17);
    EXPECT_EQ(Outer->ControlCount(), 0);
    EXPECT_EQ(other->Controls(0), Inner);
}

TEST_F(ControlTest, ParentLoopIsRefused)
{
    // Leaf is two levels below Outer, so looking at the direct parent alone would miss this loop.
    EXPECT_THROW(Outer->SetParent(Leaf), EInvalidOperation);
    EXPECT_THROW(Outer->SetParent(Outer), EInvalidOperation);
    EXPECT_EQ(Outer->Parent(), Form());
}

TEST_F(ControlTest, AlignedChildrenShareTheParentInCreationOrder)
{
    auto* host = new TProbe(Form(), Bounds(0, 0, 200, 100), "Host");
    auto* top = new TProbe(host, Bounds(0, 0, 10, 20), "Top");
    auto* left = new TProbe(host, Bounds(0, 0, 30, 10), "Left");
    auto* client = new TProbe(host, Bounds(0, 0, 5, 5), "Client");
    auto* bottom = new TProbe(host, Bounds(0, 0, 10, 15), "Bottom");
    top->SetAlign(alTop);
    left->SetAlign(alLeft);
    client->SetAlign(alClient);
    bottom->SetAlign(alBottom);
    // Top takes 20 of the 120 and bottom 15, which leaves 85 in between. Left keeps its width of
    // 30 in that strip and the client gets the remaining 270. Bottom was created after left and
    // still spans the full width.
    host->SetBounds(0, 0, 300, 120);
    EXPECT_EQ(top->BoundsRect(), Bounds(0, 0, 300, 20));
    EXPECT_EQ(bottom->BoundsRect(), Bounds(0, 105, 300, 15));
    EXPECT_EQ(left->BoundsRect(), Bounds(0, 20, 30, 85));
    EXPECT_EQ(client->BoundsRect(), Bounds(30, 20, 270, 85));
    // A hidden control gives up its room, so the client grows to 120 - 15 = 105.
    top->Hide();
    EXPECT_EQ(client->BoundsRect(), Bounds(30, 0, 270, 105));
}

TEST_F(ControlTest, TextChangeIsAnnounced)
{
    Leaf->SetText("May");
    // Text and caption are the same value, and setting it to what it already is sends no second
    // message.
    Leaf->SetCaption("May");
    EXPECT_EQ(Leaf->Count(CM_TEXTCHANGED), 1);
    EXPECT_EQ(Leaf->Text(), "May");
}

TEST_F(ControlTest, PopupMenuReferenceIsClearedWhenTheMenuGoes)
{
    // A plain component can stand in for a menu, because the control only has to notice that it is
    // freed.
    auto* menu = new TComponent(Form());
    Leaf->SetPopupMenu(menu);
    delete menu;
    EXPECT_EQ(Leaf->PopupMenu(), nullptr);
}

// A parent and its child, both owned by a third component: whatever is
// freed first, nothing is freed twice and nothing points at a freed control.
TEST_F(ControlTest, DestructionInAnyOrderLeavesNothingDangling)
{
    using TFree = std::function<void(TProbe * Parent, TProbe * Child, TComponent * Owner)>;
    struct Case {
        const char* What;
        bool ChildOwnedFirst;   // the owner frees the last owned first
        TFree Free;
    };
    // Deletes the owner alone, so its destructor has to deal with both controls in whatever order
    // they were inserted.
    const TFree ownerOnly = [](TProbe*, TProbe*, TComponent* Owner) { delete Owner; };
    const Case cases[] = {
        {"owner frees the child, then the parent", false, ownerOnly},
        {"owner frees the parent, which frees the child", true, ownerOnly},
        {"parent first", false,
         [](TProbe* Parent, TProbe*, TComponent* Owner) {
             // The child goes with its parent, so by the next line the owner must have let go of
             // both.
             delete Parent;
             delete Owner;
         }},
        {"child first", false,
         [](TProbe* Parent, TProbe* Child, TComponent* Owner) {
             delete Child;
             delete Parent;
             delete Owner;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        auto* owner = new TComponent(nullptr);
        // Created without a parent and so without an owner, which leaves the order of ownership to
        // the two inserts below.
        auto* parent = new TProbe(nullptr, Bounds(0, 0, 50, 50));
        auto* child = new TProbe(nullptr, Bounds(0, 0, 10, 10));
        owner->InsertComponent(c.ChildOwnedFirst ? child : parent);
        owner->InsertComponent(c.ChildOwnedFirst ? parent : child);
        parent->SetParent(Form());
        child->SetParent(parent);
        child->SetTabStop(true);
        // With the focus on the child, freeing it must also clear the form's active control.
        child->SetFocus();
        // Kept as a plain handle, because the child can no longer be asked once it is freed.
        const HWND childWnd = child->Handle();
        SetTimer(childWnd, 1, 10);
        PostMessage(childWnd, WM_USER);
        // Counted while the parent is still on the form. The child sits in the parent and is not
        // counted, so exactly one goes.
        const int formChildren = Form()->ControlCount();

        c.Free(parent, child, owner);

        EXPECT_EQ(Form()->ControlCount(), formChildren - 1);
        EXPECT_EQ(Form()->ActiveControl(), nullptr);
        EXPECT_FALSE(IsWindow(childWnd));
        // The timer was set to 10, so it would have fired by now if it had outlived its window.
        Clock().Advance(50);
        ProcessMessages();   // the timer and the posted message find nothing
    }
}

TEST_F(ControlTest, OwnerFreesParentedChildrenItDoesNotParent)
{
    // The form parents B, which parents a child owned by A: freeing A
    // takes the child out of B; freeing B afterwards is clean.
    auto* ownerA = new TProbe(Form(), Bounds(0, 0, 10, 10), "OwnerA");
    auto* b = new TProbe(Form(), Bounds(20, 0, 50, 50), "B");
    auto* child = new TProbe(ownerA, Bounds(0, 0, 5, 5), "Child");   // owned and parented by A
    // Changes the parent only: the child is still owned by A and is freed with it.
    child->SetParent(b);
    delete ownerA;
    EXPECT_EQ(b->ControlCount(), 0);
    // B must have forgotten the child by now, or it would free it a second time.
    delete b;
    ProcessMessages();
}

}   // namespace
