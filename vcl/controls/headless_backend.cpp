/*
 * Waits by sleeping the shorter of the timeout and 10 ms: a timeout of 500 returns after about 10.
 */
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
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(TimeoutMs, LongestSleepMs)));
    return false;
}

} // namespace vcl
