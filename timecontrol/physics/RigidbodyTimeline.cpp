/*
 * Translates between the engine motion of a 3D body and the units of its timeline. Velocities are
 * divided by the scale on reading and multiplied by it on writing, and forces pass through
 * AdjustForce. CopyProperties turns the engine's gravity off and FixedUpdate adds it back through
 * the same velocity conversion. The snapshot methods serve the recorder and hold unconverted
 * engine values beside the scale they belong to.
 */
#include "timecontrol/physics/RigidbodyTimeline.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "timecontrol/components/NavMeshAgentTimeline.h"

namespace timecontrol {

using engine::Vector3;

// At scale 0.5 an engine velocity of 3 reads as 6, the speed the body would have at scale 1.
Vector3 RigidbodyTimeline::GetVelocity() const {
    return component().velocity() / ReadScale();
}

void RigidbodyTimeline::SetVelocity(Vector3 velocity) {
    // The guard protects the product below: a scale of 0 would wipe out the body's motion and a
    // negative one would turn it round.
    if (CanModify("velocity", RefusalMode::Silent))
        component().SetVelocity(velocity * timeline().GetTimeScale());
}

Vector3 RigidbodyTimeline::GetAngularVelocity() const {
    return component().angularVelocity() / ReadScale();
}

void RigidbodyTimeline::SetAngularVelocity(Vector3 angularVelocity) {
    if (CanModify("angular velocity", RefusalMode::Silent))
        component().SetAngularVelocity(angularVelocity * timeline().GetTimeScale());
}

void RigidbodyTimeline::AddForce(Vector3 force, engine::ForceMode mode) {
    if (CanModify(RefusalMode::Silent)) component().AddForce(AdjustForce(force), mode);
}

void RigidbodyTimeline::AddRelativeForce(Vector3 force, engine::ForceMode mode) {
    // The force is given in the body's own axes, so it is rotated into world axes before AddForce
    // takes it.
    if (CanModify(RefusalMode::Silent))
        component().AddForce(AdjustForce(component().rotation() * force), mode);
}

void RigidbodyTimeline::AddForceAtPosition(Vector3 force, Vector3 position,
                                           engine::ForceMode mode) {
    if (!CanModify(RefusalMode::Silent)) return;
    engine::Rigidbody& body = component();
    // Adjusted once and shared by push and torque. The scale enters the cross product through the
    // force alone; adjusting the torque again would count it twice.
    const Vector3 adjusted = AdjustForce(force);
    body.AddForce(adjusted, mode);
    // Off the centre the push also turns the body.
    body.AddTorque(Vector3::Cross(position - body.position(), adjusted), mode);
}

void RigidbodyTimeline::AddTorque(Vector3 torque, engine::ForceMode mode) {
    if (CanModify(RefusalMode::Silent)) component().AddTorque(AdjustForce(torque), mode);
}

void RigidbodyTimeline::AddRelativeTorque(Vector3 torque, engine::ForceMode mode) {
    if (CanModify(RefusalMode::Silent))
        component().AddTorque(AdjustForce(component().rotation() * torque), mode);
}

void RigidbodyTimeline::AddExplosionForce(float explosionForce, Vector3 explosionPosition,
                                          float explosionRadius, float upwardsModifier,
                                          engine::ForceMode mode) {
    if (!CanModify(RefusalMode::Silent)) return;
    engine::Rigidbody& body = component();
    const float force = AdjustForce(explosionForce);
    const Vector3 origin = explosionPosition - Vector3::up * upwardsModifier;
    const Vector3 away = body.position() - origin;
    const float distance = away.magnitude();
    float share = 1.0f;
    if (explosionRadius > 0.0f) {
        // Range is measured from the true position, fading from the lowered one. That second
        // distance can exceed the radius, and the clamp then keeps the share at 0 instead of
        // letting it go negative and pull.
        if (Vector3::Distance(body.position(), explosionPosition) > explosionRadius) return;
        share = 1.0f - engine::Mathf::Clamp01(distance / explosionRadius);
    }
    // A body at the very point of the explosion is pushed up.
    const Vector3 direction = distance > 0.0f ? away / distance : Vector3::up;
    body.AddForce(direction * (force * share), mode);
}

engine::NavMeshAgent* RigidbodyTimeline::GetNavMeshAgent() const {
    const NavMeshAgentTimeline* agentTimeline = timeline().GetNavMeshAgent();
    if (agentTimeline == nullptr) return nullptr;
    engine::NavMeshAgent* agent = agentTimeline->GetComponent();
    return agent != nullptr && agent->enabled() ? agent : nullptr;
}

void RigidbodyTimeline::CopyProperties(engine::Rigidbody* body) {
    isKinematic_ = body->isKinematic();
    // Must be read before the engine's switch is cleared, or useGravity_ would be false and
    // FixedUpdate would add nothing.
    useGravity_ = body->useGravity();
    body->SetUseGravity(false);
}

void RigidbodyTimeline::FixedUpdate() {
    // Tests the body's present flag rather than isKinematic_, which may not have reached the body
    // yet.
    if (!useGravity_ || component().isKinematic()) return;
    const Timeline& owner = timeline();
    if (!(owner.GetTimeScale() > 0.0f)) return;
    // With scale 0.5, gravity -10 and a fixed delta of 0.01, an engine velocity of -1 reads as -2,
    // becomes -2.1 and is written back as -1.05.
    SetVelocity(GetVelocity() + engine::Physics::gravity() * owner.GetFixedDeltaTime());
}

bool RigidbodyTimeline::GetBodyIsKinematic() const {
    return component().isKinematic();
}

// Changes the body only; the user's choice in isKinematic_ stays as it was.
void RigidbodyTimeline::SetBodyIsKinematic(bool kinematic) {
    component().SetIsKinematic(kinematic);
}

float RigidbodyTimeline::GetBodyMass() const {
    return component().mass();
}

void RigidbodyTimeline::SetBodyMass(float mass) {
    component().SetMass(mass);
}

Vector3 RigidbodyTimeline::GetBodyVelocity() const {
    return component().velocity();
}

// Takes an engine value: unlike SetVelocity it neither scales nor asks CanModify, so it also works
// while time is stopped or reversed.
void RigidbodyTimeline::SetBodyVelocity(Vector3 velocity) {
    component().SetVelocity(velocity);
}

Vector3 RigidbodyTimeline::GetBodyAngularVelocity() const {
    return component().angularVelocity();
}

void RigidbodyTimeline::SetBodyAngularVelocity(Vector3 angularVelocity) {
    component().SetAngularVelocity(angularVelocity);
}

float RigidbodyTimeline::GetBodyDrag() const {
    return component().drag();
}

void RigidbodyTimeline::SetBodyDrag(float drag) {
    component().SetDrag(drag);
}

float RigidbodyTimeline::GetBodyAngularDrag() const {
    return component().angularDrag();
}

void RigidbodyTimeline::SetBodyAngularDrag(float drag) {
    component().SetAngularDrag(drag);
}

bool RigidbodyTimeline::IsBodySleeping() const {
    return component().IsSleeping();
}

void RigidbodyTimeline::WakeBody() {
    component().WakeUp();
}

RigidbodySnapshot RigidbodyTimeline::CopySnapshot() {
    const engine::Rigidbody& body = component();
    const engine::Transform& placed = body.transform();
    const engine::NavMeshAgent* agent = GetNavMeshAgent();
    // Filled in the field order of RigidbodySnapshot. The two velocities share a type, so swapping
    // them would still compile.
    return {placed.position(),
            placed.rotation(),
            agent != nullptr ? agent->velocity : body.velocity(),
            body.angularVelocity(),
            body.drag(),
            body.angularDrag(),
            lastPositiveTimeScale_};
}

void RigidbodyTimeline::ApplySnapshot(const RigidbodySnapshot& snapshot) {
    engine::Rigidbody& body = component();
    engine::NavMeshAgent* agent = GetNavMeshAgent();
    if (agent != nullptr) {
        agent->Warp(snapshot.position);
    } else {
        body.transform().SetPosition(snapshot.position);
    }
    body.transform().SetRotation(snapshot.rotation);
    // While rewinding the body stands still; its motion comes back when time runs forwards.
    if (timeline().GetTimeScale() > 0.0f) {
        // The snapshot does not say whether its velocity came from the agent or the body; the
        // agent's state at this moment decides who receives it.
        if (agent != nullptr) {
            agent->velocity = snapshot.velocity;
        } else {
            body.SetVelocity(snapshot.velocity);
        }
        body.SetAngularVelocity(snapshot.angularVelocity);
    }
    body.SetDrag(snapshot.drag);
    body.SetAngularDrag(snapshot.angularDrag);
    // Restored along with the rest, because velocity reads during a stop or rewind divide by this
    // scale.
    lastPositiveTimeScale_ = snapshot.lastPositiveTimeScale;
}

// Playback passes the newer snapshot as from, so t grows as time runs back. The scale is blended
// with the velocities to keep them matched: 2 at scale 1 and 4 at scale 2 give 3 at 1.5 halfway, a
// timeline velocity of 2 throughout.
RigidbodySnapshot RigidbodyTimeline::LerpSnapshots(const RigidbodySnapshot& from,
                                                   const RigidbodySnapshot& to, float t) {
    using engine::Mathf;
    return {Vector3::Lerp(from.position, to.position, t),
            engine::Quaternion::Lerp(from.rotation, to.rotation, t),
            Vector3::Lerp(from.velocity, to.velocity, t),
            Vector3::Lerp(from.angularVelocity, to.angularVelocity, t),
            Mathf::Lerp(from.drag, to.drag, t),
            Mathf::Lerp(from.angularDrag, to.angularDrag, t),
            Mathf::Lerp(from.lastPositiveTimeScale, to.lastPositiveTimeScale, t)};
}

}  // namespace timecontrol
