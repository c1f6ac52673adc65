// Loading and releasing a cob of 600 or 6,000 seeds, as the level controller
// does when it replaces one. A load is the template copy (objects,
// components, renderers, Refs remapped into the copy) and the frame that
// follows it, whose physics tick joins the seeds' colliders to the cob's
// compound and whose start hooks run. A release is the frame that destroys
// the copy. Loads and releases may allocate; the count per cob is reported.
#include <benchmark/benchmark.h>

#include "AllocationCounter.hpp"
#include "CobWorkload.hpp"

namespace {

struct LoadCounters {
  uint64_t allocations = 0;
  void report(benchmark::State& state, int seeds) const {
    state.counters["seeds"] = seeds;
    state.counters["allocs/cob"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
  }
};

void BM_CobLoad(benchmark::State& state) {
  const int seeds = static_cast<int>(state.range(0));
  Bench::CobGame cob(seeds);
  Platform::Scene& scene = cob.game.scene;
  const Platform::GameObject& source = cob.cobTemplate->gameObject();
  LoadCounters counters;
  for (auto _ : state) {
    const uint64_t before = Bench::allocationCount();
    Platform::GameObject* copy = scene.instantiate(source);
    scene.tick(Bench::kFrame);
    counters.allocations += Bench::allocationCount() - before;
    state.PauseTiming();
    scene.destroy(copy);
    scene.tick(Bench::kFrame);
    state.ResumeTiming();
  }
  counters.report(state, seeds);
}
BENCHMARK(BM_CobLoad)->Arg(600)->Arg(6000)->Unit(benchmark::kMillisecond);

void BM_CobRelease(benchmark::State& state) {
  const int seeds = static_cast<int>(state.range(0));
  Bench::CobGame cob(seeds);
  Platform::Scene& scene = cob.game.scene;
  const Platform::GameObject& source = cob.cobTemplate->gameObject();
  LoadCounters counters;
  for (auto _ : state) {
    state.PauseTiming();
    Platform::GameObject* copy = scene.instantiate(source);
    scene.tick(Bench::kFrame);
    state.ResumeTiming();
    const uint64_t before = Bench::allocationCount();
    scene.destroy(copy);
    scene.tick(Bench::kFrame);
    counters.allocations += Bench::allocationCount() - before;
  }
  counters.report(state, seeds);
}
BENCHMARK(BM_CobRelease)->Arg(600)->Arg(6000)->Unit(benchmark::kMillisecond);

}  // namespace
