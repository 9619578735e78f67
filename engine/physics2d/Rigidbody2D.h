#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/physics2d/PhysicsTypes2D.h"

namespace engine {

// A simulated 2D body. The colliders of its object and of descendants without a body of their
// own belong to it. It moves its transform after each physics step; transform writes move it
// before the next step or query. Lengths are in world units, angles in degrees. Non-finite
// values are refused with a logged error and the body keeps its last good state.
class Rigidbody2D final : public Component {
  public:
    ~Rigidbody2D() override;

    // Kind and participation.
    RigidbodyType2D bodyType() const noexcept { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const noexcept { return bodyType_ == RigidbodyType2D::Kinematic; }
    // Select Kinematic (true) or Dynamic (false).
    void SetIsKinematic(bool kinematic);
    // Whether the body takes part in the simulation and queries at all.
    bool simulated() const noexcept { return simulated_; }
    void SetSimulated(bool simulated);

    // Motion.
    Vector2 velocity() const;
    void SetVelocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    // Return the body's position and rotation (degrees) as the simulation holds them.
    Vector2 position() const;
    float rotation() const;
    // Teleport; the transform follows at once.
    void SetPosition(Vector2 position);
    void SetRotation(float degrees);
    // Move to the position during the next step (the last call before a step wins), pushing
    // what lies in the way.
    void MovePosition(Vector2 position);

    // Forces, in world units (a force of f moves 1 kg by f units per second squared).
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // Properties.
    float mass() const noexcept { return mass_; }
    // Set the mass in kilograms (above 0; others are refused and logged).
    void SetMass(float mass);
    float drag() const noexcept { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const noexcept { return angularDrag_; }
    void SetAngularDrag(float drag);
    float gravityScale() const noexcept { return gravityScale_; }
    void SetGravityScale(float scale);
    std::uint32_t constraints() const noexcept { return constraints_; }
    void SetConstraints(std::uint32_t constraints);
    bool freezeRotation() const noexcept { return (constraints_ & kFreezeRotation) != 0; }
    void SetFreezeRotation(bool freeze);

    // Sleep.
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }
    void Sleep();
    void WakeUp();

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld2D;

    // Return whether the body is in a world; otherwise the calls above keep only settings.
    bool InWorld() const noexcept { return slot_ >= 0; }

    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    bool simulated_ = true;
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float gravityScale_ = 1.0f;
    std::uint32_t constraints_ = kConstraintsNone;
    // Kept while out of a world, so a body that rejoins moves on as it left.
    Vector2 velocity_;
    float angularVelocity_ = 0.0f;
    std::int32_t slot_ = -1;
};

}  // namespace engine
