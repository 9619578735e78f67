/*
 * Keeps a body's settings and passes them, with its motion, to the Box2D body that PhysicsWorld2D
 * holds for it. In a world, motion is read from and written to that Box2D body. Outside one,
 * velocities fall back to the stored copies, position and rotation to the transform, and forces,
 * queued moves and sleep calls do nothing. Calls that use the pose at once run SyncTransforms
 * first, so that pending transform writes count.
 */
#include "engine/physics2d/Rigidbody2D.h"

#include <cmath>
#include <string>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/detail/PhysicsWorld2D.h"
#include "engine/util/Debug.h"

namespace engine {
Rigidbody2D::~Rigidbody2D() {
    // After an OnDisable this is a second removal, so RemoveBody has to accept a body that is
    // already out.
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->AddBody(*this);
}

void Rigidbody2D::OnDisable() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->RemoveBody(*this);
}

// A refused value is logged with the body's name; the body keeps its last good state.
#define REFUSE_IF(condition, what)                                                           \
    do {                                                                                     \
        if (condition) {                                                                     \
            Debug::LogError("Rigidbody2D '" + name() + "': refused a non-finite " + (what)); \
            return;                                                                          \
        }                                                                                    \
    } while (false)

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    if (type == bodyType_) return;
    bodyType_ = type;
    // A static body does not move, so the stored velocities are cleared; otherwise a later switch
    // to Dynamic while out of a world would bring back the old ones.
    if (type == RigidbodyType2D::Static) {
        velocity_ = Vector2();
        angularVelocity_ = 0.0f;
    }
    // Settings are handed over without an InWorld check, here and in the other setters that call
    // this, so ApplyBodySettings has to cope with a body that is in no world.
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetIsKinematic(bool kinematic) {
    // False also turns a Static body into a Dynamic one.
    SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    if (simulated == simulated_) return;
    simulated_ = simulated;
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->ApplyBodySettings(*this);
}

Vector2 Rigidbody2D::velocity() const {
    const PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr || !InWorld()) return velocity_;
    // Forces and contacts change the Box2D velocity without going through SetVelocity, so the live
    // value is read, not velocity_.
    return ToUnits(world->BodyOf(*this)->GetLinearVelocity());
}

void Rigidbody2D::SetVelocity(Vector2 velocity) {
    REFUSE_IF(!IsFinite(velocity), "velocity");
    // Dropped without a log. Storing it would undo the zero that SetBodyType leaves for a static
    // body.
    if (bodyType_ == RigidbodyType2D::Static) return;
    velocity_ = velocity;
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current(); world != nullptr && InWorld())
        world->BodyOf(*this)->SetLinearVelocity(ToMetres(velocity));
}

float Rigidbody2D::angularVelocity() const {
    const PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr || !InWorld()) return angularVelocity_;
    return world->BodyOf(*this)->GetAngularVelocity() * Mathf::Rad2Deg;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    REFUSE_IF(!std::isfinite(degreesPerSecond), "angular velocity");
    if (bodyType_ == RigidbodyType2D::Static) return;
    angularVelocity_ = degreesPerSecond;
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current(); world != nullptr && InWorld())
        world->BodyOf(*this)->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr || !InWorld()) return Vector2(transform().position());
    // Moves written to the transform since the last sync reach the Box2D body here; without this
    // the old position would be returned.
    world->SyncTransforms();
    return ToUnits(world->BodyOf(*this)->GetPosition());
}

float Rigidbody2D::rotation() const {
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr || !InWorld()) return transform().eulerAngles().z;
    world->SyncTransforms();
    return world->BodyOf(*this)->GetAngle() * Mathf::Rad2Deg;
}

void Rigidbody2D::SetPosition(Vector2 position) {
    REFUSE_IF(!IsFinite(position), "position");
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr || !InWorld()) {
        const float z = transform().position().z;
        transform().SetPosition({position.x, position.y, z});
        return;
    }
    // Synced before the angle is read: Teleport takes position and angle together, and a rotation
    // just written to the transform would otherwise be replaced by the older one.
    world->SyncTransforms();
    world->Teleport(*this, ToMetres(position), world->BodyOf(*this)->GetAngle());
}

void Rigidbody2D::SetRotation(float degrees) {
    REFUSE_IF(!std::isfinite(degrees), "rotation");
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr || !InWorld()) {
        transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, degrees));
        return;
    }
    world->SyncTransforms();
    world->Teleport(*this, world->BodyOf(*this)->GetPosition(), degrees * Mathf::Deg2Rad);
}

void Rigidbody2D::MovePosition(Vector2 position) {
    REFUSE_IF(!IsFinite(position), "position");
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current(); world != nullptr && InWorld())
        world->QueueMove(*this, ToMetres(position));
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    REFUSE_IF(!IsFinite(force), "force");
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr || !InWorld()) return;
    b2Body* body = world->BodyOf(*this);
    // Box2D gathers forces until the step, but an impulse changes the velocity at once: 6 on a 2
    // kg body adds 3 units per second. Both act on dynamic bodies only, and true wakes a sleeping
    // one.
    if (mode == ForceMode2D::Force) {
        body->ApplyForceToCenter(ToMetres(force), true);
    } else {
        body->ApplyLinearImpulseToCenter(ToMetres(force), true);
    }
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode) {
    REFUSE_IF(!IsFinite(force) || !IsFinite(position), "force");
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr || !InWorld()) return;
    // The lever runs from the body's centre of mass to the given point, so the body must be where
    // its transform says before the turn is worked out.
    world->SyncTransforms();
    b2Body* body = world->BodyOf(*this);
    if (mode == ForceMode2D::Force) {
        body->ApplyForce(ToMetres(force), ToMetres(position), true);
    } else {
        body->ApplyLinearImpulse(ToMetres(force), ToMetres(position), true);
    }
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    REFUSE_IF(!std::isfinite(torque), "torque");
    PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr || !InWorld()) return;
    // Torque is force times a lever in world units: both convert to metres.
    const float metric = torque * kMetresPerUnit * kMetresPerUnit;
    // Scaling twice matters when a unit is not a metre: at 0.5 metres per unit a torque of 8
    // becomes 2.
    b2Body* body = world->BodyOf(*this);
    if (mode == ForceMode2D::Force) {
        body->ApplyTorque(metric, true);
    } else {
        body->ApplyAngularImpulse(metric, true);
    }
}

void Rigidbody2D::SetMass(float mass) {
    // The finite test is needed as well, because NaN <= 0 is false and would pass.
    if (!std::isfinite(mass) || mass <= 0.0f) {
        Debug::LogError("Rigidbody2D '" + name() + "': refused the mass " + std::to_string(mass));
        return;
    }
    mass_ = mass;
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetDrag(float drag) {
    REFUSE_IF(!std::isfinite(drag), "drag");
    // Negative drag is raised to 0 rather than refused, so -2 stores 0; Box2D damping below 0
    // would speed the body up.
    drag_ = std::max(0.0f, drag);
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    REFUSE_IF(!std::isfinite(drag), "angular drag");
    angularDrag_ = std::max(0.0f, drag);
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetGravityScale(float scale) {
    REFUSE_IF(!std::isfinite(scale), "gravity scale");
    gravityScale_ = scale;
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetConstraints(std::uint32_t constraints) {
    // Bits outside the three known ones are dropped: 15 & 7 stores 7.
    constraints_ = constraints & kFreezeAll;
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current()) world->ApplyBodySettings(*this);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    // The position bits survive: clearing rotation from 5 (x and rotation) gives 5 & ~4 = 1.
    SetConstraints(freeze ? constraints_ | kFreezeRotation : constraints_ & ~kFreezeRotation);
}

bool Rigidbody2D::IsSleeping() const {
    const PhysicsWorld2D* world = PhysicsWorld2D::Current();
    if (world == nullptr || !InWorld()) return false;
    return !world->BodyOf(*this)->IsAwake();
}

// Box2D zeroes the velocity and pending forces of a body put to sleep, so WakeUp does not bring
// the motion back.
void Rigidbody2D::Sleep() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current(); world != nullptr && InWorld())
        world->BodyOf(*this)->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (PhysicsWorld2D* world = PhysicsWorld2D::Current(); world != nullptr && InWorld())
        world->BodyOf(*this)->SetAwake(true);
}

#undef REFUSE_IF

}  // namespace engine
