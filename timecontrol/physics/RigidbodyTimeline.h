#pragma once

#include "engine/anim/NavMeshAgent.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "timecontrol/physics/PhysicsTimeline.h"

namespace timecontrol {

// The state of a 3D body. The engine values belong to the scale stored with them.
struct RigidbodySnapshot {
    engine::Vector3 position;  // world
    engine::Quaternion rotation;
    engine::Vector3 velocity;
    engine::Vector3 angularVelocity;
    float drag = 0.0f;
    float angularDrag = 0.0f;
    float lastPositiveTimeScale = 1.0f;
};

// Keeps a 3D Rigidbody in its timeline's time. The engine never applies gravity to the body:
// the timeline does, when its own gravity switch is on. An enabled navigation agent of the
// timeline takes the body's place for velocity and placement in the snapshots.
class RigidbodyTimeline : public PhysicsTimeline<engine::Rigidbody, RigidbodySnapshot> {
  public:
    RigidbodyTimeline(Timeline* timeline, engine::Rigidbody* body)
        : PhysicsTimeline(timeline, body) {}

    // Timeline velocities. Reading while time is stopped or reversed divides by the last
    // positive scale; setting then is ignored.
    engine::Vector3 GetVelocity() const;
    void SetVelocity(engine::Vector3 velocity);
    engine::Vector3 GetAngularVelocity() const;
    void SetAngularVelocity(engine::Vector3 angularVelocity);

    // The user's kinematic flag; stored, it reaches the body at the next forward frame.
    bool GetIsKinematic() const override { return isKinematic_; }
    void SetIsKinematic(bool kinematic) noexcept { isKinematic_ = kinematic; }
    // Whether the timeline applies gravity; stored only.
    bool GetUseGravity() const noexcept { return useGravity_; }
    void SetUseGravity(bool useGravity) noexcept { useGravity_ = useGravity; }

    // Forces in timeline units, ignored while time is stopped or reversed.
    void AddForce(engine::Vector3 force, engine::ForceMode mode = engine::ForceMode::Force);
    void AddRelativeForce(engine::Vector3 force, engine::ForceMode mode = engine::ForceMode::Force);
    void AddForceAtPosition(engine::Vector3 force, engine::Vector3 position,
                            engine::ForceMode mode = engine::ForceMode::Force);
    void AddTorque(engine::Vector3 torque, engine::ForceMode mode = engine::ForceMode::Force);
    void AddRelativeTorque(engine::Vector3 torque,
                           engine::ForceMode mode = engine::ForceMode::Force);
    // Push the body away from the position, fading to nothing at the radius (a radius of 0 or
    // below: no fading); the upwards modifier lowers the point the push seems to come from.
    void AddExplosionForce(float explosionForce, engine::Vector3 explosionPosition,
                           float explosionRadius, float upwardsModifier = 0.0f,
                           engine::ForceMode mode = engine::ForceMode::Force);

    // Return the agent of the owning timeline's navigation component timeline when it still
    // exists and is enabled, or null.
    engine::NavMeshAgent* GetNavMeshAgent() const;

    // Take over the body's kinematic flag and gravity switch; the engine's gravity goes off.
    void CopyProperties(engine::Rigidbody* body) override;
    // Apply gravity while the body runs forwards and is not kinematic.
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

    RigidbodySnapshot CopySnapshot() override;
    void ApplySnapshot(const RigidbodySnapshot& snapshot) override;
    RigidbodySnapshot LerpSnapshots(const RigidbodySnapshot& from, const RigidbodySnapshot& to,
                                    float t) override;

  private:
    bool isKinematic_ = false;
    bool useGravity_ = true;
};

}  // namespace timecontrol
