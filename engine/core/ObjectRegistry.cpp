#include "engine/core/ObjectRegistry.h"

namespace engine {
namespace {

// The table is never destroyed: statics of any program (resource caches, default materials,
// tools' own) may hold engine objects, and however their construction interleaved with the
// table's, they are torn down with the table still standing.
std::vector<std::uint32_t>& FreeSlots() {
    static auto* const free = new std::vector<std::uint32_t>;
    return *free;
}

int& Live() {
    static int live = 0;
    return live;
}

}  // namespace

std::vector<ObjectRegistry::Slot>& ObjectRegistry::Slots() noexcept {
    static auto* const slots = new std::vector<Slot>;
    return *slots;
}

ObjectRegistry::Id ObjectRegistry::Acquire(Object* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    std::uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots.size());
        slots.push_back({});
    }
    slots[index].object = object;
    ++Live();
    return {index, slots[index].generation};
}

void ObjectRegistry::Release(Id id) {
    auto& slots = Slots();
    if (id.index >= slots.size() || slots[id.index].generation != id.generation) return;
    Slot& slot = slots[id.index];
    slot.object = nullptr;
    // Generation 0 is the null id; wrapping skips it.
    if (++slot.generation == 0) slot.generation = 1;
    FreeSlots().push_back(id.index);
    --Live();
    ++releases_;
}

int ObjectRegistry::LiveCount() noexcept {
    return Live();
}

std::int64_t ObjectRegistry::NextInstanceId() noexcept {
    static std::int64_t next = 0;
    return ++next;
}

}  // namespace engine
