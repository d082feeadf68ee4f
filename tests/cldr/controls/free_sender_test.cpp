// The package's handlers freeing their sender or its form: OnDateClick,
// OnDateDblClick and OnChange of the lighted grid, OnTick of the arrow
// button at the press and on the repeat timer. Under AddressSanitizer a
// member touched after the handler returns is a failure.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "cldr/controls/but_panel.h"
#include "cldr/controls/calendar_lighted.h"
#include "tests/support/form_test.h"

using namespace vcl;
using cldr::TButPanel;
using cldr::TCalendarLighted;

namespace {

// Dialog owns Grid and Arrow, so deleting it frees all three. Grid and Arrow are not reset then
// and must not be used until the next MakeDialog.
class FreeSenderTest : public TFormTest {
protected:
    // Frees a form left over from a round that ended early. After a finished round Dialog is null,
    // and deleting null does nothing.
    void TearDown() override
    {
        delete Dialog;
        TFormTest::TearDown();
    }

    // A shown form with a lighted grid at (10, 10) on the 15th of May 2024
    // (the 1st at (40, 30) of the grid, the 17th at (76, 56)) and a 21 x 21
    // arrow at (150, 10).
    void MakeDialog()
    {
        Dialog = new TForm(nullptr);
        Dialog->SetBounds(0, 0, 200, 150);
        Grid = new TCalendarLighted(Dialog);
        Grid->SetParent(Dialog);
        Grid->SetBounds(10, 10, 122, 115);
        Grid->SetCalendarDate(EncodeDate(2024, 5, 15));
        Arrow = new TButPanel(Dialog);
        Arrow->SetParent(Dialog);
        Arrow->SetBounds(150, 10, 21, 21);
        Arrow->SetAutoRepeat(100);
        Dialog->Show();
        ProcessMessages();
    }

public:
    // Public because a case calls it through a FreeSenderTest reference from inside the derived
    // test class, where C++ refuses a protected member of the base. Milliseconds must not be
    // negative: the cast would turn it into a huge step.
    void Wait(int Milliseconds)
    {
        Clock().Advance(static_cast<uint64_t>(Milliseconds));
        ProcessMessages();
    }

protected:
    TForm* Dialog = nullptr;
    TCalendarLighted* Grid = nullptr;
    TButPanel* Arrow = nullptr;
};

struct TCase {
    const char* Name;
    // Binds Free to the event of the control it returns.
    std::function<TControl*(FreeSenderTest&, TCalendarLighted&, TButPanel&, const std::function<void()>& Free)> Bind;
    // Gives the input that fires the handler. The controls may be gone when that input returns, so
    // it has to be the last use of them here.
    std::function<void(FreeSenderTest&, TCalendarLighted&, TButPanel&)> Trigger;
};

TEST_F(FreeSenderTest, APackageHandlerMayFreeItsSenderOrItsForm)
{
    const auto press = [](TControl& c, int X, int Y, TMouseButton Button) { Application()->Click(&c, X, Y, Button); };
    const TCase cases[] = {
        {"OnDateClick, right button",
         [](FreeSenderTest&, TCalendarLighted& g, TButPanel&, const std::function<void()>& f) -> TControl* {
             // Free is copied into the handler, as in the other cases: the reference is to a
             // temporary that ends with the call of Bind, long before the event fires.
             g.SetOnDateClick([f](TObject*, TDateTime, TMouseButton) { f(); });
             return &g;
         },
         [press](FreeSenderTest&, TCalendarLighted& g, TButPanel&) { press(g, 76, 56, mbRight); }},
        {"OnDateClick, left button on another day",
         [](FreeSenderTest&, TCalendarLighted& g, TButPanel&, const std::function<void()>& f) -> TControl* {
             g.SetOnDateClick([f](TObject*, TDateTime, TMouseButton) { f(); });
             return &g;
         },
         [press](FreeSenderTest&, TCalendarLighted& g, TButPanel&) { press(g, 40, 30, mbLeft); }},
        {"OnChange of the lighted grid, a press on another day",
         [](FreeSenderTest&, TCalendarLighted& g, TButPanel&, const std::function<void()>& f) -> TControl* {
             g.SetOnChange([f](TObject*) { f(); });
             return &g;
         },
         [press](FreeSenderTest&, TCalendarLighted& g, TButPanel&) { press(g, 40, 30, mbLeft); }},
        {"OnDateDblClick",
         [](FreeSenderTest&, TCalendarLighted& g, TButPanel&, const std::function<void()>& f) -> TControl* {
             g.SetOnDateDblClick([f](TObject*, TDateTime) { f(); });
             return &g;
         },
         [](FreeSenderTest&, TCalendarLighted& g, TButPanel&) { Application()->DoubleClick(&g, 76, 56); }},
        {"OnTick at the press",
         [](FreeSenderTest&, TCalendarLighted&, TButPanel& a, const std::function<void()>& f) -> TControl* {
             a.SetOnTick([f](TObject*) { f(); });
             return &a;
         },
         [](FreeSenderTest&, TCalendarLighted&, TButPanel& a) { Application()->MouseDown(&a, 10, 10); }},
        {"OnTick on the repeat timer",
         [](FreeSenderTest&, TCalendarLighted&, TButPanel& a, const std::function<void()>& f) -> TControl* {
             // Shared because copies of a std::function copy what it captured, and each copy would
             // otherwise count on its own. The first tick comes at the press and the second from
             // the timer, so only the second frees.
             auto ticks = std::make_shared<int>(0);
             a.SetOnTick([f, ticks](TObject*) {
                 if (++*ticks == 2)
                     f();
             });
             return &a;
         },
         [](FreeSenderTest& t, TCalendarLighted&, TButPanel& a) {
             Application()->MouseDown(&a, 10, 10);
             // With AutoRepeat at 100, a wait of 150 reaches the tick at 100 but not one at 200.
             // Only the fixture is used here, as the arrow is freed during the wait.
             t.Wait(150);
         }},
    };
    for (const TCase& c : cases) {
        // Six cases, each freeing once the control and once the form, make twelve rounds, each on
        // a new form.
        for (const bool freeForm : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (freeForm ? ", frees the form" : ", frees the control"));
            MakeDialog();
            TControl* sender = nullptr;
            int fired = 0;
            // The closure takes sender by reference because Bind returns the control only after
            // the closure is made.
            sender = c.Bind(*this, *Grid, *Arrow, [this, &sender, &fired, freeForm] {
                ++fired;
                if (freeForm) {
                    // This frees the sender too, and with it the event that holds this closure.
                    // The assignment after either delete still reads a capture, so the control
                    // must keep the handler alive until it returns.
                    delete Dialog;
                    Dialog = nullptr;   // read from the closure after the free
                } else {
                    delete sender;
                    sender = nullptr;
                }
            });
            // Taken while both objects live. The raw sender could not tell later, since freeing
            // the form leaves it unchanged.
            const TAliveGuard form(Dialog), alive(sender);
            c.Trigger(*this, *Grid, *Arrow);
            ProcessMessages();
            // With the arrow at (150, 10), this point is (10, 10) inside it, where the press went
            // down.
            if (form)
                Application()->MouseUp(Dialog, 160, 20);   // ends a press the arrow saw, whether or not it is there
            // Ten repeat periods: a timer that outlived its arrow would tick here and touch freed
            // memory or raise the count.
            Clock().Advance(1000);
            ProcessMessages();
            EXPECT_EQ(fired, 1);
            EXPECT_FALSE(alive);
            EXPECT_EQ(static_cast<bool>(form), !freeForm);
            // Does nothing if the handler freed the form already. The null keeps TearDown from
            // freeing it a second time.
            delete Dialog;
            Dialog = nullptr;
        }
    }
}

}   // namespace
