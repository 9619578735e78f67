// One frame's coroutine pass against the bare baseline: the same number of plain C++20
// coroutines resumed in a loop, with nothing around the resume.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <exception>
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

// 10,000 coroutines that each wait for the next frame, resumed by the scheduler's pass.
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

// The least a coroutine can cost: a frame that suspends unconditionally, owned by a handle.
struct BareTask {
    struct promise_type {
        BareTask get_return_object() noexcept {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
    };
    std::coroutine_handle<promise_type> frame;
};

BareTask BareTick(long long& ticks) {
    for (;;) {
        co_await std::suspend_always{};
        ++ticks;
    }
}

// The baseline: 10,000 bare coroutines resumed one after another.
void BM_BareCoroutineResume(benchmark::State& state) {
    long long ticks = 0;
    std::vector<std::coroutine_handle<>> frames;
    for (int i = 0; i < kCount; ++i) {
        frames.push_back(BareTick(ticks).frame);
        frames.back().resume();  // to the first wait, as the scheduler's start does
    }
    for (auto _ : state) {
        for (std::coroutine_handle<> frame : frames)
            frame.resume();
        benchmark::ClobberMemory();
    }
    for (std::coroutine_handle<> frame : frames)
        frame.destroy();
    benchmark::DoNotOptimize(ticks);
    state.SetItemsProcessed(state.iterations() * kCount);
}
BENCHMARK(BM_BareCoroutineResume);

}  // namespace

BENCHMARK_MAIN();
