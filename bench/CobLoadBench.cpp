// Loading and releasing a cob of 600, 6,000 or 60,000 seeds, as the level
// controller does when it replaces one. A load is the template copy (objects,
// components, renderers, Refs remapped into the copy) and the frame that
// follows it, whose physics tick joins the seeds' colliders to the cob's
// compound and whose start hooks run. A release is the frame that destroys
// the copy. Loads and releases may allocate; the count per cob is reported.
// "x600" is the time per cob over the 600-seed figure of the same case: a
// cost that grows with the seeds and no faster keeps it near the ratio of
// the seeds (10 at 6,000, 100 at 60,000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <map>
#include <string>

#include "AllocationCounter.hpp"
#include "CobWorkload.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// The 600-seed time per cob of each case, for the ratio of the larger ones.
std::map<std::string, double>& secondsAt600() {
  static std::map<std::string, double> figures;
  return figures;
}

struct LoadCounters {
  uint64_t allocations = 0;
  Clock::duration timed{};
  void report(benchmark::State& state, const char* name, int seeds) const {
    const auto n = static_cast<double>(state.iterations());
    state.counters["seeds"] = seeds;
    state.counters["allocs/cob"] = static_cast<double>(allocations) / n;
    const double seconds = std::chrono::duration<double>(timed).count() / n;
    if (seeds == 600) secondsAt600()[name] = seconds;
    if (seeds > 600 && secondsAt600().count(name)) {
      state.counters["x600"] = seconds / secondsAt600()[name];
    }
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
    const Clock::time_point start = Clock::now();
    Platform::GameObject* copy = scene.instantiate(source);
    scene.tick(Bench::kFrame);
    counters.timed += Clock::now() - start;
    counters.allocations += Bench::allocationCount() - before;
    state.PauseTiming();
    scene.destroy(copy);
    scene.tick(Bench::kFrame);
    state.ResumeTiming();
  }
  counters.report(state, "load", seeds);
}
BENCHMARK(BM_CobLoad)->Arg(600)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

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
    const Clock::time_point start = Clock::now();
    scene.destroy(copy);
    scene.tick(Bench::kFrame);
    counters.timed += Clock::now() - start;
    counters.allocations += Bench::allocationCount() - before;
  }
  counters.report(state, "release", seeds);
}
BENCHMARK(BM_CobRelease)->Arg(600)->Arg(6000)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
