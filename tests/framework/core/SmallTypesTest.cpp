/*
 * Checks three independent helpers: a pair of ints with a hash, an id counter that wraps, and a
 * wrapper that turns an exception from an enumerator into the end of the sequence. Much of it
 * concerns the edges: the largest int, a negative start, a missing inner enumerator.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <unordered_set>

#include "engine/util/Debug.h"
#include "framework/core/IntPair.h"
#include "framework/core/RequestIdCounter.h"
#include "framework/core/SafeEnumerator.h"

namespace orvo {
namespace {

TEST(IntPairTest, EqualityHashAndText) {
    constexpr int kMax = std::numeric_limits<std::int32_t>::max();
    EXPECT_EQ(IntPair(1, 2), IntPair(1, 2));
    EXPECT_NE(IntPair(1, 2), IntPair(2, 1));
    EXPECT_TRUE(IntPair(3, 4).Equals(IntPair(3, 4)));
    EXPECT_EQ(IntPair(1, 2).GetHashCode(), 3);
    // The sum wraps instead of overflowing.
    EXPECT_EQ(IntPair(kMax, 1).GetHashCode(), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(IntPair(-5, 7).ToString(), "(-5, 7)");
    // (1, 2) and (2, 1) have the same sum, so equality has to keep them apart. The repeated (1, 2)
    // is dropped, which leaves two of the three entries.
    std::unordered_set<IntPair> set{IntPair(1, 2), IntPair(2, 1), IntPair(1, 2)};
    EXPECT_EQ(set.size(), 2u);
}

TEST(RequestIdCounterTest, CountsFromZeroAndWrapsToZeroInsteadOfOverflowing) {
    RequestIdCounter ids;
    EXPECT_EQ(ids.Next(), 0);
    EXPECT_EQ(ids.Next(), 1);
    // Reset sets the next id to be handed out, so the maximum itself is still issued before the
    // counter goes back to 0.
    ids.Reset(std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ids.Next(), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(ids.Next(), 0);
    // A negative start is not kept: -7 becomes 0.
    ids.Reset(-7);
    EXPECT_EQ(ids.Peek(), 0);
}

// Yields 1, 2, 3 and throws when asked for the fourth value.
struct Counting {
    int current = 0;
    int Current() const { return current; }
    bool MoveNext() {
        // Throws before touching the value, so it stays at 3 after the failure; the check after
        // Reset relies on that.
        if (current == 3) throw std::runtime_error("fourth");
        ++current;
        return true;
    }
};

TEST(SafeEnumeratorTest, AnInnerExceptionIsLoggedKeptAndEndsTheEnumeration) {
    engine::LogCapture log;
    SafeEnumerator<Counting> safe(std::make_shared<Counting>());
    std::vector<int> seen;
    // Counting itself has no false result, so this loop ends only because the wrapper answers
    // false when the inner call throws.
    while (safe.MoveNext())
        seen.push_back(*safe.Current());
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(safe.HasError());
    EXPECT_FALSE(safe.Succeeded());
    EXPECT_THROW(std::rethrow_exception(safe.Error()), std::runtime_error);
    EXPECT_TRUE(log.Contains(engine::LogType::Exception, "fourth"));

    // Clears the kept error but leaves the position alone.
    safe.Reset();
    EXPECT_TRUE(safe.Succeeded());
    EXPECT_EQ(safe.Current(), 3);  // the inner enumerator is not reset

    // A null inner enumerator acts as an empty sequence: no value and no error.
    SafeEnumerator<Counting> empty(nullptr);
    EXPECT_FALSE(empty.MoveNext());
    EXPECT_EQ(empty.Current(), std::nullopt);
    EXPECT_TRUE(empty.Succeeded());
}

}  // namespace
}  // namespace orvo
