#pragma once

#include <cstdint>
#include <string>

#include "framework/services/GameCenterStatus.h"

namespace orvo {

// One leaderboard score as the game keeps it, with the score the game service last
// acknowledged. The score only ever rises.
class GameCenterLeaderboard {
  public:
    // The score the service has not reported yet.
    static constexpr std::int64_t kUnknownScore = -1;

    explicit GameCenterLeaderboard(std::string id);
    // Construct and apply the initial score as a local change, before the service starts
    // (InvalidOperationException afterwards).
    GameCenterLeaderboard(std::string id, std::int64_t initialScore);
    virtual ~GameCenterLeaderboard() = default;
    GameCenterLeaderboard(const GameCenterLeaderboard&) = delete;
    GameCenterLeaderboard& operator=(const GameCenterLeaderboard&) = delete;

    // Return whether the service knows the current score.
    virtual bool IsSynced() const { return score_ == remoteScore_; }
    // Go back to 0 with nothing acknowledged; stored as a local change, not notified.
    virtual void Reset();

    // Forget what the service acknowledged (another player signed in); the next sync sends it.
    void ForgetRemote() { remoteScore_ = kUnknownScore; }

    // Raise the score (source Game).
    void SetScore(std::int64_t value) { SetScoreFrom(ChangeSource::Game, value); }
    // Raise the score; a Remote change also records the service's score. Game and Remote
    // changes notify the service.
    void SetScoreFrom(ChangeSource source, std::int64_t value);

    const std::string& Id() const { return id_; }
    std::int64_t Score() const { return score_; }
    std::int64_t RemoteScore() const { return remoteScore_; }
    // Return "Leaderboard <id>: score S, remote R".
    std::string ToString() const;

  protected:
    virtual void OnScoreChanged(ChangeSource source, std::int64_t score);
    // Apply a stored score at start-up (local change), before the service starts.
    void SetInitialScore(std::int64_t value);

  private:
    std::string id_;
    std::int64_t score_ = 0;
    std::int64_t remoteScore_ = kUnknownScore;
};

}  // namespace orvo
