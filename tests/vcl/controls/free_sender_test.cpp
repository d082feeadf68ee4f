// Handlers that free their own sender — a control, or the form it sits on —
// whether directly or through Release, and a loop that survives whatever
// an exception handler throws. Under AddressSanitizer a member touched
// after the handler returns is a failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vcl/controls/winapi.h"
#include "tests/vcl/controls/probe.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// SetUp builds a shown dialog with Button on it, and the tests free one of the two from inside a
// handler, by delete or by Release. A TAliveGuard made beforehand tells whether the object is
// still there without touching it. Dialog must be null whenever the form is already gone, since
// TearDown deletes whatever it points to. Button is never deleted there, because it goes with its
// form.
class FreeSenderTest : public TFormTest {
protected:
    void SetUp() override
    {
        TFormTest::SetUp();
        MakeDialog();
    }
    void TearDown() override
    {
        delete Dialog;   // when a test left it
        TFormTest::TearDown();
    }

    // A shown 200 x 150 form with two tab stops on it, Button first.
    void MakeDialog()
    {
        Dialog = new TForm(nullptr);
        Dialog->SetBounds(0, 0, 200, 150);
        Button = new TProbe(Dialog, Bounds(20, 20, 80, 30), "Button");
        Button->SetTabStop(true);
        (new TProbe(Dialog, Bounds(20, 80, 80, 30), "Other"))->SetTabStop(true);
        Dialog->Show();
        ProcessMessages();
    }

    // A handler's way of freeing: what it frees, and how.
    void FreeDialog()
    {
        delete Dialog;
        Dialog = nullptr;   // the closure's capture, read after the free
    }
    // Frees only the control, so Dialog stays valid and the test can go on using the form.
    // FreeDialog takes Button down too but leaves that pointer stale until MakeDialog sets it
    // again.
    void FreeButton()
    {
        delete Button;
        Button = nullptr;
    }

    TForm* Dialog = nullptr;
    TProbe* Button = nullptr;
};

struct TFreeCase {
    const char* Name;
    bool FreesForm;   // else only the control
    // Installs a handler on the form or the control that calls the given freeing function. The
    // function is passed as a temporary that ends with the Bind call, so each handler captures it
    // by copy.
    std::function<void(TForm&, TProbe&, const std::function<void()>&)> Bind;
    // Causes the event by input, a posted message or a direct call, so the free happens while the
    // library is still in the middle of handling it.
    std::function<void(FreeSenderTest&, TForm&, TProbe&)> Trigger;
};

// Every row runs the same steps on a living dialog: guard, bind, trigger, one more pass of the
// loop, then a check of what survived.
TEST_F(FreeSenderTest, AHandlerMayFreeItsSenderOrItsForm)
{
    const TFreeCase cases[] = {
        {"OnClick frees the control", false,
         [](TForm&, TProbe& b, const std::function<void()>& f) { b.SetOnClick([f](TObject*) { f(); }); },
         [](FreeSenderTest&, TForm&, TProbe& b) { Application()->Click(&b, 10, 10); }},
        {"OnClick frees the form", true,
         [](TForm&, TProbe& b, const std::function<void()>& f) { b.SetOnClick([f](TObject*) { f(); }); },
         [](FreeSenderTest&, TForm&, TProbe& b) { Application()->Click(&b, 10, 10); }},
        {"OnDblClick frees the form", true,
         [](TForm&, TProbe& b, const std::function<void()>& f) { b.SetOnDblClick([f](TObject*) { f(); }); },
         [](FreeSenderTest&, TForm&, TProbe& b) { Application()->DoubleClick(&b, 10, 10); }},
        {"OnMouseDown frees the control", false,
         [](TForm&, TProbe& b, const std::function<void()>& f) {
             b.SetOnMouseDown([f](TObject*, TMouseButton, TShiftState, int, int) { f(); });
         },
         [](FreeSenderTest&, TForm&, TProbe& b) { Application()->Click(&b, 10, 10); }},
        {"OnMouseWheel frees the control", false,
         [](TForm&, TProbe& b, const std::function<void()>& f) {
             b.SetOnMouseWheel([f](TObject*, TShiftState, int, TPoint, bool&) { f(); });
         },
         [](FreeSenderTest&, TForm&, TProbe& b) { Application()->MouseWheel(&b, 10, 10, -120); }},
        {"OnKeyDown (Escape) frees the form", true,
         [](TForm&, TProbe& b, const std::function<void()>& f) {
             b.SetOnKeyDown([f](TObject*, WORD&, TShiftState) { f(); });
         },
         [](FreeSenderTest&, TForm&, TProbe& b) {
             // The key goes to the focused control, so Button needs the focus before Escape can
             // reach its OnKeyDown.
             b.SetFocus();
             Application()->PressKey(VK_ESCAPE);
         }},
        {"OnExit frees the form", true,
         [](TForm&, TProbe& b, const std::function<void()>& f) { b.SetOnExit([f](TObject*) { f(); }); },
         [](FreeSenderTest&, TForm&, TProbe& b) {
             // Tab then moves the focus from Button to Other, the second tab stop, and leaving
             // Button is what fires OnExit.
             b.SetFocus();
             Application()->PressKey(VK_TAB);
         }},
        {"OnEnter frees the control", false,
         [](TForm&, TProbe& b, const std::function<void()>& f) { b.SetOnEnter([f](TObject*) { f(); }); },
         [](FreeSenderTest&, TForm&, TProbe& b) { Application()->Click(&b, 10, 10); }},
        {"OnClose frees the form", true,
         [](TForm& d, TProbe&, const std::function<void()>& f) { d.SetOnClose([f](TObject*, TCloseAction&) { f(); }); },
         [](FreeSenderTest&, TForm& d, TProbe&) {
             PostMessage(d.Handle(), WM_CLOSE);   // as the window system asks
             Application()->ProcessMessages();
         }},
        {"OnPaint frees the form", true,
         [](TForm& d, TProbe&, const std::function<void()>& f) { d.SetOnPaint([f](TObject*) { f(); }); },
         [](FreeSenderTest&, TForm& d, TProbe&) {
             d.Invalidate();
             Application()->ProcessMessages();
         }},
        {"OnShow frees the form", true,
         [](TForm& d, TProbe&, const std::function<void()>& f) { d.SetOnShow([f](TObject*) { f(); }); },
         [](FreeSenderTest&, TForm& d, TProbe&) {
             // MakeDialog has already shown the form, so it is hidden first to make Show a real
             // change.
             d.Hide();
             d.Show();
         }},
    };
    for (const TFreeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (!Dialog)
            MakeDialog();   // the previous case freed it
        // Taken while both objects are alive. After the trigger the raw pointers may be stale, and
        // only the guards can be asked.
        TAliveGuard form(Dialog), button(Button);
        c.Bind(*Dialog, *Button,
               c.FreesForm ? std::function<void()>([this] { FreeDialog(); })
                           : std::function<void()>([this] { FreeButton(); }));
        c.Trigger(*this, *Dialog, *Button);
        // Another pass after the free brings out anything still queued for the dead window or
        // control.
        ProcessMessages();
        EXPECT_FALSE(button);
        EXPECT_EQ(static_cast<bool>(form), !c.FreesForm);
        if (!c.FreesForm) {
            // The point (30, 30) lies where Button was (20..100 by 20..50), so the click now lands
            // on the form itself. Of the two controls only Other is left, hence a count of 1.
            Application()->Click(Dialog, 30, 30);   // the form goes on working
            EXPECT_EQ(Dialog->ControlCount(), 1);
        }
        // Does nothing when the handler freed the form, as Dialog is then null. Otherwise it
        // clears the way for a fresh dialog in the next case.
        delete Dialog;
        Dialog = nullptr;
    }
}

// Release called within a message defers the free to the end of that outermost message, even if
// the handler runs the loop itself. The flag starts false, so a handler that never ran fails the
// test too.
TEST_F(FreeSenderTest, ReleaseFreesTheFormOnceTheMessageIsDone)
{
    bool aliveAfterRelease = false;
    Button->SetOnClick([this, &aliveAfterRelease](TObject*) {
        TAliveGuard alive(Dialog);
        Dialog->Release();
        Dialog->SetCaption("closing");      // still usable until the message is done
        Application()->ProcessMessages();   // a nested pass does not free it either
        aliveAfterRelease = static_cast<bool>(alive);
    });
    TAliveGuard form(Dialog);
    ClickAt(Button, 10, 10);
    EXPECT_TRUE(aliveAfterRelease);
    EXPECT_FALSE(form);
    // The form is gone already; without this TearDown would delete it a second time.
    Dialog = nullptr;
    ProcessMessages();
}

TEST_F(FreeSenderTest, ReleaseOutsideAMessageWaitsForTheNextPassAndFreesOnce)
{
    // No message is being handled here, so Release only marks the control, and the guard stays
    // true until the next pass.
    TAliveGuard form(Dialog), button(Button);
    Button->Release();
    Button->Release();   // once is enough
    EXPECT_TRUE(button);
    ProcessMessages();
    EXPECT_FALSE(button);

    Dialog->Release();
    delete Dialog;   // freed meanwhile: the loop forgets it
    Dialog = nullptr;
    ProcessMessages();
    EXPECT_FALSE(form);
}

TEST_F(FreeSenderTest, APaintHandlerMayReleaseItsFormWhichOutlivesPaintTo)
{
    Dialog->SetOnPaint([this](TObject*) { Dialog->Release(); });
    TAliveGuard form(Dialog);
    Dialog->Invalidate();
    TBitmap frame;
    // PaintTo runs OnPaint, which releases the form. The free waits for ProcessMessages, so the
    // frame still gets the form's full width of 200.
    Dialog->PaintTo(frame);   // paints, and the form is still there to copy from
    EXPECT_TRUE(form);
    EXPECT_EQ(frame.Width(), 200);
    ProcessMessages();
    EXPECT_FALSE(form);
    Dialog = nullptr;
}

TEST_F(FreeSenderTest, ATimerHandlerMayReleaseItsForm)
{
    SetTimer(Button->Handle(), 7, 10);
    // The timer belongs to Button's window, so the hook that releases the form runs inside a
    // control that will die with it.
    Button->Hook = [this](TMessage& m) {
        if (m.Msg == WM_TIMER)
            Dialog->Release();
    };
    TAliveGuard form(Dialog);
    Clock().Advance(20);
    ProcessMessages();
    EXPECT_FALSE(form);
    Dialog = nullptr;
}

// OnException's own throws, of any type, end in the loop.
TEST_F(FreeSenderTest, WhateverOnExceptionThrowsStaysInTheLoop)
{
    // Throws for WM_USER alone, so other messages to Button pass through normally.
    Button->Hook = [](TMessage& m) {
        if (m.Msg == WM_USER)
            throw EInvalidOperation("from the handler");
    };
    int handled = 0;
    // An int, a library exception and a string: two of the three are not std::exception, so a
    // catch for that type alone would let them out of the loop.
    const std::function<void()> throws[] = {[] { throw 42; }, [] { throw EInvalidOperation("again"); },
                                            [] { throw std::string("text"); }};
    for (const auto& t : throws) {
        Application()->SetOnException([&handled, &t](TObject*, const std::exception&) {
            ++handled;
            t();
        });
        PostMessage(Button->Handle(), WM_USER);
        EXPECT_NO_THROW(ProcessMessages());
    }
    // The handler refers to locals of this test, so it is taken off before they go out of scope.
    Application()->SetOnException(nullptr);
    // One call per round: what the handler itself throws is not reported to it again.
    EXPECT_EQ(handled, 3);
}

}   // namespace
