#include "vcl/controls/timer_list.h"

#include <algorithm>

namespace vcl {

void TTimerList::Set(HWND Wnd, UINT Id, UINT Interval, uint64_t Now)
{
    // Also keeps the period above zero, which the division in Consume relies on.
    Interval = std::max(Interval, MinimumInterval);
    if (TTimer* timer = Find(Wnd, Id)) {
        timer->Interval = Interval;
        timer->DueAt = Now + Interval;
        return;
    }
    FTimers.push_back({Wnd, Id, Interval, Now + Interval});
}

bool TTimerList::Kill(HWND Wnd, UINT Id)
{
    const auto it = std::find_if(FTimers.begin(), FTimers.end(),
                                 [&](const TTimer& t) { return t.Wnd == Wnd && t.Id == Id; });
    if (it == FTimers.end())
        return false;
    FTimers.erase(it);
    return true;
}

void TTimerList::KillAll(HWND Wnd)
{
    std::erase_if(FTimers, [Wnd](const TTimer& t) { return t.Wnd == Wnd; });
}

std::vector<TTimerList::TTimerKey> TTimerList::Due(uint64_t Now) const
{
    std::vector<const TTimer*> due;
    for (const TTimer& timer : FTimers) {
        if (timer.DueAt <= Now)
            due.push_back(&timer);
    }
    // Stable, so timers due at the same tick keep their order in the vector.
    std::stable_sort(due.begin(), due.end(), [](const TTimer* a, const TTimer* b) { return a->DueAt < b->DueAt; });
    std::vector<TTimerKey> keys;
    keys.reserve(due.size());
    for (const TTimer* timer : due)
        keys.push_back({timer->Wnd, timer->Id});
    return keys;
}

bool TTimerList::Consume(TTimerKey Key, uint64_t Now)
{
    TTimer* timer = Find(Key.Wnd, Key.Id);
    if (!timer || timer->DueAt > Now)
        return false;
    // With a period of 300, due at 300 and consumed at 900, missed is 2 and DueAt grows by 3 * 300
    // to 1200: past Now and still in phase.
    const uint64_t missed = (Now - timer->DueAt) / timer->Interval;
    timer->DueAt += (missed + 1) * timer->Interval;
    return true;
}

std::optional<uint64_t> TTimerList::NextDue() const
{
    if (FTimers.empty())
        return std::nullopt;
    return std::min_element(FTimers.begin(), FTimers.end(),
                            [](const TTimer& a, const TTimer& b) { return a.DueAt < b.DueAt; })
        ->DueAt;
}

TTimerList::TTimer* TTimerList::Find(HWND Wnd, UINT Id)
{
    for (TTimer& timer : FTimers) {
        if (timer.Wnd == Wnd && timer.Id == Id)
            return &timer;
    }
    return nullptr;
}

}   // namespace vcl
