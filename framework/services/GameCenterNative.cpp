/*
 * Carries game service requests to the native plugin and brings its JSON answers back to the
 * records and callbacks. A request goes out with a static handler, and its callback waits in a
 * process-wide table under the id the plugin returned. The answer removes that entry, applies its
 * data to the records as Remote changes and then runs the callback; Update ends requests whose
 * deadline has passed. The achievements and leaderboards views share a single slot, outside the
 * table, that admits one open view at a time.
 */
#include "framework/services/GameCenterNative.h"

#include <cstdlib>
#include <exception>
#include <map>

#include "engine/core/Time.h"
#include "engine/util/Debug.h"
#include "framework/core/FrameworkSettings.h"
#include "framework/services/GameCenterRecordLists.h"
#include "framework/storage/JsonArray.h"
#include "native/OrvoPlugin.h"

namespace orvo {

namespace {

// A callback waiting for its answer, with the absolute time at which the wait ends; the callback
// may be empty.
struct PendingRequest {
    GameCenterCallback callback;
    double deadline;
};

// Shared by the whole process, since the plugin's handlers are plain functions that receive an id
// and a text but no object.
struct NativeState {
    bool authenticated = false;
    bool viewShown = false;
    GameCenterCallback viewCallback;
    std::map<int, PendingRequest> pending;
};

NativeState& NativeStateOf() {
    static NativeState state;
    return state;
}

// Finds the object to name as sender in callbacks that start from a static handler. It is null
// before the service is initialized or when the platform is of another type.
GameCenterNative* LiveNative() {
    if (!GameCenterService::IsInitialized()) return nullptr;
    return dynamic_cast<GameCenterNative*>(GameCenterService::Platform());
}

// Parse an answer; a damaged text is logged here and gives no tree, so no parse error ever
// reaches the plugin's side of the call.
JsonNodePtr ParseAnswer(const char* text, bool& damaged) {
    damaged = false;
    // An empty answer is not damaged: it gives no tree and ends as NoResponse, while unreadable
    // text ends as Failure.
    if (text == nullptr || *text == '\0') return nullptr;
    try {
        JsonNodePtr tree = JsonNode::Parse(text);
        // An envelope is an object; anything else is no answer the plugin gives.
        damaged = tree == nullptr || tree->Type() != NodeType::Object;
        if (damaged) {
            engine::Debug::LogError("GameCenterNative: a native answer is not a JSON object");
            return nullptr;
        }
        return tree;
    } catch (const std::exception& e) {
        engine::Debug::LogError("GameCenterNative: a native answer is not valid JSON");
        engine::Debug::LogException(e);
        damaged = true;
        return nullptr;
    }
}

// Owns the malloc'd copies of texts handed to the plugin for one call.
class CStrings {
  public:
    // One extra place is reserved for the closing null entry.
    explicit CStrings(std::size_t capacity) { pointers_.reserve(capacity + 1); }
    ~CStrings() {
        for (char* p : pointers_)
            std::free(p);
    }
    CStrings(const CStrings&) = delete;
    CStrings& operator=(const CStrings&) = delete;
    void Add(const std::string& text) {
        pointers_.push_back(OrvoFoundation_CopyString(text.c_str()));
    }
    // The list ends with a null entry, as the plugin expects.
    const char* const* Data() {
        // Call this once, after the last Add: it appends to the list, so a second call would add
        // another null and could move the array the plugin was given.
        pointers_.push_back(nullptr);
        return pointers_.data();
    }
    int Count() const { return static_cast<int>(pointers_.size()); }

  private:
    std::vector<char*> pointers_;
};

// Takes ownership of a malloc'd text: copies it, frees it and gives an empty string for null.
std::string TakeNativeText(char* text) {
    if (text == nullptr) return {};
    std::string copy(text);
    std::free(text);
    return copy;
}

bool GroupsOption() {
    return FrameworkSettings::Current().GameServicesOptions().supportGameCenterGroups;
}

}  // namespace

GameCenterStatus GameCenterNative::MapResultCode(int rc) {
    // Codes outside this list count as Failure. That includes 1, which MakeResult puts in when an
    // answer has no code.
    switch (rc) {
        case 0:
        case 10:
        case 12:
        case 13:
            return GameCenterStatus::Success;
        case -100:
            return GameCenterStatus::Unavailable;
        case -101:
            return GameCenterStatus::NotAuthenticated;
        case -102:
            return GameCenterStatus::NothingToSubmit;
        default:
            return GameCenterStatus::Failure;
    }
}

GameCenterResult GameCenterNative::MakeResult(const JsonNode* tree) {
    if (tree == nullptr) return GameCenterResult(GameCenterStatus::NoResponse);
    return GameCenterResult(MapResultCode(tree->GetInt("rc", 1)),
                            tree->GetString("error_message", std::nullopt));
}

int GameCenterNative::PendingCount() {
    return static_cast<int>(NativeStateOf().pending.size());
}

void GameCenterNative::ResetProcessState() {
    // Waiting callbacks are dropped without being called.
    NativeStateOf() = NativeState();
}

int GameCenterNative::PlatformLogLevel() {
    return OrvoGameCenter_LogLevel();
}

void GameCenterNative::SetPlatformLogLevel(int level) {
    OrvoGameCenter_SetLogLevel(level);
}

void GameCenterNative::InitializePlatform() {
    // The handler is set first so that it is in place for whatever answer the next call brings.
    OrvoGameCenter_SetAuthenticationCallback(&OnAuthenticationAnswer);
    OrvoGameCenter_Authenticate();
}

std::string GameCenterNative::PlatformPlayerName() {
    return TakeNativeText(OrvoGameCenter_PlayerAlias());
}

bool GameCenterNative::PlatformAuthenticated() {
    return NativeStateOf().authenticated;
}

bool GameCenterNative::PlatformShowsCompletionBanner() {
    return OrvoGameCenter_ShowsCompletionBanner();
}

void GameCenterNative::SetPlatformShowsCompletionBanner(bool shows) {
    OrvoGameCenter_SetShowsCompletionBanner(shows);
}

void GameCenterNative::ResetAchievements() {
    engine::Debug::Log(
        "GameCenterNative: the game service keeps its achievements; only the local "
        "records were reset");
}

void GameCenterNative::ShowAchievementsView(GameCenterCallback callback) {
    ShowView(true, std::move(callback));
}

void GameCenterNative::ShowLeaderboardsView(GameCenterCallback callback) {
    ShowView(false, std::move(callback));
}

void GameCenterNative::ShowView(bool achievements, GameCenterCallback callback) {
    NativeState& state = NativeStateOf();
    // The shown flag, not the callback, marks the open view, so a view opened without a
    // callback still keeps a second one out.
    if (state.viewShown) {
        // The view already open keeps its own callback; just the newcomer is told Busy.
        if (callback) callback(this, GameCenterResult(GameCenterStatus::Busy));
        return;
    }
    // The flag and callback are stored before the plugin is called, because OnViewClosed ignores a
    // close while the flag is unset.
    state.viewShown = true;
    state.viewCallback = std::move(callback);
    if (achievements) {
        OrvoGameCenter_ShowAchievements(&OnViewClosed);
    } else {
        OrvoGameCenter_ShowLeaderboards(&OnViewClosed);
    }
}

void GameCenterNative::RegisterRequest(int requestId, GameCenterCallback callback) {
    NativeState& state = NativeStateOf();
    const double deadline = engine::Time::realtimeSinceStartupAsDouble() + kAnswerTimeoutSeconds;
    // The callback is copied here, not moved, because it is still needed below when the id is
    // already taken.
    auto [it, added] = state.pending.try_emplace(requestId, PendingRequest{callback, deadline});
    if (!added) {
        // Ids start over after the largest int; a request that old has long been forgotten.
        GameCenterCallback old = std::move(it->second.callback);
        // The new request is in place before the old callback runs, so that callback finds the
        // table consistent and may send requests itself.
        it->second = PendingRequest{std::move(callback), deadline};
        if (old) old(this, GameCenterResult(GameCenterStatus::NoResponse));
    }
}

void GameCenterNative::RequestAchievements(std::vector<AchievementRecord>,
                                           GameCenterCallback callback) {
    // The record list is not used: the plugin is asked without ids, and Answer matches whatever
    // comes back by id.
    const int id = OrvoGameCenter_RequestAchievements(&OnAchievementsAnswer);
    // The id is known only once the plugin call has returned. This relies on the answer arriving
    // later, since one that came during the call would find nothing pending and be dropped.
    RegisterRequest(id, std::move(callback));
}

void GameCenterNative::SubmitAchievements(std::vector<AchievementRecord> records,
                                          GameCenterCallback callback) {
    // The copies live until this method returns and are then freed, so the pointers passed to the
    // plugin are good only until then.
    CStrings ids(records.size());
    std::vector<float> values;
    values.reserve(records.size());
    for (const auto& record : records) {
        ids.Add(record->Id());
        // Ids and values are parallel arrays, so both must be filled in the same order. The
        // fraction is sent rather than the permille, which would lose detail: 1 of 3000 is 0
        // permille.
        values.push_back(record->Fraction());
    }
    const int count = static_cast<int>(values.size());
    const int id =
        OrvoGameCenter_SubmitAchievements(ids.Data(), values.data(), count, &OnAchievementsAnswer);
    RegisterRequest(id, std::move(callback));
}

void GameCenterNative::RequestLeaderboards(std::vector<LeaderboardRecord> records,
                                           GameCenterCallback callback) {
    CStrings ids(records.size());
    // Unlike the achievements request, this one names the boards it wants.
    for (const auto& record : records)
        ids.Add(record->Id());
    const int count = static_cast<int>(records.size());
    const int id =
        OrvoGameCenter_RequestLeaderboardsWithIds(ids.Data(), count, &OnLeaderboardsAnswer);
    RegisterRequest(id, std::move(callback));
}

void GameCenterNative::SubmitScores(std::vector<LeaderboardRecord> records,
                                    GameCenterCallback callback) {
    CStrings ids(records.size());
    std::vector<std::int64_t> values;
    values.reserve(records.size());
    for (const auto& record : records) {
        ids.Add(record->Id());
        values.push_back(record->Score());
    }
    const int count = static_cast<int>(values.size());
    const int id =
        OrvoGameCenter_SubmitScores(ids.Data(), values.data(), count, &OnLeaderboardsAnswer);
    RegisterRequest(id, std::move(callback));
}

void GameCenterNative::Update() {
    // The service's own work runs first, and overdue requests are ended after it.
    GameCenterService::Update();
    ExpireOverdueRequests();
}

void GameCenterNative::ExpireOverdueRequests() {
    NativeState& state = NativeStateOf();
    if (state.pending.empty()) return;
    const double now = engine::Time::realtimeSinceStartupAsDouble();
    // Callbacks are collected and run after the loop, because one that sends a new request would
    // change the table while it is being walked.
    std::vector<GameCenterCallback> expired;
    for (auto it = state.pending.begin(); it != state.pending.end();) {
        // A request whose deadline equals the current time already counts as overdue.
        if (it->second.deadline > now) {
            ++it;
            continue;
        }
        engine::Debug::LogWarning("GameCenterNative: request " + std::to_string(it->first) +
                                  " had no answer in time; it ends with no response");
        expired.push_back(std::move(it->second.callback));
        it = state.pending.erase(it);
    }
    for (auto& callback : expired) {
        if (callback) callback(this, GameCenterResult(GameCenterStatus::NoResponse));
    }
}

void GameCenterNative::OnAuthenticationAnswer(int, const char* text) {
    NativeState& state = NativeStateOf();
    // The plugin is asked directly, so the flag is right even when the answer's text is empty or
    // damaged.
    state.authenticated = OrvoGameCenter_IsAuthenticated();
    bool damaged = false;
    JsonNodePtr tree = ParseAnswer(text, damaged);
    // An answer without a readable code counts as 1, which leaves the sync state alone.
    const int rc = tree ? tree->GetInt("rc", 1) : 1;
    // Another player (or nobody) now: what the last one's sync knew does not hold for them.
    if (rc == 11 || rc == 12) ForgetSyncState();
}

void GameCenterNative::OnViewClosed(int, const char* text) {
    NativeState& state = NativeStateOf();
    // A close with no view open, such as a repeated one, is ignored.
    if (!state.viewShown) return;
    bool damaged = false;
    JsonNodePtr tree = ParseAnswer(text, damaged);
    // The slot is emptied before the callback runs, so the callback can open another view without
    // getting Busy.
    GameCenterCallback callback = std::move(state.viewCallback);
    // A moved-from function is left in an unspecified state, so it is cleared explicitly.
    state.viewCallback = nullptr;
    state.viewShown = false;
    GameCenterResult result =
        damaged ? GameCenterResult(GameCenterStatus::Failure) : MakeResult(tree.get());
    if (callback) callback(LiveNative(), result);
}

void GameCenterNative::OnAchievementsAnswer(int requestId, const char* text) {
    Answer(requestId, text, true);
}

void GameCenterNative::OnLeaderboardsAnswer(int requestId, const char* text) {
    Answer(requestId, text, false);
}

void GameCenterNative::Answer(int callbackId, const char* text, bool achievements) {
    NativeState& state = NativeStateOf();
    bool damaged = false;
    JsonNodePtr tree = ParseAnswer(text, damaged);
    // The envelope names its request; an answer that cannot be read still ends the request the
    // plugin answered, so nothing waits for it forever.
    const int id = tree ? tree->GetInt("request_id", callbackId) : callbackId;
    const auto it = state.pending.find(id);
    // A request that has already expired ends here: its callback does not run twice, and the late
    // data is not applied to the records.
    if (it == state.pending.end()) return;
    GameCenterCallback callback = std::move(it->second.callback);
    // Removed before any record changes or callback runs, as either may lead to new requests that
    // alter the table.
    state.pending.erase(it);
    GameCenterResult result =
        damaged ? GameCenterResult(GameCenterStatus::Failure) : MakeResult(tree.get());
    // Success implies a tree, since a missing one gives Failure or NoResponse, so it can be used
    // here without a check.
    if (result.IsSuccess()) {
        JsonArrayPtr data = tree->GetArray("data");
        const bool groups = data && GroupsOption();
        for (int i = 0; data && i < data->Count(); ++i) {
            const JsonNodePtr& entry = data->At(i);
            if (!entry) continue;
            const auto entryId = entry->GetString("id", std::nullopt);
            // Entries that are null or have no id are skipped one by one; the rest of the answer
            // still counts.
            if (!entryId || entryId->empty()) continue;
            if (achievements) {
                auto& list = GameCenterService::Achievements();
                // With groups supported, the lookup disregards the group; otherwise the id must
                // match as it stands. An id with no record is passed over.
                auto record = groups ? list.FindIgnoringGroup(*entryId) : list.Find(*entryId);
                if (record) {
                    // A value of 0.7 in a range of 0..10 becomes progress 7 and remote permille
                    // 700. Local progress already above 7 stays, which leaves the record unsynced.
                    record->SetProgressFrom(ChangeSource::Remote,
                                            record->ProgressFromFraction(entry->GetFloat("value")),
                                            true);
                }
            } else {
                auto& list = GameCenterService::Leaderboards();
                auto record = groups ? list.FindIgnoringGroup(*entryId) : list.Find(*entryId);
                if (record) record->SetScoreFrom(ChangeSource::Remote, entry->GetLong("value"));
            }
        }
    }
    // Runs last, so the callback sees the records already updated. Its sender can be null if the
    // service no longer runs on this platform.
    if (callback) callback(LiveNative(), result);
}

}  // namespace orvo
