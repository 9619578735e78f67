#pragma once

namespace engine {
class GameObject;
}  // namespace engine

namespace content {

// Configure root as the framework's sound manager: the manager with the game's mixer and its two
// music sources and two effects sources, each on a child object routed to its mixer group.
void BuildSoundManager(engine::GameObject& root);

}  // namespace content
