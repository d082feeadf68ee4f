#pragma once
// Event types. An event is "assigned" when the function is non-empty.
#include <functional>

namespace vcl {

class TObject;

using TNotifyEvent = std::function<void(TObject* Sender)>;

} // namespace vcl
