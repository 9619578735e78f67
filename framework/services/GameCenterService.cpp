#include "framework/services/GameCenterService.h"

#include "engine/util/Exceptions.h"

namespace orvo {

bool GameCenterService::CheckState(bool expectedInitialized, int mode) {
    if (initialized_ == expectedInitialized) return true;
    if (mode == kRaise) {
        throw engine::InvalidOperationException(
            initialized_ ? "GameCenterService: already initialized; this change must happen before "
                           "the service starts"
                         : "GameCenterService: not initialized yet");
    }
    return false;
}

}  // namespace orvo
