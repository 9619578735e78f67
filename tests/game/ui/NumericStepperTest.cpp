/*
 * Drives a number stepper through its two buttons and SetValue, and watches the value, the label
 * text and the change events. Make wires up a stepper and lets one frame pass so that it starts.
 * Steppers made in the same test share one event list, while the button and label pointers move on
 * to the newest.
 */
#include "game/ui/NumericStepper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "framework/ui/Button.h"
#include "framework/ui/TextLabel.h"
#include "tests/support/EngineTest.h"

namespace game {
namespace {

class NumericStepperTest : public engine::EngineTest {
  protected:
    // A stepper in 0..10 with its two buttons and label, started at value.
    NumericStepper& Make(int value) {
        engine::GameObject* object = engine::GameObject::Create("Stepper");
        up = engine::GameObject::Create("Up")->AddComponent<orvo::Button>();
        down = engine::GameObject::Create("Down")->AddComponent<orvo::Button>();
        label = engine::GameObject::Create("Value")->AddComponent<orvo::TextLabel>();
        auto* stepper = object->AddComponent<NumericStepper>();
        stepper->firstButton = up;
        stepper->secondButton = down;
        stepper->label = label;
        stepper->minimum = 0;
        stepper->maximum = 10;
        // Written straight to the field, so a start such as 14 isn't clamped the way SetValue
        // would do it. It must come before the frame below, which shows the value.
        stepper->value = value;
        stepper->ValueChanged.Add([this](int v) { events.push_back(v); });
        StepFrames(1);
        return *stepper;
    }

    orvo::Button* up = nullptr;
    orvo::Button* down = nullptr;
    orvo::TextLabel* label = nullptr;
    std::vector<int> events;
};

TEST_F(NumericStepperTest, ButtonsStepByOneInsideTheBounds) {
    NumericStepper& stepper = Make(10);
    EXPECT_EQ(label->Text(), "10") << "shown at start";
    up->Click(false);
    EXPECT_EQ(stepper.GetValue(), 10);
    EXPECT_TRUE(events.empty()) << "at the maximum nothing happens";
    down->Click(false);
    EXPECT_EQ(stepper.GetValue(), 9);
    EXPECT_EQ(events, std::vector<int>{9});
    EXPECT_EQ(label->Text(), "9");

    stepper.SetValue(0);
    down->Click(false);
    EXPECT_EQ(stepper.GetValue(), 0);
    up->Click(false);
    // The 9 is left from the first part. Setting 0 and the blocked click at the minimum add
    // nothing, so 1 follows directly.
    EXPECT_EQ(events, (std::vector<int>{9, 1}));
}

TEST_F(NumericStepperTest, SetValueClampsAndRaisesNothing) {
    NumericStepper& stepper = Make(5);
    const struct {
        int set;
        int shown;
    } cases[] = {{15, 10}, {-3, 0}, {7, 7}, {10, 10}, {0, 0}};
    // The value changes in each case (5, then 10, 0, 7, 10, 0), so the empty event list can't be
    // put down to a value that stayed the same.
    for (const auto& c : cases) {
        stepper.SetValue(c.set);
        EXPECT_EQ(stepper.GetValue(), c.shown) << c.set;
        EXPECT_EQ(label->Text(), std::to_string(c.shown)) << c.set;
    }
    EXPECT_TRUE(events.empty());
}

TEST_F(NumericStepperTest, AValueOutsideTheBoundsMovesOnlyTowardThem) {
    NumericStepper& above = Make(14);
    up->Click(false);
    EXPECT_EQ(above.GetValue(), 14);
    // One step from 14 gives 13, not the bound 10: a step isn't clamped, and its direction decides
    // whether it is allowed.
    down->Click(false);
    EXPECT_EQ(above.GetValue(), 13);

    NumericStepper& below = Make(-4);
    down->Click(false);
    EXPECT_EQ(below.GetValue(), -4);
    up->Click(false);
    EXPECT_EQ(below.GetValue(), -3);
    EXPECT_EQ(events, (std::vector<int>{13, -3}));
}

}  // namespace
}  // namespace game
