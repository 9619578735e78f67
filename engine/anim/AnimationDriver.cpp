#include "engine/anim/AnimationDriver.h"

#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationCurveAsset.h"
#include "engine/anim/Animator.h"
#include "engine/core/Guarded.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Step a copy of the list: event handlers may enable or disable components while it runs.
// A component disabled by an earlier one's handler is skipped; destruction is deferred to the
// end of the frame, so every pointer copied stays valid.
template <class T>
void StepAll(const std::vector<T*>& enabled, std::vector<T*>& batch, float deltaTime) {
    batch.assign(enabled.begin(), enabled.end());
    for (T* component : batch) {
        if (!component->isActiveAndEnabled()) continue;
        Guarded([&] { component->Step(deltaTime); }, "an animation");
    }
}

}  // namespace

AnimationDriver::AnimationDriver(Runtime& runtime) : runtime_(runtime) {
    AnimationCurveAsset::RegisterLoaders();
    hook_ = runtime_.AddHook(FramePhase::Animate, [this] { Frame(); });
}

AnimationDriver::~AnimationDriver() {
    // The runtime may already be gone when the driver outlives it.
    if (Runtime::Current() == &runtime_) runtime_.RemoveHook(hook_);
}

void AnimationDriver::Frame() {
    static std::vector<Animator*> animators;
    static std::vector<Animation*> animations;
    const float deltaTime = Time::deltaTime();
    StepAll(Animator::Enabled(), animators, deltaTime);
    StepAll(Animation::Enabled(), animations, deltaTime);
}

}  // namespace engine
