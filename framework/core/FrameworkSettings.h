#pragma once

#include <memory>
#include <string>

#include "framework/core/GameServicesOptions.h"
#include "framework/core/SettingsAsset.h"

namespace orvo {

class PlatformSettings;

// The framework's settings: the app's identifiers and the platform services' options.
class FrameworkSettings : public SettingsAsset {
  public:
    FrameworkSettings() : gameServices(std::make_shared<orvo::GameServicesOptions>()) {}

    // Return the settings asset as framework settings; another class raises
    // InvalidCastException, a missing asset EngineException.
    static FrameworkSettings& Current();
    // Return the settings asset as this build's platform settings (exactly that class);
    // another class raises InvalidCastException.
    static orvo::PlatformSettings& PlatformSettings();

    // Return the game-services options.
    orvo::GameServicesOptions& GameServicesOptions() const { return *gameServices; }

    // The alert action text of every local notification.
    std::string notificationAction;
    // The app's identifier; it prefixes the ids of the game-services records.
    std::string appId;
    std::shared_ptr<orvo::GameServicesOptions> gameServices;
};

}  // namespace orvo
