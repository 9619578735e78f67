#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class BoxCollider2D;
class CircleCollider2D;
class Material;
class ParticleSystem;
class Transform;
}  // namespace engine

namespace orvo {

// A one-shot particle effect made from the effect prefab: it bursts its particles on its first
// frame, and after `delay` seconds opens its hit area (a trigger circle on its object whose
// radius the spawner sets) and lets the particles fly free of the velocity limit. A collider
// entering the open hit area raises onTrigger; when the effect's object is destroyed it takes
// its area object along (which lives under another parent) and raises onRemoved.
class ParticleEffect : public engine::MonoBehaviour {
  public:
    // Resource path of the effect prefab Spawn instantiates.
    static constexpr std::string_view PrefabPath = "Orvo/ParticleEffect";

    // What Spawn makes the effect from.
    struct SpawnArgs {
        engine::Transform* parent = nullptr;  // receives the area object (null: a root)
        int burstCount = 0;
        std::function<void()> onTrigger;
        std::function<void()> onRemoved;
        std::shared_ptr<engine::Material> material;
        engine::Vector3 position;  // the effect goes 10 units in front of it
        float startSize = 1.0f;
        engine::Vector2 areaSize;
        float hitRadius = 0.5f;  // of the hit area, in the effect's local units
        float scale = 1.0f;
        float minRotation = 0.0f;  // degrees; each particle starts at a random angle in between
        float maxRotation = 0.0f;
    };

    // Instantiate the effect prefab and set it up from args; the burst comes on the effect's
    // first frame. A missing prefab, or one without the effect's parts, raises
    // NullReferenceException.
    static ParticleEffect* Spawn(const SpawnArgs& args);

    // Raise onTrigger when set.
    void Trigger();

    void Update() override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnDestroy() override;

    engine::Handle<engine::ParticleSystem> particles;
    engine::Handle<engine::CircleCollider2D> hitArea;
    engine::Handle<engine::BoxCollider2D> areaObject;
    int burstCount = 0;
    float delay = 1.0f;
    std::function<void()> onTrigger;
    std::function<void()> onRemoved;
    bool finished = false;
};

}  // namespace orvo
