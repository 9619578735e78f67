#include "framework/scenes/SceneRequests.h"

#include "engine/anim/Animator.h"
#include "framework/scenes/SceneRoot.h"

namespace orvo {

namespace {

// A root that cannot play the state is taken to have reached its end: shown or hidden.
void PlayOrFinish(SceneRoot& target, const std::string& state, bool hiddenAtEnd) {
    if (!target.PlayState(state)) target.hidden = hiddenAtEnd;
}

// Play a state on a root other than the request's own: its animator may have been disabled when
// its last request ended, and a disabled animator would never reach the end event.
void PlayOnOther(SceneRoot& other, const std::string& state, bool hiddenAtEnd) {
    other.SetAnimatorEnabled(true);
    PlayOrFinish(other, state, hiddenAtEnd);
}

// Disable the other root's animator again once its part is over, as its own requests would.
void ReleaseOther(SceneRoot* other) {
    if (other != nullptr && other->disableAnimator) other->SetAnimatorEnabled(false);
}

// A loaded, merged scene without a root: no root will ever report, so the request ends. A
// request that has not started has not looked for its root yet.
bool RootMissing(const SceneRequest& request) {
    return request.started && request.root.IsNull() && request.sceneResolved &&
           request.scene.isLoaded() &&
           (request.merged || request.bound || request.loadOperation == nullptr);
}

}  // namespace

void SceneLoader::SceneLoadStep() {
    SceneRequest::SceneLoadStep();
    if (state == SceneRequestState::Running && scene.isLoaded()) state = SceneRequestState::Done;
}

SceneShowRequest::SceneShowRequest(std::string sceneName, std::any userData, std::string show,
                                   SceneLoadedHandler completed, const std::string& soundName,
                                   bool disableInputWhileRunning)
    : SceneRequest(std::move(sceneName), std::move(userData), std::move(completed), soundName,
                   disableInputWhileRunning),
      showState(std::move(show)) {}

void SceneShowRequest::SceneLoadStep() {
    SceneRequest::SceneLoadStep();
    SceneRoot* target = root.Get();
    if (state == SceneRequestState::Running) {
        if (target != nullptr) {
            state = SceneRequestState::Transition;
            target->hidden = true;
            PlayOrFinish(*target, showState, false);
        } else if (RootMissing(*this)) {
            state = SceneRequestState::Done;
        }
    } else if (state == SceneRequestState::Transition) {
        if (target == nullptr || !target->hidden) state = SceneRequestState::Done;
    }
}

SceneHideRequest::SceneHideRequest(engine::Scene loadedScene, std::string hide,
                                   SceneLoadedHandler completed, const std::string& soundName,
                                   bool disableInputWhileRunning)
    : SceneRequest(loadedScene, std::move(completed), soundName, disableInputWhileRunning),
      hideState(std::move(hide)) {}

void SceneHideRequest::SceneLoadStep() {
    SceneRequest::SceneLoadStep();
    SceneRoot* target = root.Get();
    if (state == SceneRequestState::Running) {
        if (target != nullptr) {
            target->hidden = false;
            PlayOrFinish(*target, hideState, true);
            state = SceneRequestState::Transition;
        } else if (RootMissing(*this)) {
            state = SceneRequestState::Done;
        }
    } else if (state == SceneRequestState::Transition) {
        if (target == nullptr || target->hidden) state = SceneRequestState::Done;
    }
}

SceneSwapRequest::SceneSwapRequest(std::string sceneName, SceneRoot* leaving, std::string hide,
                                   std::string show, std::any userData,
                                   SceneLoadedHandler completed, const std::string& soundName,
                                   bool disableInputWhileRunning)
    : PairedSceneRequest(std::move(sceneName), std::move(userData), std::move(completed), soundName,
                         disableInputWhileRunning) {
    otherRoot = leaving;
    showState = std::move(show);
    hideState = std::move(hide);
}

void SceneSwapRequest::SetRootSpeed(float speed) {
    if (SceneRoot* target = root.Get()) {
        if (engine::Animator* played = target->animator.Get()) played->SetSpeed(speed);
    }
}

void SceneSwapRequest::SceneLoadStep() {
    SceneRequest::SceneLoadStep();
    SceneRoot* target = root.Get();
    if (state == SceneRequestState::Running) {
        if (!waiting) {
            // A leaving root that is gone or cannot play its hide counts as hidden already.
            if (SceneRoot* leaving = otherRoot.Get()) {
                leaving->hidden = false;
                PlayOnOther(*leaving, hideState, true);
            }
            waiting = true;
        }
        if (target != nullptr) {
            state = SceneRequestState::Transition;
            if (target->PlayState(showState)) SetRootSpeed(0.0f);
        } else if (RootMissing(*this)) {
            state = SceneRequestState::Done;
        }
        return;
    }
    if (state != SceneRequestState::Transition) return;
    if (waiting) {
        SceneRoot* leaving = otherRoot.Get();
        if (leaving != nullptr && !leaving->hidden) return;
        waiting = false;
        ReleaseOther(leaving);
        SetRootSpeed(1.0f);
        if (target != nullptr) {
            target->hidden = true;
            if (!target->PlayState(showState)) target->hidden = false;
        }
        return;
    }
    if (target == nullptr || !target->hidden) state = SceneRequestState::Done;
}

SceneReturnRequest::SceneReturnRequest(engine::Scene loadedScene, SceneRoot* returning,
                                       std::string show, std::string hide,
                                       SceneLoadedHandler completed, const std::string& soundName,
                                       bool disableInputWhileRunning)
    : PairedSceneRequest(loadedScene, std::move(completed), soundName, disableInputWhileRunning) {
    otherRoot = returning;
    showState = std::move(show);
    hideState = std::move(hide);
}

void SceneReturnRequest::SceneLoadStep() {
    SceneRequest::SceneLoadStep();
    SceneRoot* target = root.Get();
    SceneRoot* returning = otherRoot.Get();
    if (state == SceneRequestState::Running) {
        if (target == nullptr) {
            if (RootMissing(*this)) state = SceneRequestState::Done;
            return;
        }
        if (!waiting && !target->hidden) {
            waiting = true;
            if (returning != nullptr) returning->hidden = true;
            PlayOrFinish(*target, hideState, true);
        }
        if (target->hidden) state = SceneRequestState::Transition;
        return;
    }
    if (state != SceneRequestState::Transition) return;
    if (waiting) {
        // The other root's hidden was set when this request began; the show brings it back.
        waiting = false;
        if (returning != nullptr) PlayOnOther(*returning, showState, false);
    }
    if (returning == nullptr || !returning->hidden) {
        ReleaseOther(returning);
        state = SceneRequestState::Done;
    }
}

}  // namespace orvo
