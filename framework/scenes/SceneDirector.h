#pragma once

#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/util/Event.h"
#include "framework/scenes/SceneRequest.h"

namespace orvo {

class SceneRoot;

enum class TransitionMode { Simultaneous = 0, LeaveFirst = 1, EnterFirst = 2 };

// Runs scene requests: starts their additive loads, steps each once a frame, gives every freshly
// loaded scene a unique name (so one scene can be open more than once) and completes requests
// that are done. Lives on the host object beside the other managers.
class SceneDirector : public engine::MonoBehaviour {
  public:
    using RequestPtr = std::shared_ptr<SceneRequest>;

    // Return the director, found or added on the host; null while the app quits.
    static SceneDirector* Instance();

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // Start an additive load of the request's scene. An empty name logs an error and starts
    // nothing; a name that cannot load logs and the request ends on the next pass.
    void Load(const RequestPtr& request);
    // Run the request on its loaded scene and unload the scene when it completes.
    bool Activate(const RequestPtr& request);
    // Run the request on its loaded scene, which stays when the request completes. False, with
    // an error naming the operation, when the scene is not loaded or the request runs already.
    bool Run(const RequestPtr& request, const char* operation = "Run");
    // Run the request after activating the root's object.
    bool ShowRoot(SceneRoot& target, const RequestPtr& request);
    // Run the request, then deactivate the root's object.
    bool HideRoot(SceneRoot& target, const RequestPtr& request);
    // Change scenes: the leaving request is activated (its scene unloads at its end) and the
    // entering one loaded, in the order the mode gives.
    void LoadWithTransition(const RequestPtr& leaving, const RequestPtr& entering,
                            TransitionMode mode);

    // Return whether the request is running.
    bool IsRunning(const SceneRequest& request) const;
    // Return the running requests in the order they were added.
    const std::vector<RequestPtr>& Requests() const { return requests; }

  private:
    // Put a completed or new request (back) into the list; false, with an error, when it is
    // running already: stepping one request twice a frame would break its transition.
    bool Enlist(const RequestPtr& request, const char* operation);
    void Complete(const RequestPtr& request);
    void CreateUniqueScene(SceneRequest& request);

    std::vector<RequestPtr> requests;
    engine::EventToken unloadedToken_;

    static inline engine::Handle<SceneDirector> instance_;
};

}  // namespace orvo
