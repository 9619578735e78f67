#pragma once

#include <compare>
#include <cstdint>

namespace engine {

// Weak reference to a started coroutine. It never dangles: once the coroutine ended or was
// stopped, its scheduler reads the handle as not running, even after the slot is reused.
class CoroutineHandle {
  public:
    constexpr CoroutineHandle() noexcept = default;

    // Return whether the handle was never given a coroutine.
    constexpr bool IsNull() const noexcept { return scheduler_ == 0; }

    friend constexpr bool operator==(const CoroutineHandle&, const CoroutineHandle&) = default;
    friend constexpr auto operator<=>(const CoroutineHandle&, const CoroutineHandle&) = default;

  private:
    friend class CoroutineScheduler;

    constexpr CoroutineHandle(std::uint32_t scheduler, std::uint32_t index,
                              std::uint32_t generation) noexcept
        : scheduler_(scheduler), index_(index), generation_(generation) {}

    // The scheduler's serial keeps a handle of one scheduler from naming a task of another.
    std::uint32_t scheduler_ = 0;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
