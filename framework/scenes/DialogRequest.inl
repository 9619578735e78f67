#pragma once

#include "framework/core/Game.h"

namespace orvo {

template <class TOpen, class TClose>
TypedDialogRequest<TOpen, TClose>::TypedDialogRequest(
    std::string sceneName, std::any userData, DialogCallback onResult, std::any defaultResult,
    SceneLoadedHandler opened, SceneLoadedHandler closed, const std::string* openSound,
    const std::string* closeSound) {
    name = std::move(sceneName);
    result = std::move(defaultResult);
    auto open = std::make_shared<TOpen>();
    open->name = name;
    open->data = std::move(userData);
    open->sound = ChooseSound(openSound, Game::DialogOpenSounds);
    if (opened) open->AddLoadedHandler(std::move(opened));
    open->AddLoadedHandler(OpenedHook());
    openRequest = std::move(open);
    auto close = std::make_shared<TClose>();
    close->name = name;
    close->sound = ChooseSound(closeSound, Game::DialogCloseSounds);
    if (closed) close->AddLoadedHandler(std::move(closed));
    closeRequest = std::move(close);
    callback = std::move(onResult);
}

}  // namespace orvo
