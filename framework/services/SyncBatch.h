#pragma once

#include "framework/core/ServiceOperation.h"
#include "framework/services/GameCenterAchievement.h"
#include "framework/services/GameCenterLeaderboard.h"

namespace orvo {

// What one step of a sync hands the platform: the achievements and the leaderboards to load or
// submit. A new batch has nothing to do.
class SyncBatch {
  public:
    ServiceOperation<GameCenterAchievement>& Achievements() { return achievements_; }
    ServiceOperation<GameCenterLeaderboard>& Leaderboards() { return leaderboards_; }
    // Return whether either operation waits for the platform.
    bool HasPending() const { return achievements_.IsPending() || leaderboards_.IsPending(); }

  private:
    ServiceOperation<GameCenterAchievement> achievements_;
    ServiceOperation<GameCenterLeaderboard> leaderboards_;
};

}  // namespace orvo
