#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/util/Exceptions.h"
#include "framework/storage/CachedSettingProperty.h"

namespace game {

// Raise IndexOutOfRangeException naming what was indexed unless 0 <= index < count.
inline void CheckIndex(const std::string& what, int index, int count) {
    if (index < 0 || index >= count) {
        throw engine::IndexOutOfRangeException(what + " " + std::to_string(index) + " outside 0.." +
                                               std::to_string(count - 1));
    }
}

// A fixed row of saved values of one type, one key per element. Elements never move, so reset
// actions may refer to them; an index outside the row raises IndexOutOfRangeException, since
// slots, players and controls come from callers and the save file.
template <typename T>
class PropertyArray {
  public:
    using Property = orvo::CachedSettingProperty<T>;

    // Build count elements; keyOf(i) gives element i's key, defaultOf(i) its default.
    PropertyArray(std::string name, int count, const std::function<std::string(int)>& keyOf,
                  const std::function<T(int)>& defaultOf)
        : name_(std::move(name)) {
        items_.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i)
            items_.emplace_back(keyOf(i), defaultOf(i));
    }
    // A move keeps the elements where they are (the vector's buffer moves with it).
    PropertyArray(PropertyArray&&) noexcept = default;
    PropertyArray(const PropertyArray&) = delete;
    PropertyArray& operator=(const PropertyArray&) = delete;

    // Return the number of elements.
    int Count() const { return static_cast<int>(items_.size()); }
    // Return element i.
    Property& At(int i) {
        CheckIndex(name_ + ": index", i, Count());
        return items_[static_cast<std::size_t>(i)];
    }
    // Return the value of element i.
    T Get(int i) { return At(i).Value(); }
    // Store the value of element i; return whether it changed.
    bool Set(int i, T value) { return At(i).SetValue(std::move(value)); }

  private:
    std::string name_;
    std::vector<Property> items_;
};

// A fixed rows x columns grid of saved values of one type, stored row by row.
template <typename T>
class PropertyTable {
  public:
    using Property = orvo::CachedSettingProperty<T>;

    // Build the cells row by row; keyOf(r, c) gives a cell's key, defaultOf(r, c) its default.
    PropertyTable(std::string name, int rows, int columns,
                  const std::function<std::string(int, int)>& keyOf,
                  const std::function<T(int, int)>& defaultOf)
        : name_(std::move(name)), rows_(rows), columns_(columns) {
        cells_.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < columns; ++c)
                cells_.emplace_back(keyOf(r, c), defaultOf(r, c));
        }
    }
    PropertyTable(PropertyTable&&) noexcept = default;
    PropertyTable(const PropertyTable&) = delete;
    PropertyTable& operator=(const PropertyTable&) = delete;

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // Return cell (row, column).
    Property& At(int row, int column) {
        if (row < 0 || row >= rows_ || column < 0 || column >= columns_) {
            throw engine::IndexOutOfRangeException(
                name_ + ": cell (" + std::to_string(row) + ", " + std::to_string(column) +
                ") outside " + std::to_string(rows_) + " x " + std::to_string(columns_));
        }
        return cells_[static_cast<std::size_t>(row * columns_ + column)];
    }
    // Return the value of a cell.
    T Get(int row, int column) { return At(row, column).Value(); }
    // Store the value of a cell; return whether it changed.
    bool Set(int row, int column, T value) { return At(row, column).SetValue(std::move(value)); }

  private:
    std::string name_;
    int rows_;
    int columns_;
    std::vector<Property> cells_;
};

}  // namespace game
