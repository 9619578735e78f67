#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "native/Executor.h"
#include "native/GameKit.h"
#include "native/GameServiceFiles.h"

namespace native {

class AppListener;

// The desktop's game service: a folder beside the save folder with a player file (who is signed
// in: write it to sign in, change it to switch, delete it to sign out; the service looks again
// whenever the window becomes active) and one records file per player. Every file is written
// atomically and read as outside input; all file work runs on the executor.
class LocalGameService : public GameKit, public std::enable_shared_from_this<LocalGameService> {
  public:
    static constexpr const char* kPlayerFile = "player.txt";

    LocalGameService(std::string folder, std::shared_ptr<Executor> executor);
    ~LocalGameService() override;

    // Return the service of the build: the folder "<save folder>-game-service" and one worker.
    static std::shared_ptr<LocalGameService> MakeDefault();

    const std::string& Folder() const { return folder_; }
    // Return the records file of a player.
    std::string RecordsPath(const std::string& playerId) const;

    bool IsAvailable() override { return true; }
    std::optional<Player> LocalPlayer() override;
    bool HasAuthenticateHandler() override;
    void SetAuthenticateHandler(AuthenticateHandler handler) override;
    void PresentSignIn() override;
    void LoadPlayers(std::vector<std::string> ids, Completion<std::vector<Player>> done) override;
    void LoadAchievements(Completion<std::vector<Achievement>> done) override;
    void ReportAchievements(std::vector<AchievementReport> reports,
                            std::function<void(std::optional<Error>)> done) override;
    void LoadLeaderboards(Completion<std::vector<std::string>> done) override;
    void LoadScores(std::string boardId, int playerScope, int timeScope, std::uint32_t rangeStart,
                    std::uint32_t rangeLength, Completion<BoardScores> done) override;
    void ReportScores(std::vector<ScoreReport> reports,
                      std::function<void(std::optional<Error>)> done) override;
    void ShowView(int state, std::function<void()> finished) override;

    // Read the player file again and tell the handler (the window became active).
    void CheckPlayer();

  private:
    // Read the signed-in player's records; a damaged file is moved aside and logged once, and
    // the player starts over with no records.
    GameServiceFiles::Records ReadRecords(const std::string& playerId);
    bool WriteRecords(const std::string& playerId, const GameServiceFiles::Records& records);
    std::optional<Player> ReadPlayer();
    void RefreshAndNotify();
    static Error NotSignedIn();
    static Error WriteFailed();

    std::string folder_;
    std::shared_ptr<Executor> executor_;
    std::mutex mutex_;
    std::optional<Player> player_;
    bool everSignedIn_ = false;
    AuthenticateHandler handler_;
    std::shared_ptr<AppListener> listener_;
};

}  // namespace native
