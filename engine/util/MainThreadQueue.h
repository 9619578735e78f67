#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread: any thread may Post, the main thread Drains once per frame.
// An item posted while a Drain runs (also by an item itself) waits for the next Drain, so a
// drain always ends. An exception thrown by an item is logged with Debug::LogException and the
// remaining items still run.
class MainThreadQueue {
  public:
    MainThreadQueue() = default;
    MainThreadQueue(const MainThreadQueue&) = delete;
    MainThreadQueue& operator=(const MainThreadQueue&) = delete;

    // Return the queue the engine's frame loop drains.
    static MainThreadQueue& Instance();

    // Queue work for the main thread; an empty function raises ArgumentNullException.
    void Post(std::function<void()> work);
    // Run the items posted before this call, in posting order; return how many ran. A Drain
    // from inside an item runs nothing.
    int Drain();
    // Return how many items wait.
    std::size_t Pending() const;
    // Drop every waiting item without running it; the engine does this when a runtime ends, so
    // work posted for one runtime never runs in the next.
    void Clear();

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
    bool draining_ = false;
};

}  // namespace engine
