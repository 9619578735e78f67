#pragma once

// Internal to engine/physics2d: a uniform grid of fixtures for fast ray casts.

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine {

// Fixtures filed by the one-metre cells their boxes cover. Casts walk the cells along the ray
// in order and stop once the nearest hit lies behind them, so a short cast reads a handful of
// cells however many fixtures the level holds. Box2D's tree answers the same question by a
// descent through thousands of nested boxes.
class CastGrid {
  public:
    // File a fixture under its current world box; Remove takes it out again.
    void Insert(b2Fixture* fixture);
    void Remove(b2Fixture* fixture);
    bool Contains(b2Fixture* fixture) const { return boxes_.count(fixture) != 0; }
    void Clear();
    bool empty() const noexcept { return boxes_.empty(); }

    // Cast from p1 to p2 up to maxFraction; report(fixture, child, output) returns the new
    // maximum fraction like a Box2D ray-cast callback (-1 ignores, 0 stops). Return the final
    // maximum fraction.
    template <class Report>
    float RayCast(b2Vec2 p1, b2Vec2 p2, float maxFraction, Report&& report) const;
    // Call visit(fixture) once for each fixture filed under the cells the box covers.
    template <class Visit>
    void Query(const b2AABB& box, Visit&& visit) const;

  private:
    struct Cell {
        std::vector<b2Fixture*> fixtures;
    };
    static std::uint64_t Key(std::int32_t x, std::int32_t y) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) |
               static_cast<std::uint32_t>(y);
    }
    static std::int32_t CellOf(float metres);
    // Return the fixtures filed under cell (x, y).
    std::span<b2Fixture* const> CellAt(std::int32_t x, std::int32_t y) const {
        if (denseStale_) RebuildDense();
        if (!denseStart_.empty()) {
            if (x < minX_ || x > maxX_ || y < minY_ || y > maxY_) return {};
            const std::size_t index = static_cast<std::size_t>(y - minY_) * denseWidth_ +
                                      static_cast<std::size_t>(x - minX_);
            return {flat_.data() + denseStart_[index], denseStart_[index + 1] - denseStart_[index]};
        }
        const auto found = cells_.find(Key(x, y));
        if (found == cells_.end()) return {};
        return found->second.fixtures;
    }
    void RebuildDense() const;
    b2AABB BoxOf(b2Fixture* fixture) const;
    template <class Visit>
    void ForCells(const b2AABB& box, Visit&& visit);

    std::unordered_map<std::uint64_t, Cell> cells_;
    std::unordered_map<b2Fixture*, b2AABB> boxes_;
    // The cells in use lie within these bounds; casts are clipped to them.
    std::int32_t minX_ = 0, minY_ = 0, maxX_ = -1, maxY_ = -1;
    // A direct table over the bounds (a level's few thousand cells), rebuilt after cells come
    // or go; left empty when the bounds are too large for one, and the map answers instead.
    // Cell i's fixtures are flat_[denseStart_[i] .. denseStart_[i + 1]): one read of
    // adjacent memory per cell instead of a hash look-up and a list of its own.
    mutable std::vector<std::uint32_t> denseStart_;
    mutable std::vector<b2Fixture*> flat_;
    mutable std::size_t denseWidth_ = 0;
    mutable bool denseStale_ = true;
};

template <class Report>
float CastGrid::RayCast(b2Vec2 p1, b2Vec2 p2, float maxFraction, Report&& report) const {
    if (boxes_.empty()) return maxFraction;
    const b2Vec2 d = p2 - p1;
    // Clip the walk to the occupied cells: [enter, leave] of the ray's fraction.
    float enter = 0.0f;
    float leave = maxFraction;
    const float lo[2] = {static_cast<float>(minX_), static_cast<float>(minY_)};
    const float hi[2] = {static_cast<float>(maxX_ + 1), static_cast<float>(maxY_ + 1)};
    const float origin[2] = {p1.x, p1.y};
    const float step[2] = {d.x, d.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (step[axis] == 0.0f) {
            if (origin[axis] < lo[axis] || origin[axis] > hi[axis]) return maxFraction;
            continue;
        }
        float a = (lo[axis] - origin[axis]) / step[axis];
        float b = (hi[axis] - origin[axis]) / step[axis];
        if (a > b) std::swap(a, b);
        enter = std::max(enter, a);
        leave = std::min(leave, b);
    }
    if (enter > leave) return maxFraction;

    const b2Vec2 start = p1 + enter * d;
    std::int32_t x = CellOf(start.x);
    std::int32_t y = CellOf(start.y);
    const std::int32_t stepX = d.x > 0.0f ? 1 : -1;
    const std::int32_t stepY = d.y > 0.0f ? 1 : -1;
    // Fractions at which the ray crosses the next vertical and horizontal cell lines.
    const float inf = 3.0e38f;
    const float deltaX = d.x != 0.0f ? std::abs(1.0f / d.x) : inf;
    const float deltaY = d.y != 0.0f ? std::abs(1.0f / d.y) : inf;
    float nextX =
        d.x != 0.0f ? ((static_cast<float>(x) + (stepX > 0 ? 1.0f : 0.0f)) - p1.x) / d.x : inf;
    float nextY =
        d.y != 0.0f ? ((static_cast<float>(y) + (stepY > 0 ? 1.0f : 0.0f)) - p1.y) / d.y : inf;
    // Fixtures spanning several cells are tested once; past the small memory they are tested
    // again, which costs time but never a wrong answer.
    std::array<b2Fixture*, 32> tested;
    std::size_t testedCount = 0;
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    for (int guard = 0; guard < (1 << 22); ++guard) {
        {
            for (b2Fixture* fixture : CellAt(x, y)) {
                const auto testedEnd = tested.begin() + static_cast<std::ptrdiff_t>(testedCount);
                if (std::find(tested.begin(), testedEnd, fixture) != testedEnd) continue;
                if (testedCount < tested.size()) tested[testedCount++] = fixture;
                for (int child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                    input.maxFraction = maxFraction;
                    b2RayCastOutput output;
                    if (!fixture->RayCast(&output, input, child)) continue;
                    const float value = report(fixture, child, output);
                    if (value == 0.0f) return 0.0f;
                    if (value > 0.0f && value < maxFraction) maxFraction = value;
                }
            }
        }
        const float exit = std::min(nextX, nextY);
        // What lies beyond this cell is farther than the nearest hit or the end of the ray.
        if (exit >= maxFraction || exit > leave) break;
        if (nextX < nextY) {
            x += stepX;
            nextX += deltaX;
        } else {
            y += stepY;
            nextY += deltaY;
        }
    }
    return maxFraction;
}

template <class Visit>
void CastGrid::Query(const b2AABB& box, Visit&& visit) const {
    if (boxes_.empty()) return;
    const std::int32_t x0 = std::max(CellOf(box.lowerBound.x), minX_);
    const std::int32_t x1 = std::min(CellOf(box.upperBound.x), maxX_);
    const std::int32_t y0 = std::max(CellOf(box.lowerBound.y), minY_);
    const std::int32_t y1 = std::min(CellOf(box.upperBound.y), maxY_);
    std::vector<b2Fixture*> seen;
    for (std::int32_t x = x0; x <= x1; ++x) {
        for (std::int32_t y = y0; y <= y1; ++y) {
            for (b2Fixture* fixture : CellAt(x, y)) {
                if (std::find(seen.begin(), seen.end(), fixture) != seen.end()) continue;
                seen.push_back(fixture);
                visit(fixture);
            }
        }
    }
}

// The fixtures of moving bodies, sorted along x and rebuilt when they may have moved: a cast
// reads only those whose boxes reach across its x range.
class MovingCastIndex {
  public:
    void Clear() {
        entries_.clear();
        reach_ = 0.0f;
    }
    void Add(b2Fixture* fixture);
    // Sort after the adds.
    void Seal();

    // As CastGrid::RayCast.
    template <class Report>
    float RayCast(b2Vec2 p1, b2Vec2 p2, float maxFraction, Report&& report) const;
    // Call visit(fixture, child) for each piece whose box overlaps the box.
    template <class Visit>
    void Query(const b2AABB& box, Visit&& visit) const;

  private:
    struct Entry {
        float centreX;
        b2AABB box;
        b2Fixture* fixture;
        int child;
    };
    std::vector<Entry> entries_;
    float reach_ = 0.0f;  // the largest half width
};

template <class Report>
float MovingCastIndex::RayCast(b2Vec2 p1, b2Vec2 p2, float maxFraction, Report&& report) const {
    const b2Vec2 end = p1 + maxFraction * (p2 - p1);
    const b2Vec2 low = b2Min(p1, end);
    const b2Vec2 high = b2Max(p1, end);
    auto it = std::lower_bound(entries_.begin(), entries_.end(), low.x - reach_,
                               [](const Entry& entry, float x) { return entry.centreX < x; });
    b2RayCastInput input;
    input.p1 = p1;
    input.p2 = p2;
    for (; it != entries_.end() && it->centreX <= high.x + reach_; ++it) {
        const b2AABB& box = it->box;
        if (box.upperBound.x < low.x || box.lowerBound.x > high.x || box.upperBound.y < low.y ||
            box.lowerBound.y > high.y)
            continue;
        input.maxFraction = maxFraction;
        b2RayCastOutput output;
        if (!it->fixture->RayCast(&output, input, it->child)) continue;
        const float value = report(it->fixture, it->child, output);
        if (value == 0.0f) return 0.0f;
        if (value > 0.0f && value < maxFraction) maxFraction = value;
    }
    return maxFraction;
}

template <class Visit>
void MovingCastIndex::Query(const b2AABB& box, Visit&& visit) const {
    auto it = std::lower_bound(entries_.begin(), entries_.end(), box.lowerBound.x - reach_,
                               [](const Entry& entry, float x) { return entry.centreX < x; });
    for (; it != entries_.end() && it->centreX <= box.upperBound.x + reach_; ++it) {
        if (b2TestOverlap(it->box, box)) visit(it->fixture, it->child);
    }
}

}  // namespace engine
