/*
 * Checks in which frame and phase the different waits let a coroutine go on. CoroutineTestFrame
 * supplies a manual clock and runs the passes in a fixed order: fixed step, Update, coroutine
 * pass, end of frame. The coroutines note the frame they resume in or count their resumes, and the
 * tests compare that with values worked out from 0.25 s frames. Later tests cover repeated waits,
 * a NaN duration, and coroutines started while another one is running.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/CoroutineScheduler.h"
#include "engine/coroutine/CoroutineTestFrame.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

using testing_support::CoroutineTestFrame;
using testing_support::Phase;

// Records when the coroutine under test went on after its wait.
struct Probe {
    CoroutineTestFrame* frame = nullptr;
    // These values stay as they are when the wait never ends, and the table's "never" cases expect
    // exactly them.
    int resumedFrame = -1;
    Phase resumedPhase = Phase::Setup;

    void Record() {
        resumedFrame = frame->frame;
        resumedPhase = frame->phase;
    }
};

// The wait is taken by value, so it lives in the coroutine frame until it is over; a plain nullptr
// fits as well.
template <class Wait>
Coroutine AwaitThenRecord(Probe& probe, Wait wait) {
    co_await wait;
    probe.Record();
}

// Keeps waiting for the given number of polls.
class PollCounter : public CustomYieldInstruction {
  public:
    explicit PollCounter(int waitingPolls) : waitingPolls_(waitingPolls) {}
    // PollCounter(2) answers true when awaited in frame 1 and again in frame 2, then false in
    // frame 3: a wait begun in Update is not polled in that same frame's pass.
    bool keepWaiting() override { return polls_++ < waitingPolls_; }

  private:
    int waitingPolls_;
    int polls_ = 0;
};

struct WaitCase {
    std::string name;
    double timeScale;
    // A factory, so that the coroutine and its wait are built in frame 1's Update and not when the
    // table is filled.
    std::function<Coroutine(Probe&)> make;
    int expectedFrame;  // -1: never within the frames run
    Phase expectedPhase;
};

TEST(CoroutineWaitsTest, EachWaitResumesInItsPhaseAndFrame) {
    // WaitForSeconds(0.5) at scale 1 is over at 0.25 + 0.5 = 0.75, the clock of frame 3. At scale
    // 0.5 it starts at 0.125 and is over at 0.625, reached in frame 5. At scale 0 the clock stands
    // still, so a wait above zero never ends.
    constexpr int kNever = -1;
    // Frames last 0.25 s of real time; the coroutine starts in Update of frame 1, when the
    // scaled clock reads 0.25 x scale and the real clock 0.25.
    const std::vector<WaitCase> cases = {
        {"NextFrame", 1.0, [](Probe& p) { return AwaitThenRecord(p, NextFrame{}); }, 2,
         Phase::Coroutines},
        {"nullptr", 1.0, [](Probe& p) { return AwaitThenRecord(p, nullptr); }, 2,
         Phase::Coroutines},
        {"NextFrame at scale 0", 0.0, [](Probe& p) { return AwaitThenRecord(p, NextFrame{}); }, 2,
         Phase::Coroutines},
        {"WaitForSeconds 0.5", 1.0,
         [](Probe& p) { return AwaitThenRecord(p, WaitForSeconds(0.5f)); }, 3, Phase::Coroutines},
        {"WaitForSeconds 0.5 at scale 0.5", 0.5,
         [](Probe& p) { return AwaitThenRecord(p, WaitForSeconds(0.5f)); }, 5, Phase::Coroutines},
        {"WaitForSeconds 0.5 at scale 0", 0.0,
         [](Probe& p) { return AwaitThenRecord(p, WaitForSeconds(0.5f)); }, kNever, Phase::Setup},
        {"WaitForSeconds 0 at scale 0", 0.0,
         [](Probe& p) { return AwaitThenRecord(p, WaitForSeconds(0.0f)); }, 2, Phase::Coroutines},
        {"WaitForSeconds negative", 1.0,
         [](Probe& p) { return AwaitThenRecord(p, WaitForSeconds(-1.0f)); }, 2, Phase::Coroutines},
        {"WaitForSeconds infinite", 1.0,
         [](Probe& p) {
             // Infinity is accepted and leaves the coroutine waiting, unlike NaN, which ends it.
             return AwaitThenRecord(p, WaitForSeconds(std::numeric_limits<float>::infinity()));
         },
         kNever, Phase::Setup},
        {"WaitForSecondsRealtime 0.5 at scale 0", 0.0,
         [](Probe& p) { return AwaitThenRecord(p, WaitForSecondsRealtime(0.5f)); }, 3,
         Phase::Coroutines},
        {"WaitUntil frame 3", 1.0,
         [](Probe& p) {
             return AwaitThenRecord(p, WaitUntil([&p] { return p.frame->frame >= 3; }));
         },
         3, Phase::Coroutines},
        {"WaitUntil already true", 1.0,
         [](Probe& p) { return AwaitThenRecord(p, WaitUntil([] { return true; })); }, 1,
         Phase::Update},
        {"WaitWhile before frame 3", 0.0,
         [](Probe& p) {
             return AwaitThenRecord(p, WaitWhile([&p] { return p.frame->frame < 3; }));
         },
         3, Phase::Coroutines},
        {"WaitWhile already false", 1.0,
         [](Probe& p) { return AwaitThenRecord(p, WaitWhile([] { return false; })); }, 1,
         Phase::Update},
        {"custom wait, 2 more polls", 0.0,
         [](Probe& p) { return AwaitThenRecord(p, PollCounter(2)); }, 3, Phase::Coroutines},
        {"custom wait already over", 1.0,
         [](Probe& p) { return AwaitThenRecord(p, PollCounter(0)); }, 1, Phase::Update},
        {"WaitForEndOfFrame", 1.0, [](Probe& p) { return AwaitThenRecord(p, WaitForEndOfFrame{}); },
         1, Phase::EndOfFrame},
        {"WaitForEndOfFrame at scale 0", 0.0,
         [](Probe& p) { return AwaitThenRecord(p, WaitForEndOfFrame{}); }, 1, Phase::EndOfFrame},
        {"WaitForFixedUpdate", 1.0,
         [](Probe& p) { return AwaitThenRecord(p, WaitForFixedUpdate{}); }, 2, Phase::Fixed},
        {"WaitForFixedUpdate at scale 0", 0.0,
         [](Probe& p) { return AwaitThenRecord(p, WaitForFixedUpdate{}); }, kNever, Phase::Setup},
    };
    for (const WaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        CoroutineTestFrame f;
        f.timeScale = c.timeScale;
        Probe probe{&f};
        CoroutineHandle handle;
        // Starting in Update puts the wait in mid-frame. Frame 1's fixed pass is already over, so
        // WaitForFixedUpdate resumes in frame 2, while the end of frame 1 is still to come, so
        // WaitForEndOfFrame resumes there.
        f.onUpdate = [&] {
            if (f.frame == 1) handle = f.scheduler.Start(c.make(probe), 1);
        };
        // The latest expected resume is in frame 5, so eight frames leave room to tell a late one
        // from none.
        f.Steps(8);
        EXPECT_EQ(probe.resumedFrame, c.expectedFrame);
        EXPECT_EQ(probe.resumedPhase, c.expectedPhase);
        EXPECT_EQ(f.scheduler.IsRunning(handle), c.expectedFrame == kNever);
    }
}

Coroutine CountFrames(int& count) {
    for (;;) {
        co_await NextFrame{};
        ++count;
    }
}

Coroutine CountFixedSteps(int& count) {
    for (;;) {
        co_await WaitForFixedUpdate{};
        ++count;
    }
}

Coroutine CountEndsOfFrame(int& count) {
    for (;;) {
        co_await WaitForEndOfFrame{};
        ++count;
    }
}

TEST(CoroutineWaitsTest, RepeatedWaitsResumeOncePerPass) {
    CoroutineTestFrame f;
    int frames = 0;
    int fixedSteps = 0;
    int ends = 0;
    f.scheduler.Start(CountFrames(frames), 1);
    f.scheduler.Start(CountFixedSteps(fixedSteps), 1);
    f.scheduler.Start(CountEndsOfFrame(ends), 1);
    f.Steps(5);
    // Two fixed passes in one frame resume the fixed waiter twice.
    f.scheduler.RunAfterFixedUpdate();
    f.scheduler.RunAfterFixedUpdate();
    EXPECT_EQ(frames, 5);
    // One fixed pass in each of the five frames plus the two extra ones, which leave the other two
    // counts alone.
    EXPECT_EQ(fixedSteps, 7);
    EXPECT_EQ(ends, 5);
}

Coroutine WaitSecondsWith(float seconds) {
    co_await WaitForSeconds(seconds);
}

TEST(CoroutineWaitsTest, NaNWaitIsRefusedAndEndsTheCoroutine) {
    // Set up before Start, because the coroutine fails inside that call: the exception is logged
    // there and does not reach the caller.
    LogCapture capture;
    CoroutineTestFrame f;
    const CoroutineHandle handle =
        f.scheduler.Start(WaitSecondsWith(std::numeric_limits<float>::quiet_NaN()), 1);
    EXPECT_FALSE(f.scheduler.IsRunning(handle));
    EXPECT_TRUE(capture.Contains(LogType::Exception, "ArgumentException: WaitForSeconds"));
}

Coroutine AwaitPhase(int phase, int& frameResumed, const int& frame) {
    switch (phase) {
        case 0:
            co_await WaitForFixedUpdate{};
            break;
        case 1:
            co_await NextFrame{};
            break;
        default:
            co_await WaitForEndOfFrame{};
            break;
    }
    frameResumed = frame;
}

// The nested wait ends and the Start follows in the same pass, so the new coroutine begins to wait
// for a phase that is being served right now. ownFrame only gives AwaitPhase somewhere to write.
Coroutine StartAnotherInPhase(CoroutineScheduler& scheduler, int phase, int& frameResumed,
                              const int& frame) {
    int ownFrame = 0;
    co_await AwaitPhase(phase, ownFrame, frame);
    scheduler.Start(AwaitPhase(phase, frameResumed, frame), 1);
}

TEST(CoroutineWaitsTest, ACoroutineStartedDuringAPassWaitsForTheNextOne) {
    for (const int phase : {0, 1, 2}) {
        SCOPED_TRACE(phase);
        CoroutineTestFrame f;
        int frameResumed = 0;
        f.scheduler.Start(StartAnotherInPhase(f.scheduler, phase, frameResumed, f.frame), 1);
        f.Steps(3);
        // The starter resumes in frame 1's pass; what it starts resumes in frame 2's.
        EXPECT_EQ(frameResumed, 2);
    }
}

Coroutine RecordEachFrame(std::vector<int>& frames, const int& frame, bool nextFrame) {
    for (int i = 0; i < 3; ++i) {
        if (nextFrame) {
            co_await NextFrame{};
        } else {
            co_await WaitForSeconds(0.6f);
        }
        frames.push_back(frame);
    }
}

// Start runs the inner coroutine to its first wait while the outer one is still executing. The two
// use different kinds of wait, so a wait recorded for the wrong coroutine would show in the frame
// numbers.
Coroutine StartThenWait(CoroutineScheduler& scheduler, std::vector<int>& outer,
                        std::vector<int>& inner, const int& frame, bool outerNextFrame) {
    scheduler.Start(RecordEachFrame(inner, frame, !outerNextFrame), 2);
    co_await RecordEachFrame(outer, frame, outerNextFrame);
}

TEST(CoroutineWaitsTest, ACoroutineStartedInsideAnotherKeepsItsOwnWait) {
    // 0.25 s frames: next-frame waits resume in frames 1, 2, 3; 0.6 s waits in 3, 6, 9.
    const std::vector<int> everyFrame{1, 2, 3};
    // A wait counts from the resume before it: due at 0.6, seen at 0.75 (frame 3); then due at
    // 1.35, seen at 1.5 (frame 6); then due at 2.1, seen at 2.25 (frame 9).
    const std::vector<int> timed{3, 6, 9};
    for (const bool outerNextFrame : {true, false}) {
        SCOPED_TRACE(outerNextFrame);
        CoroutineTestFrame f;
        std::vector<int> outer;
        std::vector<int> inner;
        f.scheduler.Start(StartThenWait(f.scheduler, outer, inner, f.frame, outerNextFrame), 1);
        f.Steps(9);
        EXPECT_EQ(outer, outerNextFrame ? everyFrame : timed);
        EXPECT_EQ(inner, outerNextFrame ? timed : everyFrame);
    }
}

}  // namespace
}  // namespace engine
