#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics2d/PhysicsTypes2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "timecontrol/physics/PhysicsTimeline.h"

namespace timecontrol {

// The state of a 2D body. The engine values belong to the scale stored with them.
struct Rigidbody2DSnapshot {
    engine::Vector3 position;  // world
    engine::Quaternion rotation;
    engine::Vector2 velocity;
    float angularVelocity = 0.0f;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    float lastPositiveTimeScale = 1.0f;
};

// Keeps a Rigidbody2D in its timeline's time. The engine never applies gravity to the body: the
// timeline does, with its own gravity scale. Code that moves the body goes through here, in
// timeline units (what it would see at scale 1).
class Rigidbody2DTimeline : public PhysicsTimeline<engine::Rigidbody2D, Rigidbody2DSnapshot> {
  public:
    // Snapshots this far apart (five tiles) mark a jump: a rewind does not slide between them.
    static constexpr float TeleportDistance = 290.0f;

    Rigidbody2DTimeline(Timeline* timeline, engine::Rigidbody2D* body)
        : PhysicsTimeline(timeline, body) {}

    // Timeline velocities. Reading while time is stopped or reversed divides by the last
    // positive scale; setting then is ignored.
    engine::Vector2 GetVelocity() const;
    void SetVelocity(engine::Vector2 velocity);
    float GetAngularVelocity() const;
    void SetAngularVelocity(float angularVelocity);

    // The user's kinematic flag; stored, it reaches the body at the next forward frame.
    bool GetIsKinematic() const override { return isKinematic_; }
    void SetIsKinematic(bool kinematic) noexcept { isKinematic_ = kinematic; }
    // The gravity scale the timeline applies (0 or below: none); stored only.
    float GetGravityScale() const noexcept { return gravityScale_; }
    void SetGravityScale(float gravityScale) noexcept { gravityScale_ = gravityScale; }
    // The kind the body had when the timeline took it over.
    engine::RigidbodyType2D GetBodyType() const noexcept { return bodyType_; }

    // Forces in timeline units, ignored while time is stopped or reversed.
    void AddForce(engine::Vector2 force, engine::ForceMode2D mode = engine::ForceMode2D::Force);
    void AddRelativeForce(engine::Vector2 force,
                          engine::ForceMode2D mode = engine::ForceMode2D::Force);
    void AddForceAtPosition(engine::Vector2 force, engine::Vector2 position,
                            engine::ForceMode2D mode = engine::ForceMode2D::Force);
    void AddTorque(float torque, engine::ForceMode2D mode = engine::ForceMode2D::Force);

    // Take over the body's kind, kinematic flag and gravity; the engine's gravity goes to 0.
    void CopyProperties(engine::Rigidbody2D* body) override;
    // Apply the timeline's gravity while the body runs forwards and is dynamic.
    void FixedUpdate() override;

    bool GetBodyIsKinematic() const override;
    void SetBodyIsKinematic(bool kinematic) override;
    float GetBodyMass() const override;
    void SetBodyMass(float mass) override;
    engine::Vector3 GetBodyVelocity() const override;
    void SetBodyVelocity(engine::Vector3 velocity) override;
    engine::Vector3 GetBodyAngularVelocity() const override;
    void SetBodyAngularVelocity(engine::Vector3 angularVelocity) override;
    float GetBodyDrag() const override;
    void SetBodyDrag(float drag) override;
    float GetBodyAngularDrag() const override;
    void SetBodyAngularDrag(float drag) override;
    bool IsBodySleeping() const override;
    void WakeBody() override;

    Rigidbody2DSnapshot CopySnapshot() override;
    void ApplySnapshot(const Rigidbody2DSnapshot& snapshot) override;
    Rigidbody2DSnapshot LerpSnapshots(const Rigidbody2DSnapshot& from,
                                      const Rigidbody2DSnapshot& to, float t) override;

  private:
    // The kind the body runs with forwards: the user's flag, else its own kind (a static body
    // stays static).
    engine::RigidbodyType2D ForwardBodyType() const;

    bool isKinematic_ = false;
    float gravityScale_ = 1.0f;
    engine::RigidbodyType2D bodyType_ = engine::RigidbodyType2D::Dynamic;
};

}  // namespace timecontrol
