#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

// How AddForce reads its argument: a force or an acceleration over the step, an impulse or a
// change of velocity at once.
enum class ForceMode { Force = 0, Acceleration = 5, Impulse = 1, VelocityChange = 2 };

// A 3D body that integrates its own motion each fixed step: gravity, forces and drag move its
// transform. There is no collision response; 3D colliders only meet as triggers. Lengths are
// in world units, angular velocity in radians per second. Non-finite values are refused with a
// logged error.
class Rigidbody final : public Component {
  public:
    ~Rigidbody() override;

    // Motion.
    Vector3 velocity() const noexcept { return velocity_; }
    void SetVelocity(Vector3 velocity);
    Vector3 angularVelocity() const noexcept { return angularVelocity_; }
    void SetAngularVelocity(Vector3 radiansPerSecond);
    Vector3 position() const;
    void SetPosition(Vector3 position);
    Quaternion rotation() const;
    void SetRotation(Quaternion rotation);

    // Forces, applied in the next step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);

    // Properties.
    float mass() const noexcept { return mass_; }
    // Set the mass in kilograms (above 0; others are refused and logged).
    void SetMass(float mass);
    float drag() const noexcept { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const noexcept { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool useGravity() const noexcept { return useGravity_; }
    void SetUseGravity(bool use);
    // A kinematic body keeps still unless its transform is moved.
    bool isKinematic() const noexcept { return isKinematic_; }
    void SetIsKinematic(bool kinematic);

    // Sleep: a body at rest with nothing pulling or pushing it (a velocity set or a force
    // added since the last step) stops integrating until woken.
    bool IsSleeping() const noexcept { return sleeping_; }
    void Sleep();
    void WakeUp() { sleeping_ = false; }

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld3D;

    // Advance by dt under gravity g.
    void Integrate(float dt, Vector3 gravity);

    Vector3 velocity_;
    Vector3 angularVelocity_;
    Vector3 force_;
    Vector3 torque_;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool sleeping_ = false;
    bool pushed_ = false;  // moved by a caller since the last step
    bool registered_ = false;
};

}  // namespace engine
