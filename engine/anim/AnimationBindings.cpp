/*
 * Turns property names into plain function pointers that write animated values into objects. Three
 * tables, each built on first use and shared by the whole program, hold the float setters, the
 * built-in vector axes and the text setters. AnimationClip looks up its setters here when a curve
 * is added, while Animator asks for the vector behind an axis so that it can write x, y and z
 * together. The nine transform names stand in both the float and the axis table; the text table
 * starts empty.
 */
#include "engine/anim/AnimationBindings.h"

#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

template <class Setter>
using Table = std::unordered_map<std::string, Setter>;

// Write one axis of a transform vector, through its getter and setter.
template <Vector3 (Transform::*Get)() const, void (Transform::*Set)(const Vector3&), int Axis>
void SetAxis(GameObject& target, float value) {
    Transform& transform = target.transform();
    // Get returns a copy, so the whole vector is written back; the other two axes keep the values
    // just read.
    Vector3 vector = (transform.*Get)();
    (Axis == 0 ? vector.x : Axis == 1 ? vector.y : vector.z) = value;
    (transform.*Set)(vector);
}

// Being local to the function, the table is built on the first call, so registering works even
// from static initialisers elsewhere.
Table<FloatSetter>& Floats() {
    static Table<FloatSetter> table = {
        {"localPosition.x", &SetAxis<&Transform::localPosition, &Transform::SetLocalPosition, 0>},
        {"localPosition.y", &SetAxis<&Transform::localPosition, &Transform::SetLocalPosition, 1>},
        {"localPosition.z", &SetAxis<&Transform::localPosition, &Transform::SetLocalPosition, 2>},
        {"localScale.x", &SetAxis<&Transform::localScale, &Transform::SetLocalScale, 0>},
        {"localScale.y", &SetAxis<&Transform::localScale, &Transform::SetLocalScale, 1>},
        {"localScale.z", &SetAxis<&Transform::localScale, &Transform::SetLocalScale, 2>},
        {"localEulerAngles.x",
         &SetAxis<&Transform::localEulerAngles, &Transform::SetLocalEulerAngles, 0>},
        {"localEulerAngles.y",
         &SetAxis<&Transform::localEulerAngles, &Transform::SetLocalEulerAngles, 1>},
        {"localEulerAngles.z",
         &SetAxis<&Transform::localEulerAngles, &Transform::SetLocalEulerAngles, 2>},
    };
    return table;
}

template <Vector3 (Transform::*Get)() const>
Vector3 GetVector(GameObject& target) {
    return (target.transform().*Get)();
}

template <void (Transform::*Set)(const Vector3&)>
void SetVector(GameObject& target, const Vector3& value) {
    (target.transform().*Set)(value);
}

Table<VectorAxis>& Axes() {
    static Table<VectorAxis> table = [] {
        Table<VectorAxis> axes;
        // axis is taken by value, so the loop changes its own copy: "localScale" gives
        // localScale.x, .y and .z with axis 0, 1 and 2.
        const auto add = [&](const std::string& name, VectorAxis axis) {
            const char* suffixes[] = {".x", ".y", ".z"};
            for (int i = 0; i < 3; ++i) {
                axis.axis = i;
                axes[name + suffixes[i]] = axis;
            }
        };
        add("localPosition",
            {&GetVector<&Transform::localPosition>, &SetVector<&Transform::SetLocalPosition>, 0});
        add("localScale",
            {&GetVector<&Transform::localScale>, &SetVector<&Transform::SetLocalScale>, 0});
        add("localEulerAngles", {&GetVector<&Transform::localEulerAngles>,
                                 &SetVector<&Transform::SetLocalEulerAngles>, 0});
        return axes;
    }();
    return table;
}

Table<TextSetter>& Texts() {
    static Table<TextSetter> table;
    return table;
}

}  // namespace

// Clips copy the setter when a curve is added, so a later replacement does not reach curves
// already made.
void AnimationBindings::RegisterFloat(std::string property, FloatSetter setter) {
    Floats()[std::move(property)] = setter;
}

void AnimationBindings::RegisterText(std::string property, TextSetter setter) {
    Texts()[std::move(property)] = setter;
}

FloatSetter AnimationBindings::FindFloat(std::string_view property) {
    const auto found = Floats().find(std::string(property));
    return found != Floats().end() ? found->second : nullptr;
}

// A name outside the built-in nine gives a default VectorAxis, whose null get tells Animator::Bind
// to use the plain float setter.
VectorAxis AnimationBindings::FindVectorAxis(std::string_view property) {
    const auto found = Axes().find(std::string(property));
    return found != Axes().end() ? found->second : VectorAxis{};
}

TextSetter AnimationBindings::FindText(std::string_view property) {
    const auto found = Texts().find(std::string(property));
    return found != Texts().end() ? found->second : nullptr;
}

}  // namespace engine
