#pragma once

namespace engine {

enum class GuiEventType { KeyDown, KeyUp };

// One GUI event as MonoBehaviour::OnGUI receives it; keyCode uses the engine's key numbering.
struct GuiEvent {
    GuiEventType type = GuiEventType::KeyDown;
    int keyCode = 0;

    bool isKey() const noexcept {
        return type == GuiEventType::KeyDown || type == GuiEventType::KeyUp;
    }
};

}  // namespace engine
