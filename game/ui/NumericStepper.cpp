#include "game/ui/NumericStepper.h"

#include <algorithm>
#include <string>

#include "framework/ui/Button.h"
#include "framework/ui/TextLabel.h"

namespace game {

void NumericStepper::SetValue(int v) {
    // Below the minimum wins over above the maximum, so inverted bounds never throw.
    value = v < minimum ? minimum : std::min(v, maximum);
    Show();
}

void NumericStepper::Increment() {
    if (value >= maximum) return;
    ++value;
    Notify();
}

void NumericStepper::Decrement() {
    if (value <= minimum) return;
    --value;
    Notify();
}

void NumericStepper::Notify() {
    Show();
    ValueChanged.Invoke(value);
}

void NumericStepper::Initialize() {
    // The buttons may outlive the stepper: their listeners hold it weakly.
    const engine::Handle<NumericStepper> self(this);
    if (orvo::Button* up = firstButton.Get()) {
        up->Clicked.Add([self](orvo::Button&) {
            if (NumericStepper* stepper = self.Get()) stepper->Increment();
        });
    }
    if (orvo::Button* down = secondButton.Get()) {
        down->Clicked.Add([self](orvo::Button&) {
            if (NumericStepper* stepper = self.Get()) stepper->Decrement();
        });
    }
    Show();
}

void NumericStepper::Show() {
    if (orvo::TextLabel* text = label.Get()) text->SetText(std::to_string(value));
}

}  // namespace game
