/*
 * Applies game changes to registered achievements and leaderboards by id: each method looks the
 * record up, hands the new value to the record's own setter, and reports false when nothing
 * matches.
 */
#include "framework/services/GameCenterRecordLists.h"

#include <limits>

namespace orvo {

namespace {
// Adds in the wider type, then clamps, because overflow in int would be undefined. With a 32-bit
// int, 2147483647 + 5 stays 2147483647 instead of turning into a negative progress.
int SaturatedAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}
}  // namespace

bool AchievementList::SetProgress(const std::string& id, int value) {
    auto record = Find(id);
    if (!record) return false;
    record->SetProgress(value);
    return true;
}

bool AchievementList::AddProgress(const std::string& id, int delta) {
    auto record = Find(id);
    if (!record) return false;
    record->SetProgress(SaturatedAdd(record->Progress(), delta));
    return true;
}

bool AchievementList::SetFraction(const std::string& id, float value) {
    auto record = Find(id);
    if (!record) return false;
    record->SetFraction(value);
    return true;
}

bool AchievementList::AddFraction(const std::string& id, float delta) {
    auto record = Find(id);
    if (!record) return false;
    record->SetFraction(record->Fraction() + delta);
    return true;
}

bool LeaderboardList::SetScore(const std::string& id, std::int64_t value) {
    auto record = Find(id);
    if (!record) return false;
    record->SetScore(value);
    return true;
}

}  // namespace orvo
