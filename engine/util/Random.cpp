/*
 * Produces repeatable pseudo-random numbers with a subtractive generator: each draw subtracts one
 * slot of a 55-entry table from another and stores the result back. Every public draw scales or
 * reduces that one integer stream, so the order and number of calls decide what comes later. The
 * static Range functions share a generator made on first use, while other instances keep their own
 * state. Unseeded generators take the default seed if one is set and a clock-based seed otherwise,
 * so set the default before creating them.
 */
#include "engine/util/Random.h"

#include <atomic>
#include <chrono>
#include <limits>
#include <mutex>
#include <string>

#include "engine/util/Exceptions.h"

namespace engine {
namespace {

constexpr std::int32_t kMBig = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMSeed = 161803398;

// The original's int arithmetic wraps silently; do the same without undefined behaviour.
std::int32_t Wrap(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

std::mutex& DefaultSeedMutex() {
    static std::mutex mutex;
    return mutex;
}
// Hold DefaultSeedMutex while using the returned reference. Both are function-local statics, so
// they are ready even during static initialisation elsewhere.
std::optional<std::int32_t>& DefaultSeedSlot() {
    static std::optional<std::int32_t> seed;
    return seed;
}

std::int32_t ClockSeed() {
    // Millisecond ticks like the original, plus a counter so generators made within the same
    // millisecond do not repeat each other's sequence.
    static std::atomic<std::uint32_t> counter{0};
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    // The multiplier is odd, so different counter values give different products modulo 2^32.
    const std::uint32_t mixed = static_cast<std::uint32_t>(ms) + counter.fetch_add(1) * 2654435761u;
    return static_cast<std::int32_t>(mixed);
}

// With a default seed set, every unseeded generator starts the same sequence.
std::int32_t SeedForUnseeded() {
    std::lock_guard lock(DefaultSeedMutex());
    return DefaultSeedSlot() ? *DefaultSeedSlot() : ClockSeed();
}

// The shared generator is made on first use, so a default seed set at start-up reaches it.
std::optional<Random>& SharedSlot() {
    static std::optional<Random> shared;
    return shared;
}

// The reference is valid until SetDefaultSeed destroys the generator, so do not store it.
Random& Shared() {
    std::optional<Random>& shared = SharedSlot();
    if (!shared) shared.emplace();
    return *shared;
}

}  // namespace

Random::Random() : Random(SeedForUnseeded()) {}

Random::Random(std::int32_t seed) {
    // Only the magnitude counts: seeds 5 and -5 give the same sequence. The lowest int has no
    // positive counterpart and is replaced by kMBig.
    const std::int32_t subtraction =
        seed == std::numeric_limits<std::int32_t>::min() ? kMBig : (seed < 0 ? -seed : seed);
    std::int32_t mj = kMSeed - subtraction;
    seedArray_[55] = mj;
    std::int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // 21 and 55 share no factor, so i from 1 to 54 visits slots 1 to 54 once each, starting
        // 21, 42, 8. Slot 55 is already set and slot 0 stays unused.
        const int ii = (21 * i) % 55;
        seedArray_[static_cast<std::size_t>(ii)] = mk;
        mk = Wrap(static_cast<std::int64_t>(mj) - mk);
        if (mk < 0) mk = Wrap(static_cast<std::int64_t>(mk) + kMBig);
        mj = seedArray_[static_cast<std::size_t>(ii)];
    }
    for (int k = 1; k < 5; ++k) {
        for (std::size_t i = 1; i < 56; ++i) {
            std::int32_t& slot = seedArray_[i];
            // The other index stays within 1..55: i = 1 reads slot 32 and i = 25 reads slot 1.
            // Later steps read slots already changed in this pass, so the order matters.
            slot = Wrap(static_cast<std::int64_t>(slot) - seedArray_[1 + (i + 30) % 55]);
            if (slot < 0) slot = Wrap(static_cast<std::int64_t>(slot) + kMBig);
        }
    }
    inext_ = 0;
    inextp_ = 21;
}

void Random::SetDefaultSeed(std::optional<std::int32_t> seed) {
    {
        std::lock_guard lock(DefaultSeedMutex());
        DefaultSeedSlot() = seed;
    }
    // The next Range call builds a new shared generator from the new seed, which also restarts its
    // sequence.
    SharedSlot().reset();
}

std::optional<std::int32_t> Random::DefaultSeed() {
    std::lock_guard lock(DefaultSeedMutex());
    return DefaultSeedSlot();
}

// Both indices advance together around 1..55, so the first draw uses slots 1 and 22.
std::int32_t Random::InternalSample() {
    if (++inext_ >= 56) inext_ = 1;
    if (++inextp_ >= 56) inextp_ = 1;
    std::int32_t value =
        Wrap(static_cast<std::int64_t>(seedArray_[static_cast<std::size_t>(inext_)]) -
             seedArray_[static_cast<std::size_t>(inextp_)]);
    // Keeps the result below kMBig, so Sample stays below 1.
    if (value == kMBig) --value;
    if (value < 0) value = Wrap(static_cast<std::int64_t>(value) + kMBig);
    seedArray_[static_cast<std::size_t>(inext_)] = value;
    return value;
}

double Random::Sample() {
    return InternalSample() * (1.0 / kMBig);
}

// Covers ranges wider than Sample has distinct values for. The second draw's parity picks the
// sign, and the shift and division map -2147483646..2147483646 to 0 up to just below 1.
double Random::SampleForLargeRange() {
    std::int32_t result = InternalSample();
    if (InternalSample() % 2 == 0) result = -result;
    double d = result;
    d += kMBig - 1;
    d /= 2.0 * static_cast<std::uint32_t>(kMBig) - 1;
    return d;
}

std::int32_t Random::Next() {
    return InternalSample();
}

std::int32_t Random::Next(std::int32_t maxValue) {
    if (maxValue < 0) {
        throw ArgumentOutOfRangeException("Random::Next: maxValue " + std::to_string(maxValue) +
                                          " is negative");
    }
    // Truncation excludes maxValue: a sample of 0.57 with maxValue 10 gives 5. For 0 the result is
    // 0.
    return static_cast<std::int32_t>(Sample() * maxValue);
}

std::int32_t Random::Next(std::int32_t minValue, std::int32_t maxValue) {
    if (minValue > maxValue) {
        throw ArgumentOutOfRangeException("Random::Next: minValue " + std::to_string(minValue) +
                                          " is above maxValue " + std::to_string(maxValue));
    }
    // The full int range spans 4294967295, which needs 64 bits.
    const std::int64_t range = static_cast<std::int64_t>(maxValue) - minValue;
    if (range <= kMBig) {
        return static_cast<std::int32_t>(Sample() * static_cast<double>(range)) + minValue;
    }
    return static_cast<std::int32_t>(
        static_cast<std::int64_t>(SampleForLargeRange() * static_cast<double>(range)) + minValue);
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
    // An empty or reversed range returns the minimum without a draw, where Next would throw on a
    // reversed one.
    if (minInclusive >= maxExclusive) return minInclusive;
    return Shared().Next(minInclusive, maxExclusive);
}

float Random::Range(float minInclusive, float maxInclusive) {
    // InternalSample gives 0..kMBig - 1 inclusive, so both ends of the range can come out.
    const double unit = Shared().InternalSample() / static_cast<double>(kMBig - 1);
    // The difference is taken in double because it can exceed the float range.
    return static_cast<float>(minInclusive +
                              (static_cast<double>(maxInclusive) - minInclusive) * unit);
}

double Random::NextDouble() {
    return Sample();
}

void Random::NextBytes(std::span<std::uint8_t> buffer) {
    // Each byte uses up one whole draw, so the buffer length sets how far the sequence moves.
    for (auto& byte : buffer)
        byte = static_cast<std::uint8_t>(InternalSample() % 256);
}

}  // namespace engine
