#pragma once

#include <functional>
#include <vector>

namespace engine {

// The progress of a scene load or unload that completes on a later frame. Shared between the
// engine and the caller (SceneManager returns it in a shared_ptr).
class AsyncOperation {
  public:
    using CompletedHandler = std::function<void(AsyncOperation&)>;

    // Return whether the operation has completed.
    bool isDone() const noexcept { return done_; }
    // Return the progress from 0 to 1 (0.9 at most until it completes).
    float progress() const noexcept { return progress_; }
    // Call the handler once the operation completes; at once when it already has.
    void AddCompletedHandler(CompletedHandler handler);

    // Engine side: set the progress, and complete (handlers run, exceptions are logged).
    void SetProgress(float progress) noexcept { progress_ = progress; }
    void Complete();

  private:
    std::vector<CompletedHandler> completed_;
    float progress_ = 0.0f;
    bool done_ = false;
};

}  // namespace engine
