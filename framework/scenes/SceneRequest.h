#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "engine/scene/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/util/Event.h"
#include "framework/scenes/SceneRoot.h"

namespace engine {
class AudioClip;
}

namespace orvo {

using SceneLoadedHandler = std::function<void(engine::Scene)>;

enum class SceneRequestState { Running = 0, Transition = 1, Done = 2 };

// One additive load of a scene, or one transition of a scene already loaded, run by the scene
// director: it is stepped once a frame until a subclass decides it is done, then its Completed
// handlers run. Every request's first Completed handler switches the host's input back on.
class SceneRequest {
  public:
    SceneRequest();
    SceneRequest(std::string sceneName, std::any userData, SceneLoadedHandler completed,
                 const std::string& soundName, bool disableInputWhileRunning);
    // A request on a loaded scene, bound to its first root.
    SceneRequest(engine::Scene loadedScene, SceneLoadedHandler completed,
                 const std::string& soundName, bool disableInputWhileRunning);
    virtual ~SceneRequest() = default;
    SceneRequest(const SceneRequest&) = delete;
    SceneRequest& operator=(const SceneRequest&) = delete;

    // The per-frame step; subclasses call the base step first, then advance their state.
    virtual void SceneLoadStep();

    SceneRoot* Root() const { return root.Get(); }
    engine::Scene Scene() const { return scene; }
    engine::EventToken AddLoadedHandler(SceneLoadedHandler handler) {
        return Completed.Add(std::move(handler));
    }
    bool RemoveLoadedHandler(engine::EventToken token) { return Completed.Remove(token); }
    engine::EventToken AddReadyHandler(SceneLoadedHandler handler) {
        return SceneReady.Add(std::move(handler));
    }
    bool RemoveReadyHandler(engine::EventToken token) { return SceneReady.Remove(token); }
    // Bind the request to a root and its scene.
    void SetRoot(SceneRoot* boundRoot);
    void SetSceneHandle(engine::Scene handle);
    // Raise SceneReady and hand the data to the root; nothing for a bound request.
    void OnSceneReady(engine::Scene readyScene);
    // Raise Completed handler by handler: a throwing handler is logged and the rest still run.
    void RaiseCompleted(engine::Scene completedScene);
    // Return whether the request's scene is gone or never came (an unknown name, a failed load,
    // an unload under it), so the request can never finish on its own.
    bool SceneLost() const;

    bool firstStepDone = false;
    SceneRequestState state = SceneRequestState::Running;
    std::shared_ptr<engine::AsyncOperation> loadOperation;
    std::string name;
    std::any data;
    bool started = false;
    bool merged = false;
    bool disableInput = true;
    std::shared_ptr<engine::AudioClip> sound;
    engine::Scene scene;
    engine::Handle<SceneRoot> root;
    bool sceneResolved = false;
    bool bound = false;
    engine::Event<engine::Scene> SceneReady;
    engine::Event<engine::Scene> Completed;

  protected:
    // Find the scene's root once the scene is loaded, and enable its animator.
    void ResolveRoot();
};

}  // namespace orvo
