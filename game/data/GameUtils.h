#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/util/Random.h"

namespace game {

// The game's static utilities.
class GameUtils {
  public:
    GameUtils() = delete;

    // Return the generator of every random draw of the game core, created on first use (from
    // the clock, or from the default seed when one is set, so --seed fixes a run). Its own, not
    // the framework's, so framework draws do not shift the game's sequence.
    static engine::Random& SharedRandom();

    // Shuffle the list in place: for each index i in ascending order swap entry i with entry
    // Next(0, count). One draw per entry, so the draws for a seed depend only on the length.
    template <typename T>
    static void Shuffle(std::vector<T>& list);

    // Return the indices 0..count-1 in the order of the mode: 0 ascending, 1 descending,
    // 2 shuffled, 3 from the middle, 4 mode 3 reversed; any other mode ascending.
    static std::vector<std::int32_t> MakeOrder(std::int32_t count, std::int32_t mode);
};

template <typename T>
void GameUtils::Shuffle(std::vector<T>& list) {
    engine::Random& random = SharedRandom();
    const auto count = static_cast<std::int32_t>(list.size());
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t j = random.Next(0, count);
        using std::swap;
        swap(list[static_cast<std::size_t>(i)], list[static_cast<std::size_t>(j)]);
    }
}

}  // namespace game
