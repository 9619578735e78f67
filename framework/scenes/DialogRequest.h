#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "framework/scenes/DialogBase.h"
#include "framework/scenes/SceneRequest.h"

namespace engine {
class AudioClip;
}

namespace orvo {

// Called with the dialog (null when the request never got one) and its result.
using DialogCallback = std::function<void(DialogBase* dialog, const std::any& result)>;

enum class DialogCancelState { Live = 0, Dropped = 1, Cancelled = 2 };

// Which dialog scene to open, the data for it and the callback for its result. The dialog
// manager opens it with openRequest and takes it away with closeRequest.
class DialogRequest {
  public:
    // The result a dialog reports when it closes without setting one: no value.
    static std::any DefaultResult() { return std::any(); }

    DialogRequest() : result(DefaultResult()) {}
    virtual ~DialogRequest() = default;

    // Cancel: with notify the callback still runs (with whatever dialog there is), else not.
    void Cancel(bool notify) {
        cancelState = notify ? DialogCancelState::Cancelled : DialogCancelState::Dropped;
    }

    std::string name;
    std::shared_ptr<SceneRequest> openRequest;
    std::shared_ptr<SceneRequest> closeRequest;
    std::any result;
    DialogCallback callback;
    engine::Handle<DialogBase> dialog;
    DialogCancelState cancelState = DialogCancelState::Live;

  protected:
    // Pick a request's sound: null name, a random clip of the host's list (or none); an empty
    // name, none; any other name, that clip.
    static std::shared_ptr<engine::AudioClip> ChooseSound(
        const std::string* soundName, const std::vector<std::shared_ptr<engine::AudioClip>>& pool);
    // The handler every dialog request's open request ends with: the dialog's OnOpened.
    static const SceneLoadedHandler& OpenedHook();
};

// A dialog request whose open and close requests are of the given request types.
template <class TOpen, class TClose>
class TypedDialogRequest : public DialogRequest {
  public:
    // A null sound name picks a random clip from the host's dialog sounds; empty plays none.
    TypedDialogRequest(std::string sceneName, std::any userData, DialogCallback onResult,
                       std::any defaultResult = DefaultResult(), SceneLoadedHandler opened = {},
                       SceneLoadedHandler closed = {}, const std::string* openSound = nullptr,
                       const std::string* closeSound = nullptr);
};

}  // namespace orvo

#include "framework/scenes/DialogRequest.inl"
