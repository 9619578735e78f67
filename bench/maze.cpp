// The maze generator for a 60 x 60 maze against a bare recursive backtracker over the same grid,
// drawing from the same generator in the same way.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/util/Random.h"
#include "game/data/GameUtils.h"
#include "game/level/MazeGenerator.h"

namespace {

constexpr std::int32_t kSize = 60;

void MazeGeneratorGenerate(benchmark::State& state) {
    // Seeded once before the loop, so a run is repeatable while successive mazes continue the
    // sequence instead of repeating the first one.
    game::GameUtils::SharedRandom() = engine::Random(7);
    for (auto _ : state) {
        game::MazeGenerator maze(kSize, kSize);
        maze.Generate(0, 0);
        benchmark::DoNotOptimize(maze.GetCell(kSize - 1, kSize - 1)->GetDistance());
    }
}
BENCHMARK(MazeGeneratorGenerate)->Unit(benchmark::kMicrosecond);

// Walls as four bits a cell, visited flags and an explicit stack: the least a carver needs.
void BareBacktracker(benchmark::State& state) {
    engine::Random random(7);
    constexpr std::int32_t n = kSize * kSize;
    for (auto _ : state) {
        // Each cell starts with all four walls standing, and carving clears bits.
        std::vector<std::uint8_t> walls(n, 0xF);
        std::vector<std::uint8_t> visited(n, 0);
        std::vector<std::int32_t> distance(n, 0);
        std::vector<std::int32_t> stack;
        // A cell is pushed at most once, when it is marked visited, so room for n entries means no
        // push reallocates.
        stack.reserve(n);
        std::int32_t current = 0;
        // The start must be marked by hand, or a neighbour would offer it as a fresh cell.
        visited[0] = 1;
        for (;;) {
            // Cells are numbered column by column: cell 125 is c = 2, r = 5. A step of 1 changes r
            // and a step of kSize changes c.
            const std::int32_t c = current / kSize, r = current % kSize;
            std::array<std::int32_t, 4> next{};
            std::array<std::uint8_t, 4> side{};
            std::int32_t count = 0;
            auto offer = [&](std::int32_t cell, std::uint8_t bit) {
                if (!visited[cell]) {
                    next[count] = cell;
                    side[count++] = bit;
                }
            };
            // The edge tests stop steps from wrapping: cell 60 has r = 0, and cell 59 is in the
            // previous column. The order of the offers decides which neighbour a given draw
            // selects.
            if (r > 0) offer(current - 1, 1);
            if (r < kSize - 1) offer(current + 1, 2);
            if (c < kSize - 1) offer(current + kSize, 8);
            if (c > 0) offer(current - kSize, 4);
            if (count > 0) {
                // A number is drawn even when only one neighbour is free, so every step forward
                // uses exactly one.
                const std::int32_t pick = random.Next(0, count);
                const std::int32_t cell = next[pick];
                const std::uint8_t bit = side[pick];
                walls[current] &= static_cast<std::uint8_t>(~bit);
                // The wall is cleared on both sides, so the two cells agree: 1 pairs with 2, and 4
                // with 8.
                const std::uint8_t opposite = bit == 1 ? 2 : bit == 2 ? 1 : bit == 4 ? 8 : 4;
                walls[cell] &= static_cast<std::uint8_t>(~opposite);
                // Counts steps along the carved passages from cell 0. Each cell is entered as new
                // only once, so the value is final.
                distance[cell] = distance[current] + 1;
                visited[cell] = 1;
                stack.push_back(cell);
                current = cell;
            } else if (!stack.empty()) {
                current = stack.back();
                stack.pop_back();
            } else {
                break;
            }
        }
        benchmark::DoNotOptimize(distance[n - 1]);
    }
}
BENCHMARK(BareBacktracker)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
