#pragma once

namespace orvo {

// The Game Center service's process-wide state. Only the state check the registries rely on lives
// here so far; the service itself builds on it.
class GameCenterService {
  public:
    // Mode of CheckState that raises instead of returning false.
    static constexpr int kRaise = 1;

    // Return whether the service's initialized flag equals expectedInitialized; with mode kRaise a
    // mismatch raises InvalidOperationException naming the current state.
    static bool CheckState(bool expectedInitialized, int mode);
    // Return the initialized flag.
    static bool IsInitialized() { return initialized_; }
    // Set the initialized flag; the service sets it when its start-up completes.
    static void SetInitialized(bool initialized) { initialized_ = initialized; }

  private:
    static inline bool initialized_ = false;
};

}  // namespace orvo
