#pragma once

namespace engine {

class Runtime;

// Connects Input to a runtime's frames: at the start of each frame the queued events take
// effect, and the frame's keyboard events go to the OnGUI messages. Input starts empty with
// each driver, as with each fresh runtime.
class InputDriver {
  public:
    explicit InputDriver(Runtime& runtime);
    ~InputDriver();
    InputDriver(const InputDriver&) = delete;
    InputDriver& operator=(const InputDriver&) = delete;

  private:
    Runtime& runtime_;
    int hook_ = 0;
};

}  // namespace engine
