// Number text on hot paths (HUD counters, timers) against the bare standard conversions.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <string>

#include "engine/util/Formatter.h"
#include "engine/util/NumberFormatter.h"
#include "engine/util/NumberParser.h"

namespace {

void BM_ToCharsInt(benchmark::State& state) {
    std::int32_t value = 1234567;
    for (auto _ : state) {
        // The longest value, -2147483648, takes 11 characters, so 16 always suffice and the
        // conversion can't fail. No terminator is written, so the text is built up to result.ptr.
        char buffer[16];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value++);
        // Building the string is part of the measured time, so this baseline covers an owning text
        // and not just the digits.
        std::string text(buffer, result.ptr);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_ToCharsInt);

void BM_FormatInt(benchmark::State& state) {
    std::int32_t value = 1234567;
    for (auto _ : state)
        benchmark::DoNotOptimize(engine::NumberFormatter::ToString(value++));
}
BENCHMARK(BM_FormatInt);

void BM_FormatIntGrouped(benchmark::State& state) {
    std::int32_t value = 1234567;
    for (auto _ : state) {
        // The start value and step match the ungrouped run, so the two timings differ by the
        // format alone.
        benchmark::DoNotOptimize(engine::NumberFormatter::ToString(value++, "N0"));
    }
}
BENCHMARK(BM_FormatIntGrouped);

void BM_ToCharsFloatFixed2(benchmark::State& state) {
    float value = 12.345f;
    for (auto _ : state) {
        char buffer[32];
        // The first value, 12.345f, is stored slightly above 12.345 and gives "12.35". Adding
        // 0.01f stops changing the value at 262144, where floats lie 0.03125 apart, so the longest
        // text is nine characters and fits the buffer.
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
        std::string text(buffer, result.ptr);
        benchmark::DoNotOptimize(text);
        value += 0.01f;
    }
}
BENCHMARK(BM_ToCharsFloatFixed2);

void BM_FormatFloatF2(benchmark::State& state) {
    float value = 12.345f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::NumberFormatter::ToString(value, "F2"));
        value += 0.01f;
    }
}
BENCHMARK(BM_FormatFloatF2);

void BM_FormatFloatDefault(benchmark::State& state) {
    float value = 12.345f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::NumberFormatter::ToString(value));
        value += 0.01f;
    }
}
BENCHMARK(BM_FormatFloatDefault);

void BM_FromCharsDouble(benchmark::State& state) {
    const std::string text = "12345.6789";
    for (auto _ : state) {
        double value = 0;
        // The result code is dropped because the input is a fixed valid number; on a failure value
        // would keep the 0 set above.
        std::from_chars(text.data(), text.data() + text.size(), value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_FromCharsDouble);

void BM_ParseDouble(benchmark::State& state) {
    const std::string text = "12345.6789";
    for (auto _ : state) {
        double value = 0;
        engine::NumberParser::TryParse(text, value);
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_ParseDouble);

void BM_CompositeFormat(benchmark::State& state) {
    int value = 0;
    for (auto _ : state) {
        // Only the first argument changes from pass to pass; the format text and the 12 stay
        // fixed.
        benchmark::DoNotOptimize(engine::Format("{0} of {1:D2}", value++, 12));
    }
}
BENCHMARK(BM_CompositeFormat);

}  // namespace

// Supplies main, which runs the benchmarks registered above; --benchmark_filter picks some of them
// by name.
BENCHMARK_MAIN();
