#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

using namespace std::chrono_literals;
using Clock = FramePacer::Clock;

TEST(FramePacerTest, PacesToTheRateAndStartsAfreshWhenFarBehind) {
    FramePacer pacer;
    Clock::time_point t{};
    // A frame that took 5 ms at 50 fps waits out the rest of its 20 ms.
    t += 5ms;
    EXPECT_EQ(pacer.NextWait(50, t), 20ms);
    t += 20ms + 5ms;  // woke on time, next frame again took 5 ms
    EXPECT_EQ(pacer.NextWait(50, t), 15ms);
    // A slow frame (30 ms) eats into the next one instead of drifting the schedule.
    t += 15ms + 30ms;
    EXPECT_EQ(pacer.NextWait(50, t), 0ms);
    t += 5ms;
    EXPECT_EQ(pacer.NextWait(50, t), 5ms);
    // A stall of a second does not cause a burst of catch-up frames.
    t += 5ms + 1s;
    EXPECT_EQ(pacer.NextWait(50, t), 0ms);
    t += 2ms;
    EXPECT_EQ(pacer.NextWait(50, t), 18ms);
}

TEST(FramePacerTest, UnlimitedRatesNeverWaitAndRateChangesRestart) {
    FramePacer pacer;
    Clock::time_point t{};
    for (int rate : {-1, 0})
        EXPECT_EQ(pacer.NextWait(rate, t), 0ms) << rate;
    EXPECT_EQ(pacer.NextWait(100, t), 10ms);
    t += 1ms;
    EXPECT_EQ(pacer.NextWait(50, t), 20ms) << "a new rate counts from now";
    t += 1ms;
    EXPECT_EQ(pacer.NextWait(-1, t), 0ms);
    EXPECT_EQ(pacer.NextWait(50, t), 20ms) << "back from unlimited, no stale deadline";
}

}  // namespace
}  // namespace engine
