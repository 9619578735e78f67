#pragma once

#include "engine/app/Application.h"
#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputDriver.h"
#include "tests/support/EngineTest.h"

namespace engine {

// A headless engine test with scripted input. Injected events take effect at the start of the
// next stepped frame, as real ones do: press, StepFrames(1), and the key is down in that frame.
// Input, Screen (1280x720) and Application state start fresh for each test.
class InputEngineTest : public EngineTest {
  protected:
    InputEngineTest() : input_(runtime()) {
        Screen::Reset();
        Application::SetTargetFrameRate(-1);
    }
    ~InputEngineTest() override {
        Screen::Reset();
        Application::Reset();
    }

    void PressKey(KeyCode key) { Input::InjectKeyDown(key); }
    void ReleaseKey(KeyCode key) { Input::InjectKeyUp(key); }
    // Press in one frame, release in the next.
    void TapKey(KeyCode key) {
        PressKey(key);
        StepFrames(1);
        ReleaseKey(key);
        StepFrames(1);
    }
    // Positions are in pixels from the bottom left.
    void MoveMouse(Vector2 position) { Input::InjectMousePosition(position); }
    void PressMouse(int button) { Input::InjectMouseButton(button, true); }
    void ReleaseMouse(int button) { Input::InjectMouseButton(button, false); }
    void Scroll(Vector2 delta) { Input::InjectScroll(delta); }
    void TouchDown(int finger, Vector2 position) {
        Input::InjectTouch(finger, TouchPhase::Began, position);
    }
    void TouchMove(int finger, Vector2 position) {
        Input::InjectTouch(finger, TouchPhase::Moved, position);
    }
    void TouchUp(int finger, Vector2 position) {
        Input::InjectTouch(finger, TouchPhase::Ended, position);
    }
    void ConnectGamepad(bool connected = true) { Input::InjectGamepadConnected(connected); }
    void PressButton(GamepadButton button) { Input::InjectGamepadButton(button, true); }
    void ReleaseButton(GamepadButton button) { Input::InjectGamepadButton(button, false); }
    void SetAxis(GamepadAxis axis, float value) { Input::InjectGamepadAxis(axis, value); }

  private:
    InputDriver input_;
};

}  // namespace engine
