#pragma once

#include <string>
#include <string_view>

namespace engine {

class GameObject;
struct Vector3;

// Writes one animated value into an object.
using FloatSetter = void (*)(GameObject& target, float value);
// Reads and writes a whole vector property, so curves of several axes write it once.
struct VectorAxis {
    Vector3 (*get)(GameObject& target) = nullptr;
    void (*set)(GameObject& target, const Vector3& value) = nullptr;
    int axis = 0;
};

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
    // Return the vector a built-in axis property belongs to; get is null for other properties.
    static VectorAxis FindVectorAxis(std::string_view property);
};

}  // namespace engine
