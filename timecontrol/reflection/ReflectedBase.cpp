/*
 * Finds the object that a member named in data lives on, as the first of two stages; the second,
 * Reflect, is left to derived classes. Each stage has its own flag: a new target or component
 * clears the first, a new name the second, and the Ensure methods rerun a stage whose flag is
 * cleared. Objects are held through handles, so one destroyed later shows up as null when it is
 * used.
 */
#include "timecontrol/reflection/ReflectedBase.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/resource/ScriptableObject.h"
#include "engine/util/Exceptions.h"
#include "timecontrol/reflection/ReflectionException.h"

namespace timecontrol {

namespace {

// A component type name matches with or without its namespace ("orvo::Game" or "Game").
bool NamesType(const std::string& fullName, const std::string& wanted) {
    if (fullName == wanted) return true;
    // Only the part after the last "::" is compared. For "orvo::Game" the colons are at 4, so
    // "Game" is compared from 6; a partly qualified name does not match.
    const std::size_t colon = fullName.rfind("::");
    return colon != std::string::npos &&
           fullName.compare(colon + 2, std::string::npos, wanted) == 0;
}

engine::Component* FindComponentByName(const engine::GameObject& object, const std::string& name) {
    for (int i = 0; i < object.componentCount(); ++i) {
        engine::Component* component = object.GetComponentAtIndex(i);
        // Names are compared as text, and the first match in component order wins when an object
        // has several of that type.
        if (NamesType(component->componentType().Name(), name)) return component;
    }
    return nullptr;
}

}  // namespace

void ReflectedBase::SetTarget(engine::Object* target) {
    target_ = target;
    isTargeted_ = false;
}

void ReflectedBase::SetComponent(std::string component) {
    component_ = std::move(component);
    isTargeted_ = false;
}

void ReflectedBase::SetName(std::string name) {
    name_ = std::move(name);
    isReflected_ = false;
}

// This checks only the object found last and never searches, so Target must have run before.
engine::Object& ReflectedBase::LiveReflectionTarget() const {
    engine::Object* object = reflectionTarget_.Get();
    if (object == nullptr) {
        throw engine::NullReferenceException("The object of the reflected member '" + name_ +
                                             "' is missing or was destroyed");
    }
    return *object;
}

void ReflectedBase::EnsureAssigned() const {
    if (!IsAssigned()) {
        throw ReflectionException("The reflected member '" + name_ +
                                  "' is not assigned: it needs a target and a name");
    }
}

void ReflectedBase::Target() {
    engine::Object* target = target_.Get();
    if (target == nullptr) {
        throw engine::NullReferenceException("The reflected member '" + name_ +
                                             "' has no target object");
    }
    // A component target stands for its game object, so component_ may name a sibling of the
    // target.
    engine::GameObject* object = dynamic_cast<engine::GameObject*>(target);
    if (object == nullptr) {
        if (auto* component = dynamic_cast<engine::Component*>(target))
            object = &component->gameObject();
    }
    engine::Object* found = nullptr;
    if (object != nullptr) {
        if (component_.empty()) {
            found = object;
        } else {
            found = FindComponentByName(*object, component_);
            if (found == nullptr) {
                throw ReflectionException("The game object '" + object->name() +
                                          "' has no component '" + component_ + "'");
            }
        }
    } else if (dynamic_cast<engine::ScriptableObject*>(target) != nullptr) {
        // A data asset has no components, so component_ is ignored here.
        found = target;
    } else {
        throw ReflectionException("The reflected member '" + name_ +
                                  "' targets an object that is neither a game object, a " +
                                  "component nor a data asset");
    }
    // Both fields are set only after the search succeeded; a throw above leaves the earlier result
    // and flag unchanged.
    reflectionTarget_ = found;
    isTargeted_ = true;
}

}  // namespace timecontrol
