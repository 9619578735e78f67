/*
 * Registers a builder that assembles the start scene in code, and logs when that scene reports
 * ready. Register has to run before GameApp::OnStart asks for the scene by name.
 */
#include "game/flow/StartScreen.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/util/Debug.h"
#include "framework/ui/TextLabel.h"
#include "game/flow/GameApp.h"

namespace game {

void StartScreenRoot::OnSceneReady(const std::any& data) {
    ScreenRoot::OnSceneReady(data);
    engine::Debug::Log("StartScreen: ready");
}

void StartScreen::Register() {
    const std::string name(GameApp::kDefaultStartScene);
    // The builder can run after Register has returned, so it captures the name by value; a
    // reference would dangle.
    engine::SceneManager::RegisterScene(name, [name](engine::Scene) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<engine::RectTransform>();
        auto* canvas = object->AddComponent<engine::Canvas>();
        engine::GameObject* text = engine::GameObject::Create(std::string(kLabelName));
        text->transform().SetParent(&object->transform(), false);
        text->AddComponent<orvo::TextLabel>()->SetText(std::string(kText));
        object->AddComponent<StartScreenRoot>()->canvas = canvas;
    });
}

}  // namespace game
