#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/util/Event.h"
#include "engine/util/Exceptions.h"
#include "framework/core/GameDelegate.h"

namespace engine {
class AudioClip;
class Camera;
}  // namespace engine

namespace orvo {

// The application host: one component on a host object that lives for the whole run. It keeps
// exactly one host alive across scene loads, initializes the framework root once, turns the
// engine's application messages into start, resume, pause and quit steps for the game's
// delegate, and steps the action manager every frame.
class Game : public engine::MonoBehaviour {
  public:
    // The resource path of the host prefab.
    static constexpr std::string_view HostPrefabPath = "Orvo/Game";

    // Return the registered host, finding it in the loaded scenes or instantiating the host
    // prefab when there is none; null while the app quits.
    static Game* Instance();
    // Forget the registered host and its object.
    static void ResetStatics();
    // Restore every static to its start-up value (the quitting flag included). For tests.
    static void ResetProcessState();
    // Return the registered host's object, or null.
    static engine::GameObject* HostObject() { return hostObject_.Get(); }
    // Return whether the app is quitting; never cleared once set.
    static bool IsQuitting() { return isQuitting_; }
    // Return whether the app is paused; true until the first host resumes it.
    static bool IsPaused() { return isPaused_; }

    // Return whether the host's input component is active and enabled. Without one raises
    // NullReferenceException.
    bool IsInputEnabled() const;
    // Switch the host's input component. Without one raises NullReferenceException.
    void SetInputEnabled(bool enabled);

    // The lifecycle steps. Launch runs once, from the first host's Awake.
    virtual void Launch();
    virtual void Resume();
    virtual void Pause();
    virtual void Quit();

    // Engine messages.
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void Update() override;

    // Instantiate the host prefab; a missing prefab raises EngineException.
    static void InstantiateHost();

    engine::Handle<engine::Camera> screenCamera;
    engine::Handle<engine::Camera> dialogCamera;

    engine::Event<> Started;
    engine::Event<> Resumed;
    engine::Event<> Paused;
    engine::Event<> Quitting;

    // The plane distance dialog canvases are given.
    static inline int DialogPlaneDistance = -15;
    // Sounds the game's delegate provides at start-up; empty means none. Held shared, so they
    // survive scene unloads and Resources::UnloadUnusedAssets.
    static inline std::vector<std::shared_ptr<engine::AudioClip>> ClickSounds;
    static inline std::vector<std::shared_ptr<engine::AudioClip>> DialogOpenSounds;
    static inline std::vector<std::shared_ptr<engine::AudioClip>> DialogCloseSounds;

  protected:
    engine::Handle<GameDelegate> gameDelegate;
    engine::Handle<engine::Behaviour> inputComponent;

  private:
    static inline engine::Handle<Game> instance_;
    static inline engine::Handle<engine::GameObject> hostObject_;
    static inline bool isQuitting_ = false;
    static inline bool isPaused_ = true;
};

// Return the framework manager T: one in the loaded scenes, else the one on the host object,
// added there when missing (instantiating the host first when there is none). Null while the
// app quits: nothing is searched or created during shutdown.
template <class T>
T* FindOrInstantiateManager() {
    if (Game::IsQuitting()) return nullptr;
    if (T* found = engine::Object::FindObjectOfType<T>()) return found;
    if (Game::HostObject() == nullptr) Game::InstantiateHost();
    engine::GameObject* host = Game::HostObject();
    if (host == nullptr) {
        throw engine::NullReferenceException(
            "FindOrInstantiateManager: the host prefab '" + std::string(Game::HostPrefabPath) +
            "' has no Game component, so there is no host object for " +
            engine::ComponentTypeOf<T>().Name());
    }
    if (T* existing = host->GetComponent<T>()) return existing;
    return host->AddComponent<T>();
}

}  // namespace orvo
