#pragma once

namespace engine {

class Runtime;

// Connects the GestureManager to a runtime's frames: at the start of each frame, after the
// input state is in, pointers reach the gestures (so gesture events come before Update).
// Make it after the InputDriver, whose hook must run first.
class GestureDriver {
  public:
    explicit GestureDriver(Runtime& runtime);
    ~GestureDriver();
    GestureDriver(const GestureDriver&) = delete;
    GestureDriver& operator=(const GestureDriver&) = delete;

  private:
    Runtime& runtime_;
    int hook_ = 0;
};

}  // namespace engine
