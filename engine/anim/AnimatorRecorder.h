#pragma once

#include <cstddef>
#include <vector>

namespace engine {

// The last frames of an animator's state, in a ring: the time since recording began, the state
// and its time. Frames past the capacity push out the oldest.
class AnimatorRecorder {
  public:
    struct Frame {
        double time;
        int state;
        double stateTime;
    };

    static constexpr int kMaxFrames = 10000;

    // Forget every frame and hold at most capacity (clamped to 1..10000) from now on.
    void Start(int capacity);
    // Append a frame; its time must not be before the last one's.
    void Add(const Frame& frame);
    // Return the frame at a time between the first and the last: the state of the frame at or
    // before it, its time interpolated toward the next frame's while that has the same state.
    Frame At(double time) const;

    bool empty() const noexcept { return count_ == 0; }
    // Return the first and last frame's times, -1 when empty.
    double startTime() const noexcept { return empty() ? -1.0 : Get(0).time; }
    double stopTime() const noexcept { return empty() ? -1.0 : Get(count_ - 1).time; }

  private:
    const Frame& Get(std::size_t index) const { return frames_[(first_ + index) % frames_.size()]; }

    std::vector<Frame> frames_;
    std::size_t first_ = 0;
    std::size_t count_ = 0;
};

}  // namespace engine
