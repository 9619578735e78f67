/*
 * Gives typed access to the single settings asset, fetching it again on each call. Both accessors
 * check its runtime class and throw on a mismatch rather than return null.
 */
#include "framework/core/FrameworkSettings.h"

#include <typeinfo>

#include "engine/util/Exceptions.h"
#include "framework/core/PlatformSettings.h"

namespace orvo {

FrameworkSettings& FrameworkSettings::Current() {
    SettingsAsset& asset = SettingsAsset::Instance();
    auto* settings = dynamic_cast<FrameworkSettings*>(&asset);
    if (settings == nullptr) {
        throw engine::InvalidCastException("FrameworkSettings: the settings asset '" +
                                           asset.name() + "' is not framework settings");
    }
    return *settings;
}

orvo::PlatformSettings& FrameworkSettings::PlatformSettings() {
    SettingsAsset& asset = SettingsAsset::Instance();
    // Requires the exact class, so even a type derived from PlatformSettings is refused; this
    // check is what makes the static_cast below valid.
    if (typeid(asset) != typeid(orvo::PlatformSettings)) {
        throw engine::InvalidCastException("FrameworkSettings: the settings asset '" +
                                           asset.name() +
                                           "' is not this build's platform settings");
    }
    return static_cast<orvo::PlatformSettings&>(asset);
}

}  // namespace orvo
