// ActionManager::Update stepping 1,000 running interval actions over 100 targets, against a bare
// loop that does the same arithmetic on plain structs.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "framework/tween/ActionManager.h"
#include "framework/tween/IntervalAction.h"
#include "tests/framework/tween/ActionFakes.h"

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

}  // namespace

BENCHMARK_MAIN();
