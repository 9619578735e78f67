#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace bench {

// The dispatch baseline: a plain virtual Update. Its classes live in BareCounters.cpp, another
// translation unit, so the compiler cannot see which override a call reaches and devirtualize it.
struct BareBase {
    virtual ~BareBase() = default;
    virtual void Update() = 0;
};

// Make count objects whose Update increments a counter, each on its own heap block.
std::vector<std::unique_ptr<BareBase>> MakeBareCounters(int count);

// Make count such objects of the given size, side by side in one block, as the engine's slabs
// lay components out. Sizes from 24 to 256 bytes in steps of 8.
class SizedCounters {
  public:
    SizedCounters(int count, std::size_t bytes);
    ~SizedCounters();
    SizedCounters(const SizedCounters&) = delete;
    SizedCounters& operator=(const SizedCounters&) = delete;

    const std::vector<BareBase*>& objects() const noexcept { return objects_; }

  private:
    std::vector<BareBase*> objects_;
    std::unique_ptr<std::byte[]> storage_;
};

}  // namespace bench
