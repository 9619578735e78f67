// 1,000 animators stepping (through a headless runtime's frame and its animation driver) a looping
// clip of three curves (x, y and scale) each frame, against a bare loop evaluating the same curves
// and writing the same transforms.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessRuntime.h"

namespace {

using namespace engine;

// Times the sampling of three curves and the writing of the results to 1,000 transforms, once by
// hand and once through Animator components. Both benchmarks build the same one-second clip and
// offset object i by i thousandths, so the objects spread over the loop and do not all sample the
// same moment. The bare loop reads the clip's curves itself, while the other steps a complete
// frame, so its time also holds whatever else the runtime does in one.
constexpr int kAnimators = 1000;
constexpr float kFrame = 1.0f / 60.0f;

AnimationCurve Bounce() {
    return AnimationCurve({Keyframe(0.0f, 0.0f, 0.0f, 4.0f), Keyframe(0.5f, 1.0f),
                           Keyframe(1.0f, 0.0f, -4.0f, 0.0f)});
}

std::shared_ptr<AnimationClip> Clip() {
    auto clip = std::make_shared<AnimationClip>("hop");
    // The bare loop picks curves by index, 0 for x, 1 for y and 2 for the scale, so these three
    // calls must keep their order.
    clip->SetCurve("", "localPosition.x", AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 10.0f));
    clip->SetCurve("", "localPosition.y", Bounce());
    clip->SetCurve("", "localScale.y", AnimationCurve::EaseInOut(0.0f, 1.0f, 1.0f, 1.2f));
    clip->wrapMode = WrapMode::Loop;
    return clip;
}

void BM_BareCurveLoop(benchmark::State& state) {
    // Here the runtime only backs the game objects; its frames are not stepped, so no engine work
    // enters the timing.
    HeadlessRuntime engine{kFrame};
    const auto clip = Clip();
    std::vector<Transform*> transforms;
    std::vector<double> times(kAnimators);
    for (int i = 0; i < kAnimators; ++i) {
        transforms.push_back(&GameObject::Create("Hopper")->transform());
        times[static_cast<std::size_t>(i)] = i * 0.001;
    }
    const auto& curves = clip->floatCurves();
    for (auto _ : state) {
        for (int i = 0; i < kAnimators; ++i) {
            double& time = times[static_cast<std::size_t>(i)];
            time += kFrame;
            // Wraps at the clip's length of one second: a time of 1.25 samples the curves at 0.25.
            const float t = static_cast<float>(std::fmod(time, 1.0));
            Transform& transform = *transforms[static_cast<std::size_t>(i)];
            transform.SetLocalPosition(
                Vector3(curves[0].curve.Evaluate(t), curves[1].curve.Evaluate(t), 0.0f));
            transform.SetLocalScale(Vector3(1.0f, curves[2].curve.Evaluate(t), 1.0f));
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_BareCurveLoop);

void BM_Animators(benchmark::State& state) {
    HeadlessRuntime engine{kFrame};
    auto controller = std::make_shared<AnimatorController>("hopper");
    controller->AddState("Hop", Clip());
    for (int i = 0; i < kAnimators; ++i) {
        auto* animator = GameObject::Create("Hopper")->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller);
        animator->Play("Hop", i * 0.001f);
    }
    for (auto _ : state)
        engine.StepFrames(1);
    state.SetItemsProcessed(state.iterations() * kAnimators);
}
BENCHMARK(BM_Animators);

}  // namespace

BENCHMARK_MAIN();
