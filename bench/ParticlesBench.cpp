// Particle update: a frame of a system holding 1,000 live particles that die
// and are replaced all the time, and the seed-burst pattern of emitting with
// parameters. Both must allocate nothing once running.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "platform/Scene.hpp"
#include "platform/particles/ParticleSystem.hpp"

namespace {

using namespace Platform;

ParticleSystem* makeBusySystem(Scene& scene) {
  auto* ps = scene.createObject("sparks")->addComponent<ParticleSystem>();
  ps->main.maxParticles = 1000;
  ps->main.startLifetime = ParticleValue::between(0.8f, 1.2f);
  ps->main.gravityModifier = 1.0f;
  ps->main.startColor = ParticleColor::randomColor(
      Gradient({{{1, 0.5f, 0, 1}, 0}, {{1, 1, 0, 1}, 1}}, {{1, 0}, {0, 1}}));
  ps->emission.rateOverTime = 2000;  // more than the capacity: it stays full
  ps->emission.bursts = {{0.0f, 200}};
  ps->main.duration = 1;
  return ps;
}

void BM_ParticleFrameWith1000LiveParticles(benchmark::State& state) {
  Scene scene;
  ParticleSystem* ps = makeBusySystem(scene);
  for (int i = 0; i < 120; ++i) scene.tick(1.0f / 60.0f);  // fill up, reserve
  Bench::AllocationScope allocs(state);
  int64_t live = 0;
  for (auto _ : state) {
    scene.tick(1.0f / 60.0f);
    live += ps->particleCount();
  }
  allocs.finish("a frame of a particle system with 1,000 live particles");
  state.counters["live"] = static_cast<double>(live) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ParticleFrameWith1000LiveParticles);

void BM_EmitBurstWithParameters(benchmark::State& state) {
  Scene scene;
  auto* ps = scene.createObject("seed burst")->addComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  ps->main.simulationSpace = ParticleSimulationSpace::World;
  ps->main.startLifetime = 0.5f;
  ps->stop();
  ParticleSystem::EmitParams params;
  params.position = Vector3(0, 1, 0);
  params.rotation3D = Vector3(0, 45, 0);
  params.velocity = Vector3(0, 2, 1);
  for (int i = 0; i < 60; ++i) {
    ps->emit(params, 2);
    scene.tick(1.0f / 60.0f);
  }
  Bench::AllocationScope allocs(state);
  for (auto _ : state) {
    ps->emit(params, 2);
    scene.tick(1.0f / 60.0f);
  }
  allocs.finish("emitting a burst with parameters and simulating it");
}
BENCHMARK(BM_EmitBurstWithParameters);

}  // namespace
