/*
 * Runs the action built by each listed ActionFactory function to its end on a FakeTarget and
 * compares position, rotation, scale and color with a table. Every row starts from the same state
 * and lists all four values, so a function that writes a component it should leave alone fails
 * just like one that computes a wrong result. A second test checks a value halfway through a move.
 */
#include "framework/tween/ActionFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "tests/framework/tween/ActionFakes.h"

namespace orvo {
namespace {

using engine::Color;
using engine::Vector3;
using testing::FakeTarget;
using F = ActionFactory;

// One row of the table: the action and the complete state expected once it has ended, including
// the parts it must not touch.
struct FactoryCase {
    const char* name;
    std::shared_ptr<IntervalAction> action;
    Vector3 position;  // the target after the action, starting from Start()
    Vector3 rotation;
    Vector3 scale;
    Color color;
};

// The position axes differ from each other, as do the color channels, so a write to the wrong one
// changes the result visibly.
FakeTarget Start() {
    FakeTarget t;
    t.position = {1, 2, 3};
    t.rotation = {0, 0, 180};
    t.scale = {1, 1, 1};
    t.color = {0.2f, 0.4f, 0.6f, 0.8f};
    return t;
}

TEST(ActionFactoryTest, EachFunctionWritesTheComponentsItNames) {
    const Vector3 p{1, 2, 3};
    const Vector3 r{0, 0, 180};
    const Vector3 s{1, 1, 1};
    const Color c{0.2f, 0.4f, 0.6f, 0.8f};
    // Integer channels count in 255ths: ColorBy(51, ...) adds 51 / 255 = 0.2 and takes red from
    // 0.2 to 0.4. Absolute rotations take the shorter way: RotateToY to 270 starts at 0, turns by
    // -90 and ends at -90. FakeTarget keeps one position and one rotation behind both its world
    // and its local accessors, so no row can tell which pair an action used.
    const std::vector<FactoryCase> cases = {
        {"ColorBy", F::ColorBy(0.1f, 0.0f, 0.0f, -0.5f, 1), p, r, s, {0.3f, 0.4f, 0.6f, 0.3f}},
        {"ColorBy ints", F::ColorBy(51, 0, 0, 0, 1), p, r, s, {0.4f, 0.4f, 0.6f, 0.8f}},
        {"ColorByR 0 changes nothing", F::ColorByR(0.0f, 1), p, r, s, c},
        {"ColorByG int", F::ColorByG(51, 1), p, r, s, {0.2f, 0.6f, 0.6f, 0.8f}},
        {"ColorByB", F::ColorByB(-0.6f, 1), p, r, s, {0.2f, 0.4f, 0.0f, 0.8f}},
        {"ColorByA", F::ColorByA(0.2f, 1), p, r, s, {0.2f, 0.4f, 0.6f, 1.0f}},
        {"ColorByRGB ints", F::ColorByRGB(51, 51, 0, 1), p, r, s, {0.4f, 0.6f, 0.6f, 0.8f}},
        {"ColorTo masked",
         F::ColorTo(ChannelMask::G, 1.0f, 1.0f, 1.0f, 1.0f, 1),
         p,
         r,
         s,
         {0.2f, 1.0f, 0.6f, 0.8f}},
        {"ColorTo ints", F::ColorTo(0, 0, 0, 0, ChannelMask::All, 1), p, r, s, {0, 0, 0, 0}},
        {"ColorToR 0 drives red to 0", F::ColorToR(0.0f, 1), p, r, s, {0.0f, 0.4f, 0.6f, 0.8f}},
        {"ColorToG int", F::ColorToG(255, 1), p, r, s, {0.2f, 1.0f, 0.6f, 0.8f}},
        {"ColorToB", F::ColorToB(0.0f, 1), p, r, s, {0.2f, 0.4f, 0.0f, 0.8f}},
        {"ColorToA int", F::ColorToA(0, 1), p, r, s, {0.2f, 0.4f, 0.6f, 0.0f}},
        {"ColorToRGB keeps alpha",
         F::ColorToRGB(0.0f, 0.0f, 0.0f, 1),
         p,
         r,
         s,
         {0.0f, 0.0f, 0.0f, 0.8f}},
        {"MoveBy", F::MoveBy(0, Vector3{1, 0, -1}, 1), {2, 2, 2}, r, s, c},
        {"MoveByX", F::MoveByX(1, 5, 1), {6, 2, 3}, r, s, c},
        {"MoveByY", F::MoveByY(0, -2, 1), {1, 0, 3}, r, s, c},
        {"MoveByZ", F::MoveByZ(0, 1, 1), {1, 2, 4}, r, s, c},
        {"MoveByXY", F::MoveByXY(0, 1, 1, 1), {2, 3, 3}, r, s, c},
        {"MoveTo masked", F::MoveTo(0, AxisMask::X | AxisMask::Z, 0, 0, 0, 1), {0, 2, 0}, r, s, c},
        {"MoveToX", F::MoveToX(0, 0, 1), {0, 2, 3}, r, s, c},
        {"MoveToY leaves x and z free", F::MoveToY(0, 3, 1), {1, 3, 3}, r, s, c},
        {"MoveToZ", F::MoveToZ(0, 0, 1), {1, 2, 0}, r, s, c},
        {"MoveToXY writes zeros too", F::MoveToXY(0, 0, 0, 1), {0, 0, 3}, r, s, c},
        {"RotateBy", F::RotateBy(0, 10, 0, 0, 1), p, {10, 0, 180}, s, c},
        {"RotateByX", F::RotateByX(0, 30, 1), p, {30, 0, 180}, s, c},
        {"RotateByY", F::RotateByY(0, 30, 1), p, {0, 30, 180}, s, c},
        {"RotateByZ", F::RotateByZ(0, -30, 1), p, {0, 0, 150}, s, c},
        {"RotateTo", F::RotateTo(0, AxisMask::Y, Vector3{90, 90, 90}, 1), p, {0, 90, 180}, s, c},
        {"RotateToX", F::RotateToX(0, -90, 1), p, {-90, 0, 180}, s, c},
        {"RotateToY", F::RotateToY(0, 270, 1), p, {0, -90, 180}, s, c},
        // From 180 to -90 the shorter way is +90, ending at 270.
        {"RotateToZ", F::RotateToZ(1, -90, 1), p, {0, 0, 270}, s, c},
        {"ScaleBy", F::ScaleBy(1, 0, 0, 1), p, r, {2, 1, 1}, c},
        {"ScaleByX", F::ScaleByX(0.5f, 1), p, r, {1.5f, 1, 1}, c},
        {"ScaleByY", F::ScaleByY(0.5f, 1), p, r, {1, 1.5f, 1}, c},
        {"ScaleByZ", F::ScaleByZ(0.5f, 1), p, r, {1, 1, 1.5f}, c},
        {"ScaleByXY", F::ScaleByXY(1, 1, 1), p, r, {2, 2, 1}, c},
        {"ScaleTo", F::ScaleTo(AxisMask::All, Vector3{0, 0, 0}, 1), p, r, {0, 0, 0}, c},
        {"ScaleToX", F::ScaleToX(3, 1), p, r, {3, 1, 1}, c},
        {"ScaleToY", F::ScaleToY(3, 1), p, r, {1, 3, 1}, c},
        {"ScaleToZ", F::ScaleToZ(3, 1), p, r, {1, 1, 3}, c},
        {"ScaleToXY keeps z", F::ScaleToXY(2, 2, 1), p, r, {2, 2, 1}, c},
    };
    for (const FactoryCase& k : cases) {
        SCOPED_TRACE(k.name);
        // A new manager and target per row keep one row's result from becoming the next one's
        // start.
        ActionManager manager;
        FakeTarget target = Start();
        EXPECT_EQ(k.action->Duration(), 1.0f);
        manager.Run(target, k.action, ActionTimeMode::Scaled);
        // The first update only starts the action at progress 0; the second then supplies the
        // whole duration of 1. Both are needed for the action to finish.
        manager.Update(0.0f, 0.0f);
        manager.Update(1.0f, 0.0f);
        // The finished action must be gone, so the values compared below are final ones.
        EXPECT_EQ(manager.ActionCount(target), 0);
        EXPECT_EQ(target.position, k.position);
        EXPECT_EQ(target.rotation, k.rotation);
        EXPECT_EQ(target.scale, k.scale);
        EXPECT_EQ(target.color, k.color);
    }
}

// The second argument is the whole offset, not a speed: after 0.25 of 0.5 seconds the progress is
// 0.5 and x is 5 * 0.5 = 2.5.
TEST(ActionFactoryTest, AMoveByXCoversItsOffsetInItsDuration) {
    ActionManager manager;
    FakeTarget target;
    manager.Run(target, F::MoveByX(1, 5, 0.5f), ActionTimeMode::Scaled);
    manager.Update(0.0f, 0.0f);
    manager.Update(0.25f, 0.0f);
    EXPECT_EQ(target.position, Vector3(2.5f, 0, 0));
    manager.Update(0.25f, 0.0f);
    EXPECT_EQ(target.position, Vector3(5, 0, 0));
}

}  // namespace
}  // namespace orvo
