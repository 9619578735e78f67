#pragma once

#include <string>

#include "framework/services/GameCenterLeaderboard.h"

namespace orvo {

// A leaderboard whose score lives in the persistent settings store under its key.
class Leaderboard : public GameCenterLeaderboard {
  public:
    // Read the stored score at the key (default 0) as the initial score. An empty key raises
    // ArgumentNullException; a started service InvalidOperationException.
    Leaderboard(std::string key, std::string id);

    // Return the settings key path of the score.
    const std::string& Key() const { return key_; }

  protected:
    // Store the score at the key and mark the settings dirty, whatever the source.
    void OnScoreChanged(ChangeSource source, std::int64_t score) override;

  private:
    std::string key_;
};

}  // namespace orvo
