/*
 * Evaluates, edits and parses curves made of keys in time order. Evaluate relies on that order for
 * its binary search, so the constructor and SetKeys sort, and AddKey inserts at the right place. A
 * time outside the keys is first folded into their range by the wrap mode of that side, then the
 * two keys around it are blended by a cubic. Parse collects keys and wrap modes from text line by
 * line and hands the keys to SetKeys at the end, so a file may list them in any order.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "engine/util/Exceptions.h"
#include "engine/util/NumberParser.h"

namespace engine {
namespace {

constexpr std::size_t kMaxTextBytes = 256 * 1024;

// A stable sort keeps keys of equal time in their given order, which makes a jump: with (1, 0)
// then (1, 5), the curve runs towards 0 before time 1 and has the value 5 at it.
void SortKeys(std::vector<Keyframe>& keys) {
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

// Map a time outside [start, end] into it by the wrap mode.
float Wrap(float time, float start, float end, WrapMode mode) {
    const float span = end - start;
    // With all keys at one time there is no range to fold into, and fmod by zero would give NaN.
    if (span <= 0.0f) return start;
    if (mode == WrapMode::Loop) {
        // With keys from 1 to 3, time 3.5 gives fmod(2.5, 2) = 0.5 and so 1.5; time 0.5 gives
        // -0.5, lifted to 1.5, and so 2.5.
        const float local = std::fmod(time - start, span);
        return start + (local < 0.0f ? local + span : local);
    }
    if (mode == WrapMode::PingPong) {
        // With keys from 1 to 3, time 4 gives fmod(3, 4) = 3, past the span of 2, so it runs back
        // to 1 + (4 - 3) = 2.
        float local = std::fmod(time - start, 2.0f * span);
        if (local < 0.0f) local += 2.0f * span;
        return start + (local <= span ? local : 2.0f * span - local);
    }
    return std::clamp(time, start, end);
}

float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return a.value;
    // Tested before the arithmetic, where an infinite slope times a zero weight would give NaN.
    // Either slope being infinite is enough to hold the left value.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    const float s = (time - a.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    // The weights of the two values add up to 1, and those of the slopes vanish at both ends, so
    // the curve meets its keys exactly. With flat slopes from 0 to 10, s = 0.25 gives h01 =
    // 0.15625 and the value 1.5625. Slopes are per unit of time while s runs from 0 to 1, hence
    // the factor dt.
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * a.outTangent * dt + h01 * b.value + h11 * b.inTangent * dt;
}

// ok tells an unknown word apart from "default", since both return WrapMode::Default. Words must
// match in lower case.
WrapMode ParseWrap(std::string_view word, bool& ok) {
    ok = true;
    if (word == "default") return WrapMode::Default;
    if (word == "once" || word == "clamp") return WrapMode::Once;
    if (word == "loop") return WrapMode::Loop;
    if (word == "pingpong") return WrapMode::PingPong;
    if (word == "clampforever") return WrapMode::ClampForever;
    ok = false;
    return WrapMode::Default;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    SortKeys(keys_);
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd,
                                      float valueEnd) {
    // Giving both inner slopes the slope of the line makes the cubic straight: from (0, 0) to (2,
    // 10) it is 5. Equal times would divide by zero, so they get 0.
    const float slope =
        timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0.0f;
    return AnimationCurve(
        {Keyframe(timeStart, valueStart, 0.0f, slope), Keyframe(timeEnd, valueEnd, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd,
                                         float valueEnd) {
    return AnimationCurve({Keyframe(timeStart, valueStart), Keyframe(timeEnd, valueEnd)});
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({Keyframe(timeStart, value), Keyframe(timeEnd, value)});
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0.0f;
    // NaN compares false with everything and would slip past the range tests below, so it is
    // answered here.
    if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
    const float start = keys_.front().time;
    const float end = keys_.back().time;
    // Both tests are strict, so a looping curve still shows its last key's value exactly at that
    // key's time.
    if (time < start) time = Wrap(time, start, end, preWrapMode);
    if (time > end) time = Wrap(time, start, end, postWrapMode);
    // Finds the first key later than time. The two checks after it keep both next - 1 and next
    // inside the vector; at the last key's time, next is the end.
    const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                       [](float t, const Keyframe& key) { return t < key.time; });
    if (next == keys_.begin()) return keys_.front().value;
    if (next == keys_.end()) return keys_.back().value;
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (keys_.size() >= kMaxKeys)
        throw InvalidOperationException("AnimationCurve: more than 4096 keys");
    // Finds the first key not earlier than the new one, so a key of the same time can only be
    // here. With keys at 0 and 2, a key at 1 goes in at index 1.
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                     [](const Keyframe& k, float t) { return k.time < t; });
    if (at != keys_.end() && at->time == key.time) return -1;
    const auto inserted = keys_.insert(at, key);
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index < 0 || index >= length())
        throw ArgumentOutOfRangeException("AnimationCurve::RemoveKey: index " +
                                          std::to_string(index) + " of " +
                                          std::to_string(length()) + " keys");
    keys_.erase(keys_.begin() + index);
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    keys_ = std::move(keys);
    SortKeys(keys_);
}

const Keyframe& AnimationCurve::operator[](int index) const {
    if (index < 0 || index >= length())
        throw IndexOutOfRangeException("AnimationCurve: key " + std::to_string(index) + " of " +
                                       std::to_string(length()));
    return keys_[static_cast<std::size_t>(index)];
}

AnimationCurve AnimationCurve::Parse(std::string_view text, std::string_view name) {
    const std::string label(name);
    if (text.size() > kMaxTextBytes)
        throw FormatException("Curve '" + label + "' is larger than 256 KiB");
    AnimationCurve curve;
    std::vector<Keyframe> keys;
    int line = 0;
    std::size_t at = 0;
    // The <= lets a last line without a newline through and gives empty text one empty row, which
    // leaves a curve without keys.
    while (at <= text.size()) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        std::string_view row = text.substr(at, end - at);
        at = end + 1;
        ++line;
        row = row.substr(0, row.find('#'));
        std::vector<std::string_view> words;
        for (std::size_t i = 0; i < row.size();) {
            // Neighbouring separators give empty pieces, which are dropped. Counting \r as a
            // separator lets files with Windows line ends parse alike.
            const std::size_t stop = std::min(row.find_first_of(" \t\r", i), row.size());
            if (stop > i) words.push_back(row.substr(i, stop - i));
            i = stop + 1;
        }
        if (words.empty()) continue;
        // Always throws, so the code after a call to it can rely on the condition that was
        // checked.
        const auto fail = [&](const std::string& reason) {
            throw FormatException("Curve '" + label + "', line " + std::to_string(line) + ": " +
                                  reason);
        };
        const auto number = [&](std::string_view word, bool tangent) {
            // "constant" is accepted only for slopes. Times and values must be finite, as must
            // slopes written as numbers.
            if (tangent && word == "constant") return kConstant;
            float value = 0.0f;
            if (!NumberParser::TryParse(word, value) || !std::isfinite(value))
                fail("'" + std::string(word.substr(0, 32)) + "' is not a number");
            return value;
        };
        if (words[0] == "pre" || words[0] == "post") {
            // ok stays false when the word count is wrong, so that case and an unknown mode share
            // one message.
            bool ok = false;
            const WrapMode mode = words.size() == 2 ? ParseWrap(words[1], ok) : WrapMode::Default;
            if (!ok) fail("expected a wrap mode: default, once, clamp, loop, pingpong");
            (words[0] == "pre" ? curve.preWrapMode : curve.postWrapMode) = mode;
        } else if (words[0] == "key") {
            if (words.size() != 3 && words.size() != 5) fail("a key is: key TIME VALUE [IN OUT]");
            // Tested before the key is added, so 4096 keys pass and the next one fails.
            if (keys.size() == kMaxKeys) fail("more than 4096 keys");
            Keyframe key(number(words[1], false), number(words[2], false));
            if (words.size() == 5) {
                key.inTangent = number(words[3], true);
                key.outTangent = number(words[4], true);
            }
            keys.push_back(key);
        } else {
            fail("unknown statement '" + std::string(words[0].substr(0, 32)) + "'");
        }
    }
    curve.SetKeys(std::move(keys));
    return curve;
}

}  // namespace engine
