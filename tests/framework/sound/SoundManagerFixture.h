#pragma once

#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "content/SoundContent.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/resource/Resources.h"
#include "framework/sound/SoundManager.h"
#include "framework/storage/PersistentSettings.h"
#include "tests/support/AudioEngineTest.h"

namespace orvo::testing {

// Return a mono sine clip with a name, at amplitude 0.5.
inline std::shared_ptr<engine::AudioClip> Tone(const std::string& name, double hertz,
                                               double seconds) {
    constexpr int kRate = 44100;
    std::vector<float> samples(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(2.0 * std::numbers::pi * hertz *
                                                        static_cast<double>(i) / kRate));
    return engine::AudioClip::Create(name, 1, kRate, samples);
}

// A sound manager as the game has it: the game's mixer (loaded by the manager from its resource
// path), two music sources and two effects sources on children routed to their groups, in a
// headless engine whose sound goes to a wave file.
class SoundManagerFixture : public engine::AudioEngineTest {
  protected:
    SoundManagerFixture() { manager_ = Spawn(); }
    ~SoundManagerFixture() override {
        for (const std::string& path : registered_)
            engine::Resources::Unregister(path);
        PersistentSettings::SetSoundMuteLookup(nullptr);
        engine::Time::SetTimeScale(1.0f);
    }

    // Instantiate a manager as the game's content builds it, with the given mixer or the game's.
    SoundManager* Spawn(std::shared_ptr<engine::AudioMixer> mixer = nullptr) {
        SoundManager* made = nullptr;
        const engine::Prefab prefab("Sound Manager", [&](engine::GameObject& root) {
            if (mixer) {
                content::BuildSoundManager(root, mixer);
            } else {
                content::BuildSoundManager(root);
            }
            made = root.GetComponent<SoundManager>();
        });
        engine::Object::Instantiate(prefab);
        return made;
    }

    // Register clips of distinct pitch under "test/<name>", each `seconds` long.
    void RegisterTracks(const std::vector<std::string>& names, double seconds) {
        double hertz = 300.0;
        for (const std::string& name : names) {
            const std::string path = "test/" + name;
            engine::Resources::Register(path, [=] { return Tone(name, hertz, seconds); });
            registered_.push_back(path);
            hertz += 100.0;
        }
    }

    // Return a group's level in decibels now.
    float Level(const char* group) const {
        const auto groups = manager_->mixer->FindMatchingGroups(group);
        return groups.empty() ? NAN : manager_->mixer->GroupLevel(groups.front()->index());
    }
    // Return an exposed parameter in decibels now.
    float Parameter(std::string_view name) const {
        float decibels = NAN;
        manager_->mixer->GetFloat(name, decibels);
        return decibels;
    }

    engine::AudioSource& MusicA() const { return *manager_->musicSourceA; }
    engine::AudioSource& MusicB() const { return *manager_->musicSourceB; }

    SoundManager* manager_ = nullptr;

  private:
    std::vector<std::string> registered_;
};

}  // namespace orvo::testing
