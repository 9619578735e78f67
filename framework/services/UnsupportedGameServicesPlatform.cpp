/*
 * Answers views and sync routines with NotSupported during the call, so callers finish instead of
 * waiting for a service.
 */
#include "framework/services/UnsupportedGameServicesPlatform.h"

#include "framework/services/SyncBatch.h"

namespace orvo {

// The callback runs before this returns; an empty one is skipped.
void UnsupportedGameServicesPlatform::ShowAchievementsView(GameCenterCallback callback) {
    if (callback) callback(this, GameCenterResult(GameCenterStatus::NotSupported));
}

void UnsupportedGameServicesPlatform::ShowLeaderboardsView(GameCenterCallback callback) {
    if (callback) callback(this, GameCenterResult(GameCenterStatus::NotSupported));
}

// An ordinary function, not a coroutine: both statuses are set during the call itself, whatever
// they were, and the empty coroutine returned has no work left.
engine::Coroutine UnsupportedGameServicesPlatform::NotSupported(SyncBatch& batch) {
    batch.Achievements().SetStatus(static_cast<int>(GameCenterStatus::NotSupported));
    batch.Leaderboards().SetStatus(static_cast<int>(GameCenterStatus::NotSupported));
    return {};
}

engine::Coroutine UnsupportedGameServicesPlatform::LoadRoutine(std::shared_ptr<SyncBatch> batch) {
    return NotSupported(*batch);
}

engine::Coroutine UnsupportedGameServicesPlatform::SubmitRoutine(std::shared_ptr<SyncBatch> batch) {
    return NotSupported(*batch);
}

}  // namespace orvo
