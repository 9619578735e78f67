/*
 * Keeps behaviours in joining order and records each one's index in its own phaseSlot_ for this
 * phase, so joining and leaving need no search.
 */
#include "engine/core/PhaseList.h"

#include "engine/core/MonoBehaviour.h"

namespace engine {

void PhaseList::Add(MonoBehaviour& behaviour) {
    auto& slot = behaviour.phaseSlot_[static_cast<std::size_t>(phase_)];
    if (slot != MonoBehaviour::kNoSlot) return;
    slot = static_cast<std::uint32_t>(entries_.size());
    entries_.push_back(&behaviour);
}

void PhaseList::Remove(MonoBehaviour& behaviour) {
    auto& slot = behaviour.phaseSlot_[static_cast<std::size_t>(phase_)];
    if (slot == MonoBehaviour::kNoSlot) return;
    entries_[slot] = nullptr;
    slot = MonoBehaviour::kNoSlot;
    ++holes_;
}

// Must not run during a walk, since entries shift down: [A, null, C] becomes [A, C] and the slot
// of C goes from 2 to 1.
void PhaseList::Compact() {
    if (holes_ == 0) return;
    std::size_t out = 0;
    for (MonoBehaviour* behaviour : entries_) {
        if (behaviour == nullptr) continue;
        behaviour->phaseSlot_[static_cast<std::size_t>(phase_)] = static_cast<std::uint32_t>(out);
        entries_[out++] = behaviour;
    }
    entries_.resize(out);
    holes_ = 0;
}

}  // namespace engine
