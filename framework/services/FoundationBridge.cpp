/*
 * Connects the framework to the native plugin: start-up installs the memory warning handler and
 * starts the plugin, and the remaining calls pass log levels and sender names across the C
 * interface.
 */
#include "framework/services/FoundationBridge.h"

#include <cstdlib>

#include "engine/core/GameObject.h"
#include "engine/resource/Resources.h"
#include "engine/util/Exceptions.h"
#include "framework/core/PlatformSettings.h"
#include "native/OrvoPlugin.h"

namespace orvo {

namespace {
void MemoryWarningEntry() {
    FoundationBridge::OnMemoryWarning();
}

bool MemoryWarningOption() {
    try {
        // Reading the settings can throw, and start-up must still reach the plugin's start, so
        // engine exceptions end here.
        return FrameworkSettings::PlatformSettings().handleMemoryWarnings;
    } catch (const engine::EngineException&) {
        // Without a settings asset the option keeps the value the settings are made with.
        return PlatformSettings().handleMemoryWarnings;
    }
}
}  // namespace

void FoundationBridge::OnInitialize() {
    // The handler is set before the plugin starts, so it is in place from the start; null leaves
    // warnings unhandled.
    OrvoFoundation_SetMemoryWarningHandler(MemoryWarningOption() ? &MemoryWarningEntry : nullptr);
    OrvoFoundation_Start();
}

int FoundationBridge::LogLevel() {
    return OrvoFoundation_LogLevel();
}

void FoundationBridge::SetLogLevel(int level) {
    OrvoFoundation_SetLogLevel(level);
}

void FoundationBridge::OnMemoryWarning() {
    engine::Resources::UnloadUnusedAssets();
}

void MessageSender::SetName(void* sender, const std::string& name) {
    OrvoMessageSender_SetName(sender, name.c_str());
}

void MessageSender::SetName(void* sender, const engine::Component& component) {
    SetName(sender, component.gameObject().name());
}

void MessageSender::ClearName(void* sender) {
    OrvoMessageSender_SetName(sender, nullptr);
}

std::optional<std::string> MessageSender::GetName(void* sender) {
    char* name = OrvoMessageSender_GetName(sender);
    if (name == nullptr) return std::nullopt;
    std::string copy(name);
    // The returned text belongs to the caller, so it is copied and then released with free, not
    // delete.
    std::free(name);
    return copy;
}

}  // namespace orvo
