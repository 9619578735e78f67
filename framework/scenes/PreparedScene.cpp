/*
 * Pairs the request that loads a scene with the one that later shows it, and keeps a shared list
 * of pairs awaiting their turn. Completing the load passes the scene handle across; a poll then
 * moves pairs that are both ready and loaded off the list and gives their show requests to the
 * director.
 */
#include "framework/scenes/PreparedScene.h"

#include "framework/scenes/SceneDirector.h"

namespace orvo {

PreparedScene::PreparedScene(std::type_index rootType, std::string_view sceneName)
    : type(rootType),
      loadRequest(std::make_shared<SceneLoader>()),
      showRequest(std::make_shared<SceneShowRequest>()) {
    if (sceneName.empty()) {
        throw engine::ArgumentException(std::string("PreparedScene: the root type '") +
                                        rootType.name() + "' names an empty scene");
    }
    loadRequest->name = std::string(sceneName);
    const std::weak_ptr<SceneShowRequest> show = showRequest;
    // The director merges the loaded scene into a uniquely named one before it raises Completed,
    // so the handle passed on is the merged scene's.
    loadRequest->AddLoadedHandler([show](engine::Scene loaded) {
        if (const auto request = show.lock()) request->SetSceneHandle(loaded);
    });
}

std::vector<std::shared_ptr<PreparedScene>>& PreparedScene::Pending() {
    static std::vector<std::shared_ptr<PreparedScene>> pending;
    return pending;
}

void PreparedScene::PollPending() {
    SceneDirector* director = SceneDirector::Instance();
    // Without a director nothing leaves the list, so ready entries wait for a later poll.
    if (director == nullptr) return;
    // Taken out before running: a request's start may add to the list.
    std::vector<std::shared_ptr<PreparedScene>> due;
    std::erase_if(Pending(), [&](const std::shared_ptr<PreparedScene>& prepared) {
        if (!prepared || !prepared->ready || !prepared->showRequest->Scene().isLoaded())
            return false;
        due.push_back(prepared);
        return true;
    });
    for (const auto& prepared : due)
        director->Run(prepared->showRequest, "PreparedScene::PollPending");
}

}  // namespace orvo
