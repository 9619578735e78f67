#pragma once

#include <memory>

namespace engine {
class AudioMixer;
class GameObject;
}  // namespace engine

namespace content {

// Configure root as the framework's sound manager: the manager with the game's mixer and its two
// music sources and two effects sources, each on a child object routed to its mixer group.
void BuildSoundManager(engine::GameObject& root);
// The same with the given mixer (null: none, the manager warns when it wakes).
void BuildSoundManager(engine::GameObject& root, const std::shared_ptr<engine::AudioMixer>& mixer);

}  // namespace content
