#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "engine/core/CoroutineScheduler.h"

namespace {

constexpr int kCount = 10000;

engine::Coroutine Tick(long long& ticks) {
    for (;;) {
        co_await engine::NextFrame{};
        ++ticks;
    }
}

// One frame's coroutine pass over 10,000 coroutines that each wait for the next frame.
void BM_ResumeNextFrameCoroutines(benchmark::State& state) {
    engine::CoroutineScheduler scheduler;
    long long ticks = 0;
    for (int i = 0; i < kCount; ++i)
        scheduler.Start(Tick(ticks), static_cast<std::uint64_t>(i));
    engine::CoroutineClock clock;
    for (auto _ : state) {
        clock.time += 0.02;
        clock.realtime += 0.02;
        scheduler.BeginFrame(clock);
        scheduler.RunAfterUpdate();
    }
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_ResumeNextFrameCoroutines);

// The baseline: one loop over 10,000 std::function calls doing the same work.
void BM_CallStdFunctions(benchmark::State& state) {
    long long ticks = 0;
    std::vector<std::function<void()>> calls;
    calls.reserve(kCount);
    for (int i = 0; i < kCount; ++i)
        calls.emplace_back([&ticks] { ++ticks; });
    for (auto _ : state) {
        for (auto& call : calls)
            call();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_CallStdFunctions);

}  // namespace

BENCHMARK_MAIN();
