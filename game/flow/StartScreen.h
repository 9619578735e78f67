#pragma once

#include <any>
#include <string_view>

#include "framework/scenes/ScreenRoot.h"

namespace game {

// The start screen's root: logs that the screen is up.
class StartScreenRoot : public orvo::ScreenRoot {
  public:
    void OnSceneReady(const std::any& data) override;
};

// The plain screen a run starts in until the title screen exists: a canvas, a screen root and
// one label that says what it is.
struct StartScreen {
    static constexpr std::string_view kText =
        "Blocktime\nstart screen (the title menu comes later)";
    static constexpr std::string_view kLabelName = "Start Label";

    // Register the screen's scene under GameApp's default start scene name.
    static void Register();
};

}  // namespace game
