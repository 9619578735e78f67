#pragma once

#include <memory>

#include "framework/tween/IntervalAction.h"

namespace orvo {

// Runs its inner action a number of times in a row, restarting it for every repetition.
class RepeatAction : public IntervalAction {
  public:
    // A null inner action raises ArgumentNullException, times <= 0 ArgumentException.
    RepeatAction(std::shared_ptr<TimedAction> inner, int times);

    void StartWithTarget(ActionTarget& target) override;
    void Stop() override;
    void Update(float t) override;

    // Return the number of repetitions.
    int Times() const { return times_; }
    // Return the number of repetitions completed.
    int Count() const { return count_; }

  private:
    static float RepeatedDuration(const TimedAction* inner, int times);
    int RepetitionAt(float t) const;

    std::shared_ptr<TimedAction> inner_;
    int times_;
    float share_;
    int count_ = 0;
};

}  // namespace orvo
