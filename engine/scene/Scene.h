#pragma once

#include <string>
#include <vector>

namespace engine {

class GameObject;

// A value naming one scene of the running runtime. It stays cheap to copy and never dangles:
// once its scene is unloaded it reads as invalid.
class Scene {
  public:
    constexpr Scene() noexcept = default;
    constexpr explicit Scene(int handle) noexcept : handle_(handle) {}

    // Return whether the scene exists (loading, loaded or persistent).
    bool IsValid() const;
    // Return the scene's name; empty for an invalid scene.
    std::string name() const;
    // Return whether the scene's objects are built and live.
    bool isLoaded() const;
    // Return the scene's index among the registered scenes; -1 for scenes made at run time.
    int buildIndex() const;
    // Return how many root objects the scene has.
    int rootCount() const;
    // Return the scene's root objects in order.
    std::vector<GameObject*> GetRootGameObjects() const;
    // Return the scene's id, unique for the whole run.
    constexpr int handle() const noexcept { return handle_; }

    friend constexpr bool operator==(Scene a, Scene b) noexcept { return a.handle_ == b.handle_; }

  private:
    int handle_ = 0;
};

}  // namespace engine
