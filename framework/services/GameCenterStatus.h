#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orvo {

class GameCenterService;

// Outcome codes of game-service operations.
enum class GameCenterStatus : int {
    Pending = 0,
    Success = 1,
    Failure = 2,
    NotSupported = 3,
    Busy = 4,
    NoResponse = 5,
    Unavailable = 6,
    NotAuthenticated = 7,
    NothingToSubmit = 9,
};

// Return the status' name ("Success", "NotAuthenticated").
const char* GameCenterStatusName(GameCenterStatus status);

// The outcome of one game-service operation: its status and the service's error text, if any.
class GameCenterResult {
  public:
    GameCenterResult() = default;
    explicit GameCenterResult(GameCenterStatus status, std::optional<std::string> message = {})
        : status_(status), message_(std::move(message)) {}

    // Return the status.
    GameCenterStatus Status() const { return status_; }
    // Return the error description of the service's answer, if it gave one.
    const std::optional<std::string>& Message() const { return message_; }
    // Return whether the status is Success.
    bool IsSuccess() const { return status_ == GameCenterStatus::Success; }
    // Return "Status: <name>" followed by the message when there is one.
    std::string ToString() const;

  private:
    GameCenterStatus status_ = GameCenterStatus::Pending;
    std::optional<std::string> message_;
};

// Called when a game-service operation ends: the platform component and the outcome.
using GameCenterCallback = std::function<void(GameCenterService*, const GameCenterResult&)>;

// Where a record change comes from.
enum class ChangeSource : int {
    Local = 0,   // the stored value read at start-up, or a reset
    Game = 1,    // game code
    Remote = 2,  // a value loaded from or acknowledged by the game service
};

}  // namespace orvo
