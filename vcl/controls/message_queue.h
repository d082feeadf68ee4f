#pragma once
// Posted messages, first in first out. A message whose window is gone by the
// time it comes up is dropped by the loop.
#include <deque>
#include <optional>

#include "vcl/controls/messages.h"

namespace vcl {

// The application's posted messages, first in first out.
class TMessageQueue {
public:
    struct TPosted {
        HWND Wnd;
        TMessage Message;
    };

    void Post(HWND Wnd, const TMessage& Message) { FMessages.push_back({Wnd, Message}); }
    std::optional<TPosted> Take()
    {
        if (FMessages.empty())
            return std::nullopt;
        TPosted posted = FMessages.front();
        FMessages.pop_front();
        return posted;
    }
    // The oldest message whose window Skip does not refuse; the others keep their order.
    template <class TSkip>
    std::optional<TPosted> TakeFirst(const TSkip& Skip)
    {
        for (auto it = FMessages.begin(); it != FMessages.end(); ++it) {
            if (Skip(it->Wnd))
                continue;
            TPosted posted = *it;
            FMessages.erase(it);
            return posted;
        }
        return std::nullopt;
    }
    bool Empty() const { return FMessages.empty(); }

private:
    std::deque<TPosted> FMessages;
};

}   // namespace vcl
