#include "engine/input/InputDriver.h"

#include "engine/core/GuiEvent.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"

namespace engine {

InputDriver::InputDriver(Runtime& runtime) : runtime_(runtime) {
    Input::Reset();
    hook_ = runtime_.AddHook(FramePhase::BeginFrame, [this] {
        Input::BeginFrame();
        // Repeats are key-down events to GUI code, as a held key types on in a text field.
        for (const KeyEvent& key : Input::keyEvents()) {
            GuiEvent event;
            event.type = key.down ? GuiEventType::KeyDown : GuiEventType::KeyUp;
            event.keyCode = static_cast<int>(key.keyCode);
            runtime_.QueueGuiEvent(event);
        }
    });
}

InputDriver::~InputDriver() {
    // The runtime may already be gone when the driver outlives it.
    if (Runtime::Current() == &runtime_) runtime_.RemoveHook(hook_);
    Input::Reset();
}

}  // namespace engine
