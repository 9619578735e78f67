#pragma once

#include <string>
#include <vector>

#include "engine/anim/AnimationBindings.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/core/Object.h"

namespace engine {

class GameObject;

// A call made when a clip's playback passes a time: SendMessage(functionName) on the animated
// object.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
};

// A key of a text curve: from its time on, the property holds the value.
struct TextKey {
    float time = 0.0f;
    std::string value;
};

// Curves over properties of an object and its descendants, and events. A curve's path names
// the descendant from the animated object ("Body/Arm"; empty for the object itself).
class AnimationClip : public Object {
  public:
    struct FloatCurve {
        std::string path;
        std::string property;
        AnimationCurve curve;
        FloatSetter setter;
    };
    struct TextCurve {
        std::string path;
        std::string property;
        std::vector<TextKey> keys;
        TextSetter setter;
    };

    // A single frame step crossing more loops than this fires each event only this often.
    static constexpr int kMaxEventPasses = 100;

    explicit AnimationClip(std::string name = {}) : Object(std::move(name)) {}

    // Animate a float property; a property no one registered raises ArgumentException.
    void SetCurve(std::string relativePath, std::string property, AnimationCurve curve);
    // Animate a text property with keys (sorted by time); an unknown property raises.
    void SetTextCurve(std::string relativePath, std::string property, std::vector<TextKey> keys);
    // Add an event, keeping events in time order.
    void AddEvent(AnimationEvent event);

    // Return the time of the last key over all curves.
    float length() const noexcept { return length_; }
    bool isLooping() const noexcept {
        return wrapMode == WrapMode::Loop || wrapMode == WrapMode::PingPong;
    }
    // Map a playback time onto the clip by its wrap mode.
    float WrapTime(double time) const;
    // Write every curve's value at time into root and its descendants.
    void SampleAnimation(GameObject& root, float time) const;
    // Send the events passed when playback moved forwards from one unwrapped time to another:
    // each event once per pass over it, an event at the end of a clip that does not loop once.
    void FireEvents(GameObject& target, double from, double to) const;

    const std::vector<FloatCurve>& floatCurves() const noexcept { return floats_; }
    const std::vector<TextCurve>& textCurves() const noexcept { return texts_; }
    const std::vector<AnimationEvent>& events() const noexcept { return events_; }
    // Return the text curve's value at time (the last key at or before it; the first before).
    static const std::string& TextAt(const TextCurve& curve, float time);

    WrapMode wrapMode = WrapMode::Once;
    float frameRate = 60.0f;

  private:
    void Extend(float time) { length_ = std::max(length_, time); }

    std::vector<FloatCurve> floats_;
    std::vector<TextCurve> texts_;
    std::vector<AnimationEvent> events_;
    float length_ = 0.0f;
};

}  // namespace engine
