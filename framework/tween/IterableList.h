#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/util/Exceptions.h"

namespace orvo {

// A list with an iteration cursor that survives changes made while it is iterated: removing the
// current element or one before it moves the cursor back, so the next MoveNext yields the element
// that followed; elements added at the end are reached by the same iteration.
template <typename T>
class IterableList {
  public:
    // Start an iteration (cursor before the first element).
    void BeginIteration() { index_ = -1; }
    // End the iteration.
    void EndIteration() { index_ = -1; }
    // Advance the cursor; point item at the element there, or set it null and return false past
    // the end. The pointer is valid until the list changes.
    bool MoveNext(T*& item) {
        const int next = index_ + 1;
        const int count = Count();
        if (next >= count) {
            index_ = count;
            item = nullptr;
            return false;
        }
        index_ = next;
        item = &items_[static_cast<std::size_t>(next)];
        return true;
    }
    // Return the cursor: -1 when no iteration runs.
    int Index() const { return index_; }

    // Append an element.
    void Add(T item) { items_.push_back(std::move(item)); }
    // Remove the element at index; a cursor at or after it moves back by one.
    void RemoveAt(int index) {
        CheckIndex(index);
        items_.erase(items_.begin() + index);
        if (index_ >= index) --index_;
    }
    // Remove the first element equal to item; return false when there is none.
    bool Remove(const T& item) {
        for (int i = 0; i < Count(); ++i) {
            if (items_[static_cast<std::size_t>(i)] == item) {
                RemoveAt(i);
                return true;
            }
        }
        return false;
    }
    // Remove every element and end any iteration.
    void Clear() {
        items_.clear();
        index_ = -1;
    }

    // Return the number of elements.
    int Count() const { return static_cast<int>(items_.size()); }
    // Return the element at index; an index outside the list raises ArgumentOutOfRangeException.
    T& operator[](int index) {
        CheckIndex(index);
        return items_[static_cast<std::size_t>(index)];
    }
    const T& operator[](int index) const {
        CheckIndex(index);
        return items_[static_cast<std::size_t>(index)];
    }

  private:
    // The check stays small enough to inline into the loops that index the list every step.
    void CheckIndex(int index) const {
        if (index < 0 || index >= Count()) [[unlikely]]
            ThrowOutOfRange(index);
    }
    [[noreturn, gnu::noinline, gnu::cold]] void ThrowOutOfRange(int index) const {
        throw engine::ArgumentOutOfRangeException("IterableList: index " + std::to_string(index) +
                                                  " outside 0.." + std::to_string(Count() - 1));
    }

    std::vector<T> items_;
    int index_ = -1;
};

}  // namespace orvo
