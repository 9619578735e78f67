/*
 * Turns a game-service status and a whole result into text. The result's text is built on the
 * status' name, so the two agree.
 */
#include "framework/services/GameCenterStatus.h"

namespace orvo {

const char* GameCenterStatusName(GameCenterStatus status) {
    switch (status) {
        case GameCenterStatus::Pending:
            return "Pending";
        case GameCenterStatus::Success:
            return "Success";
        case GameCenterStatus::Failure:
            return "Failure";
        case GameCenterStatus::NotSupported:
            return "NotSupported";
        case GameCenterStatus::Busy:
            return "Busy";
        case GameCenterStatus::NoResponse:
            return "NoResponse";
        case GameCenterStatus::Unavailable:
            return "Unavailable";
        case GameCenterStatus::NotAuthenticated:
            return "NotAuthenticated";
        case GameCenterStatus::NothingToSubmit:
            return "NothingToSubmit";
    }
    // Reached by a value without a case, such as 8, which the enumeration skips.
    return "Unknown";
}

std::string GameCenterResult::ToString() const {
    std::string text = "Status: ";
    text += GameCenterStatusName(status_);
    // A message that is present but empty still adds ", message: "; only an absent one leaves the
    // text at the status.
    if (message_) {
        text += ", message: ";
        text += *message_;
    }
    return text;
}

}  // namespace orvo
