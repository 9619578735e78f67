#include "game/data/SoundEffects.h"

#include <unordered_map>

#include "engine/audio/AudioClip.h"
#include "engine/core/Runtime.h"
#include "engine/resource/Resources.h"
#include "engine/sprite/SpriteCollection.h"
#include "framework/sound/SoundManager.h"

namespace game {

namespace {

// Clips started in this frame, by identity. The entries are cleared by an end-of-frame hook of
// the running runtime rather than by a coroutine, so they are cleared even when the sound
// manager's coroutines are stopped; the hook goes with its runtime.
struct FramePlays {
    std::unordered_map<const engine::AudioClip*, bool> playedThisFrame;
    // Alive while the hook is installed in the running runtime; the hook holds the token.
    std::weak_ptr<int> hookToken;

    FramePlays() { playedThisFrame.reserve(10); }

    void EnsureHook() {
        if (!hookToken.expired()) return;
        engine::Runtime* runtime = engine::Runtime::Current();
        if (runtime == nullptr) return;
        // A new runtime is a new frame.
        playedThisFrame.clear();
        auto token = std::make_shared<int>(0);
        hookToken = token;
        runtime->AddHook(engine::FramePhase::EndOfFrame, [this, token] {
            for (auto& [clip, played] : playedThisFrame)
                played = false;
        });
    }
};

FramePlays& Plays() {
    static FramePlays plays;
    return plays;
}

}  // namespace

std::shared_ptr<engine::AudioClip> SoundEffects::LoadClip(std::string_view path) {
    return engine::Resources::Load<engine::AudioClip>(path);
}

void SoundEffects::PlayOnce(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return;
    orvo::SoundManager* manager = orvo::SoundManager::Instance();
    if (manager == nullptr) return;
    FramePlays& plays = Plays();
    plays.EnsureHook();
    bool& played = plays.playedThisFrame[clip.get()];
    if (played) return;
    played = true;
    manager->PlaySound(clip);
}

bool SoundEffects::PlayedThisFrame(const std::shared_ptr<engine::AudioClip>& clip) {
    if (!clip) return false;
    const auto& map = Plays().playedThisFrame;
    auto it = map.find(clip.get());
    return it != map.end() && it->second;
}

std::shared_ptr<engine::SpriteCollection> SoundEffects::GetSpriteSetA() {
    return engine::SpriteCollection::Load(kSpriteSetA);
}

std::shared_ptr<engine::SpriteCollection> SoundEffects::GetSpriteSetB() {
    return engine::SpriteCollection::Load(kSpriteSetB);
}

}  // namespace game
