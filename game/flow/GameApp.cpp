/*
 * Starts and pauses the game on behalf of the host. Install puts a GameApp component on the host
 * object; OnStart then loads the save data, sets up achievements and interface sounds, and near
 * its end asks the scene director for the scene named by StartScene. That name is static state, so
 * SetStartScene must run before OnStart to affect the run.
 */
#include "game/flow/GameApp.h"

#include <memory>
#include <utility>

#include "content/FrameworkContent.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/util/Debug.h"
#include "framework/core/Game.h"
#include "framework/scenes/SceneDirector.h"
#include "framework/scenes/SceneRequests.h"
#include "framework/services/GameCenterService.h"
#include "framework/services/LocalNotifications.h"
#include "game/data/AchievementRegistry.h"
#include "game/data/SaveStore.h"
#include "game/data/SoundRegistry.h"

namespace game {

namespace {

// Function-local static, built on first use, so it is ready even when SetStartScene is called
// during static initialisation of another file.
std::string& StartSceneName() {
    static std::string name(GameApp::kDefaultStartScene);
    return name;
}

}  // namespace

void GameApp::Install() {
    content::SetHostExtension([](engine::GameObject& host) { host.AddComponent<GameApp>(); });
}

void GameApp::SetStartScene(std::string name) {
    StartSceneName() = name.empty() ? std::string(kDefaultStartScene) : std::move(name);
}

// Returns a reference to the live string: a later SetStartScene changes what the caller sees, so
// copy it to keep the old name.
const std::string& GameApp::StartScene() {
    return StartSceneName();
}

void GameApp::UnlockAllLevels() {
    SaveStore::SetHighestLevel(AchievementRegistry::kLevelCount);
}

void GameApp::OnStart() {
    engine::Application::SetTargetFrameRate(kTargetFrameRate);
    engine::Input::SetMultiTouchEnabled(true);
    engine::Debug::Log("GameApp: starting");
    SaveStore::Load();
    engine::Debug::Log("GameApp: save data loaded");
    // The service refuses new records once it runs, so every achievement goes in first.
    AchievementRegistry::RegisterAll();
    // Added before Initialize so that a progress change raised while the service starts already
    // reaches the registry.
    orvo::GameCenterService::AddProgressChangedHandler(
        [](orvo::GameCenterAchievement& changed, orvo::ChangeSource) {
            AchievementRegistry::OnProgressChanged(changed);
        });
    orvo::GameCenterService::Initialize();
    orvo::Game::ClickSounds = {SoundRegistry::GetPreloadSoundA()};
    orvo::Game::DialogOpenSounds = {SoundRegistry::GetPreloadSoundB()};
    orvo::Game::DialogCloseSounds = {SoundRegistry::GetPreloadSoundB()};
    // A show request completes when the screen is in, which turns input back on.
    orvo::SceneDirector::Instance()->Load(std::make_shared<orvo::SceneShowRequest>(
        StartScene(), std::any(), orvo::SceneShowRequest::DefaultShowState, nullptr, std::string(),
        true));
    engine::Debug::Log("GameApp: started, opening " + StartScene());
}

void GameApp::OnResume() {
    orvo::LocalNotifications::CancelAll();
}

void GameApp::OnPause() {
    SaveStore::Save(false);
}

}  // namespace game
