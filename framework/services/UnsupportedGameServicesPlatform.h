/*
 * Fills the place of a game service where there is none: queries give fixed answers, setters and
 * initialization do nothing, and the views and sync routines report NotSupported.
 */
#pragma once

#include "framework/services/GameCenterService.h"

namespace orvo {

// The platform of a build without a game service: everything answers not supported.
class UnsupportedGameServicesPlatform : public GameCenterService {
  public:
    int PlatformLogLevel() override { return 3; }
    // The level is dropped, so PlatformLogLevel stays 3 whatever was set.
    void SetPlatformLogLevel(int) override {}
    bool PlatformAvailable() override { return false; }
    void InitializePlatform() override {}
    std::string PlatformPlayerName() override { return {}; }
    bool PlatformAuthenticated() override { return false; }
    bool PlatformShowsCompletionBanner() override { return false; }
    void SetPlatformShowsCompletionBanner(bool) override {}
    void ShowAchievementsView(GameCenterCallback callback) override;
    void ShowLeaderboardsView(GameCenterCallback callback) override;
    engine::Coroutine LoadRoutine(std::shared_ptr<SyncBatch> batch) override;
    engine::Coroutine SubmitRoutine(std::shared_ptr<SyncBatch> batch) override;
    void ResetAchievements() override {}
    // This and the three methods below drop the records and leave the callback uncalled. The load
    // and submit routines of this class do not use them; they settle the batch directly.
    void RequestAchievements(std::vector<AchievementRecord>, GameCenterCallback) override {}
    void SubmitAchievements(std::vector<AchievementRecord>, GameCenterCallback) override {}
    void RequestLeaderboards(std::vector<LeaderboardRecord>, GameCenterCallback) override {}
    void SubmitScores(std::vector<LeaderboardRecord>, GameCenterCallback) override {}

  private:
    static engine::Coroutine NotSupported(SyncBatch& batch);
};

}  // namespace orvo
