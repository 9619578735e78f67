/*
 * Pins down how a list behaves when it is changed while being walked. Walk drives one full pass,
 * BeginIteration, MoveNext until it fails, then EndIteration, and lets a callback alter the list
 * after each element. The table test compares both what the pass yielded and what the list holds
 * afterwards; the other tests cover the cursor's value and bad arguments.
 */
#include "framework/tween/IterableList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/util/Exceptions.h"

namespace orvo {
namespace {

IterableList<int> ListOf(std::initializer_list<int> values) {
    IterableList<int> list;
    for (int v : values)
        list.Add(v);
    return list;
}

// Walk the list, calling change(list, value) after each element is yielded; return what was
// yielded.
std::vector<int> Walk(IterableList<int>& list,
                      const std::function<void(IterableList<int>&, int)>& change) {
    std::vector<int> seen;
    list.BeginIteration();
    int* item = nullptr;
    while (list.MoveNext(item)) {
        // Copied before the callback runs, because change may remove the very element that item
        // points to.
        const int value = *item;
        seen.push_back(value);
        change(list, value);
    }
    // A failed MoveNext must reset the pointer to null, also when the list was cleared during the
    // pass.
    EXPECT_EQ(item, nullptr);
    list.EndIteration();
    return seen;
}

struct ChangeCase {
    const char* name;
    // Matched against the element's value, not its index, so 0 fires for none of the elements 1 to
    // 4.
    int trigger;  // element after which the change is made
    std::function<void(IterableList<int>&)> change;
    std::vector<int> seen;
    std::vector<int> remaining;
};

TEST(IterableListTest, ChangesDuringIterationFollowTheCursorRules) {
    // Removing at or before the cursor must not skip an element. In "remove earlier" the walk
    // stands on 3 at index 2; dropping index 0 moves 4 to index 2, so the next read has to be
    // index 2 again.
    const std::vector<ChangeCase> cases = {
        {"nothing", 0, [](IterableList<int>&) {}, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"remove current", 2, [](IterableList<int>& l) { l.RemoveAt(1); }, {1, 2, 3, 4}, {1, 3, 4}},
        {"remove earlier", 3, [](IterableList<int>& l) { l.RemoveAt(0); }, {1, 2, 3, 4}, {2, 3, 4}},
        {"remove later", 1, [](IterableList<int>& l) { l.RemoveAt(2); }, {1, 2, 4}, {1, 2, 4}},
        {"remove by value",
         2,
         [](IterableList<int>& l) { EXPECT_TRUE(l.Remove(1)); },
         {1, 2, 3, 4},
         {2, 3, 4}},
        {"add at the end",
         4,
         [](IterableList<int>& l) { l.Add(5); },
         {1, 2, 3, 4, 5},
         {1, 2, 3, 4, 5}},
        {"clear", 2, [](IterableList<int>& l) { l.Clear(); }, {1, 2}, {}},
        {"clear and refill",
         2,
         [](IterableList<int>& l) {
             // Clearing restarts the walk in front of the list, so the 7 added next is still
             // yielded although it sits at index 0.
             l.Clear();
             l.Add(7);
         },
         {1, 2, 7},
         {7}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        IterableList<int> list = ListOf({1, 2, 3, 4});
        const std::vector<int> seen = Walk(list, [&](IterableList<int>& l, int value) {
            if (value == c.trigger) c.change(l);
        });
        EXPECT_EQ(seen, c.seen);
        std::vector<int> remaining;
        for (int i = 0; i < list.Count(); ++i)
            remaining.push_back(list[i]);
        EXPECT_EQ(remaining, c.remaining);
        EXPECT_EQ(list.Index(), -1);
    }
}

TEST(IterableListTest, CursorStaysPastTheEndAndIsMinusOneOutsideIteration) {
    IterableList<int> list = ListOf({1});
    EXPECT_EQ(list.Index(), -1);
    list.BeginIteration();
    int* item = nullptr;
    ASSERT_TRUE(list.MoveNext(item));
    EXPECT_EQ(list.Index(), 0);
    EXPECT_FALSE(list.MoveNext(item));
    // The second failing call must not push the cursor further: it rests at 1, the count, rather
    // than 2.
    EXPECT_FALSE(list.MoveNext(item));
    EXPECT_EQ(list.Index(), 1);
    // Removing outside an iteration leaves the cursor alone.
    list.EndIteration();
    list.RemoveAt(0);
    EXPECT_EQ(list.Index(), -1);
}

TEST(IterableListTest, BadIndicesRaiseAndAbsentItemsAreReported) {
    IterableList<int> list = ListOf({1, 2});
    // Index 2 is the first invalid one in a list of two, so this guards the exact upper bound.
    EXPECT_THROW(list.RemoveAt(2), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(list.RemoveAt(-1), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(static_cast<void>(list[5]), engine::ArgumentOutOfRangeException);
    // An absent value is an ordinary outcome, reported by false instead of an exception, and the
    // failed calls leave both elements in place.
    EXPECT_FALSE(list.Remove(9));
    EXPECT_EQ(list.Count(), 2);
}

}  // namespace
}  // namespace orvo
