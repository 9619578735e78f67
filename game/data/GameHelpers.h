#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <vector>

#include "engine/util/Exceptions.h"
#include "game/data/GameUtils.h"
#include "game/data/LevelRecords.h"
#include "game/data/LevelState.h"

namespace game {

// Add the item when the collection does not hold it yet; return whether it was added.
template <typename Collection, typename Item>
bool AddIfMissing(Collection& collection, const Item& item) {
    if (std::find(std::begin(collection), std::end(collection), item) != std::end(collection))
        return false;
    collection.push_back(item);
    return true;
}

// Return an element drawn by the shared generator; an empty list raises
// IndexOutOfRangeException.
template <typename T>
const T& RandomElement(const std::vector<T>& list) {
    const std::int32_t index =
        GameUtils::SharedRandom().Next(0, static_cast<std::int32_t>(list.size()));
    if (static_cast<std::size_t>(index) >= list.size())
        throw engine::IndexOutOfRangeException("RandomElement: the list is empty");
    return list[static_cast<std::size_t>(index)];
}

// Gather a sequence into a list in one pass; an empty sequence gives an empty list.
template <typename Sequence>
auto GatherSequence(Sequence&& sequence) {
    using Value = std::remove_cvref_t<decltype(*std::begin(sequence))>;
    std::vector<Value> gathered;
    for (auto&& element : sequence)
        gathered.push_back(element);
    return gathered;
}

// Number of members of an enumeration numbered 0..count-1; specialised beside the enumeration.
template <typename T>
struct EnumCount;

// Return the members of an enumeration numbered from 0, in order.
template <typename T>
std::vector<T> EnumValues() {
    static_assert(std::is_enum_v<T>);
    std::vector<T> values;
    for (std::int32_t i = 0; i < EnumCount<T>::value; ++i)
        values.push_back(static_cast<T>(i));
    return values;
}

// Copy a room's cells, source [j, i] to destination [x / d + j, y / d + i], over the maze
// settings' room size divided by d. Indices outside either grid raise
// IndexOutOfRangeException.
template <typename T>
void CopyGridBlock(const LevelState& level, CellGrid<T>& destination, const CellGrid<T>& source,
                   std::int32_t x, std::int32_t y, std::int32_t d) {
    const std::int32_t roomW = level.mazeSettings.roomWidth / d;
    const std::int32_t roomH = level.mazeSettings.roomHeight / d;
    for (std::int32_t i = 0; i < roomH; ++i)
        for (std::int32_t j = 0; j < roomW; ++j)
            destination.At(x / d + j, y / d + i) = source.At(j, i);
}

// As CopyGridBlock for grids three times the level's size: the source's middle third lands at
// (x, y) inside the destination's middle third.
template <typename T>
void CopyGridMiddleBlock(const LevelState& level, CellGrid<T>& destination,
                         const CellGrid<T>& source, std::int32_t x, std::int32_t y,
                         std::int32_t d) {
    const std::int32_t roomW = level.mazeSettings.roomWidth / d;
    const std::int32_t roomH = level.mazeSettings.roomHeight / d;
    const std::int32_t levelW = level.definition.width;
    const std::int32_t levelH = level.definition.height;
    for (std::int32_t j = roomH; j < 2 * roomH; ++j)
        for (std::int32_t l = roomW; l < 2 * roomW; ++l)
            destination.At((x + levelW) / d + (l - roomW), (y + levelH) / d + (j - roomH)) =
                source.At(l, j);
}

}  // namespace game
