/*
 * Gives dialog requests a way to pick their sound and one shared handler that tells a dialog its
 * scene has opened.
 */
#include "framework/scenes/DialogRequest.h"

#include "engine/core/Guarded.h"
#include "framework/core/SceneLookup.h"
#include "framework/core/Utils.h"
#include "framework/scenes/DialogBase.h"
#include "framework/scenes/SceneSound.h"

namespace orvo {

std::shared_ptr<engine::AudioClip> DialogRequest::ChooseSound(
    const std::string* soundName, const std::vector<std::shared_ptr<engine::AudioClip>>& pool) {
    if (soundName == nullptr) {
        // Handled first, since an empty list has no valid index to draw.
        if (pool.empty()) return nullptr;
        return pool[static_cast<std::size_t>(
            Utils::SharedRandom().Next(static_cast<int>(pool.size())))];
    }
    if (soundName->empty()) return nullptr;
    return SceneSound::Load(*soundName);
}

const SceneLoadedHandler& DialogRequest::OpenedHook() {
    // One handler can serve every request because it captures nothing and finds the dialog through
    // the scene it is given.
    static const SceneLoadedHandler hook = [](engine::Scene opened) {
        if (DialogBase* dialog = FindInScene<DialogBase>(opened)) dialog->OnOpened();
    };
    return hook;
}

}  // namespace orvo
