/*
 * Connects the root of a dialog scene to the request that opened it. Awake sets up the canvas,
 * OnSceneReady prepares the close request, and Close sends the stored result through
 * CloseWithResult to the dialog manager. The closed flag spans that whole path and is lowered
 * again when the close does not go through.
 */
#include "framework/scenes/DialogBase.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Exceptions.h"
#include "engine/util/Formatter.h"
#include "framework/core/Game.h"
#include "framework/scenes/DialogManager.h"
#include "framework/scenes/DialogRequest.h"
#include "framework/scenes/SceneRequests.h"

namespace orvo {

void DialogBase::Awake() {
    SceneRoot::Awake();
    engine::Canvas* own = ResolveCanvas();
    // A dialog without a canvas is left alone; without a Game the camera stays as it was but the
    // plane distance is still set.
    if (own == nullptr) return;
    if (Game* game = Game::Instance()) own->worldCamera = game->dialogCamera;
    own->planeDistance = static_cast<float>(Game::DialogPlaneDistance);
}

void DialogBase::OnSceneReady(const std::any& data) {
    SceneRoot::OnSceneReady(data);
    if (request == nullptr || request->closeRequest == nullptr) return;
    if (request->openRequest != nullptr) request->closeRequest->name = request->openRequest->name;
    request->closeRequest->SetRoot(this);
}

void DialogBase::Close() {
    if (closed) return;
    // Raised before the virtual call below, so a Close made from inside CloseWithResult returns at
    // once instead of starting a second one.
    closed = true;
    if (request == nullptr) {
        closed = false;
        throw engine::NullReferenceException(engine::Format(
            "DialogBase::Close: the dialog '{0}' was not opened by the dialog manager",
            gameObject().name()));
    }
    // A close that was refused or failed leaves the dialog closable.
    bool accepted = false;
    try {
        accepted = CloseWithResult(request->result);
    } catch (...) {
        closed = false;
        throw;
    }
    if (!accepted) closed = false;
}

bool DialogBase::CloseWithResult(const std::any& result) {
    if (request == nullptr) {
        throw engine::NullReferenceException(engine::Format(
            "DialogBase::CloseWithResult: the dialog '{0}' was not opened by the dialog manager",
            gameObject().name()));
    }
    // Stored before the manager is asked, so it stays even when the close is refused. Coming from
    // Close this assigns the value to itself, which leaves it unchanged.
    request->result = result;
    std::shared_ptr<SceneRequest> away = request->closeRequest;
    if (away == nullptr) {
        if (request->openRequest == nullptr) {
            throw engine::NullReferenceException(engine::Format(
                "DialogBase::CloseWithResult: the request of dialog '{0}' has neither a close "
                "nor an open request",
                gameObject().name()));
        }
        // Without a close request of its own, the dialog is taken away by a loader made for the
        // scene it lives in.
        away = std::make_shared<SceneLoader>(gameObject().scene(), SceneLoadedHandler(),
                                             std::string(), true);
    }
    DialogManager* manager = DialogManager::Instance();
    // There is no manager while the app quits; the false result then makes Close lower its flag
    // again.
    return manager != nullptr && manager->CloseWith(*this, away);
}

}  // namespace orvo
