/*
 * Checks two ways of undoing work. TScopeExit runs its callable whenever the enclosing scope is
 * left, while RollBackOnFailure runs an action and calls the undo only if that action throws, then
 * lets the action's error through.
 */
#include "vcl/sysutils/scope_guards.h"

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace {

using vcl::RollBackOnFailure;
using vcl::TScopeExit;

// A flag raised for the scope, as the calendars raise theirs; Fail leaves by an exception.
void RunWithFlag(bool& Flag, bool& SeenInside, bool Fail)
{
    Flag = true;
    // Leaving by the throw below unwinds through this object too, so the caller sees the flag
    // lowered on both ways out.
    const TScopeExit lower([&Flag] { Flag = false; });
    SeenInside = Flag;
    if (Fail)
        throw std::runtime_error("step failed");
}

TEST(TScopeExit, PutsStateBackOnEveryWayOut)
{
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail ? "exception" : "return");
        bool flag = false, seenInside = false;
        if (fail)
            EXPECT_THROW(RunWithFlag(flag, seenInside, fail), std::runtime_error);
        else
            RunWithFlag(flag, seenInside, fail);
        EXPECT_TRUE(seenInside);
        EXPECT_FALSE(flag);
    }
}

TEST(RollBackOnFailure, UndoesOnlyAFailedActionAndPassesItsError)
{
    int undos = 0;
    RollBackOnFailure([] {}, [&undos] { ++undos; });
    EXPECT_EQ(undos, 0);
    try {
        RollBackOnFailure([] { throw std::runtime_error("write refused"); }, [&undos] { ++undos; });
        // Reached only if nothing was thrown, so a lost error cannot pass unnoticed.
        ADD_FAILURE() << "the action's error was swallowed";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "write refused");
    }
    // The one undo comes from the failing call; the successful one added none.
    EXPECT_EQ(undos, 1);
    // An undo that fails itself raises its own error instead.
    EXPECT_THROW(RollBackOnFailure([] { throw std::runtime_error("write refused"); },
                                   [] { throw std::logic_error("undo refused"); }),
                 std::logic_error);
}

}   // namespace
