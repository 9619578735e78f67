/*
 * Drives the game's lifecycle from engine messages. The first host to wake registers itself,
 * starts the framework root, then launches and resumes; later hosts remove themselves. The pause
 * flag is static and shared by all hosts, so resume and pause steps alternate even when several
 * messages ask for the same one. In each step the delegate is called before the event is raised.
 */
#include "framework/core/Game.h"

#include "engine/core/Object.h"
#include "engine/resource/Resources.h"
#include "framework/core/FrameworkRoot.h"
#include "framework/core/InputSwitch.h"
#include "framework/tween/ActionManager.h"

namespace orvo {

Game* Game::Instance() {
    if (!instance_) instance_ = FindOrInstantiateManager<Game>();
    return instance_.Get();
}

void Game::ResetStatics() {
    // The pause and quitting flags stay as they are; only ResetProcessState restores them.
    instance_.Reset();
    hostObject_.Reset();
}

void Game::ResetProcessState() {
    ResetStatics();
    isQuitting_ = false;
    isPaused_ = true;
    DialogPlaneDistance = -15;
    ClickSounds.clear();
    DialogOpenSounds.clear();
    DialogCloseSounds.clear();
}

void Game::InstantiateHost() {
    const std::shared_ptr<engine::Prefab> prefab =
        engine::Resources::Load<engine::Prefab>(HostPrefabPath);
    if (!prefab) {
        throw engine::EngineException("Game: the host prefab '" + std::string(HostPrefabPath) +
                                      "' is missing from the resources");
    }
    engine::Object::Instantiate(*prefab);
}

bool Game::IsInputEnabled() const {
    if (!inputComponent) {
        throw engine::NullReferenceException("Game '" + name() + "' has no input component");
    }
    return inputComponent->isActiveAndEnabled();
}

void Game::SetInputEnabled(bool enabled) {
    if (!inputComponent) {
        throw engine::NullReferenceException("Game '" + name() + "' has no input component");
    }
    inputComponent->SetEnabled(enabled);
}

void Game::Awake() {
    inputComponent = GetComponent<InputSwitch>();
    if (!instance_) {
        // Registered before the root and the delegate run, so code they call finds this host
        // through Instance instead of creating another.
        instance_ = this;
        hostObject_ = &gameObject();
        gameDelegate = GetComponent<GameDelegate>();
        engine::Object::DontDestroyOnLoad(&gameObject());
        FrameworkRoot::Instance()->Initialize();
        Launch();
        // Passes the guard because the pause flag starts true, giving the order OnStart, Started,
        // OnResume, Resumed.
        Resume();
    } else if (instance_.Get() != this) {
        // A host that came with a loaded scene: the registered one stays, untouched.
        gameObject().SetActive(false);
        engine::Object::Destroy(&gameObject());
    }
}

void Game::OnDestroy() {
    // A rejected duplicate stops here, so its destruction neither pauses the game nor clears the
    // real host.
    if (instance_.Get() != this) return;
    Pause();
    ResetStatics();
}

void Game::OnApplicationPause(bool paused) {
    if (paused) {
        Pause();
    } else {
        Resume();
    }
}

void Game::OnApplicationQuit() {
    // Set before the callbacks, so a manager requested from them comes back null instead of being
    // created during shutdown.
    isQuitting_ = true;
    Pause();
    Quit();
}

void Game::Update() {
    ActionManager::Instance().Update();
}

void Game::Launch() {
    if (GameDelegate* d = gameDelegate.Get()) d->OnStart();
    Started.Invoke();
}

void Game::Resume() {
    if (!isPaused_) return;
    // Changed before the callbacks, so they read the new state and a nested Resume returns at
    // once.
    isPaused_ = false;
    if (GameDelegate* d = gameDelegate.Get()) d->OnResume();
    Resumed.Invoke();
}

void Game::Pause() {
    if (isPaused_) return;
    isPaused_ = true;
    if (GameDelegate* d = gameDelegate.Get()) d->OnPause();
    Paused.Invoke();
}

void Game::Quit() {
    if (GameDelegate* d = gameDelegate.Get()) d->OnQuit();
    Quitting.Invoke();
}

}  // namespace orvo
