#pragma once

#include <cmath>
#include <concepts>
#include <utility>

#include "engine/util/Exceptions.h"

namespace engine {

// Resume in the next frame's coroutine pass, after Update. `co_await nullptr` does the same.
struct NextFrame {};

// Resume in the end-of-frame pass, after rendering.
struct WaitForEndOfFrame {};

// Resume after the next fixed step (none run while the time scale is 0).
struct WaitForFixedUpdate {};

// Resume once the scaled clock advanced by the seconds; never while time stands still.
// A wait of 0 or less resumes in the next frame.
class WaitForSeconds {
  public:
    explicit WaitForSeconds(float seconds) : seconds_(seconds) {
        // A NaN deadline would compare false forever and hang the coroutine silently.
        if (std::isnan(seconds)) throw ArgumentException("WaitForSeconds: seconds is NaN");
    }

    // Return the wait in seconds.
    float Seconds() const noexcept { return seconds_; }

  private:
    float seconds_;
};

// Resume once the real (unscaled) clock advanced by the seconds; runs while time stands still.
class WaitForSecondsRealtime {
  public:
    explicit WaitForSecondsRealtime(float seconds) : seconds_(seconds) {
        if (std::isnan(seconds)) throw ArgumentException("WaitForSecondsRealtime: seconds is NaN");
    }

    // Return the wait in seconds.
    float Seconds() const noexcept { return seconds_; }

  private:
    float seconds_;
};

// Base of the predicate waits: knows how to ask its derived wait whether it is over, so the
// scheduler stores one pointer and no allocation is needed per wait.
class ConditionWait {
  public:
    // Return whether the awaiting coroutine may go on.
    bool Finished() { return finished_(this); }

  protected:
    using FinishedFunction = bool (*)(ConditionWait*);
    explicit ConditionWait(FinishedFunction finished) noexcept : finished_(finished) {}

  private:
    FinishedFunction finished_;
};

// Resume once the predicate returns true. Checked when awaited (true: no suspension), then once
// per frame after Update.
template <class Predicate>
requires std::predicate<Predicate&>
class WaitUntil : public ConditionWait {
  public:
    explicit WaitUntil(Predicate predicate)
        : ConditionWait(&Poll), predicate_(std::move(predicate)) {}

  private:
    static bool Poll(ConditionWait* self) {
        return static_cast<bool>(static_cast<WaitUntil*>(self)->predicate_());
    }
    Predicate predicate_;
};

// Resume once the predicate returns false. Checked like WaitUntil.
template <class Predicate>
requires std::predicate<Predicate&>
class WaitWhile : public ConditionWait {
  public:
    explicit WaitWhile(Predicate predicate)
        : ConditionWait(&Poll), predicate_(std::move(predicate)) {}

  private:
    static bool Poll(ConditionWait* self) {
        return !static_cast<bool>(static_cast<WaitWhile*>(self)->predicate_());
    }
    Predicate predicate_;
};

}  // namespace engine
