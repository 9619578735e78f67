#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "tests/support/EngineTest.h"

namespace engine {
namespace {

// Components whose classes need 16-byte alignment, at sizes that share slabs' size classes
// with 8-aligned ones, and 8-aligned ones between them.
struct Lanes16 : MonoBehaviour {
    alignas(16) float lanes[4];
};
struct Lanes48 : MonoBehaviour {
    alignas(16) float lanes[12];
};
struct Odd88 : MonoBehaviour {
    std::int32_t value = 0;
};
struct Odd104 : MonoBehaviour {
    std::int64_t values[2] = {};
};

template <class T>
void ExpectAligned(std::vector<Component*>& made) {
    for (int i = 0; i < 40; ++i) {
        T* component = GameObject::Create("aligned")->AddComponent<T>();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(component) % alignof(T), 0u)
            << "a " << sizeof(T) << "-byte component at " << component;
        made.push_back(component);
    }
}

using ComponentStorageTest = EngineTest;

TEST_F(ComponentStorageTest, EveryComponentIsAlignedForItsClass) {
    static_assert(alignof(Lanes16) == 16 && alignof(Lanes48) == 16);
    static_assert(sizeof(Odd88) % 16 == 8 && sizeof(Odd104) % 16 == 8);
    std::vector<Component*> made;
    // Interleaved, so each class's blocks follow the others' in the slabs.
    for (int round = 0; round < 3; ++round) {
        ExpectAligned<Odd88>(made);
        ExpectAligned<Lanes16>(made);
        ExpectAligned<Odd104>(made);
        ExpectAligned<Lanes48>(made);
    }
    // Freed and made again: blocks come back from the free lists.
    for (Component* component : made)
        Object::DestroyImmediate(&component->gameObject());
    made.clear();
    ExpectAligned<Lanes48>(made);
    ExpectAligned<Lanes16>(made);
}

}  // namespace
}  // namespace engine
