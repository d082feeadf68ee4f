// Sizes, posted messages, the loop and its handling of exceptions.
#include <gtest/gtest.h>

#include <stdexcept>

#include "vcl/controls/winapi.h"
#include "tests/vcl/controls/probe.h"
#include "tests/support/form_test.h"

using namespace vcl;

namespace {

class MessageTest : public TFormTest {};

// WM_SIZE and OnResize come once per real change of size and not for a mere move. The cases run in
// order on one probe, each starting from the bounds the one before left.
TEST_F(MessageTest, SizeChangeSendsTheNewClientSize)
{
    auto* probe = new TProbe(Form(), Bounds(10, 10, 100, 50));
    ASSERT_EQ(probe->Count(WM_SIZE), 1);   // when its window was made
    EXPECT_EQ(probe->Last(WM_SIZE).LParam, MakeLParam(100, 50));

    struct Case {
        const char* What;
        TRect Bounds;
        bool Sized;
    };
    const Case cases[] = {
        {"move only", Bounds(30, 40, 100, 50), false}, {"same bounds", Bounds(30, 40, 100, 50), false},
        {"wider", Bounds(30, 40, 120, 50), true},      {"taller and moved", Bounds(0, 0, 120, 70), true},
        {"negative size", Bounds(0, 0, -5, 70), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        probe->Received.clear();
        int resizes = 0;
        probe->SetOnResize([&](TObject*) { ++resizes; });
        probe->SetBoundsRect(c.Bounds);
        EXPECT_EQ(probe->Count(WM_SIZE), c.Sized ? 1 : 0);
        EXPECT_EQ(resizes, c.Sized ? 1 : 0);
        if (c.Sized) {
            // A negative width is clamped to 0 before it is sent: the last case asks for -5 by 70
            // and reports 0 by 70.
            EXPECT_EQ(probe->Last(WM_SIZE).LParam, MakeLParam(std::max(c.Bounds.Width(), 0), c.Bounds.Height()));
        }
    }
    EXPECT_EQ(probe->Width(), 0);
}

TEST_F(MessageTest, ControlWithoutWindowGetsItsSizeWhenTheWindowIsMade)
{
    TProbe* probe = nullptr;
    {
        auto* holder = new TProbe(nullptr, Bounds(0, 0, 10, 10));   // no parent: no window
        // Without a window there is nothing to send WM_SIZE to. The control just keeps the bounds,
        // and the one message sent when SetParent makes the window carries this 80 by 20, not the
        // first 10 by 10.
        holder->SetBounds(0, 0, 80, 20);
        EXPECT_FALSE(holder->HandleAllocated());
        EXPECT_EQ(holder->Count(WM_SIZE), 0);
        probe = holder;
    }
    probe->SetParent(Form());
    EXPECT_TRUE(probe->HandleAllocated());
    ASSERT_EQ(probe->Count(WM_SIZE), 1);
    EXPECT_EQ(probe->Last(WM_SIZE).LParam, MakeLParam(80, 20));
}

TEST_F(MessageTest, PostedMessagesArriveInOrderFromTheLoop)
{
    auto* a = new TProbe(Form(), Bounds(0, 0, 10, 10));
    auto* b = new TProbe(Form(), Bounds(20, 0, 10, 10));
    std::vector<std::pair<TProbe*, WPARAM>> arrived;
    for (TProbe* p : {a, b}) {
        p->Hook = [&arrived, p, a](TMessage& m) {
            if (m.Msg != WM_USER)
                return;
            // Records both receiver and parameter, so the order is checked across the two windows
            // and not just within one.
            arrived.emplace_back(p, m.WParam);
            if (m.WParam == 2)   // posted while the loop runs: still this pass
                PostMessage(a->Handle(), WM_USER, 9);
        };
    }
    EXPECT_TRUE(PostMessage(a->Handle(), WM_USER, 1));
    EXPECT_TRUE(PostMessage(b->Handle(), WM_USER, 2));
    EXPECT_TRUE(PostMessage(a->Handle(), WM_USER, 3));
    // Posting only queues; no handler runs until the loop does.
    EXPECT_TRUE(arrived.empty());
    ProcessMessages();
    // The 9 is posted while 2 is handled, when 3 is already waiting, so it arrives last but within
    // the same pass.
    const std::vector<std::pair<TProbe*, WPARAM>> expected = {{a, 1}, {b, 2}, {a, 3}, {a, 9}};
    EXPECT_EQ(arrived, expected);
}

TEST_F(MessageTest, MessageForAWindowThatIsGoneIsDropped)
{
    auto* probe = new TProbe(Form(), Bounds(0, 0, 10, 10));
    // The handle is kept by value because the probe is deleted with its message still queued.
    const HWND wnd = probe->Handle();
    ASSERT_TRUE(PostMessage(wnd, WM_USER));
    delete probe;
    ProcessMessages();   // nothing to deliver it to; under ASan a stale delivery would show
    EXPECT_FALSE(IsWindow(wnd));
    EXPECT_FALSE(PostMessage(wnd, WM_USER));
    // Sending to a dead window returns 0 and does not throw.
    EXPECT_EQ(SendMessage(wnd, WM_USER), 0);
}

// Each handler that throws costs only its own message: the error goes to OnException with the
// application as sender, and the loop takes the next one.
TEST_F(MessageTest, ExceptionInAHandlerReachesOnExceptionAndTheLoopGoesOn)
{
    std::vector<std::string> errors;
    Application()->SetOnException([&](TObject* Sender, const std::exception& E) {
        EXPECT_EQ(Sender, Application());
        errors.push_back(E.what());
    });
    auto* probe = new TProbe(Form(), Bounds(0, 0, 10, 10));
    int delivered = 0, timerTicks = 0;
    probe->Hook = [&](TMessage& m) {
        if (m.Msg == WM_USER) {
            ++delivered;
            if (m.WParam == 1)
                throw EConvertError("bad date");
        }
        if (m.Msg == WM_TIMER) {
            ++timerTicks;
            throw std::runtime_error("timer failed");
        }
        if (m.Msg == WM_PAINT)
            throw std::runtime_error("paint failed");
    };
    PostMessage(probe->Handle(), WM_USER, 1);
    PostMessage(probe->Handle(), WM_USER, 2);
    SetTimer(probe->Handle(), 7, 100);
    // Exactly one interval, so the timer is due once.
    Clock().Advance(100);
    ProcessMessages();
    EXPECT_EQ(delivered, 2);
    EXPECT_EQ(timerTicks, 1);
    // One pass serves the posted messages first, then the timer, then painting. The second WM_USER
    // was delivered between the first two errors without adding one.
    EXPECT_EQ(errors, (std::vector<std::string>{"bad date", "timer failed", "paint failed"}));

    // The loop still runs: the timer ticks again, a click still arrives.
    Clock().Advance(100);
    ProcessMessages();
    EXPECT_EQ(timerTicks, 2);
    // Replaces the hook that threw on timer and paint, so the press is now the only source of
    // errors.
    probe->Hook = [](TMessage& m) {
        if (m.Msg == WM_LBUTTONDOWN)
            throw std::runtime_error("press failed");
    };
    int clicks = 0;
    probe->SetOnClick([&](TObject*) { ++clicks; });
    Application()->Click(probe, 2, 2);
    // Only the last entry is compared, as the second timer tick has added errors of its own.
    EXPECT_EQ(errors.back(), "press failed");
    EXPECT_EQ(clicks, 0);   // the press never got through
}

// With no OnException set, the loop writes the exception's text and a newline to standard error
// and carries on.
TEST_F(MessageTest, UnhandledExceptionIsWrittenToStandardError)
{
    auto* probe = new TProbe(Form(), Bounds(0, 0, 10, 10));
    probe->Hook = [](TMessage& m) {
        if (m.Msg == WM_USER)
            throw EConvertError("'31/2/2024' is not a valid date");
    };
    PostMessage(probe->Handle(), WM_USER);
    testing::internal::CaptureStderr();
    ProcessMessages();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "'31/2/2024' is not a valid date\n");
}

TEST_F(MessageTest, RunServesTheLoopUntilTerminate)
{
    int steps = 0;
    // Declared before the call because the closure captures it by reference and reads the handle
    // only later, when a message arrives.
    HWND helper = 0;
    helper = AllocateHWnd([&](TMessage& m) {
        if (m.Msg != WM_USER)
            return;
        // Steps 1 and 2 each post the next message; step 3 ends the loop instead, so Run returns
        // after three.
        if (++steps < 3)
            PostMessage(helper, WM_USER);
        else
            Application()->Terminate();
    });
    PostMessage(helper, WM_USER);
    Application()->Run();
    EXPECT_EQ(steps, 3);
    // Run leaves the flag cleared on return, so a finished run does not count as terminated.
    EXPECT_FALSE(Application()->Terminated());
    DeallocateHWnd(helper);
}

TEST_F(MessageTest, ClosingTheMainFormEndsRun)
{
    Application()->SetMainForm(Form());
    bool asked = false;
    Form()->SetOnClose([&](TObject*, TCloseAction& Action) {
        asked = true;
        // The action comes in as caHide, and the handler leaves it so: the form ends up hidden,
        // not freed, and can still be asked for Visible after Run.
        EXPECT_EQ(Action, caHide);
    });
    PostMessage(Form()->Handle(), WM_CLOSE);
    Application()->Run();
    EXPECT_TRUE(asked);
    EXPECT_FALSE(Form()->Visible());
    Application()->SetMainForm(nullptr);
}

}   // namespace
