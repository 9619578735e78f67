#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "native/GameKit.h"
#include "native/JsonText.h"
#include "native/OrvoPlugin.h"

namespace native {

// The native side of the game service: authenticates the player, loads and submits
// achievements and scores, shows the service's views. Every request returns its id at once and
// answers later with the result envelope, posted to the main thread.
class OrvoGameCenter : public std::enable_shared_from_this<OrvoGameCenter> {
  public:
    struct AchievementEntry {
        std::string id;
        float value;
    };
    struct ScoreEntry {
        std::string id;
        std::int64_t value;
    };

    // Return the shared instance, made on first use over the build's game kit.
    static OrvoGameCenter& Shared();
    // Replace the shared instance by one over this kit (tests; null: the build's kit again).
    static void ResetShared(std::shared_ptr<GameKit> kit = nullptr);

    explicit OrvoGameCenter(std::shared_ptr<GameKit> kit);

    // Return the next request id: 0, 1, 2, ... and 0 again after the largest int.
    int NextRequestId();
    // Continue the ids from this one (tests of the wrap).
    void SetNextRequestId(int id);

    bool Available() const { return available_; }
    bool Authenticated();
    std::optional<std::string> PlayerId();
    std::optional<std::string> PlayerNickname();
    void SetAuthenticationCallback(OrvoResultCallback callback);
    void Authenticate();

    int RequestLocalPlayerInfo(OrvoResultCallback callback);
    int RequestPlayersInfo(std::optional<std::vector<std::string>> ids,
                           OrvoResultCallback callback);
    void ShowAchievements(OrvoResultCallback callback);
    void ShowLeaderboards(OrvoResultCallback callback);
    int RequestAchievements(OrvoResultCallback callback);
    // Submit entries (fractions 0..1); nullopt is "nothing to submit", an empty list is not.
    int SubmitAchievements(std::optional<std::vector<AchievementEntry>> entries,
                           OrvoResultCallback callback);
    int RequestLeaderboards(OrvoResultCallback callback);
    int RequestLeaderboards(std::vector<std::string> ids, OrvoResultCallback callback);
    int SubmitScores(std::optional<std::vector<ScoreEntry>> entries, OrvoResultCallback callback);

    bool ShowsCompletionBanner() const { return showsCompletionBanner_; }
    void SetShowsCompletionBanner(bool shows) { showsCompletionBanner_ = shows; }

  private:
    // Answer the refusal and return false when the kit is missing or nobody is signed in.
    bool AssertState(int requestId, OrvoResultCallback callback);
    void OnAuthentication(int requestId, bool signInNeeded, std::optional<GameKit::Error> error);
    void PostToAuthentication(const JsonText& envelope, int requestId);
    void ShowView(int state, OrvoResultCallback callback);
    struct BoardLoad;
    void LoadBoardScores(std::shared_ptr<BoardLoad> load, std::size_t index);
    static JsonText ErrorEnvelope(int requestId, const GameKit::Error& error);
    // The completion of a submission: the error's envelope, or success with the submitted list.
    static std::function<void(std::optional<GameKit::Error>)> AnswerSubmission(
        int requestId, OrvoResultCallback callback, JsonText list);

    std::shared_ptr<GameKit> kit_;
    bool available_;
    bool showsCompletionBanner_ = false;
    std::mutex mutex_;
    std::optional<std::string> cachedPlayerId_;
    int nextRequestId_ = 0;
    OrvoResultCallback viewCallback_ = nullptr;
    OrvoResultCallback authenticationCallback_ = nullptr;
};

}  // namespace native
