#include "framework/scenes/SceneDirector.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/resource/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "engine/util/Formatter.h"
#include "framework/core/Game.h"
#include "framework/scenes/SceneRoot.h"

namespace orvo {

namespace {

// Unique scene names: "Menu #1", "Menu #2"... never the plain name.
constexpr const char* kUniqueNameFormat = "{0} #{1}";

void RequireRequest(const SceneDirector::RequestPtr& request, const char* operation) {
    if (request == nullptr)
        throw engine::NullReferenceException(std::string("SceneDirector::") + operation +
                                             ": the request is null");
}

// A Completed handler that runs the partner request once through the operation. It owns the
// partner until then: the caller of a transition may hold neither request (both are often
// temporaries), and nobody else keeps the one that waits. Released after the run, so a request
// that completes again starts nothing twice.
template <class Operation>
SceneLoadedHandler RunOnce(engine::Handle<SceneDirector> director,
                           SceneDirector::RequestPtr partner, Operation operation) {
    return [director, partner = std::move(partner), operation](engine::Scene) mutable {
        const SceneDirector::RequestPtr next = std::move(partner);
        if (next != nullptr && director.Get() != nullptr) (director.Get()->*operation)(next);
    };
}

}  // namespace

SceneDirector* SceneDirector::Instance() {
    if (Game::IsQuitting()) return nullptr;
    if (SceneDirector* cached = instance_.Get()) return cached;
    SceneDirector* found = FindOrInstantiateManager<SceneDirector>();
    instance_ = found;
    return found;
}

void SceneDirector::Awake() {
    unloadedToken_ = engine::SceneManager::sceneUnloaded().Add(
        [](engine::Scene) { engine::Resources::UnloadUnusedAssets(); });
}

void SceneDirector::OnDestroy() {
    engine::SceneManager::sceneUnloaded().Remove(unloadedToken_);
}

bool SceneDirector::IsRunning(const SceneRequest& request) const {
    return std::any_of(requests.begin(), requests.end(),
                       [&](const RequestPtr& running) { return running.get() == &request; });
}

bool SceneDirector::Enlist(const RequestPtr& request, const char* operation) {
    RequireRequest(request, operation);
    if (IsRunning(*request)) {
        engine::Debug::LogError(
            engine::Format("SceneDirector::{0}: the request for scene '{1}' is already running",
                           operation, request->name));
        return false;
    }
    requests.push_back(request);
    request->state = SceneRequestState::Running;
    return true;
}

void SceneDirector::Load(const RequestPtr& request) {
    RequireRequest(request, "Load");
    if (request->name.empty()) {
        engine::Debug::LogError("SceneDirector::Load: the request has no scene name");
        return;
    }
    if (!Enlist(request, "Load")) return;
    request->loadOperation =
        engine::SceneManager::LoadSceneAsync(request->name, engine::LoadSceneMode::Additive);
    // Without an operation the scene resolves as missing on the first active step, and the
    // request ends there (input back on) instead of waiting forever.
}

bool SceneDirector::Activate(const RequestPtr& request) {
    if (!Run(request, "Activate")) return false;
    request->AddLoadedHandler([](engine::Scene finished) {
        if (finished.isLoaded()) engine::SceneManager::UnloadSceneAsync(finished);
    });
    return true;
}

bool SceneDirector::Run(const RequestPtr& request, const char* operation) {
    RequireRequest(request, operation);
    if (!request->scene.isLoaded()) {
        engine::Debug::LogError(
            engine::Format("SceneDirector::{0}: the scene '{1}' of the request is not loaded",
                           operation, request->name));
        return false;
    }
    if (!Enlist(request, operation)) return false;
    request->started = false;
    return true;
}

bool SceneDirector::ShowRoot(SceneRoot& target, const RequestPtr& request) {
    if (!Enlist(request, "ShowRoot")) return false;
    request->started = false;
    target.gameObject().SetActive(true);
    return true;
}

bool SceneDirector::HideRoot(SceneRoot& target, const RequestPtr& request) {
    if (!Enlist(request, "HideRoot")) return false;
    request->started = false;
    engine::Handle<engine::GameObject> object(&target.gameObject());
    request->AddLoadedHandler([object](engine::Scene) {
        if (engine::GameObject* hidden = object.Get()) hidden->SetActive(false);
    });
    return true;
}

void SceneDirector::LoadWithTransition(const RequestPtr& leaving, const RequestPtr& entering,
                                       TransitionMode mode) {
    RequireRequest(leaving, "LoadWithTransition");
    RequireRequest(entering, "LoadWithTransition");
    engine::Handle<SceneDirector> self(this);
    switch (mode) {
        case TransitionMode::Simultaneous:
            Activate(leaving);
            Load(entering);
            break;
        case TransitionMode::EnterFirst:
            entering->AddLoadedHandler(RunOnce(self, leaving, &SceneDirector::Activate));
            Load(entering);
            break;
        case TransitionMode::LeaveFirst:
        default:
            // Activate first, so the leaving scene's unload is asked for before the load.
            if (!Activate(leaving)) {
                // Nothing leaves: the new screen must still come.
                Load(entering);
                break;
            }
            leaving->AddLoadedHandler(RunOnce(self, entering, &SceneDirector::Load));
            break;
    }
}

void SceneDirector::Update() {
    // Requests added during the pass (by a Completed handler) are stepped in the same pass.
    for (std::size_t i = 0; i < requests.size();) {
        const RequestPtr request = requests[i];
        if (request->state == SceneRequestState::Done) {
            requests.erase(requests.begin() + static_cast<std::ptrdiff_t>(i));
            Complete(request);
            continue;
        }
        request->SceneLoadStep();
        if (request->started && request->SceneLost()) {
            engine::Debug::LogError(engine::Format(
                "SceneDirector: the scene '{0}' could not be loaded; its request ends",
                request->name));
            request->state = SceneRequestState::Done;
        } else if (request->loadOperation != nullptr && !request->merged &&
                   request->scene.isLoaded()) {
            CreateUniqueScene(*request);
        }
        ++i;
    }
}

void SceneDirector::Complete(const RequestPtr& request) {
    SceneRoot* target = request->root.Get();
    // Another request still playing on the same root (a dialog closed during its show) keeps the
    // animator: disabling it would freeze that transition before its end event.
    const bool rootStillPlaying = std::any_of(
        requests.begin(), requests.end(),
        [&](const RequestPtr& running) { return target != nullptr && running->root == target; });
    if (target != nullptr && target->disableAnimator && !rootStillPlaying)
        target->SetAnimatorEnabled(false);
    request->RaiseCompleted(request->scene);
}

void SceneDirector::CreateUniqueScene(SceneRequest& request) {
    std::string candidate;
    for (int n = 1;; ++n) {
        candidate = engine::Format(kUniqueNameFormat, request.name, n);
        if (!engine::SceneManager::GetSceneByName(candidate).IsValid()) break;
    }
    request.name = candidate;
    const engine::Scene unique = engine::SceneManager::CreateScene(candidate);
    engine::SceneManager::MergeScenes(request.scene, unique);
    request.scene = unique;
    request.sceneResolved = true;
    request.merged = true;
    request.OnSceneReady(unique);
}

}  // namespace orvo
