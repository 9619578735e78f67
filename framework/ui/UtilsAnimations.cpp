// The tween-built animations of Utils. They live beside the text label, which they create, and
// on top of the tweens they run, so that framework/core/Utils.cpp needs neither.
#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "framework/core/Utils.h"
#include "framework/tween/ActionMasks.h"
#include "framework/tween/ColorToAction.h"
#include "framework/tween/DestroyAction.h"
#include "framework/tween/Eases.h"
#include "framework/tween/MoveByAction.h"
#include "framework/tween/ParallelAction.h"
#include "framework/tween/ScaleToAction.h"
#include "framework/tween/SequenceAction.h"
#include "framework/tween/TargetActions.h"
#include "framework/ui/TextLabel.h"

namespace orvo {
namespace {

// A quarter turn as the elastic period: a few quick, small overshoots.
constexpr float kSpringPeriod = 0.7853982f;
// Shared by the fade and the lift, so both end together and the label is removed just as it
// becomes fully transparent.
constexpr float kFloatSeconds = 1.5f;

// Both tags are stopped whichever one is starting, so a press and a pop never scale the same
// transform at once. Cutting one short leaves no lasting wrong size, because the steps scale to
// absolute values and both callers end at 1.
void RunScaleTween(engine::Component& target, int tag, ActionList steps) {
    engine::Transform& transform = target.transform();
    TransformActions::StopActionByTag(transform, Utils::kPopTag);
    TransformActions::StopActionByTag(transform, Utils::kPressTag);
    auto sequence = std::make_shared<SequenceAction>(std::move(steps));
    // The tag is what lets a later press or pop find and stop this sequence.
    sequence->Tag = tag;
    TransformActions::RunAction(transform, std::move(sequence), ActionTimeMode::Default);
}

}  // namespace

// Shrinks to 0.8 in 0.1 s, then springs to 1 in 0.4 s. A target that rests at another x or y scale
// still ends at 1.
void Utils::PressAnimation(engine::Component& target) {
    RunScaleTween(target, kPressTag,
                  {std::make_shared<ScaleToAction>(0.8f, 0.8f, 0.1f),
                   std::make_shared<ElasticOutEase>(
                       std::make_shared<ScaleToAction>(1.0f, 1.0f, 0.4f), kSpringPeriod)});
}

void Utils::PopAnimation(engine::Component& target) {
    RunScaleTween(target, kPopTag,
                  {std::make_shared<ElasticInEase>(
                       std::make_shared<ScaleToAction>(1.2f, 1.2f, 0.3f), -kSpringPeriod),
                   std::make_shared<ElasticOutEase>(
                       std::make_shared<ScaleToAction>(1.0f, 1.0f, 0.4f), kSpringPeriod)});
}

// The caller gets no handle: the label's own sequence destroys the object after 1.5 s.
void Utils::FloatingText(const std::string& text, std::shared_ptr<engine::Font> font, int fontSize,
                         engine::Color color, engine::Vector3 position, float rise) {
    engine::GameObject* object = engine::GameObject::Create(std::string(kFloatingTextName));
    auto* label = object->AddComponent<TextLabel>();
    object->transform().SetPosition(position);
    label->SetFont(std::move(font));
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetText(text);
    // The end colour keeps red, green and blue, so only alpha changes and the fade needs no mesh
    // rebuild.
    auto fade =
        std::make_shared<ColorToAction>(ChannelMask::All, WithAlpha(color, 0.0f), kFloatSeconds);
    // The move is relative, so the label ends rise units from the position set above, covering
    // most of that early.
    auto lift = std::make_shared<ExponentialOutEase>(
        std::make_shared<MoveByAction>(kSpaceSelf, 0.0f, rise, kFloatSeconds));
    // Runs on the label rather than its transform, since the fade needs a target with a colour.
    label->RunAction(
        std::make_shared<SequenceAction>(ActionList{
            std::make_shared<ParallelAction>(ActionList{std::move(fade), std::move(lift)}),
            std::make_shared<DestroyAction>(object)}),
        ActionTimeMode::Default);
}

}  // namespace orvo
