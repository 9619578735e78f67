#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class MonoBehaviour;

// The behaviours that receive one per-frame message, in the order they joined. Leaving marks
// the entry empty, so a behaviour may leave (or others join) while the list is being walked;
// the holes are closed between walks.
class PhaseList {
  public:
    explicit PhaseList(int phase) : phase_(phase) {}

    void Add(MonoBehaviour& behaviour);
    void Remove(MonoBehaviour& behaviour);
    // Close the holes left by behaviours that left.
    void Compact();

    std::size_t size() const noexcept { return entries_.size(); }
    MonoBehaviour* operator[](std::size_t index) const noexcept { return entries_[index]; }

  private:
    int phase_;
    std::vector<MonoBehaviour*> entries_;
    std::size_t holes_ = 0;
};

}  // namespace engine
