#pragma once

#include "engine/core/MonoBehaviour.h"
#include "framework/tween/ActionManager.h"

namespace orvo::testing {

// Steps the shared action manager every frame, as the application host does.
class ActionDriver : public engine::MonoBehaviour {
  public:
    void Update() override { ActionManager::Instance().Update(); }
};

}  // namespace orvo::testing
