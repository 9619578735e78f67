#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/testing/HeadlessRuntime.h"
#include "timecontrol/TimeControlContent.h"
#include "timecontrol/clocks/Timekeeper.h"
#include "timecontrol/timeline/Timeline.h"

namespace {

// Delays in shuffled order, so scheduling never sees its input sorted.
std::vector<float> ShuffledDelays(int count) {
    std::vector<float> delays(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        delays[static_cast<std::size_t>(i)] = 0.001f * static_cast<float>(i + 1);
    std::mt19937 random(7);
    std::shuffle(delays.begin(), delays.end(), random);
    return delays;
}

timecontrol::Timeline* MakeTimeline() {
    timecontrol::RegisterTimeControlContent();
    timecontrol::Timekeeper::Instance();
    engine::GameObject* object = engine::GameObject::Create("scheduled");
    auto* timeline = object->AddComponent<timecontrol::Timeline>();
    timeline->SetMode(timecontrol::TimelineMode::Global);
    timeline->SetGlobalClockKey(std::string(timecontrol::WorldClockKey));
    return timeline;
}

// Scheduling n two-way occurrences at distinct future times on one timeline.
void BM_ScheduleOccurrences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<float> delays = ShuffledDelays(count);
    engine::HeadlessRuntime engine;
    timecontrol::Timeline* timeline = MakeTimeline();
    long long work = 0;
    for (auto _ : state) {
        for (float delay : delays)
            timeline->PlanTwoWay(
                true, [&work] { ++work; }, [&work] { --work; }, delay);
        state.PauseTiming();
        // Cancelling clears the schedule for the next round, outside the measurement.
        engine::Object::DestroyImmediate(&timeline->gameObject());
        timeline = MakeTimeline();
        state.ResumeTiming();
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ScheduleOccurrences)->RangeMultiplier(4)->Range(625, 160000)->Complexity();

// Running n occurrences forwards in one frame's trigger and undoing all of them in one rewind.
void BM_RunAndRewindOccurrences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::HeadlessRuntime engine;
    timecontrol::Timeline* timeline = MakeTimeline();
    long long work = 0;
    for (float delay : ShuffledDelays(count))
        timeline->PlanTwoWay(
            true, [&work] { ++work; }, [&work] { --work; }, delay);
    for (auto _ : state) {
        timeline->SetTime(100.0f);
        timeline->TriggerForwardOccurrences();
        timeline->SetTime(-1.0f);
        timeline->TriggerBackwardOccurrences();
    }
    benchmark::DoNotOptimize(work);
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_RunAndRewindOccurrences)->RangeMultiplier(4)->Range(625, 160000)->Complexity();

// The floor: sorting n times and calling n actions forwards and n undos backwards.
void BM_SortAndCallBaseline(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<float> delays = ShuffledDelays(count);
    long long work = 0;
    std::vector<std::pair<float, std::function<void()>>> forward;
    std::vector<std::function<void()>> backward(static_cast<std::size_t>(count),
                                                [&work] { --work; });
    for (auto _ : state) {
        forward.clear();
        for (float delay : delays)
            forward.emplace_back(delay, [&work] { ++work; });
        std::sort(forward.begin(), forward.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto& entry : forward)
            entry.second();
        for (auto it = backward.rbegin(); it != backward.rend(); ++it)
            (*it)();
    }
    benchmark::DoNotOptimize(work);
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SortAndCallBaseline)->RangeMultiplier(4)->Range(625, 160000)->Complexity();

}  // namespace

BENCHMARK_MAIN();
