#pragma once

#include <vector>

#include "timecontrol/recording/Recorder.h"
#include "timecontrol/reflection/MemberValue.h"
#include "timecontrol/reflection/ReflectedVariable.h"

namespace timecontrol {

// The values of a member recorder's members at one moment, in the order of its members.
struct MemberSnapshot {
    MemberSnapshot() = default;
    explicit MemberSnapshot(std::size_t count) : values(count) {}

    std::vector<MemberValue> values;
};

// Rewinds a list of fields and properties chosen in data: each entry names a target object,
// optionally a component on it, and a registered member, resolved on first use.
class MemberRecorder : public Recorder<MemberSnapshot> {
  public:
    MemberRecorder() = default;

    std::vector<ReflectedVariable>& GetMembers() noexcept { return members_; }

    void ApplySnapshot(const MemberSnapshot& snapshot) override;
    MemberSnapshot CopySnapshot() override;
    MemberSnapshot LerpSnapshots(const MemberSnapshot& from, const MemberSnapshot& to,
                                 float t) override;

    // Interpolate floats, doubles, vectors, rotations and colours (t clamped to [0, 1]); every
    // other value, and a pair of different types, gives from.
    static MemberValue LerpValue(const MemberValue& from, const MemberValue& to, float t);

  private:
    std::vector<ReflectedVariable> members_;
};

}  // namespace timecontrol
