#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace native {

// The game service as the plugin sees it (the phone's game kit; on the desktop a local
// file-backed service). Completions may run on any thread.
class GameKit {
  public:
    struct Error {
        std::int64_t code = 0;
        std::string message;
    };
    struct Player {
        std::string id;
        std::string alias;
    };
    struct Achievement {
        std::string id;
        double percent = 0.0;
        std::uint64_t lastReported = 0;
    };
    struct Score {
        std::string playerId;
        std::int64_t value = 0;
        int rank = 0;
        std::uint64_t date = 0;
    };
    struct BoardScores {
        std::string id;
        std::optional<Score> localPlayerScore;
        std::uint32_t rangeStart = 1;
        std::vector<Score> scores;
    };
    struct ScoreReport {
        std::string boardId;
        std::int64_t value = 0;
    };
    struct AchievementReport {
        std::string id;
        double percent = 0.0;
        bool showsCompletionBanner = false;
    };
    // Called whenever the signed-in player may have changed: with a sign-in request when the
    // player must sign in, with an error when signing in failed, else with neither.
    using AuthenticateHandler = std::function<void(bool signInNeeded, std::optional<Error>)>;
    template <typename T>
    using Completion = std::function<void(T, std::optional<Error>)>;

    virtual ~GameKit() = default;

    virtual bool IsAvailable() = 0;
    // Return the signed-in player, or nullopt.
    virtual std::optional<Player> LocalPlayer() = 0;
    virtual bool HasAuthenticateHandler() = 0;
    // Install the handler; the service calls it soon and again whenever the player may have
    // changed.
    virtual void SetAuthenticateHandler(AuthenticateHandler handler) = 0;
    // Show the service's sign-in.
    virtual void PresentSignIn() = 0;
    virtual void LoadPlayers(std::vector<std::string> ids,
                             Completion<std::vector<Player>> done) = 0;
    virtual void LoadAchievements(Completion<std::vector<Achievement>> done) = 0;
    virtual void ReportAchievements(std::vector<AchievementReport> reports,
                                    std::function<void(std::optional<Error>)> done) = 0;
    virtual void LoadLeaderboards(Completion<std::vector<std::string>> done) = 0;
    // Load one board's scores: player scope 0 global, time scope 2 all time, a range from 1.
    virtual void LoadScores(std::string boardId, int playerScope, int timeScope,
                            std::uint32_t rangeStart, std::uint32_t rangeLength,
                            Completion<BoardScores> done) = 0;
    virtual void ReportScores(std::vector<ScoreReport> reports,
                              std::function<void(std::optional<Error>)> done) = 0;
    // Show the achievements (state 1) or leaderboards (state 0) view; finished runs when the
    // player closes it.
    virtual void ShowView(int state, std::function<void()> finished) = 0;
};

}  // namespace native
