/*
 * Checks a queue that carries work from other threads to the thread that drains it. Callables go
 * in through Post, Drain runs the ones waiting and returns how many it ran, and Pending tells how
 * many are left. The tests build a local queue each, so no items pass from one test to another.
 */
#include "engine/util/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

TEST(MainThreadQueueTest, ItemsFromManyThreadsRunOnTheDrainingThread) {
    MainThreadQueue queue;
    constexpr int kThreads = 8;
    constexpr int kItems = 2000;
    // Holds the posters back until all eight threads exist, so their posts overlap each other and
    // the draining below.
    std::atomic<bool> go{false};
    int ran = 0;  // only touched by the draining thread
    bool allOnMain = true;
    const auto mainId = std::this_thread::get_id();
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&] {
            while (!go)
                std::this_thread::yield();
            for (int i = 0; i < kItems; ++i) {
                queue.Post([&] {
                    ++ran;
                    allOnMain = allOnMain && std::this_thread::get_id() == mainId;
                });
            }
        });
    }
    go = true;
    int drained = 0;
    while (drained < kThreads * kItems)
        drained += queue.Drain();
    for (auto& thread : posters)
        thread.join();
    // Nothing may be left here: the loop above stopped at 8 * 2000 = 16000, so any item run twice
    // would push the total past it.
    drained += queue.Drain();
    EXPECT_EQ(drained, kThreads * kItems);
    EXPECT_EQ(ran, kThreads * kItems);
    EXPECT_TRUE(allOnMain);
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(MainThreadQueueTest, ItemsPostedWhileDrainingWaitForTheNextDrain) {
    MainThreadQueue queue;
    std::vector<int> order;
    queue.Post([&] {
        order.push_back(1);
        queue.Post([&] { order.push_back(3); });
        EXPECT_EQ(queue.Drain(), 0);  // nested drains run nothing
    });
    queue.Post([&] { order.push_back(2); });
    EXPECT_EQ(queue.Drain(), 2);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(queue.Drain(), 0);
}

TEST(MainThreadQueueTest, ThrowingItemsAreLoggedAndTheRestRun) {
    LogCapture capture;
    MainThreadQueue queue;
    int after = 0;
    queue.Post([] { throw InvalidOperationException("item failed"); });
    queue.Post([] { throw 42; });
    queue.Post([&] { ++after; });
    // Items that throw still count as run, so two throwing and one normal item give 3.
    EXPECT_EQ(queue.Drain(), 3);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(capture.Contains(LogType::Exception, "InvalidOperationException: item failed"));
    // The thrown int has no message to print and is logged as a plain Error, while the engine
    // exception above goes under Exception.
    EXPECT_EQ(capture.Count(LogType::Error), 1);
    EXPECT_THROW(queue.Post(nullptr), ArgumentNullException);
    EXPECT_EQ(&MainThreadQueue::Instance(), &MainThreadQueue::Instance());
}

}  // namespace
}  // namespace engine
