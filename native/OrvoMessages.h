#pragma once

#include <functional>
#include <optional>
#include <string>

namespace native {

// A native object that sends engine messages under the name of an engine object.
struct OrvoMessageSender {
    std::optional<std::string> gameObjectName;
};

// Engine messages from native code: (object name, method, text argument) to the engine.
class OrvoMessages {
  public:
    using Sink = std::function<void(const std::string& object, const std::string& method,
                                    const std::optional<std::string>& text)>;

    // Send a message; a missing object or method name is logged and nothing is sent.
    static bool SendTo(const std::optional<std::string>& object,
                       const std::optional<std::string>& method,
                       const std::optional<std::string>& text);
    // Send under the sender's object name; a sender without one is logged and nothing is sent.
    static bool SendFrom(const OrvoMessageSender* sender, const std::optional<std::string>& method,
                         const std::optional<std::string>& text);
    // Deliver messages here (tests); empty goes back to the engine's objects.
    static void SetSink(Sink sink);
};

}  // namespace native
