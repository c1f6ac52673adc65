// A cob load and release as the game meets them: with the caches cold. In
// play a cob changes after hundreds of frames of other work, so its template
// and the memory its copy goes to are no longer in any cache; CobLoadBench
// loads the same template again and again, which keeps a small cob in a
// core's cache and a large one not, and so charges the large one for misses
// the small one is spared. Here every load and every release starts after an
// untimed pass over a buffer larger than the last-level cache, so both sizes
// pay the misses a cob change really pays. "x600" is the time per cob over
// the 600-seed figure of the same case.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "AllocationCounter.hpp"
#include "CobWorkload.hpp"

namespace {

using Clock = std::chrono::steady_clock;

// Larger than the last-level cache of the machines we measure on (32 MB on
// the development machine, a few MB on phones), so a pass over it leaves
// nothing of the scene cached.
constexpr size_t kEvictionBytes = size_t{64} << 20;

void evictCaches() {
  static std::vector<uint64_t> buffer(kEvictionBytes / sizeof(uint64_t), 1);
  uint64_t sum = 0;
  for (uint64_t& word : buffer) {
    word += 1;
    sum += word;
  }
  benchmark::DoNotOptimize(sum);
}

double g_load600 = 0;
double g_release600 = 0;

void report(benchmark::State& state, int seeds, Clock::duration timed, uint64_t allocations,
            double& at600) {
  const auto n = static_cast<double>(state.iterations());
  const double seconds = std::chrono::duration<double>(timed).count() / n;
  state.counters["seeds"] = seeds;
  state.counters["allocs/cob"] = static_cast<double>(allocations) / n;
  state.counters["ms"] = seconds * 1e3;
  if (seeds == 600) at600 = seconds;
  if (seeds > 600 && at600 > 0) state.counters["x600"] = seconds / at600;
}

enum class Timed { Load, Release };

// Loads and releases the cob over and over with the caches emptied before
// the half that is timed; the other half runs untimed.
void coldCobChanges(benchmark::State& state, Timed which, double& at600) {
  const int seeds = static_cast<int>(state.range(0));
  Bench::CobGame cob(seeds);
  Platform::Scene& scene = cob.game.scene;
  const Platform::GameObject& source = cob.cobTemplate->gameObject();
  Clock::duration timed{};
  uint64_t allocations = 0;
  Platform::GameObject* copy = nullptr;
  // One half of a cob change: the load (a copy and its first frame) or the
  // release (its destruction and the frame after).
  auto half = [&](bool load) {
    if (load) {
      copy = scene.instantiate(source);
    } else {
      scene.destroy(copy);
    }
    scene.tick(Bench::kFrame);
  };
  for (auto _ : state) {
    state.PauseTiming();
    for (bool load : {true, false}) {
      if (load != (which == Timed::Load)) {
        half(load);
        continue;
      }
      evictCaches();
      state.ResumeTiming();
      const uint64_t before = Bench::allocationCount();
      const Clock::time_point start = Clock::now();
      half(load);
      timed += Clock::now() - start;
      allocations += Bench::allocationCount() - before;
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
  report(state, seeds, timed, allocations, at600);
}

void BM_ColdCobLoad(benchmark::State& state) {
  coldCobChanges(state, Timed::Load, g_load600);
}
void BM_ColdCobRelease(benchmark::State& state) {
  coldCobChanges(state, Timed::Release, g_release600);
}
// A fixed count of cob changes: the untimed eviction costs far more than a
// small load, so a time-based count would spend most of its run evicting.
BENCHMARK(BM_ColdCobLoad)->Arg(600)->Arg(6000)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdCobLoad)->Arg(60000)->Iterations(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdCobRelease)->Arg(600)->Arg(6000)->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColdCobRelease)->Arg(60000)->Iterations(8)->Unit(benchmark::kMillisecond);

}  // namespace
