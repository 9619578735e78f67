#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/MonoBehaviour.h"
#include "timecontrol/clocks/TimeScaleKind.h"

namespace timecontrol {

class GlobalClock;

// The one registry of global clocks, on a prefab instantiated on first use that survives scene
// loads; the global clocks are components of the same object. It also hands every clock and
// timeline the frame's unscaled delta.
class Timekeeper : public engine::MonoBehaviour {
  public:
    // The resource path of the Timekeeper prefab.
    static constexpr std::string_view PrefabPath = "TimeControl/Timekeeper";

    // Return the instance, instantiating the prefab (kept across scene loads) when there is
    // none. A missing prefab raises EngineException.
    static Timekeeper* Instance();
    // Return the unscaled delta every clock and timeline advances by: 0.02 in the first three
    // frames, later the engine's unscaled delta capped at its maximum delta time.
    static float UnscaledDeltaTime();
    // Classify a time scale.
    static TimeScaleKind GetTimeScaleKind(float timeScale);

    bool GetDebug() const noexcept { return debug_; }
    void SetDebug(bool debug) noexcept { debug_ = debug; }
    int GetParticleLoopLimit() const noexcept { return particleLoopLimit_; }
    void SetParticleLoopLimit(int limit) noexcept { particleLoopLimit_ = limit; }

    // Return the registered clocks in key order; a destroyed clock reads as null until its
    // key is removed.
    std::vector<GlobalClock*> GetClocks() const;
    // Return whether the key is registered; an empty key raises ArgumentNullException.
    virtual bool HasClock(std::string_view key) const;
    // Return the clock registered under the key; an unknown key raises TimeControlException.
    virtual GlobalClock* GetClock(std::string_view key) const;
    // Add a global clock component under the key to this object and register it; a key in use
    // raises TimeControlException.
    GlobalClock* AddClock(const std::string& key);
    // Forget the key; the component stays and keeps running. Unknown: TimeControlException.
    void RemoveClock(std::string_view key);

    void Awake() override;

  private:
    static void RequireKey(std::string_view key);
    static engine::Handle<Timekeeper>& InstanceHandle();

    bool debug_ = false;
    int particleLoopLimit_ = 10;
    std::map<std::string, engine::Handle<GlobalClock>, std::less<>> clocks_;
};

}  // namespace timecontrol
