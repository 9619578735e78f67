/*
 * Keeps a local score that rises through SetScoreFrom beside the last one the service reported.
 * Local changes end at the stored value and the hook, while Game and Remote ones also reach the
 * platform.
 */
#include "framework/services/GameCenterLeaderboard.h"

#include "framework/services/GameCenterService.h"

namespace orvo {

GameCenterLeaderboard::GameCenterLeaderboard(std::string id) : id_(std::move(id)) {}

GameCenterLeaderboard::GameCenterLeaderboard(std::string id, std::int64_t initialScore)
    : id_(std::move(id)) {
    SetInitialScore(initialScore);
}

void GameCenterLeaderboard::SetInitialScore(std::int64_t value) {
    GameCenterService::CheckState(false, GameCenterService::kRaise);
    SetScoreFrom(ChangeSource::Local, value);
}

void GameCenterLeaderboard::Reset() {
    // Written directly, because SetScoreFrom would refuse a lower value.
    score_ = 0;
    remoteScore_ = kUnknownScore;
    OnScoreChanged(ChangeSource::Local, 0);
}

void GameCenterLeaderboard::SetScoreFrom(ChangeSource source, std::int64_t value) {
    // Recorded before the comparison: a remote 80 against a local 100 is remembered, yet the score
    // stays 100 and IsSynced is false.
    if (source == ChangeSource::Remote) remoteScore_ = value;
    if (value <= score_) return;
    score_ = value;
    OnScoreChanged(source, value);
    if (source == ChangeSource::Local) return;
    GameCenterService::Platform()->RaiseScoreChanged(*this, source);
}

std::string GameCenterLeaderboard::ToString() const {
    return "Leaderboard " + id_ + ": score " + std::to_string(score_) + ", remote " +
           std::to_string(remoteScore_);
}

void GameCenterLeaderboard::OnScoreChanged(ChangeSource, std::int64_t) {}

}  // namespace orvo
