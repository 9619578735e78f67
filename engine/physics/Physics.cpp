/*
 * Reads and writes the gravity held by the current 3D world. With no world, a read gives the
 * default and a write is dropped without a log.
 */
#include "engine/physics/Physics.h"

#include <cmath>

#include "engine/physics/detail/PhysicsWorld3D.h"
#include "engine/util/Debug.h"

namespace engine {

Vector3 Physics::gravity() {
    const PhysicsWorld3D* world = PhysicsWorld3D::Current();
    return world != nullptr ? world->gravity : PhysicsWorld3D::kDefaultGravity;
}

void Physics::SetGravity(Vector3 gravity) {
    if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y) || !std::isfinite(gravity.z)) {
        Debug::LogError("Physics: refused a non-finite gravity");
        return;
    }
    if (PhysicsWorld3D* world = PhysicsWorld3D::Current()) world->gravity = gravity;
}

}  // namespace engine
