#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/Object.h"

namespace engine {

// Base of data assets: objects that hold settings or tables and live outside scenes. Register
// a factory with Resources to make one loadable by path.
class ScriptableObject : public Object {
  public:
    // Make a fresh instance of T.
    template <class T>
    static std::shared_ptr<T> CreateInstance() {
        static_assert(std::is_base_of_v<ScriptableObject, T>);
        return std::make_shared<T>();
    }

  protected:
    explicit ScriptableObject(std::string name = {}) : Object(std::move(name)) {}
};

}  // namespace engine
