/*
 * Copies, restores and blends the values of a list of reflected members. Values are matched to
 * members by index alone, so reordering the list while a history exists would put old values on
 * other members.
 */
#include "timecontrol/recording/MemberRecorder.h"

#include <algorithm>

#include "engine/math/Mathf.h"

namespace timecontrol {

void MemberRecorder::ApplySnapshot(const MemberSnapshot& snapshot) {
    // The lists may differ in length after an edit: members beyond the snapshot keep their present
    // value, and surplus values are ignored.
    const std::size_t count = std::min(members_.size(), snapshot.values.size());
    for (std::size_t i = 0; i < count; ++i)
        members_[i].SetValue(snapshot.values[i]);
}

MemberSnapshot MemberRecorder::CopySnapshot() {
    MemberSnapshot snapshot(members_.size());
    for (std::size_t i = 0; i < members_.size(); ++i)
        snapshot.values[i] = members_[i].GetValue();
    return snapshot;
}

MemberSnapshot MemberRecorder::LerpSnapshots(const MemberSnapshot& from, const MemberSnapshot& to,
                                             float t) {
    MemberSnapshot result(from.values.size());
    for (std::size_t i = 0; i < from.values.size(); ++i) {
        // A member added since the older snapshot was taken has no value in it to blend with.
        result.values[i] =
            i < to.values.size() ? LerpValue(from.values[i], to.values[i], t) : from.values[i];
    }
    return result;
}

MemberValue MemberRecorder::LerpValue(const MemberValue& from, const MemberValue& to, float t) {
    // Has to come first: it guarantees that each std::get on to below finds the type held by from
    // and cannot throw.
    if (from.index() != to.index()) return from;
    const float clamped = engine::Mathf::Clamp01(t);
    if (const auto* a = std::get_if<float>(&from)) {
        return engine::Mathf::Lerp(*a, std::get<float>(to), clamped);
    }
    if (const auto* a = std::get_if<double>(&from)) {
        // From 10 to 20 at 0.25 this gives 12.5.
        return *a + (std::get<double>(to) - *a) * static_cast<double>(clamped);
    }
    if (const auto* a = std::get_if<engine::Vector3>(&from)) {
        return engine::Vector3::Lerp(*a, std::get<engine::Vector3>(to), clamped);
    }
    if (const auto* a = std::get_if<engine::Vector2>(&from)) {
        return engine::Vector2::Lerp(*a, std::get<engine::Vector2>(to), clamped);
    }
    if (const auto* a = std::get_if<engine::Quaternion>(&from)) {
        return engine::Quaternion::Lerp(*a, std::get<engine::Quaternion>(to), clamped);
    }
    if (const auto* a = std::get_if<engine::Color>(&from)) {
        return engine::Color::Lerp(*a, std::get<engine::Color>(to), clamped);
    }
    // Types without a branch above do not blend; in playback they hold the newer value until the
    // next pair is loaded.
    return from;
}

}  // namespace timecontrol
