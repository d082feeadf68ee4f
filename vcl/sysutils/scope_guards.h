#pragma once
// The two ways of putting state back when a step ends badly:
//   TScopeExit         a plain restore that runs on every way out of its
//                      scope, a return or an exception (a flag, a depth, a
//                      borrowed child freed)
//   RollBackOnFailure  an undo that runs only when the action raises, and
//                      may itself run handlers: the action's error goes on
//                      unless the undo raises one of its own
// A TScopeExit step must not raise, since it may run while an exception is
// on its way; anything that can raise belongs in RollBackOnFailure.
#include <utility>

namespace vcl {

// Runs Step when its scope ends, however it ends.
template <typename TStep>
class TScopeExit {
public:
    explicit TScopeExit(TStep Step) : FStep(std::move(Step)) {}
    ~TScopeExit() { FStep(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    TStep FStep;
};

template <typename TAction, typename TUndo>
void RollBackOnFailure(TAction&& Action, TUndo&& Undo)
{
    try {
        std::forward<TAction>(Action)();
    } catch (...) {
        std::forward<TUndo>(Undo)();
        throw;
    }
}

}   // namespace vcl
