#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace timecontrol {

class OccurrenceSchedule;

// An event at a point of one timeline's time: Forward runs when the time passes the point going
// forwards, Backward undoes it when the time passes it going back.
class Occurrence {
  public:
    virtual ~Occurrence() = default;
    Occurrence(const Occurrence&) = delete;
    Occurrence& operator=(const Occurrence&) = delete;

    virtual void Forward() = 0;
    virtual void Backward() = 0;

    // The time the occurrence was last scheduled at; setting it does not move a scheduled
    // occurrence (Timeline::Reschedule does).
    float GetTime() const noexcept { return time_; }
    void SetTime(float time) noexcept { time_ = time; }
    // Whether the occurrence stays scheduled after it has been undone.
    bool GetRepeatable() const noexcept { return repeatable_; }
    void SetRepeatable(bool repeatable) noexcept { repeatable_ = repeatable; }
    // Return whether a timeline holds the occurrence in its schedule.
    bool IsScheduled() const noexcept { return schedule_ != nullptr; }

  protected:
    Occurrence() = default;

  private:
    friend class OccurrenceSchedule;

    // Widest first: without padding, a two-way occurrence and its shared count fit the
    // allocator's fast small-block sizes. All but time_ and repeatable_ are the placement,
    // written only by the schedule that holds the occurrence.
    OccurrenceSchedule* schedule_ = nullptr;
    std::uint64_t order_ = 0;  // scheduling order; renewed by every placement
    float time_ = 0.0f;
    float scheduledTime_ = 0.0f;
    std::uint32_t slot_ = 0;  // the schedule's record of it
    bool repeatable_ = false;
    bool done_ = false;  // ran forwards and has not been undone since
};

using ForwardAction = std::function<void()>;
using BackwardAction = std::function<void()>;
template <class T>
using StateForwardFunc = std::function<T()>;
template <class T>
using StateBackwardAction = std::function<void(T)>;

namespace detail {
// An empty delegate is a null reference when the occurrence runs.
template <class Fn>
const Fn& Require(const Fn& fn, const char* what) {
    if (!fn) throw engine::NullReferenceException(std::string("The occurrence has no ") + what);
    return fn;
}
}  // namespace detail

// Runs one action forwards and its undo backwards.
class TwoWayOccurrence : public Occurrence {
  public:
    TwoWayOccurrence(ForwardAction forward, BackwardAction backward)
        : forward_(std::move(forward)), backward_(std::move(backward)) {}

    void Forward() override { detail::Require(forward_, "forward action")(); }
    void Backward() override { detail::Require(backward_, "backward action")(); }

    const ForwardAction& GetForward() const noexcept { return forward_; }
    void SetForward(ForwardAction forward) { forward_ = std::move(forward); }
    const BackwardAction& GetBackward() const noexcept { return backward_; }
    void SetBackward(BackwardAction backward) { backward_ = std::move(backward); }

  private:
    ForwardAction forward_;
    BackwardAction backward_;
};

// Runs an action forwards that cannot be undone: rewinding over it logs a warning.
class OneWayOccurrence : public Occurrence {
  public:
    explicit OneWayOccurrence(ForwardAction forward) : forward_(std::move(forward)) {}

    void Forward() override { detail::Require(forward_, "forward action")(); }
    void Backward() override {
        engine::Debug::LogWarning("A one-way occurrence cannot be reverted");
    }

    const ForwardAction& GetForward() const noexcept { return forward_; }
    void SetForward(ForwardAction forward) { forward_ = std::move(forward); }

  private:
    ForwardAction forward_;
};

// Keeps what its forward function returned and hands it to its backward action.
template <class T>
class StatefulOccurrence : public Occurrence {
  public:
    StatefulOccurrence(StateForwardFunc<T> forward, StateBackwardAction<T> backward)
        : forward_(std::move(forward)), backward_(std::move(backward)) {}

    void Forward() override { state_ = detail::Require(forward_, "forward function")(); }
    void Backward() override { detail::Require(backward_, "backward action")(state_); }

    const StateForwardFunc<T>& GetForward() const noexcept { return forward_; }
    void SetForward(StateForwardFunc<T> forward) { forward_ = std::move(forward); }
    const StateBackwardAction<T>& GetBackward() const noexcept { return backward_; }
    void SetBackward(StateBackwardAction<T> backward) { backward_ = std::move(backward); }
    const T& GetState() const noexcept { return state_; }
    void SetState(T state) { state_ = std::move(state); }

  private:
    StateForwardFunc<T> forward_;
    StateBackwardAction<T> backward_;
    T state_{};
};

}  // namespace timecontrol
