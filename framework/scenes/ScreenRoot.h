#pragma once

#include "framework/scenes/SceneRoot.h"

namespace orvo {

// The root of every screen scene: its canvas draws through the host's screen camera.
class ScreenRoot : public SceneRoot {
  public:
    void Awake() override;
};

// A screen whose canvas lies behind the other screens' (plane distance -30).
class OffsetScreenRoot : public ScreenRoot {
  public:
    void Awake() override;
};

}  // namespace orvo
