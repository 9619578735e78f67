// ActionManager::Update stepping 1,000 running interval actions over 100 targets, and 10,000
// move-to actions on 10,000 targets, each against a bare loop that does the same arithmetic on
// plain structs. The move benchmarks count heap allocations made inside the timed loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/tween/ActionManager.h"
#include "framework/tween/IntervalAction.h"
#include "framework/tween/MoveToAction.h"
#include "tests/framework/tween/ActionFakes.h"
#include "tests/support/AllocationCounter.h"

namespace {

constexpr int kTargets = 100;
constexpr int kActionsPerTarget = 10;
constexpr float kDt = 1.0f / 60.0f;
// Long enough that no action ends while the benchmark runs.
constexpr float kDuration = 1.0e9f;

// Moves the target's local position from one point to another.
class MoveAction : public orvo::IntervalAction {
  public:
    MoveAction(engine::Vector3 from, engine::Vector3 to)
        : IntervalAction(kDuration), from_(from), to_(to) {}
    void Update(float t) override {
        Target()->SetLocalPosition(engine::Vector3::LerpUnclamped(from_, to_, t));
    }

  private:
    engine::Vector3 from_;
    engine::Vector3 to_;
};

void BM_ActionManagerUpdate(benchmark::State& state) {
    std::vector<orvo::testing::FakeTarget> targets(kTargets);
    orvo::ActionManager manager;
    for (int i = 0; i < kTargets * kActionsPerTarget; ++i) {
        const auto f = static_cast<float>(i);
        manager.Run(
            targets[i % kTargets],
            std::make_shared<MoveAction>(engine::Vector3{f, 0, 0}, engine::Vector3{0, f, 1}),
            orvo::ActionTimeMode::Scaled);
    }
    for (auto _ : state) {
        manager.Update(kDt, kDt);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(targets.data());
    state.SetItemsProcessed(state.iterations() * kTargets * kActionsPerTarget);
}
BENCHMARK(BM_ActionManagerUpdate);

// The same work without the manager: one struct per action, the same progress rule and lerp.
void BM_BareLoop(benchmark::State& state) {
    struct Move {
        engine::Vector3* position;
        engine::Vector3 from;
        engine::Vector3 to;
        float elapsed;
        float duration;
        bool firstTick;
    };
    std::vector<engine::Vector3> positions(kTargets);
    std::vector<Move> moves;
    for (int i = 0; i < kTargets * kActionsPerTarget; ++i) {
        const auto f = static_cast<float>(i);
        moves.push_back({&positions[i % kTargets], {f, 0, 0}, {0, f, 1}, 0.0f, kDuration, true});
    }
    for (auto _ : state) {
        for (Move& m : moves) {
            if (m.firstTick) {
                m.firstTick = false;
            } else {
                m.elapsed += kDt;
            }
            const float t = std::min(1.0f, m.elapsed / m.duration);
            *m.position = engine::Vector3::LerpUnclamped(m.from, m.to, t);
        }
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(positions.data());
    state.SetItemsProcessed(state.iterations() * kTargets * kActionsPerTarget);
}
BENCHMARK(BM_BareLoop);

// No move ends while the benchmark runs: at 1,000 targets a fast step runs 10^5 times and more,
// which would finish 1,000 s moves (60,000 steps) and leave the manager nothing to do.
constexpr float kMoveDuration = 1.0e6f;

engine::Vector3 MoveStart(int i) {
    const auto f = static_cast<float>(i);
    return {f, -f, 0.5f * f};
}
engine::Vector3 MoveDestination(int i) {
    const auto f = static_cast<float>(i);
    return {-f, 2.0f * f, 1.0f};
}

// Report the allocations made since `before`, per step of the timed loop.
void ReportAllocations(benchmark::State& state, long long before) {
    const long long made = engine::testing_support::AllocationCount() - before;
    state.counters["allocs_per_step"] =
        static_cast<double>(made) /
        static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

// One manager step of move-to actions, one per target, moving world positions.
void BM_ManagerStepOfMoves(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    std::vector<orvo::testing::FakeTarget> targets(static_cast<std::size_t>(count));
    orvo::ActionManager manager;
    for (int i = 0; i < count; ++i) {
        targets[static_cast<std::size_t>(i)].position = MoveStart(i);
        manager.Run(targets[static_cast<std::size_t>(i)],
                    std::make_shared<orvo::MoveToAction>(0, orvo::AxisMask::All, MoveDestination(i),
                                                         kMoveDuration),
                    orvo::ActionTimeMode::Scaled);
    }
    manager.Update(kDt, kDt);  // the first ticks
    const long long before = engine::testing_support::AllocationCount();
    for (auto _ : state) {
        manager.Update(kDt, kDt);
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(targets.data());
    state.SetItemsProcessed(state.iterations() * count);
}
// 10,000 is the case to judge; 1,000 fits the caches and shows the cost of dispatch alone.
BENCHMARK(BM_ManagerStepOfMoves)->Arg(10000)->Arg(1000);

// The same positions lerped from start to destination by a plain loop.
void BM_BareLerpOfMoves(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    struct Move {
        engine::Vector3 start;
        engine::Vector3 offset;
        float elapsed;
    };
    std::vector<engine::Vector3> positions(static_cast<std::size_t>(count));
    std::vector<Move> steps;
    for (int i = 0; i < count; ++i) {
        positions[static_cast<std::size_t>(i)] = MoveStart(i);
        steps.push_back({MoveStart(i), MoveDestination(i) - MoveStart(i), 0.0f});
    }
    const long long before = engine::testing_support::AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            Move& m = steps[static_cast<std::size_t>(i)];
            m.elapsed += kDt;
            const float t = std::min(1.0f, m.elapsed / kMoveDuration);
            positions[static_cast<std::size_t>(i)] = m.start + m.offset * t;
        }
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
    benchmark::DoNotOptimize(positions.data());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BareLerpOfMoves)->Arg(10000)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
