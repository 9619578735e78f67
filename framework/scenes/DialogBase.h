#pragma once

#include <any>
#include <memory>

#include "framework/scenes/SceneRoot.h"

namespace orvo {

class DialogRequest;

// The root of every dialog scene: its canvas draws through the host's dialog camera, it
// receives the request that opened it and closes itself with a result through the dialog
// manager. The game's dialogs derive from it and call the base operations first.
class DialogBase : public SceneRoot {
  public:
    void Awake() override;
    // Bind the close request to this dialog and its unique scene.
    void OnSceneReady(const std::any& data) override;
    // Called each time the dialog has been shown (again).
    virtual void OnOpened() {}
    // Store the result and hand the request that takes the dialog away to the dialog manager.
    // Return false when the manager refused it (the dialog is not the one on screen, or is
    // already going away).
    virtual bool CloseWithResult(const std::any& result);

    // Close with the request's result; at most once, unless the manager refused the close.
    void Close();
    // The same as Close, for UI events.
    void Dismiss() { Close(); }

    std::shared_ptr<DialogRequest> request;
    bool closed = false;
};

}  // namespace orvo
