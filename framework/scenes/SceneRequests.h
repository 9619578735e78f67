#pragma once

#include <string>

#include "framework/scenes/SceneRequest.h"

namespace orvo {

// The framework's requests, told apart by when they are done. A transition whose root has no
// animator or no such state, or whose scene has no root, ends at once: nothing would ever
// report its end.

// Done as soon as its scene is loaded.
class SceneLoader : public SceneRequest {
  public:
    using SceneRequest::SceneRequest;
    void SceneLoadStep() override;
};

// Done when the root reports shown after its show state.
class SceneShowRequest : public SceneRequest {
  public:
    static constexpr const char* DefaultShowState = "Show";

    SceneShowRequest() = default;
    SceneShowRequest(std::string sceneName, std::any userData, std::string show,
                     SceneLoadedHandler completed, const std::string& soundName,
                     bool disableInputWhileRunning);
    void SceneLoadStep() override;

    std::string showState = DefaultShowState;
};

// Done when the root reports hidden after its hide state.
class SceneHideRequest : public SceneRequest {
  public:
    static constexpr const char* DefaultHideState = "Hide";

    SceneHideRequest() = default;
    SceneHideRequest(engine::Scene loadedScene, std::string hide, SceneLoadedHandler completed,
                     const std::string& soundName, bool disableInputWhileRunning);
    void SceneLoadStep() override;

    std::string hideState = DefaultHideState;
};

// A request that plays a transition on its own root and one on another root.
class PairedSceneRequest : public SceneRequest {
  public:
    using SceneRequest::SceneRequest;

    engine::Handle<SceneRoot> otherRoot;
    std::string showState;
    std::string hideState;
    bool waiting = false;
};

// Loads a new scene while another root leaves: the new scene waits on the first frame of its
// show state until the other root has hidden, then shows.
class SceneSwapRequest : public PairedSceneRequest {
  public:
    SceneSwapRequest(std::string sceneName, SceneRoot* leaving, std::string hide, std::string show,
                     std::any userData, SceneLoadedHandler completed, const std::string& soundName,
                     bool disableInputWhileRunning);
    void SceneLoadStep() override;

  private:
    void SetRootSpeed(float speed);
};

// This scene leaves, then another root comes back with its show state.
class SceneReturnRequest : public PairedSceneRequest {
  public:
    SceneReturnRequest(engine::Scene loadedScene, SceneRoot* returning, std::string show,
                       std::string hide, SceneLoadedHandler completed, const std::string& soundName,
                       bool disableInputWhileRunning);
    void SceneLoadStep() override;
};

}  // namespace orvo
