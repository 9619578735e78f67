#pragma once

#include <functional>
#include <string>

#include "engine/resource/Resources.h"
#include "framework/core/Game.h"
#include "framework/core/SettingsAsset.h"

namespace orvo::testing {

// The host's process-wide state around a test: reset before the test registers its host prefab,
// and the prefab, the settings asset and every host static gone again afterwards, so the next
// test starts from a fresh process as far as the host can tell.
class HostScope {
  public:
    // registerHost registers the host prefab at Game::HostPrefabPath (and what else it needs).
    explicit HostScope(const std::function<void()>& registerHost) {
        Game::ResetProcessState();
        SettingsAsset::ClearCachedInstance();
        registerHost();
    }
    ~HostScope() {
        engine::Resources::Unregister(std::string(Game::HostPrefabPath));
        engine::Resources::Unregister(std::string(SettingsAsset::ResourcePath));
        SettingsAsset::ClearCachedInstance();
        Game::ResetProcessState();
    }
    HostScope(const HostScope&) = delete;
    HostScope& operator=(const HostScope&) = delete;
};

}  // namespace orvo::testing
