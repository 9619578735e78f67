/*
 * Turns calls on a GameKit into JSON answers for the framework. A load or submission takes an id
 * from NextRequestId, passes AssertState, starts the work on kit_ and returns the id; the kit's
 * completion builds an envelope and posts it through OrvoFoundation, which must be started for it
 * to arrive. Sign-in runs beside this: Authenticate installs one handler, OnAuthentication keeps
 * cachedPlayerId_ up to date, and requests are refused while that is empty. mutex_ guards the
 * cached id, the id counter and the stored callbacks, and is released before the kit is called or
 * an answer is posted.
 */
#include "native/OrvoGameCenter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "native/LocalGameService.h"
#include "native/OrvoFoundation.h"
#include "native/OrvoLog.h"

namespace native {

namespace {
constexpr const char* kTag = "OrvoGameCenter";
// Negative, so Envelope leaves request_id out of a view's answer; the callback still receives -1
// as its id.
constexpr int kViewRequestId = -1;

// These are the "rc" values of the answers. 1 is not free for a new one: Envelope uses it for
// every error. The negative ones are refusals decided here, without asking the kit.
constexpr int kSuccess = 0;
constexpr int kSignedIn = 10;
constexpr int kSignedOut = 11;
constexpr int kPlayerChanged = 12;
constexpr int kNoChange = 13;
constexpr int kUnavailable = -100;
constexpr int kNotAuthenticated = -101;
constexpr int kNothingToSubmit = -102;

// Never destroyed: the service's worker may still be answering while the process exits.
std::shared_ptr<OrvoGameCenter>& SharedSlot() {
    static auto* shared = new std::shared_ptr<OrvoGameCenter>;
    return *shared;
}
std::mutex& SharedMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}

float ClampFraction(double percent) {
    const double fraction = percent / 100.0;
    // Written as a negated test so that NaN, for which each comparison is false, also gives 0. 50
    // percent gives 0.5, -10 gives 0 and 250 gives 1.
    if (!(fraction > 0.0)) return 0.0f;
    return static_cast<float>(std::min(fraction, 1.0));
}

JsonText ScoreObject(const std::string& id, const GameKit::Score& score) {
    JsonText entry = JsonText::MakeObject();
    entry.Set("id", id);
    entry.Set("value", score.value);
    entry.Set("rank", score.rank);
    entry.Set("ts", score.date);
    return entry;
}
}  // namespace

// The state of one leaderboard request while its boards load one by one. Each completion holds it
// by shared pointer, so it lives until the last board has answered; loaded grows in the order of
// ids.
struct OrvoGameCenter::BoardLoad {
    int requestId;
    OrvoResultCallback callback;
    bool extended;  // the by-ids answer carries the range and its scores
    int playerScope;
    int timeScope;
    std::uint32_t rangeStart;
    std::uint32_t rangeLength;
    std::vector<std::string> ids;
    std::vector<GameKit::BoardScores> loaded;
};

// Created on first use. It has to live in a shared_ptr because the completions take
// weak_from_this. The reference is good until ResetShared replaces the instance.
OrvoGameCenter& OrvoGameCenter::Shared() {
    std::lock_guard lock(SharedMutex());
    auto& shared = SharedSlot();
    if (!shared) shared = std::make_shared<OrvoGameCenter>(LocalGameService::MakeDefault());
    return *shared;
}

// With a null kit the slot is emptied and the next Shared() builds the default service. A
// leaderboard load still running on a destroyed instance ends without an answer, since its
// completions find their weak pointer expired.
void OrvoGameCenter::ResetShared(std::shared_ptr<GameKit> kit) {
    std::lock_guard lock(SharedMutex());
    SharedSlot() = kit ? std::make_shared<OrvoGameCenter>(std::move(kit)) : nullptr;
}

// Availability is asked once and kept. A null kit counts as unavailable, so each use of kit_ has
// to come after a check of available_. The initializer of available_ reads kit_, which therefore
// must be declared before it.
OrvoGameCenter::OrvoGameCenter(std::shared_ptr<GameKit> kit)
    : kit_(std::move(kit)), available_(kit_ && kit_->IsAvailable()) {
    OrvoLog::GameCenter().Debug(available_ ? "GameKit is available" : "GameKit is NOT available",
                                kTag);
}

int OrvoGameCenter::NextRequestId() {
    std::lock_guard lock(mutex_);
    const int id = nextRequestId_;
    // Negative ids mean "no request": the counter starts over instead of overflowing.
    nextRequestId_ = id == std::numeric_limits<int>::max() ? 0 : id + 1;
    return id;
}

// A negative start is raised to 0, which keeps later ids out of the "no request" range.
void OrvoGameCenter::SetNextRequestId(int id) {
    std::lock_guard lock(mutex_);
    nextRequestId_ = std::max(id, 0);
}

// Both sides must agree: OnAuthentication has recorded a player, and the kit still has one now. A
// player the kit already knows does not count until the handler has reported it.
bool OrvoGameCenter::Authenticated() {
    if (!available_) return false;
    {
        std::lock_guard lock(mutex_);
        if (!cachedPlayerId_) return false;
    }
    return kit_->LocalPlayer().has_value();
}

// The id comes from the kit, not from the cache. The player is asked for again after the check and
// may have left in between, which gives no id.
std::optional<std::string> OrvoGameCenter::PlayerId() {
    if (!Authenticated()) return std::nullopt;
    auto player = kit_->LocalPlayer();
    return player ? std::optional<std::string>(player->id) : std::nullopt;
}

std::optional<std::string> OrvoGameCenter::PlayerNickname() {
    if (!Authenticated()) return std::nullopt;
    auto player = kit_->LocalPlayer();
    return player ? std::optional<std::string>(player->alias) : std::nullopt;
}

void OrvoGameCenter::SetAuthenticationCallback(OrvoResultCallback callback) {
    std::lock_guard lock(mutex_);
    authenticationCallback_ = callback;
}

// Uses the callback registered at this moment, so replacing it also redirects the answers of an
// earlier Authenticate. Without one, nothing is posted.
void OrvoGameCenter::PostToAuthentication(const JsonText& envelope, int requestId) {
    OrvoResultCallback callback = nullptr;
    {
        std::lock_guard lock(mutex_);
        callback = authenticationCallback_;
    }
    OrvoFoundation::DispatchJson(callback, requestId, envelope);
}

// Answers at once when the kit is unavailable or a player is already signed in. Otherwise the
// answer comes later, from OnAuthentication.
void OrvoGameCenter::Authenticate() {
    const int requestId = NextRequestId();
    if (!available_) {
        PostToAuthentication(OrvoFoundation::Envelope(requestId, kUnavailable), requestId);
        return;
    }
    if (Authenticated()) {
        JsonText envelope = OrvoFoundation::Envelope(requestId, kNoChange);
        if (auto id = PlayerId()) envelope.Set("plr_id", *id);
        PostToAuthentication(envelope, requestId);
        return;
    }
    // The handler, once installed, answers every later change under the id of this call.
    if (kit_->HasAuthenticateHandler()) return;
    // The handler is handed to the kit, which this object owns. A strong pointer in it could keep
    // the two alive through each other.
    kit_->SetAuthenticateHandler([weak = weak_from_this(), requestId](
                                     bool signInNeeded, std::optional<GameKit::Error> error) {
        if (auto self = weak.lock()) self->OnAuthentication(requestId, signInNeeded, error);
    });
}

// Handles one report from the kit, in this order: an error, a sign-in that is needed, then a
// comparison of the kit's player with the cached one. The first two clear the cache, so later
// requests are refused with kNotAuthenticated.
void OrvoGameCenter::OnAuthentication(int requestId, bool signInNeeded,
                                      std::optional<GameKit::Error> error) {
    if (error) {
        {
            std::lock_guard lock(mutex_);
            cachedPlayerId_.reset();
        }
        PostToAuthentication(ErrorEnvelope(requestId, *error), requestId);
        return;
    }
    if (signInNeeded) {
        {
            std::lock_guard lock(mutex_);
            cachedPlayerId_.reset();
        }
        // Nothing is posted for this step; the framework hears of the outcome when the kit calls
        // the handler again.
        kit_->PresentSignIn();
        return;
    }
    const std::optional<GameKit::Player> player = kit_->LocalPlayer();
    JsonText envelope;
    {
        std::lock_guard lock(mutex_);
        // With nothing cached, player A gives 10 and is cached. With A cached, A again gives 13, B
        // gives 12 with lstplr_id A and replaces it, and no player gives 11 and clears the cache.
        // No player before or now gives 13 without plr_id.
        const std::optional<std::string> cached = cachedPlayerId_;
        if (player && !cached) {
            envelope = OrvoFoundation::Envelope(requestId, kSignedIn);
            envelope.Set("plr_id", player->id);
            cachedPlayerId_ = player->id;
        } else if (!player && cached) {
            envelope = OrvoFoundation::Envelope(requestId, kSignedOut);
            cachedPlayerId_.reset();
        } else if (player && *cached == player->id) {
            envelope = OrvoFoundation::Envelope(requestId, kNoChange);
            envelope.Set("plr_id", player->id);
        } else if (player) {
            envelope = OrvoFoundation::Envelope(requestId, kPlayerChanged);
            envelope.Set("plr_id", player->id);
            envelope.Set("lstplr_id", *cached);
            cachedPlayerId_ = player->id;
        } else {
            envelope = OrvoFoundation::Envelope(requestId, kNoChange);
        }
    }
    // Has to follow the block above: PostToAuthentication locks mutex_ itself and would deadlock
    // inside it.
    PostToAuthentication(envelope, requestId);
}

// Builds the completion shared by both submissions. On success it sends the submitted list back as
// "data"; on failure only the error is sent. It does not capture this object, so it can still
// answer after the object is gone.
std::function<void(std::optional<GameKit::Error>)> OrvoGameCenter::AnswerSubmission(
    int requestId, OrvoResultCallback callback, JsonText list) {
    return [requestId, callback, list = std::move(list)](std::optional<GameKit::Error> error) {
        if (error) {
            OrvoFoundation::DispatchJson(callback, requestId, ErrorEnvelope(requestId, *error));
            return;
        }
        JsonText envelope = OrvoFoundation::Envelope(requestId, kSuccess);
        envelope.Set("data", list);
        OrvoFoundation::DispatchJson(callback, requestId, envelope);
    };
}

JsonText OrvoGameCenter::ErrorEnvelope(int requestId, const GameKit::Error& error) {
    return OrvoFoundation::Envelope(requestId, 1,
                                    OrvoFoundation::SystemError{error.code, error.message});
}

// False means the refusal has already been posted, so the caller must only return and not answer a
// second time. Availability is tested first, so that a missing kit gives -100 and not -101.
bool OrvoGameCenter::AssertState(int requestId, OrvoResultCallback callback) {
    if (!available_) {
        OrvoFoundation::DispatchJson(callback, requestId,
                                     OrvoFoundation::Envelope(requestId, kUnavailable));
        return false;
    }
    if (!Authenticated()) {
        OrvoFoundation::DispatchJson(callback, requestId,
                                     OrvoFoundation::Envelope(requestId, kNotAuthenticated));
        return false;
    }
    return true;
}

int OrvoGameCenter::RequestLocalPlayerInfo(OrvoResultCallback callback) {
    std::optional<std::vector<std::string>> ids;
    // Without a signed-in player ids stays empty, and the check in RequestPlayersInfo posts the
    // refusal.
    if (auto id = PlayerId()) ids = std::vector<std::string>{*id};
    return RequestPlayersInfo(std::move(ids), callback);
}

int OrvoGameCenter::RequestPlayersInfo(std::optional<std::vector<std::string>> ids,
                                       OrvoResultCallback callback) {
    const int requestId = NextRequestId();
    if (!AssertState(requestId, callback)) return requestId;
    // Asking for nobody is a success with an empty array, and the kit is not called.
    if (!ids || ids->empty()) {
        JsonText envelope = OrvoFoundation::Envelope(requestId, kSuccess);
        envelope.Set("data", JsonText::MakeArray());
        OrvoFoundation::DispatchJson(callback, requestId, envelope);
        return requestId;
    }
    kit_->LoadPlayers(std::move(*ids), [requestId, callback](std::vector<GameKit::Player> players,
                                                             std::optional<GameKit::Error> error) {
        if (error) {
            OrvoFoundation::DispatchJson(callback, requestId, ErrorEnvelope(requestId, *error));
            return;
        }
        JsonText envelope = OrvoFoundation::Envelope(requestId, kSuccess);
        // Set returns a reference to the array inside the envelope, so the entries pushed below go
        // straight into the answer.
        JsonText& data = envelope.Set("data", JsonText::MakeArray());
        for (const auto& player : players) {
            JsonText& entry = data.Push(JsonText::MakeObject());
            entry.Set("id", player.id);
            entry.Set("alias", player.alias);
        }
        OrvoFoundation::DispatchJson(callback, requestId, envelope);
    });
    return requestId;
}

// There is one callback slot. A second view opened before the first is closed replaces its
// callback; the first closing then answers the newer callback, and the other finds the slot empty
// and posts nothing.
void OrvoGameCenter::ShowView(int state, OrvoResultCallback callback) {
    if (!AssertState(kViewRequestId, callback)) return;
    {
        // Stored before the kit is called, so the completion finds it even if it runs at once.
        std::lock_guard lock(mutex_);
        viewCallback_ = callback;
    }
    kit_->ShowView(state, [weak = weak_from_this()] {
        auto self = weak.lock();
        if (!self) return;
        OrvoResultCallback taken = nullptr;
        {
            std::lock_guard lock(self->mutex_);
            // Taking and clearing under one lock lets each stored callback be answered only once.
            taken = self->viewCallback_;
            self->viewCallback_ = nullptr;
        }
        OrvoFoundation::DispatchJson(taken, kViewRequestId,
                                     OrvoFoundation::Envelope(kViewRequestId, kSuccess));
    });
}

void OrvoGameCenter::ShowAchievements(OrvoResultCallback callback) {
    ShowView(1, callback);
}

void OrvoGameCenter::ShowLeaderboards(OrvoResultCallback callback) {
    ShowView(0, callback);
}

int OrvoGameCenter::RequestAchievements(OrvoResultCallback callback) {
    const int requestId = NextRequestId();
    if (!AssertState(requestId, callback)) return requestId;
    kit_->LoadAchievements([requestId, callback](std::vector<GameKit::Achievement> achievements,
                                                 std::optional<GameKit::Error> error) {
        if (error) {
            OrvoFoundation::DispatchJson(callback, requestId, ErrorEnvelope(requestId, *error));
            return;
        }
        JsonText envelope = OrvoFoundation::Envelope(requestId, kSuccess);
        JsonText& data = envelope.Set("data", JsonText::MakeArray());
        for (const auto& achievement : achievements) {
            JsonText& entry = data.Push(JsonText::MakeObject());
            entry.Set("id", achievement.id);
            // The framework works with fractions and the kit with percent: 75 percent is sent as
            // 0.75. SubmitAchievements converts the other way.
            entry.Set("value", ClampFraction(achievement.percent));
            entry.Set("ts", achievement.lastReported);
        }
        OrvoFoundation::DispatchJson(callback, requestId, envelope);
    });
    return requestId;
}

int OrvoGameCenter::SubmitAchievements(std::optional<std::vector<AchievementEntry>> entries,
                                       OrvoResultCallback callback) {
    const int requestId = NextRequestId();
    if (!AssertState(requestId, callback)) return requestId;
    // Only a missing list is refused with -102. A list that is present but empty still goes to the
    // kit.
    if (!entries) {
        OrvoFoundation::DispatchJson(callback, requestId,
                                     OrvoFoundation::Envelope(requestId, kNothingToSubmit));
        return requestId;
    }
    std::vector<GameKit::AchievementReport> reports;
    JsonText list = JsonText::MakeArray();
    for (const auto& entry : *entries) {
        // A value of 0.25 is reported as 25 percent and 1.5 as 100. The next line reports NaN as
        // 0.
        const double percent = std::clamp(static_cast<double>(entry.value) * 100.0, 0.0, 100.0);
        reports.push_back({entry.id, std::isnan(percent) ? 0.0 : percent, showsCompletionBanner_});
        JsonText& item = list.Push(JsonText::MakeObject());
        item.Set("id", entry.id);
        // The answer repeats the value as it was given, so 1.5 comes back as 1.5 although 100
        // percent was reported.
        item.Set("value", entry.value);
    }
    kit_->ReportAchievements(std::move(reports),
                             AnswerSubmission(requestId, callback, std::move(list)));
    return requestId;
}

// Gets the ids from the kit first, then loads each board's scores. The answer is the short form,
// with only the local player's score per board.
int OrvoGameCenter::RequestLeaderboards(OrvoResultCallback callback) {
    const int requestId = NextRequestId();
    if (!AssertState(requestId, callback)) return requestId;
    kit_->LoadLeaderboards([weak = weak_from_this(), requestId, callback](
                               std::vector<std::string> ids, std::optional<GameKit::Error> error) {
        // The next step is a method call, so this completion needs the object. If it is gone, the
        // request ends without an answer.
        auto self = weak.lock();
        if (!self) return;
        if (error) {
            OrvoFoundation::DispatchJson(callback, requestId, ErrorEnvelope(requestId, *error));
            return;
        }
        auto load = std::make_shared<BoardLoad>(
            BoardLoad{requestId, callback, false, 0, 2, 1, 1, std::move(ids), {}});
        self->LoadBoardScores(std::move(load), 0);
    });
    return requestId;
}

int OrvoGameCenter::RequestLeaderboards(std::vector<std::string> ids, OrvoResultCallback callback) {
    const int requestId = NextRequestId();
    if (!AssertState(requestId, callback)) return requestId;
    // The true asks for the extended answer, which adds range_loc, range_len and range_data to
    // each board; the range asked for is one score from position 1. An empty ids list is answered
    // directly with an empty array.
    auto load = std::make_shared<BoardLoad>(
        BoardLoad{requestId, callback, true, 0, 2, 1, 1, std::move(ids), {}});
    LoadBoardScores(std::move(load), 0);
    return requestId;
}

// One board after another, each load started from the previous one's completion; a board whose
// scores fail is logged and left out.
void OrvoGameCenter::LoadBoardScores(std::shared_ptr<BoardLoad> load, std::size_t index) {
    // Past the last id the chain ends, and the single answer for all boards is built and posted.
    if (index >= load->ids.size()) {
        JsonText envelope = OrvoFoundation::Envelope(load->requestId, kSuccess);
        JsonText& data = envelope.Set("data", JsonText::MakeArray());
        for (const auto& board : load->loaded) {
            // A board where the local player has no score keeps its place in the answer, with the
            // values of a default Score.
            const GameKit::Score local = board.localPlayerScore.value_or(GameKit::Score{});
            JsonText& entry = data.Push(ScoreObject(board.id, local));
            if (!load->extended) continue;
            entry.Set("range_loc", static_cast<std::uint64_t>(board.rangeStart));
            // The number of scores the kit returned, which can differ from the rangeLength asked
            // for.
            entry.Set("range_len", static_cast<std::uint64_t>(board.scores.size()));
            JsonText& range = entry.Set("range_data", JsonText::MakeArray());
            for (const auto& score : board.scores) {
                JsonText& item = range.Push(JsonText::MakeObject());
                item.Set("plr_id", score.playerId);
                item.Set("value", score.value);
                item.Set("rank", score.rank);
                item.Set("ts", score.date);
            }
        }
        OrvoFoundation::DispatchJson(load->callback, load->requestId, envelope);
        return;
    }
    const std::string id = load->ids[index];
    kit_->LoadScores(
        id, load->playerScope, load->timeScope, load->rangeStart, load->rangeLength,
        [weak = weak_from_this(), load, index, id](GameKit::BoardScores scores,
                                                   std::optional<GameKit::Error> error) {
            auto self = weak.lock();
            if (!self) return;
            if (error) {
                // The chain goes on and the request still ends with rc 0: for ids a, b and c where
                // b fails, data holds a and c. The caller learns of b only by its absence.
                OrvoLog::GameCenter().Error(
                    "failed to retrive data for leaderboard " + id + ". " + error->message, kTag);
            } else {
                // The requested id is written over whatever the kit filled in, so the caller can
                // match the answer to its request.
                scores.id = id;
                load->loaded.push_back(std::move(scores));
            }
            self->LoadBoardScores(load, index + 1);
        });
}

// Works like SubmitAchievements, except that the values go to the kit unchanged, with no scaling
// or clamping.
int OrvoGameCenter::SubmitScores(std::optional<std::vector<ScoreEntry>> entries,
                                 OrvoResultCallback callback) {
    const int requestId = NextRequestId();
    if (!AssertState(requestId, callback)) return requestId;
    if (!entries) {
        OrvoFoundation::DispatchJson(callback, requestId,
                                     OrvoFoundation::Envelope(requestId, kNothingToSubmit));
        return requestId;
    }
    std::vector<GameKit::ScoreReport> reports;
    JsonText list = JsonText::MakeArray();
    for (const auto& entry : *entries) {
        reports.push_back({entry.id, entry.value});
        JsonText& item = list.Push(JsonText::MakeObject());
        item.Set("id", entry.id);
        item.Set("value", entry.value);
    }
    // The kit receives all the scores in one report, so a single error answers for the whole list.
    kit_->ReportScores(std::move(reports), AnswerSubmission(requestId, callback, std::move(list)));
    return requestId;
}

}  // namespace native
