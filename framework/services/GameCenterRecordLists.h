#pragma once

#include <cstdint>
#include <string>

#include "framework/core/KeyedRegistry.h"
#include "framework/services/GameCenterAchievement.h"
#include "framework/services/GameCenterLeaderboard.h"

namespace orvo {

// The registered achievements, with game changes by id.
class AchievementList : public KeyedRegistry<GameCenterAchievement> {
  public:
    // Each finds the record with exactly the id and applies the change as a game change;
    // return false, changing nothing, for an unknown id.
    bool SetProgress(const std::string& id, int value);
    bool AddProgress(const std::string& id, int delta);
    bool SetFraction(const std::string& id, float value);
    bool AddFraction(const std::string& id, float delta);
};

// The registered leaderboards, with game changes by id.
class LeaderboardList : public KeyedRegistry<GameCenterLeaderboard> {
  public:
    // Raise the score of the board with exactly the id; false for an unknown id.
    bool SetScore(const std::string& id, std::int64_t value);
};

}  // namespace orvo
