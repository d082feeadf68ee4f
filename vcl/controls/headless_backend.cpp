#include "vcl/controls/headless_backend.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace vcl {

namespace {
constexpr uint64_t LongestSleepMs = 10;
}

bool THeadlessBackend::WaitEvent(uint64_t TimeoutMs)
{
    if (!FSteps.empty()) {
        const std::function<void()> step = std::move(FSteps.front());
        FSteps.pop_front();
        step();
        return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(TimeoutMs, LongestSleepMs)));
    return false;
}

} // namespace vcl
