/*
 * Keeps the enabled listeners in the order they were enabled; the oldest one hears, and the next
 * takes over when it is disabled or destroyed.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

std::vector<AudioListener*>& Listeners() {
    static std::vector<AudioListener*> listeners;
    return listeners;
}

}  // namespace

AudioListener::~AudioListener() {
    std::erase(Listeners(), this);
}

void AudioListener::OnEnable() {
    Listeners().push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(Listeners(), this);
}

AudioListener* AudioListener::Active() {
    return Listeners().empty() ? nullptr : Listeners().front();
}

}  // namespace engine
