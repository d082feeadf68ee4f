#pragma once
// Event types. An event is "assigned" when the function is non-empty.
#include <functional>
#include <utility>

namespace vcl {

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

// Runs a copy of Event (when assigned): a handler that frees the object
// holding Event frees the original with it, and would otherwise pull its
// own closure (what the handler captured) from under its feet.
template <typename TEvent, typename... TArgs>
void CallEvent(const TEvent& Event, TArgs&&... Args)
{
    if (!Event)
        return;
    const TEvent handler = Event;
    handler(std::forward<TArgs>(Args)...);
}

}   // namespace vcl
