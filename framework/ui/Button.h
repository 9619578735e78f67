#pragma once

#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/util/Event.h"

namespace engine {
class Collider2D;
class PressGesture;
class ReleaseGesture;
class TapGesture;
}  // namespace engine

namespace orvo {

// Makes its object a touch button: press, release and tap gestures on a trigger collider no
// smaller than a fingertip, a click sound on press, and Pressed, Released and Clicked events.
// A tap that canClick refuses raises ClickRejected instead of Clicked.
class Button : public engine::MonoBehaviour {
  public:
    // Add the gestures, find or make the hit collider and subscribe to the gestures.
    void Start() override;
    // Play clickSound, or a random one of the host's click sounds when it is empty.
    virtual void PlayClickSound();
    // Runs on release before Released is raised; nothing here.
    virtual void OnReleased() {}
    // Raise Clicked, or ClickRejected when check is set and canClick says no.
    void Click(bool check);

    // The collider the gestures hit; when unset at start, the object's 2D collider, else a new
    // trigger box of at least the minimum touch size.
    engine::Handle<engine::Collider2D> hitCollider;
    // Resource name of the clip played on press; empty: one of the host's click sounds.
    std::string clickSound;
    // Asked on every tap; unset means every tap clicks.
    std::function<bool()> canClick;

    engine::Event<Button&> Pressed;
    engine::Event<Button&> Released;
    engine::Event<Button&> Clicked;
    engine::Event<Button&> ClickRejected;

    engine::PressGesture* pressGesture() const;
    engine::ReleaseGesture* releaseGesture() const;
    engine::TapGesture* tapGesture() const;

  private:
    void OnPress();
    void OnRelease();
    void OnTap();

    engine::Handle<engine::PressGesture> pressGesture_;
    engine::Handle<engine::ReleaseGesture> releaseGesture_;
    engine::Handle<engine::TapGesture> tapGesture_;
};

}  // namespace orvo
