#include "framework/services/GameServicesPlatform.h"

#include <optional>

#include "engine/core/CoroutineWaits.h"
#include "framework/services/SyncBatch.h"

namespace orvo {

namespace {
// The answer of one request, shared by the request's callback and the waiting sequence, so a
// late answer never reaches a finished sequence's frame.
struct Answer {
    bool done = false;
    std::optional<GameCenterResult> result;
};

// Send one pending operation's records with send(records, callback), wait for the answer and
// store its status (no response when the callback came without a result).
template <typename T, typename Send>
engine::Coroutine RunOperation(std::shared_ptr<SyncBatch> batch, ServiceOperation<T>& operation,
                               Send send) {
    // The batch is held only so the operation, which lives in it, outlasts the wait.
    static_cast<void>(batch);
    if (!operation.IsPending()) co_return;
    auto answer = std::make_shared<Answer>();
    send(*operation.Payload(), [answer](GameCenterService*, const GameCenterResult& result) {
        answer->result = result;
        answer->done = true;
    });
    // The wait reads the answer through a plain pointer: g++ 12 may destroy a temporary's
    // captures twice across a suspension, which would drop the shared answer too early.
    const Answer* waited = answer.get();
    co_await engine::WaitUntil([waited] { return waited->done; });
    operation.SetStatus(
        static_cast<int>(answer->result ? answer->result->Status() : GameCenterStatus::NoResponse));
}
}  // namespace

engine::Coroutine GameServicesPlatform::LoadRoutine(std::shared_ptr<SyncBatch> batch) {
    co_await RunOperation(batch, batch->Achievements(), [this](auto records, auto callback) {
        RequestAchievements(std::move(records), std::move(callback));
    });
    co_await RunOperation(batch, batch->Leaderboards(), [this](auto records, auto callback) {
        RequestLeaderboards(std::move(records), std::move(callback));
    });
}

engine::Coroutine GameServicesPlatform::SubmitRoutine(std::shared_ptr<SyncBatch> batch) {
    co_await RunOperation(batch, batch->Achievements(), [this](auto records, auto callback) {
        SubmitAchievements(std::move(records), std::move(callback));
    });
    co_await RunOperation(batch, batch->Leaderboards(), [this](auto records, auto callback) {
        SubmitScores(std::move(records), std::move(callback));
    });
}

}  // namespace orvo
