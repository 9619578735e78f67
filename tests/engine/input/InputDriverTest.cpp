/*
 * Checks that injected input reaches components through the frame loop, and that the fixture's
 * helpers drive each kind of device. Input is queued by a helper or an Inject call and becomes
 * visible when StepFrames runs the next frame; InputProbe logs what its callbacks then see.
 */
#include "engine/input/InputDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "support/InputEngineTest.h"

namespace engine {
namespace {

// Records what a component sees of input in Update and OnGUI.
class InputProbe : public MonoBehaviour {
  public:
    // Adds one entry per frame, even without input, so the log also shows how many frames ran.
    void Update() override {
        seen.push_back(std::string(Input::GetKeyDown(KeyCode::A) ? "A down" : "-") +
                       (Input::GetKey(KeyCode::A) ? " held" : ""));
    }
    void OnGUI(const GuiEvent& event) override {
        seen.push_back(std::string(event.type == GuiEventType::KeyDown ? "gui down " : "gui up ") +
                       std::to_string(event.keyCode));
    }
    std::vector<std::string> seen;
};

class InputDriverTest : public InputEngineTest {};

TEST_F(InputDriverTest, KeysReachUpdateAndOnGuiInTheNextFrame) {
    auto* probe = GameObject::Create("probe")->AddComponent<InputProbe>();
    PressKey(KeyCode::A);
    StepFrames(1);
    Input::InjectKeyRepeat(KeyCode::A);
    StepFrames(1);
    ReleaseKey(KeyCode::A);
    StepFrames(2);
    // Update logs before OnGUI in each frame. The repeat in frame two gives a second "gui down"
    // but no new "A down"; frame four has no event, so only Update adds an entry.
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"A down held", "gui down 97", "- held",
                                                     "gui down 97", "-", "gui up 97", "-"}));
}

TEST_F(InputDriverTest, EachFixtureStartsWithEmptyInput) {
    // A key left held by another test would show here.
    EXPECT_FALSE(Input::anyKey());
    PressKey(KeyCode::Space);
    PressButton(GamepadButton::Start);
    StepFrames(1);
    EXPECT_TRUE(Input::GetKey(KeyCode::Space));
    EXPECT_TRUE(Input::GetButton("gamepad start"));
}

TEST_F(InputDriverTest, FixtureHelpersDriveMouseTouchAndController) {
    MoveMouse({640, 360});
    PressMouse(0);
    TouchDown(1, {10, 10});
    ConnectGamepad();
    SetAxis(GamepadAxis::LeftX, 0.5f);
    StepFrames(1);
    EXPECT_EQ(Input::mousePosition(), Vector3(640, 360, 0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_FLOAT_EQ(Input::GetAxis("gamepad left x"), 0.5f);
    TouchUp(1, {10, 10});
    // TapKey steps the frames itself, which is why the release edge can be read straight after it.
    TapKey(KeyCode::Escape);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_EQ(Input::touchCount(), 0) << "ended in the first frame, gone in the second";
}

}  // namespace
}  // namespace engine
