/*
 * Registers the builder of the Timekeeper prefab under the path the Timekeeper class names.
 */
#include "timecontrol/TimeControlContent.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/resource/Resources.h"
#include "timecontrol/clocks/GlobalClock.h"
#include "timecontrol/clocks/Timekeeper.h"

namespace timecontrol {

namespace {

// The Timekeeper is added last, when the four clocks are already on the root with their keys set.
void BuildTimekeeper(engine::GameObject& root) {
    for (std::string_view key : {BaseClockKey, WorldClockKey, PlayerClockKey, OverlayClockKey})
        root.AddComponent<GlobalClock>()->SetKey(std::string(key));
    root.AddComponent<Timekeeper>();
}

}  // namespace

void RegisterTimeControlContent() {
    engine::Resources::RegisterPrefab(std::string(Timekeeper::PrefabPath), BuildTimekeeper);
}

}  // namespace timecontrol
