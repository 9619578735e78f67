/*
 * Takes component storage from the slab allocator and answers name, tag and transform from the
 * owning game object, so a component keeps no copy that could drift.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentAllocator.h"
#include "engine/core/GameObject.h"

namespace engine {

void* Component::operator new(std::size_t bytes) {
    return ComponentAllocator::Allocate(bytes);
}

// The allocator picks the size class from the byte count, so it must match the one given at
// allocation; the virtual destructor ensures this for deletes through a base pointer.
void Component::operator delete(void* pointer, std::size_t bytes) noexcept {
    ComponentAllocator::Free(pointer, bytes);
}

Component::Component() = default;
Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    // Before it is attached, a component falls back to its own Object name.
    return gameObject_ != nullptr ? gameObject_->name() : Object::name();
}

void Component::SetName(std::string name) {
    if (gameObject_ != nullptr) gameObject_->SetName(std::move(name));
}

const std::string& Component::tag() const {
    return gameObject_->tag();
}

bool Component::CompareTag(std::string_view tag) const {
    return gameObject_->CompareTag(tag);
}

bool Component::IsPendingDestroy() const {
    return pendingDestroy_ || destroyScheduled_ || dying_ || gameObject_->IsPendingDestroy();
}

}  // namespace engine
