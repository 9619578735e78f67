/*
 * Keeps frames in a ring and answers time queries by binary search with interpolation. Start sets
 * the capacity and must come before Add, which otherwise drops the frame.
 */
#include "engine/anim/AnimatorRecorder.h"

#include <algorithm>

namespace engine {

void AnimatorRecorder::Start(int capacity) {
    frames_.assign(static_cast<std::size_t>(std::clamp(capacity, 1, kMaxFrames)), Frame{});
    first_ = 0;
    count_ = 0;
}

void AnimatorRecorder::Add(const Frame& frame) {
    if (frames_.empty()) return;
    if (count_ < frames_.size()) {
        frames_[(first_ + count_) % frames_.size()] = frame;
        ++count_;
        return;
    }
    // When full, the oldest slot is overwritten and first_ moves on: with capacity 3, the fourth
    // frame lands in slot 0 and slot 1 becomes the oldest.
    frames_[first_] = frame;
    first_ = (first_ + 1) % frames_.size();
}

AnimatorRecorder::Frame AnimatorRecorder::At(double time) const {
    if (empty()) return Frame{-1.0, -1, 0.0};
    // The last frame at or before the time, by binary search over the ring.
    std::size_t low = 0;
    std::size_t high = count_;
    while (high - low > 1) {
        const std::size_t middle = (low + high) / 2;
        if (Get(middle).time <= time) {
            low = middle;
        } else {
            high = middle;
        }
    }
    Frame frame = Get(low);
    if (low + 1 < count_ && time > frame.time) {
        const Frame& next = Get(low + 1);
        if (next.state == frame.state && next.time > frame.time) {
            // Frames at 1.0 and 2.0 with state times 0.5 and 0.9, asked for 1.25, give t = 0.25
            // and state time 0.6.
            const double t = (time - frame.time) / (next.time - frame.time);
            frame.stateTime += (next.stateTime - frame.stateTime) * t;
        }
    }
    frame.time = std::max(time, frame.time);
    return frame;
}

}  // namespace engine
