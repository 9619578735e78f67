#pragma once

#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// How a curve or clip continues outside its keys.
enum class WrapMode {
    Default = 0,       // as Clamp
    Once = 1,          // as Clamp for curves; a clip stops at its end
    Loop = 2,          // repeat from the start
    PingPong = 4,      // run back and forth
    ClampForever = 8,  // hold the end value
};

// A key of a curve: its value at a time, and the slopes leaving it backwards (in) and forwards
// (out). An infinite slope makes the segment constant: it holds the left key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
    constexpr Keyframe(float time_, float value_, float in, float out)
        : time(time_), value(value_), inTangent(in), outTangent(out) {}
};

// A function of time made of keys joined by cubic Hermite segments.
class AnimationCurve {
  public:
    static constexpr float kConstant = std::numeric_limits<float>::infinity();
    // Curves hold at most this many keys; a curve asset with more is refused.
    static constexpr std::size_t kMaxKeys = 4096;

    AnimationCurve() = default;
    // Make a curve of the keys, sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // Return a straight line from (timeStart, valueStart) to (timeEnd, valueEnd).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Return an ease in and out between the two points (flat at both keys).
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd,
                                    float valueEnd);
    // Return a flat curve at value between the two times.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // Return the value at time; 0 without keys, the one value with one key.
    float Evaluate(float time) const;
    // Add a key, keeping the keys sorted; return its index, or -1 when a key has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    // Remove the key at index; an index outside the keys raises ArgumentOutOfRangeException.
    void RemoveKey(int index);

    const std::vector<Keyframe>& keys() const noexcept { return keys_; }
    // Replace the keys (sorted by time).
    void SetKeys(std::vector<Keyframe> keys);
    int length() const noexcept { return static_cast<int>(keys_.size()); }
    const Keyframe& operator[](int index) const;

    WrapMode preWrapMode = WrapMode::Default;
    WrapMode postWrapMode = WrapMode::Default;

    // Read a curve from its text form; malformed text raises FormatException naming the line.
    //   pre loop | post pingpong        wrap modes (default, once, loop, pingpong, clamp)
    //   key TIME VALUE [IN OUT]         a key; slopes default to 0, "constant" is infinite
    static AnimationCurve Parse(std::string_view text, std::string_view name);

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace engine
