#pragma once

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "framework/core/FrameworkRoot.h"

namespace orvo {

// The framework root of the build: its start-up starts the native plugin (so the queue its
// answers come through exists before any service can ask anything) and, when the settings ask
// for it, lets the system's memory warnings free unused assets.
class FoundationBridge : public FrameworkRoot {
  public:
    static int LogLevel();
    static void SetLogLevel(int level);
    // Free the loaded assets nothing holds.
    static void OnMemoryWarning();

  protected:
    void OnInitialize() override;
};

// Binds native message senders to engine object names.
class MessageSender {
  public:
    static void SetName(void* sender, const std::string& name);
    static void SetName(void* sender, const engine::Component& component);
    static void ClearName(void* sender);
    // Return the sender's object name, or nullopt.
    static std::optional<std::string> GetName(void* sender);
};

}  // namespace orvo
