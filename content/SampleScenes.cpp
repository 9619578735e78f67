#include "content/SampleScenes.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"

namespace content {

namespace {

std::string TextOf(const std::any& data) {
    if (const auto* text = std::any_cast<std::string>(&data)) return *text;
    if (const auto* chars = std::any_cast<const char*>(&data)) return *chars;
    return std::string();
}

// A clip scaling the panel from one size to another and sending the end event at its end.
std::shared_ptr<engine::AnimationClip> PanelClip(const char* name, float from, float to,
                                                 const char* endEvent) {
    auto clip = std::make_shared<engine::AnimationClip>(name);
    const float t = SampleScenes::TransitionSeconds;
    for (const char* axis : {"localScale.x", "localScale.y"})
        clip->SetCurve("Panel", axis, engine::AnimationCurve::Linear(0.0f, from, t, to));
    clip->AddEvent({t, endEvent});
    return clip;
}

// One controller for every sample root: an idle first state, then the two transitions.
const std::shared_ptr<engine::AnimatorController>& SharedController() {
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        auto made = std::make_shared<engine::AnimatorController>("Sample Transitions");
        auto idle = std::make_shared<engine::AnimationClip>("Idle");
        made->AddState("Idle", idle);
        made->AddState("Show", PanelClip("Show", 0.0f, 1.0f, "OnShown"));
        made->AddState("Hide", PanelClip("Hide", 1.0f, 0.0f, "OnHidden"));
        return made;
    }();
    return controller;
}

template <class Root>
Root* BuildRoot(const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->AddComponent<engine::RectTransform>();
    auto* canvas = object->AddComponent<engine::Canvas>();
    engine::GameObject* panel = engine::GameObject::Create("Panel");
    panel->AddComponent<engine::RectTransform>();
    panel->transform().SetParent(&object->transform(), false);
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(SharedController());
    auto* root = object->AddComponent<Root>();
    root->canvas = canvas;
    root->animator = animator;
    return root;
}

}  // namespace

void SampleScreen::OnSceneReady(const std::any& data) {
    ScreenRoot::OnSceneReady(data);
    title = TextOf(data);
}

void SampleDialog::OnSceneReady(const std::any& data) {
    DialogBase::OnSceneReady(data);
    title = TextOf(data);
}

void SampleDialog::OnOpened() {
    DialogBase::OnOpened();
    ++openedCount;
}

bool SampleShade::Show() {
    if (!BeginShow()) return false;
    ++showCount;
    return true;
}

bool SampleShade::Hide() {
    if (!BeginHide()) return false;
    ++hideCount;
    return true;
}

void RegisterSampleScenes() {
    for (const char* screen : {SampleScenes::Screen, SampleScenes::OtherScreen}) {
        engine::SceneManager::RegisterScene(
            screen, [screen](engine::Scene) { BuildRoot<SampleScreen>(screen); });
    }
    for (const char* dialog : {SampleScenes::Notice, SampleScenes::Question}) {
        engine::SceneManager::RegisterScene(
            dialog, [dialog](engine::Scene) { BuildRoot<SampleDialog>(dialog); });
    }
}

}  // namespace content
