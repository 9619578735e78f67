#include "engine/platform/FramePacer.h"

#include <gtest/gtest.h>

#include <algorithm>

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

TEST(FramePacerTest, WindowsArePacedToTheTargetOrTheDisplaysRefreshWhicheverIsLower) {
    struct Case {
        int target;
        int refresh;
        int paced;
    };
    const Case cases[] = {
        {50, 60, 50}, {120, 60, 60}, {-1, 60, 60},  {0, 144, 144},
        {-1, 0, 60},  {30, 0, 30},   {100, -1, 60},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FramePacer::PacedRate(c.target, c.refresh), c.paced)
            << c.target << " fps on " << c.refresh << " Hz";
    }
    // No target on a 60 Hz display without vsync: frames of 1 ms wait out the rest of 1/60 s
    // instead of running at hundreds of frames per second.
    FramePacer pacer;
    Clock::time_point t{};
    const int rate = FramePacer::PacedRate(-1, 60);
    t += 1ms;
    EXPECT_EQ(pacer.NextWait(rate, t), FramePacer::Interval(60));
    t += FramePacer::Interval(60) + 1ms;
    EXPECT_EQ(pacer.NextWait(rate, t), FramePacer::Interval(60) - 1ms);
    EXPECT_GT(FramePacer::Interval(60), 16ms);
    EXPECT_LT(FramePacer::Interval(60), 17ms);
}

TEST(FramePacerTest, WithVsyncThePacerRunsJustAheadOfTheDisplay) {
    using std::chrono::duration_cast;
    const auto exact = FramePacer::Interval(60);
    EXPECT_EQ(FramePacer::WindowInterval(-1, 60, false), exact);
    EXPECT_EQ(FramePacer::WindowInterval(-1, 60, true),
              duration_cast<Clock::duration>(std::chrono::duration<double>(0.99 / 60)));
    EXPECT_EQ(FramePacer::WindowInterval(50, 60, true), FramePacer::Interval(50))
        << "a target below the refresh is the target";
    // A display reported as 60 Hz that refreshes at 60.4 Hz: presenting returns on its beat,
    // 8 ms after a frame's work began. Paced at exactly 60 fps the loop would drift behind the
    // display and wait past a refresh; just ahead of it, it never waits behind vsync.
    const auto refresh = duration_cast<Clock::duration>(std::chrono::duration<double>(1 / 60.4));
    for (const bool vsync : {true, false}) {
        FramePacer pacer;
        Clock::time_point beat{};
        Clock::duration longest{};
        for (int frame = 0; frame < 2000; ++frame) {
            beat += refresh;
            const auto wait = pacer.NextWait(FramePacer::WindowInterval(-1, 60, vsync), beat);
            if (frame > 0) longest = std::max(longest, wait);
            // Work and the wait past the beat run into the next refresh: a frame lost.
            if (wait + 8ms > refresh) beat += refresh;
        }
        if (vsync) {
            EXPECT_EQ(longest, 0ms);
        } else {
            EXPECT_GT(longest, refresh - 8ms) << "without the margin a frame is lost now and then";
        }
    }
}

}  // namespace
}  // namespace engine
