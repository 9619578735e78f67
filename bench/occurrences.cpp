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

// Schedule a two-way occurrence per delay that counts work up and back down.
void PlanAll(timecontrol::Timeline& timeline, const std::vector<float>& delays, long long& work) {
    for (float delay : delays)
        timeline.PlanTwoWay(
            true, [&work] { ++work; }, [&work] { --work; }, delay);
}

// Run every occurrence forwards in one trigger and undo all of them in one rewind.
void RunAndRewind(timecontrol::Timeline& timeline) {
    timeline.SetTime(100.0f);
    timeline.TriggerForwardOccurrences();
    timeline.SetTime(-1.0f);
    timeline.TriggerBackwardOccurrences();
}

// Start the next round on a fresh timeline, outside the measurement: destroying the old one
// clears its schedule.
void Renew(benchmark::State& state, timecontrol::Timeline*& timeline) {
    state.PauseTiming();
    engine::Object::DestroyImmediate(&timeline->gameObject());
    timeline = MakeTimeline();
    state.ResumeTiming();
}

// Rounds of scheduling n two-way occurrences at distinct future times on one timeline, each
// round then run and rewound when asked.
void ScheduleRounds(benchmark::State& state, bool runAndRewind) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<float> delays = ShuffledDelays(count);
    engine::HeadlessRuntime engine;
    timecontrol::Timeline* timeline = MakeTimeline();
    long long work = 0;
    for (auto _ : state) {
        PlanAll(*timeline, delays, work);
        if (runAndRewind) RunAndRewind(*timeline);
        Renew(state, timeline);
    }
    benchmark::DoNotOptimize(work);
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ScheduleOccurrences(benchmark::State& state) {
    ScheduleRounds(state, false);
}
BENCHMARK(BM_ScheduleOccurrences)->RangeMultiplier(4)->Range(625, 160000)->Complexity();

// Running n occurrences forwards in one frame's trigger and undoing all of them in one rewind.
void BM_RunAndRewindOccurrences(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::HeadlessRuntime engine;
    timecontrol::Timeline* timeline = MakeTimeline();
    long long work = 0;
    PlanAll(*timeline, ShuffledDelays(count), work);
    for (auto _ : state)
        RunAndRewind(*timeline);
    benchmark::DoNotOptimize(work);
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count * 2);
}
BENCHMARK(BM_RunAndRewindOccurrences)->RangeMultiplier(4)->Range(625, 160000)->Complexity();

// The whole round the floor below stands for: scheduling n occurrences, running them forwards
// in one trigger and undoing them in one rewind.
void BM_ScheduleRunAndRewindOccurrences(benchmark::State& state) {
    ScheduleRounds(state, true);
}
BENCHMARK(BM_ScheduleRunAndRewindOccurrences)->RangeMultiplier(4)->Range(625, 160000)->Complexity();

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
