#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/CoroutineHandle.h"
#include "engine/util/Event.h"
#include "framework/core/CachedTransformBehaviour.h"
#include "framework/services/GameCenterStatus.h"

namespace orvo {

class AchievementList;
class GameCenterAchievement;
class GameCenterLeaderboard;
class LeaderboardList;
class SyncBatch;

// The game service (achievements and leaderboards). Its static operations are the facade the
// game uses: register records before Initialize, start the service, subscribe to changes, sync,
// open the service's views. An instance is the platform component that does the platform's part;
// one lives on a child of the framework root.
class GameCenterService : public CachedTransformBehaviour {
  public:
    using AchievementRecord = std::shared_ptr<GameCenterAchievement>;
    using LeaderboardRecord = std::shared_ptr<GameCenterLeaderboard>;
    using ProgressChangedHandler = std::function<void(GameCenterAchievement&, ChangeSource)>;
    using ScoreChangedHandler = std::function<void(GameCenterLeaderboard&, ChangeSource)>;

    // Mode of CheckState that raises instead of returning false.
    static constexpr int kRaise = 1;
    // Name of the framework root's child that carries the platform component.
    static constexpr std::string_view kHostName = "GameCenterService";
    static constexpr float kDefaultSyncPeriod = 300.0f;
    static constexpr float kMinimumSyncPeriod = 10.0f;
    // Delay of the sync a completed achievement asks for.
    static constexpr float kCompletionSyncDelay = 0.5f;
    // Wait between checks for a signed-in player while a sync waits for one.
    static constexpr float kPlayerWaitStep = 5.0f;

    // Facade: state.
    // Return the platform component, making it on the framework root (which must be initialized)
    // when there is none.
    static GameCenterService* Platform();
    // Start the platform once; a failure is logged and leaves the service uninitialized.
    static void Initialize();
    // Stop a running sync (its callbacks are dropped), empty the record lists, destroy the
    // platform and forget every handler; nothing when no platform lives.
    static void Shutdown();
    // Return whether the initialized flag equals expectedInitialized; with mode kRaise a
    // mismatch raises InvalidOperationException naming the current state.
    static bool CheckState(bool expectedInitialized, int mode);
    static bool IsInitialized();
    // Set the initialized flag without starting anything (tests of the record lists).
    static void SetInitialized(bool initialized);
    // Forget all process-wide state without touching any object: for a new engine runtime.
    static void ResetProcessState();

    // Facade: the platform's answers.
    static bool IsAvailable();
    static bool IsAuthenticated();
    static int LogLevel();
    static void SetLogLevel(int level);
    static bool ShowsCompletionBanner();
    static void SetShowsCompletionBanner(bool shows);
    // Open the service's achievements or leaderboards view; the callback hears when it closes.
    // Raises unless initialized.
    static void ShowAchievements(GameCenterCallback callback);
    static void ShowLeaderboards(GameCenterCallback callback);

    // Facade: records and events.
    static AchievementList& Achievements();
    static LeaderboardList& Leaderboards();
    static engine::EventToken AddProgressChangedHandler(ProgressChangedHandler handler);
    static bool RemoveProgressChangedHandler(engine::EventToken token);
    static engine::EventToken AddScoreChangedHandler(ScoreChangedHandler handler);
    static bool RemoveScoreChangedHandler(engine::EventToken token);
    static engine::EventToken AddSyncStartedHandler(GameCenterCallback handler);
    static bool RemoveSyncStartedHandler(engine::EventToken token);
    static engine::EventToken AddSyncCompletedHandler(GameCenterCallback handler);
    static bool RemoveSyncCompletedHandler(engine::EventToken token);
    // Reset every record and the platform's achievements; during a sync, once more when it ends.
    static void ResetAll();

    // Facade: sync.
    // Queue the callback for the running sync, or start one after delay seconds (scaled time).
    // Raises unless initialized.
    static void Sync(GameCenterCallback callback, float delay);
    static void SyncNow(GameCenterCallback callback = {}) { Sync(std::move(callback), 0.0f); }
    static bool IsSyncing();
    static float SyncPeriod();
    // Store the auto-sync period, at least kMinimumSyncPeriod.
    static void SetSyncPeriod(float seconds);
    static bool AutoSync();
    static void SetAutoSync(bool on);
    static bool LoadAchievementsOnce();
    static void SetLoadAchievementsOnce(bool once);
    static bool LoadLeaderboardsOnce();
    static void SetLoadLeaderboardsOnce(bool once);

    // Platform interface.
    virtual int PlatformLogLevel() = 0;
    virtual void SetPlatformLogLevel(int level) = 0;
    virtual bool PlatformAvailable() = 0;
    virtual void InitializePlatform() = 0;
    virtual std::string PlatformPlayerName() = 0;
    virtual bool PlatformAuthenticated() = 0;
    virtual bool PlatformShowsCompletionBanner() = 0;
    virtual void SetPlatformShowsCompletionBanner(bool shows) = 0;
    virtual void ShowAchievementsView(GameCenterCallback callback) = 0;
    virtual void ShowLeaderboardsView(GameCenterCallback callback) = 0;
    // A timed sequence that loads what the batch's pending operations name.
    virtual engine::Coroutine LoadRoutine(std::shared_ptr<SyncBatch> batch) = 0;
    // A timed sequence that submits what the batch's pending operations name.
    virtual engine::Coroutine SubmitRoutine(std::shared_ptr<SyncBatch> batch) = 0;
    virtual void ResetAchievements() = 0;
    // Raise the progress-changed event; a completed game change asks for a sync 0.5 s later.
    virtual void RaiseProgressChanged(GameCenterAchievement& record, ChangeSource source);
    virtual void RaiseScoreChanged(GameCenterLeaderboard& record, ChangeSource source);
    // An achievement's progress crossed a step.
    virtual void OnStepReached(GameCenterAchievement& record);
    virtual void OnSyncStarted();
    virtual void OnSyncCompleted(const GameCenterResult& result);
    virtual void RequestAchievements(std::vector<AchievementRecord> records,
                                     GameCenterCallback callback) = 0;
    virtual void SubmitAchievements(std::vector<AchievementRecord> records,
                                    GameCenterCallback callback) = 0;
    virtual void RequestLeaderboards(std::vector<LeaderboardRecord> records,
                                     GameCenterCallback callback) = 0;
    virtual void SubmitScores(std::vector<LeaderboardRecord> records,
                              GameCenterCallback callback) = 0;

    // The auto sync: counts the period down on scaled time and syncs when it runs out.
    void Update() override;

  protected:
    GameCenterService() = default;
    // Start over with a new player: nothing loaded, nothing acknowledged, so the next sync loads
    // that player's values and submits every record.
    static void ForgetSyncState();

  private:
    struct ServiceState;
    static ServiceState& State();
    static GameCenterService* LivePlatform();
    static engine::Coroutine SyncRoutine(float delay);
    static void CompletePendingCallbacks(const GameCenterResult& result);
};

}  // namespace orvo
