/*
 * Checks that raising an event through GuardedInvoke turns a handler's exception into a log entry
 * and goes on to the next handler, while changes to the handler list during a raise take effect as
 * the tests' counts show.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Guarded.h"
#include "engine/util/Debug.h"
#include "engine/util/Event.h"

namespace engine {
namespace {

TEST(GuardedInvokeTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    Event<int> event;
    std::vector<std::string> calls;
    event.Add([&](int v) { calls.push_back("first " + std::to_string(v)); });
    event.Add([](int) { throw std::runtime_error("handler failed"); });
    // An int carries no message text, so this one is logged as an Error and found by the name
    // given to GuardedInvoke.
    event.Add([](int) { throw 7; });
    event.Add([&](int v) { calls.push_back("last " + std::to_string(v)); });
    LogCapture capture;
    GuardedInvoke(event, "a test handler", 3);
    EXPECT_EQ(calls, (std::vector<std::string>{"first 3", "last 3"}));
    EXPECT_EQ(capture.Count(LogType::Exception, "handler failed"), 1);
    EXPECT_EQ(capture.Count(LogType::Error, "a test handler"), 1);
}

TEST(GuardedInvokeTest, KeepsTheRaiseRulesOfInvoke) {
    Event<> event;
    int later = 0;
    EventToken second;
    event.Add([&] {
        // The removal happens before second has had its turn, so it never runs and later stays 0
        // in this raise.
        event.Remove(second);
        event.Add([&] { ++later; });  // first called by the next raise
        throw std::runtime_error("boom");
    });
    second = event.Add([&] { ++later; });
    LogCapture capture;
    GuardedInvoke(event, "a test handler");
    EXPECT_EQ(later, 0);
    EXPECT_EQ(event.HandlerCount(), 2);
    GuardedInvoke(event, "a test handler");
    EXPECT_EQ(later, 1);
}

}  // namespace
}  // namespace engine
