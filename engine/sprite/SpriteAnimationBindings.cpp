/*
 * Connects the property names of animation clips to sprite components: a setter registered for
 * each name looks up the component on the target object and passes the new value through the
 * component's own setter.
 */
#include "engine/sprite/SpriteAnimationBindings.h"

#include <string>

#include "engine/anim/AnimationBindings.h"
#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/BaseSprite.h"

namespace engine {
namespace {

// Each channel writes through the component's colour, so curves of other channels keep theirs.
template <class T, float Color::*Channel>
void SetChannel(GameObject& target, float value) {
    // Looked up anew on each call, so no pointer is held to a component that may go away; an
    // object without one is left alone.
    T* component = target.GetComponent<T>();
    if (component == nullptr) return;
    Color colour = component->color();
    colour.*Channel = value;
    component->SetColor(colour);
}

// The channel is a template argument, which gives each one its own plain function to register
// without a capture.
template <class T>
void RegisterColour(const std::string& prefix) {
    AnimationBindings::RegisterFloat(prefix + ".color.r", &SetChannel<T, &Color::r>);
    AnimationBindings::RegisterFloat(prefix + ".color.g", &SetChannel<T, &Color::g>);
    AnimationBindings::RegisterFloat(prefix + ".color.b", &SetChannel<T, &Color::b>);
    AnimationBindings::RegisterFloat(prefix + ".color.a", &SetChannel<T, &Color::a>);
}

}  // namespace

void RegisterSpriteAnimationBindings() {
    AnimationBindings::RegisterText("BaseSprite.spriteName",
                                    [](GameObject& target, const std::string& name) {
                                        // A missing name logs and keeps the old look.
                                        if (BaseSprite* sprite = target.GetComponent<BaseSprite>())
                                            sprite->SetSprite(name);
                                    });
    RegisterColour<BaseSprite>("BaseSprite");
    RegisterColour<SpriteRenderer>("SpriteRenderer");
}

}  // namespace engine
