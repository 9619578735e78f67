/*
 * Files components by exact class and answers queries for a class or its bases from those files.
 * Add creates a class's bucket on first use, and ActiveChanged moves a component between the
 * bucket's active and inactive lists. Queries go through Matches, which remembers the buckets that
 * fit, and then read only those lists. The component's indexedActive_ flag records which list
 * holds it, so it must change together with the lists.
 */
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
    // The demangler allocates its result with malloc, hence the free below; on failure the raw
    // type name is used and freeing null does nothing.
    char* text = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && text != nullptr ? text : info.name();
    std::free(text);
    return name;
}

}  // namespace detail

std::string ComponentType::Name() const {
    return detail::DemangledName(info);
}

ComponentIndex::ComponentIndex() = default;
ComponentIndex::~ComponentIndex() = default;

ComponentIndex::Bucket& ComponentIndex::BucketFor(const ComponentType& type) {
    // Ids count up from 0 and serve directly as positions; classes without a bucket yet leave null
    // entries.
    if (type.id >= bucketsByType_.size()) bucketsByType_.resize(type.id + 1);
    auto& bucket = bucketsByType_[type.id];
    if (!bucket) {
        // Allocated separately so that its address survives growth of the vector: buckets_ and the
        // query caches keep raw pointers to it.
        bucket = std::make_unique<Bucket>();
        bucket->type = &type;
        buckets_.push_back(bucket.get());
    }
    return *bucket;
}

void ComponentIndex::Add(Component& component) {
    Bucket& bucket = BucketFor(component.componentType());
    component.indexedActive_ = component.gameObject().activeInHierarchy();
    (component.indexedActive_ ? bucket.active : bucket.inactive).Insert(component);
}

void ComponentIndex::Remove(Component& component) {
    const ComponentType& type = component.componentType();
    if (type.id >= bucketsByType_.size() || !bucketsByType_[type.id]) return;
    // The list is chosen by the recorded flag, not the object's present state, which may have
    // changed since the component was filed.
    Bucket& bucket = *bucketsByType_[type.id];
    (component.indexedActive_ ? bucket.active : bucket.inactive).Erase(component);
}

void ComponentIndex::ActiveChanged(Component& component) {
    const bool active = component.gameObject().activeInHierarchy();
    if (active == component.indexedActive_) return;
    const ComponentType& type = component.componentType();
    if (type.id >= bucketsByType_.size() || !bucketsByType_[type.id]) return;
    Bucket& bucket = *bucketsByType_[type.id];
    // If the erase finds nothing, the component is not inserted either, so this call cannot file
    // one that was never added.
    if (!(active ? bucket.inactive : bucket.active).Erase(component)) return;
    (active ? bucket.active : bucket.inactive).Insert(component);
    component.indexedActive_ = active;
}

const std::vector<ComponentIndex::Bucket*>& ComponentIndex::Matches(const ComponentQuery& query) {
    if (query.id >= queries_.size()) queries_.resize(query.id + 1);
    QueryCache& cache = queries_[query.id];
    // Buckets are only ever appended, so each is tested once per query: with 5 checked and a sixth
    // added since, only the sixth runs the costly throw-and-catch test.
    for (; cache.bucketsChecked < buckets_.size(); ++cache.bucketsChecked) {
        Bucket* bucket = buckets_[cache.bucketsChecked];
        if (query.matches(*bucket->type)) cache.matches.push_back(bucket);
    }
    return cache.matches;
}

namespace {

bool CreatedBefore(const Component* a, const Component* b) {
    return a->GetInstanceID() < b->GetInstanceID();
}

void KeepEarliest(Component*& best, Component* candidate) {
    if (candidate != nullptr && (best == nullptr || CreatedBefore(candidate, best)))
        best = candidate;
}

}  // namespace

Component* ComponentIndex::FindFirst(const ComponentQuery& query, bool includeInactive) {
    Component* best = nullptr;
    for (Bucket* bucket : Matches(query)) {
        // Each list's head is its earliest entry, so comparing heads is enough: heads with ids 12
        // and 7 give 7.
        KeepEarliest(best, bucket->active.First());
        if (includeInactive) KeepEarliest(best, bucket->inactive.First());
    }
    return best;
}

void ComponentIndex::FindAll(const ComponentQuery& query, bool includeInactive,
                             std::vector<Component*>& out) {
    // Marks where this call's results begin, so entries the caller already had stay unsorted in
    // front. Lists {2, 9} and {4} are appended as 2, 9, 4 and sorted to 2, 4, 9.
    const std::size_t first = out.size();
    const auto& matches = Matches(query);
    const auto append = [&out](Component* component) { out.push_back(component); };
    for (Bucket* bucket : matches) {
        bucket->active.ForEach(append);
        if (includeInactive) bucket->inactive.ForEach(append);
    }
    // Each list is in creation order already; only several of them need merging.
    if (matches.size() > 1 || includeInactive)
        std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(), CreatedBefore);
}

}  // namespace engine
