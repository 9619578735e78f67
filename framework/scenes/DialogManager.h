#pragma once

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/util/Event.h"
#include "framework/scenes/DialogRequest.h"

namespace orvo {

class DialogBase;
class DialogShade;
class SceneRequest;

// Shows dialogs one at a time over the shade: a dialog asked for while another is on screen
// hides that one on a stack until it has closed; a deferred dialog waits until none is open,
// queued or stacked. While dialogs are open the music runs under the dialog snapshot. Requests
// can be cancelled by scene name wherever they are. Lives on the host beside the other managers.
class DialogManager : public engine::MonoBehaviour {
  public:
    using RequestPtr = std::shared_ptr<DialogRequest>;

    // Return the manager, found or added on the host; null while the app quits.
    static DialogManager* Instance();

    void Update() override;

    // Show the dialog as soon as possible (over the one on screen).
    void Enqueue(const RequestPtr& request);
    // Show the dialog once no dialog is open, loading, queued or stacked.
    void EnqueueDeferred(const RequestPtr& request);
    // Take the dialog away with the scene request (its hide, then its scene's unload). Refused,
    // with a warning, unless the dialog is the one on screen and no hide or close is running.
    bool CloseWith(DialogBase& dialog, const std::shared_ptr<SceneRequest>& away);
    // Cancel every request of the scene name: with notify its callback still runs, else not.
    void Cancel(const std::string& sceneName, bool notify);

    // Queries.
    DialogBase* Current() const { return current.Get(); }
    const std::shared_ptr<SceneRequest>& Busy() const { return busy; }
    std::size_t QueuedCount() const { return queue.size(); }
    std::size_t DeferredCount() const { return deferred.size(); }
    std::size_t StackedCount() const { return stack.size(); }

    engine::Handle<DialogShade> shade;

  private:
    void Step();
    bool DequeueNext() { return DequeueFrom(queue); }
    bool DequeueDeferred() { return DequeueFrom(deferred); }
    bool DequeueFrom(std::deque<RequestPtr>& from);
    // True when the request was cancelled and must be dropped (calling back when asked to).
    static bool SkipIfCancelled(const RequestPtr& request);
    bool LoadDialog(const RequestPtr& request);
    // The open request's scene is ready: its dialog becomes current.
    void OnDialogReady(const std::weak_ptr<DialogRequest>& owner, const SceneRequest* open,
                       engine::Scene scene);
    // The open request ended; when it never became ready, the dialog could not be opened.
    void OnOpenEnded(const std::weak_ptr<DialogRequest>& owner, const SceneRequest* open);
    bool ResumeStacked();
    void HideCurrentUnderNext();
    void ShowShade();
    void OnQueueEmpty();
    // Make the handler the manager's only one on the scene request's Completed.
    void Hook(const std::shared_ptr<SceneRequest>& request, SceneLoadedHandler handler);
    void OnDialogHidden(const engine::Handle<DialogBase>& dialog, const SceneRequest* away);
    void OnDialogClosed(const engine::Handle<DialogBase>& dialog,
                        const std::weak_ptr<DialogRequest>& owner, const SceneRequest* away);

    // Whether the music was moved to the dialog snapshot for the dialogs now open.
    bool dialogSnapshot_ = false;
    std::deque<RequestPtr> deferred;
    std::deque<RequestPtr> queue;
    std::vector<engine::Handle<DialogBase>> stack;
    engine::Handle<DialogBase> current;
    std::shared_ptr<SceneRequest> busy;
    // The request being loaded: nothing else holds it until its dialog does, and its own
    // scene requests' handlers only hold it weakly (they belong to it).
    RequestPtr loading_;
    std::vector<std::pair<std::weak_ptr<SceneRequest>, engine::EventToken>> hooks_;

    static inline engine::Handle<DialogManager> instance_;
};

}  // namespace orvo
