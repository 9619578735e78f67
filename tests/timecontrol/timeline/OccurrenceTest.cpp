/*
 * Tests occurrences, pairs of a forward and a backward action placed at a time, which run when
 * time passes them and are undone when it comes back. The first half drives an OccurrenceSchedule
 * by hand, with the fixture keeping the time and scale, and reads the results from a log of
 * "+name" and "-name" entries. A randomised test then compares the schedule with a simple list
 * model. The remaining tests go through a Timeline, where stepped frames and the world clock's
 * scale move the time.
 */
#include "timecontrol/timeline/OccurrenceSchedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "tests/timecontrol/TimeControlTest.h"
#include "timecontrol/TimeControlException.h"

namespace timecontrol {
namespace {

// A schedule driven by hand: the tests set the time and scale themselves.
class OccurrenceScheduleTest : public ::testing::Test {
  protected:
    // The actions capture the fixture and write to its log, so an occurrence from here may be run
    // only while the fixture exists.
    std::shared_ptr<TwoWayOccurrence> Logged(const std::string& name) {
        return std::make_shared<TwoWayOccurrence>([this, name] { log.push_back("+" + name); },
                                                  [this, name] { log.push_back("-" + name); });
    }
    // The schedule keeps no clock of its own that tests could rely on: the current time and scale
    // are handed in with each placement, and they decide whether the occurrence is pending, done
    // or run at once.
    void Place(const std::shared_ptr<Occurrence>& occurrence, float time, bool repeatable = true) {
        schedule.Schedule(occurrence, time, repeatable, now, scale);
    }
    void RunTo(float time) {
        // The time is set before triggering because actions may call Place, which must see the new
        // time. The old one stays in previous until the end to give the direction; moving to the
        // same time triggers nothing.
        now = time;
        if (time > previous) schedule.TriggerForward(now);
        if (time < previous) schedule.TriggerBackward(now);
        previous = time;
    }

    OccurrenceSchedule schedule;
    std::vector<std::string> log;
    float now = 0.0f;
    float previous = 0.0f;
    float scale = 1.0f;
};

using Log = std::vector<std::string>;

TEST_F(OccurrenceScheduleTest, RunForwardsInTimeOrderAndUndoInReverse) {
    Place(Logged("c"), 3.0f);
    Place(Logged("a"), 1.0f);
    Place(Logged("b"), 2.0f);
    RunTo(2.5f);
    EXPECT_EQ(log, (Log{"+a", "+b"}));
    // Only c is left to run, as a and b are already done and must not repeat on the way to 10.
    RunTo(10.0f);
    RunTo(0.5f);
    EXPECT_EQ(log, (Log{"+a", "+b", "+c", "-c", "-b", "-a"}));
}

TEST_F(OccurrenceScheduleTest, EqualTimesRunInSchedulingOrderAndUndoInReverse) {
    Place(Logged("a"), 1.0f);
    Place(Logged("b"), 1.0f);
    Place(Logged("c"), 1.0f);
    // Stopping exactly on the shared time is enough to run all three; a forward trigger includes
    // its end time.
    RunTo(1.0f);
    RunTo(0.0f);
    RunTo(1.0f);
    EXPECT_EQ(log, (Log{"+a", "+b", "+c", "-c", "-b", "-a", "+a", "+b", "+c"}));
}

struct RepeatCase {
    bool repeatable;
    Log expected;
    int countAfter;
};

TEST_F(OccurrenceScheduleTest, OnlyRepeatableOccurrencesRunAgainAfterBeingUndone) {
    const RepeatCase cases[] = {
        {true, {"+x", "-x", "+x"}, 1},
        {false, {"+x", "-x"}, 0},
    };
    for (const RepeatCase& c : cases) {
        // Each case has its own schedule, since a repeatable occurrence stays held after the last
        // trigger and would affect the next case.
        OccurrenceSchedule fresh;
        log.clear();
        auto x = Logged("x");
        fresh.Schedule(x, 1.0f, c.repeatable, 0.0f, 1.0f);
        fresh.TriggerForward(2.0f);
        fresh.TriggerBackward(0.0f);
        fresh.TriggerForward(2.0f);
        EXPECT_EQ(log, c.expected) << c.repeatable;
        EXPECT_EQ(fresh.Count(), c.countAfter);
        // Undoing an occurrence that is not repeatable removes it, so it no longer counts as
        // scheduled even though the test still owns it.
        EXPECT_EQ(x->IsScheduled(), c.countAfter == 1);
    }
}

TEST_F(OccurrenceScheduleTest, AtTheCurrentTimeItRunsAtOnceInTheScalesDirection) {
    // Both are set so that the later move to 4 counts as going backwards; with previous left at 0
    // it would trigger forwards.
    now = previous = 5.0f;
    Place(Logged("now"), 5.0f);
    EXPECT_EQ(log, Log{"+now"});
    scale = -1.0f;
    // With a negative scale the backward action runs on placement. Although not repeatable, the
    // occurrence stays, as the later "+back" shows.
    Place(Logged("back"), 5.0f, false);
    EXPECT_EQ(log, (Log{"+now", "-back"}));
    // Undone at once, the occurrence waits ahead: it runs when time comes forward again.
    RunTo(4.0f);
    // Going to 4 undoes only "now", because "back" is already undone. On the way to 6 both are
    // pending at 5 and run in the order they were placed.
    RunTo(6.0f);
    EXPECT_EQ(log, (Log{"+now", "-back", "-now", "+now", "+back"}));
}

TEST_F(OccurrenceScheduleTest, PastAndFutureTimesWaitForTheTimeToCrossThem) {
    now = previous = 5.0f;
    Place(Logged("past"), 4.0f);
    Place(Logged("future"), 6.0f);
    EXPECT_TRUE(log.empty());
    // An occurrence placed before the current time counts as done without having run, so its first
    // action is the backward one, at 4 on the way to 3.
    RunTo(3.0f);
    RunTo(7.0f);
    EXPECT_EQ(log, (Log{"-past", "+past", "+future"}));
}

TEST_F(OccurrenceScheduleTest, AnOccurrenceScheduledByAnActionAtThatMomentRunsOnceAndIsUndone) {
    auto inner = Logged("inner");
    auto outer = std::make_shared<TwoWayOccurrence>(
        [&] {
            log.push_back("+outer");
            // The inner occurrence is placed at the current time, 1.5, not at the outer one's 1.0.
            // It runs inside this call, and the trigger still in progress must not run it again.
            Place(inner, now);
        },
        [&] { log.push_back("-outer"); });
    Place(outer, 1.0f);
    RunTo(1.5f);
    EXPECT_EQ(log, (Log{"+outer", "+inner"}));
    // Undoing goes by time, so the inner one at 1.5 comes before the outer one at 1.0. Both are
    // repeatable and remain held.
    RunTo(0.0f);
    EXPECT_EQ(log, (Log{"+outer", "+inner", "-inner", "-outer"}));
    EXPECT_EQ(schedule.Count(), 2);
}

TEST_F(OccurrenceScheduleTest, MovingAnOccurrenceCancelsItsOldPlacement) {
    auto x = Logged("x");
    Place(x, 1.0f);
    RunTo(2.0f);
    // Moved ahead after it ran: held once, pending, runs once more when reached.
    Place(x, 3.0f);
    EXPECT_EQ(schedule.Count(), 1);
    // Moving x from the past to the future also clears its done state. It is not undone for that,
    // so the log gets no "-x" until time really runs back.
    EXPECT_EQ(schedule.NextBackward(), nullptr);
    EXPECT_EQ(schedule.NextForward(), x.get());
    RunTo(4.0f);
    RunTo(0.0f);
    EXPECT_EQ(log, (Log{"+x", "+x", "-x"}));
}

TEST_F(OccurrenceScheduleTest, CancelRunsNothingAndRaisesForAnUnscheduledOccurrence) {
    auto x = Logged("x");
    Place(x, 1.0f, false);
    RunTo(2.0f);
    // Cancelling a done occurrence drops it without its backward action, and the run back to 0
    // then has nothing to undo.
    schedule.Cancel(*x);
    RunTo(0.0f);
    EXPECT_EQ(log, Log{"+x"});
    // The two ways of cancelling differ only in how they report an occurrence that is not held:
    // one returns false, the other throws.
    EXPECT_FALSE(schedule.TryCancel(*x));
    EXPECT_THROW(schedule.Cancel(*x), TimeControlException);
}

TEST_F(OccurrenceScheduleTest, AThrowingActionStaysDueAndStopsTheTrigger) {
    int attempts = 0;
    auto failing = std::make_shared<TwoWayOccurrence>(
        [&] {
            // Only the first attempt throws, so the second trigger can show that the occurrence
            // was kept as pending.
            if (++attempts == 1) throw std::runtime_error("first try fails");
            log.push_back("+failing");
        },
        [] {});
    Place(failing, 1.0f);
    Place(Logged("later"), 1.5f);
    now = 2.0f;
    EXPECT_THROW(schedule.TriggerForward(now), std::runtime_error);
    EXPECT_TRUE(log.empty());
    // The later occurrence was due as well, at 1.5 with the time at 2, but running it past the
    // failed one would break the time order. Repeating the same trigger then runs both.
    EXPECT_EQ(schedule.NextForward(), failing.get());
    schedule.TriggerForward(now);
    EXPECT_EQ(log, (Log{"+failing", "+later"}));
}

TEST_F(OccurrenceScheduleTest, InvalidInputIsRefused) {
    EXPECT_THROW(Place(nullptr, 1.0f), engine::NullReferenceException);
    // NaN compares neither before nor after another time, so it could have no place in the order.
    EXPECT_THROW(Place(Logged("nan"), std::nanf("")), engine::ArgumentException);
    // Empty actions are accepted when scheduled and raise only when the trigger calls them. The
    // count of 1 shows that this occurrence stays held and that the two refused ones were never
    // added.
    auto empty = std::make_shared<TwoWayOccurrence>(ForwardAction{}, BackwardAction{});
    Place(empty, 1.0f);
    EXPECT_THROW(schedule.TriggerForward(2.0f), engine::NullReferenceException);
    EXPECT_EQ(schedule.Count(), 1);
}

TEST_F(OccurrenceScheduleTest, AnOccurrenceOutlivingItsScheduleIsUnscheduled) {
    auto x = Logged("x");
    {
        OccurrenceSchedule shortLived;
        shortLived.Schedule(x, 1.0f, true, 0.0f, 1.0f);
        EXPECT_TRUE(x->IsScheduled());
    }
    EXPECT_FALSE(x->IsScheduled());
    // Asking another schedule must be harmless too: x belongs to none now, so the answer is simply
    // false.
    EXPECT_FALSE(schedule.TryCancel(*x));
}

TEST_F(OccurrenceScheduleTest, EqualTimesMixedWithOthersUndoInExactReverseOrder) {
    // Scheduled out of time order, some repeatedly at one time, and moved once.
    auto moved = Logged("moved");
    Place(Logged("b1"), 2.0f);
    Place(moved, 2.0f);
    Place(Logged("a"), 1.0f);
    Place(Logged("b2"), 2.0f);
    Place(Logged("c"), 3.0f);
    Place(Logged("b3"), 2.0f);
    Place(moved, 2.0f);  // moved to its own time: now the last scheduled there
    RunTo(5.0f);
    RunTo(0.0f);
    // The times order a, the group at 2.0 and c; the order of placement decides within the group.
    // The second half is the exact mirror of the first.
    EXPECT_EQ(log, (Log{"+a", "+b1", "+b2", "+b3", "+moved", "+c", "-c", "-moved", "-b3", "-b2",
                        "-b1", "-a"}));
}

TEST_F(OccurrenceScheduleTest, CancelAndMoveWhilePendingOrDone) {
    auto early = Logged("early");
    auto late = Logged("late");
    auto cancelled = Logged("cancelled");
    Place(early, 1.0f);
    Place(cancelled, 2.0f);
    Place(late, 3.0f);
    schedule.Cancel(*cancelled);
    EXPECT_FALSE(cancelled->IsScheduled());
    // At time 0 this is still a future placement, so early stays pending and now follows late: the
    // run to 5 logs late at 3 and early at 4.
    Place(early, 4.0f);  // pending moved past late
    RunTo(5.0f);
    // At time 5 the new place at 0.5 is still in the past, so late remains done and runs nothing.
    // It now lies before early, which becomes the next to undo.
    Place(late, 0.5f);  // done moved before the others, still done
    EXPECT_EQ(schedule.NextBackward(), early.get());
    EXPECT_TRUE(schedule.TryCancel(*early));
    EXPECT_EQ(schedule.NextBackward(), late.get());
    RunTo(0.0f);
    // There is no "-early" because it was cancelled while done. Undone but repeatable, late is
    // still held and pending again.
    EXPECT_EQ(log, (Log{"+late", "+early", "-late"}));
    EXPECT_EQ(schedule.Count(), 1);
    EXPECT_EQ(schedule.NextForward(), late.get());
}

TEST_F(OccurrenceScheduleTest, AnOccurrenceOnlyTheScheduleHoldsCanBeCancelled) {
    int destroyed = 0;
    // The deleter counts instead of freeing, as the pointer refers to a local variable. It runs
    // when the last copy of guard goes, which here means when the occurrence and its actions are
    // destroyed.
    auto guard = std::shared_ptr<int>(&destroyed, [](int* count) { ++*count; });
    Occurrence* raw = nullptr;
    {
        auto x = std::make_shared<TwoWayOccurrence>([guard] {}, [guard] {});
        raw = x.get();
        Place(x, 1.0f);
    }
    guard.reset();
    // The test has given up its own references, so a count of 0 proves that the schedule keeps the
    // occurrence alive and raw valid.
    EXPECT_EQ(destroyed, 0);
    // This releases the last owner, so raw dangles afterwards and must not be used again.
    EXPECT_TRUE(schedule.TryCancel(*raw));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(schedule.Count(), 0);
}

TEST_F(OccurrenceScheduleTest, AnEarlierOccurrencePlacedByAnActionRunsInTheSameTrigger) {
    // The action moves the clock back and places another occurrence before its own time.
    auto inner = Logged("inner");
    auto outer = std::make_shared<TwoWayOccurrence>(
        [&] {
            log.push_back("+outer");
            now = 0.5f;
            // With the time set back to 0.5, a placement at 0.8 is in the future and waits,
            // although it lies before the outer occurrence now running. The trigger must look for
            // the next one anew after each action.
            Place(inner, 0.8f);
        },
        [&] { log.push_back("-outer"); });
    Place(outer, 1.0f);
    schedule.TriggerForward(2.0f);
    EXPECT_EQ(log, (Log{"+outer", "+inner"}));
    schedule.TriggerBackward(0.0f);
    // Undoing follows the times, not the order in which things ran: outer at 1.0 comes before
    // inner at 0.8.
    EXPECT_EQ(log, (Log{"+outer", "+inner", "-outer", "-inner"}));
}

TEST_F(OccurrenceScheduleTest, AnActionCancellingTheNextOccurrenceSkipsIt) {
    auto skipped = Logged("skipped");
    // The action removes the very occurrence that would come next, so a trigger working from a
    // list gathered beforehand would still run it.
    Place(std::make_shared<TwoWayOccurrence>([&] { schedule.Cancel(*skipped); }, [] {}), 1.0f);
    Place(skipped, 2.0f);
    Place(Logged("last"), 3.0f);
    RunTo(4.0f);
    EXPECT_EQ(log, Log{"+last"});
    EXPECT_EQ(schedule.Count(), 2);
}

// Random schedules, cancels, moves and time changes against a plain list kept in order by hand.
TEST_F(OccurrenceScheduleTest, AgreesWithAPlainOrderedListUnderRandomUse) {
    // The model's version of a held occurrence. Order grows with each placement and breaks ties
    // between equal times; done separates what can be undone from what is still to run.
    struct Model {
        std::string name;
        float time;
        std::uint64_t order;
        bool repeatable;
        bool done;
    };
    std::vector<Model> model;
    std::vector<std::shared_ptr<TwoWayOccurrence>> made;
    Log expected;
    std::size_t checked = 0;
    std::uint64_t order = 0;
    // The fixed seed repeats the same steps on every run with the same standard library, so a
    // failing step number can be reproduced.
    std::mt19937 random(11);
    // Gives 0 to n - 1, so n must be at least 1; that is why the first step always places an
    // occurrence while none has been made.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // Coarse times, so that many occurrences share one.
    auto someTime = [&] { return 0.5f * static_cast<float>(pick(40)); };
    auto before = [](const Model& a, const Model& b) {
        return a.time < b.time || (a.time == b.time && a.order < b.order);
    };
    auto find = [&](const std::string& name) {
        return std::find_if(model.begin(), model.end(),
                            [&](const Model& m) { return m.name == name; });
    };
    auto place = [&](const std::shared_ptr<TwoWayOccurrence>& x, const std::string& name,
                     float time, bool repeatable) {
        // A move is a removal and a new placement, giving the occurrence a new order number and
        // putting it last among those at the same time.
        if (auto it = find(name); it != model.end()) model.erase(it);
        Place(x, time, repeatable);
        Model m{name, time, order++, repeatable, time < now};
        if (time == now) {
            // At the current time the scale's sign decides: zero or above runs it and marks it
            // done, while below zero the backward action runs and it stays pending.
            m.done = scale >= 0.0f;
            expected.push_back((m.done ? "+" : "-") + name);
        }
        model.push_back(m);
    };
    for (int step = 0; step < 4000; ++step) {
        // Of ten equal chances, five place a new occurrence, one cancels, one moves and three
        // change the time.
        const int what = pick(10);
        if (what < 5 || made.empty()) {
            const std::string name = std::to_string(made.size());
            made.push_back(Logged(name));
            // One in eight goes to the current time, which would otherwise be hit rarely, and two
            // in three are repeatable.
            place(made.back(), name, pick(8) == 0 ? now : someTime(), pick(3) != 0);
        } else if (what == 5) {
            const int i = pick(static_cast<int>(made.size()));
            // The index in made is also the name. The one picked may already have been cancelled
            // or removed by an undo, and TryCancel must then return false.
            const std::string name = std::to_string(i);
            const bool held = find(name) != model.end();
            EXPECT_EQ(schedule.TryCancel(*made[static_cast<std::size_t>(i)]), held) << name;
            if (held) model.erase(find(name));
        } else if (what == 6) {
            const int i = pick(static_cast<int>(made.size()));
            // Moving one that is no longer held schedules it again, with the repeatable setting it
            // had before.
            place(made[static_cast<std::size_t>(i)], std::to_string(i), someTime(),
                  made[static_cast<std::size_t>(i)]->GetRepeatable());
        } else {
            const float to = someTime();
            // The scale follows the direction of travel, so a later placement at the current time
            // runs the way time last moved. Staying at the same time counts as forwards.
            scale = to >= now ? 1.0f : -1.0f;
            if (to > now) {
                for (;;) {
                    auto next = model.end();
                    for (auto it = model.begin(); it != model.end(); ++it) {
                        // Takes the earliest pending occurrence up to and including the target
                        // time, searching the whole list again for each one.
                        if (!it->done && it->time <= to &&
                            (next == model.end() || before(*it, *next)))
                            next = it;
                    }
                    if (next == model.end()) break;
                    next->done = true;
                    expected.push_back("+" + next->name);
                }
            } else if (to < now) {
                for (;;) {
                    auto next = model.end();
                    for (auto it = model.begin(); it != model.end(); ++it) {
                        // The target time is included going back as well: something done at 5 is
                        // undone by a move to 5. The swapped arguments of before pick the latest
                        // instead of the earliest.
                        if (it->done && it->time >= to &&
                            (next == model.end() || before(*next, *it)))
                            next = it;
                    }
                    if (next == model.end()) break;
                    expected.push_back("-" + next->name);
                    if (next->repeatable) {
                        next->done = false;
                    } else {
                        // Erasing makes iterators into the vector invalid, which is fine because
                        // the next pass searches from the beginning.
                        model.erase(next);
                    }
                }
            }
            // The model has been brought up to date first; the schedule now makes the same move
            // and the logs are compared.
            RunTo(to);
        }
        // Only what this step added: the logs grow long.
        ASSERT_EQ(
            Log(log.begin() + static_cast<std::ptrdiff_t>(checked), log.end()),
            Log(expected.begin() + static_cast<std::ptrdiff_t>(std::min(checked, expected.size())),
                expected.end()))
            << "step " << step;
        // The comparison has just shown both logs to be equally long, so one number marks the
        // checked part of each.
        checked = log.size();
        ASSERT_EQ(schedule.Count(), static_cast<int>(model.size())) << "step " << step;
    }
}

using TimelineOccurrenceTest = TimeControlTest;

TEST_F(TimelineOccurrenceTest, DoTwoWayRunsNowAndIsUndoneWhenTimeRunsBack) {
    Timeline* timeline = MakeTimeline();
    StepSeconds(1.0);
    int value = 0;
    timeline->DoTwoWay(
        false, [&] { value = 1; }, [&] { value = 0; });
    EXPECT_EQ(value, 1);
    StepSeconds(0.5);
    clock(WorldClockKey).LerpTimeScale(-1.0f, 0.0f);
    // Running back 0.6 seconds passes the moment 0.5 seconds ago at which the action ran. Not
    // being repeatable, the occurrence then leaves the schedule.
    StepSeconds(0.6);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(timeline->GetOccurrences().Count(), 0);
}

TEST_F(TimelineOccurrenceTest, PlanTwoWayRunsInTheFirstFrameThatReachesItsTime) {
    Timeline* timeline = MakeTimeline();
    StepFrames(2);
    const float due = timeline->GetTime() + 1.0f;
    // A negative time marks that the action has not run yet, since the timeline's own time is
    // above zero by then.
    float ranAt = -1.0f;
    timeline->PlanTwoWay(
        true, [&] { ranAt = timeline->GetTime(); }, [] {}, 1.0f);
    // The limit of one second past the due time ends the loop if the action never runs, and the
    // checks below then fail.
    while (ranAt < 0.0f && timeline->GetTime() < due + 1.0f)
        StepFrames(1);
    EXPECT_GE(ranAt, due);
    EXPECT_LT(ranAt, due + 0.02f);
    // A plan must lie ahead: zero, negative and NaN delays are all refused.
    for (float delay : {0.0f, -1.0f, std::nanf("")}) {
        EXPECT_THROW(timeline->PlanTwoWay(
                         true, [] {}, [] {}, delay),
                     TimeControlException)
            << delay;
    }
}

TEST_F(TimelineOccurrenceTest, OneWayOccurrencesWarnWhenRewoundAndLeave) {
    Timeline* timeline = MakeTimeline();
    StepFrames(2);
    int runs = 0;
    timeline->PlanOneWay([&] { ++runs; }, 0.1f);
    StepSeconds(0.3);
    EXPECT_EQ(runs, 1);
    engine::LogCapture log;
    clock(WorldClockKey).LerpTimeScale(-1.0f, 0.0f);
    // Running back 0.4 seconds after 0.3 forwards crosses the planned time. Having no backward
    // action, the occurrence logs a warning instead, and it is gone when the 0.6 seconds forwards
    // pass that time again.
    StepSeconds(0.4);
    EXPECT_EQ(log.Count(engine::LogType::Warning, "cannot be reverted"), 1);
    clock(WorldClockKey).LerpTimeScale(1.0f, 0.0f);
    StepSeconds(0.6);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimelineOccurrenceTest, StatefulOccurrencesHandTheirForwardResultBack) {
    Timeline* timeline = MakeTimeline();
    StepFrames(2);
    int counter = 10;
    std::vector<int> undone;
    // Returning counter++ gives each pass its own state: 10 on the first and 11 on the second. The
    // backward action must receive the one from the pass being undone, and the occurrence keeps
    // the last.
    auto occurrence = timeline->PlanWithState<int>(
        true, [&] { return counter++; }, [&](int state) { undone.push_back(state); }, 0.1f);
    for (int pass = 0; pass < 2; ++pass) {
        clock(WorldClockKey).LerpTimeScale(1.0f, 0.0f);
        StepSeconds(0.3);
        clock(WorldClockKey).LerpTimeScale(-1.0f, 0.0f);
        StepSeconds(0.3);
    }
    EXPECT_EQ(undone, (std::vector<int>{10, 11}));
    EXPECT_EQ(occurrence->GetState(), 11);
}

TEST_F(TimelineOccurrenceTest, NothingRunsWhileTheScaleIsZero) {
    Timeline* timeline = MakeTimeline();
    StepFrames(2);
    int runs = 0;
    timeline->PlanTwoWay(
        false, [&] { ++runs; }, [] {}, 0.04f);
    clock(WorldClockKey).LerpTimeScale(0.0f, 0.0f);
    StepFrames(1);
    // Setting the time jumps past the planned moment without any time flowing, so the action may
    // run only once the scale is positive again.
    timeline->SetTime(timeline->GetTime() + 1.0f);  // due, but time stands still
    StepSeconds(0.5);
    EXPECT_EQ(runs, 0);
    clock(WorldClockKey).LerpTimeScale(1.0f, 0.0f);
    StepFrames(3);
    EXPECT_EQ(runs, 1);
}

TEST_F(TimelineOccurrenceTest, PostponeAndPreponeMoveFromTheCurrentTime) {
    Timeline* timeline = MakeTimeline();
    StepFrames(2);
    int runs = 0;
    auto occurrence = timeline->PlanTwoWay(
        true, [&] { ++runs; }, [&] { --runs; }, 0.1f);
    // The delay counts from the current time, not from the planned one: the occurrence moves to
    // 0.5 seconds from now. It has not run after 0.3 seconds but has after 0.6.
    timeline->Postpone(occurrence, 0.5f);
    StepSeconds(0.3);
    EXPECT_EQ(runs, 0);
    StepSeconds(0.3);
    EXPECT_EQ(runs, 1);
    // Preponed into the past it counts as happened: rewinding undoes it, nothing runs now.
    timeline->Prepone(occurrence, 0.2f);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(timeline->GetOccurrences().Count(), 1);
    // Moving to exactly the current time runs the forward action at once, even though the
    // occurrence already counted as done, so runs goes from 1 to 2.
    timeline->Reschedule(occurrence, timeline->GetTime());
    EXPECT_EQ(runs, 2);
    EXPECT_THROW(timeline->Reschedule(nullptr, 1.0f), engine::NullReferenceException);
}

TEST_F(TimelineOccurrenceTest, RememberPlacesTheOccurrenceInThePast) {
    Timeline* timeline = MakeTimeline();
    StepSeconds(1.0);
    int undone = 0;
    // Remembering places the occurrence 0.5 seconds back and treats it as done, so only its
    // backward action can run here.
    timeline->RememberTwoWay(
        false, [] { FAIL() << "a remembered occurrence does not run"; }, [&] { ++undone; }, 0.5f);
    // A distance of zero is refused because the current moment is not in the past.
    EXPECT_THROW(timeline->RememberOneWay([] {}, 0.0f), TimeControlException);
    clock(WorldClockKey).LerpTimeScale(-1.0f, 0.0f);
    StepSeconds(0.3);
    EXPECT_EQ(undone, 0);
    // The two rewinds add up to 0.7 seconds, and only the second crosses the remembered time.
    StepSeconds(0.4);
    EXPECT_EQ(undone, 1);
}

}  // namespace
}  // namespace timecontrol
