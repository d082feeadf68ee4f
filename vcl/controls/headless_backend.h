#pragma once
// The backend without a screen: frames stay in the forms' back buffers,
// input comes only from the application's input functions (tests inject it),
// the clipboard is a string in memory. Input meant for a loop that runs
// inside a handler (a modal form's) is queued as steps: each runs when the
// loop next waits for input, as a person acts once the window is idle.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>

#include "vcl/controls/backend.h"

namespace vcl {

// The default backend: forms are drawn in memory only, input comes from the program.
class THeadlessBackend : public TBackend {
public:
    void Present(TForm&) override {}
    void FormShown(TForm&) override {}
    void FormHidden(TForm&) override {}
    // Runs the next queued step; without one, sleeps (in real time) up to
    // the timeout, at most a short slice, so that Run keeps serving timers
    // and posted messages; Wake ends the sleep.
    bool WaitEvent(uint64_t TimeoutMs) override;
    void Wake() override;
    void QueueInput(std::function<void()> Step) { FSteps.push_back(std::move(Step)); }
    size_t QueuedInput() const { return FSteps.size(); }
    std::string ClipboardText() override { return FClipboard; }
    void SetClipboardText(const std::string& Text) override { FClipboard = Text; }

private:
    std::string FClipboard;
    std::deque<std::function<void()>> FSteps;
    std::mutex FWakeLock;
    std::condition_variable FWakeSignal;
    bool FWoken = false;
};

}   // namespace vcl
