/*
 * Relays the click, press and release of a Button to parameterless events of its own; nothing is
 * relayed until Start has found the button and subscribed.
 */
#include "framework/ui/ButtonHandler.h"

#include "engine/core/GameObject.h"
#include "engine/util/Exceptions.h"
#include "framework/ui/Button.h"

namespace orvo {

void ButtonHandler::Start() {
    // A set handle means the three lambdas are already attached; attaching them again would raise
    // each forwarded event twice.
    if (button_) return;
    Button* button = GetComponent<Button>();
    if (button == nullptr)
        throw engine::NullReferenceException("ButtonHandler '" + name() +
                                             "': no Button on its object");
    button_ = button;
    // The button may outlive this handler.
    const engine::Handle<ButtonHandler> self(this);
    button->Clicked.Add([self](Button&) {
        if (ButtonHandler* handler = self.Get()) handler->onClicked.Invoke();
    });
    button->Pressed.Add([self](Button&) {
        if (ButtonHandler* handler = self.Get()) handler->onPressed.Invoke();
    });
    button->Released.Add([self](Button&) {
        if (ButtonHandler* handler = self.Get()) handler->onReleased.Invoke();
    });
}

}  // namespace orvo
