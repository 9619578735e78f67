#pragma once

#include "engine/util/Event.h"
#include "framework/core/FrameworkRootBase.h"

namespace orvo {

// The framework root: owns the framework's one-time start-up and tells whether it succeeded.
// The build target's subclass does the platform's own start-up in OnInitialize.
class FrameworkRoot : public FrameworkRootBase {
  public:
    FrameworkRoot() = default;

    // Return the root, creating the build target's root when there is none.
    static FrameworkRoot* Instance();
    // Raise InvalidOperationException unless the root is initialized.
    static void EnsureInitialized();

    // Run OnInitialize once; an exception from it is logged and leaves the root uninitialized,
    // so a later call tries again. Raises Initialized either way and then forgets its handlers.
    void Initialize();
    // Return whether OnInitialize completed without an exception.
    bool IsInitialized() const { return isInitialized; }

    // Raise Initialized, then forget its handlers.
    void RaiseInitialized();
    // Raise Resumed when pauseState is set.
    void RaiseResumed();
    // Raise Paused unless pauseState is set.
    void RaisePaused();
    // Raise Quitting, then forget its handlers.
    void RaiseQuitting();
    // Raise Paused (true) or Resumed (false), as the pause state allows.
    void HandlePause(bool paused);
    // Raise Paused unless pauseState is set, then run the quit step.
    void HandleQuit();

    // The engine's application messages.
    void OnApplicationPause(bool paused) override { HandlePause(paused); }
    void OnApplicationQuit() override { HandleQuit(); }

    // One-shot: raised by Initialize.
    engine::Event<> Initialized;
    engine::Event<> Resumed;
    engine::Event<> Paused;
    // One-shot: raised by RaiseQuitting.
    engine::Event<> Quitting;

  protected:
    // The root's own start-up work.
    virtual void OnInitialize() {}
    // The root's own work when the app quits.
    virtual void OnQuit() {}

    bool isInitialized = false;
    // Only scene data sets it; the root itself never changes it.
    bool pauseState = false;
};

}  // namespace orvo
