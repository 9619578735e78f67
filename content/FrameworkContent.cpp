#include "content/FrameworkContent.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/resource/Resources.h"
#include "engine/util/Exceptions.h"
#include "framework/core/Game.h"
#include "framework/core/InputSwitch.h"
#include "framework/core/PlatformSettings.h"
#include "framework/core/SettingsAsset.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonSerializer.h"

namespace content {

namespace {

// The host object: the input switch the widgets and menus obey, and the host itself. The game
// adds its delegate, and the cameras come with rendering.
void BuildHost(engine::GameObject& root) {
    root.AddComponent<orvo::InputSwitch>();
    root.AddComponent<orvo::Game>();
}

// The settings asset is a data file (assets/Orvo/FrameworkSettings.settings, JSON text), so the
// app's identifiers change without a rebuild. Keys that are absent keep the class defaults.
std::shared_ptr<engine::Object> LoadSettings(const std::string& filePath, const std::string&) {
    std::ifstream file(filePath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)),
                           std::istreambuf_iterator<char>());
    const orvo::JsonNodePtr root = orvo::JsonSerializer::Parse(text);
    const orvo::JsonObject* values = root != nullptr ? root->AsObject() : nullptr;
    if (values == nullptr)
        throw engine::FormatException("The settings file '" + filePath + "' holds no object");
    auto settings = std::make_shared<orvo::PlatformSettings>();
    settings->SetName(values->GetString("name", std::string()).value_or(std::string()));
    settings->appId = values->GetString("appId", std::string()).value_or(std::string());
    settings->notificationAction =
        values->GetString("notificationAction", std::string()).value_or(std::string());
    if (const orvo::JsonObjectPtr services = values->GetObject("gameServices")) {
        settings->gameServices->supportGameCenterGroups =
            services->GetBool("supportGameCenterGroups", false);
    }
    settings->handleMemoryWarnings =
        values->GetBool("handleMemoryWarnings", settings->handleMemoryWarnings);
    settings->defaultFullScreen = values->GetBool("defaultFullScreen", settings->defaultFullScreen);
    settings->resizableWindow = values->GetBool("resizableWindow", settings->resizableWindow);
    settings->defaultScreenWidth =
        values->GetInt("defaultScreenWidth", settings->defaultScreenWidth);
    settings->defaultScreenHeight =
        values->GetInt("defaultScreenHeight", settings->defaultScreenHeight);
    return settings;
}

}  // namespace

void RegisterFrameworkContent() {
    engine::Resources::RegisterPrefab(std::string(orvo::Game::HostPrefabPath), BuildHost);
    engine::Resources::RegisterFileLoader("settings", LoadSettings);
}

}  // namespace content
