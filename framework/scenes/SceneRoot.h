#pragma once

#include <any>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"

namespace engine {
class Animator;
class Canvas;
}  // namespace engine

namespace orvo {

// The root component of every scene a scene request loads or addresses. It owns the scene's
// canvas and the animator that plays the scene's show and hide states, and learns from the
// events at the ends of those animations (OnShown, OnHidden) that a transition is over.
class SceneRoot : public engine::MonoBehaviour {
  public:
    void Awake() override {}
    // Receive the loading request's data once a freshly loaded scene has been made unique.
    virtual void OnSceneReady(const std::any& data) { static_cast<void>(data); }
    // A hook of the root's own for subclasses; the framework never calls it.
    virtual void CustomHook() {}

    // The ends of the show and hide animations.
    void OnHidden() { hidden = true; }
    void OnShown() { hidden = false; }
    // Route the animation events "OnShown" and "OnHidden".
    void ReceiveMessage(std::string_view method) override;

    // Play a state on the root's animator; false when there is no animator, the name is empty
    // or the controller has no such state, so a transition can end at once instead of waiting
    // for an event that never comes.
    bool PlayState(std::string_view stateName);
    // Enable or disable the animator, when there is one.
    void SetAnimatorEnabled(bool enabled);

    engine::Handle<engine::Canvas> canvas;
    engine::Handle<engine::Animator> animator;
    // Disable the animator for the scene's lifetime: each request on this root enables it at
    // its start and disables it when it completes.
    bool disableAnimator = true;
    bool hidden = false;

  protected:
    // Return the canvas, taking the object's own when none was set; null without one.
    engine::Canvas* ResolveCanvas();
};

}  // namespace orvo
