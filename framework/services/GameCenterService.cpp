/*
 * Runs achievement and leaderboard syncing as static operations over one process-wide state, with
 * a replaceable platform component doing the platform's work. Sync calls, from the game, the
 * auto-sync countdown or a completed achievement, meet in a single coroutine, so no second sync
 * starts while one is marked as running. That coroutine waits for a signed-in player, loads what
 * is not yet loaded, submits the records that are unsynced, raises the events and answers the
 * queued callbacks. Initialize has to succeed before Sync, ResetAll or the views may be used.
 */
#include "framework/services/GameCenterService.h"

#include <algorithm>
#include <exception>

#include "engine/core/CoroutineWaits.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "framework/core/CollectUnsynced.h"
#include "framework/core/FrameworkRoot.h"
#include "framework/core/SafeRoutine.h"
#include "framework/services/GameCenterNative.h"
#include "framework/services/GameCenterRecordLists.h"
#include "framework/services/SyncBatch.h"

namespace orvo {

// The platform class the service makes when no platform component is on the root.
using BuildPlatform = GameCenterNative;

// Everything the static operations share. It lives apart from the platform component, so records,
// handlers and settings do not depend on which component serves.
struct GameCenterService::ServiceState {
    engine::Handle<GameCenterService> platform;
    engine::Event<GameCenterAchievement&, ChangeSource> progressChanged;
    engine::Event<GameCenterLeaderboard&, ChangeSource> scoreChanged;
    engine::Event<GameCenterService*, const GameCenterResult&> syncStarted;
    engine::Event<GameCenterService*, const GameCenterResult&> syncCompleted;
    LeaderboardList leaderboards;
    AchievementList achievements;
    bool initialized = false;
    // Callbacks waiting for the current sync to end; they are all answered with the same result.
    std::vector<GameCenterCallback> pendingCallbacks;
    // True from the moment Sync accepts a request until its routine ends, including the start
    // delay and the wait for a player.
    bool syncRunning = false;
    engine::CoroutineHandle runningSync;
    float syncPeriod = kDefaultSyncPeriod;
    // Seconds until the next auto sync. Starting at zero makes the first counted Update sync at
    // once instead of a full period later.
    float countdown = 0.0f;
    bool autoSync = true;
    // Whether the platform's values have been loaded. Submitting a kind of record depends on its
    // flag.
    bool achievementsLoaded = false;
    bool leaderboardsLoaded = false;
    bool loadAchievementsOnce = true;
    bool loadLeaderboardsOnce = true;
};

// The state is built on first use, so callers need not care about static initialization order.
GameCenterService::ServiceState& GameCenterService::State() {
    static ServiceState state;
    return state;
}

// Puts each field back to its initial value in ServiceState; a field added there needs a line here
// too.
void GameCenterService::ResetProcessState() {
    ServiceState& state = State();
    // The lists refuse changes while initialized; a fresh state has to drop them anyway.
    state.initialized = false;
    state.leaderboards.Clear();
    state.achievements.Clear();
    state.platform = nullptr;
    state.progressChanged = {};
    state.scoreChanged = {};
    state.syncStarted = {};
    state.syncCompleted = {};
    state.pendingCallbacks.clear();
    state.syncRunning = false;
    state.runningSync = {};
    state.syncPeriod = kDefaultSyncPeriod;
    state.countdown = 0.0f;
    state.autoSync = true;
    state.achievementsLoaded = false;
    state.leaderboardsLoaded = false;
    state.loadAchievementsOnce = true;
    state.loadLeaderboardsOnce = true;
}

// A component already marked for destruction counts as gone, so callers do not start work on an
// object about to disappear.
GameCenterService* GameCenterService::LivePlatform() {
    GameCenterService* platform = State().platform.Get();
    if (platform != nullptr && platform->IsPendingDestroy()) return nullptr;
    return platform;
}

GameCenterService* GameCenterService::Platform() {
    if (GameCenterService* live = LivePlatform()) return live;
    FrameworkRoot::EnsureInitialized();
    FrameworkRoot* root = FrameworkRoot::Instance();
    // A platform placed on the root (a test's scripted one) serves in place of the build's.
    GameCenterService* platform = root->Transform()->GetComponentInChildren<GameCenterService>();
    // A found component that is being destroyed is passed over as well, or the state would point
    // at a dying platform.
    if (platform == nullptr || platform->IsPendingDestroy()) {
        platform = FrameworkRootBase::GetOrCreateRootChild<BuildPlatform>(kHostName);
    }
    State().platform = platform;
    // Runs each time a platform is adopted, so a banner setting made earlier does not carry over
    // to a new component.
    platform->SetPlatformShowsCompletionBanner(false);
    return platform;
}

void GameCenterService::Initialize() {
    ServiceState& state = State();
    if (state.initialized) return;
    try {
        // The flag is set only after the platform has started. If this throws, the flag stays
        // false and a later Initialize tries again.
        Platform()->InitializePlatform();
        state.initialized = true;
    } catch (const std::exception& e) {
        engine::Debug::LogException(e);
    }
}

void GameCenterService::Shutdown() {
    GameCenterService* platform = LivePlatform();
    if (platform == nullptr) return;
    ServiceState& state = State();
    // The coroutine runs on the platform, so it is stopped while that component still lives.
    if (!state.runningSync.IsNull()) platform->StopCoroutine(state.runningSync);
    state.runningSync = {};
    state.syncRunning = false;
    // Cleared before the lists, which refuse changes while the service is initialized.
    state.initialized = false;
    state.leaderboards.Clear();
    state.achievements.Clear();
    engine::Object::Destroy(&platform->gameObject());
    // Also returns the settings to their defaults: a sync period set to 60 is 300 again after a
    // shutdown.
    ResetProcessState();
}

bool GameCenterService::CheckState(bool expectedInitialized, int mode) {
    const bool initialized = State().initialized;
    if (initialized == expectedInitialized) return true;
    if (mode == kRaise) {
        throw engine::InvalidOperationException(
            initialized ? "GameCenterService: already initialized; this change must happen before "
                          "the service starts"
                        : "GameCenterService: not initialized yet");
    }
    return false;
}

bool GameCenterService::IsInitialized() {
    return State().initialized;
}

void GameCenterService::SetInitialized(bool initialized) {
    State().initialized = initialized;
}

// Like the other queries that go through Platform, this creates the component when none lives.
bool GameCenterService::IsAvailable() {
    return Platform()->PlatformAvailable();
}

bool GameCenterService::IsAuthenticated() {
    return Platform()->PlatformAuthenticated();
}

int GameCenterService::LogLevel() {
    return Platform()->PlatformLogLevel();
}

void GameCenterService::SetLogLevel(int level) {
    Platform()->SetPlatformLogLevel(level);
}

bool GameCenterService::ShowsCompletionBanner() {
    return Platform()->PlatformShowsCompletionBanner();
}

void GameCenterService::SetShowsCompletionBanner(bool shows) {
    Platform()->SetPlatformShowsCompletionBanner(shows);
}

void GameCenterService::ShowAchievements(GameCenterCallback callback) {
    // Checked before Platform is called, so a refused call does not create a component.
    CheckState(true, kRaise);
    Platform()->ShowAchievementsView(std::move(callback));
}

void GameCenterService::ShowLeaderboards(GameCenterCallback callback) {
    CheckState(true, kRaise);
    Platform()->ShowLeaderboardsView(std::move(callback));
}

// The reference stays valid across Shutdown, which empties the list but keeps the object.
AchievementList& GameCenterService::Achievements() {
    return State().achievements;
}

LeaderboardList& GameCenterService::Leaderboards() {
    return State().leaderboards;
}

engine::EventToken GameCenterService::AddProgressChangedHandler(ProgressChangedHandler handler) {
    return State().progressChanged.Add(std::move(handler));
}

bool GameCenterService::RemoveProgressChangedHandler(engine::EventToken token) {
    return State().progressChanged.Remove(token);
}

engine::EventToken GameCenterService::AddScoreChangedHandler(ScoreChangedHandler handler) {
    return State().scoreChanged.Add(std::move(handler));
}

bool GameCenterService::RemoveScoreChangedHandler(engine::EventToken token) {
    return State().scoreChanged.Remove(token);
}

engine::EventToken GameCenterService::AddSyncStartedHandler(GameCenterCallback handler) {
    return State().syncStarted.Add(std::move(handler));
}

bool GameCenterService::RemoveSyncStartedHandler(engine::EventToken token) {
    return State().syncStarted.Remove(token);
}

engine::EventToken GameCenterService::AddSyncCompletedHandler(GameCenterCallback handler) {
    return State().syncCompleted.Add(std::move(handler));
}

bool GameCenterService::RemoveSyncCompletedHandler(engine::EventToken token) {
    return State().syncCompleted.Remove(token);
}

void GameCenterService::ResetAll() {
    CheckState(true, kRaise);
    ServiceState& state = State();
    if (state.syncRunning) {
        // The running sync may still apply answers loaded before the reset; resetting again
        // when it ends leaves nothing of them.
        state.pendingCallbacks.push_back(
            [](GameCenterService*, const GameCenterResult&) { ResetAll(); });
    }
    for (const auto& record : state.achievements)
        record->Reset();
    for (const auto& record : state.leaderboards)
        record->Reset();
    // The local records are reset first, then the platform is asked to reset its achievements; no
    // such request exists here for leaderboards.
    Platform()->ResetAchievements();
}

// Clearing both flags makes the next sync load again even when the load-once settings are on.
void GameCenterService::ForgetSyncState() {
    ServiceState& state = State();
    state.achievementsLoaded = false;
    state.leaderboardsLoaded = false;
    for (const auto& record : state.achievements)
        record->ForgetRemote();
    for (const auto& record : state.leaderboards)
        record->ForgetRemote();
}

void GameCenterService::Sync(GameCenterCallback callback, float delay) {
    CheckState(true, kRaise);
    ServiceState& state = State();
    if (callback) state.pendingCallbacks.push_back(std::move(callback));
    // A request made during a sync joins it, and its own delay is ignored. For example, a call
    // with delay 0 made while another sync waits out its 0.5 seconds is answered when that one
    // ends.
    if (state.syncRunning) return;
    GameCenterService* platform = Platform();
    // Set before the start because the routine may finish inside StartCoroutine and clear the
    // flag; setting it afterwards would leave the service marked as syncing forever.
    state.syncRunning = true;
    engine::CoroutineHandle handle = platform->StartCoroutine(SyncRoutine(delay));
    // A sync that ended inside StartCoroutine has nothing left to stop.
    state.runningSync = state.syncRunning ? handle : engine::CoroutineHandle{};
}

void GameCenterService::SetSyncPeriod(float seconds) {
    // A request for 3 seconds stores 10. A countdown already under way keeps its remaining time;
    // the new period applies from the next restart.
    State().syncPeriod = std::max(seconds, kMinimumSyncPeriod);
}

bool GameCenterService::IsSyncing() {
    return State().syncRunning;
}

float GameCenterService::SyncPeriod() {
    return State().syncPeriod;
}

bool GameCenterService::AutoSync() {
    return State().autoSync;
}

void GameCenterService::SetAutoSync(bool on) {
    State().autoSync = on;
}

bool GameCenterService::LoadAchievementsOnce() {
    return State().loadAchievementsOnce;
}

void GameCenterService::SetLoadAchievementsOnce(bool once) {
    State().loadAchievementsOnce = once;
}

bool GameCenterService::LoadLeaderboardsOnce() {
    return State().loadLeaderboardsOnce;
}

void GameCenterService::SetLoadLeaderboardsOnce(bool once) {
    State().loadLeaderboardsOnce = once;
}

// Handlers hear of the change first, then a completion made by the game asks for an early sync.
// Changes from other sources ask for none.
void GameCenterService::RaiseProgressChanged(GameCenterAchievement& record, ChangeSource source) {
    State().progressChanged.Invoke(record, source);
    // Before the service starts (or when its start failed) a completion only waits for the next
    // sync: raising here would fail the game code that advanced the record.
    if (source == ChangeSource::Game && record.IsCompleted() && IsInitialized())
        Sync({}, kCompletionSyncDelay);
}

void GameCenterService::RaiseScoreChanged(GameCenterLeaderboard& record, ChangeSource source) {
    State().scoreChanged.Invoke(record, source);
}

void GameCenterService::OnStepReached(GameCenterAchievement&) {}

void GameCenterService::OnSyncStarted() {
    // No outcome exists yet, so handlers receive a default result.
    State().syncStarted.Invoke(this, GameCenterResult());
}

void GameCenterService::OnSyncCompleted(const GameCenterResult& result) {
    State().syncCompleted.Invoke(this, result);
}

void GameCenterService::Update() {
    ServiceState& state = State();
    // The countdown stands still while a sync runs, while auto sync is off and before the service
    // starts.
    if (!state.initialized || !state.autoSync || state.syncRunning) return;
    // Only the current platform may count; a second component would take the frame time off the
    // shared countdown twice.
    if (LivePlatform() != this) return;
    state.countdown -= engine::Time::deltaTime();
    if (state.countdown <= 0.0f) {
        state.countdown = state.syncPeriod;
        SyncNow();
    }
}

void GameCenterService::CompletePendingCallbacks(const GameCenterResult& result) {
    std::vector<GameCenterCallback> callbacks;
    // Swapping first lets a callback call Sync safely: its new callback goes into the emptied
    // queue for the next sync, not into the vector being walked.
    callbacks.swap(State().pendingCallbacks);
    // May be null when the platform is gone, so callbacks have to accept a null service.
    GameCenterService* platform = LivePlatform();
    for (auto& callback : callbacks)
        callback(platform, result);
}

// One whole sync. It works on the shared state, and looks the platform up again after waits
// because the component may have changed meanwhile.
engine::Coroutine GameCenterService::SyncRoutine(float delay) {
    ServiceState& state = State();
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    // Any sync restarts the period, so a manual one at 200 of 300 seconds pushes the next auto
    // sync back by a full period.
    state.countdown = state.syncPeriod;
    for (;;) {
        GameCenterService* platform = LivePlatform();
        // Ends the sync without raising the started or completed events; only the queued callbacks
        // hear NotSupported.
        if (platform == nullptr || !platform->PlatformAvailable()) {
            state.syncRunning = false;
            state.runningSync = {};
            CompletePendingCallbacks(GameCenterResult(GameCenterStatus::NotSupported));
            co_return;
        }
        // There is no limit on this wait: until a player signs in, the sync stays marked as
        // running and its callbacks stay queued.
        if (platform->PlatformAuthenticated()) break;
        co_await engine::WaitForSeconds(kPlayerWaitStep);
    }
    LivePlatform()->OnSyncStarted();
    // With load-once off, values loaded by an earlier sync do not count and are requested again.
    if (!state.loadAchievementsOnce) state.achievementsLoaded = false;
    if (!state.loadLeaderboardsOnce) state.leaderboardsLoaded = false;

    auto load = std::make_shared<SyncBatch>();
    if (!state.achievementsLoaded) load->Achievements().SetPayload(state.achievements.ToArray());
    if (!state.leaderboardsLoaded) load->Leaderboards().SetPayload(state.leaderboards.ToArray());
    if (load->HasPending()) {
        SafeRoutine guarded(LivePlatform()->LoadRoutine(load));
        co_await guarded.Run();
    }
    // The load outcome is read from the batch. A kind that did not finish stays unloaded, so the
    // next sync tries it again.
    if (!state.achievementsLoaded) state.achievementsLoaded = load->Achievements().IsDone();
    if (!state.leaderboardsLoaded) state.leaderboardsLoaded = load->Leaderboards().IsDone();
    auto submit = std::make_shared<SyncBatch>();
    // Records are submitted only for a kind whose platform values are loaded; the other kind is
    // left for a later sync.
    if (state.achievementsLoaded) {
        auto unsynced = std::make_shared<std::vector<AchievementRecord>>();
        unsynced->reserve(static_cast<std::size_t>(state.achievements.Count()));
        co_await CollectUnsynced(state.achievements.ToArray(), unsynced);
        submit->Achievements().SetPayload(std::move(*unsynced));
    }
    if (state.leaderboardsLoaded) {
        auto unsynced = std::make_shared<std::vector<LeaderboardRecord>>();
        unsynced->reserve(static_cast<std::size_t>(state.leaderboards.Count()));
        co_await CollectUnsynced(state.leaderboards.ToArray(), unsynced);
        submit->Leaderboards().SetPayload(std::move(*unsynced));
    }
    if (submit->HasPending()) {
        SafeRoutine guarded(LivePlatform()->SubmitRoutine(submit));
        co_await guarded.Run();
    }
    // Both kinds must be loaded and submitted. If achievements go through but leaderboards fail to
    // load, the result is Failure, though the achievements stay marked as loaded.
    const bool achievementsOk = state.achievementsLoaded && submit->Achievements().IsDone();
    const bool leaderboardsOk = state.leaderboardsLoaded && submit->Leaderboards().IsDone();
    const GameCenterResult result(achievementsOk && leaderboardsOk ? GameCenterStatus::Success
                                                                   : GameCenterStatus::Failure);
    // Cleared before anyone is told, so a handler or callback can start the next sync, and the
    // repeated ResetAll does not queue itself again.
    state.syncRunning = false;
    state.runningSync = {};
    if (GameCenterService* platform = LivePlatform()) platform->OnSyncCompleted(result);
    CompletePendingCallbacks(result);
}

}  // namespace orvo
