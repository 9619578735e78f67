/*
 * Moves a body's transform by its own velocity and spin, one fixed step at a time. Setters and
 * AddForce only change stored state; PhysicsWorld3D::Step then calls Integrate, which turns the
 * gathered force and torque into velocity, applies drag and writes the transform. Enabling a body
 * puts it on the world's list, and disabling or destroying it takes it off. Two flags link callers
 * to the step: sleeping_ stops integration, and pushed_ holds off automatic sleep for one step.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/detail/PhysicsWorld3D.h"
#include "engine/util/Debug.h"

namespace engine {
namespace {

// Kinetic energy per kilogram (units^2/s^2) below which a body without gravity may sleep:
// a drift of under 6 units (a tenth of a tile) per second.
constexpr float kSleepEnergy = 16.8f;

bool IsFinite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

// The world keeps a raw pointer, so it must be dropped here; after an earlier OnDisable this finds
// registered_ false and does nothing.
Rigidbody::~Rigidbody() {
    if (PhysicsWorld3D* world = PhysicsWorld3D::Current()) world->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld3D* world = PhysicsWorld3D::Current()) world->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld3D* world = PhysicsWorld3D::Current()) world->RemoveBody(*this);
}

// Returns from the calling function, so it only fits void members. The do-while makes it a single
// statement that takes a semicolon.
#define REFUSE_IF(condition, what)                                                         \
    do {                                                                                   \
        if (condition) {                                                                   \
            Debug::LogError("Rigidbody '" + name() + "': refused a non-finite " + (what)); \
            return;                                                                        \
        }                                                                                  \
    } while (false)

void Rigidbody::SetVelocity(Vector3 velocity) {
    REFUSE_IF(!IsFinite(velocity), "velocity");
    velocity_ = velocity;
    sleeping_ = false;
    pushed_ = true;
}

void Rigidbody::SetAngularVelocity(Vector3 radiansPerSecond) {
    REFUSE_IF(!IsFinite(radiansPerSecond), "angular velocity");
    angularVelocity_ = radiansPerSecond;
    sleeping_ = false;
    pushed_ = true;
}

Vector3 Rigidbody::position() const {
    return transform().position();
}

// Writes the transform directly and leaves sleeping_ and pushed_ alone, so placing a body does not
// wake it.
void Rigidbody::SetPosition(Vector3 position) {
    REFUSE_IF(!IsFinite(position), "position");
    transform().SetPosition(position);
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::SetRotation(Quaternion rotation) {
    REFUSE_IF(!std::isfinite(rotation.x) || !std::isfinite(rotation.y) ||
                  !std::isfinite(rotation.z) || !std::isfinite(rotation.w),
              "rotation");
    transform().SetRotation(rotation);
}

// Force and Acceleration gather in force_ until the next step; the other two modes change
// velocity_ at once. With mass 2, a step of 0.02 and an argument of 10, the velocity gains 0.1 for
// Force, 0.2 for Acceleration, 5 for Impulse and 10 for VelocityChange, before gravity and drag.
void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    REFUSE_IF(!IsFinite(force), "force");
    if (isKinematic_) return;
    switch (mode) {
        case ForceMode::Force:
            force_ += force;
            break;
        case ForceMode::Acceleration:
            // Integrate divides by the mass again, which cancels this factor unless SetMass is
            // called in between.
            force_ += force * mass_;
            break;
        case ForceMode::Impulse:
            velocity_ += force / mass_;
            break;
        case ForceMode::VelocityChange:
            velocity_ += force;
            break;
    }
    sleeping_ = false;
    pushed_ = true;
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    REFUSE_IF(!IsFinite(torque), "torque");
    if (isKinematic_) return;
    // The stand-in treats every body as a unit-inertia ball per kilogram.
    switch (mode) {
        case ForceMode::Force:
            torque_ += torque;
            break;
        case ForceMode::Acceleration:
            torque_ += torque * mass_;
            break;
        case ForceMode::Impulse:
            angularVelocity_ += torque / mass_;
            break;
        case ForceMode::VelocityChange:
            angularVelocity_ += torque;
            break;
    }
    sleeping_ = false;
    pushed_ = true;
}

void Rigidbody::SetMass(float mass) {
    // Zero must stay out because AddForce, AddTorque and Integrate divide by the mass.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Debug::LogError("Rigidbody '" + name() + "': refused the mass " + std::to_string(mass));
        return;
    }
    mass_ = mass;
}

void Rigidbody::SetDrag(float drag) {
    REFUSE_IF(!std::isfinite(drag), "drag");
    // A negative drag becomes 0, which keeps the divisor 1 + drag * dt in Integrate at 1 or more.
    drag_ = std::max(0.0f, drag);
}

void Rigidbody::SetAngularDrag(float drag) {
    REFUSE_IF(!std::isfinite(drag), "angular drag");
    angularDrag_ = std::max(0.0f, drag);
}

void Rigidbody::SetUseGravity(bool use) {
    useGravity_ = use;
    // A sleeping body skips integration, so without this it would not feel gravity switched on.
    sleeping_ = false;
}

void Rigidbody::SetIsKinematic(bool kinematic) {
    isKinematic_ = kinematic;
    sleeping_ = false;
}

void Rigidbody::Sleep() {
    sleeping_ = true;
    velocity_ = Vector3();
    angularVelocity_ = Vector3();
}

#undef REFUSE_IF

void Rigidbody::Integrate(float dt, Vector3 gravity) {
    const Vector3 force = force_;
    const Vector3 torque = torque_;
    // Cleared before the early return below, so a force gathered before the body became kinematic
    // or was put to sleep is dropped, not saved up.
    force_ = Vector3();
    torque_ = Vector3();
    // A body whose velocity a caller sets each step (a timeline applying gravity itself) starts
    // slowly; putting it to sleep would zero what it was given, and it would never move.
    const bool pushed = pushed_;
    pushed_ = false;
    if (isKinematic_ || sleeping_) return;
    Vector3 acceleration = force / mass_;
    if (useGravity_) acceleration += gravity;
    // Dividing by 1 + drag * dt slows the body without ever reversing it, however large the drag:
    // drag 5 with dt 0.02 keeps 1 / 1.1, about 91%. The position below then uses this new
    // velocity.
    velocity_ = (velocity_ + acceleration * dt) * (1.0f / (1.0f + drag_ * dt));
    angularVelocity_ =
        (angularVelocity_ + torque / mass_ * dt) * (1.0f / (1.0f + angularDrag_ * dt));

    Transform& placed = transform();
    if (velocity_.sqrMagnitude() > 0.0f) placed.SetPosition(placed.position() + velocity_ * dt);
    const float spin = angularVelocity_.magnitude();
    // The axis is the angular velocity scaled to unit length, hence the test for zero. A spin of
    // pi radians per second over 0.02 s turns 3.6 degrees; multiplying on the left turns about the
    // world axis.
    if (spin > 0.0f)
        placed.SetRotation(
            Quaternion::AngleAxis(spin * dt * Mathf::Rad2Deg, angularVelocity_ / spin) *
            placed.rotation());

    const bool pulled = useGravity_ && gravity.sqrMagnitude() > 0.0f;
    const float energy = 0.5f * (velocity_.sqrMagnitude() + angularVelocity_.sqrMagnitude());
    // Without spin, a speed of 5 gives an energy of 12.5 and sleeps, while 6 gives 18 and goes on.
    // A body under gravity is not put to sleep here, even at the top of a throw.
    if (!pulled && !pushed && energy < kSleepEnergy) Sleep();
}

}  // namespace engine
