/*
 * Checks the actions that tween position, rotation, scale and colour, mostly on a FakeTarget
 * without engine objects. A table runs action after action through an ActionManager to its end and
 * demands the exact final value. Other tests call StartWithTarget and Update directly to look at
 * values midway, where Update takes the progress from 0 to 1. The rest cover static helpers for
 * turning direction, component masks and colour unpacking.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "framework/tween/ColorToAction.h"
#include "framework/tween/CurvedMoveAction.h"
#include "framework/tween/FadeToAction.h"
#include "framework/tween/JumpToAction.h"
#include "framework/tween/MoveToAction.h"
#include "framework/tween/RandomMoveAction.h"
#include "framework/tween/RotateToAction.h"
#include "framework/tween/ScaleToAction.h"
#include "tests/framework/tween/ActionFakes.h"
#include "tests/support/VectorExpect.h"

namespace orvo {
namespace {

using engine::Color;
using engine::Vector3;
using testing::FakeTarget;

// Bitwise equality: the end of an action must land on its target value, not near it.
void ExpectExactly(Vector3 actual, Vector3 expected) {
    // EXPECT_EQ compares floats with ==, whereas EXPECT_FLOAT_EQ would accept a result a few units
    // in the last place away.
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}
void ExpectExactly(Color actual, Color expected) {
    EXPECT_EQ(actual.r, expected.r);
    EXPECT_EQ(actual.g, expected.g);
    EXPECT_EQ(actual.b, expected.b);
    EXPECT_EQ(actual.a, expected.a);
}

struct EndCase {
    const char* name;
    // A factory rather than a finished action, so that the action is built inside the loop, next
    // to the manager and target it runs with.
    std::function<std::shared_ptr<IntervalAction>()> make;
    std::function<void(FakeTarget&)> check;  // the target once the action has ended
};

// Starting values chosen so that start + (destination - start) misses the destination in float.
FakeTarget Start() {
    FakeTarget t;
    t.position = {0.1f, 0.7f, 0.3f};
    t.rotation = {10.0f, 20.0f, 30.0f};
    t.scale = {1.0f, 1.0f, 1.0f};
    t.color = {1.0f, 0.5f, 0.0f, 1.0f};
    return t;
}

TEST(PropertyActionTest, ActionsEndExactlyOnTheirTargets) {
    const std::vector<EndCase> cases = {
        {"move by",
         [] {
             // A by-action has no stored destination, so the expected x is the float sum 0.1f +
             // 10.0f, with the same rounding.
             return std::make_shared<MoveByAction>(0, Vector3{10, 0, 0}, 1.0f);
         },
         [](FakeTarget& t) {
             ExpectExactly(t.position, {0.1f + 10.0f, 0.7f, 0.3f});
         }},
        {"move by x, y leaves x alone when 0",
         [] { return std::make_shared<MoveByAction>(0, 0.0f, 3.0f, 1.0f); },
         [](FakeTarget& t) {
             ExpectExactly(t.position, {0.1f, 0.7f + 3.0f, 0.3f});
         }},
        {"move to the masked axis only",
         [] {
             // The 5 for x and the 0 for z are decoys: the mask lets only y through, so both keep
             // their starting values.
             return std::make_shared<MoveToAction>(1, AxisMask::Y, Vector3{5, 0.9f, 0}, 1.0f);
         },
         [](FakeTarget& t) {
             ExpectExactly(t.position, {0.1f, 0.9f, 0.3f});
         }},
        {"move to x, y writes both even when 0",
         [] { return std::make_shared<MoveToAction>(0, 0.0f, 0.2f, 1.0f); },
         [](FakeTarget& t) {
             // For a to-action 0 is a real destination, unlike in the by-action above, where a 0
             // offset leaves the axis out.
             ExpectExactly(t.position, {0.0f, 0.2f, 0.3f});
         }},
        {"curved move",
         [] { return std::make_shared<CurvedMoveAction>(0, true, 0.3f, 0.1f, 0.9f, 2.0f, 1.0f); },
         [](FakeTarget& t) {
             ExpectExactly(t.position, {0.3f, 0.1f, 0.9f});
         }},
        {"jump by",
         [] {
             return std::make_shared<JumpByAction>(0, 2, Vector3{4, 0, 1}, 1.0f, 1.0f);
         },
         [](FakeTarget& t) {
             // The height of the arc has to vanish completely at the end: y returns to exactly 0.7
             // because the offset in y is 0.
             ExpectExactly(t.position, {0.1f + 4.0f, 0.7f, 0.3f + 1.0f});
         }},
        {"jump to",
         [] { return std::make_shared<JumpToAction>(0, 3, 0.3f, 0.1f, 0.9f, 2.0f, 1.0f); },
         [](FakeTarget& t) {
             ExpectExactly(t.position, {0.3f, 0.1f, 0.9f});
         }},
        {"rotate by", [] { return std::make_shared<RotateByAction>(0, 0.0f, 0.0f, 45.0f, 1.0f); },
         [](FakeTarget& t) {
             ExpectExactly(t.rotation, {10, 20, 75});
         }},
        {"rotate to",
         [] {
             // From 30 to 350 the plain difference is 320, so the shorter turn is -40 and z ends
             // on 30 - 40 = -10. The value is not wrapped back to 350.
             return std::make_shared<RotateToAction>(RotationDirection::Shortest, 0, AxisMask::All,
                                                     Vector3{0.3f, 0.1f, 350.0f}, 1.0f);
         },
         // z turns the shorter way, down through 0.
         [](FakeTarget& t) {
             ExpectExactly(t.rotation, {0.3f, 0.1f, -10.0f});
         }},
        {"scale by", [] { return std::make_shared<ScaleByAction>(0.5f, 0.5f, 0.5f, 1.0f); },
         [](FakeTarget& t) {
             ExpectExactly(t.scale, {1.5f, 1.5f, 1.5f});
         }},
        {"scale to x, y keeps z", [] { return std::make_shared<ScaleToAction>(0.8f, 0.8f, 0.1f); },
         [](FakeTarget& t) {
             ExpectExactly(t.scale, {0.8f, 0.8f, 1.0f});
         }},
        {"scale to on a mask",
         [] { return std::make_shared<ScaleToAction>(AxisMask::Z, 0.3f, 1.0f); },
         [](FakeTarget& t) {
             ExpectExactly(t.scale, {1.0f, 1.0f, 0.3f});
         }},
        {"colour to every channel",
         [] {
             return std::make_shared<ColorToAction>(ChannelMask::All, 0.3f, 0.1f, 0.7f, 0.0f, 1.0f);
         },
         [](FakeTarget& t) {
             ExpectExactly(t.color, {0.3f, 0.1f, 0.7f, 0.0f});
         }},
        {"colour to alpha only",
         [] {
             // The zeros for red, green and blue must be ignored, since the mask names alpha
             // alone.
             return std::make_shared<ColorToAction>(ChannelMask::A, Color{0, 0, 0, 0.1f}, 1.0f);
         },
         [](FakeTarget& t) {
             ExpectExactly(t.color, {1.0f, 0.5f, 0.0f, 0.1f});
         }},
        {"colour by ints", [] { return std::make_shared<ColorByAction>(0, 51, 0, -255, 1.0f); },
         [](FakeTarget& t) {
             // Integer channels are offsets in 255ths: 51 / 255 = 0.2 is added to green, and -255
             // / 255 = -1 takes alpha from 1 to 0.
             ExpectExactly(t.color, {1.0f, 0.5f + 0.2f, 0.0f, 0.0f});
         }},
        {"colour to a packed value",
         [] { return std::make_shared<ColorToAction>(0x80FF0033u, ChannelMask::All, 1.0f); },
         [](FakeTarget& t) {
             // Red comes from the lowest byte and alpha from the highest: 0x33 is 51 / 255 = 0.2
             // for red, 0x00 green, 0xFF blue and 0x80 alpha.
             ExpectExactly(t.color, {0.2f, 0.0f, 1.0f, 128.0f / 255.0f});
         }},
        {"fade to", [] { return std::make_shared<FadeToAction>(0.1f, 0.5f); },
         [](FakeTarget& t) {
             ExpectExactly(t.color, {1.0f, 0.5f, 0.0f, 0.1f});
         }},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        ActionManager manager;
        FakeTarget target = Start();
        manager.Run(target, c.make(), ActionTimeMode::Scaled);
        // The first update steps an action at time 0, so three updates of half a second reach 0,
        // 0.5 and 1.0, just enough for the longest duration in the table.
        for (int i = 0; i < 3; ++i)
            manager.Update(0.5f, 0.5f);
        EXPECT_EQ(manager.ActionCount(target), 0);
        c.check(target);
    }
}

TEST(PropertyActionTest, UnmaskedComponentsFollowWhateverElseWritesThem) {
    ActionManager manager;
    FakeTarget target;
    manager.Run(target, std::make_shared<MoveByAction>(0, Vector3{10, 0, 0}, 1.0f),
                ActionTimeMode::Scaled);
    // A zero-length update starts the action, so it has taken its starting position before y is
    // changed from outside.
    manager.Update(0.0f, 0.0f);
    target.position.y = 7.0f;  // someone else moves y meanwhile
    // The action runs on scaled time, the first argument; the zero in the second does not hold it
    // back. Half of the offset 10 gives x = 5.
    manager.Update(0.5f, 0.0f);
    ExpectExactly(target.position, {5, 7, 0});
}

TEST(PropertyActionTest, ByActionsStartFromWhereTheTargetIsWhenStarted) {
    FakeTarget target;
    target.scale = {1, 1, 1};
    ScaleByAction grow(0.5f, 0.5f, 0.5f, 1.0f);
    grow.StartWithTarget(target);
    grow.Update(1.0f);
    grow.Stop();
    // Starting again takes the current scale as the new start, so the two runs add up: 1 to 1.5,
    // then 1.5 to 2.
    grow.StartWithTarget(target);
    grow.Update(1.0f);
    ExpectExactly(target.scale, {2, 2, 2});
    // A to-action restarted from elsewhere still ends on its destination.
    ScaleToAction shrink(AxisMask::All, 0.25f, 1.0f);
    shrink.StartWithTarget(target);
    // Halfway from 2 to 0.25 is 2 - 1.75 / 2 = 1.125.
    shrink.Update(0.5f);
    ExpectExactly(target.scale, {1.125f, 1.125f, 1.125f});
    target.scale = {4, 4, 4};
    shrink.StartWithTarget(target);
    shrink.Update(1.0f);
    ExpectExactly(target.scale, {0.25f, 0.25f, 0.25f});
}

TEST(PropertyActionTest, JumpsArcAboveTheLineAndCurvesSplitTheAxes) {
    FakeTarget target;
    JumpByAction jump(0, 2, Vector3{4, 0, 3}, 1.0f, 1.0f);
    jump.StartWithTarget(target);
    jump.Update(0.0f);
    ExpectExactly(target.position, {0, 0, 3});  // z takes its whole offset at once
    // Two jumps share the progress, so each takes half of it. A quarter is the top of the first
    // jump, height 1 at x = 1; one half is the landing between the jumps, at x = 2.
    jump.Update(0.25f);
    ExpectExactly(target.position, {1, 1, 3});
    jump.Update(0.5f);
    ExpectExactly(target.position, {2, 0, 3});
    // A jump count of 0 must be accepted by the constructor and leave the duration as given.
    EXPECT_EQ(JumpByAction(0, 0, Vector3{}, 1.0f, 1.0f).Duration(), 1.0f);

    CurvedMoveAction onX(0, true, Vector3{16, 16, 0}, 2.0f, 1.0f);
    target.position = {};
    onX.StartWithTarget(target);
    // The flag picks the axis that gets the power 2, and the other gets its inverse. At 0.25 x is
    // 16 * 0.25^2 = 1 and y is 16 * 0.25^(1/2) = 8; with false the two swap.
    onX.Update(0.25f);
    ExpectExactly(target.position, {1, 8, 0});
    CurvedMoveAction onY(0, false, Vector3{16, 16, 0}, 2.0f, 1.0f);
    target.position = {};
    onY.StartWithTarget(target);
    onY.Update(0.25f);
    ExpectExactly(target.position, {8, 1, 0});
    // An undershooting ease below 0 holds the start rather than writing no number.
    onY.Update(-0.1f);
    ExpectExactly(target.position, {0, 0, 0});
}

TEST(PropertyActionTest, RotateToTurnsTheWayItsDirectionSays) {
    struct TurnCase {
        float start;
        float destination;
        RotationDirection direction;
        // Signed degrees to add to the reduced start; the sum may differ from the destination by a
        // full circle. From 180 to -90 the turn is 90, ending on 270.
        float turn;
        // What Turn leaves in start: the remainder after whole circles, with its sign kept, so 730
        // becomes 10 and -370 becomes -10.
        float reducedStart;
    };
    const std::vector<TurnCase> cases = {
        {350, 10, RotationDirection::Shortest, 20, 350},
        {350, 10, RotationDirection::Decreasing, -340, 350},
        {350, 10, RotationDirection::Increasing, 20, 350},
        {10, 350, RotationDirection::Increasing, 340, 10},
        {10, 350, RotationDirection::Shortest, -20, 10},
        {180, -90, RotationDirection::Shortest, 90, 180},
        {730, 0, RotationDirection::Shortest, -10, 10},
        {-370, 0, RotationDirection::Shortest, 10, -10},
        {0, 90, static_cast<RotationDirection>(7), 90, 0},
    };
    for (const TurnCase& c : cases) {
        // The leading :: selects gtest's namespace, whatever nearer namespace is also called
        // testing.
        SCOPED_TRACE(::testing::Message() << c.start << " to " << c.destination);
        // Turn rewrites its first argument, so it gets a copy and the const case stays intact.
        float start = c.start;
        EXPECT_EQ(RotateToAction::Turn(start, c.destination, c.direction), c.turn);
        EXPECT_EQ(start, c.reducedStart);
    }
}

TEST(PropertyActionTest, RandomMoveEndsOnTheRingAroundTheCentre) {
    // The end point is drawn at random, so one run proves little; twenty draws test the bounds of
    // the ring repeatedly.
    for (int i = 0; i < 20; ++i) {
        ActionManager manager;
        FakeTarget target;
        target.position = {0, 0, 5};
        manager.Run(target,
                    std::make_shared<RandomMoveAction>(0, Vector3{10, 20, 0}, 1.0f, 2.0f, 1.0f),
                    ActionTimeMode::Scaled);
        manager.Update(0.0f, 0.0f);
        manager.Update(1.0f, 0.0f);
        const float distance = std::hypot(target.position.x - 10.0f, target.position.y - 20.0f);
        // The small slack covers float rounding when the distance is recomputed from coordinates
        // around 10 and 20.
        EXPECT_GE(distance, 1.0f - 1e-4f);
        EXPECT_LE(distance, 2.0f + 1e-4f);
        // The centre has z = 0, yet the target keeps its 5 exactly: the move stays in the x, y
        // plane.
        EXPECT_EQ(target.position.z, 5.0f);
    }
}

TEST(PropertyActionTest, MasksOfTheConstructors) {
    EXPECT_EQ(NonZeroMask(Vector3{0, 3, 0}), AxisMask::Y);
    EXPECT_EQ(NonZeroMask(Vector3{1, 0, -2}), AxisMask::X | AxisMask::Z);
    EXPECT_EQ(NonZeroMask(Color{1, 0, 0, 0}), ChannelMask::R);
    EXPECT_EQ(NonZeroMask(Color{0, 0, 0.5f, 1}), ChannelMask::B | ChannelMask::A);
    // Four different bytes make swapped channels visible: red must be 4, green 3, blue 2 and alpha
    // 1, each divided by 255.
    engine::ExpectNear(
        Vector3{ColorToAction::Unpack(0x01020304u).r, ColorToAction::Unpack(0x01020304u).g,
                ColorToAction::Unpack(0x01020304u).b},
        {4 / 255.0f, 3 / 255.0f, 2 / 255.0f}, 1e-7f);
    EXPECT_EQ(ColorToAction::Unpack(0x01020304u).a, 1 / 255.0f);
}

}  // namespace
}  // namespace orvo
