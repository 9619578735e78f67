/*
 * Holds the stepping and event logic the scene requests share. The director calls the step once
 * per pass: it starts the request, resolves the scene by name when no handle was given, then looks
 * for the root. Subclasses read that root and the state to decide when they are done. Handlers and
 * the root's own callback run guarded.
 */
#include "framework/scenes/SceneRequest.h"

#include "engine/core/Guarded.h"
#include "engine/scene/SceneManager.h"
#include "framework/core/Game.h"
#include "framework/core/SceneLookup.h"
#include "framework/scenes/SceneRoot.h"
#include "framework/scenes/SceneSound.h"

namespace orvo {

namespace {

// The handler every request's Completed starts with: input back on, whether or not the request
// switched it off. One handler object for all requests.
const SceneLoadedHandler& InputHandler() {
    static const SceneLoadedHandler handler = [](engine::Scene) {
        if (Game::IsQuitting()) return;
        if (Game* game = Game::Instance()) game->SetInputEnabled(true);
    };
    return handler;
}

}  // namespace

SceneRequest::SceneRequest() {
    // The other constructors delegate here, so input is back on before the caller's handler runs,
    // and that handler can switch it off again.
    Completed.Add(InputHandler());
}

SceneRequest::SceneRequest(std::string sceneName, std::any userData, SceneLoadedHandler completed,
                           const std::string& soundName, bool disableInputWhileRunning)
    : SceneRequest() {
    name = std::move(sceneName);
    if (completed) Completed.Add(std::move(completed));
    data = std::move(userData);
    disableInput = disableInputWhileRunning;
    if (!soundName.empty()) sound = SceneSound::Load(soundName);
}

SceneRequest::SceneRequest(engine::Scene loadedScene, SceneLoadedHandler completed,
                           const std::string& soundName, bool disableInputWhileRunning)
    : SceneRequest(loadedScene.name(), std::any(), std::move(completed), soundName,
                   disableInputWhileRunning) {
    scene = loadedScene;
    root = FindInScene<SceneRoot>(loadedScene);
    sceneResolved = true;
    bound = true;
}

void SceneRequest::SceneLoadStep() {
    // Step 1 only sets this flag; step 2 starts the request. The director resets started but not
    // this flag, so a request run again starts on its first step.
    if (!firstStepDone) {
        firstStepDone = true;
        return;
    }
    if (!started) {
        started = true;
        if (disableInput) {
            if (Game* game = Game::Instance()) game->SetInputEnabled(false);
        }
        SceneSound::Play(sound);
        if (SceneRoot* known = root.Get()) known->SetAnimatorEnabled(true);
    }
    // A pending load delays the lookup by name. A handle from SetSceneHandle skips it, which a
    // request without a name depends on.
    if (!sceneResolved && (loadOperation == nullptr || loadOperation->isDone())) {
        scene = engine::SceneManager::GetSceneByName(name);
        sceneResolved = true;
    }
    ResolveRoot();
}

void SceneRequest::ResolveRoot() {
    if (!root.IsNull() || !sceneResolved || !scene.isLoaded()) return;
    root = FindInScene<SceneRoot>(scene);
    // The start could not enable this animator, because the root was unknown then.
    if (SceneRoot* found = root.Get()) found->SetAnimatorEnabled(true);
}

void SceneRequest::SetRoot(SceneRoot* boundRoot) {
    bound = true;
    root = boundRoot;
    scene = boundRoot != nullptr ? boundRoot->gameObject().scene() : engine::Scene();
    sceneResolved = true;
}

void SceneRequest::SetSceneHandle(engine::Scene handle) {
    scene = handle;
    sceneResolved = true;
}

void SceneRequest::OnSceneReady(engine::Scene readyScene) {
    if (bound) return;
    engine::GuardedInvoke(SceneReady, "a scene-ready handler", readyScene);
    // The step before the merge has already looked for the root, so the data arrives in the same
    // pass, after the SceneReady handlers.
    if (SceneRoot* ready = root.Get()) {
        engine::Guarded([&] { ready->OnSceneReady(data); }, "a scene root's OnSceneReady");
    }
}

void SceneRequest::RaiseCompleted(engine::Scene completedScene) {
    if (Completed.HasHandlers())
        engine::GuardedInvoke(Completed, "a scene request's Completed handler", completedScene);
}

bool SceneRequest::SceneLost() const {
    // Until the scene is resolved, an invalid handle only means the load is pending; without the
    // first test the director would end such a request early.
    return sceneResolved && !scene.IsValid();
}

}  // namespace orvo
