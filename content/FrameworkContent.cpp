#include "content/FrameworkContent.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "content/EffectContent.h"
#include "content/SoundContent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/resource/Resources.h"
#include "engine/util/Exceptions.h"
#include "framework/core/Game.h"
#include "framework/core/InputSwitch.h"
#include "framework/core/PlatformSettings.h"
#include "framework/core/SettingsAsset.h"
#include "framework/effects/ParticleEffect.h"
#include "framework/scenes/DialogManager.h"
#include "framework/scenes/SceneDirector.h"
#include "framework/storage/JsonObject.h"
#include "framework/storage/JsonSerializer.h"

namespace content {

namespace {

HostExtension& Extension() {
    static HostExtension extension;
    return extension;
}

// The screen camera draws the world; the dialog camera draws the dialog canvases over it
// (a higher depth, clearing only depth). Canvases sit at plane distances of 0, -15 and -30, on
// or behind the cameras' own plane, so the cameras clip a range on both sides of it.
constexpr float kHostCameraZ = -100.0f;
constexpr float kHostCameraSize = 450.0f;
constexpr float kHostClipRange = 1000.0f;

engine::Camera* AddCamera(engine::GameObject& root, const char* name, float depth) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform().SetParent(&root.transform(), false);
    object->transform().SetLocalPosition({0.0f, 0.0f, kHostCameraZ});
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(kHostCameraSize);
    camera->SetDepth(depth);
    camera->SetNearClipPlane(-kHostClipRange);
    camera->SetFarClipPlane(kHostClipRange);
    return camera;
}

// The host object: the input switch the widgets and menus obey, the host itself, the scene and
// dialog managers, its two cameras and the sound manager, which lives as long as the host. The
// game's host extension adds its delegate and the dialog shade.
void BuildHost(engine::GameObject& root) {
    root.AddComponent<orvo::InputSwitch>();
    auto* game = root.AddComponent<orvo::Game>();
    root.AddComponent<orvo::SceneDirector>();
    root.AddComponent<orvo::DialogManager>();
    engine::Camera* screen = AddCamera(root, "Screen Camera", 0.0f);
    screen->SetClearFlags(engine::CameraClearFlags::SolidColor);
    screen->SetBackgroundColor(engine::Color::black);
    engine::Camera* dialog = AddCamera(root, "Dialog Camera", 10.0f);
    dialog->SetClearFlags(engine::CameraClearFlags::Depth);
    game->screenCamera = screen;
    game->dialogCamera = dialog;
    engine::GameObject* sound = engine::GameObject::Create("Sound Manager");
    sound->transform().SetParent(&root.transform(), false);
    BuildSoundManager(*sound);
    if (const HostExtension& extend = Extension()) extend(root);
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

void SetHostExtension(HostExtension extension) {
    Extension() = std::move(extension);
}

void RegisterFrameworkContent() {
    engine::Resources::RegisterPrefab(std::string(orvo::Game::HostPrefabPath), BuildHost);
    engine::Resources::RegisterFileLoader("settings", LoadSettings);
    engine::Resources::RegisterPrefab(std::string(orvo::ParticleEffect::PrefabPath),
                                      BuildParticleEffect);
}

}  // namespace content
