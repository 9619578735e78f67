#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "framework/services/GameServicesPlatform.h"
#include "framework/storage/JsonNode.h"

namespace orvo {

// The game-service platform over the native plugin: issues requests through the plugin's entry
// points, keeps them by request id until the plugin's answer envelope comes back on the main
// thread, and applies loaded and acknowledged values to the records.
class GameCenterNative : public GameServicesPlatform {
  public:
    // A request with no answer after this many real seconds ends with NoResponse.
    static constexpr double kAnswerTimeoutSeconds = 30.0;

    int PlatformLogLevel() override;
    void SetPlatformLogLevel(int level) override;
    bool PlatformAvailable() override { return true; }
    void InitializePlatform() override;
    std::string PlatformPlayerName() override;
    bool PlatformAuthenticated() override;
    bool PlatformShowsCompletionBanner() override;
    void SetPlatformShowsCompletionBanner(bool shows) override;
    void ShowAchievementsView(GameCenterCallback callback) override;
    void ShowLeaderboardsView(GameCenterCallback callback) override;
    void ResetAchievements() override;
    void RequestAchievements(std::vector<AchievementRecord> records,
                             GameCenterCallback callback) override;
    void SubmitAchievements(std::vector<AchievementRecord> records,
                            GameCenterCallback callback) override;
    void RequestLeaderboards(std::vector<LeaderboardRecord> records,
                             GameCenterCallback callback) override;
    void SubmitScores(std::vector<LeaderboardRecord> records, GameCenterCallback callback) override;

    // The auto sync, then the requests whose answer is overdue.
    void Update() override;

    // Map an answer's "rc" to a status.
    static GameCenterStatus MapResultCode(int rc);
    // The status and error text of a parsed answer (no tree: NoResponse).
    static GameCenterResult MakeResult(const JsonNode* tree);
    // Return how many requests wait for an answer.
    static int PendingCount();
    // Forget the process-wide state: pending requests, the view, the signed-in state (tests).
    static void ResetProcessState();

    // The plugin's answer entries, for the plugin and for tests that play its part.
    static void OnAuthenticationAnswer(int requestId, const char* text);
    static void OnViewClosed(int requestId, const char* text);
    static void OnAchievementsAnswer(int requestId, const char* text);
    static void OnLeaderboardsAnswer(int requestId, const char* text);

  private:
    void RegisterRequest(int requestId, GameCenterCallback callback);
    void ShowView(bool achievements, GameCenterCallback callback);
    void ExpireOverdueRequests();
    static void Answer(int requestId, const char* text, bool achievements);
};

}  // namespace orvo
