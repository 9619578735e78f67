#pragma once

#include <string>
#include <string_view>

namespace engine {

class GameObject;

// Writes one animated value into an object.
using FloatSetter = void (*)(GameObject& target, float value);
// Writes one animated text value (a sprite name) into an object.
using TextSetter = void (*)(GameObject& target, const std::string& value);

// The properties clips can animate, by name ("localPosition.x"). Transform properties are
// built in: localPosition, localScale and localEulerAngles, each with .x, .y and .z. Layers
// that own other components register theirs (sprite, colour) at start-up.
class AnimationBindings {
  public:
    // Register or replace a float property.
    static void RegisterFloat(std::string property, FloatSetter setter);
    // Register or replace a text property.
    static void RegisterText(std::string property, TextSetter setter);
    // Return the property's setter, or null when none is registered.
    static FloatSetter FindFloat(std::string_view property);
    static TextSetter FindText(std::string_view property);
};

}  // namespace engine
