// OnChange handlers that free their control or its form, reached as a
// person reaches them (typing, arrow keys, a click on a day). Under
// AddressSanitizer a member touched after the handler returns is a failure.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "vcl/widgets/calendar.h"
#include "vcl/widgets/combo_box.h"
#include "vcl/widgets/edit.h"
#include "vcl/widgets/memo.h"
#include "vcl/widgets/spin_edit.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

// Checks that a control survives its own OnChange handler deleting it or its form. A table pairs a
// function that builds a focused control with one that changes it by simulated input; each pair
// runs twice on a new dialog, once for each kind of deletion. Guards taken before the input then
// tell which objects are gone. Dialog is shared by the test, the handler and TearDown, so whoever
// deletes it also has to clear it, or it would be deleted twice.
class FreeOnChangeTest : public TFormTest {
protected:
    TForm* Dialog = nullptr;

    void TearDown() override
    {
        delete Dialog;
        TFormTest::TearDown();
    }
};

struct TChangeCase {
    const char* Name;
    // Makes the control on Form, with Handler as its OnChange, focused.
    std::function<TCustomControl*(TForm& Form, TNotifyEvent Handler)> Make;
    // Control is valid only until the handler runs, so input that continues after that goes
    // through Application() instead.
    std::function<void(TCustomControl& Control)> Change;
};

template <typename TControlClass>
TControlClass* Focused(TForm& Form, TControlClass* Control, TNotifyEvent Handler)
{
    Control->SetParent(&Form);
    Control->SetBounds(10, 10, 160, 100);
    // Attached only now, so text or items set up by the caller beforehand do not run the freeing
    // handler.
    Control->SetOnChange(std::move(Handler));
    Control->SetFocus();
    return Control;
}

TEST_F(FreeOnChangeTest, AnOnChangeHandlerMayFreeItsControlOrItsForm)
{
    const TChangeCase cases[] = {
        {"TEdit, typed", [](TForm& f, TNotifyEvent h) { return Focused(f, new TEdit(&f), std::move(h)); },
         [](TCustomControl&) { Application()->Type("x"); }},
        {"TEdit, Delete key",
         [](TForm& f, TNotifyEvent h) {
             auto* e = new TEdit(&f);
             // Set before Focused attaches the handler, so that only the Delete key counts as a
             // change.
             e->SetText("abc");
             return Focused(f, e, std::move(h));
         },
         [](TCustomControl&) {
             // Delete removes the character after the caret, so Home first makes sure there is
             // one.
             Application()->PressKey(VK_HOME);
             Application()->PressKey(VK_DELETE);
         }},
        {"TMemo, Enter typed", [](TForm& f, TNotifyEvent h) { return Focused(f, new TMemo(&f), std::move(h)); },
         [](TCustomControl&) { Application()->PressKey(VK_RETURN); }},
        {"TSpinEdit, Up key", [](TForm& f, TNotifyEvent h) { return Focused(f, new TSpinEdit(&f), std::move(h)); },
         [](TCustomControl&) { Application()->PressKey(VK_UP); }},
        {"TComboBox, Down key",
         [](TForm& f, TNotifyEvent h) {
             auto* c = new TComboBox(&f);
             c->Items()->Add("one");
             c->Items()->Add("two");
             return Focused(f, c, std::move(h));
         },
         [](TCustomControl&) { Application()->PressKey(VK_DOWN); }},
        {"TComboBox, F4, Down and Enter in its list",
         [](TForm& f, TNotifyEvent h) {
             auto* c = new TComboBox(&f);
             c->Items()->Add("one");
             c->Items()->Add("two");
             return Focused(f, c, std::move(h));
         },
         [](TCustomControl&) {
             // The handler must run once over the whole sequence. Keys are sent through the
             // application, so none of them needs the control pointer after it is freed.
             for (WORD key : {VK_F4, VK_DOWN, VK_RETURN})
                 Application()->PressKey(key);
         }},
        {"TComboBox, typed", [](TForm& f, TNotifyEvent h) { return Focused(f, new TComboBox(&f), std::move(h)); },
         [](TCustomControl&) { Application()->Type("o"); }},
        {"TCalendar, Right key", [](TForm& f, TNotifyEvent h) { return Focused(f, new TCalendar(&f), std::move(h)); },
         [](TCustomControl&) { Application()->PressKey(VK_RIGHT); }},
        {"TCalendar, a click on another day",
         [](TForm& f, TNotifyEvent h) { return Focused(f, new TCalendar(&f), std::move(h)); },
         [](TCustomControl& c) {
             // Aims at the middle of the first of seven columns and the third of seven rows. At
             // 160 by 100 that is x 11, y 35, where the third row spans about 28 to 43.
             Application()->Click(&c, c.Width() / 14, c.Height() * 5 / 14);
         }},   // a day of the first full week
    };
    for (const TChangeCase& c : cases) {
        for (const bool freeForm : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (freeForm ? ", frees the form" : ", frees the control"));
            Dialog = new TForm(nullptr);
            Dialog->SetBounds(0, 0, 240, 160);
            Dialog->Show();
            TCustomControl* control = nullptr;
            int changes = 0;
            // control is captured by reference because it is still null here; it gets its value
            // when Make returns, before the input that triggers the handler.
            control = c.Make(*Dialog, [this, &control, &changes, freeForm](TObject*) {
                ++changes;
                if (freeForm) {
                    // The control was created with the dialog as its owner, so it goes too, while
                    // its own code is still on the call stack.
                    delete Dialog;
                    Dialog = nullptr;   // read from the closure after the free
                } else {
                    delete control;
                    control = nullptr;
                }
            });
            ProcessMessages();
            // Taken after Make, when both objects exist, and before the input that may free them.
            const TAliveGuard form(Dialog), alive(control);
            c.Change(*control);
            // Gives messages still queued for a freed control or form the chance to be handled
            // before the checks.
            ProcessMessages();
            EXPECT_EQ(changes, 1);
            EXPECT_FALSE(alive);
            // Freeing the control must leave its form alive; freeing the form takes both.
            EXPECT_EQ(static_cast<bool>(form), !freeForm);
            // Does nothing when the handler has already freed the form and set Dialog to null.
            delete Dialog;
            Dialog = nullptr;
        }
    }
}

}   // namespace
