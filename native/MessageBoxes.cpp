/*
 * Shows modal message boxes through SDL behind a replaceable object. Callers get the boxes in use
 * from Current, which makes the SDL ones on demand; Use swaps them under the same mutex.
 */
#include "native/MessageBoxes.h"

#include <SDL.h>

#include <mutex>

#include "native/OrvoLog.h"

namespace native {

namespace {
class SdlMessageBoxes : public MessageBoxes {
  public:
    int Show(const std::string& title, const std::string& message,
             const std::vector<Button>& buttons) override {
        std::vector<SDL_MessageBoxButtonData> data;
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            SDL_MessageBoxButtonData button{};
            // The index serves as the id, so SDL's answer can be returned unchanged.
            button.buttonid = static_cast<int>(i);
            // SDL gets plain pointers into the caller's strings, which must live until the box is
            // closed.
            button.text = buttons[i].title.c_str();
            if (buttons[i].isCancel) button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
            if (i == 0) button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
            data.push_back(button);
        }
        SDL_MessageBoxData box{};
        box.flags = SDL_MESSAGEBOX_INFORMATION;
        box.window = SDL_GL_GetCurrentWindow();
        box.title = title.c_str();
        box.message = message.c_str();
        box.numbuttons = static_cast<int>(data.size());
        box.buttons = data.data();
        // Stays -1 unless SDL reports a button.
        int pressed = -1;
        if (SDL_ShowMessageBox(&box, &pressed) != 0) {
            OrvoLog::Foundation().Warning(std::string("No message box can be shown: ") +
                                          SDL_GetError());
            return -1;
        }
        return pressed;
    }
};

std::mutex& Mutex() {
    static std::mutex mutex;
    return mutex;
}
// A function-local static is built at first use, so start-up order does not matter. Hold Mutex()
// while touching it.
std::shared_ptr<MessageBoxes>& Slot() {
    static std::shared_ptr<MessageBoxes> boxes;
    return boxes;
}
}  // namespace

MessageBoxes& MessageBoxes::Current() {
    std::lock_guard lock(Mutex());
    // Also reached after Use(nullptr), which empties the slot.
    if (!Slot()) Slot() = std::make_shared<SdlMessageBoxes>();
    return *Slot();
}

void MessageBoxes::Use(std::shared_ptr<MessageBoxes> boxes) {
    std::lock_guard lock(Mutex());
    Slot() = std::move(boxes);
}

}  // namespace native
