#pragma once

#include <functional>
#include <string>
#include <utility>

namespace engine {

class GameObject;

// A blueprint of a game object tree: code that configures a fresh root object (its components,
// children and their settings). Instantiate runs it and then wakes the whole tree, so Awake
// sees the tree complete and configured.
class Prefab {
  public:
    using Builder = std::function<void(GameObject& root)>;

    Prefab(std::string name, Builder builder)
        : name_(std::move(name)), builder_(std::move(builder)) {}

    // Return the name the instance's root object gets.
    const std::string& name() const noexcept { return name_; }
    // Configure root as the prefab's root object.
    void Build(GameObject& root) const {
        if (builder_) builder_(root);
    }

  private:
    std::string name_;
    Builder builder_;
};

}  // namespace engine
