#pragma once

#include <functional>
#include <string>
#include <utility>

#include "engine/core/Object.h"

namespace engine {

class GameObject;

// A blueprint of a game object tree: code that configures a fresh root object (its components,
// children and their settings). Instantiate runs it and then wakes the whole tree, so Awake
// sees the tree complete and configured. The instance's root takes the prefab's name.
class Prefab : public Object {
  public:
    using Builder = std::function<void(GameObject& root)>;

    Prefab(std::string name, Builder builder)
        : Object(std::move(name)), builder_(std::move(builder)) {}

    // Configure root as the prefab's root object.
    void Build(GameObject& root) const {
        if (builder_) builder_(root);
    }

  private:
    Builder builder_;
};

}  // namespace engine
