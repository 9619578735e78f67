#pragma once

#include "framework/services/GameCenterService.h"

namespace orvo {

// A platform that turns a sync batch into one request per kind and waits for each answer.
class GameServicesPlatform : public GameCenterService {
  public:
    engine::Coroutine LoadRoutine(std::shared_ptr<SyncBatch> batch) override;
    engine::Coroutine SubmitRoutine(std::shared_ptr<SyncBatch> batch) override;
};

}  // namespace orvo
