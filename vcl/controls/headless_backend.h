#pragma once
// The backend without a screen: frames stay in the forms' back buffers,
// input comes only from the application's input functions (tests inject it),
// the clipboard is a string in memory.
#include <string>

#include "vcl/controls/backend.h"

namespace vcl {

class THeadlessBackend : public TBackend {
public:
    void Present(TForm&) override {}
    void FormShown(TForm&) override {}
    void FormHidden(TForm&) override {}
    // No input ever comes: sleeps (in real time) up to the timeout, at most
    // a short slice, so that Run keeps serving timers and posted messages.
    bool WaitEvent(uint64_t TimeoutMs) override;
    std::string ClipboardText() override { return FClipboard; }
    void SetClipboardText(const std::string& Text) override { FClipboard = Text; }

private:
    std::string FClipboard;
};

} // namespace vcl
