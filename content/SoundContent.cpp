/*
 * Assembles the sound manager on a given object: it adds the manager component, then creates a
 * child object for each audio source and hands the sources to the manager. The one-argument form
 * loads the mixer and passes it to the other, which does the work. Each source is routed to a
 * mixer group by path where that group exists.
 */
#include "content/SoundContent.h"

#include <memory>
#include <string_view>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/resource/Resources.h"
#include "framework/sound/SoundManager.h"

namespace content {
namespace {

// Group paths below the master of the game's mixer (assets/Orvo/SoundMixer.mixer).
constexpr std::string_view kMusicAGroup = "Music/MusicA";
constexpr std::string_view kMusicBGroup = "Music/MusicB";
constexpr std::string_view kEffectsGroup = "Effects";

engine::AudioSource* AddSource(engine::GameObject& root, const char* name,
                               engine::AudioMixer* mixer, std::string_view group) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetParent(&root.transform(), false);
    auto* source = object->AddComponent<engine::AudioSource>();
    if (mixer != nullptr) {
        // The first match is taken. With no mixer or no match the source is still returned, only
        // without a group assigned.
        const auto groups = mixer->FindMatchingGroups(group);
        if (!groups.empty()) source->SetOutputAudioMixerGroup(groups.front());
    }
    return source;
}

}  // namespace

void BuildSoundManager(engine::GameObject& root) {
    // Without its mixer the manager still plays effects; it warns when it wakes.
    BuildSoundManager(
        root, engine::Resources::Load<engine::AudioMixer>(orvo::SoundManager::MixerResourcePath));
}

void BuildSoundManager(engine::GameObject& root, const std::shared_ptr<engine::AudioMixer>& mixer) {
    auto* manager = root.AddComponent<orvo::SoundManager>();
    manager->mixer = mixer;
    manager->musicSourceA = AddSource(root, "Music A", mixer.get(), kMusicAGroup);
    manager->musicSourceB = AddSource(root, "Music B", mixer.get(), kMusicBGroup);
    manager->effectsSource = AddSource(root, "Effects", mixer.get(), kEffectsGroup);
    // Both effects sources share one group, so a change to that group affects them together.
    manager->secondEffectsSource = AddSource(root, "Second Effects", mixer.get(), kEffectsGroup);
}

}  // namespace content
