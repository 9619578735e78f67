/*
 * Each call looks at its hook when it runs, so setting or clearing a hook takes effect with the
 * next call.
 */
#include "framework/scenes/SceneSound.h"

#include "engine/audio/AudioClip.h"
#include "framework/sound/SoundManager.h"

namespace orvo {

std::shared_ptr<engine::AudioClip> SceneSound::Load(const std::string& name) {
    return LoadClip ? LoadClip(name) : SoundManager::LoadClip(name);
}

void SceneSound::Play(const std::shared_ptr<engine::AudioClip>& clip) {
    // Checked before the hook, so a hook is not handed a null clip either.
    if (clip == nullptr) return;
    if (PlaySound) {
        PlaySound(clip);
    } else if (SoundManager* manager = SoundManager::Instance()) {
        manager->PlaySound(clip);
    }
}

void SceneSound::DialogSnapshot(bool on) {
    if (SetDialogSnapshot) {
        SetDialogSnapshot(on);
    } else if (SoundManager* manager = SoundManager::Instance()) {
        manager->SetDialogSnapshot(on);
    }
}

}  // namespace orvo
