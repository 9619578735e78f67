// An attractor pulling 1,000 live particles of a held system once (reading them out of the
// system, pulling, writing them back), against a bare loop doing the same pull in place on an
// array of the same particles.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/testing/HeadlessRuntime.h"
#include "framework/effects/ParticleAttractor.h"

namespace {

using namespace engine;

constexpr int kParticles = 1000;

std::vector<Particle> Cloud() {
    std::vector<Particle> particles(kParticles);
    for (int i = 0; i < kParticles; ++i) {
        Particle& p = particles[static_cast<std::size_t>(i)];
        p.position = Vector3(static_cast<float>(i % 40) * 3.0f, static_cast<float>(i / 40), 0.0f);
        p.startLifetime = p.remainingLifetime = 10.0f;
    }
    return particles;
}

void BM_BarePull(benchmark::State& state) {
    std::vector<Particle> particles = Cloud();
    const Vector3 centre(60.0f, 12.0f, 0.0f);
    for (auto _ : state) {
        for (Particle& p : particles) {
            Vector3 from = p.position;
            from.z = centre.z;
            p.velocity += (centre - from).normalized();
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_BarePull);

void BM_Attractor(benchmark::State& state) {
    HeadlessRuntime engine;
    GameObject* object = GameObject::Create("Attractor");
    object->transform().SetPosition({60.0f, 12.0f, 0.0f});
    auto* system = object->AddComponent<ParticleSystem>();
    system->main().playOnAwake = false;
    system->main().maxParticles = kParticles;
    system->main().simulationSpace = ParticleSystemSimulationSpace::World;
    system->emission().rateOverTime = 0.0f;
    system->Simulate(0.0f);
    system->SetParticles(Cloud());
    auto* attractor = object->AddComponent<orvo::ParticleAttractor>();
    engine.StepFrames(1);  // runs its start
    for (auto _ : state) {
        attractor->LateUpdate();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_Attractor);

}  // namespace

BENCHMARK_MAIN();
