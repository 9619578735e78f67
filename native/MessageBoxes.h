#pragma once

#include <memory>
#include <string>
#include <vector>

namespace native {

// Modal message boxes (the system's alert views on the desktop). Shown only from the
// main-thread drain, so no caller ever gets an answer inside its own call.
class MessageBoxes {
  public:
    struct Button {
        std::string title;
        bool isCancel = false;
    };

    virtual ~MessageBoxes() = default;
    // Show the box and wait for a button; return its index, or -1 when no box can be shown.
    virtual int Show(const std::string& title, const std::string& message,
                     const std::vector<Button>& buttons) = 0;

    // Return the boxes in use (SDL's unless replaced).
    static MessageBoxes& Current();
    // Use these boxes (tests); null goes back to SDL's.
    static void Use(std::shared_ptr<MessageBoxes> boxes);
};

}  // namespace native
