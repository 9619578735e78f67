/*
 * Holds the curves and timed events of a clip and applies them to an object tree. A curve's setter
 * is looked up when the curve is added, so sampling only has to find the target by path and call
 * it. Playback time arrives unwrapped: WrapTime folds it into the clip for sampling, while
 * FireEvents takes the raw interval so that it can tell passes apart. The clip keeps no playback
 * position; the caller does.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/util/Exceptions.h"

namespace engine {
namespace {

GameObject* Find(GameObject& root, const std::string& path) {
    if (path.empty()) return &root;
    Transform* found = root.transform().Find(path);
    return found != nullptr ? &found->gameObject() : nullptr;
}

}  // namespace

// The setter is looked up first, so an unknown property throws before the clip changes. Path and
// property together identify a curve, and setting the same pair again replaces its keys in place.
void AnimationClip::SetCurve(std::string relativePath, std::string property, AnimationCurve curve) {
    const FloatSetter setter = AnimationBindings::FindFloat(property);
    if (setter == nullptr)
        throw ArgumentException("AnimationClip '" + name() + "': no animatable property '" +
                                property + "'");
    if (!curve.keys().empty()) Extend(curve.keys().back().time);
    for (FloatCurve& existing : floats_) {
        if (existing.path == relativePath && existing.property == property) {
            existing.curve = std::move(curve);
            return;
        }
    }
    floats_.push_back({std::move(relativePath), std::move(property), std::move(curve), setter});
}

void AnimationClip::SetTextCurve(std::string relativePath, std::string property,
                                 std::vector<TextKey> keys) {
    const TextSetter setter = AnimationBindings::FindText(property);
    if (setter == nullptr)
        throw ArgumentException("AnimationClip '" + name() + "': no animatable text property '" +
                                property + "'");
    // Keys of equal time keep their given order, and TextAt then shows the last of them.
    std::stable_sort(keys.begin(), keys.end(),
                     [](const TextKey& a, const TextKey& b) { return a.time < b.time; });
    if (!keys.empty()) Extend(keys.back().time);
    texts_.push_back({std::move(relativePath), std::move(property), std::move(keys), setter});
}

// Inserting after events of equal time lets them fire in the order they were added.
void AnimationClip::AddEvent(AnimationEvent event) {
    const auto at =
        std::upper_bound(events_.begin(), events_.end(), event.time,
                         [](float time, const AnimationEvent& other) { return time < other.time; });
    events_.insert(at, std::move(event));
}

float AnimationClip::WrapTime(double time) const {
    const double length = length_;
    if (length <= 0.0) return 0.0f;
    if (wrapMode == WrapMode::Loop) {
        // fmod keeps the sign of time: with length 2, -0.5 stays -0.5 and becomes 1.5, while 5
        // becomes 1.
        const double local = std::fmod(time, length);
        return static_cast<float>(local < 0.0 ? local + length : local);
    }
    if (wrapMode == WrapMode::PingPong) {
        // A round trip is two lengths: with length 2, time 3 lies on the way back and gives 4 - 3
        // = 1.
        double local = std::fmod(time, 2.0 * length);
        if (local < 0.0) local += 2.0 * length;
        return static_cast<float>(local <= length ? local : 2.0 * length - local);
    }
    return static_cast<float>(std::clamp(time, 0.0, length));
}

const std::string& AnimationClip::TextAt(const TextCurve& curve, float time) {
    static const std::string kNone;
    if (curve.keys.empty()) return kNone;
    const auto next = std::upper_bound(curve.keys.begin(), curve.keys.end(), time,
                                       [](float t, const TextKey& key) { return t < key.time; });
    return next == curve.keys.begin() ? next->value : (next - 1)->value;
}

// Time is not wrapped here; outside a curve's keys, the curve's own wrap modes apply. Paths are
// searched on each call, and a missing target is skipped.
void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    for (const FloatCurve& curve : floats_) {
        if (GameObject* target = Find(root, curve.path))
            curve.setter(*target, curve.curve.Evaluate(time));
    }
    for (const TextCurve& curve : texts_) {
        if (GameObject* target = Find(root, curve.path)) curve.setter(*target, TextAt(curve, time));
    }
}

void AnimationClip::FireEvents(GameObject& target, double from, double to) const {
    if (events_.empty() || !(to > from)) return;
    const double length = length_;
    if (!isLooping() || length <= 0.0) {
        const bool reachesEnd = from < length && to >= length;
        // By index: a handler may add events to the clip.
        for (std::size_t i = 0; i < events_.size(); ++i) {
            const AnimationEvent& event = events_[i];
            const bool passed =
                event.time >= from && (event.time < to || (reachesEnd && event.time <= length));
            // The name is copied because a handler that adds events can move the storage event
            // refers to.
            if (passed) target.SendMessage(std::string(event.functionName));
        }
        return;
    }
    // Split the step into passes: with length 2, from 3.5 to 4.5 covers pass 1 over [1.5, 2) and
    // pass 2 over [0, 0.5). The ceil minus one leaves out a pass the step only touches at its
    // start.
    const auto first = static_cast<long long>(std::floor(from / length));
    const auto last =
        std::min(static_cast<long long>(std::ceil(to / length)) - 1, first + kMaxEventPasses - 1);
    for (long long pass = first; pass <= last; ++pass) {
        const double start = std::max(from - pass * length, 0.0);
        const double end = std::min(to - pass * length, length);
        for (std::size_t i = 0; i < events_.size(); ++i) {
            if (events_[i].time >= start && events_[i].time < end)
                target.SendMessage(std::string(events_[i].functionName));
        }
    }
}

}  // namespace engine
