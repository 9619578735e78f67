#pragma once

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/util/Event.h"

namespace orvo {
class Button;
class TextLabel;
}  // namespace orvo

namespace game {

// An integer between a minimum and a maximum, shown in a label and stepped by one with two
// buttons: the first raises it, the second lowers it. Steps announce the new value; setting it
// does not.
class NumericStepper : public engine::MonoBehaviour {
  public:
    engine::Handle<orvo::Button> firstButton;
    engine::Handle<orvo::Button> secondButton;
    engine::Handle<orvo::TextLabel> label;
    int minimum = 0;
    int maximum = 0;
    int value = 0;
    engine::Event<int> ValueChanged;

    int GetValue() const { return value; }
    // Clamp the value into the bounds and show it, without raising ValueChanged.
    void SetValue(int v);
    // One up, unless already at (or above) the maximum.
    void Increment();
    // One down, unless already at (or below) the minimum.
    void Decrement();
    // Show the value and raise ValueChanged with it.
    void Notify();
    // Wire the buttons and show the value; runs once, when the component starts.
    void Initialize();

    void Start() override { Initialize(); }

  private:
    void Show();
};

}  // namespace game
