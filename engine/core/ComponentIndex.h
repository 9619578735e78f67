#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentType.h"

namespace engine {

class Component;

// Every live component, bucketed by its exact class, each bucket in creation order. A query for
// class U visits only the buckets of U and its subclasses (worked out once per pair of
// classes), so look-ups do not depend on how many objects of other classes exist.
class ComponentIndex {
  public:
    ComponentIndex();
    ~ComponentIndex();
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    void Add(Component& component);
    void Remove(Component& component);
    // Return the earliest created match on an active object (any object if includeInactive).
    Component* FindFirst(const ComponentQuery& query, bool includeInactive);
    // Append every match, in creation order.
    void FindAll(const ComponentQuery& query, bool includeInactive, std::vector<Component*>& out);

  private:
    struct Bucket {
        const ComponentType* type = nullptr;
        std::vector<Component*> entries;  // null where a component left
        std::size_t holes = 0;
    };
    struct QueryCache {
        std::size_t bucketsChecked = 0;
        std::vector<Bucket*> matches;
    };

    Bucket& BucketFor(const ComponentType& type);
    const std::vector<Bucket*>& Matches(const ComponentQuery& query);
    static void Compact(Bucket& bucket);

    std::vector<std::unique_ptr<Bucket>> bucketsByType_;  // indexed by ComponentType::id
    std::vector<Bucket*> buckets_;                        // in order of first use
    std::vector<QueryCache> queries_;                     // indexed by ComponentQuery::id
};

}  // namespace engine
