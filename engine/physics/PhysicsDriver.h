#pragma once

#include <memory>

namespace engine {

class PhysicsWorld3D;
class Runtime;

// Gives a runtime its 3D stand-in physics: each fixed step, after FixedUpdate, the bodies
// integrate and the trigger colliders report what they overlap.
class PhysicsDriver {
  public:
    explicit PhysicsDriver(Runtime& runtime);
    ~PhysicsDriver();
    PhysicsDriver(const PhysicsDriver&) = delete;
    PhysicsDriver& operator=(const PhysicsDriver&) = delete;

  private:
    Runtime& runtime_;
    std::unique_ptr<PhysicsWorld3D> world_;
    int hook_ = 0;
};

}  // namespace engine
