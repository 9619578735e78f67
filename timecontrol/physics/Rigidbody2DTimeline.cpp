/*
 * Runs a 2D rigidbody on a timeline's clock: velocities and forces given by callers are multiplied
 * by the time scale, and velocities read back are divided by it. The body accessors and snapshot
 * methods serve the PhysicsTimeline base, whose Update holds, rewinds and releases the body.
 * Gravity is taken over from the engine: CopyProperties zeroes the body's own gravity scale and
 * FixedUpdate applies the stored one. Velocity and force requests are dropped silently unless the
 * scale is above 0.
 */
#include "timecontrol/physics/Rigidbody2DTimeline.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics2d/Physics2D.h"

namespace timecontrol {

using engine::RigidbodyType2D;
using engine::Vector2;
using engine::Vector3;

// An engine velocity of 3 at scale 0.5 reads as 6. Once Update has stopped the body for a scale of
// 0 or below, this reads zero, not the velocity it will resume with.
engine::Vector2 Rigidbody2DTimeline::GetVelocity() const {
    return component().velocity() / ReadScale();
}

void Rigidbody2DTimeline::SetVelocity(Vector2 velocity) {
    if (CanModify("velocity", RefusalMode::Silent))
        component().SetVelocity(velocity * timeline().GetTimeScale());
}

float Rigidbody2DTimeline::GetAngularVelocity() const {
    return component().angularVelocity() / ReadScale();
}

void Rigidbody2DTimeline::SetAngularVelocity(float angularVelocity) {
    if (CanModify("angular velocity", RefusalMode::Silent))
        component().SetAngularVelocity(angularVelocity * timeline().GetTimeScale());
}

void Rigidbody2DTimeline::AddForce(Vector2 force, engine::ForceMode2D mode) {
    if (CanModify(RefusalMode::Silent)) component().AddForce(AdjustForce(force), mode);
}

void Rigidbody2DTimeline::AddRelativeForce(Vector2 force, engine::ForceMode2D mode) {
    if (!CanModify(RefusalMode::Silent)) return;
    // The force is given in the body's frame; the engine takes it in the world's.
    const float angle = component().rotation() * engine::Mathf::Deg2Rad;
    // Rotates the force by the body's angle: at 90 degrees a force of (1, 0) becomes (0, 1).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    const Vector2 world{force.x * c - force.y * s, force.x * s + force.y * c};
    component().AddForce(AdjustForce(world), mode);
}

void Rigidbody2DTimeline::AddForceAtPosition(Vector2 force, Vector2 position,
                                             engine::ForceMode2D mode) {
    if (CanModify(RefusalMode::Silent))
        component().AddForceAtPosition(AdjustForce(force), position, mode);
}

void Rigidbody2DTimeline::AddTorque(float torque, engine::ForceMode2D mode) {
    if (CanModify(RefusalMode::Silent)) component().AddTorque(AdjustForce(torque), mode);
}

void Rigidbody2DTimeline::CopyProperties(engine::Rigidbody2D* body) {
    bodyType_ = body->bodyType();
    isKinematic_ = body->isKinematic();
    // Must be read before the next line zeroes it. With the engine's gravity left on, the body
    // would fall by unscaled gravity on top of what FixedUpdate adds.
    gravityScale_ = body->gravityScale();
    body->SetGravityScale(0.0f);
}

void Rigidbody2DTimeline::FixedUpdate() {
    if (!(gravityScale_ > 0.0f)) return;
    // Also skips a body that is held kinematic, which has to stand still.
    if (component().bodyType() != RigidbodyType2D::Dynamic) return;
    const Timeline& owner = timeline();
    if (!(owner.GetTimeScale() > 0.0f)) return;
    // Works in timeline units, so the scale enters through SetVelocity: gravity -10, gravity scale
    // 1 and a fixed delta of 0.02 add -0.2 here, which is -0.1 for the engine at scale 0.5.
    SetVelocity(GetVelocity() +
                engine::Physics2D::gravity() * gravityScale_ * owner.GetFixedDeltaTime());
}

// The kinematic flag wins over a stored static type. With the flag off, a stored kinematic type
// gives a dynamic body.
RigidbodyType2D Rigidbody2DTimeline::ForwardBodyType() const {
    if (isKinematic_) return RigidbodyType2D::Kinematic;
    return bodyType_ == RigidbodyType2D::Static ? RigidbodyType2D::Static
                                                : RigidbodyType2D::Dynamic;
}

bool Rigidbody2DTimeline::GetBodyIsKinematic() const {
    return component().isKinematic();
}

// The base calls this on every Update at a positive scale, so a body type set directly on the
// component lasts only until then.
void Rigidbody2DTimeline::SetBodyIsKinematic(bool kinematic) {
    const RigidbodyType2D forward = ForwardBodyType();
    // Nothing moves a static body, so holding it needs no change of kind, and letting it go
    // never makes it dynamic.
    const bool hold = kinematic && forward != RigidbodyType2D::Static;
    component().SetBodyType(hold ? RigidbodyType2D::Kinematic : forward);
}

float Rigidbody2DTimeline::GetBodyMass() const {
    return component().mass();
}

void Rigidbody2DTimeline::SetBodyMass(float mass) {
    component().SetMass(mass);
}

Vector3 Rigidbody2DTimeline::GetBodyVelocity() const {
    const Vector2 velocity = component().velocity();
    return {velocity.x, velocity.y, 0.0f};
}

void Rigidbody2DTimeline::SetBodyVelocity(Vector3 velocity) {
    component().SetVelocity({velocity.x, velocity.y});
}

// The base handles angular velocity as a vector, so the single 2D value fills all axes. The setter
// takes x back, and a vector scaled in between keeps its meaning.
Vector3 Rigidbody2DTimeline::GetBodyAngularVelocity() const {
    const float w = component().angularVelocity();
    return {w, w, w};
}

void Rigidbody2DTimeline::SetBodyAngularVelocity(Vector3 angularVelocity) {
    component().SetAngularVelocity(angularVelocity.x);
}

float Rigidbody2DTimeline::GetBodyDrag() const {
    return component().drag();
}

void Rigidbody2DTimeline::SetBodyDrag(float drag) {
    component().SetDrag(drag);
}

float Rigidbody2DTimeline::GetBodyAngularDrag() const {
    return component().angularDrag();
}

void Rigidbody2DTimeline::SetBodyAngularDrag(float drag) {
    component().SetAngularDrag(drag);
}

bool Rigidbody2DTimeline::IsBodySleeping() const {
    return component().IsSleeping();
}

void Rigidbody2DTimeline::WakeBody() {
    component().WakeUp();
}

// Velocities and drags are stored as engine values, so the snapshot carries the positive scale
// they belong to.
Rigidbody2DSnapshot Rigidbody2DTimeline::CopySnapshot() {
    const engine::Rigidbody2D& body = component();
    const engine::Transform& placed = body.transform();
    return {placed.position(), placed.rotation(),  body.velocity(),       body.angularVelocity(),
            body.drag(),       body.angularDrag(), lastPositiveTimeScale_};
}

void Rigidbody2DTimeline::ApplySnapshot(const Rigidbody2DSnapshot& snapshot) {
    engine::Rigidbody2D& body = component();
    body.transform().SetPositionAndRotation(snapshot.position, snapshot.rotation);
    // While rewinding the body stands still; its motion comes back when time runs forwards.
    if (timeline().GetTimeScale() > 0.0f) {
        body.SetVelocity(snapshot.velocity);
        body.SetAngularVelocity(snapshot.angularVelocity);
    }
    body.SetDrag(snapshot.drag);
    body.SetAngularDrag(snapshot.angularDrag);
    // Has to be restored with the velocities and drags, because Update computes its ratio from it
    // afterwards. A body held at scale 0.5 with engine velocity 2 and released at scale 1 gets
    // ratio 2 and moves on at 4.
    lastPositiveTimeScale_ = snapshot.lastPositiveTimeScale;
}

Rigidbody2DSnapshot Rigidbody2DTimeline::LerpSnapshots(const Rigidbody2DSnapshot& from,
                                                       const Rigidbody2DSnapshot& to, float t) {
    using engine::Mathf;
    // The scale is blended along with the engine values so that they still match: halfway between
    // velocity 2 at scale 1 and velocity 4 at scale 2 lies 3 at 1.5, still 2 in timeline units.
    Rigidbody2DSnapshot result{
        Vector3::Lerp(from.position, to.position, t),
        engine::Quaternion::Lerp(from.rotation, to.rotation, t),
        Vector2::Lerp(from.velocity, to.velocity, t),
        Mathf::Lerp(from.angularVelocity, to.angularVelocity, t),
        Mathf::Lerp(from.drag, to.drag, t),
        Mathf::Lerp(from.angularDrag, to.angularDrag, t),
        Mathf::Lerp(from.lastPositiveTimeScale, to.lastPositiveTimeScale, t)};
    // A longer jump between snapshots is replayed as a jump, not a glide through places in
    // between. The position switches to the later one at t = 0.5, while the other values stay
    // blended.
    if (Vector3::Distance(from.position, to.position) > TeleportDistance)
        result.position = t < 0.5f ? from.position : to.position;
    return result;
}

}  // namespace timecontrol
