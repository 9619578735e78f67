/*
 * Runs dialogs through loading, showing, hiding and closing, one transition at a time. The dialog
 * on screen is current, the scene request in progress is busy, and the others wait in queue, stack
 * or deferred. Step chooses the next move from these, and the scene requests report back through
 * handlers that clear busy only while it is still their own request. Update calls Step again
 * whenever nothing is shown or in progress, which is how the next dialog follows a closed or
 * failed one.
 */
#include "framework/scenes/DialogManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Guarded.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Debug.h"
#include "engine/util/Formatter.h"
#include "framework/core/Game.h"
#include "framework/core/SceneLookup.h"
#include "framework/scenes/DialogBase.h"
#include "framework/scenes/DialogShade.h"
#include "framework/scenes/SceneDirector.h"
#include "framework/scenes/SceneSound.h"

namespace orvo {

namespace {

// Runs guarded, so that a throwing callback does not break off the manager's own work halfway. The
// dialog is null when the request never got one.
void CallBack(const DialogRequest& request, DialogBase* dialog) {
    if (request.callback)
        engine::Guarded([&] { request.callback(dialog, request.result); }, "a dialog callback");
}

}  // namespace

DialogManager* DialogManager::Instance() {
    // Tested before the lookup, which could otherwise add a new manager to the host during
    // shutdown.
    if (Game::IsQuitting()) return nullptr;
    if (DialogManager* cached = instance_.Get()) return cached;
    DialogManager* found = FindOrInstantiateManager<DialogManager>();
    instance_ = found;
    return found;
}

void DialogManager::Update() {
    // Closing a dialog or failing to open one does not start the next; that happens here on a
    // later frame. When nothing waits, Step only repeats OnQueueEmpty, which does nothing once the
    // shade and the snapshot are off.
    if (current.IsNull() && busy == nullptr) Step();
}

void DialogManager::Enqueue(const RequestPtr& request) {
    if (request == nullptr) throw engine::ArgumentNullException("DialogManager::Enqueue: null");
    queue.push_back(request);
    Step();
}

void DialogManager::EnqueueDeferred(const RequestPtr& request) {
    if (request == nullptr)
        throw engine::ArgumentNullException("DialogManager::EnqueueDeferred: null");
    // A deferred dialog must not jump ahead of dialogs that are waiting or stacked.
    if (current.IsNull() && busy == nullptr && queue.empty() && stack.empty()) {
        Enqueue(request);
    } else {
        deferred.push_back(request);
    }
}

// Queued requests come first, then stacked dialogs, then deferred ones. Say A is on screen and B
// is enqueued: the first Step hides A onto the stack, OnDialogHidden steps again and loads B, and
// once B has closed, Update finds the queue empty and brings A back.
void DialogManager::Step() {
    if (queue.empty()) {
        if (!ResumeStacked() && !DequeueDeferred()) {
            OnQueueEmpty();
            return;
        }
    } else if (busy != nullptr) {
        // During a hide or a close the leaving dialog is still current, so the wait is silent; the
        // warning is for a load, when nothing is on screen.
        if (current.IsNull()) {
            engine::Debug::LogWarning(engine::Format(
                "DialogManager: the dialog '{0}' is still loading; the next one waits",
                busy->name));
        }
        return;
    } else if (!current.IsNull()) {
        // The queued request stays in the queue for now; it is taken out when the hide completes
        // and Step runs again.
        HideCurrentUnderNext();
        OnQueueEmpty();
        return;
    } else if (!DequeueNext()) {
        OnQueueEmpty();
        return;
    }
    ShowShade();
}

void DialogManager::HideCurrentUnderNext() {
    // The caller must have checked that there is a current dialog; it is used below without a
    // test.
    DialogBase* shown = current.Get();
    std::shared_ptr<SceneRequest> away =
        shown->request != nullptr ? shown->request->closeRequest : nullptr;
    SceneDirector* director = SceneDirector::Instance();
    if (away == nullptr || director == nullptr) {
        engine::Debug::LogWarning(
            engine::Format("DialogManager: the dialog '{0}' cannot be hidden under the next one",
                           shown->gameObject().name()));
        return;
    }
    // Both are set before the hide starts, so they are in place whenever its handler runs. The
    // handler steps on to the next dialog, and this one must be on the stack by then to be found
    // again. A refused hide undoes both.
    busy = away;
    stack.emplace_back(shown);
    engine::Handle<DialogBase> handle(shown);
    const SceneRequest* key = away.get();
    const engine::Handle<DialogManager> self(this);
    Hook(away, [self, handle, key](engine::Scene) {
        if (DialogManager* manager = self.Get()) manager->OnDialogHidden(handle, key);
    });
    if (!director->HideRoot(*shown, away)) {
        stack.pop_back();
        busy = nullptr;
    }
}

bool DialogManager::DequeueFrom(std::deque<RequestPtr>& from) {
    while (!from.empty()) {
        // Taken out before it is tried, so a request that cannot be opened is answered once and
        // not retried. A true result means that a load has started, not that the dialog is visible
        // yet.
        RequestPtr next = from.front();
        from.pop_front();
        if (SkipIfCancelled(next)) continue;
        if (LoadDialog(next)) return true;
    }
    return false;
}

bool DialogManager::SkipIfCancelled(const RequestPtr& request) {
    switch (request->cancelState) {
        case DialogCancelState::Dropped:
            return true;
        case DialogCancelState::Cancelled:
            // The request never reached a scene, so its callback gets no dialog, only the result
            // it holds so far.
            CallBack(*request, nullptr);
            return true;
        case DialogCancelState::Live:
        default:
            return false;
    }
}

bool DialogManager::LoadDialog(const RequestPtr& request) {
    const std::shared_ptr<SceneRequest> open = request->openRequest;
    SceneDirector* director = SceneDirector::Instance();
    if (open == nullptr || open->name.empty() || director == nullptr) {
        engine::Debug::LogError(engine::Format(
            "DialogManager: the dialog request '{0}' has nothing to open", request->name));
        // The caller still gets its answer when there is nothing to open, unless the request was
        // dropped without notice.
        if (request->cancelState != DialogCancelState::Dropped) CallBack(*request, nullptr);
        return false;
    }
    // Set before Load, since the handlers compare against busy and loading_ whenever they run.
    busy = open;
    loading_ = request;
    // Held weakly because the request owns the open request, which owns these handlers; a shared
    // pointer would close a cycle and keep all of them alive. The raw key is only compared, never
    // dereferenced.
    std::weak_ptr<DialogRequest> owner = request;
    const SceneRequest* key = open.get();
    const engine::Handle<DialogManager> self(this);
    open->AddReadyHandler([self, owner, key](engine::Scene scene) {
        if (DialogManager* manager = self.Get()) manager->OnDialogReady(owner, key, scene);
    });
    // A scene that never became ready (an unknown name, a failed load) ends its request
    // without SceneReady: the manager must not stay busy with it.
    open->AddLoadedHandler([self, owner, key](engine::Scene) {
        if (DialogManager* manager = self.Get()) manager->OnOpenEnded(owner, key);
    });
    director->Load(open);
    return true;
}

void DialogManager::OnDialogReady(const std::weak_ptr<DialogRequest>& owner,
                                  const SceneRequest* open, engine::Scene scene) {
    // Locked before loading_ is cleared, as that may be the last owner; this copy keeps the
    // request alive until the dialog takes it over.
    RequestPtr ready = owner.lock();
    if (busy.get() == open) busy = nullptr;
    if (loading_ == ready) loading_ = nullptr;
    if (ready == nullptr) return;
    DialogBase* dialog = FindInScene<DialogBase>(scene);
    ready->dialog = dialog;
    if (dialog != nullptr) {
        current = dialog;
        dialog->request = ready;
        return;
    }
    // No dialog will ever close to answer: the caller hears now, as for a dialog that failed.
    engine::Debug::LogError(
        engine::Format("DialogManager: the scene '{0}' of the dialog '{1}' has no dialog root",
                       scene.name(), ready->name));
    if (ready->cancelState != DialogCancelState::Dropped) CallBack(*ready, nullptr);
}

void DialogManager::OnOpenEnded(const std::weak_ptr<DialogRequest>& owner,
                                const SceneRequest* open) {
    // After a successful open, OnDialogReady has already cleared busy, so this returns here and
    // only a failed open goes on.
    if (busy.get() != open) return;
    busy = nullptr;
    RequestPtr failed = owner.lock();
    if (loading_ == failed) loading_ = nullptr;
    if (failed == nullptr) return;
    engine::Debug::LogError(
        engine::Format("DialogManager: the dialog '{0}' could not be opened", failed->name));
    if (failed->cancelState != DialogCancelState::Dropped) CallBack(*failed, nullptr);
    // With nothing else waiting, the shade raised for this load is lowered again.
    OnQueueEmpty();
}

bool DialogManager::ResumeStacked() {
    // The dialog hidden last comes back first. Entries whose dialog has been destroyed or has no
    // request are skipped.
    while (!stack.empty()) {
        engine::Handle<DialogBase> handle = stack.back();
        stack.pop_back();
        DialogBase* dialog = handle.Get();
        if (dialog == nullptr || dialog->request == nullptr) continue;
        // A copy, so the request outlives whatever the callback or the unload does to the dialog.
        const RequestPtr request = dialog->request;
        if (request->cancelState == DialogCancelState::Live) {
            current = dialog;
            SceneDirector* director = SceneDirector::Instance();
            if (director != nullptr && request->openRequest != nullptr)
                director->ShowRoot(*dialog, request->openRequest);
            return true;
        }
        // Cancelled while stacked: it is not shown again, and not made current while its scene
        // unloads (that would hold the manager until the unload ends).
        if (request->cancelState == DialogCancelState::Cancelled) CallBack(*request, dialog);
        const engine::Scene scene = dialog->gameObject().scene();
        if (scene.isLoaded()) engine::SceneManager::UnloadSceneAsync(scene);
    }
    return false;
}

bool DialogManager::CloseWith(DialogBase& dialog, const std::shared_ptr<SceneRequest>& away) {
    if (away == nullptr) throw engine::ArgumentNullException("DialogManager::CloseWith: null");
    // A second close while the first is running ends here, as does a close of a dialog hidden on
    // the stack.
    if (busy != nullptr || current.Get() != &dialog) {
        engine::Debug::LogWarning(engine::Format(
            "DialogManager: the dialog '{0}' cannot close now: {1}", dialog.gameObject().name(),
            busy != nullptr ? "a dialog transition is running" : "it is not the one on screen"));
        return false;
    }
    SceneDirector* director = SceneDirector::Instance();
    if (director == nullptr) return false;
    engine::Handle<DialogBase> handle(&dialog);
    std::weak_ptr<DialogRequest> owner = dialog.request;
    const SceneRequest* key = away.get();
    const engine::Handle<DialogManager> self(this);
    Hook(away, [self, handle, owner, key](engine::Scene) {
        if (DialogManager* manager = self.Get()) manager->OnDialogClosed(handle, owner, key);
    });
    // Busy blocks further transitions until OnDialogClosed. If the director refuses, it is
    // released and the dialog stays current and can be closed later.
    busy = away;
    if (!director->Activate(away)) {
        busy = nullptr;
        return false;
    }
    // Called as the close starts, so the shade can go together with the last dialog instead of
    // waiting for its scene to unload.
    OnQueueEmpty();
    return true;
}

// A dialog's close request serves both for hiding it and for closing it later. The handler from
// the earlier use is removed first, so that closing does not also run OnDialogHidden. Entries of
// requests that no longer exist are swept out on the way.
void DialogManager::Hook(const std::shared_ptr<SceneRequest>& request, SceneLoadedHandler handler) {
    std::erase_if(hooks_, [&](const auto& hook) {
        const std::shared_ptr<SceneRequest> hooked = hook.first.lock();
        if (hooked == request) request->RemoveLoadedHandler(hook.second);
        return hooked == nullptr || hooked == request;
    });
    hooks_.emplace_back(request, request->AddLoadedHandler(std::move(handler)));
}

void DialogManager::OnDialogHidden(const engine::Handle<DialogBase>& dialog,
                                   const SceneRequest* away) {
    // Cleared only if it is still this dialog, so a late handler cannot wipe out another one. Step
    // then loads the request that the hide made room for.
    if (current == dialog) current = nullptr;
    if (busy.get() == away) busy = nullptr;
    Step();
}

void DialogManager::OnDialogClosed(const engine::Handle<DialogBase>& dialog,
                                   const std::weak_ptr<DialogRequest>& owner,
                                   const SceneRequest* away) {
    if (current == dialog) current = nullptr;
    if (busy.get() == away) busy = nullptr;
    const RequestPtr request = owner.lock();
    // The dialog may be gone by now, in which case the callback gets null along with the stored
    // result.
    if (request != nullptr && request->cancelState != DialogCancelState::Dropped)
        CallBack(*request, dialog.Get());
}

// The music follows the dialogs, not the shade: a host without a shade still hears its dialogs
// under the dialog snapshot.
void DialogManager::ShowShade() {
    DialogShade* cover = shade.Get();
    if (cover != nullptr && !cover->IsShown()) cover->Show();
    // The flag stays up from the first dialog to the last, so the snapshot is switched once and
    // not for each dialog in between.
    if (dialogSnapshot_) return;
    dialogSnapshot_ = true;
    SceneSound::DialogSnapshot(true);
}

void DialogManager::OnQueueEmpty() {
    // Only the waiting lists count here; a dialog that is on its way out does not hold the shade
    // up.
    if (!deferred.empty() || !queue.empty() || !stack.empty()) return;
    DialogShade* cover = shade.Get();
    if (cover != nullptr && cover->IsShown()) cover->Hide();
    if (!dialogSnapshot_) return;
    dialogSnapshot_ = false;
    SceneSound::DialogSnapshot(false);
}

void DialogManager::Cancel(const std::string& sceneName, bool notify) {
    for (auto* waiting : {&deferred, &queue}) {
        for (const RequestPtr& request : *waiting) {
            // Waiting requests are only marked. They stay in their list, and in its count, until
            // DequeueFrom reaches and skips them.
            if (request->name == sceneName) request->Cancel(notify);
        }
    }
    // Stacked dialogs are marked as well, and ResumeStacked unloads them when their turn comes.
    for (const engine::Handle<DialogBase>& handle : stack) {
        DialogBase* stacked = handle.Get();
        if (stacked != nullptr && stacked->request != nullptr &&
            stacked->request->name == sceneName)
            stacked->request->Cancel(notify);
    }
    if (busy != nullptr) {
        busy->AddReadyHandler([sceneName, notify](engine::Scene scene) {
            DialogBase* dialog = FindInScene<DialogBase>(scene);
            if (dialog != nullptr && dialog->request != nullptr &&
                dialog->request->name == sceneName)
                dialog->request->Cancel(notify);
        });
        return;
    }
    DialogBase* shown = current.Get();
    if (shown != nullptr && shown->request != nullptr && shown->request->name == sceneName) {
        // Marked before the close, because OnDialogClosed reads the state to decide whether the
        // callback runs.
        shown->request->Cancel(notify);
        shown->Close();
    }
}

}  // namespace orvo
