#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace engine {

// The class library's subtractive pseudo-random generator: a seed gives the same sequence as
// the original platform's generator with that seed, so seeded runs replay exactly. Not
// thread-safe; one generator belongs to one thread.
class Random {
  public:
    // Seed from the clock, or from the default seed when one is set (deterministic runs).
    Random();
    explicit Random(std::int32_t seed);

    // Set the seed that unseeded generators take from now on; nullopt returns to the clock.
    static void SetDefaultSeed(std::optional<std::int32_t> seed);
    static std::optional<std::int32_t> DefaultSeed();

    // The engine's shared generator (main thread only). It starts from the default seed, or the
    // clock without one, and starts over when the default seed is set.
    // Return an integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static std::int32_t Range(std::int32_t minInclusive, std::int32_t maxExclusive);
    // Return a float in [minInclusive, maxInclusive], both ends included.
    static float Range(float minInclusive, float maxInclusive);

    // Return a value in [0, 2147483647).
    std::int32_t Next();
    // Return a value in [0, maxValue) (0 for 0); a negative maxValue raises
    // ArgumentOutOfRangeException.
    std::int32_t Next(std::int32_t maxValue);
    // Return a value in [minValue, maxValue) (minValue when equal); minValue > maxValue raises
    // ArgumentOutOfRangeException.
    std::int32_t Next(std::int32_t minValue, std::int32_t maxValue);
    // Return a value in [0, 1).
    double NextDouble();
    // Fill the bytes with random values.
    void NextBytes(std::span<std::uint8_t> buffer);

  private:
    std::int32_t InternalSample();
    double Sample();
    double SampleForLargeRange();

    std::array<std::int32_t, 56> seedArray_{};
    int inext_ = 0;
    int inextp_ = 21;
};

}  // namespace engine
