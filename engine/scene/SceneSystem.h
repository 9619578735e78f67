#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/AsyncOperation.h"
#include "engine/scene/SceneManager.h"
#include "engine/util/Event.h"

namespace engine {

class World;

// The per-runtime side of SceneManager: operations waiting for their frame and the events.
class SceneSystem {
  public:
    SceneSystem(World& world, int loadFrames);

    // Return the scene system of the running runtime; none raises InvalidOperationException.
    static SceneSystem& Current();

    std::shared_ptr<AsyncOperation> QueueLoad(const std::string& name, int buildIndex,
                                              LoadSceneMode mode);
    std::shared_ptr<AsyncOperation> QueueUnload(int handle);
    bool IsUnloading(int handle) const;
    // Called at the start of each frame: carry out the operations whose frame has come.
    void RunDue();
    // Remove a scene now and raise sceneUnloaded.
    void UnloadNow(int handle);

    Event<Scene, LoadSceneMode> loaded;
    Event<Scene> unloaded;

  private:
    struct Pending {
        bool load;
        std::string name;
        int buildIndex;
        LoadSceneMode mode;
        int handle;  // the scene loaded or unloaded
        long queuedAt;
        std::shared_ptr<AsyncOperation> operation;
    };

    void Load(const Pending& pending);
    template <class... Args>
    static void Raise(Event<Args...>& event, Args... args);

    World& world_;
    int loadFrames_;
    long framesBegun_ = 0;
    std::vector<Pending> pending_;
    std::vector<Pending> due_;
};

}  // namespace engine
