/*
 * Keeps one signed-in player and that player's achievements and scores in text files. CheckPlayer
 * queues a read of the player file, and RefreshAndNotify stores the result in player_ and tells
 * the handler. The loads and reports run as executor tasks that take the player from this cached
 * copy, read the records file afresh and answer through their callback; reports also merge and
 * write it back. mutex_ guards the player, the handler and the listener but not the files, so
 * reports rely on an executor that does not overlap its tasks. Until a first check has run,
 * requests are answered as signed out.
 */
#include "native/LocalGameService.h"

#include <sys/stat.h>

#include <chrono>
#include <cstdio>

#include "engine/app/Application.h"
#include "native/MessageBoxes.h"
#include "native/OrvoFoundation.h"
#include "native/OrvoLog.h"
#include "native/SafeFile.h"

namespace native {

namespace {
constexpr const char* kTag = "OrvoGameCenter";

std::uint64_t NowSeconds() {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                          std::chrono::system_clock::now().time_since_epoch())
                                          .count());
}

// Looks at the player file again whenever the window comes back.
class ForegroundListener : public AppListener {
  public:
    explicit ForegroundListener(std::weak_ptr<LocalGameService> service)
        : service_(std::move(service)) {}
    void OnApplicationDidBecomeActive() override {
        // The service owns this listener, so a strong pointer back would keep both alive for good.
        // A call that arrives after the service is gone finds null and does nothing.
        if (auto service = service_.lock()) service->CheckPlayer();
    }

  private:
    std::weak_ptr<LocalGameService> service_;
};

// Move a damaged file aside under a free name, so nothing later overwrites what it held.
void MoveAside(const std::string& path) {
    // The number goes before the extension: records-ann.txt becomes records-ann-unreadable-1.txt,
    // or -2 when the first name is taken.
    const std::size_t dot = path.rfind('.');
    const std::string stem = dot == std::string::npos ? path : path.substr(0, dot);
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot);
    for (int n = 1; n < 1000; ++n) {
        const std::string target = stem + "-unreadable-" + std::to_string(n) + ext;
        struct stat info {};
        // lstat looks at the name itself, so even a symbolic link that points nowhere counts as
        // taken. When all 999 names are in use, the file stays where it is.
        if (::lstat(target.c_str(), &info) == 0) continue;
        std::rename(path.c_str(), target.c_str());
        return;
    }
}
}  // namespace

LocalGameService::LocalGameService(std::string folder, std::shared_ptr<Executor> executor)
    : folder_(std::move(folder)), executor_(std::move(executor)) {}

LocalGameService::~LocalGameService() {
    // No listener exists when SetAuthenticateHandler was not called.
    if (listener_) OrvoFoundation::RemoveAppListener(listener_);
}

std::shared_ptr<LocalGameService> LocalGameService::MakeDefault() {
    std::string saves = engine::Application::persistentDataPath();
    // With a trailing slash kept, "save/" would give "save/-game-service", a folder inside the
    // save folder and not beside it. The size test leaves a lone "/" alone.
    while (saves.size() > 1 && saves.back() == '/')
        saves.pop_back();
    return std::make_shared<LocalGameService>(saves + "-game-service",
                                              std::make_shared<WorkerExecutor>());
}

std::string LocalGameService::RecordsPath(const std::string& playerId) const {
    return folder_ + "/records-" + playerId + ".txt";
}

std::optional<GameKit::Player> LocalGameService::LocalPlayer() {
    std::lock_guard lock(mutex_);
    return player_;
}

bool LocalGameService::HasAuthenticateHandler() {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(handler_);
}

// The service must already be owned by a shared_ptr here, because weak_from_this gives an empty
// pointer otherwise. That is also why the listener is made here and not in the constructor.
void LocalGameService::SetAuthenticateHandler(AuthenticateHandler handler) {
    {
        std::lock_guard lock(mutex_);
        handler_ = std::move(handler);
        // Setting another handler, or an empty one, reuses the listener, so one window activation
        // leads to one check.
        if (!listener_) {
            listener_ = std::make_shared<ForegroundListener>(weak_from_this());
            OrvoFoundation::AddAppListener(listener_);
        }
    }
    // Called after the lock is released: an executor that ran the task at once would lock mutex_ a
    // second time on this thread. The new handler thus gets a first answer without waiting for a
    // window change.
    CheckPlayer();
}

void LocalGameService::CheckPlayer() {
    // The task holds a weak pointer, so a queued check does not prolong the life of the service;
    // if the service is gone, the check is dropped.
    executor_->Run([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->RefreshAndNotify();
    });
}

// The file is read before the lock is taken, so LocalPlayer does not wait for the disk. The
// handler is copied under the lock and called after it, which lets it call LocalPlayer or
// SetAuthenticateHandler without a deadlock.
void LocalGameService::RefreshAndNotify() {
    const std::optional<Player> player = ReadPlayer();
    AuthenticateHandler handler;
    bool signInNeeded = false;
    {
        std::lock_guard lock(mutex_);
        // Before anyone signed in, a missing player asks for a sign-in; afterwards it is a
        // sign-out.
        signInNeeded = !player && !everSignedIn_;
        if (player) everSignedIn_ = true;
        player_ = player;
        handler = handler_;
    }
    if (handler) handler(signInNeeded, std::nullopt);
}

// A missing file is the ordinary signed-out state and is not logged. A refused or invalid file is
// logged and also counts as signed out, so a bad edit of the file signs the player out at the next
// check.
std::optional<GameKit::Player> LocalGameService::ReadPlayer() {
    const std::string path = folder_ + "/" + kPlayerFile;
    SafeFile::ReadResult read = SafeFile::Read(path, GameServiceFiles::kMaxFileBytes);
    if (read.status == SafeFile::ReadStatus::Missing) return std::nullopt;
    if (read.status == SafeFile::ReadStatus::Refused) {
        OrvoLog::GameCenter().Error("The player file '" + path + "' is refused: " + read.reason,
                                    kTag);
        return std::nullopt;
    }
    std::string error;
    auto parsed = GameServiceFiles::ParsePlayer(read.bytes, &error);
    if (!parsed) {
        OrvoLog::GameCenter().Error("The player file '" + path + "' is not valid: " + error, kTag);
        return std::nullopt;
    }
    return Player{parsed->id, parsed->alias};
}

// Nothing is shown or changed here; the log names the file to write, and the sign-in takes effect
// at the next CheckPlayer.
void LocalGameService::PresentSignIn() {
    OrvoLog::GameCenter().Info("To sign in, write 'id=<name>' and 'alias=<shown name>' lines to " +
                                   folder_ + "/" + kPlayerFile,
                               kTag);
}

// Given before the records file is touched, so a signed-out request leaves the disk as it was.
GameKit::Error LocalGameService::NotSignedIn() {
    return {1, "No player is signed in"};
}

GameKit::Error LocalGameService::WriteFailed() {
    return {2, "The game service could not store the records"};
}

GameServiceFiles::Records LocalGameService::ReadRecords(const std::string& playerId) {
    const std::string path = RecordsPath(playerId);
    SafeFile::ReadResult read = SafeFile::Read(path, GameServiceFiles::kMaxFileBytes);
    // A player without a file has not stored anything yet, which is no error.
    if (read.status == SafeFile::ReadStatus::Missing) return {};
    if (read.status == SafeFile::ReadStatus::Refused) {
        OrvoLog::GameCenter().Error("The records file '" + path + "' is refused: " + read.reason,
                                    kTag);
        return {};
    }
    std::string error;
    auto records = GameServiceFiles::ParseRecords(read.bytes, &error);
    if (!records) {
        OrvoLog::GameCenter().Error(
            "The records file '" + path + "' is damaged (" + error + "); it is moved aside", kTag);
        // Moving the file frees its name for the next write while its content is kept. A refused
        // file, handled above, was not parsed and stays in place.
        MoveAside(path);
        return {};
    }
    // The value sits inside an optional, so a plain return would copy both maps.
    return std::move(*records);
}

bool LocalGameService::WriteRecords(const std::string& playerId,
                                    const GameServiceFiles::Records& records) {
    const auto text = GameServiceFiles::WriteRecords(records);
    // The text is made before the disk is touched: records that could not be read back leave the
    // stored file unchanged. The folder must exist before the file can be written into it.
    if (!text || !SafeFile::EnsureFolder(folder_)) return false;
    return SafeFile::WriteAtomically(RecordsPath(playerId), *text);
}

void LocalGameService::LoadPlayers(std::vector<std::string> ids,
                                   Completion<std::vector<Player>> done) {
    // self keeps the service alive until the task has ended, which makes the raw this valid inside
    // it. The other requests capture it for the same reason.
    executor_->Run([this, self = shared_from_this(), ids = std::move(ids), done = std::move(done)] {
        std::vector<Player> players;
        const auto player = LocalPlayer();
        for (const auto& id : ids) {
            // The local player is the one player known here. Other ids are left out without an
            // error, and when signed out the list is empty.
            if (player && player->id == id) players.push_back(*player);
        }
        done(std::move(players), std::nullopt);
    });
}

void LocalGameService::LoadAchievements(Completion<std::vector<Achievement>> done) {
    executor_->Run([this, self = shared_from_this(), done = std::move(done)] {
        const auto player = LocalPlayer();
        // Read once into a local copy, so a sign-out during the task does not change whose records
        // are used.
        if (!player) return done({}, NotSignedIn());
        std::vector<Achievement> achievements;
        for (const auto& [id, record] : ReadRecords(player->id).achievements) {
            achievements.push_back({id, record.percent, record.time});
        }
        done(std::move(achievements), std::nullopt);
    });
}

// Reads the whole file, merges the reports and writes it back once, so a batch is stored as a
// whole or not at all.
void LocalGameService::ReportAchievements(std::vector<AchievementReport> reports,
                                          std::function<void(std::optional<Error>)> done) {
    executor_->Run(
        [this, self = shared_from_this(), reports = std::move(reports), done = std::move(done)] {
            const auto player = LocalPlayer();
            if (!player) return done(NotSignedIn());
            GameServiceFiles::Records records = ReadRecords(player->id);
            for (const auto& report : reports) {
                // One bad id is skipped here, because WriteRecords would refuse the whole set over
                // it.
                if (!GameServiceFiles::IsValidRecordId(report.id)) continue;
                // An unseen id starts at 0 percent, so >= lets a first report of 0 get its time.
                // After 80, a report of 60 changes nothing and another 80 renews the time.
                auto& stored = records.achievements[report.id];
                // The service keeps the best completion it was told.
                if (report.percent >= stored.percent) stored = {report.percent, NowSeconds()};
            }
            done(WriteRecords(player->id, records) ? std::nullopt
                                                   : std::optional<Error>(WriteFailed()));
        });
}

void LocalGameService::LoadLeaderboards(Completion<std::vector<std::string>> done) {
    executor_->Run([this, self = shared_from_this(), done = std::move(done)] {
        const auto player = LocalPlayer();
        if (!player) return done({}, NotSignedIn());
        std::vector<std::string> ids;
        // The boards are those with a stored score, in the map's sorted id order; a board appears
        // with its first report.
        for (const auto& [id, score] : ReadRecords(player->id).scores)
            ids.push_back(id);
        done(std::move(ids), std::nullopt);
    });
}

// The two unnamed scope arguments have no effect: with one local player there is nobody to filter.
// A board without a score is answered with empty results and no error.
void LocalGameService::LoadScores(std::string boardId, int, int, std::uint32_t rangeStart,
                                  std::uint32_t rangeLength, Completion<BoardScores> done) {
    executor_->Run([this, self = shared_from_this(), boardId = std::move(boardId), rangeStart,
                    rangeLength, done = std::move(done)] {
        const auto player = LocalPlayer();
        if (!player) return done({}, NotSignedIn());
        BoardScores board;
        board.id = boardId;
        board.rangeStart = rangeStart;
        const auto records = ReadRecords(player->id);
        const auto it = records.scores.find(boardId);
        if (it != records.scores.end()) {
            // One player on this device: the local score is the board's first place.
            const Score score{player->id, it->second.value, 1, it->second.time};
            board.localPlayerScore = score;
            // Ranks count from 1. A range from 1 with length 10 lists the score; one from 2 lists
            // nothing, yet localPlayerScore is set in both cases.
            if (rangeStart <= 1 && rangeLength >= 1) board.scores.push_back(score);
        }
        done(std::move(board), std::nullopt);
    });
}

void LocalGameService::ReportScores(std::vector<ScoreReport> reports,
                                    std::function<void(std::optional<Error>)> done) {
    executor_->Run(
        [this, self = shared_from_this(), reports = std::move(reports), done = std::move(done)] {
            const auto player = LocalPlayer();
            if (!player) return done(NotSignedIn());
            GameServiceFiles::Records records = ReadRecords(player->id);
            for (const auto& report : reports) {
                if (!GameServiceFiles::IsValidRecordId(report.boardId)) continue;
                const auto it = records.scores.find(report.boardId);
                // The board is looked up with find, since operator[] would start it at 0 and a
                // first score of -5 would be lost. Unlike achievements, an equal value keeps the
                // earlier time.
                if (it == records.scores.end() || report.value > it->second.value) {
                    records.scores[report.boardId] = {report.value, NowSeconds()};
                }
            }
            done(WriteRecords(player->id, records) ? std::nullopt
                                                   : std::optional<Error>(WriteFailed()));
        });
}

void LocalGameService::ShowView(int state, std::function<void()> finished) {
    executor_->Run([this, self = shared_from_this(), state, finished = std::move(finished)] {
        const auto player = LocalPlayer();
        // A signed-out player gets the view over empty records, so finished is still called.
        const auto records = player ? ReadRecords(player->id) : GameServiceFiles::Records{};
        std::string text;
        if (state == 1) {
            int done = 0;
            // The comparison adds 1 or 0: stored values of 100, 99.5 and 100 give "2 of 3
            // achievements completed".
            for (const auto& [id, record] : records.achievements)
                done += record.percent >= 100.0;
            text = std::to_string(done) + " of " + std::to_string(records.achievements.size()) +
                   " achievements completed";
        } else {
            for (const auto& [id, score] : records.scores) {
                text += id + ": " + std::to_string(score.value) + "\n";
            }
            if (text.empty()) text = "No scores yet";
        }
        const std::string title = state == 1 ? "Achievements" : "Leaderboards";
        // Shown from the main-thread drain; closing it finishes the view.
        OrvoFoundation::DispatchToUnityThread([title, text, finished] {
            MessageBoxes::Current().Show(title, text, {{"OK", true}});
            // Show waits for the button, so this runs after the box is closed. It also runs when
            // no box could be shown, so the caller is not left waiting.
            finished();
        });
    });
}

}  // namespace native
