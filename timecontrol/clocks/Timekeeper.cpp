/*
 * Creates and finds the single registry of global clocks, supplies the capped frame delta and
 * classifies scales. Awake fills a map from key to clock handle out of the components on its own
 * object; AddClock and RemoveClock change the map later. Look-ups by key reject an empty key first
 * and then search the map, and the clock they return is null once its component is destroyed.
 */
#include "timecontrol/clocks/Timekeeper.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/TimeState.h"
#include "engine/core/World.h"
#include "engine/resource/Resources.h"
#include "engine/util/Debug.h"
#include "engine/util/Exceptions.h"
#include "timecontrol/TimeControlException.h"
#include "timecontrol/clocks/GlobalClock.h"

namespace timecontrol {

engine::Handle<Timekeeper>& Timekeeper::InstanceHandle() {
    // A static inside the function is constructed on the first call, so the handle is ready even
    // if another static initializer asks for it.
    static engine::Handle<Timekeeper> instance;
    return instance;
}

Timekeeper* Timekeeper::Instance() {
    engine::Handle<Timekeeper>& instance = InstanceHandle();
    if (Timekeeper* keeper = instance.Get()) return keeper;
    const std::shared_ptr<engine::Prefab> prefab =
        engine::Resources::Load<engine::Prefab>(PrefabPath);
    if (!prefab) {
        throw engine::EngineException("Timekeeper: the prefab '" + std::string(PrefabPath) +
                                      "' is missing from the resources");
    }
    engine::GameObject* clone = engine::Object::Instantiate(*prefab);
    Timekeeper* keeper = clone->GetComponent<Timekeeper>();
    if (keeper == nullptr) {
        engine::Object::Destroy(clone);
        throw engine::EngineException("Timekeeper: the prefab '" + std::string(PrefabPath) +
                                      "' has no Timekeeper component");
    }
    engine::Object::DontDestroyOnLoad(clone);
    // Stored only after the component is found: a failed attempt leaves the handle as it was, and
    // the next call tries the prefab again.
    instance = keeper;
    return keeper;
}

float Timekeeper::UnscaledDeltaTime() {
    // Every clock and timeline asks once a frame: one look-up of the frame's time state.
    const engine::TimeState& state = engine::World::Current().time();
    // The first frames carry loading hitches; a fixed step keeps them out of every clock.
    if (state.frameCount < 3) return 0.02f;
    // With a maximum of 0.1, a stall of 0.5 seconds moves time by 0.1 only.
    return std::min(state.unscaledDeltaTime, state.maximumDeltaTime);
}

// The tests run from low to high and compare exactly: 0.999 is Slowed, and -0.0 equals 0 and is
// Paused. NaN fails all four and falls through to the last return.
TimeScaleKind Timekeeper::GetTimeScaleKind(float timeScale) {
    if (timeScale < 0.0f) return TimeScaleKind::Rewinding;
    if (timeScale == 0.0f) return TimeScaleKind::Paused;
    if (timeScale < 1.0f) return TimeScaleKind::Slowed;
    if (timeScale == 1.0f) return TimeScaleKind::Normal;
    return TimeScaleKind::Accelerated;
}

std::vector<GlobalClock*> Timekeeper::GetClocks() const {
    std::vector<GlobalClock*> clocks;
    clocks.reserve(clocks_.size());
    for (const auto& entry : clocks_)
        clocks.push_back(entry.second.Get());
    return clocks;
}

void Timekeeper::RequireKey(std::string_view key) {
    if (key.empty()) throw engine::ArgumentNullException("Timekeeper: key is empty (key)");
}

bool Timekeeper::HasClock(std::string_view key) const {
    RequireKey(key);
    return clocks_.find(key) != clocks_.end();
}

GlobalClock* Timekeeper::GetClock(std::string_view key) const {
    RequireKey(key);
    const auto found = clocks_.find(key);
    if (found == clocks_.end()) {
        throw TimeControlException("Timekeeper: no global clock has the key '" + std::string(key) +
                                   "'");
    }
    return found->second.Get();
}

GlobalClock* Timekeeper::AddClock(const std::string& key) {
    RequireKey(key);
    // Checked before the component is added, so a refused key leaves no extra GlobalClock on the
    // object.
    if (clocks_.find(key) != clocks_.end()) {
        throw TimeControlException("Timekeeper: a global clock with the key '" + key +
                                   "' is already registered");
    }
    GlobalClock* clock = gameObject().AddComponent<GlobalClock>();
    clock->SetKey(key);
    clocks_.emplace(key, clock);
    return clock;
}

void Timekeeper::RemoveClock(std::string_view key) {
    RequireKey(key);
    const auto found = clocks_.find(key);
    if (found == clocks_.end()) {
        throw TimeControlException("Timekeeper: no global clock has the key '" + std::string(key) +
                                   "'");
    }
    clocks_.erase(found);
}

void Timekeeper::Awake() {
    // Starts from an empty map so that waking again does not report its own earlier entries as
    // duplicates.
    clocks_.clear();
    const std::vector<GlobalClock*> found = GetComponents<GlobalClock>();
    engine::Debug::Log("Timekeeper: " + std::to_string(found.size()) + " global clocks");
    for (GlobalClock* clock : found) {
        engine::Debug::Log("Timekeeper: registering the global clock '" + clock->GetKey() + "'");
        if (clock->GetKey().empty()) {
            throw engine::ArgumentNullException("Timekeeper: a global clock has no key (key)");
        }
        // emplace leaves the map unchanged when the key exists, so the first clock keeps it. The
        // throw ends the loop with the earlier clocks still registered.
        if (!clocks_.emplace(clock->GetKey(), clock).second) {
            throw engine::ArgumentException("Timekeeper: two global clocks have the key '" +
                                            clock->GetKey() + "'");
        }
    }
}

}  // namespace timecontrol
