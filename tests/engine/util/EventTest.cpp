/*
 * Checks how Event calls its handlers and what happens when they change the event while it is
 * being raised. Handlers run in the order they were added, and Add returns a token that Remove
 * later takes. A raise covers the handlers present at its start, less those removed before their
 * turn; new ones wait for the next raise. Clearing stops the raise, destroying the event doesn't,
 * and an exception ends it and reaches the caller.
 */
#include "engine/util/Event.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {
namespace {

TEST(EventTest, HandlersRunInOrderAndRemoveByToken) {
    Event<int, const std::string&> event;
    std::vector<std::string> calls;
    EXPECT_FALSE(event.HasHandlers());
    const EventToken a = event.Add(
        [&](int n, const std::string& s) { calls.push_back("a" + s + std::to_string(n)); });
    const EventToken b = event +=
        [&](int n, const std::string& s) { calls.push_back("b" + s + std::to_string(n)); };
    EXPECT_EQ(event.HandlerCount(), 2);
    event.Invoke(1, "x");
    EXPECT_TRUE(event.Remove(a));
    EXPECT_FALSE(event.Remove(a));
    EXPECT_FALSE(event.Remove(EventToken{}));
    event(2, "y");
    EXPECT_EQ(calls, (std::vector<std::string>{"ax1", "bx1", "by2"}));
    EXPECT_TRUE(event -= b);
    EXPECT_FALSE(event.HasHandlers());
    event.Invoke(3, "z");
    EXPECT_EQ(calls.size(), 3u);
    EXPECT_THROW(event.Add(nullptr), ArgumentNullException);
}

TEST(EventTest, ChangesDuringARaiseApplyToTheNextRaise) {
    Event<> event;
    std::vector<std::string> calls;
    // Limits the edits to the first raise; otherwise the second would add another handler.
    bool changed = false;
    // Both tokens are declared ahead of the lambdas that capture them by reference, and get their
    // values before the first raise.
    EventToken later;
    EventToken self;
    event.Add([&] {
        calls.push_back("first");
        if (changed) return;
        changed = true;
        event.Remove(later);  // not reached yet: skipped in this raise
        event.Add([&] { calls.push_back("added"); });
    });
    self = event.Add([&] {
        calls.push_back("self");
        event.Remove(self);  // removing the running handler is safe
    });
    later = event.Add([&] { calls.push_back("later"); });

    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "self"}));
    // Three handlers plus the added one, less later and self.
    EXPECT_EQ(event.HandlerCount(), 2);
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "added"}));
}

TEST(EventTest, RaisingAgainOrClearingFromAHandlerIsSafe) {
    Event<int> event;
    std::vector<int> calls;
    event.Add([&](int depth) {
        calls.push_back(depth);
        // The inner raise finishes before the outer one goes on: depths 0, 1 and 2 are recorded on
        // the way in, then 12, 11 and 10 on the way out.
        if (depth < 2) event.Invoke(depth + 1);
    });
    event.Add([&](int depth) { calls.push_back(10 + depth); });
    event.Invoke(0);
    EXPECT_EQ(calls, (std::vector<int>{0, 1, 2, 12, 11, 10}));

    Event<> cleared;
    int reached = 0;
    cleared.Add([&] {
        ++reached;
        cleared.Clear();
    });
    cleared.Add([&] { ++reached; });
    cleared.Invoke();
    EXPECT_EQ(reached, 1);
    EXPECT_FALSE(cleared.HasHandlers());
}

TEST(EventTest, DestroyingTheEventFromItsHandlerIsSafe) {
    auto event = std::make_unique<Event<>>();
    int calls = 0;
    event->Add([&] {
        ++calls;
        // Destroys the event while its own Invoke is still running, so the lambda must not touch
        // it after this.
        event.reset();
    });
    event->Add([&] { ++calls; });  // still called: the raise keeps the list alive
    event->Invoke();
    EXPECT_EQ(event, nullptr);
    EXPECT_EQ(calls, 2);
}

TEST(EventTest, AThrowingHandlerStopsTheRaiseAndPropagates) {
    Event<> event;
    int after = 0;
    EventToken removedDuringThrow;
    event.Add([&] {
        event.Remove(removedDuringThrow);
        throw std::runtime_error("boom");
    });
    removedDuringThrow = event.Add([&] { ++after; });
    event.Add([&] { ++after; });
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
    // The removal made before the throw still counts, leaving two of three handlers.
    EXPECT_EQ(event.HandlerCount(), 2);
    // The raise ended cleanly: a later removal compacts and a later raise runs normally.
    EXPECT_THROW(event.Invoke(), std::runtime_error);
    EXPECT_EQ(after, 0);
}

}  // namespace
}  // namespace engine
