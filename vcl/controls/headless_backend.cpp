#include "vcl/controls/headless_backend.h"

#include <algorithm>
#include <chrono>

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
    std::unique_lock lock(FWakeLock);
    FWakeSignal.wait_for(lock, std::chrono::milliseconds(std::min(TimeoutMs, LongestSleepMs)),
                         [this] { return FWoken; });
    FWoken = false;
    return false;
}

void THeadlessBackend::Wake()
{
    {
        const std::lock_guard lock(FWakeLock);
        FWoken = true;
    }
    FWakeSignal.notify_one();
}

}   // namespace vcl
