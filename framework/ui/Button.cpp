/*
 * Turns press, release and tap gestures on a game object into button events and a click sound.
 * Start adds the gesture components, makes sure there is a collider to hit and connects each
 * gesture to its handler. A press plays the sound at once, while only a tap goes through the
 * canClick check.
 */
#include "framework/ui/Button.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/gesture/PressGesture.h"
#include "engine/gesture/ReleaseGesture.h"
#include "engine/gesture/TapGesture.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/util/Random.h"
#include "framework/core/Game.h"
#include "framework/core/Utils.h"
#include "framework/sound/SoundManager.h"

namespace orvo {

void Button::Start() {
    engine::GameObject& object = gameObject();
    pressGesture_ = object.AddComponent<engine::PressGesture>();
    releaseGesture_ = object.AddComponent<engine::ReleaseGesture>();
    tapGesture_ = object.AddComponent<engine::TapGesture>();

    // A collider assigned beforehand wins, then one already on the object; a box is added only
    // when both are missing.
    if (!hitCollider) hitCollider = object.GetComponent<engine::Collider2D>();
    if (!hitCollider) {
        // The box takes its renderer's size on creation; a small sprite still gets a
        // fingertip-sized hit area.
        auto* box = object.AddComponent<engine::BoxCollider2D>();
        const engine::Vector2 size = box->size();
        // Each side is raised separately, so a wide, flat sprite can grow in height alone.
        box->SetSize(
            {std::max(size.x, Utils::MinTouchSize.x), std::max(size.y, Utils::MinTouchSize.y)});
        // A trigger can be hit without pushing physics bodies.
        box->SetIsTrigger(true);
        hitCollider = box;
    }

    // The gestures may outlive a destroyed button on the same object.
    const engine::Handle<Button> self(this);
    pressGesture_->Pressed.Add([self](engine::PressGesture&) {
        if (Button* button = self.Get()) button->OnPress();
    });
    releaseGesture_->Released.Add([self](engine::ReleaseGesture&) {
        if (Button* button = self.Get()) button->OnRelease();
    });
    tapGesture_->Tapped.Add([self](engine::TapGesture&) {
        if (Button* button = self.Get()) button->OnTap();
    });
}

void Button::PlayClickSound() {
    SoundManager* manager = SoundManager::Instance();
    if (manager == nullptr) return;
    // An empty clickSound means a random pick from the shared list. With that list empty too,
    // nothing plays, and Next is not asked to choose from zero entries.
    if (clickSound.empty()) {
        const auto& sounds = Game::ClickSounds;
        if (sounds.empty()) return;
        const auto index = Utils::SharedRandom().Next(static_cast<std::int32_t>(sounds.size()));
        manager->PlaySound(sounds[static_cast<std::size_t>(index)]);
    } else {
        manager->PlaySoundNamed(clickSound);
    }
}

void Button::Click(bool check) {
    // An unset canClick allows the click, and testing it first avoids calling an empty function.
    // Passing check as false skips the condition altogether.
    if (check && canClick && !canClick()) {
        ClickRejected.Invoke(*this);
    } else {
        Clicked.Invoke(*this);
    }
}

void Button::OnPress() {
    // The sound belongs to the press, so it is heard even if the tap that follows is rejected.
    PlayClickSound();
    Pressed.Invoke(*this);
}

void Button::OnRelease() {
    // Runs before the Released listeners are told, so they see whatever state it leaves.
    OnReleased();
    Released.Invoke(*this);
}

void Button::OnTap() {
    Click(true);
}

engine::PressGesture* Button::pressGesture() const {
    return pressGesture_.Get();
}
engine::ReleaseGesture* Button::releaseGesture() const {
    return releaseGesture_.Get();
}
engine::TapGesture* Button::tapGesture() const {
    return tapGesture_.Get();
}

}  // namespace orvo
