/*
 * Serves placement from the object's transform and active state from the object itself, while
 * colour calls only warn and change nothing.
 */
#include "framework/tween/GameObjectTarget.h"

#include "engine/core/GameObject.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"

namespace orvo {

// A missing transform raises an exception that names the target, so callers get a valid reference
// or none.
engine::Transform& GameObjectTarget::Placement() {
    engine::Transform* transform = Transform();
    if (transform == nullptr) {
        throw engine::NullReferenceException("GameObjectTarget '" + name() + "' has no transform");
    }
    return *transform;
}

void GameObjectTarget::WarnNoColor() {
    // Reads and writes share this flag, and it is never reset, so whichever comes first logs the
    // only warning.
    if (warnedNoColor_) return;
    warnedNoColor_ = true;
    engine::Debug::LogWarning("GameObjectTarget: '" + name() +
                              "' has no colour; colour actions have no effect on it");
}

engine::Color GameObjectTarget::GetColor() {
    WarnNoColor();
    return engine::Color::white;
}

void GameObjectTarget::SetColor(engine::Color /*value*/) {
    WarnNoColor();
}

bool GameObjectTarget::IsActive() {
    return gameObject().activeSelf();
}

void GameObjectTarget::SetActive(bool value) {
    gameObject().SetActive(value);
}

}  // namespace orvo
