/*
 * Applies animation events to the root's hidden flag and reaches its animator and canvas through
 * handles that may be empty.
 */
#include "framework/scenes/SceneRoot.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace orvo {

void SceneRoot::ReceiveMessage(std::string_view method) {
    if (method == "OnShown") {
        // Names match exactly; any other message is dropped without an error.
        OnShown();
    } else if (method == "OnHidden") {
        OnHidden();
    }
}

bool SceneRoot::PlayState(std::string_view stateName) {
    engine::Animator* played = animator.Get();
    if (played == nullptr || stateName.empty()) return false;
    const auto& controller = played->runtimeAnimatorController();
    if (controller == nullptr ||
        controller->FindState(engine::Animator::StringToHash(stateName)) < 0)
        return false;
    played->Play(stateName);
    return true;
}

void SceneRoot::SetAnimatorEnabled(bool enabled) {
    if (engine::Animator* played = animator.Get()) played->SetEnabled(enabled);
}

engine::Canvas* SceneRoot::ResolveCanvas() {
    // The found canvas stays in the handle, so the component search runs again only while the
    // handle is null.
    if (canvas.IsNull()) canvas = gameObject().GetComponent<engine::Canvas>();
    return canvas.Get();
}

}  // namespace orvo
