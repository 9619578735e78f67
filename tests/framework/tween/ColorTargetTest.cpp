/*
 * Runs a fading action on four target adapters, each of which passes colour reads and writes on to
 * a component of the same game object. A table says, for each adapter, how to build it, how to
 * read the component's colour directly and how to fetch the component, so the same checks run for
 * each kind. The fixture adds a driver behaviour that updates the shared action manager as the
 * engine steps its frames. One test follows a fade to its end; the other destroys the component
 * under a running fade.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/RawImage.h"
#include "engine/util/Debug.h"
#include "framework/tween/ActionManager.h"
#include "framework/tween/GraphicTarget.h"
#include "framework/tween/IntervalAction.h"
#include "framework/tween/RendererTarget.h"
#include "framework/tween/SpriteRendererTarget.h"
#include "framework/tween/Tk2dSpriteTarget.h"
#include "tests/support/EngineTest.h"

namespace orvo {
namespace {

class ActionDriver : public engine::MonoBehaviour {
  public:
    void Update() override { ActionManager::Instance().Update(); }
};

// Fades the target's colour to its alpha 0 over the duration, reading the start colour.
class FadeOut : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;
    // The base call comes first so that the target is in place when Update later asks for
    // Target(). The start colour is read here and not at construction, so a fade begins from the
    // colour the target has when it starts.
    void StartWithTarget(ActionTarget& target) override {
        IntervalAction::StartWithTarget(target);
        from_ = target.GetColor();
    }
    void Update(float t) override {
        engine::Color c = from_;
        // Alpha is scaled by the progress still to go: a start alpha of 0.8 at t = 0.25 gives 0.6.
        c.a = from_.a * (1.0f - t);
        Target()->SetColor(c);
    }

  private:
    engine::Color from_;
};

// One adapter kind: how to add it with its component, and how to read the component's colour.
struct Adapter {
    const char* name;
    std::function<ActionTarget*(engine::GameObject&)> add;
    std::function<engine::Color(engine::GameObject&)> colour;
    std::function<engine::Component*(engine::GameObject&)> component;
};

class ColorTargetTest : public engine::EngineTest {
  protected:
    ColorTargetTest() {
        engine::GameObject::Create("driver")->AddComponent<ActionDriver>();
        StepFrames(1);
    }
};

std::vector<Adapter> Adapters() {
    return {
        {"RendererTarget",
         [](engine::GameObject& o) {
             auto* renderer = o.AddComponent<engine::SpriteRenderer>();
             // The colour is read back from the shared material, so each object gets a material of
             // its own; one used by several objects would mix their colours.
             renderer->SetSharedMaterial(
                 std::make_shared<engine::Material>(std::make_shared<engine::Shader>("Test", "")));
             return o.AddComponent<RendererTarget>();
         },
         [](engine::GameObject& o) {
             return o.GetComponent<engine::Renderer>()->sharedMaterial()->color();
         },
         [](engine::GameObject& o) { return o.GetComponent<engine::Renderer>(); }},
        {"SpriteRendererTarget",
         [](engine::GameObject& o) {
             o.AddComponent<engine::SpriteRenderer>();
             return o.AddComponent<SpriteRendererTarget>();
         },
         [](engine::GameObject& o) { return o.GetComponent<engine::SpriteRenderer>()->color(); },
         [](engine::GameObject& o) { return o.GetComponent<engine::SpriteRenderer>(); }},
        {"Tk2dSpriteTarget",
         [](engine::GameObject& o) {
             // The component is added as a Sprite but looked up below as a BaseSprite, since
             // GetComponent also finds a component by its base type.
             o.AddComponent<engine::Sprite>();
             return o.AddComponent<Tk2dSpriteTarget>();
         },
         [](engine::GameObject& o) { return o.GetComponent<engine::BaseSprite>()->color(); },
         [](engine::GameObject& o) { return o.GetComponent<engine::BaseSprite>(); }},
        {"GraphicTarget",
         [](engine::GameObject& o) {
             o.AddComponent<engine::RawImage>();
             return o.AddComponent<GraphicTarget>();
         },
         [](engine::GameObject& o) { return o.GetComponent<engine::Graphic>()->color(); },
         [](engine::GameObject& o) { return o.GetComponent<engine::Graphic>(); }},
    };
}

TEST_F(ColorTargetTest, EachAdapterReadsAndWritesItsComponentsColour) {
    for (const Adapter& adapter : Adapters()) {
        SCOPED_TRACE(adapter.name);
        engine::GameObject* object = engine::GameObject::Create(adapter.name);
        ActionTarget* target = adapter.add(*object);
        // Alpha starts at 1 so that the fade to 0 below has something to take away.
        target->SetColor({0.2f, 0.4f, 0.6f, 1.0f});
        EXPECT_EQ(adapter.colour(*object), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));
        EXPECT_EQ(target->GetColor(), engine::Color(0.2f, 0.4f, 0.6f, 1.0f));

        ActionManager::Instance().Run(*target, std::make_shared<FadeOut>(0.1f),
                                      ActionTimeMode::Scaled);
        // 0.2 s is twice the fade's length, which leaves room for the first frame, whose dt an
        // action does not count.
        StepSeconds(0.2);
        EXPECT_NEAR(adapter.colour(*object).a, 0.0f, 1e-5f);
        EXPECT_EQ(ActionManager::Instance().ActionCount(*target), 0);
    }
}

TEST_F(ColorTargetTest, ADestroyedComponentEndsTheActionInsteadOfCrashing) {
    for (const Adapter& adapter : Adapters()) {
        SCOPED_TRACE(adapter.name);
        engine::GameObject* object = engine::GameObject::Create(adapter.name);
        ActionTarget* target = adapter.add(*object);
        ActionManager::Instance().Run(*target, std::make_shared<FadeOut>(1.0f),
                                      ActionTimeMode::Scaled);
        // Two frames get the fade going before its component is taken away.
        StepFrames(2);
        // Only the component goes; the adapter stays on the object, so target can still be used
        // below.
        engine::Object::Destroy(adapter.component(*object));
        engine::LogCapture log;
        StepFrames(3);
        EXPECT_EQ(ActionManager::Instance().ActionCount(*target), 0);
        // The logged exception must contain this name, which the object carries too, so that a
        // reader of the log can tell which target failed.
        EXPECT_TRUE(log.Contains(engine::LogType::Exception, adapter.name));
        EXPECT_THROW(target->GetColor(), engine::NullReferenceException);
    }
}

}  // namespace
}  // namespace orvo
