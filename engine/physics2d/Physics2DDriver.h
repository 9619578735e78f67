#pragma once

#include <memory>

namespace engine {

class PhysicsWorld2D;
class Runtime;

// Gives a runtime its 2D physics world and steps it once in every fixed step, after
// FixedUpdate: transform writes reach the bodies, the world steps, bodies move their
// transforms, then the trigger and collision messages go out.
class Physics2DDriver {
  public:
    explicit Physics2DDriver(Runtime& runtime);
    ~Physics2DDriver();
    Physics2DDriver(const Physics2DDriver&) = delete;
    Physics2DDriver& operator=(const Physics2DDriver&) = delete;

    PhysicsWorld2D& world() noexcept { return *world_; }

  private:
    Runtime& runtime_;
    std::unique_ptr<PhysicsWorld2D> world_;
    int hook_ = 0;
};

}  // namespace engine
