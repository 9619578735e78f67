#include "engine/core/ComponentIndex.h"

#include <cxxabi.h>
#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace detail {

std::uint32_t NextComponentTypeId() noexcept {
    static std::uint32_t next = 0;
    return next++;
}

std::uint32_t NextComponentQueryId() noexcept {
    static std::uint32_t next = 0;
    return next++;
}

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    char* text = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && text != nullptr ? text : info.name();
    std::free(text);
    return name;
}

}  // namespace detail

std::string ComponentType::Name() const {
    return detail::DemangledName(info);
}

namespace {

bool Visible(const Component* component, bool includeInactive) {
    return component != nullptr && (includeInactive || component->gameObject().activeInHierarchy());
}

}  // namespace

ComponentIndex::ComponentIndex() = default;
ComponentIndex::~ComponentIndex() = default;

ComponentIndex::Bucket& ComponentIndex::BucketFor(const ComponentType& type) {
    if (type.id >= bucketsByType_.size()) bucketsByType_.resize(type.id + 1);
    auto& bucket = bucketsByType_[type.id];
    if (!bucket) {
        bucket = std::make_unique<Bucket>();
        bucket->type = &type;
        buckets_.push_back(bucket.get());
    }
    return *bucket;
}

void ComponentIndex::Add(Component& component) {
    Bucket& bucket = BucketFor(component.componentType());
    component.indexSlot_ = static_cast<std::uint32_t>(bucket.entries.size());
    bucket.entries.push_back(&component);
}

void ComponentIndex::Remove(Component& component) {
    const ComponentType& type = component.componentType();
    if (type.id >= bucketsByType_.size() || !bucketsByType_[type.id]) return;
    Bucket& bucket = *bucketsByType_[type.id];
    const std::uint32_t slot = component.indexSlot_;
    if (slot >= bucket.entries.size() || bucket.entries[slot] != &component) return;
    bucket.entries[slot] = nullptr;
    component.indexSlot_ = 0xffffffffu;
    ++bucket.holes;
    // Trailing holes go at once; others when they are half the bucket, so removal stays
    // cheap on average and a look-up never walks mostly empty entries.
    while (!bucket.entries.empty() && bucket.entries.back() == nullptr) {
        bucket.entries.pop_back();
        --bucket.holes;
    }
    if (bucket.holes > 16 && bucket.holes * 2 > bucket.entries.size()) Compact(bucket);
}

void ComponentIndex::Compact(Bucket& bucket) {
    std::size_t out = 0;
    for (Component* component : bucket.entries) {
        if (component == nullptr) continue;
        component->indexSlot_ = static_cast<std::uint32_t>(out);
        bucket.entries[out++] = component;
    }
    bucket.entries.resize(out);
    bucket.holes = 0;
}

const std::vector<ComponentIndex::Bucket*>& ComponentIndex::Matches(const ComponentQuery& query) {
    if (query.id >= queries_.size()) queries_.resize(query.id + 1);
    QueryCache& cache = queries_[query.id];
    for (; cache.bucketsChecked < buckets_.size(); ++cache.bucketsChecked) {
        Bucket* bucket = buckets_[cache.bucketsChecked];
        if (query.matches(*bucket->type)) cache.matches.push_back(bucket);
    }
    return cache.matches;
}

Component* ComponentIndex::FindFirst(const ComponentQuery& query, bool includeInactive) {
    Component* best = nullptr;
    for (Bucket* bucket : Matches(query)) {
        for (Component* component : bucket->entries) {
            if (!Visible(component, includeInactive)) continue;
            if (best == nullptr || component->GetInstanceID() < best->GetInstanceID())
                best = component;
            break;
        }
    }
    return best;
}

void ComponentIndex::FindAll(const ComponentQuery& query, bool includeInactive,
                             std::vector<Component*>& out) {
    const std::size_t first = out.size();
    const auto& matches = Matches(query);
    for (Bucket* bucket : matches) {
        for (Component* component : bucket->entries) {
            if (Visible(component, includeInactive)) out.push_back(component);
        }
    }
    if (matches.size() > 1) {
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                  [](const Component* a, const Component* b) {
                      return a->GetInstanceID() < b->GetInstanceID();
                  });
    }
}

}  // namespace engine
