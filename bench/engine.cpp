// Engine hot paths against bare baselines: per-frame message dispatch, prefab instantiation and
// destruction, and look-up by type.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/support/BareCounters.h"
#include "engine/core/GameObject.h"
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/testing/HeadlessRuntime.h"

namespace {

using namespace engine;

constexpr int kBehaviours = 10000;
// Past the core's cache: the walk then waits on memory, for the engine and the baselines alike.
constexpr int kManyBehaviours = 100000;

struct Counter : MonoBehaviour {
    int count = 0;
    void Update() override { benchmark::DoNotOptimize(++count); }
};
// Overrides no per-frame message: it must not cost anything in the Update phase.
struct Idle : MonoBehaviour {
    int value = 0;
};

void BM_BareVirtualUpdate(benchmark::State& state) {
    const auto owned = bench::MakeBareCounters(static_cast<int>(state.range(0)));
    std::vector<bench::BareBase*> objects;
    for (const auto& object : owned)
        objects.push_back(object.get());
    for (auto _ : state) {
        for (bench::BareBase* object : objects)
            object->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareVirtualUpdate)->Arg(kBehaviours)->Arg(kManyBehaviours);

// The arguments: behaviours that count, and behaviours that override no per-frame message.
void BM_EngineUpdateDispatch(benchmark::State& state) {
    HeadlessRuntime engine;
    const auto counters = static_cast<int>(state.range(0));
    for (int i = 0; i < counters; ++i)
        GameObject::Create("counter")->AddComponent<Counter>();
    for (int i = 0; i < state.range(1); ++i)
        GameObject::Create("idle")->AddComponent<Idle>();
    engine.StepFrames(1);  // Start, and into the Update list
    World& world = engine.runtime().world();
    for (auto _ : state) {
        world.RunUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * counters);
}
BENCHMARK(BM_EngineUpdateDispatch)
    ->Args({kBehaviours, 0})
    ->Args({kBehaviours, kBehaviours})
    ->Args({kManyBehaviours, 0});

// The same baseline with objects as large as the engine's Counter, side by side: the walk is
// bound by the memory it reads, so this isolates what the dispatch itself costs.
void BM_BareVirtualUpdateSameSize(benchmark::State& state) {
    const bench::SizedCounters counters(static_cast<int>(state.range(0)), sizeof(Counter));
    for (auto _ : state) {
        for (bench::BareBase* object : counters.objects())
            object->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareVirtualUpdateSameSize)->Arg(kBehaviours)->Arg(kManyBehaviours);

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

// Fill the active scene with roots, each with a component, as a level is.
void PopulateScene(int roots) {
    for (int i = 0; i < roots; ++i)
        GameObject::Create("filler")->AddComponent<Idle>();
}

// The argument is the number of other roots in the scene: the cost must not grow with it.
void BM_InstantiateAndDestroyPrefab(benchmark::State& state) {
    HeadlessRuntime engine;
    PopulateScene(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_InstantiateAndDestroyPrefab)->Arg(0)->Arg(kBehaviours);

// The baseline of instantiation: the same tree of 30 nodes as plain heap objects (a name, a
// parent, a child list and one component each), made and freed with nothing else.
struct BareComponent {
    virtual ~BareComponent() = default;
    int value = 0;
};
struct BareNode {
    explicit BareNode(std::string nodeName) : name(std::move(nodeName)) {}
    ~BareNode() {
        for (BareNode* child : children)
            delete child;
    }
    std::string name;
    BareNode* parent = nullptr;
    std::vector<BareNode*> children;
    std::unique_ptr<BareComponent> component = std::make_unique<BareComponent>();
};

void BM_BareTreeAllocation(benchmark::State& state) {
    for (auto _ : state) {
        auto* root = new BareNode("Thirty");
        BareNode* row = root;
        for (int i = 1; i < 30; ++i) {
            auto* child = new BareNode("part");
            child->parent = i % 5 == 1 ? root : row;
            child->parent->children.push_back(child);
            row = child;
        }
        benchmark::DoNotOptimize(root);
        delete root;
    }
    state.SetItemsProcessed(state.iterations() * 30);
    state.SetLabel("items = nodes");
}
BENCHMARK(BM_BareTreeAllocation);

// Destroy the oldest root of a scene of n roots (and make a new one, to keep n): the destroyed
// root is the first of the scene's list, the far end from where new roots go.
void BM_DestroyOldestRoot(benchmark::State& state) {
    HeadlessRuntime engine;
    std::deque<GameObject*> roots;  // oldest first
    for (int i = 0; i < state.range(0); ++i)
        roots.push_back(GameObject::Create("filler"));
    World& world = engine.runtime().world();
    for (auto _ : state) {
        Object::Destroy(roots.front());
        roots.pop_front();
        world.FlushDestroys();
        roots.push_back(GameObject::Create("filler"));
    }
}
BENCHMARK(BM_DestroyOldestRoot)->Arg(1)->Arg(kBehaviours);

struct Target : MonoBehaviour {};
struct TargetKind : Target {};

// n pooled (inactive) objects of the searched type made before the one active match, among as
// many objects of other types.
void BM_FindObjectOfType(benchmark::State& state) {
    HeadlessRuntime engine;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        GameObject::Create("other")->AddComponent<Idle>();
    for (int i = 0; i < n; ++i) {
        GameObject* pooled = GameObject::Create("pooled");
        pooled->AddComponent<TargetKind>();
        pooled->SetActive(false);
    }
    GameObject::Create("target")->AddComponent<TargetKind>();
    for (int i = 0; i < n; ++i)
        GameObject::Create("other")->AddComponent<Counter>();
    for (auto _ : state)
        benchmark::DoNotOptimize(Object::FindObjectOfType<Target>());
}
BENCHMARK(BM_FindObjectOfType)->Arg(1000)->Arg(10000)->Arg(100000);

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
