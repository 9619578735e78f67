#include "content/FrameworkContent.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/resource/Resources.h"
#include "framework/core/Game.h"
#include "framework/core/InputSwitch.h"
#include "framework/core/PlatformSettings.h"
#include "framework/core/SettingsAsset.h"

namespace content {

namespace {

// The host object: the input switch the widgets and menus obey, and the host itself. The game
// adds its delegate, and the cameras come with rendering.
void BuildHost(engine::GameObject& root) {
    root.AddComponent<orvo::InputSwitch>();
    root.AddComponent<orvo::Game>();
}

std::shared_ptr<engine::Object> MakeSettings() {
    auto settings = std::make_shared<orvo::PlatformSettings>();
    settings->SetName("DesktopSettings");
    settings->appId = "io.blocktime";
    settings->notificationAction = "Play";
    return settings;
}

}  // namespace

void RegisterFrameworkContent() {
    engine::Resources::RegisterPrefab(std::string(orvo::Game::HostPrefabPath), BuildHost);
    engine::Resources::Register(std::string(orvo::SettingsAsset::ResourcePath), MakeSettings);
}

}  // namespace content
