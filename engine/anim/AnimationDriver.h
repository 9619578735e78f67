#pragma once

namespace engine {

class Runtime;

// Connects animation to a runtime's frames: after Update and its coroutines, every enabled
// Animator and Animation advances by the frame's scaled delta time. Also makes curve assets
// loadable through Resources.
class AnimationDriver {
  public:
    explicit AnimationDriver(Runtime& runtime);
    ~AnimationDriver();
    AnimationDriver(const AnimationDriver&) = delete;
    AnimationDriver& operator=(const AnimationDriver&) = delete;

  private:
    void Frame();

    Runtime& runtime_;
    int hook_ = 0;
};

}  // namespace engine
