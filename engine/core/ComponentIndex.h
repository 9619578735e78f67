#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/CreationOrderList.h"

namespace engine {

class Component;

// Every live component, bucketed by its exact class, each bucket holding the components of
// active objects apart from the others, both in creation order. A query for class U visits only
// the buckets of U and its subclasses (worked out once per pair of classes) and finds the first
// active match at the head of each, so look-ups do not depend on how many objects of other
// classes exist, nor on how many inactive ones of its own.
class ComponentIndex {
  public:
    ComponentIndex();
    ~ComponentIndex();
    ComponentIndex(const ComponentIndex&) = delete;
    ComponentIndex& operator=(const ComponentIndex&) = delete;

    void Add(Component& component);
    void Remove(Component& component);
    // Refile the component after its object's activeInHierarchy changed.
    void ActiveChanged(Component& component);
    // Return the earliest created match on an active object (any object if includeInactive).
    Component* FindFirst(const ComponentQuery& query, bool includeInactive);
    // Append every match, in creation order.
    void FindAll(const ComponentQuery& query, bool includeInactive, std::vector<Component*>& out);

  private:
    struct Bucket {
        const ComponentType* type = nullptr;
        CreationOrderList active;  // on objects active in the hierarchy
        CreationOrderList inactive;
    };
    struct QueryCache {
        std::size_t bucketsChecked = 0;
        std::vector<Bucket*> matches;
    };

    Bucket& BucketFor(const ComponentType& type);
    const std::vector<Bucket*>& Matches(const ComponentQuery& query);

    std::vector<std::unique_ptr<Bucket>> bucketsByType_;  // indexed by ComponentType::id
    std::vector<Bucket*> buckets_;                        // in order of first use
    std::vector<QueryCache> queries_;                     // indexed by ComponentQuery::id
};

}  // namespace engine
