#pragma once

#include <vector>

namespace engine {

class Component;
class Runtime;

// Connects particle systems to a runtime's frames: after Update and its coroutines, before
// LateUpdate, every particle system on an active object advances by the frame's scaled time.
class ParticleDriver {
  public:
    explicit ParticleDriver(Runtime& runtime);
    ~ParticleDriver();
    ParticleDriver(const ParticleDriver&) = delete;
    ParticleDriver& operator=(const ParticleDriver&) = delete;

  private:
    void Step();

    Runtime& runtime_;
    int hook_ = 0;
    std::vector<Component*> systems_;  // reused every frame
};

}  // namespace engine
