// Engine hot paths against bare baselines: per-frame message dispatch, prefab instantiation and
// destruction, and look-up by type.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/testing/HeadlessRuntime.h"

namespace {

using namespace engine;

constexpr int kBehaviours = 10000;

// The baseline: the same work behind a plain virtual call.
struct BareBase {
    virtual ~BareBase() = default;
    virtual void Update() = 0;
};
struct BareCounter : BareBase {
    int count = 0;
    void Update() override { benchmark::DoNotOptimize(++count); }
};

struct Counter : MonoBehaviour {
    int count = 0;
    void Update() override { benchmark::DoNotOptimize(++count); }
};
// Overrides no per-frame message: it must not cost anything in the Update phase.
struct Idle : MonoBehaviour {
    int value = 0;
};

void BM_BareVirtualUpdate(benchmark::State& state) {
    std::vector<std::unique_ptr<BareBase>> owned;
    std::vector<BareBase*> objects;
    for (int i = 0; i < kBehaviours; ++i) {
        owned.push_back(std::make_unique<BareCounter>());
        objects.push_back(owned.back().get());
    }
    for (auto _ : state) {
        for (BareBase* object : objects)
            object->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_BareVirtualUpdate);

// The same baseline with objects as large as the engine's Counter below, side by side: the
// walk is bound by the memory it reads, so this isolates what the dispatch itself costs.
template <std::size_t Bytes>
struct SizedCounter : BareBase {
    std::byte state[Bytes - sizeof(BareBase) - sizeof(int)];
    int count = 0;
    void Update() override { benchmark::DoNotOptimize(++count); }
};

void BM_EngineUpdateDispatch(benchmark::State& state) {
    HeadlessRuntime engine;
    for (int i = 0; i < kBehaviours; ++i)
        GameObject::Create("counter")->AddComponent<Counter>();
    // As many behaviours again that override no per-frame message, when asked.
    for (int i = 0; i < state.range(0); ++i)
        GameObject::Create("idle")->AddComponent<Idle>();
    engine.StepFrames(1);  // Start, and into the Update list
    World& world = engine.runtime().world();
    for (auto _ : state) {
        world.RunUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_EngineUpdateDispatch)->Arg(0)->Arg(kBehaviours);

void BM_BareVirtualUpdateSameSize(benchmark::State& state) {
    using Sized = SizedCounter<sizeof(Counter)>;
    static_assert(sizeof(Sized) == sizeof(Counter));
    std::vector<Sized> storage(kBehaviours);
    std::vector<BareBase*> objects;
    for (auto& object : storage)
        objects.push_back(&object);
    for (auto _ : state) {
        for (BareBase* object : objects)
            object->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBehaviours);
}
BENCHMARK(BM_BareVirtualUpdateSameSize);

Prefab ThirtyObjectPrefab() {
    return Prefab("Thirty", [](GameObject& root) {
        root.AddComponent<Counter>();
        Transform* row = &root.transform();
        for (int i = 1; i < 30; ++i) {
            GameObject* child = GameObject::Create("part");
            child->AddComponent<Idle>();
            // Five-deep rows under the root, a small tree as prefabs are.
            child->transform().SetParent(i % 5 == 1 ? &root.transform() : row, false);
            row = &child->transform();
        }
    });
}

void BM_InstantiateAndDestroyPrefab(benchmark::State& state) {
    HeadlessRuntime engine;
    const Prefab prefab = ThirtyObjectPrefab();
    World& world = engine.runtime().world();
    for (auto _ : state) {
        GameObject* instance = Object::Instantiate(prefab);
        Object::Destroy(instance);
        world.FlushDestroys();
    }
    state.SetItemsProcessed(state.iterations() * 30);
    state.SetLabel("items = game objects");
}
BENCHMARK(BM_InstantiateAndDestroyPrefab);

struct Target : MonoBehaviour {};
struct TargetKind : Target {};

void BM_FindObjectOfType(benchmark::State& state) {
    HeadlessRuntime engine;
    for (int i = 0; i < kBehaviours; ++i)
        GameObject::Create("other")->AddComponent<Idle>();
    GameObject::Create("target")->AddComponent<TargetKind>();
    for (int i = 0; i < kBehaviours; ++i)
        GameObject::Create("other")->AddComponent<Counter>();
    for (auto _ : state)
        benchmark::DoNotOptimize(Object::FindObjectOfType<Target>());
}
BENCHMARK(BM_FindObjectOfType);

// The bare alternative the per-type index replaces: a scan over every component.
void BM_FindByScanBaseline(benchmark::State& state) {
    HeadlessRuntime engine;
    std::vector<Component*> all;
    for (int i = 0; i < kBehaviours; ++i)
        all.push_back(GameObject::Create("o")->AddComponent<Idle>());
    all.push_back(GameObject::Create("target")->AddComponent<TargetKind>());
    for (int i = 0; i < kBehaviours; ++i)
        all.push_back(GameObject::Create("o")->AddComponent<Counter>());
    for (auto _ : state) {
        Target* found = nullptr;
        for (Component* component : all) {
            if ((found = dynamic_cast<Target*>(component)) != nullptr) break;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindByScanBaseline);

}  // namespace

BENCHMARK_MAIN();
