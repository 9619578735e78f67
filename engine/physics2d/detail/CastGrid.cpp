/*
 * Files fixtures for ray casts and box queries in two ways. CastGrid maps cells to the fixtures
 * whose boxes touch them; Insert and Remove edit that map, and the next look-up after denseStale_
 * is set flattens it through RebuildDense. MovingCastIndex sorts the pieces of fixtures by the x
 * centre of their boxes, so it needs Clear, the Adds and then Seal before a cast. Both work from
 * boxes taken when a fixture is added and do not follow it afterwards.
 */
#include "engine/physics2d/detail/CastGrid.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Bodies far beyond any level (a million metres) are filed at the edge rather than overflow.
constexpr float kCellLimit = 1.0e6f;
// Bounds of up to 4 million cells (a 2 km square) get a direct table.
constexpr std::int64_t kMaxDenseCells = std::int64_t{1} << 22;

}  // namespace

std::int32_t CastGrid::CellOf(float metres) {
    // Floor, not a plain cast: -0.25 belongs to cell -1, while truncation would put it in 0 with
    // 0.25.
    return static_cast<std::int32_t>(std::floor(std::clamp(metres, -kCellLimit, kCellLimit)));
}

b2AABB CastGrid::BoxOf(b2Fixture* fixture) const {
    const b2Shape* shape = fixture->GetShape();
    b2AABB box;
    shape->ComputeAABB(&box, fixture->GetBody()->GetTransform(), 0);
    // A chain shape has one child per edge; the box must cover them all or casts would miss some.
    for (int child = 1; child < shape->GetChildCount(); ++child) {
        b2AABB piece;
        shape->ComputeAABB(&piece, fixture->GetBody()->GetTransform(), child);
        box.Combine(piece);
    }
    return box;
}

template <class Visit>
void CastGrid::ForCells(const b2AABB& box, Visit&& visit) {
    const std::int32_t x0 = CellOf(box.lowerBound.x);
    const std::int32_t x1 = CellOf(box.upperBound.x);
    const std::int32_t y0 = CellOf(box.lowerBound.y);
    const std::int32_t y1 = CellOf(box.upperBound.y);
    for (std::int32_t x = x0; x <= x1; ++x) {
        for (std::int32_t y = y0; y <= y1; ++y)
            visit(x, y);
    }
}

void CastGrid::Insert(b2Fixture* fixture) {
    // A fixture that moved is taken out of its old cells first, so its old entries do not linger.
    if (Contains(fixture)) Remove(fixture);
    const b2AABB box = BoxOf(fixture);
    boxes_.emplace(fixture, box);
    denseStale_ = true;
    ForCells(box, [&](std::int32_t x, std::int32_t y) {
        cells_[Key(x, y)].fixtures.push_back(fixture);
        if (minX_ > maxX_) {
            minX_ = maxX_ = x;
            minY_ = maxY_ = y;
        }
        minX_ = std::min(minX_, x);
        maxX_ = std::max(maxX_, x);
        minY_ = std::min(minY_, y);
        maxY_ = std::max(maxY_, y);
    });
}

void CastGrid::Remove(b2Fixture* fixture) {
    const auto found = boxes_.find(fixture);
    if (found == boxes_.end()) return;
    // The box kept at Insert leads back to the cells used then; the current one may differ once
    // the body has moved.
    ForCells(found->second, [&](std::int32_t x, std::int32_t y) {
        const auto cell = cells_.find(Key(x, y));
        if (cell == cells_.end()) return;
        auto& list = cell->second.fixtures;
        list.erase(std::remove(list.begin(), list.end(), fixture), list.end());
        if (list.empty()) {
            cells_.erase(cell);
            denseStale_ = true;
        }
    });
    boxes_.erase(found);
    // The bounds stay as they are: too wide only costs a little walking.
}

void CastGrid::RebuildDense() const {
    denseStale_ = false;
    denseStart_.clear();
    flat_.clear();
    if (minX_ > maxX_) return;
    const std::int64_t width = std::int64_t{maxX_} - minX_ + 1;
    const std::int64_t height = std::int64_t{maxY_} - minY_ + 1;
    // denseStart_ stays empty here, which is how CellAt knows to ask the map.
    if (width * height > kMaxDenseCells) return;
    denseWidth_ = static_cast<std::size_t>(width);
    const auto cellCount = static_cast<std::size_t>(width * height);
    // Count per cell, turn the counts into starts, then fill.
    denseStart_.assign(cellCount + 1, 0);
    const auto indexOf = [&](std::uint64_t key) {
        const auto x = static_cast<std::int32_t>(static_cast<std::uint32_t>(key >> 32));
        const auto y = static_cast<std::int32_t>(static_cast<std::uint32_t>(key));
        return static_cast<std::size_t>(y - minY_) * denseWidth_ +
               static_cast<std::size_t>(x - minX_);
    };
    // Each count goes one slot to the right, so that the running sum gives starts: counts 2, 0, 3
    // are stored as 0, 2, 0, 3 and become 0, 2, 2, 5.
    for (const auto& [key, cell] : cells_)
        denseStart_[indexOf(key) + 1] = static_cast<std::uint32_t>(cell.fixtures.size());
    for (std::size_t i = 1; i <= cellCount; ++i)
        denseStart_[i] += denseStart_[i - 1];
    flat_.resize(denseStart_[cellCount]);
    for (const auto& [key, cell] : cells_)
        std::copy(cell.fixtures.begin(), cell.fixtures.end(),
                  flat_.begin() + static_cast<std::ptrdiff_t>(denseStart_[indexOf(key)]));
}

void CastGrid::Clear() {
    denseStale_ = true;
    cells_.clear();
    boxes_.clear();
    minX_ = minY_ = 0;
    maxX_ = maxY_ = -1;
}

void MovingCastIndex::Add(b2Fixture* fixture) {
    const b2Shape* shape = fixture->GetShape();
    for (int child = 0; child < shape->GetChildCount(); ++child) {
        b2AABB box;
        shape->ComputeAABB(&box, fixture->GetBody()->GetTransform(), child);
        // Casts start their search reach_ to the left of the ray. A box from x 2 to 5 has half 1.5
        // and centre 3.5, so a ray starting at 4.8 searches from 3.3 and still meets it.
        const float half = 0.5f * (box.upperBound.x - box.lowerBound.x);
        reach_ = std::max(reach_, half);
        entries_.push_back({box.lowerBound.x + half, box, fixture, child});
    }
}

void MovingCastIndex::Seal() {
    // Casts and queries find their first entry by binary search on centreX, which needs this
    // order.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.centreX < b.centreX; });
}

}  // namespace engine
