/*
 * Builds the sample screens and dialogs in code and registers a builder under each scene name. A
 * builder makes a root object with a canvas, a "Panel" child that an optional function fills, an
 * animator on the shared controller, and the screen or dialog component. The data a scene is
 * opened with reaches OnSceneReady and becomes its title. A click on the first screen's button
 * queues the notice dialog, with the button's name as that data. The dialog and shade overrides
 * add counters around the base class behaviour.
 */
#include "content/SampleScenes.h"

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/gesture/ScreenTransformGesture.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/scene/SceneManager.h"
#include "engine/sprite/SlicedSprite.h"
#include "engine/sprite/SpriteCollection.h"
#include "engine/ui/Canvas.h"
#include "framework/scenes/DialogManager.h"
#include "framework/scenes/DialogRequest.h"
#include "framework/scenes/SceneRequests.h"
#include "framework/ui/BoxColliderScaler.h"
#include "framework/ui/Button.h"
#include "framework/ui/ButtonHandler.h"
#include "framework/ui/ScrollArea.h"
#include "framework/ui/SlicedScaler.h"

namespace content {

namespace {

// Accepts both forms a caller may store: a std::string, or a bare literal, which std::any keeps as
// const char*. The pointer form of any_cast returns null on a mismatch instead of throwing, so an
// empty any or another type ends as an empty text.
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
    // The path must match the name of the child that BuildRoot creates. With 0 to 1 over 0.2
    // seconds, both axes are at 0.5 after 0.1 seconds.
    for (const char* axis : {"localScale.x", "localScale.y"})
        clip->SetCurve("Panel", axis, engine::AnimationCurve::Linear(0.0f, from, t, to));
    // The event sits on the last key, so it is due only when the panel has reached its final
    // scale.
    clip->AddEvent({t, endEvent});
    return clip;
}

// One controller for every sample root: an idle first state, then the two transitions.
const std::shared_ptr<engine::AnimatorController>& SharedController() {
    // Built on the first call and then shared by the roots, so a change to this controller or its
    // clips affects the sample scenes together.
    static const std::shared_ptr<engine::AnimatorController> controller = [] {
        auto made = std::make_shared<engine::AnimatorController>("Sample Transitions");
        // This clip has no curves and no events, so it neither scales the panel nor reports an
        // end.
        auto idle = std::make_shared<engine::AnimationClip>("Idle");
        made->AddState("Idle", idle);
        made->AddState("Show", PanelClip("Show", 0.0f, 1.0f, "OnShown"));
        made->AddState("Hide", PanelClip("Hide", 1.0f, 0.0f, "OnHidden"));
        return made;
    }();
    return controller;
}

// The RectTransform is added before transform() is first used, because AddScrollList casts that
// transform to a RectTransform. Passing false to SetParent keeps the child's local placement
// relative to the parent.
engine::GameObject* AddChild(engine::GameObject& parent, const char* name) {
    engine::GameObject* child = engine::GameObject::Create(name);
    child->AddComponent<engine::RectTransform>();
    child->transform().SetParent(&parent.transform(), false);
    return child;
}

// The screen's button opens the notice dialog; its data is the button's name.
void AddNoticeButton(engine::GameObject& panel) {
    engine::GameObject* object = AddChild(panel, SampleScenes::NoticeButton);
    object->transform().SetLocalPosition({0.0f, -120.0f, 0.0f});
    object->AddComponent<orvo::Button>();
    auto* handler = object->AddComponent<orvo::ButtonHandler>();
    // The handler captures nothing and looks the manager up at each click, so it holds no pointer
    // that could go stale. Without a manager the click does nothing.
    handler->onClicked.Add([] {
        using Request = orvo::TypedDialogRequest<orvo::SceneShowRequest, orvo::SceneHideRequest>;
        if (orvo::DialogManager* dialogs = orvo::DialogManager::Instance())
            dialogs->Enqueue(std::make_shared<Request>(
                SampleScenes::Notice, std::any(std::string(SampleScenes::NoticeButton)), nullptr));
    });
}

// A vertically scrolling list panel in a 300x200 view: the panel's sliced sprite and its drag
// area both follow the rectangle the scroll area stretches over the view.
void AddScrollList(engine::GameObject& panel) {
    engine::GameObject* view = AddChild(panel, "Scroll View");
    // The cast is to a reference, so a view without a RectTransform would throw std::bad_cast here
    // rather than go on with a wrong size.
    dynamic_cast<engine::RectTransform&>(view->transform()).SetSizeDelta({300.0f, 200.0f});
    engine::GameObject* list = AddChild(*view, SampleScenes::ScrollList);
    list->AddComponent<engine::ScreenTransformGesture>();
    auto* sprite = list->AddComponent<engine::SlicedSprite>();
    // If the collection can't be loaded, the list is still built and scrolls, just without a panel
    // sprite assigned.
    if (auto ui = engine::SpriteCollection::Load("ui")) {
        sprite->SetSprite(ui, 0);
        // This call passes only a name, so it relies on the collection given in the line before.
        sprite->SetSprite("panel");
    }
    sprite->SetScale({2.0f, 2.0f, 1.0f});
    list->AddComponent<orvo::SlicedScaler>()->Reset();
    list->AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    list->AddComponent<orvo::BoxColliderScaler>()->Reset();
    auto* scroll = list->AddComponent<orvo::ScrollArea>();
    scroll->axes = orvo::ScrollArea::Vertical;
    // The zone is as wide as the view but 600 high against 200, which leaves 400 units to scroll
    // through.
    scroll->scrollZone = {0.0f, 0.0f, 300.0f, 600.0f};
    scroll->outOfBoundsZone = 40.0f;
}

// Root must offer canvas and animator fields. The panel is dressed before the animator and the
// root component are added, and a null dress leaves it empty.
template <class Root>
Root* BuildRoot(const char* name, void (*dress)(engine::GameObject& panel)) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->AddComponent<engine::RectTransform>();
    auto* canvas = object->AddComponent<engine::Canvas>();
    engine::GameObject* panel = AddChild(*object, "Panel");
    if (dress != nullptr) dress(*panel);
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetRuntimeAnimatorController(SharedController());
    auto* root = object->AddComponent<Root>();
    // These fields are set only after AddComponent returns, so code that Root runs while being
    // added can't use them yet.
    root->canvas = canvas;
    root->animator = animator;
    return root;
}

}  // namespace

// The base class handles the data first, then the title is taken from it.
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

// Counts each call, including those for which the base class returns false. Answer passes through
// here too, so its closes are counted as well.
bool SampleDialog::CloseWithResult(const std::any& result) {
    ++closeCount;
    return DialogBase::CloseWithResult(result);
}

// The counter moves only when BeginShow accepts the change; a refused call returns false and
// leaves it alone.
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
    // The scene data holds no callbacks: the builders wire what the scenes' widgets do.
    struct Built {
        const char* name;
        void (*dress)(engine::GameObject& panel);
    };
    for (const Built screen : {Built{SampleScenes::Screen, AddNoticeButton},
                               Built{SampleScenes::OtherScreen, nullptr}}) {
        // The entry is captured by value because the builder runs after this loop has ended. Its
        // name points to a string literal, so copying the pointer is enough.
        engine::SceneManager::RegisterScene(screen.name, [screen](engine::Scene) {
            BuildRoot<SampleScreen>(screen.name, screen.dress);
        });
    }
    for (const Built dialog :
         {Built{SampleScenes::Notice, AddScrollList}, Built{SampleScenes::Question, nullptr}}) {
        // The dialogs follow the same pattern with SampleDialog as the root, so the notice gets
        // the scroll list and the question an empty panel.
        engine::SceneManager::RegisterScene(dialog.name, [dialog](engine::Scene) {
            BuildRoot<SampleDialog>(dialog.name, dialog.dress);
        });
    }
}

}  // namespace content
