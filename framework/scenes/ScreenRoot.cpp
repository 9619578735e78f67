/*
 * Sets a screen canvas's camera and plane distance on Awake, with the offset variant building on
 * the plain one.
 */
#include "framework/scenes/ScreenRoot.h"

#include "engine/ui/Canvas.h"
#include "framework/core/Game.h"

namespace orvo {

namespace {
constexpr float kScreenPlaneDistance = 0.0f;
constexpr float kOffsetScreenPlaneDistance = -30.0f;
}  // namespace

void ScreenRoot::Awake() {
    SceneRoot::Awake();
    engine::Canvas* own = ResolveCanvas();
    if (own == nullptr) return;
    if (Game* game = Game::Instance()) own->worldCamera = game->screenCamera;
    own->planeDistance = kScreenPlaneDistance;
}

void OffsetScreenRoot::Awake() {
    ScreenRoot::Awake();
    // The base Awake must run first: it fills the canvas handle, and its distance of 0 would
    // otherwise replace this one.
    if (engine::Canvas* own = canvas.Get()) own->planeDistance = kOffsetScreenPlaneDistance;
}

}  // namespace orvo
